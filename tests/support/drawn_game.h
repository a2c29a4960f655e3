#pragma once
// A Game whose frames are drawn for real: the scripted test platform hands
// every picture load and draw on to a real Graphics (the shared 16-bit
// screens, the picture store, the text renderer), and the pictures are the
// generated files of the game folder (KIRINUMA_GAME_DIR, set by ctest, or a
// folder given to SetUp). The platform still records every call, so a test
// can read both the draw log and the pixels. No window is opened.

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
  // game folder (by the paths the game gives, relative to that folder; the
  // working directory is left alone). False, with the reason in error(),
  // when a picture failed.
  bool SetUp();
  bool SetUp(const std::string& folder);
  // One pass of the main loop; the frame it presented is then Frame().
  bool Pass();

  // Passes drawn for real (the default) or with the draws going nowhere,
  // the game otherwise the same: for running quickly through passes whose
  // frames nobody looks at. The game's pictures stay loaded either way; a
  // display-mode switch, which loads them again, must be drawn for real.
  void DrawFrames(bool drawn) { platform.DrawInto(drawn ? &graphics : nullptr); }

  // The frame the last pass presented: what the window would show.
  const std::uint16_t* Frame() const {
    const std::uint16_t* shown = platform.PresentedFrame();
    return shown ? shown : graphics.VisiblePixels();
  }
  std::uint16_t PixelAt(int x, int y) const { return Frame()[y * platform::kScreenWidth + x]; }
  const std::string& error() const { return error_; }

  platform::Graphics graphics;
  TestPlatform platform;
  presentation::Game game;

 private:
  std::string error_;
};

}  // namespace kirinuma::testing
