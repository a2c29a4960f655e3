// The display window during the BIG (round scenes, idle pictures and prompt,
// round number) and while it ends. Placeholder bodies until it lands.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void DrawBigDisplay(Game&, platform::Platform&) {}
void DrawBigEnding(Game&, platform::Platform&) {}
void StepRoundScene(Game&) {}
void StepTimer5BigDisplay(Game&) {}

}  // namespace kirinuma::presentation
