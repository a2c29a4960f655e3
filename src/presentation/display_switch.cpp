#include "presentation/display_switch.h"

namespace kirinuma::presentation {

void BeginDisplaySwitch(Game& game, platform::Platform& platform) {
  LoopState& loop = game.loop;
  loop.Windowed = loop.Windowed ? 0 : 1;
  platform.ChangeWindowMode(loop.Windowed);
  platform.ShowMouseCursor(1);
  loop.ReloadPending = 1;
  platform.ReleaseAllSounds(0);
  platform.ReleaseAllImages(0);
}

void FinishDisplaySwitch(Game& game, platform::Platform& platform) {
  LoopState& loop = game.loop;
  platform.EraseTargetScreen();
  loop.StepAccumulator = 0;
  // Back in a window the window gets its standard style again.
  if (loop.Windowed == 1) platform.RemoveSystemMenu();
  ReloadAssets(game.assets, platform, loop.PictureFailed);
  platform.SelectTargetScreen(platform::kBackScreen);
  loop.ReloadPending = 0;
  loop.StepReferenceSet = false;
  loop.StepAccumulator = 0;
}

}  // namespace kirinuma::presentation
