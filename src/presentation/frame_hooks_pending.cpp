// Placeholders until the drawing of the display window, the cabinet and the
// texts lands; the builders of those replace this file.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void DrawNormalDisplay(Game&, platform::Platform&) {}
void DrawBigDisplay(Game&, platform::Platform&) {}
void DrawBigEnding(Game&, platform::Platform&) {}
void DrawCabinetParts(Game&, platform::Platform&) {}
void DrawPanelAndTexts(Game&, platform::Platform&) {}
void DrawFrameOverlay(Game&, platform::Platform&) {}
void StepDisplayEffects(Game&, machine::MachineIo&) {}
void FlipLampPhase(Game&) {}
void StepTimer3LuckyFrames(Game&) {}
void StepTimer3RevivalFrame(Game&) {}
void StepTimer3BonusSlide(Game&) {}
void StepTimer5Display(Game&) {}
void StepTimer10Display(Game&) {}
void StepTimer20Display(Game&) {}

}  // namespace kirinuma::presentation
