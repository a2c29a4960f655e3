// The reach effects over the display window: the whirlpool, the current of
// the revival and the elder spirit's rock.

#include <cmath>
#include <vector>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWindowW = 480, kWindowH = 255;

// Eight cells of a whirlpool turning about the window's centre.
Picture Whirlpool() {
  Canvas canvas(kWindowW * 8, kWindowH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 8; ++f) {
    cairo_save(cr);
    ClipToCell(cr, f * kWindowW, kWindowW, kWindowH);
    const double cx = f * kWindowW + 240, cy = 128;
    const double turn = f * 2 * kPi / 8 / 3;  // three arms: a cell is 1/24 of a turn
    for (int arm = 0; arm < 3; ++arm) {
      for (int layer = 0; layer < 2; ++layer) {
        const double a0 = turn + arm * 2 * kPi / 3 + layer * 0.05;
        cairo_new_path(cr);
        for (int i = 0; i <= 60; ++i) {
          const double t = i / 60.0;
          const double a = a0 + t * 2.6 * kPi;
          const double r = 225 * (1 - t) + 6;
          const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.52;
          if (i == 0)
            cairo_move_to(cr, x, y);
          else
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, layer == 0 ? 9 : 3.5);
        SetColour(cr, layer == 0 ? Rgb{0.20, 0.62, 0.66} : Rgb{0.75, 0.97, 0.95});
        cairo_stroke(cr);
      }
    }
    // the eye of the whirlpool and the bubbles drawn into it
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.52);
    cairo_arc(cr, 0, 0, 26, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, {0.04, 0.16, 0.22});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
      const double a = turn * 3 + i * 2 * kPi / 12;
      const double r = 40 + (i * 37 % 150);
      const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.52;
      cairo_arc(cr, x, y, 3 + i % 3, 0, 2 * kPi);
      SetColour(cr, {0.80, 0.98, 1.0});
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath("en-uzu.bmp"), Keying::kKeyed, kWindowW);
}

// Eight cells of a strong current sweeping across the window.
Picture Current() {
  Canvas canvas(kWindowW * 8, kWindowH);
  cairo_t* cr = canvas.cr();
  Rng rng(0xCA1);
  struct Streak {
    double y, len, phase, width;
  };
  std::vector<Streak> streaks;
  for (int i = 0; i < 22; ++i)
    streaks.push_back(
        {rng.Uniform(12, 243), rng.Uniform(80, 220), rng.Uniform(0, 1), rng.Uniform(2, 7)});
  for (int f = 0; f < 8; ++f) {
    cairo_save(cr);
    ClipToCell(cr, f * kWindowW, kWindowW, kWindowH);
    for (const Streak& s : streaks) {
      // each streak runs from left to right and comes round again
      const double travel = std::fmod(s.phase + f / 8.0, 1.0) * (kWindowW + s.len) - s.len;
      const double x0 = f * kWindowW + travel;
      cairo_new_path(cr);
      for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        const double x = x0 + t * s.len;
        const double y = s.y + std::sin(t * 2 * kPi + s.phase * 6 + f * 0.8) * 5;
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, s.width);
      SetColour(cr, Mix({0.25, 0.75, 0.80}, colour::kWhite, s.width / 10));
      cairo_stroke(cr);
    }
    // the word of the revival, riding the current
    TextLook look;
    look.size = 52;
    look.fill = {0.85, 1.0, 0.98};
    look.outline = {0.05, 0.30, 0.36};
    look.outline_width = 4;
    CentredText(cr, "逆流", f * kWindowW + 240 + (f % 2 ? 2 : -2), 128, look);
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath("en-kairyu.bmp"), Keying::kKeyed, kWindowW);
}

Picture Rock() {
  Canvas canvas(270, 520);
  ClipToCell(canvas.cr(), 0, 270, 520);
  RockSpire(canvas.cr(), 135, 6, 518, 248);
  return FinishPicture(canvas, NuvoPath("en-reach-nuvokami-iwa.bmp"), Keying::kKeyed);
}

}  // namespace

PictureList DrawReachEffects() {
  PictureList out;
  out.push_back(Whirlpool());
  out.push_back(Current());
  out.push_back(Rock());
  return out;
}

}  // namespace kirinuma::assets::art
