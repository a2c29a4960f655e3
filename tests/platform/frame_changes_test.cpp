// The screen passes over what a frame leaves as it was: a frame that repeats
// the last from its erase on is not drawn at all, the blocks of a row that
// already hold an opaque picture's pixels are not drawn again, and a present
// compares only the blocks drawn on. Over random frames the visible screen
// and the rows a present names must be those of a screen drawn whole and
// compared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kirinuma::platform {
namespace {

Picture MakeRandomPicture(std::mt19937& rng, int w, int h, bool with_alpha) {
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  // Runs of one colour, some of them the key (black), so that draws repeat
  // the same pixels over whole blocks and keyed ones leave gaps.
  for (size_t i = 0; i < image.pixels.size();) {
    const size_t run = 1 + rng() % 90;
    const std::uint16_t colour = rng() % 4 == 0 ? 0 : static_cast<std::uint16_t>(rng());
    for (size_t j = 0; j < run && i < image.pixels.size(); ++j) image.pixels[i++] = colour;
  }
  if (with_alpha) {
    image.alpha.resize(image.pixels.size());
    for (auto& a : image.alpha) a = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0 : rng() % 256);
  }
  return MakePicture(std::move(image), 0);
}

// The same picture without its id: the screen knows nothing of what it left.
Picture Anonymous(const Picture& p) {
  Picture copy = p;
  copy.id = 0;
  return copy;
}

// Row span of the rows in which the two screens differ.
RowSpan DifferingRows(const std::vector<std::uint16_t>& a, const std::uint16_t* b) {
  RowSpan span;
  for (int y = 0; y < kScreenHeight; ++y) {
    const size_t at = static_cast<size_t>(y) * kScreenWidth;
    if (std::memcmp(&a[at], b + at, kScreenWidth * sizeof b[0]) != 0) span.Add({y, y + 1});
  }
  return span;
}

TEST(FrameChanges, RandomFramesPresentWhatAFullDrawAndCompareWould) {
  std::mt19937 rng(20240521);
  std::vector<Picture> pictures;
  pictures.push_back(MakeRandomPicture(rng, kScreenWidth, kScreenHeight, false));  // the cabinet
  pictures.push_back(MakeRandomPicture(rng, 300, 200, false));
  pictures.push_back(MakeRandomPicture(rng, 70, 45, false));
  pictures.push_back(MakeRandomPicture(rng, 120, 90, true));
  std::vector<Picture> anonymous;
  for (const Picture& p : pictures) anonymous.push_back(Anonymous(p));
  std::vector<std::uint16_t> coverage(40 * 12);
  for (auto& c : coverage) c = rng() % 2 ? 0xFFFF : 0;

  Screen tracked, reference;
  tracked.SelectTarget(Screen::kBack);
  reference.SelectTarget(Screen::kBack);
  std::vector<std::uint16_t> shown(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  // Frames mostly like the one before: a few layouts drawn again and again.
  struct Draw {
    int picture, x, y, sx, sy, w, h;
    bool keyed;
    int clip, tint, blend, text;
  };
  auto random_draw = [&rng] {
    Draw d;
    d.picture = static_cast<int>(rng() % 4);
    d.x = static_cast<int>(rng() % 700) - 40;
    d.y = static_cast<int>(rng() % 520) - 20;
    d.sx = static_cast<int>(rng() % 60) - 10;
    d.sy = static_cast<int>(rng() % 60) - 10;
    d.w = static_cast<int>(rng() % 400);
    d.h = static_cast<int>(rng() % 300);
    d.keyed = rng() % 3 == 0;
    d.clip = rng() % 4 == 0;
    d.tint = rng() % 6 == 0 ? 1 + static_cast<int>(rng() % 2) : 0;
    d.blend = rng() % 6 == 0;
    d.text = rng() % 5 == 0;
    return d;
  };
  std::vector<std::vector<Draw>> layouts(5);
  for (auto& layout : layouts) {
    for (int i = 0; i < 12; ++i) layout.push_back(random_draw());
  }
  bool erase = true;
  int cabinet_x = 0;
  std::vector<Draw> draws = layouts[0];
  int repeated = 0, reads = 0;
  auto Back = [](const Screen& s) {
    return std::vector<std::uint16_t>(s.back(), s.back() + kScreenWidth * kScreenHeight);
  };
  for (int frame = 0; frame < 600; ++frame) {
    // Half the frames are the last one again, as at rest; in a quarter only
    // the clip, tint or blend of one draw changes.
    const unsigned change = rng() % 4;
    if (change == 0) {
      erase = rng() % 4 != 0;
      cabinet_x = rng() % 5 == 0 ? static_cast<int>(rng() % 3) - 1 : 0;
      draws = layouts[rng() % layouts.size()];
      if (rng() % 3 == 0) draws[rng() % draws.size()] = random_draw();
    } else if (change == 1) {
      Draw& d = draws[rng() % draws.size()];
      const unsigned which = rng() % 3;
      if (which == 1) {
        d.tint = (d.tint + 1) % 3;
      } else {
        (which == 0 ? d.clip : d.blend) ^= 1;
      }
    }
    // Now and then the back screen is read halfway.
    const size_t read_at = rng() % 8 == 0 ? rng() % draws.size() : draws.size();
    std::vector<std::uint16_t> tracked_read, reference_read;
    for (Screen* screen : {&tracked, &reference}) {
      const std::vector<Picture>& set = screen == &tracked ? pictures : anonymous;
      if (erase) screen->Erase();
      screen->SetClip(0, 0, kScreenWidth, kScreenHeight);
      screen->DrawPicture(set[0], cabinet_x, 0, 0, 0, kScreenWidth, kScreenHeight, false);
      for (size_t i = 0; i < draws.size(); ++i) {
        const Draw& d = draws[i];
        if (i == read_at) (screen == &tracked ? tracked_read : reference_read) = Back(*screen);
        if (d.clip) screen->SetClip(d.x + 7, d.y + 3, d.x + 150, d.y + 100);
        if (d.tint) screen->SetTint(d.tint == 1 ? 200 : 90, 120, 255);
        if (d.blend) screen->SetBlend(1, 128);
        if (d.text) {
          screen->DrawCoverage(coverage.data(), true, 40, 12, d.x, d.y, 0x1234,
                               screen == &tracked ? 1 : 0);
        } else {
          screen->DrawPicture(set[d.picture], d.x, d.y, d.sx, d.sy, d.w, d.h, d.keyed);
        }
        screen->SetClip(0, 0, kScreenWidth, kScreenHeight);
        screen->SetTint(255, 255, 255);
        screen->SetBlend(0, 0);
      }
    }
    ASSERT_TRUE(tracked_read == reference_read) << "read halfway in frame " << frame;
    reads += !tracked_read.empty();
    const RowSpan expected = DifferingRows(shown, reference.back());
    const RowSpan rows = tracked.PresentBackToVisible();
    repeated += rows.empty();
    ASSERT_EQ(rows.first, expected.first) << "frame " << frame;
    ASSERT_EQ(rows.end, expected.end) << "frame " << frame;
    ASSERT_EQ(0, std::memcmp(tracked.visible(), reference.back(), shown.size() * 2))
        << "frame " << frame;
    ASSERT_EQ(0, std::memcmp(tracked.back(), reference.back(), shown.size() * 2))
        << "frame " << frame;
    std::memcpy(shown.data(), reference.back(), shown.size() * 2);
  }
  EXPECT_GT(repeated, 100) << "frames with nothing to show";
  EXPECT_GT(reads, 20);
}

// A draw held back while the frame repeats the last is done before its
// picture goes: here a picture put in its place, and drawn, would show.
TEST(FrameChanges, AHeldBackDrawIsDoneBeforeItsPictureIsReleased) {
  auto solid = [](int w, int h, std::uint16_t colour) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, colour);
    return image;
  };
  Graphics g;
  g.SelectTargetScreen(kBackScreen);
  int cabinet = g.AdoptImage(solid(kScreenWidth, kScreenHeight, 0xF800));
  g.EraseTargetScreen();
  g.BlitImage(0, 0, cabinet, 0);
  g.PresentBackToVisible();

  g.EraseTargetScreen();
  g.BlitImage(0, 0, cabinet, 0);  // as in the frame before: held back
  g.ReleaseAllImages();
  const int small = g.AdoptImage(solid(16, 16, 0x001F));
  g.BlitImage(100, 100, small, 0);
  g.PresentBackToVisible();
  EXPECT_EQ(g.VisiblePixels()[0], 0xF800);
  EXPECT_EQ(g.VisiblePixels()[479 * kScreenWidth + 639], 0xF800);
  EXPECT_EQ(g.VisiblePixels()[100 * kScreenWidth + 100], 0x001F);
}

// Without an erase first a frame depends on the one before: the same draws
// blended again are drawn again.
TEST(FrameChanges, AFrameWithoutAnEraseFirstIsDrawnThoughItRepeats) {
  DecodedImage white;
  white.width = white.height = 8;
  white.pixels.assign(64, 0xFFFF);
  const Picture picture = MakePicture(std::move(white), 0);
  Screen screen;
  screen.SelectTarget(Screen::kBack);
  screen.SetBlend(1, 128);
  std::uint16_t last = 0;
  for (int frame = 0; frame < 3; ++frame) {
    screen.DrawPicture(picture, 0, 0, 0, 0, 8, 8, false);
    EXPECT_FALSE(screen.PresentBackToVisible().empty()) << frame;
    EXPECT_NE(screen.visible()[0], last) << frame;
    last = screen.visible()[0];
  }
}

// Drawn on the visible screen directly, the two screens may differ anywhere:
// the next present from the back screen compares them whole.
TEST(FrameChanges, ADrawOnTheVisibleScreenIsUndoneByTheNextPresent) {
  DecodedImage white;
  white.width = white.height = 64;
  white.pixels.assign(64 * 64, 0xFFFF);
  const Picture picture = MakePicture(std::move(white), 0);
  Screen screen;
  screen.SelectTarget(Screen::kBack);
  screen.PresentBackToVisible();
  screen.SelectTarget(Screen::kVisible);
  screen.DrawPicture(picture, 300, 200, 0, 0, 64, 64, false);
  screen.SelectTarget(Screen::kBack);
  const RowSpan rows = screen.PresentBackToVisible();
  EXPECT_EQ(rows.first, 200);
  EXPECT_EQ(rows.end, 264);
  for (size_t i = 0; i < static_cast<size_t>(kScreenWidth) * kScreenHeight; ++i)
    ASSERT_EQ(screen.visible()[i], 0) << i;
}

}  // namespace
}  // namespace kirinuma::platform
