// The texts and the data panel that close every frame. Placeholder bodies
// until they land.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void DrawPanelAndTexts(Game&, platform::Platform&) {}
void DrawFrameOverlay(Game&, platform::Platform&) {}

}  // namespace kirinuma::presentation
