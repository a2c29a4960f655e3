// The display window in normal play: background, swimmers, effects, reels
// and bubbles, and the effects' moves. Placeholder bodies until it lands.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void DrawNormalDisplay(Game&, platform::Platform&) {}
void DrawDisplayBackground(Game&, platform::Platform&, bool) {}
void StepDisplayEffects(Game& game, machine::MachineIo&) {
  // The BIG's round scene moves after the swimmer, the bubbles and the fish
  // school, before the winning symbol, the rock and the cut-in.
  StepRoundScene(game);
}
void StepTimer3LuckyFrames(Game&) {}
void StepTimer3RevivalFrame(Game&) {}
void StepTimer3BonusSlide(Game&) {}
void StepTimer5Display(Game&) {}
void StepTimer10Display(Game&) {}

}  // namespace kirinuma::presentation
