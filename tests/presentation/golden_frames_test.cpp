// Golden frames: every scene of the game drawn by its own code on the real
// 16-bit screen with the generated pictures, compared pixel for pixel with
// the frame stored under tests/goldens/. A frame that differs is written
// beside its golden as NAME.new.png. When a change of the picture is
// intended, `make bless` stores the new frames (look at each first).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/text_renderer.h"
#include "support/drawn_game.h"
#include "support/frame_png.h"
#include "support/frame_scenes.h"

namespace kirinuma::testing {
// A scene's name is enough in gtest's messages.
void PrintTo(const FrameScene& scene, std::ostream* os) {
  *os << scene.name;
}
}  // namespace kirinuma::testing

namespace kirinuma::presentation {
namespace {

namespace fs = std::filesystem;
using platform::kScreenHeight;
using platform::kScreenWidth;

// The face the goldens were drawn with (scripts/install-deps installs it).
constexpr char kGoldenFontFamily[] = "BIZ UDGothic";

// The folder is a macro set when the test is built, so a bless writes to the same place that the
// comparison reads.
fs::path GoldenDir() {
  return KIRINUMA_GOLDEN_DIR;
}

// Exactly "1" turns blessing on. An unset variable, "0" or "true" leaves the goldens untouched.
bool Blessing() {
  const char* bless = std::getenv("KIRINUMA_BLESS");
  return bless != nullptr && std::string(bless) == "1";
}

// Gives both the raw 16-bit value, which is what the comparison uses, and its red, green and blue
// for the reader of a failure message.
std::string Colour(std::uint16_t p) {
  int r, g, b;
  testing::Rgb565ToRgb(p, &r, &g, &b);
  char text[48];
  std::snprintf(text, sizeof text, "0x%04X (%d, %d, %d)", p, r, g, b);
  return text;
}

class GoldenFrame : public ::testing::TestWithParam<testing::FrameScene> {};

TEST_P(GoldenFrame, MatchesItsGolden) {
  const testing::FrameScene& scene = GetParam();
  ASSERT_NE(testing::GameFolder(), "") << "run through ctest: KIRINUMA_GAME_DIR is not set";
  testing::DrawnGame drawn;
  std::string error;
  unsigned seed = 0;
  ASSERT_TRUE(testing::DrawScene(scene, drawn, testing::GameFolder(), &error, &seed)) << error;
  // DrawScene reports the seed that reached the scene. A different one is printed as a hint and
  // does not fail the test, since the pixels decide.
  if (seed != scene.seed) {
    std::printf(
        "scene %s: its seed %u no longer reaches it; seed %u does (the scene's table "
        "can start there)\n",
        scene.name, scene.seed, seed);
  }
  const std::string family = drawn.graphics.text().font_file().family;
  // Checked before blessing and before comparing: with another font every text would differ, and a
  // bless would store frames that fail wherever the expected font is installed.
  ASSERT_EQ(family, kGoldenFontFamily)
      << "the goldens' texts are drawn in " << kGoldenFontFamily
      << " (Debian package fonts-morisawa-bizud-gothic, installed by scripts/install-deps)";

  const fs::path golden = GoldenDir() / (std::string(scene.name) + ".png");
  const fs::path fresh = GoldenDir() / (std::string(scene.name) + ".new.png");
  const std::uint16_t* frame = drawn.Frame();
  // Blessing overwrites the golden without comparing, so such a run passes whatever the frame
  // looks like.
  if (Blessing()) {
    ASSERT_TRUE(testing::WriteFramePng(golden.string(), frame, kScreenWidth, kScreenHeight, &error))
        << error;
    std::error_code ignored;
    // The error_code overload does not throw, and a file that is not there is no error, so the
    // result can be dropped.
    fs::remove(fresh, ignored);
    std::printf("blessed %s: %s\n", golden.string().c_str(), scene.shows);
    return;
  }

  testing::Frame565 stored;
  // False both when the golden is missing and when it cannot be read; exists() comes first so that
  // no read of a missing file is tried.
  const bool have = fs::exists(golden) && testing::ReadFramePng(golden.string(), &stored, &error);
  int first_x = -1, first_y = -1, differing = 0;
  // The box starts inside out, so the first differing pixel sets all four sides: a single one at
  // (10, 20) gives (10, 20)-(10, 20).
  int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
  // The loop indexes the stored pixels by the screen's width, so a picture of another size must
  // not get there; a smaller one would be read past its end.
  const bool sized = have && stored.width == kScreenWidth && stored.height == kScreenHeight;
  if (sized) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * kScreenWidth + x;
        if (frame[i] == stored.pixels[i]) continue;
        // Rows are scanned from the top, so this is the leftmost differing pixel of the topmost
        // differing row. `left` can still be smaller, from a lower row.
        if (differing++ == 0) first_x = x, first_y = y;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  if (sized && differing == 0) {
    std::error_code ignored;
    // A match also removes the .new.png of an earlier failure, so those left in the folder belong
    // to frames that still differ.
    fs::remove(fresh, ignored);
    return;
  }
  std::string written;
  // `written` first receives the error text of the writer and is then turned into the sentence
  // used by each of the messages below.
  if (!testing::WriteFramePng(fresh.string(), frame, kScreenWidth, kScreenHeight, &written))
    written = "(and it could not be written: " + written + ")";
  else
    written = "the frame drawn now is " + fresh.string();
  if (!have) {
    ADD_FAILURE() << "frame " << scene.name << ": no golden " << golden.string() << " (" << error
                  << "); " << written << "; look at it, then run make bless";
  } else if (!sized) {
    ADD_FAILURE() << "frame " << scene.name << ": the golden is " << stored.width << " x "
                  << stored.height << ", not 640 x 480; " << written;
  } else {
    // This branch is reached with at least one difference, so first_x and first_y are no longer
    // -1.
    const size_t i = static_cast<size_t>(first_y) * kScreenWidth + first_x;
    ADD_FAILURE() << "frame " << scene.name << " (" << scene.shows << ") differs from "
                  << golden.string() << ": first at (" << first_x << ", " << first_y << "), golden "
                  << Colour(stored.pixels[i]) << ", drawn " << Colour(frame[i]) << "; " << differing
                  << " pixels differ, within (" << left << ", " << top << ")-(" << right << ", "
                  << bottom << "); " << written
                  << "; if the change is intended, look at it and run make bless";
  }
}

// A golden whose scene is gone would never be compared again.
TEST(GoldenFrames, EveryStoredFrameBelongsToAScene) {
  ASSERT_TRUE(fs::is_directory(GoldenDir())) << GoldenDir();
  int stored = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(GoldenDir())) {
    const std::string file = e.path().filename().string();
    // The suffix has to be tested as well, because the extension of "NAME.new.png" is also ".png".
    if (e.path().extension() != ".png" || file.ends_with(".new.png")) continue;
    ++stored;
    EXPECT_NE(testing::FindFrameScene(e.path().stem().string()), nullptr)
        << file << " is no scene's golden frame: remove it";
  }
  // Each stored file has been matched to a scene by name, so equal counts also show that no scene
  // lacks its golden.
  EXPECT_EQ(stored, static_cast<int>(testing::FrameScenes().size()));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenFrame, ::testing::ValuesIn(testing::FrameScenes()),
                         [](const ::testing::TestParamInfo<testing::FrameScene>& info) {
                           std::string name = info.param.name;
                           // gtest allows letters, digits and underscores in a parameter name, so
                           // dashes are replaced. Two scenes that differ only in a dash and an
                           // underscore would clash.
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kirinuma::presentation
