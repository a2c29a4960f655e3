// Picture loading on files the tests write: BMP of every depth, PNG, JPEG,
// alpha masks beside them, and files that are missing, cut short or garbage.
#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/picture_fixtures.h"
#include "support/scratch_folder.h"

namespace kirinuma::platform {
namespace {

namespace fs = std::filesystem;
namespace picture = testing::picture;

constexpr std::uint32_t kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF, kW = 0xFFFFFF, kK = 0;

std::uint16_t To565(std::uint32_t rgb) {
  return PackRgb565((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

using picture::Bmp;
using picture::RleBmp8;
using picture::Surface;

class ImageDecodeTest : public testing::ScratchFolder {
 protected:
  ImageDecodeTest() : ScratchFolder("kirinuma_images_") {}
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

// Drawn without its mask a picture would look whole and be wrong, so a mask
// that is there but unreadable fails the picture, the reason naming the mask.
TEST_F(ImageDecodeTest, AMaskThatIsThereButUnreadableFailsThePicture) {
  const std::string path = Write("p.bmp", Bmp(24, 3, 2, kColours));
  const std::string mask = Path("p_a.bmp");
  struct Case {
    const char* label;
    std::function<void()> make;
    std::string reason;
  };
  const Case cases[] = {
      {"cut-off header",
       [&] {
         Write("p_a.bmp", {'B', 'M', 1, 2, 3});
       },
       "mask " + mask + ": damaged picture header"},
      {"not a picture",
       [&] {
         Write("p_a.bmp", {'h', 'e', 'l', 'l', 'o'});
       },
       "mask " + mask + ": not a BMP, PNG or JPEG picture"},
      {"a folder", [&] { fs::create_directory(mask); }, "mask " + mask + ": not a regular file"},
  };
  Graphics g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(mask);
    c.make();
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodeImageFile(path.c_str(), &image, &error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(g.LoadImageFile(path.c_str()), -1);
    EXPECT_EQ(std::string(g.LastLoadError()), c.reason);
  }
  // Without the mask the same picture loads, and the reason is cleared.
  fs::remove_all(mask);
  EXPECT_GT(g.LoadImageFile(path.c_str()), 0);
  EXPECT_STREQ(g.LastLoadError(), "");
}

TEST_F(ImageDecodeTest, MissingTruncatedAndGarbageFilesFailWithTheirReason) {
  std::vector<std::uint8_t> whole = Bmp(24, 40, 30, std::vector<std::uint32_t>(1200, kG));
  std::vector<std::uint8_t> header_only(whole.begin(), whole.begin() + 30);
  std::vector<std::uint8_t> garbage;
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
  std::vector<std::uint8_t> huge = Bmp(24, 1, 1, {kR});
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;  // width 2^31 - 1
  std::vector<std::uint8_t> odd_header =
      Bmp(4, 5, 3, {kR, kG, kB, kW, kK, kR, kG, kB, kW, kK, kR, kG, kB, kW, kK});
  odd_header[16] = 0x28;  // a header size of 2.6 MB, which once made the decoder ask for 60 GB
  std::vector<std::uint8_t> huge_png = picture::Png(1, 1, {kR});
  picture::SetPngSize(huge_png, 0x7F000001, 1);
  std::vector<std::uint8_t> zero_png = picture::Png(1, 1, {kR});
  picture::SetPngSize(zero_png, 1, 0);
  std::vector<std::uint8_t> zero_jpeg = picture::Jpeg(8, 8, std::vector<std::uint32_t>(64, kB));
  picture::SetJpegSize(zero_jpeg, 8, 0);
  std::vector<std::uint8_t> cut_jpeg = picture::Jpeg(8, 8, std::vector<std::uint32_t>(64, kB));
  cut_jpeg.resize(picture::JpegFrameHeader(cut_jpeg) + 6);  // inside the frame header
  std::vector<std::uint8_t> os2_short = picture::BmpWithHeader(40, 3, 2, kColours);
  os2_short[14] = 16;  // the short OS/2 2.x header, which the decoder does not read

  struct Bad {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason;  // the start of the reason
  };
  const Bad bad[] = {
      {"empty.bmp", {}, "not a BMP, PNG or JPEG picture"},
      {"header_only.bmp", header_only, "damaged picture: "},
      {"garbage.bmp", garbage, "not a BMP, PNG or JPEG picture"},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "not a BMP, PNG or JPEG picture"},
      {"huge.bmp", huge, "picture too large: 2147483647 x 1"},
      {"odd_header.bmp", odd_header, "damaged picture header (BMP header of 2621480 bytes)"},
      {"os2_short.bmp", os2_short, "damaged picture header (BMP header of 16 bytes)"},
      {"huge.png", huge_png, "picture too large: 2130706433 x 1"},
      {"zero.png", zero_png, "unsupported picture size: 1 x 0"},
      {"zero.jpg", zero_jpeg, "unsupported picture size: 8 x 0"},
      {"cut.jpg", cut_jpeg, "damaged picture header"},
      {"no_frame.jpg",
       {0xFF, 0xD8, 0xFF, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xD9},
       "damaged picture header (no JPEG frame header)"},
      // Pictures are BMP, PNG or JPEG; the library's other formats are refused.
      {"other.xpm",
       [] {
         std::string xpm = "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
         return std::vector<std::uint8_t>(xpm.begin(), xpm.end());
       }(),
       "not a BMP, PNG or JPEG picture"},
  };
  Graphics g;
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    std::string path = Write(b.name, b.bytes);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodeImageFile(path.c_str(), &image, &error));
    EXPECT_EQ(error.substr(0, b.reason.size()), b.reason) << error;
    EXPECT_EQ(g.LoadImageFile(path.c_str()), -1);
    EXPECT_EQ(std::string(g.LastLoadError()), error);
  }
  EXPECT_EQ(g.LoadImageFile(Path("missing.bmp").c_str()), -1);
  EXPECT_STREQ(g.LastLoadError(), "no such file");
  EXPECT_EQ(g.LoadImageFile(dir_.string().c_str()), -1);  // a folder
  EXPECT_STREQ(g.LastLoadError(), "not a regular file");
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
