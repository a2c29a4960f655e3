#pragma once
// The keyboard: the F-key services (latched at the press, acted on at the
// release, one action a pass), the lever by Up, Space or autoplay up to the
// start of a game, and the stop keys with their 25-step lock.

#include "machine/machine_io.h"
#include "platform/platform.h"
#include "presentation/game.h"

namespace kirinuma::presentation {

// Press phase, autoplay's coin purchase, release phase. Ctrl+F7 may switch
// the display mode from here.
void HandleFunctionKeys(Game& game, platform::Platform& platform);

enum class LeverSource { kUp, kSpace, kAutoPlay };
// True when the lever is taken: the bet of the next game begins.
bool AcceptLever(Game& game, platform::Platform& platform, LeverSource source);

// The fourth bet tick has run: the lever animation begins.
void CompleteBet(Game& game);

// The 25-step boundary after the reels' start has passed: the buttons light,
// locked until the next boundary.
void LightStopButtons(Game& game);

// One stop key, 0 Left, 1 Down, 2 Right. True when the press is taken.
bool AcceptStopPress(Game& game, platform::Platform& platform, machine::MachineIo& io, int key);
// Left, Down and Right in that order; the first taken press locks the rest.
void AcceptStopKeys(Game& game, platform::Platform& platform, machine::MachineIo& io);

// Space (window active) or autoplay: the lever when the reels are idle,
// otherwise the next stop.
void HandleSpaceKey(Game& game, platform::Platform& platform, machine::MachineIo& io);

// Step-timer actions of the controls.
void LeverAnimationTick(Game& game);  // every 3 steps
void StopLockTick(Game& game);        // every 25 steps

}  // namespace kirinuma::presentation
