#pragma once
// Switching between a window and full screen. The switch itself happens at
// once in the key handling; the assets come back at the end of that pass.

#include "platform/platform.h"
#include "presentation/game.h"

namespace kirinuma::presentation {

// Changes the mode (Windowed flips only when the change succeeds), shows the
// cursor and releases every sound and picture. The rest of the pass runs with
// stale handles and draws onto the visible screen.
void BeginDisplaySwitch(Game& game, platform::Platform& platform);

// After that pass's present and erase: erase again, restore the window
// style, reload everything, draw to the back screen again and restart the
// step clock, so the reload's time never turns into steps.
void FinishDisplaySwitch(Game& game, platform::Platform& platform);

}  // namespace kirinuma::presentation
