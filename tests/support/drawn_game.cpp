/*
 * Joins the test platform to a real Graphics on construction, then SetUp points file reads at a
 * game folder and starts the game, and Pass runs its loop once. SetUp must have returned true
 * before the first Pass.
 */
#include "support/drawn_game.h"

#include <cstdlib>
#include <filesystem>

#include "presentation/main_loop.h"

namespace kirinuma::testing {

std::string GameFolder() {
  const char* dir = std::getenv("KIRINUMA_GAME_DIR");
  return dir ? dir : "";
}

DrawnGame::DrawnGame() {
  platform.DrawInto(&graphics);
}

bool DrawnGame::SetUp() {
  const std::string folder = GameFolder();
  if (folder.empty()) {
    error_ = "KIRINUMA_GAME_DIR is not set; run the tests through ctest";
    return false;
  }
  return SetUp(folder);
}

bool DrawnGame::SetUp(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) {
    error_ = "no game folder " + folder;
    return false;
  }
  // Must come before SetUpGame, which loads the pictures and reports a failure only through
  // PictureFailed.
  platform.ReadFilesFrom(folder);
  platform.StartLibrary();
  platform.SetKeyColor(0, 0, 0);
  presentation::SetUpGame(game, platform);
  if (game.loop.PictureFailed) {
    error_ = "a picture of " + folder + " failed to load";
    return false;
  }
  return true;
}

bool DrawnGame::Pass() {
  return presentation::RunPass(game, platform);
}

}  // namespace kirinuma::testing
