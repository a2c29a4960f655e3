// The cut-in reach: cards of the little spirit and the elder spirit that
// slide into the window, their won and lost cards, and the sheets on which
// a won spirit leaps up and out.
//
// The cards stand in the top 337 rows of their cells, which are what the
// window shows while a card rests; a trail of light hangs below them, seen
// first while the card slides down from above.

#include <cmath>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 342, kSheetH = 646, kCardH = 337;

enum class Who { kLittle, kElder };

Rgb BurstColour(Who who) {
  return who == Who::kLittle ? Rgb{0.30, 0.85, 0.80} : colour::kGold;
}

void Burst(cairo_t* cr, double cx, double cy, double radius, Rgb c, double turn) {
  for (int i = 0; i < 16; ++i) {
    const double a = turn + i * 2 * kPi / 16;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, radius, a, a + kPi / 16);
    cairo_close_path(cr);
  }
  SetColour(cr, Mix(c, colour::kWhite, 0.35), 0.9);
  cairo_fill(cr);
}

// A card: the framed panel with the spirit and a line of text.
void Card(cairo_t* cr, double x0, Who who, int mood, double phase, const char* text, Rgb ink) {
  cairo_save(cr);
  RoundedRect(cr, x0 + 6, 6, kW - 12, kCardH - 12, 18);
  cairo_clip_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x0 + kW / 2.0, 130, 10, x0 + kW / 2.0, 130, 260);
  const Rgb base = mood == 2 ? Rgb{0.16, 0.20, 0.30} : BurstColour(who);
  AddStop(p, 0, Mix(base, colour::kWhite, 0.4));
  AddStop(p, 1, Scale(base, 0.35));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (mood != 2) Burst(cr, x0 + kW / 2.0, 130, 320, base, phase * 0.3);
  if (who == Who::kLittle)
    Spirit(cr, x0 + kW / 2.0, 135, 150, mood, phase);
  else
    ElderSpirit(cr, x0 + kW / 2.0, 150, 170, mood, phase);
  TextLook look;
  look.size = 40;
  look.fill = colour::kWhite;
  look.outline = ink;
  look.outline_width = 4;
  CentredText(cr, text, x0 + kW / 2.0, 252, look);
  cairo_restore(cr);
  RoundedRect(cr, x0 + 6, 6, kW - 12, kCardH - 12, 18);
  SetColour(cr, Scale(ink, 0.7));
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  SetColour(cr, mood == 2 ? colour::kSilver : colour::kGold);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A trail of light and bubbles between rows top and bottom, narrowing away.
void Trail(cairo_t* cr, double x0, double top, double bottom, Rgb c, int frame, bool narrow_down) {
  Rng rng(0x7A11);
  for (int i = 0; i < 9; ++i) {
    const double off = (i - 4) * 14 + rng.Uniform(-4, 4);
    const double start = top + rng.Uniform(0, 40);
    const double end = bottom - rng.Uniform(0, 120);
    cairo_move_to(cr, x0 + kW / 2.0 + off, narrow_down ? start : end);
    cairo_line_to(cr, x0 + kW / 2.0 + off * 0.3, narrow_down ? end : start);
    SetColour(cr, Mix(c, colour::kWhite, 0.5));
    cairo_set_line_width(cr, 3 + (i % 3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 14; ++i) {
    const double y =
        top + std::fmod(rng.Uniform(0, 1) + frame * 0.07, 1.0) * (bottom - top - 20) + 10;
    const double x = x0 + kW / 2.0 + rng.Uniform(-70, 70);
    cairo_arc(cr, x, y, rng.Uniform(3, 7), 0, 2 * kPi);
    SetColour(cr, {0.80, 0.97, 1.0});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

Picture SlidingSheet(Who who, const char* file) {
  Canvas canvas(kW * 4, kSheetH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 4; ++f) {
    const double x0 = f * kW;
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kSheetH);
    Trail(cr, x0, kCardH - 6, kSheetH - 4, BurstColour(who), f, true);
    Card(cr, x0, who, 0, f * kPi / 2, who == Who::kLittle ? "チャンス!" : "激アツ!!",
         who == Who::kLittle ? Rgb{0.05, 0.30, 0.34} : Rgb{0.45, 0.08, 0.06});
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath(file), Keying::kKeyed, kW);
}

Picture ResultCard(Who who, bool won, const char* file) {
  Canvas canvas(kW, kCardH);
  Card(canvas.cr(), 0, who, won ? 1 : 2, 0.6, won ? "大当り!" : "ざんねん…",
       won ? Rgb{0.50, 0.06, 0.08} : Rgb{0.10, 0.12, 0.30});
  return FinishPicture(canvas, NuvoPath(file), Keying::kKeyed);
}

// The won spirit leaping up: it stands in rows 220 to 460 when the sheet
// starts to climb, with its trail below.
Picture LeapSheet(Who who, const char* file) {
  Canvas canvas(kW * 4, kSheetH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 4; ++f) {
    const double x0 = f * kW;
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kSheetH);
    Trail(cr, x0, 430, kSheetH - 4, BurstColour(who), f, false);
    Glow(cr, x0 + kW / 2.0, 330, 130, BurstColour(who), 0.9);
    if (who == Who::kLittle)
      Spirit(cr, x0 + kW / 2.0, 330, 170, 1, f * kPi / 2);
    else
      ElderSpirit(cr, x0 + kW / 2.0, 340, 200, 1, f * kPi / 2);
    for (int i = 0; i < 8; ++i) {
      const double a = i * 2 * kPi / 8 + f * 0.2;
      const double r = 140 + 8 * (f % 2);
      const double sx = x0 + kW / 2.0 + std::cos(a) * r * 0.8, sy = 330 + std::sin(a) * r * 0.7;
      Sparkle(cr, sx, sy, 7, 2.5, colour::kWhite);
    }
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath(file), Keying::kKeyed, kW);
}

}  // namespace

PictureList DrawCutIns() {
  PictureList out;
  out.push_back(SlidingSheet(Who::kLittle, "en-reach-nuvota.bmp"));
  out.push_back(ResultCard(Who::kLittle, false, "en-reach-nuvota-hazure.bmp"));
  out.push_back(ResultCard(Who::kLittle, true, "en-reach-nuvota-atari.bmp"));
  out.push_back(LeapSheet(Who::kLittle, "en-reach-nuvota-up.bmp"));
  out.push_back(SlidingSheet(Who::kElder, "en-reach-nuvokami.bmp"));
  out.push_back(ResultCard(Who::kElder, true, "en-reach-nuvokami-atari.bmp"));
  out.push_back(LeapSheet(Who::kElder, "en-reach-nuvokami-up.bmp"));
  return out;
}

}  // namespace kirinuma::assets::art
