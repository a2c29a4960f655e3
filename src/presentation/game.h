#pragma once
// The one record the main loop owns for the whole run: the rules' state, the
// loop's own state and timers, the keys and toggles, and the asset slots.
// Nothing in it is saved.

#include <cstdint>

#include "machine/machine.h"
#include "presentation/asset_table.h"
#include "presentation/display_state.h"

namespace kirinuma::presentation {

inline constexpr int kFunctionKeyCount = 8;  // F1..F8

// The main loop's state and the step clock.
struct LoopState {
  int QuitRequested = 0;  // Ctrl+F3: the loop ends at the end of this pass
  int PictureFailed = 0;  // a picture failed to load: the loop ends at its head
  int Windowed = 1;       // 1 windowed, 0 full screen
  int ReloadPending = 0;  // a display-mode switch waits for the end of the pass

  // The step clock: whole 200 us units not yet spent on 20 ms steps. The
  // reference is unset at start and after every display-mode switch.
  bool StepReferenceSet = false;
  std::int64_t StepReference = 0;
  std::int32_t StepAccumulator = 0;

  int StepTimer3 = 0;
  int StepTimer5 = 0;
  int StepTimer10 = 0;
  int StepTimer20 = 0;
  int StopLockTimer = 0;  // also restarted by every accepted stop press

  // A sound key with no slot in the asset table ends the run at once (see
  // PlatformIo); the release program clears this and plays on.
  bool UnknownSoundKeyFatal = true;

  // Bookkeeping for tests and soak runs; the game never reads them.
  std::int64_t Passes = 0;
  std::int64_t StepsRun = 0;
};

// The keys' latches and the services' toggles.
struct Controls {
  int KeyLatch[kFunctionKeyCount] = {0, 0, 0, 0, 0, 0, 0, 0};
  int AutoPlay = 0;
  int StatusLineShown = 0;
  int DataPanelShown = 1;
};

struct Game {
  machine::Machine machine;
  LoopState loop;
  Controls controls;
  AssetSlots assets;
  DisplayState display;
};

}  // namespace kirinuma::presentation
