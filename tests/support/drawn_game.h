#pragma once
// A Game whose frames are drawn for real: the scripted test platform hands
// every picture load and draw on to a real Graphics (the shared 16-bit
// screens, the picture store, the text renderer), and the pictures are the
// generated files of the game folder (KIRINUMA_GAME_DIR, set by ctest). The
// platform still records every call, so a test can read both the draw log
// and the pixels. No window is opened.

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "presentation/game.h"
#include "support/test_platform.h"

namespace kirinuma::testing {

// The generated game folder, or "" when the tests are not run through ctest.
std::string GameFolder();

class DrawnGame {
 public:
  DrawnGame();

  // Start-up as the program does it, loading the game's pictures from the
  // game folder (the working directory is the game folder only while they
  // load). False, with the reason in error(), when a picture failed.
  bool SetUp();
  // One pass of the main loop; the frame it drew is then on the visible
  // screen (the present copied it there before the back screen was erased).
  bool Pass();

  const std::uint16_t* Frame() const { return graphics.VisiblePixels(); }
  std::uint16_t PixelAt(int x, int y) const { return Frame()[y * platform::kScreenWidth + x]; }
  const std::string& error() const { return error_; }

  platform::Graphics graphics;
  TestPlatform platform;
  presentation::Game game;

 private:
  std::string error_;
};

}  // namespace kirinuma::testing
