// Picture loading on files the tests write: BMP of every depth, PNG, JPEG,
// alpha masks beside them, and files that are missing, cut short or garbage.
#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace kirinuma::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF, kW = 0xFFFFFF, kK = 0;

std::uint16_t To565(std::uint32_t rgb) {
  return PackRgb565((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 255);
  out.push_back((v >> 8) & 255);
}
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A plain Windows BMP (BITMAPINFOHEADER, bottom-up, no compression) of
// 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel.
std::vector<std::uint8_t> Bmp(int bits, int w, int h, const std::vector<std::uint32_t>& rgb) {
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    for (std::uint32_t c : rgb) {
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    }
    palette.resize(size_t{1} << bits, 0);
  }
  const int row_bytes = ((w * bits + 31) / 32) * 4;
  const unsigned offset = 14 + 40 + static_cast<unsigned>(palette.size()) * 4;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + row_bytes * h);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h);
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB
  Put32(out, row_bytes * h);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<unsigned>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t c : palette) Put32(out, c);  // B, G, R, 0
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(row_bytes, 0);
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgb[y * w + x];
      unsigned r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      if (bits <= 8) {
        unsigned index =
            static_cast<unsigned>(std::find(palette.begin(), palette.end(), c) - palette.begin());
        int bit = x * bits;
        row[bit / 8] |= index << (8 - bits - bit % 8);
      } else if (bits == 16) {
        unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[2 * x] = v & 255;
        row[2 * x + 1] = v >> 8;
      } else {
        int n = bits / 8;
        row[n * x] = b;
        row[n * x + 1] = g;
        row[n * x + 2] = r;
        if (n == 4) row[n * x + 3] = 0;  // unused byte, as most writers leave it
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// The same picture as an 8-bit BMP compressed with RLE8, one run per pixel.
std::vector<std::uint8_t> RleBmp8(int w, int h, const std::vector<std::uint32_t>& rgb) {
  std::vector<std::uint8_t> out = Bmp(8, w, h, rgb);
  const unsigned offset = out[10] | (out[11] << 8);
  std::vector<std::uint32_t> palette;
  for (std::uint32_t c : rgb) {
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  }
  std::vector<std::uint8_t> data;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      data.push_back(1);
      data.push_back(static_cast<std::uint8_t>(
          std::find(palette.begin(), palette.end(), rgb[y * w + x]) - palette.begin()));
    }
    data.push_back(0);
    data.push_back(y == 0 ? 1 : 0);  // end of line, or of the picture
  }
  out.resize(offset);
  out[30] = 1;  // BI_RLE8
  const unsigned n = static_cast<unsigned>(data.size()), total = offset + n;
  for (int i = 0; i < 4; ++i) {
    out[34 + i] = (n >> (8 * i)) & 255;
    out[2 + i] = (total >> (8 * i)) & 255;
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

SDL_Surface* Surface(int w, int h, const std::vector<std::uint32_t>& rgb,
                     const std::vector<std::uint8_t>& alpha = {}) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgb[y * w + x];
      row[4 * x] = c >> 16;
      row[4 * x + 1] = (c >> 8) & 255;
      row[4 * x + 2] = c & 255;
      row[4 * x + 3] = alpha.empty() ? 255 : alpha[y * w + x];
    }
  }
  return s;
}

class ImageDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("kirinuma_images_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

// 3 x 2, so every row of every depth needs padding.
const std::vector<std::uint32_t> kColours = {kR, kG, kB, kW, kK, kR};

TEST_F(ImageDecodeTest, BmpOfEveryDepth) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    std::vector<std::uint32_t> colours =
        bits == 1 ? std::vector<std::uint32_t>{kW, kK, kW, kK, kW, kK} : kColours;
    std::string path = Write("pic" + std::to_string(bits) + ".bmp", Bmp(bits, 3, 2, colours));
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, &error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    std::vector<std::uint16_t> expected;
    for (std::uint32_t c : colours) expected.push_back(To565(c));
    EXPECT_EQ(image.pixels, expected);
    EXPECT_TRUE(image.alpha.empty());
  }
  std::string path = Write("rle8.bmp", RleBmp8(3, 2, kColours));
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, &error)) << error;
  std::vector<std::uint16_t> expected;
  for (std::uint32_t c : kColours) expected.push_back(To565(c));
  EXPECT_EQ(image.pixels, expected);
}

TEST_F(ImageDecodeTest, PngAndJpegByContent) {
  SDL_Surface* s = Surface(3, 2, kColours);
  // The name says BMP; the content decides.
  std::string png = Path("really_png.bmp");
  ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImageFile(png.c_str(), &image, &error)) << error;
  std::vector<std::uint16_t> expected;
  for (std::uint32_t c : kColours) expected.push_back(To565(c));
  EXPECT_EQ(image.pixels, expected);
  EXPECT_TRUE(image.alpha.empty());  // every pixel opaque: no alpha kept

  // JPEG is lossy: a flat colour comes back within a few levels.
  std::vector<std::uint32_t> flat(16 * 16, 0x3080C0);
  s = Surface(16, 16, flat);
  std::string jpg = Path("flat.jpg");
  ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  ASSERT_TRUE(DecodeImageFile(jpg.c_str(), &image, &error)) << error;
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  for (std::uint16_t p : image.pixels) {
    EXPECT_NEAR(p >> 11, 0x30 >> 3, 1);
    EXPECT_NEAR((p >> 5) & 63, 0x80 >> 2, 2);
    EXPECT_NEAR(p & 31, 0xC0 >> 3, 1);
  }
}

TEST_F(ImageDecodeTest, PngAlphaIsKeptWithoutAMask) {
  SDL_Surface* s = Surface(3, 2, kColours, {255, 0, 128, 255, 255, 7});
  std::string png = Path("translucent.png");
  ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
  SDL_FreeSurface(s);
  DecodedImage image;
  ASSERT_TRUE(DecodeImageFile(png.c_str(), &image, nullptr));
  EXPECT_EQ(image.alpha, (std::vector<std::uint8_t>{255, 0, 128, 255, 255, 7}));
}

TEST_F(ImageDecodeTest, MaskBesideThePictureGivesItsAlpha) {
  struct Case {
    const char* picture;
    const char* mask;
    int mask_w, mask_h;
    std::vector<std::uint32_t> mask_colours;
    std::vector<std::uint8_t> expected;
  };
  const std::vector<Case> cases = {
      {"m.bmp", "m_a.bmp", 3, 2, {kW, kK, 0x808080, 0x404040, kW, kK}, {255, 0, 128, 64, 255, 0}},
      // Brightness, not one channel: pure red, green and blue are partly opaque.
      {"rgb.bmp", "rgb_a.bmp", 3, 2, {kR, kG, kB, kW, kW, kW}, {77, 149, 29, 255, 255, 255}},
      // The mask keeps the picture's extension, case and all.
      {"upper.BMP", "upper_a.BMP", 3, 2, {kK, kK, kK, kK, kK, kK}, {0, 0, 0, 0, 0, 0}},
      // A smaller mask covers what it covers; the rest stays opaque.
      {"small.bmp", "small_a.bmp", 1, 1, {kK}, {0, 255, 255, 255, 255, 255}},
      // A mask named with another extension is not this picture's mask.
      {"other.bmp", "other_a.png", 3, 2, {kK, kK, kK, kK, kK, kK}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    std::string path = Write(c.picture, Bmp(24, 3, 2, kColours));
    Write(c.mask, Bmp(24, c.mask_w, c.mask_h, c.mask_colours));
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, &error)) << error;
    EXPECT_EQ(image.alpha, c.expected);
  }
}

TEST_F(ImageDecodeTest, BadMaskIsIgnored) {
  std::string path = Write("p.bmp", Bmp(24, 3, 2, kColours));
  Write("p_a.bmp", {'B', 'M', 1, 2, 3});
  DecodedImage image;
  ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, nullptr));
  EXPECT_TRUE(image.alpha.empty());
}

TEST_F(ImageDecodeTest, MissingTruncatedAndGarbageFilesFail) {
  std::vector<std::uint8_t> whole = Bmp(24, 40, 30, std::vector<std::uint32_t>(1200, kG));
  std::vector<std::uint8_t> header_only(whole.begin(), whole.begin() + 30);
  std::vector<std::uint8_t> garbage;
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
  std::vector<std::uint8_t> huge = Bmp(24, 1, 1, {kR});
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;  // width 2^31 - 1
  std::vector<std::uint8_t> odd_header =
      Bmp(4, 5, 3, {kR, kG, kB, kW, kK, kR, kG, kB, kW, kK, kR, kG, kB, kW, kK});
  odd_header[16] = 0x28;  // a header size of 2.6 MB, which once made the decoder ask for 60 GB
  std::vector<std::uint8_t> huge_png;
  {
    SDL_Surface* s = Surface(1, 1, {kR});
    std::string path = Path("one.png");
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    huge_png.assign(std::istreambuf_iterator<char>(in), {});
    huge_png[16] = 0x7F;  // width 2^31 - 255 in the PNG header
  }

  const std::map<std::string, std::vector<std::uint8_t>> bad = {
      {"empty.bmp", {}},
      {"header_only.bmp", header_only},
      {"garbage.bmp", garbage},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
      {"huge.bmp", huge},
      {"odd_header.bmp", odd_header},
      {"huge.png", huge_png},
      // Pictures are BMP, PNG or JPEG; the library's other formats are refused.
      {"other.xpm",
       [] {
         std::string xpm = "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
         return std::vector<std::uint8_t>(xpm.begin(), xpm.end());
       }()},
  };
  Graphics g;
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    std::string path = Write(name, bytes);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodeImageFile(path.c_str(), &image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.LoadImageFile(path.c_str()), -1);
  }
  EXPECT_EQ(g.LoadImageFile(Path("missing.bmp").c_str()), -1);
  EXPECT_EQ(g.LoadImageFile(dir_.string().c_str()), -1);  // a folder
  EXPECT_EQ(g.LoadImageFile(nullptr), -1);
  DecodedImage image;
  EXPECT_FALSE(DecodeImageFile(nullptr, &image, nullptr));
}

TEST_F(ImageDecodeTest, LoadedPictureDrawsWithExactKeyAndMask) {
  // (1, 2, 3) is black in 16 bits but not the key colour: it stays visible.
  std::string path = Write("near.bmp", Bmp(24, 3, 1, {0x010203, kK, kW}));
  Write("near_a.bmp", Bmp(24, 3, 1, {kW, kW, 0x808080}));
  Graphics g;
  int handle = g.LoadImageFile(path.c_str());
  ASSERT_GT(handle, 0);
  int white = g.AdoptImage([] {
    DecodedImage w;
    w.width = 3, w.height = 1, w.pixels = {0xFFFF, 0xFFFF, 0};
    return w;
  }());
  g.BlitImage(0, 0, white, 0);
  g.BlitImage(0, 0, handle, 1);
  EXPECT_EQ(g.TargetPixels()[0], 1);       // near-black drawn, one step of blue up
  EXPECT_EQ(g.TargetPixels()[1], 0xFFFF);  // key left out
  // White at 128 over black: (31 * 128 + 127) / 255 = 16, (63 * 128 + 127) / 255 = 32.
  EXPECT_EQ(g.TargetPixels()[2], (16 << 11) | (32 << 5) | 16);
}

TEST(AlphaMaskPath, NamesTheFileBeside) {
  const std::map<std::string, std::string> cases = {
      {"./img/dai/nuvo/bg.BMP", "./img/dai/nuvo/bg_a.BMP"},
      {"a.bmp", "a_a.bmp"},
      {"x.tar.gz", "x.tar_a.gz"},
      {"dir.d/noext", "dir.d/noext_a"},
      {"noext", "noext_a"},
      {"dir/.hidden", "dir/.hidden_a"},
  };
  for (const auto& [picture, mask] : cases) EXPECT_EQ(AlphaMaskPath(picture.c_str()), mask);
}

}  // namespace
}  // namespace kirinuma::platform
