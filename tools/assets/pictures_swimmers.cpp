// The creatures that cross the display window in normal play, drawn whole
// with alpha masks so that they sit in the water.

#include <cmath>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

// The lone swimmer: a marsh carp heading left.
Picture Swimmer() {
  Canvas canvas(112, 56);
  Fish(canvas.cr(), 58, 29, 96, true, {0.62, 0.74, 0.72}, colour::kGold);
  return FinishPicture(canvas, NuvoPath("en-skn.bmp"), Keying::kMasked);
}

Picture Bubbles(const char* file, int w, int h, int count, double rmin, double rmax,
                std::uint64_t seed) {
  Canvas canvas(w, h);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double r = rng.Uniform(rmin, rmax);
    Bubble(canvas.cr(), rng.Uniform(r + 1, w - r - 1), rng.Uniform(r + 1, h - r - 1), r);
  }
  return FinishPicture(canvas, NuvoPath(file), Keying::kMasked);
}

// A school of small fish filling the window's height.
Picture School() {
  Canvas canvas(700, 255);
  Rng rng(0x5C);
  for (int i = 0; i < 70; ++i) {
    const double x = rng.Uniform(30, 670), y = rng.Uniform(16, 239);
    const double len = rng.Uniform(30, 48);
    Fish(canvas.cr(), x, y, len, true, Mix({0.55, 0.75, 0.80}, colour::kSilver, rng.Uniform(0, 1)),
         {0.35, 0.60, 0.70});
  }
  return FinishPicture(canvas, NuvoPath("en-gyogun.bmp"), Keying::kMasked);
}

// A smaller school of golden fish; the winning number rides on it.
Picture GoldenSchool() {
  Canvas canvas(300, 130);
  Rng rng(0x60);
  for (int i = 0; i < 16; ++i) {
    const double x = rng.Uniform(34, 266), y = rng.Uniform(18, 112);
    Fish(canvas.cr(), x, y, rng.Uniform(40, 60), true,
         Mix(colour::kGold, colour::kEmber, rng.Uniform(0, 0.6)), colour::kRed);
  }
  return FinishPicture(canvas, NuvoPath("en-gyogun2.bmp"), Keying::kMasked);
}

// The big shrimp that the columns of the rarest fish school are made of.
Picture BigShrimp() {
  Canvas canvas(100, 100);
  Shrimp(canvas.cr(), 54, 50, 84, true);
  return FinishPicture(canvas, NuvoPath("en-ebig.bmp"), Keying::kMasked);
}

}  // namespace

PictureList DrawSwimmers() {
  PictureList out;
  out.push_back(Swimmer());
  out.push_back(Bubbles("en-awa1.bmp", 220, 300, 26, 4, 14, 0xA1));
  out.push_back(Bubbles("en-awa2.bmp", 200, 360, 40, 2, 8, 0xA2));
  out.push_back(School());
  out.push_back(GoldenSchool());
  out.push_back(BigShrimp());
  return out;
}

}  // namespace kirinuma::assets::art
