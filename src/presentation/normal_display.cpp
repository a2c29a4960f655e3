// The display window in normal play: background, swimmers, effects, reels
// and bubbles, and the effects' moves.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

namespace {

const PictureRef kBackground("bg");
const PictureRef kBackLayerLow("bg-s2-480");
const PictureRef kBackLayerHigh("bg-u-440");
const PictureRef kFrontLayer("bg-s-480");

}  // namespace

void DrawDisplayBackground(Game& game, platform::Platform& platform, bool tinted) {
  const AssetSlots& a = game.assets;
  const DisplayState& d = game.display;
  if (tinted) platform.SetTintLevels(120, 255, 120);
  platform.BlitImage(81, 116, kBackground.Handle(a), 0);
  platform.BlitImagePart(81, 313, d.BackLayerScroll, 0, 480, 255, kBackLayerLow.Handle(a), 1);
  platform.BlitImagePart(81, 116, d.BackLayerScroll, 0, 480, 255, kBackLayerHigh.Handle(a), 1);
  platform.BlitImagePart(81, 313, d.FrontLayerScroll, 0, 480, 255, kFrontLayer.Handle(a), 1);
  if (tinted) platform.SetTintLevels(255, 255, 255);
}

// Placeholders until the rest of the display window lands.
void DrawNormalDisplay(Game&, platform::Platform&) {}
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
