// The review sheet of kirinuma-assets shows the game's own frames: its eight
// screens are, pixel for pixel, the golden frames of their scenes, drawn from
// the pictures the tool has just written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/frame_png.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// The sheet's screens, four by two, in this order.
constexpr const char* kScreens[8] = {
    "normal-at-rest", "rock-top",    "cut-in",        "bonus-won",
    "big-idle",       "big-round-5", "ending-mode-1", "ending-other-mode",
};

TEST(ContactSheetTest, ItsScreensAreTheGamesOwnFrames) {
  const kirinuma::testing::ScratchDir scratch("kirinuma-sheet");
  ASSERT_FALSE(scratch.path().empty());
  const fs::path& dir = scratch.path();
  const kirinuma::testing::ToolRun run = kirinuma::testing::RunTool(
      KIRINUMA_ASSETS_TOOL, {"--out", (dir / "game").string(), "--pictures-only", "--contact-sheet",
                             (dir / "sheet.png").string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  kirinuma::testing::Frame565 screens;
  std::string error;
  ASSERT_TRUE(
      kirinuma::testing::ReadFramePng((dir / "sheet-screens.png").string(), &screens, &error))
      << error;
  ASSERT_EQ(screens.width, 4 * 640);
  ASSERT_EQ(screens.height, 2 * 480);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(kScreens[i]);
    kirinuma::testing::Frame565 golden;
    ASSERT_TRUE(kirinuma::testing::ReadFramePng(
        (fs::path(KIRINUMA_GOLDEN_DIR) / (std::string(kScreens[i]) + ".png")).string(), &golden,
        &error))
        << error;
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int sx = (i % 4) * 640 + x, sy = (i / 4) * 480 + y;
        differing += screens.pixels[static_cast<size_t>(sy) * screens.width + sx] !=
                     golden.pixels[static_cast<size_t>(y) * 640 + x];
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
