// The BIG's round scenes: the sprites drawn whole ("en-gyo1".."en-gyo6",
// with masks), the animated sheets ("en-e1".."en-e5") and the small elder
// spirit of the last round.

#include <cmath>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A school heading right, for the scene in which it enters from the left.
Picture SchoolRight() {
  Canvas canvas(420, 200);
  Rng rng(0x91);
  for (int i = 0; i < 26; ++i)
    Fish(canvas.cr(), rng.Uniform(30, 390), rng.Uniform(18, 182), rng.Uniform(36, 56), false,
         Mix({0.85, 0.55, 0.30}, colour::kGold, rng.Uniform(0, 1)), colour::kRed);
  return FinishPicture(canvas, NuvoPath("en-gyo1.bmp"), Keying::kMasked);
}

// The marsh's old catfish, heading left, whiskers trailing.
Picture Catfish() {
  Canvas canvas(270, 150);
  cairo_t* cr = canvas.cr();
  Fish(cr, 140, 75, 230, true, {0.42, 0.40, 0.30}, {0.30, 0.28, 0.22});
  cairo_set_line_width(cr, 2.2);
  SetColour(cr, {0.60, 0.55, 0.40});
  cairo_move_to(cr, 30, 82);
  cairo_curve_to(cr, 16, 96, 10, 110, 4, 128);
  cairo_move_to(cr, 32, 86);
  cairo_curve_to(cr, 26, 104, 26, 120, 18, 140);
  cairo_stroke(cr);
  return FinishPicture(canvas, NuvoPath("en-gyo2.bmp"), Keying::kMasked);
}

Picture TurtleSprite() {
  Canvas canvas(240, 170);
  Turtle(canvas.cr(), 110, 85, 190);
  return FinishPicture(canvas, NuvoPath("en-gyo3.bmp"), Keying::kMasked);
}

// A fish at an angle: diving down to the right, or rising up to the left.
Picture TiltedFish(const char* file, bool left, double angle, Rgb body) {
  Canvas canvas(150, 110);
  cairo_t* cr = canvas.cr();
  cairo_translate(cr, 75, 55);
  cairo_rotate(cr, angle);
  Fish(cr, 0, 0, 120, left, body, colour::kGold);
  return FinishPicture(canvas, NuvoPath(file), Keying::kMasked);
}

Picture EelSprite() {
  Canvas canvas(600, 140);
  Eel(canvas.cr(), 590, 70, 500, 0.6, true);
  return FinishPicture(canvas, NuvoPath("en-gyo6.bmp"), Keying::kMasked);
}

// A sheet of six cells, each drawn by draw(cr, cell's left x, frame).
template <typename Draw>
Picture Sheet(const char* file, int w, int h, Draw draw) {
  Canvas canvas(w * 6, h);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 6; ++f) {
    cairo_save(cr);
    ClipToCell(cr, f * w, w, h);
    draw(cr, static_cast<double>(f * w), f);
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath(file), Keying::kKeyed, w);
}

}  // namespace

PictureList DrawRoundScenes() {
  PictureList out;
  out.push_back(SchoolRight());
  out.push_back(Catfish());
  out.push_back(Sheet("en-e1.bmp", 300, 85, [](cairo_t* cr, double x0, int f) {
    for (int i = 0; i < 6; ++i)
      Tadpole(cr, x0 + 26 + i * 46, 26 + (i % 2) * 32 + 4 * std::sin(f + i), 46, f * kPi / 3 + i);
  }));
  out.push_back(TurtleSprite());
  out.push_back(Sheet("en-e2.bmp", 120, 85, [](cairo_t* cr, double x0, int f) {
    Frog(cr, x0 + 58, 42, 86, 0.5 + 0.5 * std::sin(f * kPi / 3));
  }));
  out.push_back(Sheet("en-e3.bmp", 360, 85, [](cairo_t* cr, double x0, int f) {
    for (int i = 0; i < 12; ++i)
      Reed(cr, x0 + 14 + i * 29, 83, 40 + (i * 17 % 36), 8 * std::sin(f * kPi / 3 + i * 0.7),
           Mix(colour::kMarsh, colour::kLeaf, (i % 3) / 2.0));
    LotusLeaf(cr, x0 + 90, 74, 30, 8, colour::kLeaf);
    LotusLeaf(cr, x0 + 260, 76, 36, 8, colour::kLeaf);
    LotusFlower(cr, x0 + 262, 70, 16);
  }));
  out.push_back(Sheet("en-e4.bmp", 120, 66, [](cairo_t* cr, double x0, int f) {
    // a lotus petal tumbling as it sinks
    cairo_save(cr);
    cairo_translate(cr, x0 + 60, 33);
    cairo_rotate(cr, f * kPi / 3);
    cairo_scale(cr, 1, 0.5 + 0.4 * std::fabs(std::cos(f * kPi / 6)));
    LotusFlower(cr, 0, 14, 28);
    cairo_restore(cr);
  }));
  out.push_back(TiltedFish("en-gyo4.bmp", false, 0.6, {0.55, 0.70, 0.85}));
  out.push_back(Sheet("en-e5.bmp", 120, 66, [](cairo_t* cr, double x0, int f) {
    for (int i = 0; i < 5; ++i) {
      const double wob = 4 * std::sin(f * kPi / 3 + i * 1.3);
      cairo_arc(cr, x0 + 30 + i * 15 + wob, 50 - i * 8 - (i % 2) * 6, 4 + (i * 3 % 5), 0, 2 * kPi);
      SetColour(cr, {0.80, 0.97, 1.0});
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }));
  out.push_back(TiltedFish("en-gyo5.bmp", true, 0.6, {0.85, 0.45, 0.40}));
  {
    Canvas canvas(120, 162);
    ClipToCell(canvas.cr(), 0, 120, 162);
    Glow(canvas.cr(), 60, 90, 56, colour::kGold, 0.8);
    ElderSpirit(canvas.cr(), 60, 96, 108, 0, 0.5);
    out.push_back(FinishPicture(canvas, NuvoPath("en-nuvokami-mini.bmp"), Keying::kKeyed));
  }
  out.push_back(EelSprite());
  return out;
}

}  // namespace kirinuma::assets::art
