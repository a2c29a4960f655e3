#include "presentation/display_switch.h"

namespace kirinuma::presentation {

void BeginDisplaySwitch(Game& game, platform::Platform& platform) {
  LoopState& loop = game.loop;
  // The flag follows the window: after a change the platform could not make
  // it still says what the window is, so the end of the pass restores that
  // window's style and the next Ctrl+F7 asks for the same change again.
  const int wanted = loop.Windowed ? 0 : 1;
  if (platform.ChangeWindowMode(wanted) == 0) loop.Windowed = wanted;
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
