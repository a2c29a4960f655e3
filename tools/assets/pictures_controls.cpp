// The cabinet's moving parts, drawn keyed by cells: the lever, the stop
// buttons and the red seven-segment digits.

#include <cmath>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Five cells: the lever upright, then pulled towards the player.
Picture Lever() {
  constexpr int kW = 39, kH = 49;
  Canvas canvas(kW * 5, kH);
  cairo_t* cr = canvas.cr();
  for (int k = 0; k < 5; ++k) {
    const double x0 = k * kW, t = k / 4.0;
    const double px = x0 + 19.5, py = 40;
    // base plate
    RoundedRect(cr, x0 + 7, 36, 25, 10, 4);
    SetColour(cr, {0.26, 0.28, 0.34});
    cairo_fill(cr);
    // the stick shortens as it tilts towards the viewer
    const double len = 30 * (1 - 0.7 * t);
    const double kx = px, ky = py - len;
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, kx, ky);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, {0.45, 0.48, 0.55});
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour::kSilver);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const double r = 7 + 3 * t;
    cairo_arc(cr, kx, ky, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(kx - r / 3, ky - r / 3, 1, kx, ky, r);
    AddStop(p, 0, {1.0, 0.85, 0.70});
    AddStop(p, 0.5, colour::kRed);
    AddStop(p, 1, {0.45, 0.05, 0.05});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  return FinishPicture(canvas, NuvoPath("lever.bmp"), Keying::kKeyed, kW);
}

// Four cells: off, lit, pressed, pressed on its way back.
Picture Buttons() {
  constexpr int kW = 39, kH = 41;
  Canvas canvas(kW * 4, kH);
  cairo_t* cr = canvas.cr();
  for (int k = 0; k < 4; ++k) {
    const double cx = k * kW + 19.5;
    const bool lit = k == 1;
    const double sink = k == 2 ? 3 : k == 3 ? 1.5 : 0;
    const double cy = 19 + sink;
    cairo_arc(cr, cx, 21, 17.5, 0, 2 * kPi);
    SetColour(cr, {0.22, 0.24, 0.30});
    cairo_fill(cr);
    const double r = 15 - sink * 0.5;
    const Rgb cap = lit ? Rgb{0.40, 0.95, 0.90} : Rgb{0.20, 0.40, 0.48};
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, r);
    AddStop(p, 0, lit ? colour::kWhite : Mix(cap, colour::kWhite, 0.35));
    AddStop(p, 0.6, cap);
    AddStop(p, 1, Scale(cap, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, lit ? Rgb{0.85, 1.0, 1.0} : Rgb{0.10, 0.18, 0.22});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // a small lotus mark on the cap
    cairo_arc(cr, cx, cy + 1, 4, 0, 2 * kPi);
    SetColour(cr, lit ? Rgb{0.95, 1.0, 1.0} : Scale(cap, 0.7), 0.7);
    cairo_fill(cr);
  }
  return FinishPicture(canvas, NuvoPath("button.bmp"), Keying::kKeyed, kW);
}

// Eleven cells: 0 to 9 and a blank.
Picture Digits(const char* file, Rgb lit) {
  constexpr int kW = 17, kH = 25;
  Canvas canvas(kW * 11, kH);
  for (int d = 0; d < 10; ++d) SevenSegment(canvas.cr(), d * kW, 0, kW, kH, d, lit, true);
  return FinishPicture(canvas, NuvoPath(file), Keying::kKeyed, kW);
}

}  // namespace

PictureList DrawControlPictures() {
  PictureList out;
  out.push_back(Lever());
  out.push_back(Buttons());
  out.push_back(Digits("nuvo-digital.bmp", {1.0, 0.16, 0.10}));
  out.push_back(Digits("nuvo-digital2.bmp", {0.35, 1.0, 0.45}));
  return out;
}

}  // namespace kirinuma::assets::art
