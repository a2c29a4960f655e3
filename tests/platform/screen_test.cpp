// Pixel-exact checks of the screen: targets, erase, colours and every way a
// picture is drawn, on small pictures made in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"

namespace kirinuma::platform {
namespace {

// Mid level in each channel, so a blend towards black and one towards white both show. It also
// differs from the key colour, which tells a skipped key pixel from a black one that was drawn.
constexpr std::uint16_t kGrey = 0x8410;  // 16, 32, 16
constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0;

// Takes levels already at field width, 0 to 31 for red and blue and 0 to 63 for green, and masks
// nothing: a larger value would spill into the next channel. Rgb(15, 63, 0) is 0x7800 | 0x07E0 =
// 0x7FE0.
constexpr std::uint16_t Rgb(int r5, int g6, int b5) {
  return static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5);
}

// Pixels and opacities run row by row from the top left; leaving alpha out gives a picture without
// a mask. The sizes are not compared here, which lets a test hand AdoptImage a picture that does
// not add up.
DecodedImage Image(int w, int h, std::vector<std::uint16_t> pixels,
                   std::vector<std::uint8_t> alpha = {}) {
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  image.alpha = std::move(alpha);
  return image;
}

// The 3 x 2 picture most cases draw: black is the key colour.
//   R k G
//   B W k
DecodedImage Fixture(std::vector<std::uint8_t> alpha = {}) {
  return Image(3, 2, {kRed, kBlack, kGreen, kBlue, kWhite, kBlack}, std::move(alpha));
}

// No bounds check: x and y must lie on the screen. Rows are kScreenWidth apart whatever the size
// of the picture drawn.
std::uint16_t At(const std::uint16_t* pixels, int x, int y) {
  return pixels[y * kScreenWidth + x];
}

// The top-left 6 x 4 pixels of the target, one legend character each.
std::vector<std::string> Corner(const Graphics& g, const std::map<char, std::uint16_t>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < 4; ++y) {
    std::string row;
    for (int x = 0; x < 6; ++x) {
      std::uint16_t v = At(g.TargetPixels(), x, y);
      // A colour missing from the legend stays '?', which no expected row contains, so the
      // comparison fails and the printed rows show where.
      char c = '?';
      // The search runs on after a match, so if two names share a value the later character wins.
      // Legends therefore need distinct values.
      for (const auto& [name, value] : legend) {
        if (value == v) c = name;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

struct BlitCase {
  const char* name;
  // Runs with the back screen as target, the grey already drawn and the clip, tint and blend still
  // at their start-up state; picture is the handle of an unmasked Fixture.
  std::function<void(Graphics&, int picture)> draw;
  std::vector<std::string> expected;
  // Added over the base legend, and replaces a base name where both have it: the opaque blend case
  // turns 'k' from black into Rgb(6, 12, 6), so a black left unblended would read '?'.
  std::map<char, std::uint16_t> extra_legend = {};
};

TEST(ScreenBlit, CasesOnGreyBackground) {
  const std::vector<BlitCase> cases = {
      {"opaque whole draws the key colour too",
       [](Graphics& g, int p) { g.BlitImage(1, 1, p, 0); },
       {"......", ".RkG..", ".BWk..", "......"}},
      {"keyed whole leaves black out",
       [](Graphics& g, int p) { g.BlitImage(1, 1, p, 1); },
       {"......", ".R.G..", ".BW...", "......"}},
      {"keyed part",
       [](Graphics& g, int p) { g.BlitImagePart(0, 0, 1, 0, 2, 2, p, 1); },
       {".G....", "W.....", "......", "......"}},
      {"opaque part",
       [](Graphics& g, int p) { g.BlitImagePart(0, 0, 1, 0, 2, 2, p, 0); },
       {"kG....", "Wk....", "......", "......"}},
      {"part over the picture's top-left: only the inside, moved along",
       [](Graphics& g, int p) { g.BlitImagePart(0, 0, -1, -1, 3, 3, p, 0); },
       {"......", ".Rk...", ".BW...", "......"}},
      {"part over the picture's bottom-right",
       [](Graphics& g, int p) { g.BlitImagePart(2, 1, 2, 1, 5, 5, p, 0); },
       {"......", "..k...", "......", "......"}},
      {"part wholly outside the picture draws nothing",
       [](Graphics& g, int p) {
         // Three near misses: column 3 is the first past the right edge, row 2 the first below the
         // bottom, and columns -2 and -1 end just before column 0.
         g.BlitImagePart(0, 0, 3, 0, 2, 2, p, 0);
         g.BlitImagePart(0, 0, 0, 2, 2, 2, p, 0);
         g.BlitImagePart(0, 0, -2, 0, 2, 2, p, 0);
       },
       {"......", "......", "......", "......"}},
      {"empty and negative sizes draw nothing",
       [](Graphics& g, int p) {
         // The source corner lies inside the picture each time, so the size alone has to stop the
         // draw.
         g.BlitImagePart(0, 0, 0, 0, 0, 2, p, 0);
         g.BlitImagePart(0, 0, 0, 0, -3, 2, p, 0);
         g.BlitImagePart(0, 0, 0, 0, 3, -2, p, 0);
       },
       {"......", "......", "......", "......"}},
      {"clip rectangle inside the picture",
       [](Graphics& g, int p) {
         // The arguments are left, top, right and bottom, not a width and height. The picture
         // covers columns 1 to 3, and the clip keeps columns 2 and 3 of both its rows.
         g.SetClipRect(2, 1, 4, 3);
         g.BlitImage(1, 1, p, 0);
       },
       {"......", "..kG..", "..Wk..", "......"}},
      {"clip right and bottom are exclusive",
       [](Graphics& g, int p) {
         g.SetClipRect(0, 0, 2, 2);
         g.BlitImage(1, 1, p, 0);
       },
       {"......", ".R....", "......", "......"}},
      {"empty clip draws nothing",
       [](Graphics& g, int p) {
         g.SetClipRect(3, 3, 3, 4);
         g.BlitImage(1, 1, p, 0);
       },
       {"......", "......", "......", "......"}},
      {"off the screen's top-left",
       [](Graphics& g, int p) { g.BlitImage(-1, -1, p, 0); },
       {"Wk....", "......", "......", "......"}},
      {"tint scales each channel; the key is the picture's, not the tinted colour",
       [](Graphics& g, int p) {
         // This tint takes red to 0. If the next one worked on already tinted pixels, red would
         // stay 0 instead of reaching 31 * 128 / 255 = 15 (rounded down), so tints must start from
         // the picture's own colours.
         g.SetTintLevels(0, 255, 255);  // a first tint, replaced by the next
         g.BlitImage(1, 1, p, 1);
         g.SetTintLevels(128, 255, 0);
         g.BlitImage(1, 1, p, 1);
       },
       // R 31 -> 15; W (31, 63, 31) -> (15, 63, 0); B -> black, still drawn.
       {"......", ".r.G..", ".kw...", "......"},
       {{'r', Rgb(15, 0, 0)}, {'w', Rgb(15, 63, 0)}}},
      {"tint back to 255 draws unchanged",
       [](Graphics& g, int p) {
         // The tinted draw leaves altered colours in the same place, so the second draw has to
         // overwrite them with the original ones.
         g.SetTintLevels(120, 255, 120);
         g.BlitImage(1, 1, p, 0);
         g.SetTintLevels(255, 255, 255);
         g.BlitImage(1, 1, p, 0);
       },
       {"......", ".RkG..", ".BWk..", "......"}},
      {"blend 160, opaque",
       [](Graphics& g, int p) {
         // Red worked through: (31 * 160 + 16 * 95 + 127) / 255 = 25, green (0 + 32 * 95 + 127) /
         // 255 = 12, blue (0 + 16 * 95 + 127) / 255 = 6.
         g.SelectBlendMode(1, 160);
         g.BlitImage(1, 1, p, 0);
       },
       // Each channel (s * 160 + d * 95 + 127) / 255 over grey (16, 32, 16).
       {"......", ".rkg..", ".bwk..", "......"},
       {{'r', Rgb(25, 12, 6)},
        {'k', Rgb(6, 12, 6)},
        {'g', Rgb(6, 51, 6)},
        {'b', Rgb(6, 12, 25)},
        {'w', Rgb(25, 51, 25)}}},
      {"blend 160, keyed",
       [](Graphics& g, int p) {
         // The key pixels must keep the plain grey here; blending them as black would darken it to
         // (6, 12, 6).
         g.SelectBlendMode(1, 160);
         g.BlitImage(1, 1, p, 1);
       },
       {"......", ".r.g..", ".bw...", "......"},
       {{'r', Rgb(25, 12, 6)},
        {'g', Rgb(6, 51, 6)},
        {'b', Rgb(6, 12, 25)},
        {'w', Rgb(25, 51, 25)}}},
      {"blend 255 and blend mode 0 are plain",
       [](Graphics& g, int p) {
         g.SelectBlendMode(1, 255);
         g.BlitImage(1, 1, p, 1);
         // The level of 100 is set just to be dropped again: after mode 0 the second draw must
         // come out unblended. It lands at (3, 2), on the key pixel that the first draw left out.
         g.SelectBlendMode(1, 100);
         g.SelectBlendMode(0, 0);
         g.BlitImage(3, 2, p, 0);
       },
       {"......", ".R.G..", ".BWRkG", "...BWk"}},
      {"blend 0 draws nothing",
       [](Graphics& g, int p) {
         g.SelectBlendMode(1, 0);
         g.BlitImage(1, 1, p, 0);
       },
       {"......", "......", "......", "......"}},
  };
  const std::map<char, std::uint16_t> base = {{'.', kGrey},  {'k', kBlack}, {'R', kRed},
                                              {'G', kGreen}, {'B', kBlue},  {'W', kWhite}};
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Graphics for each case, because clip, tint and blend persist between draws and would
    // leak into the next one.
    Graphics g;
    g.SelectTargetScreen(kBackScreen);
    // 6 x 4 is exactly the area Corner reads, so a pixel that a case leaves alone reads as '.'.
    int background = g.AdoptImage(Image(6, 4, std::vector<std::uint16_t>(24, kGrey)));
    int picture = g.AdoptImage(Fixture());
    g.BlitImage(0, 0, background, 0);
    c.draw(g, picture);
    std::map<char, std::uint16_t> legend = base;
    for (const auto& [name, value] : c.extra_legend) legend[name] = value;
    EXPECT_EQ(Corner(g, legend), c.expected);
  }
}

TEST(ScreenBlit, AlphaMaskBlendsInEveryDraw) {
  // Opacities per pixel of the fixture:  255   64  128 /   0  255   64
  const std::vector<std::uint8_t> mask = {255, 64, 128, 0, 255, 64};
  struct MaskCase {
    const char* name;
    // Here 0 means that no blend mode is selected. It is not a level of 0, which would draw
    // nothing.
    int blend;  // 0 plain
    int keyed;
    std::vector<std::string> expected;
  };
  // G at 128 over grey: (0*128 + 16*127 + 127) / 255 = 8, (63*128 + 32*127 + 127) / 255 = 48.
  // Black at 64: (16*191 + 127) / 255 = 12, (32*191 + 127) / 255 = 24.
  // With blend 160 the opacities become 160, 40, 80 / 0, 160, 40.
  const std::map<char, std::uint16_t> legend = {
      {'.', kGrey},           {'R', kRed},           {'W', kWhite},          {'g', Rgb(8, 48, 8)},
      {'k', Rgb(12, 24, 12)}, {'r', Rgb(25, 12, 6)}, {'h', Rgb(11, 42, 11)}, {'w', Rgb(25, 51, 25)},
      {'q', Rgb(13, 27, 13)}};
  // B has opacity 0, so the grey shows in its place in all four cases. G under blend 160 has
  // opacity 128 * 160 / 255 = 80: (63 * 80 + 32 * 175 + 127) / 255 = 42 in green and (16 * 175 +
  // 127) / 255 = 11 in red and blue, which is 'h'.
  const std::vector<MaskCase> cases = {
      {"opaque", 0, 0, {"......", ".Rkg..", "..Wk..", "......"}},
      {"keyed", 0, 1, {"......", ".R.g..", "..W...", "......"}},
      // Black at 40: (16*215 + 127) / 255 = 13, (32*215 + 127) / 255 = 27.
      {"opaque with blend 160", 160, 0, {"......", ".rqh..", "..wq..", "......"}},
      {"keyed with blend 160", 160, 1, {"......", ".r.h..", "..w...", "......"}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No target is selected, so these draws go to the visible screen, the start-up target, where
    // the cases above used the back screen.
    Graphics g;
    int background = g.AdoptImage(Image(6, 4, std::vector<std::uint16_t>(24, kGrey)));
    int picture = g.AdoptImage(Fixture(mask));
    g.BlitImage(0, 0, background, 0);
    if (c.blend != 0) g.SelectBlendMode(1, c.blend);
    g.BlitImagePart(1, 1, 0, 0, 3, 2, picture, c.keyed);
    EXPECT_EQ(Corner(g, legend), c.expected);
  }
}

// How a test draws: with the picture's mask or without, keyed or opaque, at
// a blend level (0 plain), under a tint or not; over rows of grey.
struct DrawMode {
  const char* name;
  bool mask;
  int keyed, blend;
  bool tint;
};

// Needs a Graphics that has adopted no picture yet, as the draw below names the grey picture by
// handle 1. The grey goes down before blend and tint are set, otherwise the background itself
// would be blended or tinted.
void SetUpGreyRows(Graphics& g, const DrawMode& m, int rows) {
  g.AdoptImage(Image(kScreenWidth, rows, std::vector<std::uint16_t>(rows * kScreenWidth, kGrey)));
  g.BlitImage(0, 0, 1, 0);
  if (m.blend != 0) g.SelectBlendMode(1, m.blend);
  // A different level for each channel, so that levels applied to the wrong channel change the
  // result.
  if (m.tint) g.SetTintLevels(200, 99, 255);
}

TEST(ScreenBlit, WideRowsDrawAsTheirPixelsDoAlone) {
  // Rows of eight and more pixels go through the vector loops; each of their
  // pixels must come out as the same pixel drawn alone (checked above).
  const std::uint16_t colours[] = {kRed, kBlack, 0x1234, kWhite, 0xABCD, kBlue, kBlack};
  // As many entries as there are colours, so each colour keeps its opacity. A period of 7 drifts
  // against blocks of eight: pixels 0 and 8 get different entries.
  const std::uint8_t opacities[] = {255, 90, 0, 128, 200, 255, 13};
  // 45 is 5 * 8 + 5, so blocks of eight leave a tail of five pixels.
  constexpr int kWide = 45;
  const DrawMode modes[] = {
      {"opaque", false, 0, 0, false},    {"keyed", false, 1, 0, false},
      {"blend", false, 0, 160, false},   {"keyed blend", false, 1, 160, false},
      {"mask", true, 0, 0, false},       {"keyed mask blend", true, 1, 77, false},
      {"tint keyed", false, 1, 0, true}, {"tint mask blend", true, 0, 160, true},
  };
  for (const DrawMode& m : modes) {
    SCOPED_TRACE(m.name);
    auto set_up = [&](Graphics& g) { SetUpGreyRows(g, m, 2); };
    std::vector<std::uint16_t> row;
    std::vector<std::uint8_t> alpha;
    for (int i = 0; i < kWide; ++i) {
      row.push_back(colours[i % 7]);
      alpha.push_back(opacities[i % 7]);
    }
    Graphics wide;
    set_up(wide);
    int picture =
        wide.AdoptImage(Image(kWide, 1, row, m.mask ? alpha : std::vector<std::uint8_t>{}));
    wide.BlitImagePart(3, 1, 0, 0, kWide, 1, picture, m.keyed);
    for (int i = 0; i < kWide; ++i) {
      // A fresh screen for each pixel, set up exactly like the wide one, so that the two differ in
      // nothing but the length of the row drawn.
      Graphics alone;
      set_up(alone);
      int one = alone.AdoptImage(
          Image(1, 1, {row[i]},
                m.mask ? std::vector<std::uint8_t>{alpha[i]} : std::vector<std::uint8_t>{}));
      alone.BlitImage(3 + i, 1, one, m.keyed);
      ASSERT_EQ(At(wide.TargetPixels(), 3 + i, 1), At(alone.TargetPixels(), 3 + i, 1)) << i;
    }
  }
}

TEST(ScreenBlit, ClearAndSolidRunsOfAMaskDrawAsTheirPixelsDoAlone) {
  // Masks are mostly runs of 0 and 255, which the row loops take in whole
  // blocks; drawn from every start column, so that the runs fall across
  // blocks every way, each pixel must still come out as it does alone.
  std::vector<std::uint8_t> alpha;
  for (int run : {0, 255, 0, 255, 255, 0, 0, 255})
    for (int i = 0; i < 8; ++i) alpha.push_back(static_cast<std::uint8_t>(run));
  // Part opacities where they break the runs: 5 to 9 lie across the first change from clear to
  // solid at 8, 30 and 31 inside a solid run, 40 and 41 at the start of a clear run, and 50 within
  // it.
  for (int i : {5, 6, 7, 8, 9, 30, 31, 40, 41, 50}) alpha[i] = 128;
  const int wide_n = static_cast<int>(alpha.size());
  std::vector<std::uint16_t> row;
  const std::uint16_t colours[] = {kRed, kBlack, 0x1234, kWhite, 0xABCD, kBlue};
  for (int i = 0; i < wide_n; ++i) row.push_back(colours[i % 6]);
  struct Mode {
    int keyed, blend;
    bool tint;
  };
  for (const Mode m :
       {Mode{0, 0, false}, Mode{1, 0, false}, Mode{1, 160, false}, Mode{1, 0, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "keyed " << m.keyed << ", blend " << m.blend << ", tint " << m.tint);
    auto set_up = [&](Graphics& g) {
      g.AdoptImage(Image(kScreenWidth, 2, std::vector<std::uint16_t>(2 * kScreenWidth, kGrey)));
      g.BlitImage(0, 0, 1, 0);
      if (m.blend != 0) g.SelectBlendMode(1, m.blend);
      if (m.tint) g.SetTintLevels(200, 99, 255);
    };
    // Starts 0 to 7 give each offset within a block of eight, and 8 begins exactly on the first
    // solid run.
    for (int from = 0; from < 9; ++from) {
      Graphics wide;
      set_up(wide);
      const int picture = wide.AdoptImage(Image(wide_n, 1, row, alpha));
      // The width shrinks with the start, so the part stays inside the picture. The destination
      // column stays 3, so source pixel i lands on 3 + i - from: with from 5, pixel 8 goes to
      // column 6.
      wide.BlitImagePart(3, 1, from, 0, wide_n - from, 1, picture, m.keyed);
      for (int i = from; i < wide_n; ++i) {
        Graphics alone;
        set_up(alone);
        const int one = alone.AdoptImage(Image(1, 1, {row[i]}, {alpha[i]}));
        alone.BlitImage(3 + i - from, 1, one, m.keyed);
        ASSERT_EQ(At(wide.TargetPixels(), 3 + i - from, 1),
                  At(alone.TargetPixels(), 3 + i - from, 1))
            << "from " << from << ", pixel " << i;
      }
    }
  }
}

TEST(ScreenBlit, PartsOfMostlyKeyAndClearPicturesDrawAsTheirPixelsDoAlone) {
  // Draws pass over the runs of key colour and clear pixels that most of the
  // game's pictures are made of (and over short gaps inside what they draw).
  // Runs of every length from 1 to 40, parts starting and ending anywhere
  // in them, over several rows: each pixel must come out as it does alone.
  constexpr int kW = 150, kH = 3;
  std::vector<std::uint16_t> pixels;
  std::vector<std::uint8_t> alpha;
  // A fixed start value, so the same picture is built on each run and a failure can be repeated.
  std::uint32_t state = 7;
  auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after a few steps (the very lowest just
    // alternates), so eight are dropped before the remainder is taken. The result is 0 to n - 1.
    return (state >> 8) % n;
  };
  bool drawn = false;
  while (pixels.size() < static_cast<size_t>(kW * kH)) {
    const std::uint32_t run = 1 + next(40);
    // The last run is cut off at the picture's size. Runs take no notice of row ends, so one may
    // continue from one row into the next.
    for (std::uint32_t i = 0; i < run && pixels.size() < static_cast<size_t>(kW * kH); ++i) {
      if (drawn) {
        // Gives 1 to 0xFFFE, never 0, so a pixel of a drawn run cannot turn into the key colour by
        // chance.
        pixels.push_back(static_cast<std::uint16_t>(1 + next(0xFFFE)));
        alpha.push_back(next(4) == 0 ? static_cast<std::uint8_t>(next(256)) : 255);
      } else {
        // Key colour, or a colour left clear by the mask.
        const bool key = next(2) == 0;
        pixels.push_back(key ? kBlack : static_cast<std::uint16_t>(1 + next(0xFFFE)));
        // A key pixel gets a random opacity, so it is left out by its colour when keyed but
        // blended as black in the opaque mask modes. The clear pixels have a real colour, so
        // without a mask they are drawn.
        alpha.push_back(key ? static_cast<std::uint8_t>(next(256)) : 0);
      }
    }
    drawn = !drawn;
  }
  const DrawMode modes[] = {
      {"keyed", false, 1, 0, false},      {"keyed blend", false, 1, 160, false},
      {"mask", true, 0, 0, false},        {"keyed mask", true, 1, 0, false},
      {"mask blend", true, 0, 99, false}, {"tint keyed mask", true, 1, 0, true},
  };
  struct Part {
    int sx, sy, w, h;
  };
  // The parts include ones that overrun the picture: {40, 2, 200, 5} keeps columns 40 to 149 of
  // row 2, and {-5, -1, 30, 3} keeps columns 0 to 24 of rows 0 and 1.
  const Part parts[] = {{0, 0, kW, kH}, {1, 1, 37, 2},  {17, 0, 90, 3}, {40, 2, 200, 5},
                        {63, 0, 64, 1}, {149, 0, 1, 3}, {-5, -1, 30, 3}};
  for (const DrawMode& m : modes) {
    SCOPED_TRACE(m.name);
    auto set_up = [&](Graphics& g) { SetUpGreyRows(g, m, 8); };
    for (const Part& part : parts) {
      SCOPED_TRACE(::testing::Message()
                   << "part " << part.sx << ", " << part.sy << ", " << part.w << " x " << part.h);
      // One screen can take all the single pixels of a part, since each lands on its own place and
      // none is blended twice.
      Graphics whole, alone;
      set_up(whole);
      set_up(alone);
      const int picture =
          whole.AdoptImage(Image(kW, kH, pixels, m.mask ? alpha : std::vector<std::uint8_t>{}));
      whole.BlitImagePart(2, 1, part.sx, part.sy, part.w, part.h, picture, m.keyed);
      // Where the part lies within the picture, each pixel alone.
      const int x0 = std::max(part.sx, 0), y0 = std::max(part.sy, 0);
      const int x1 = std::min(part.sx + part.w, kW), y1 = std::min(part.sy + part.h, kH);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const size_t i = static_cast<size_t>(y) * kW + x;
          const int one = alone.AdoptImage(
              Image(1, 1, {pixels[i]},
                    m.mask ? std::vector<std::uint8_t>{alpha[i]} : std::vector<std::uint8_t>{}));
          // Keeps the distance from the part's corner even where that corner is outside the
          // picture: with sx -5 and sy -1, source pixel (0, 0) lands on (7, 2).
          alone.BlitImage(2 + x - part.sx, 1 + y - part.sy, one, m.keyed);
        }
      }
      // Compares the full width and the grey rows around the part too, so a pixel written beside
      // it is caught as well.
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          ASSERT_EQ(At(whole.TargetPixels(), x, y), At(alone.TargetPixels(), x, y))
              << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST(ScreenBlit, NeverWritesOutsideTheScreenWhateverTheCoordinates) {
  // A white 7 x 5 picture at positions around every edge and at the extremes
  // of int: the white pixels on the black screen are exactly the overlap.
  Graphics g;
  int picture = g.AdoptImage(Image(7, 5, std::vector<std::uint16_t>(35, kWhite)));
  // For a width of 7, -7 is just off the screen and -6 leaves one column; 633 is the last full
  // fit, 634 loses a column and 640 is off again. The rows below do the same for a height of 5.
  const int xs[] = {INT_MIN, -100000, -7, -6, -1, 0, 1, 300, 633, 634, 639, 640, 100000, INT_MAX};
  const int ys[] = {INT_MIN, -5, -4, -1, 0, 200, 475, 476, 479, 480, INT_MAX};
  for (int x : xs) {
    for (int y : ys) {
      g.EraseTargetScreen();
      g.BlitImage(x, y, picture, 0);
      // The size reaches far past the picture and, added to a coordinate, past the range of int.
      // The draw must cover the same pixels as the one before and add none.
      g.BlitImagePart(x, y, 0, 0, INT_MAX, INT_MAX, picture, 1);
      // 7LL makes the sum 64-bit, so x = INT_MAX cannot overflow. At x = -6 this gives min(640, 1)
      // - 0 = 1 column, at 634 it gives 640 - 634 = 6, and a negative overlap becomes 0.
      long long w = std::max(0LL, std::min<long long>(640, 7LL + x) - std::max(0, x));
      long long h = std::max(0LL, std::min<long long>(480, 5LL + y) - std::max(0, y));
      long long white = 0;
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) white += g.TargetPixels()[i] == kWhite;
      ASSERT_EQ(white, w * h) << "at " << x << ", " << y;
    }
  }
  // Parts whose source corner or size sits at the ends of int.
  g.EraseTargetScreen();
  // INT_MIN + INT_MAX is -1, so this part ends just short of the picture. The next starts far
  // beyond it, and the third reads the picture but lands off the screen.
  g.BlitImagePart(0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, picture, 0);
  g.BlitImagePart(0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX, picture, 0);
  g.BlitImagePart(INT_MAX, INT_MAX, -3, -3, 10, 10, picture, 0);
  g.SetClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // The clip just set is far larger than the screen, so the draw must still be held to the
  // screen's own edges. Source pixel (0, 0) is 3 in from the part's corner and lands on -3 + 3 =
  // 0.
  g.BlitImagePart(-3, -3, -3, -3, 10, 10, picture, 0);
  long long white = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) white += g.TargetPixels()[i] == kWhite;
  EXPECT_EQ(white, 7 * 5);  // only the last: the whole picture at (0, 0)
}

TEST(ScreenBlit, ReleasedAndUnknownHandlesDrawNothing) {
  Graphics g;
  int first = g.AdoptImage(Fixture());
  int second = g.AdoptImage(Fixture());
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  for (int handle : {-1, 0, second + 1, 1 << 30, INT_MIN}) {
    EXPECT_EQ(g.BlitImage(0, 0, handle, 0), -1) << handle;
    EXPECT_EQ(g.BlitImagePart(0, 0, 0, 0, 3, 2, handle, 1), -1) << handle;
  }
  EXPECT_EQ(g.ReleaseAllImages(), 0);
  EXPECT_EQ(g.BlitImage(0, 0, first, 0), -1);
  EXPECT_EQ(g.BlitImage(0, 0, second, 0), -1);
  // A picture loaded after the release never takes an old handle.
  int third = g.AdoptImage(Fixture());
  // Were handles reused, code still holding an old one would draw some other picture instead of
  // getting -1.
  EXPECT_GT(third, second);
  EXPECT_EQ(g.BlitImage(0, 0, first, 0), -1);
  // Has to come before the valid draw below: a black screen shows that the refused draws wrote
  // nothing.
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(g.TargetPixels()[i], 0);
  EXPECT_EQ(g.BlitImage(0, 0, third, 0), 0);
  EXPECT_EQ(At(g.TargetPixels(), 0, 0), kRed);
}

TEST(ScreenBlit, KeyColourAppliesToPicturesLoadedAfterIt) {
  Graphics g;
  int black_keyed = g.AdoptImage(Fixture());
  g.SetKeyColor(255, 0, 0);
  int red_keyed = g.AdoptImage(Fixture());
  g.BlitImage(0, 0, red_keyed, 1);
  EXPECT_EQ(At(g.TargetPixels(), 0, 0), kBlack);  // red left out, nothing under it
  EXPECT_EQ(At(g.TargetPixels(), 2, 0), kGreen);
  // The back screen has not been drawn on yet, so the second half starts without the pixels of the
  // first. White goes under the picture because a skipped black pixel would not show on black.
  g.SelectTargetScreen(kBackScreen);
  int white = g.AdoptImage(Image(3, 2, std::vector<std::uint16_t>(6, kWhite)));
  g.BlitImage(0, 0, white, 0);
  g.BlitImage(0, 0, black_keyed, 1);
  EXPECT_EQ(At(g.TargetPixels(), 0, 0), kRed);
  EXPECT_EQ(At(g.TargetPixels(), 1, 0), kWhite);
}

TEST(Screen, TargetsEraseAndPresent) {
  Graphics g;
  int picture = g.AdoptImage(Image(2, 1, {kRed, kGreen}));
  // The start-up target is the visible screen: a draw shows at once.
  EXPECT_EQ(g.target(), 0);
  g.BlitImage(10, 10, picture, 0);
  EXPECT_EQ(At(g.VisiblePixels(), 10, 10), kRed);

  EXPECT_EQ(g.SelectTargetScreen(kBackScreen), 0);
  EXPECT_EQ(g.target(), kBackScreen);
  g.BlitImage(20, 20, picture, 0);
  EXPECT_EQ(At(g.BackPixels(), 20, 20), kRed);
  EXPECT_EQ(At(g.VisiblePixels(), 20, 20), kBlack);
  // The earlier draw went straight to the visible screen and must not have reached the back one.
  EXPECT_EQ(At(g.BackPixels(), 10, 10), kBlack);

  g.PresentBackToVisible();
  EXPECT_EQ(At(g.VisiblePixels(), 20, 20), kRed);
  EXPECT_EQ(At(g.VisiblePixels(), 10, 10), kBlack);  // the visible screen is the back's copy

  // Erase fills the whole target, clip or not, and only the target.
  g.SetClipRect(0, 0, 1, 1);
  EXPECT_EQ(g.EraseTargetScreen(), 0);
  EXPECT_EQ(At(g.BackPixels(), 20, 20), kBlack);
  EXPECT_EQ(At(g.VisiblePixels(), 20, 20), kRed);

  // Unknown targets are refused and change nothing.
  EXPECT_EQ(g.SelectTargetScreen(1), -1);
  EXPECT_EQ(g.SelectTargetScreen(-1), -1);
  EXPECT_EQ(g.target(), kBackScreen);
  EXPECT_EQ(g.SelectTargetScreen(0), 0);
  g.PresentBackToVisible();  // with the visible screen as target there is nothing to copy
  // The back screen was erased above, so a copy would have turned this pixel black; red shows that
  // none was made.
  EXPECT_EQ(At(g.VisiblePixels(), 20, 20), kRed);
}

TEST(Screen, MakeScreenColour) {
  struct Case {
    int r, g, b;
    int expected;
  };
  // Low bits are dropped, not rounded: 7 >> 3 and 3 >> 2 are 0, while (8, 4, 8) gives one step in
  // each channel, 0x0800 | 0x0020 | 0x0001. Values outside 0 to 255 are clamped first, so (300,
  // -5, 1000) equals (255, 0, 255).
  const Case cases[] = {{255, 255, 255, 0xFFFF},
                        {0, 0, 0, 0},
                        {255, 0, 0, 0xF800},
                        {0, 255, 0, 0x07E0},
                        {0, 0, 255, 0x001F},
                        {128, 128, 128, 0x8410},
                        {7, 3, 7, 0},
                        {8, 4, 8, 0x0821},
                        {300, -5, 1000, 0xF81F}};
  Graphics g;
  for (const Case& c : cases) {
    EXPECT_EQ(g.MakeScreenColor(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Screen, BlendModeArguments) {
  Graphics g;
  EXPECT_EQ(g.SelectBlendMode(1, 160), 0);
  EXPECT_EQ(g.SelectBlendMode(0, 0), 0);
  EXPECT_EQ(g.SelectBlendMode(7, 10), -1);
}

TEST(Screen, BytesInUseFollowsThePictures) {
  Graphics g;
  const std::int64_t screens = g.BytesInUse();
  // Two screens of 16-bit pixels are the least it can be; a lower bound leaves room for other
  // storage.
  EXPECT_GE(screens, 2 * 640 * 480 * 2);
  g.AdoptImage(Image(100, 10, std::vector<std::uint16_t>(1000, kRed)));
  EXPECT_GE(g.BytesInUse(), screens + 2000);
  g.ReleaseAllImages();
  // Exact this time: releasing must give back whatever the picture added, beyond its 2000 bytes of
  // pixels too.
  EXPECT_EQ(g.BytesInUse(), screens);
}

TEST(Screen, AdoptRefusesMismatchedPictures) {
  Graphics g;
  // Nine pixels are promised and one is given; a draw that trusted the size would read past the
  // end. The empty picture below is consistent but refused as well.
  EXPECT_EQ(g.AdoptImage(Image(3, 3, {kRed})), -1);
  EXPECT_EQ(g.AdoptImage(Image(0, 0, {})), -1);
}

}  // namespace
}  // namespace kirinuma::platform
