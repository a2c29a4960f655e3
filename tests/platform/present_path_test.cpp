// The way a presented screen reaches the window: the rows that changed since
// the last present, the 16-bit screen in the texture's format, the format
// chosen from what the renderer takes, and what counts as a CPU rasteriser.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/renderer_probe.h"
#include "platform/screen.h"
#include "platform/screen_texture.h"

namespace kirinuma::platform {
namespace {

// The nearest 8-bit level of a 5- or 6-bit one, full scale to full scale.
int Level(int value, int bits) {
  const int top = (1 << bits) - 1;
  return (value * 255 * 2 + top) / (2 * top);
}

// One pixel by the book, for a layout of 8-bit channels at these shifts.
std::uint32_t Reference(std::uint16_t p, int rs, int gs, int bs, std::uint32_t filler) {
  return filler | (static_cast<std::uint32_t>(Level(p >> 11, 5)) << rs) |
         (static_cast<std::uint32_t>(Level((p >> 5) & 63, 6)) << gs) |
         (static_cast<std::uint32_t>(Level(p & 31, 5)) << bs);
}

constexpr std::uint16_t Rgb565(int r5, int g6, int b5) {
  return static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5);
}

struct Layout32 {
  const char* name;
  int rs, gs, bs;
  std::uint32_t filler;
};
// The two usual families (green in the second byte) and the others.
const Layout32 kLayouts[] = {{"XRGB8888", 16, 8, 0, 0},
                             {"ARGB8888", 16, 8, 0, 0xFF000000},
                             {"ABGR8888", 0, 8, 16, 0xFF000000},
                             {"RGBA8888", 24, 16, 8, 0xFF},
                             {"BGRA8888", 8, 16, 24, 0xFF}};

TEST(ScreenTo32, EveryColourInEveryLayoutIsItsFullScaleLevels) {
  std::vector<std::uint16_t> all(65536);
  for (int i = 0; i < 65536; ++i) all[i] = static_cast<std::uint16_t>(i);
  for (const Layout32& l : kLayouts) {
    SCOPED_TRACE(l.name);
    std::vector<std::uint32_t> out(all.size());
    Rgb565RowTo32(all.data(), out.data(), static_cast<int>(all.size()), l.rs, l.gs, l.bs, l.filler);
    int wrong = 0;
    for (int i = 0; i < 65536; ++i) {
      if (out[i] != Reference(all[i], l.rs, l.gs, l.bs, l.filler) && ++wrong < 5)
        ADD_FAILURE() << std::hex << "pixel " << i << " became " << out[i];
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Rows of any length, the vector body and the pixel-by-pixel tail alike,
// write exactly their own pixels.
TEST(ScreenTo32, EveryRowLengthWritesItsPixelsAndNothingBeyond) {
  constexpr std::uint32_t kUntouched = 0x12345678;
  for (const Layout32& l : kLayouts) {
    for (int n = 0; n <= 21; ++n) {
      SCOPED_TRACE(std::string(l.name) + " n=" + std::to_string(n));
      std::vector<std::uint16_t> src(n);
      for (int i = 0; i < n; ++i) src[i] = static_cast<std::uint16_t>(0x1234 * (i + 7));
      std::vector<std::uint32_t> dst(n + 3, kUntouched);
      Rgb565RowTo32(src.data(), dst.data(), n, l.rs, l.gs, l.bs, l.filler);
      for (int i = 0; i < n; ++i) ASSERT_EQ(dst[i], Reference(src[i], l.rs, l.gs, l.bs, l.filler));
      for (int i = n; i < n + 3; ++i) ASSERT_EQ(dst[i], kUntouched);
    }
  }
}

TEST(TextureLayout, WindowsFormatFirstThenTheRenderersOwnOrder) {
  const std::uint32_t software[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                    SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565};
  const std::uint32_t gl[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_YV12};
  const std::uint32_t gles_bgr[] = {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_ABGR8888};
  const std::uint32_t video_only[] = {SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_NV12,
                                      SDL_PIXELFORMAT_RGB24};
  struct Case {
    const char* what;
    const std::uint32_t* formats;
    int count;
    std::uint32_t window;
    std::uint32_t format;
    TextureLayout::Fill fill;
  };
  using F = TextureLayout::Fill;
  const Case cases[] = {
      {"24-bit desktop, software", software, 4, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888,
       F::kRows32},
      {"16-bit desktop, software", software, 4, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB565,
       F::kRows16},
      {"24-bit desktop, GL", gl, 3, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, F::kRows32},
      {"video formats skipped", gles_bgr, 2, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888,
       F::kRows32},
      {"nothing to fill: SDL converts", video_only, 3, SDL_PIXELFORMAT_RGB888,
       SDL_PIXELFORMAT_RGB565, F::kBySdl},
      {"no formats at all", nullptr, 0, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565, F::kBySdl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextureLayout layout = ChooseTextureLayout(c.formats, c.count, c.window);
    EXPECT_EQ(layout.format, c.format) << SDL_GetPixelFormatName(layout.format);
    EXPECT_EQ(layout.fill, c.fill);
  }
  const TextureLayout abgr = ChooseTextureLayout(gles_bgr, 2, SDL_PIXELFORMAT_RGB888);
  EXPECT_EQ(abgr.red_shift, 0);
  EXPECT_EQ(abgr.green_shift, 8);
  EXPECT_EQ(abgr.blue_shift, 16);
  EXPECT_EQ(abgr.filler, 0xFF000000u);
}

// A band of rows lands at the start of the memory given, row by row at the
// texture's pitch, and nothing else is written.
TEST(TextureLayout, FillWritesTheBandAtThePitch) {
  std::vector<std::uint16_t> screen(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen[y * kScreenWidth + x] = static_cast<std::uint16_t>(y * 97 + x);
  const std::uint32_t formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565};
  for (std::uint32_t window : formats) {
    const TextureLayout layout = ChooseTextureLayout(formats, 2, window);
    const int bytes = SDL_BYTESPERPIXEL(layout.format);
    const int pitch = kScreenWidth * bytes + 64;  // padded rows
    const int first = 100, end = 103;
    std::vector<std::uint8_t> texels(static_cast<size_t>(pitch) * (end - first + 1), 0xAB);
    FillTexture(screen.data(), first, end, texels.data(), pitch, layout);
    for (int y = first; y < end; ++y) {
      const std::uint8_t* row = texels.data() + static_cast<size_t>(y - first) * pitch;
      for (int x = 0; x < kScreenWidth; x += 37) {
        const std::uint16_t p = screen[y * kScreenWidth + x];
        if (bytes == 2) {
          std::uint16_t got;
          std::memcpy(&got, row + 2 * x, 2);
          ASSERT_EQ(got, p);
        } else {
          std::uint32_t got;
          std::memcpy(&got, row + 4 * x, 4);
          ASSERT_EQ(got, Reference(p, 16, 8, 0, 0));
        }
      }
      for (int i = kScreenWidth * bytes; i < pitch; ++i) ASSERT_EQ(row[i], 0xAB);
    }
    const std::uint8_t* after = texels.data() + static_cast<size_t>(end - first) * pitch;
    for (int i = 0; i < pitch; ++i) ASSERT_EQ(after[i], 0xAB);
  }
}

// A present copies the back screen and says which rows changed, so that the
// window is sent only those, and nothing at all for a frame like the last.
TEST(PresentedRows, OnlyTheRowsThatChanged) {
  Graphics g;
  DecodedImage dot;
  dot.width = dot.height = 1;
  dot.pixels = {0xFFFF};
  const int white = g.AdoptImage(std::move(dot));
  g.SelectTargetScreen(kBackScreen);

  RowSpan rows = g.PresentBackToVisible();
  EXPECT_TRUE(rows.empty()) << "black on black";

  g.BlitImage(5, 100, white, 0);
  g.BlitImage(639, 300, white, 0);
  rows = g.PresentBackToVisible();
  EXPECT_EQ(rows.first, 100);
  EXPECT_EQ(rows.end, 301);
  EXPECT_EQ(g.VisiblePixels()[300 * kScreenWidth + 639], 0xFFFF);

  EXPECT_TRUE(g.PresentBackToVisible().empty()) << "the same frame again";

  g.EraseTargetScreen();
  rows = g.PresentBackToVisible();
  EXPECT_EQ(rows.first, 100);
  EXPECT_EQ(rows.end, 301);
  EXPECT_EQ(g.VisiblePixels()[300 * kScreenWidth + 639], 0);

  // Drawn on the visible screen directly: every row may have changed.
  g.SelectTargetScreen(0);
  rows = g.PresentBackToVisible();
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.end, kScreenHeight);
}

TEST(PresentedRows, SpansJoin) {
  RowSpan s;
  s.Add({});
  EXPECT_TRUE(s.empty());
  s.Add({7, 9});
  s.Add({});
  EXPECT_EQ(s.first, 7);
  EXPECT_EQ(s.end, 9);
  s.Add({2, 3});
  EXPECT_EQ(s.first, 2);
  EXPECT_EQ(s.end, 9);
  s.Add({8, 20});
  EXPECT_EQ(s.end, 20);
}

// The erase of a screen is done when the screen is next read or drawn on in
// part, and skipped when a whole-screen opaque draw covers it: every way of
// drawing over an erased screen still finds black wherever it leaves pixels.
TEST(ScreenErase, BlackWhereverTheNextDrawsLeaveTheScreen) {
  Graphics g;
  auto filled = [&](int w, int h, std::uint16_t v, std::uint16_t corner) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, v);
    image.pixels[0] = corner;
    return g.AdoptImage(std::move(image));
  };
  const int grey = filled(kScreenWidth, kScreenHeight, 0x8410, 0x8410);
  const int white_keyed_corner = filled(kScreenWidth, kScreenHeight, 0xFFFF, 0);  // black corner
  const int dot = filled(1, 1, 0x001F, 0x001F);
  auto at = [&](int x, int y) { return g.TargetPixels()[y * kScreenWidth + x]; };

  for (int target : {kBackScreen, 0}) {
    SCOPED_TRACE(target);
    g.SelectTargetScreen(target);
    g.BlitImage(0, 0, grey, 0);
    // Erased and read.
    g.EraseTargetScreen();
    EXPECT_EQ(at(320, 240), 0);
    // Erased, then a small draw: black around it.
    g.BlitImage(0, 0, grey, 0);
    g.EraseTargetScreen();
    g.BlitImage(10, 10, dot, 0);
    EXPECT_EQ(at(10, 10), 0x001F);
    EXPECT_EQ(at(11, 10), 0);
    EXPECT_EQ(at(639, 479), 0);
    // Erased, then covered whole and opaque: the picture alone.
    g.EraseTargetScreen();
    g.BlitImage(0, 0, grey, 0);
    EXPECT_EQ(at(0, 0), 0x8410);
    EXPECT_EQ(at(639, 479), 0x8410);
    // Covered whole but keyed: black shows through the key.
    g.EraseTargetScreen();
    g.BlitImage(0, 0, white_keyed_corner, 1);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 0), 0xFFFF);
    // Covered whole but blended: over black.
    g.BlitImage(0, 0, grey, 0);
    g.EraseTargetScreen();
    g.SelectBlendMode(1, 128);
    g.BlitImage(0, 0, white_keyed_corner, 0);
    g.SelectBlendMode(0, 0);
    EXPECT_EQ(at(5, 5), Rgb565(16, 32, 16));
    // A whole-screen draw through a smaller clip covers only the clip.
    g.BlitImage(0, 0, grey, 0);
    g.EraseTargetScreen();
    g.SetClipRect(0, 0, 320, 480);
    g.BlitImage(0, 0, grey, 0);
    g.SetClipRect(0, 0, kScreenWidth, kScreenHeight);
    EXPECT_EQ(at(319, 0), 0x8410);
    EXPECT_EQ(at(320, 0), 0);
    // A text drawn over an erased screen.
    g.BlitImage(0, 0, grey, 0);
    g.EraseTargetScreen();
    g.DrawText(0, 0, 0xFFFF, "A");
    EXPECT_EQ(at(600, 400), 0);
    g.EraseTargetScreen();
  }

  // An erased back screen presents as black, and its rows count as changed.
  g.SelectTargetScreen(kBackScreen);
  g.BlitImage(0, 0, grey, 0);
  g.PresentBackToVisible();
  g.EraseTargetScreen();
  const RowSpan rows = g.PresentBackToVisible();
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.end, kScreenHeight);
  EXPECT_EQ(g.VisiblePixels()[240 * kScreenWidth + 320], 0);
}

TEST(RendererProbe, CpuRasterisersByTheirGlRendererStrings) {
  struct Case {
    const char* gl_renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"SWR (LLVM 6.0, 256 bits)", true},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (AMD Radeon RX 6600)", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRasteriser(c.gl_renderer), c.software) << c.gl_renderer;
  RendererAnswer unknown;
  unknown.gl_renderer = "llvmpipe";
  EXPECT_FALSE(unknown.software()) << "an answer that never came decides nothing";
}

TEST(RendererProbe, WithoutAChildThereIsNoAnswer) {
  RendererProbe probe;
  EXPECT_FALSE(probe.running());
  EXPECT_FALSE(probe.Finish(100).known);
  probe.Abandon();
  EXPECT_FALSE(probe.running());
}

}  // namespace
}  // namespace kirinuma::platform
