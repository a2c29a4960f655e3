// The pictures that kirinuma-assets draws, read back through the platform
// layer's loader: every file of the game's table at its exact path, at the
// geometry the drawing code reads, keyed cells on black, seamless bands, and
// reel strips that carry the machine's rings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/reel_state.h"
#include "machine/reel_strips.h"
#include "platform/image_decode.h"

namespace {

using kirinuma::platform::DecodedImage;
using kirinuma::platform::DecodeImageFile;

// An unset variable gives an empty string, which SetUp turns into a failure before a test can
// build paths from it.
std::string GameDir() {
  const char* dir = std::getenv("KIRINUMA_GAME_DIR");
  return dir ? dir : "";
}

// How the game reads a picture.
enum class Read {
  kWhole,   // whole and opaque, at a fixed place on the screen
  kSprite,  // whole and opaque, moving; not a rectangle, so it has a mask
  kCells,   // a strip of equal cells, keyed
  kPart,    // one keyed part from (0, 0)
  kBand,    // a scrolling window, keyed
  kStrip,   // a reel strip, keyed
  kNeverDrawn,
};

// One picture and the geometry the tests hold it to. What w, h and cells mean depends on read, so
// a new row has to be filled in to suit its Read value.
struct Row {
  const char* path;
  Read read;
  // Zero in w leaves a fixed whole picture without a required size; only its fit on the screen is
  // then checked.
  int w, h;   // cell, part or picture size; for a band the rows that show
  // The reel counts from 1 here, while the machine's arrays count from 0, hence the cells - 1
  // where a strip's length is looked up.
  int cells;  // cells of a sheet; the reel of a strip
  int x, y;   // where a fixed whole picture is drawn
};

// The game's 91 pictures in load order.
const std::vector<Row>& Table() {
  // Values follow the order of Row's fields. The lever row, 39, 49, 5, asks for a sheet of exactly
  // 195 by 49 pixels.
  static const std::vector<Row> rows = {
      {"img/any/load.bmp", Read::kWhole, 0, 0, 0, 150, 420},
      {"img/dai/nuvo/wak.bmp", Read::kWhole, 640, 480, 0, 0, 0},
      {"img/dai/nuvo/start.bmp", Read::kWhole, 0, 0, 0, 65, 379},
      {"img/dai/nuvo/insert.bmp", Read::kWhole, 0, 0, 0, 567, 310},
      {"img/dai/nuvo/rl1-1.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl1-2.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl1-3.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl1-4.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl1-5.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl1-6.bmp", Read::kStrip, 0, 85, 1, 0, 0},
      {"img/dai/nuvo/rl2-1.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl2-2.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl2-3.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl2-4.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl2-5.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl2-6.bmp", Read::kStrip, 0, 85, 2, 0, 0},
      {"img/dai/nuvo/rl3-1.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/rl3-2.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/rl3-3.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/rl3-4.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/rl3-5.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/rl3-6.bmp", Read::kStrip, 0, 85, 3, 0, 0},
      {"img/dai/nuvo/bg.BMP", Read::kWhole, 480, 255, 0, 81, 116},
      {"img/dai/nuvo/en-uzu.bmp", Read::kCells, 480, 255, 8, 0, 0},
      {"img/dai/nuvo/en-reach-nuvokami-iwa.bmp", Read::kPart, 270, 500, 0, 0, 0},
      {"img/dai/nuvo/en-nvo.bmp", Read::kCells, 318, 185, 8, 0, 0},
      {"img/dai/nuvo/atari-1.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-2.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-3.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-4.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-5.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-6.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-7.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-8.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/atari-9.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/nuvo-digital.bmp", Read::kCells, 17, 25, 11, 0, 0},
      {"img/dai/nuvo/nuvo-digital2.bmp", Read::kNeverDrawn, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-round.bmp", Read::kCells, 90, 90, 15, 0, 0},
      {"img/dai/nuvo/en-round-bg.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-lucky-a.bmp", Read::kCells, 480, 255, 5, 0, 0},
      {"img/dai/nuvo/en-lucky.bmp", Read::kCells, 435, 110, 7, 0, 0},
      {"img/dai/nuvo/bg-s-480.bmp", Read::kBand, 480, 58, 0, 0, 0},
      {"img/dai/nuvo/bg-s2-480.bmp", Read::kBand, 480, 58, 0, 0, 0},
      {"img/dai/nuvo/bg-u-440.bmp", Read::kBand, 480, 255, 0, 0, 0},
      // drawn whole inside the window's clip, so it may reach past the screen
      {"img/dai/nuvo/bg2.bmp", Read::kWhole, 640, 255, 0, 0, 0},
      {"img/dai/nuvo/en-kairyu.bmp", Read::kCells, 480, 255, 8, 0, 0},
      {"img/dai/nuvo/bet1.bmp", Read::kWhole, 0, 0, 0, 19, 223},
      {"img/dai/nuvo/bet2.bmp", Read::kWhole, 0, 0, 0, 19, 265},
      {"img/dai/nuvo/bet3.bmp", Read::kWhole, 0, 0, 0, 19, 307},
      {"img/dai/nuvo/lever.bmp", Read::kCells, 39, 49, 5, 0, 0},
      {"img/dai/nuvo/button.bmp", Read::kCells, 39, 41, 4, 0, 0},
      {"img/dai/nuvo/en-skn.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-awa1.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-awa2.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-gyogun.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-gyogun2.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-ebig.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-reach-nuvota.bmp", Read::kCells, 342, 646, 4, 0, 0},
      {"img/dai/nuvo/en-reach-nuvota-hazure.bmp", Read::kPart, 342, 337, 0, 0, 0},
      {"img/dai/nuvo/en-reach-nuvota-atari.bmp", Read::kPart, 342, 337, 0, 0, 0},
      {"img/dai/nuvo/en-reach-nuvota-up.bmp", Read::kCells, 342, 646, 4, 0, 0},
      {"img/dai/nuvo/en-reach-nuvokami.bmp", Read::kCells, 342, 646, 4, 0, 0},
      {"img/dai/nuvo/en-reach-nuvokami-atari.bmp", Read::kPart, 342, 337, 0, 0, 0},
      {"img/dai/nuvo/en-reach-nuvokami-up.bmp", Read::kCells, 342, 646, 4, 0, 0},
      {"img/dai/nuvo/en-gyo1.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-gyo2.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-e1.bmp", Read::kCells, 300, 85, 6, 0, 0},
      {"img/dai/nuvo/en-gyo3.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-e2.bmp", Read::kCells, 120, 85, 6, 0, 0},
      {"img/dai/nuvo/en-e3.bmp", Read::kCells, 360, 85, 6, 0, 0},
      {"img/dai/nuvo/en-e4.bmp", Read::kCells, 120, 66, 6, 0, 0},
      {"img/dai/nuvo/en-gyo4.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-e5.bmp", Read::kCells, 120, 66, 6, 0, 0},
      {"img/dai/nuvo/en-gyo5.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/en-mata.bmp", Read::kCells, 480, 255, 4, 0, 0},
      {"img/dai/nuvo/en-onem.bmp", Read::kCells, 480, 255, 4, 0, 0},
      {"img/dai/nuvo/en-nuvokami-mini.bmp", Read::kPart, 120, 162, 0, 0, 0},
      {"img/dai/nuvo/en-gyo6.bmp", Read::kSprite, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/lampu2.BMP", Read::kWhole, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/lampu3.BMP", Read::kWhole, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/lampu4.BMP", Read::kWhole, 0, 0, 0, 0, 0},
      {"img/dai/nuvo/lamps2.BMP", Read::kWhole, 0, 0, 0, 0, 73},
      {"img/dai/nuvo/lamps3.BMP", Read::kWhole, 0, 0, 0, 0, 73},
      {"img/dai/nuvo/lamps4.BMP", Read::kWhole, 0, 0, 0, 0, 73},
      {"img/dai/nuvo/lampu2_m.BMP", Read::kWhole, 0, 0, 0, 571, 0},
      {"img/dai/nuvo/lampu3_m.BMP", Read::kWhole, 0, 0, 0, 571, 0},
      {"img/dai/nuvo/lampu4_m.BMP", Read::kWhole, 0, 0, 0, 571, 0},
      {"img/dai/nuvo/lamps2_m.bmp", Read::kWhole, 0, 0, 0, 608, 73},
      {"img/dai/nuvo/lamps3_m.bmp", Read::kWhole, 0, 0, 0, 608, 73},
      {"img/dai/nuvo/lamps4_m.bmp", Read::kWhole, 0, 0, 0, 608, 73},
      {"img/any/datamini.bmp", Read::kWhole, 0, 0, 0, 80, 30},
  };
  return rows;
}

// Decoded pictures, loaded once for the whole program.
const DecodedImage& Load(const std::string& path) {
  // A std::map never moves its elements, so a returned reference stays valid while later loads add
  // more. Tests rely on this when they hold two or three pictures at once.
  static std::map<std::string, DecodedImage> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  DecodedImage image;
  std::string error;
  const std::string file = GameDir() + "/" + path;
  // A failed decode is recorded but does not stop here, and the picture is cached all the same.
  // The error is therefore reported by the first test in the process that loads the path, not by
  // later ones.
  EXPECT_TRUE(DecodeImageFile(file.c_str(), &image, &error)) << file << ": " << error;
  return cache.emplace(path, std::move(image)).first->second;
}

// Pixels lie row after row, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The
// index is not checked: an x past the width reads from the next row, so callers must stay inside
// the picture.
std::uint32_t At(const DecodedImage& image, int x, int y) {
  return image.rgb[static_cast<size_t>(y) * image.width + x];
}

// Counts the pixels of a rectangle that are not the key colour.
int ContentIn(const DecodedImage& image, int x0, int y0, int w, int h) {
  int n = 0;
  // The right and bottom edges are clipped, so a rectangle may reach past the picture, and one
  // that starts below it counts 0. The left and top are not clipped: x0 and y0 must not be
  // negative.
  for (int y = y0; y < y0 + h && y < image.height; ++y)
    for (int x = x0; x < x0 + w && x < image.width; ++x) n += At(image, x, y) != 0;
  return n;
}

// True when the outermost ring of pixels of the rectangle is black.
bool BlackSurround(const DecodedImage& image, int x0, int y0, int w, int h) {
  // The top and bottom rows come first, then the left and right columns. Nothing is clipped, so
  // the whole rectangle must lie inside the picture.
  for (int x = x0; x < x0 + w; ++x)
    if (At(image, x, y0) != 0 || At(image, x, y0 + h - 1) != 0) return false;
  for (int y = y0; y < y0 + h; ++y)
    if (At(image, x0, y) != 0 || At(image, x0 + w - 1, y) != 0) return false;
  return true;
}

// Compares two rectangles that both start at row 0 and differ only in their left column; a and b
// may be the same picture. Both rectangles must fit, as At does not check.
bool SameRect(const DecodedImage& a, int ax, const DecodedImage& b, int bx, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (At(a, ax + x, y) != At(b, bx + x, y)) return false;
  return true;
}

// Shared ground for the tests that read generated files: no test body runs without a game
// directory.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so a missing setting shows as this
    // one message instead of a decode error for each picture.
    ASSERT_FALSE(GameDir().empty()) << "KIRINUMA_GAME_DIR names the generated game directory";
  }
};

// The set drops duplicates. A path entered twice in place of another still gives 91 rows but only
// 90 paths, which the second check catches.
TEST_F(PicturesTest, TheTableHas91DistinctFiles) {
  std::set<std::string> paths;
  for (const Row& row : Table()) paths.insert(row.path);
  EXPECT_EQ(Table().size(), 91u);
  EXPECT_EQ(paths.size(), 91u);
}

// Loading proves the listed spelling; the second loop proves that four other spellings are absent.
// That part needs a case-sensitive file system, since elsewhere bg.bmp would also find bg.BMP.
TEST_F(PicturesTest, EveryPictureExistsAtItsExactPathAndLoads) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.path);
    const DecodedImage& image = Load(row.path);
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, 0);
  }
  // The mixed-case extensions are the names: no other spelling is written.
  for (const char* other : {"img/dai/nuvo/bg.bmp", "img/dai/nuvo/lampu2.bmp",
                            "img/dai/nuvo/lamps2_m.BMP", "img/dai/nuvo/wak.BMP"})
    EXPECT_FALSE(std::filesystem::exists(GameDir() + "/" + other)) << other;
}

TEST_F(PicturesTest, EachPictureMeetsTheGeometryItIsReadAt) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.path);
    const DecodedImage& image = Load(row.path);
    switch (row.read) {
      case Read::kWhole:
        // These are lower limits, as the picture may be larger than the area it has to cover.
        if (row.w > 0) {
          EXPECT_GE(image.width, row.w);
          EXPECT_GE(image.height, row.h);
        }
        // The picture has to end on the 640 by 480 screen from where it is drawn: load.bmp at
        // (150, 420) may be at most 490 wide and 60 high.
        EXPECT_LE(row.x + image.width, 640);
        EXPECT_LE(row.y + image.height, 480);
        break;
      case Read::kCells:
        // Sheets must match exactly, because a cell is found by multiplying its number by the cell
        // width; one spare column would already break the division into cells.
        EXPECT_EQ(image.width, row.w * row.cells);
        EXPECT_EQ(image.height, row.h);
        break;
      case Read::kPart:
        // Only the part from the top left corner is read, so a larger picture is fine.
        EXPECT_GE(image.width, row.w);
        EXPECT_GE(image.height, row.h);
        break;
      case Read::kBand:
        // The band repeats every 480 columns, so a 480-wide window starts at offset 479 at most
        // and then ends at column 958, which takes 959 columns.
        EXPECT_GE(image.width, 959);
        EXPECT_GE(image.height, row.h);
        break;
      case Read::kStrip:
        // The strip has to carry the ring and 539 repeated columns after it. The strip test reads
        // up to this same bound without checking the width, so the two numbers must change
        // together.
        EXPECT_GE(image.width, kirinuma::machine::kStripLength[row.cells - 1] + 539);
        EXPECT_EQ(image.height, 85);
        break;
      // No size is fixed for these; the mask test looks at the sprites instead.
      case Read::kSprite:
      case Read::kNeverDrawn:
        break;
    }
  }
  // The fixed whole pictures over the cabinet and the display window.
  EXPECT_EQ(Load("img/dai/nuvo/bg.BMP").width, 480);
  // The loop above only sets lower limits for this picture, so its exact size is pinned here.
  EXPECT_EQ(Load("img/dai/nuvo/bg.BMP").height, 255);
  EXPECT_GE(Load("img/dai/nuvo/bg2.bmp").width, 640);
  // The data panel ends before x 480 and covers both rows of values.
  const DecodedImage& panel = Load("img/any/datamini.bmp");
  // 80 and 30 are the panel's place from its table row. Together the two checks allow a width of
  // at most 400 and ask for a height of at least 30.
  EXPECT_LE(80 + panel.width, 480);
  EXPECT_GE(30 + panel.height, 50 + 10);
  // The lower corner lamps stay above the first bet lamp.
  EXPECT_LE(73 + Load("img/dai/nuvo/lamps2.BMP").height, 223);
}

TEST_F(PicturesTest, KeyedCellsHaveContentOnABlackSurround) {
  for (const Row& row : Table()) {
    if (row.read != Read::kCells && row.read != Read::kPart) continue;
    SCOPED_TRACE(row.path);
    const DecodedImage& image = Load(row.path);
    // A part counts as one cell that spans its whole picture, so its black ring is looked for at
    // the picture's own edges and not at the smaller size given in the row.
    const int cells = row.read == Read::kCells ? row.cells : 1;
    const int w = row.read == Read::kCells ? row.w : image.width;
    const int h = row.read == Read::kCells ? row.h : image.height;
    for (int c = 0; c < cells; ++c) {
      SCOPED_TRACE("cell " + std::to_string(c));
      // The digit sheet has eleven cells: 0 to 9 hold the digits and cell 10 must be entirely
      // black.
      const bool blank = std::string(row.path) == "img/dai/nuvo/nuvo-digital.bmp" && c == 10;
      // Other cells need more than a hundredth of their area lit. For a lever cell that is 39 * 49
      // / 100 = 19 in whole numbers, so at least 20 pixels.
      if (blank)
        EXPECT_EQ(ContentIn(image, c * w, 0, w, h), 0);
      else
        EXPECT_GT(ContentIn(image, c * w, 0, w, h), w * h / 100);
      // Black is the key colour, so the ring keeps neighbouring cells from touching. The blank
      // cell passes as well.
      EXPECT_TRUE(BlackSurround(image, c * w, 0, w, h));
    }
  }
}

TEST_F(PicturesTest, SpritesCarryAMaskAndFixedPicturesNone) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.path);
    const DecodedImage& image = Load(row.path);
    if (row.read == Read::kSprite) {
      // One mask value per pixel. A sprite without a mask ends the whole test here, before the
      // counts below could mislead.
      ASSERT_EQ(image.alpha.size(), static_cast<size_t>(image.width) * image.height);
      int clear = 0, dense = 0;
      for (std::uint8_t a : image.alpha) {
        // Values from 1 to 199 count on neither side, so half-clear edge pixels are allowed but
        // cannot stand in for a clear surround or a solid body.
        clear += a == 0;
        dense += a >= 200;
      }
      EXPECT_GT(clear, 0) << "a sprite's surround is see-through";
      EXPECT_GT(dense, 0) << "a sprite's body shows";
    } else {
      // This branch also takes sheets, parts, bands, strips and the picture that is never drawn:
      // they must be stored without a mask.
      EXPECT_TRUE(image.alpha.empty());
    }
  }
}

TEST_F(PicturesTest, ScrollingBandsAreSeamlessAndShowOnlyTheirRows) {
  for (const Row& row : Table()) {
    if (row.read != Read::kBand) continue;
    SCOPED_TRACE(row.path);
    const DecodedImage& image = Load(row.path);
    // Each column is compared with the one 480 further on; at a width of 959 that is columns 0 to
    // 478. The ASSERT stops at the first mismatch, as a shifted band would otherwise report
    // thousands.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x + 480 < image.width; ++x)
        ASSERT_EQ(At(image, x, y), At(image, x + 480, y)) << "column " << x << " row " << y;
    // One period of 480 columns stands for the whole band, since the loop above has shown that the
    // rest repeats it.
    EXPECT_GT(ContentIn(image, 0, 0, 480, row.h), 0);
    // Rows below the ones that show in the window would paint the cabinet.
    EXPECT_EQ(ContentIn(image, 0, row.h, image.width, image.height - row.h), 0);
  }
}

// The cell of reel 3 that shows number n: reel 3's ring holds 1..9 in its
// even cells, upwards.
int ReferenceCell(int n) {
  // Number 1 is in cell 0 and number 9 in cell 16, which starts at column 16 * 120 = 1920.
  return 2 * (n - 1);
}

TEST_F(PicturesTest, StripsShowEachReelsWindowCodesCellByCell) {
  namespace m = kirinuma::machine;
  for (int frame = 1; frame <= 6; ++frame) {
    const std::string suffix = "-" + std::to_string(frame) + ".bmp";
    // The numbers change from frame to frame, so each strip is compared with reel 3 of the same
    // frame. Reel 3 is then held against itself, which still checks that its cells follow the
    // window codes.
    const DecodedImage& reference = Load("img/dai/nuvo/rl3" + suffix);
    for (int reel = 0; reel < 3; ++reel) {
      SCOPED_TRACE("reel " + std::to_string(reel + 1) + " frame " + std::to_string(frame));
      const DecodedImage& strip = Load("img/dai/nuvo/rl" + std::to_string(reel + 1) + suffix);
      // The comparisons below read 85 rows without a bounds check, so a wrong height has to end
      // the test here.
      ASSERT_EQ(strip.height, 85);
      const int n = m::kStopCount[reel];
      // At rest on stop index i the window shows cells i + 1 .. i + 3 whole.
      for (int i = 0; i < n; ++i) {
        // The code has one character for each of the three window cells: '0' for an empty cell,
        // '1' to '9' for the number shown.
        const char* code = m::WindowCode(reel, i);
        for (int p = 0; p < 3; ++p) {
          // On stop 4 the third cell, p = 2, is cell 4 + 1 + 2 = 7 of the strip.
          const int x = (i + 1 + p) * m::kSymbolPitch;
          // Cells that would run past the strip's right edge are left out, because SameRect does
          // not clip.
          if (x + 120 > strip.width) continue;
          if (code[p] == '0') {
            EXPECT_EQ(ContentIn(strip, x, 0, 120, 85), 0) << "stop " << i << " cell " << p;
          } else {
            EXPECT_TRUE(SameRect(strip, x, reference, ReferenceCell(code[p] - '0') * 120, 120, 85))
                << "stop " << i << " cell " << p << " should show " << code[p];
          }
        }
      }
      // Past the ring's end the strip repeats its first cells, up to the
      // widest window the drawing reads.
      const int last = m::kStripLength[reel] + 539;
      // The first column after the ring must equal column 0, the next one column 1, and so on. The
      // width is not checked here; the geometry test does that.
      for (int x = m::kStripLength[reel]; x < last; ++x)
        for (int y = 0; y < 85; ++y)
          ASSERT_EQ(At(strip, x, y), At(strip, x - m::kStripLength[reel], y)) << x;
    }
  }
}

// Sums the red and blue of each number's cell on reel 3. The black surround adds nothing to either
// sum, so only the drawn pixels decide.
TEST_F(PicturesTest, ReelNumbersAreDistinctWarmWhenOddCoolWhenEven) {
  const DecodedImage& strip = Load("img/dai/nuvo/rl3-1.bmp");
  for (int a = 1; a <= 9; ++a) {
    long red = 0, blue = 0;
    const int x0 = ReferenceCell(a) * 120;
    for (int y = 0; y < 85; ++y)
      for (int x = x0; x < x0 + 120; ++x) {
        red += (At(strip, x, y) >> 16) & 0xFF;
        blue += At(strip, x, y) & 0xFF;
      }
    // The product is taken before the division, so the factor really is one and a half: a blue sum
    // of 200 asks for a red sum above 300. Writing (3 / 2) would make it 1.
    if (a % 2)
      EXPECT_GT(red, blue * 3 / 2) << a;
    else
      EXPECT_GT(blue, red * 3 / 2) << a;
    EXPECT_TRUE(BlackSurround(strip, x0, 0, 120, 85)) << a;
    // Starting at a + 1 compares each pair once and never a number with itself.
    for (int b = a + 1; b <= 9; ++b)
      EXPECT_FALSE(SameRect(strip, x0, strip, ReferenceCell(b) * 120, 120, 85)) << a << b;
  }
}

// Compares the full pixel data of the 15 frame pairs of each reel. A single differing pixel is
// enough, so this catches a frame written twice but does not judge the movement.
TEST_F(PicturesTest, StripFramesAnimateTheNumbers) {
  for (int reel = 1; reel <= 3; ++reel) {
    const std::string base = "img/dai/nuvo/rl" + std::to_string(reel) + "-";
    for (int a = 1; a <= 6; ++a)
      for (int b = a + 1; b <= 6; ++b) {
        const DecodedImage& fa = Load(base + std::to_string(a) + ".bmp");
        const DecodedImage& fb = Load(base + std::to_string(b) + ".bmp");
        EXPECT_NE(fa.rgb, fb.rgb) << "reel " << reel << " frames " << a << " and " << b;
      }
  }
}

TEST_F(PicturesTest, DigitsAreRedSegmentsAndEachDigitDiffers) {
  const DecodedImage& digits = Load("img/dai/nuvo/nuvo-digital.bmp");
  // Lit pixels per digit; the blank eleventh cell is left out.
  std::vector<int> lit(10);
  for (int d = 0; d < 10; ++d) {
    for (int y = 0; y < 25; ++y)
      for (int x = d * 17; x < d * 17 + 17; ++x) {
        const std::uint32_t c = At(digits, x, y);
        if (c == 0) continue;
        ++lit[d];
        // Black pixels are skipped above, as they would fail a strict comparison. Only red against
        // green is tested, so blue may have any value.
        EXPECT_GT((c >> 16) & 0xFF, ((c >> 8) & 0xFF)) << "digit " << d;
      }
    // Each digit is compared with the ones before it, which covers each pair once; digit 0 has
    // none to compare with.
    for (int e = 0; e < d; ++e)
      EXPECT_FALSE(SameRect(digits, d * 17, digits, e * 17, 17, 25)) << d << " " << e;
  }
  // Eight lights every segment, one only two.
  for (int d = 0; d < 10; ++d) {
    // This needs a loop of its own because the count for 8 is known only after all the digits are
    // counted. Equal counts pass.
    EXPECT_LE(lit[d], lit[8]) << d;
    EXPECT_GE(lit[d], lit[1]) << d;
  }
}

// Each lit part is the cabinet itself with that part lit, so it lies over
// "wak" without a seam: its edge matches the cabinet wherever the part's
// housing ends, and it differs from the cabinet where the light is.
TEST_F(PicturesTest, LitPartsChangeOnlyTheirPlaceOnTheCabinet) {
  const DecodedImage& wak = Load("img/dai/nuvo/wak.bmp");
  for (const Row& row : Table()) {
    // Leaves the start, insert, bet and lamp pictures: a fixed size rules out bg.BMP and bg2.bmp,
    // and a path without "nuvo/" rules out load.bmp and datamini.bmp.
    if (row.read != Read::kWhole || std::string(row.path).find("img/dai/nuvo/wak") == 0 ||
        std::string(row.path).find("nuvo/") == std::string::npos || row.w != 0)
      continue;
    SCOPED_TRACE(row.path);
    const DecodedImage& lit = Load(row.path);
    int differ = 0;
    for (int y = 0; y < lit.height; ++y)
      for (int x = 0; x < lit.width; ++x) differ += At(lit, x, y) != At(wak, row.x + x, row.y + y);
    // More than a fifth of the pixels must change, so a part of 40 by 40 needs at least 321. A
    // plain copy of the cabinet would fail.
    EXPECT_GT(differ, lit.width * lit.height / 5);
  }
  // The right-hand lamps mirror the left-hand ones.
  const char* kPairs[2][2] = {{"lampu3.BMP", "lampu3_m.BMP"}, {"lamps3.BMP", "lamps3_m.bmp"}};
  // The names keep the table's exact spelling, in which the lampu mirror ends in .BMP and the
  // lamps mirror in .bmp.
  for (const auto& pair : kPairs) {
    const DecodedImage& left = Load(std::string("img/dai/nuvo/") + pair[0]);
    const DecodedImage& right = Load(std::string("img/dai/nuvo/") + pair[1]);
    // The mirrored column is worked out from the left picture's width, so unequal sizes would read
    // the wrong pixels on the right.
    ASSERT_EQ(left.width, right.width);
    ASSERT_EQ(left.height, right.height);
    long diff = 0;
    for (int y = 0; y < left.height; ++y)
      for (int x = 0; x < left.width; ++x) {
        // Column 0 on the left meets the last column on the right: at a width of 32, x = 0 is
        // compared with 31.
        const std::uint32_t a = At(left, x, y), b = At(right, left.width - 1 - x, y);
        for (int shift : {0, 8, 16})
          diff += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                           static_cast<int>((b >> shift) & 0xFF));
      }
    // This is the mean difference per colour channel, on a scale of 0 to 255. It must stay below
    // 4, so small differences pass while a picture that is not mirrored at all should stand out.
    EXPECT_LT(diff / (left.width * left.height * 3), 4) << pair[0];
  }
}

// Reads a whole file unchanged, spaces and line ends included. A file that cannot be opened gives
// an empty result, so a picture missing from the game directory shows up as unequal bytes.
std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second run of the generator writes the same bytes.
TEST_F(PicturesTest, TheGeneratorWritesTheSameBytesEveryRun) {
  const std::filesystem::path game = GameDir();
  // The tool is expected beside the game directory: /b/game leads to /b/kirinuma-assets. With a
  // slash at the end, parent_path would only drop the slash and look inside the game directory.
  const std::filesystem::path tool = game.parent_path() / "kirinuma-assets";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  // The process number keeps test runs that go on at the same time out of each other's output.
  const std::filesystem::path again =
      std::filesystem::temp_directory_path() / ("kirinuma-pictures-" + std::to_string(::getpid()));
  // Files left by an earlier process with the same number would otherwise be compared as if this
  // run had written them.
  std::filesystem::remove_all(again);
  const std::string command = tool.string() + " --pictures-only --out " + again.string();
  // Without a successful run there is nothing to compare, so any other exit status ends the test.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(again / "img")) {
    if (!entry.is_regular_file()) continue;
    // The path is taken from the output root, so it still starts with img/ and can be joined to
    // the game directory as it is.
    const auto relative = std::filesystem::relative(entry.path(), again);
    EXPECT_EQ(Bytes(entry.path()), Bytes(game / relative)) << relative;
    ++compared;
  }
  // The loop only sees what the second run wrote, so a run that wrote few files or none would pass
  // without this count.
  EXPECT_GE(compared, 91);
  // Unequal bytes are recorded without ending the test, so the temporary copy is removed after a
  // mismatch too.
  std::filesystem::remove_all(again);
}

}  // namespace
