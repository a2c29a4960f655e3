// The pictures of the bonus: the BIG logo, the "lucky" banners, the round
// number with its plaque, and the two pictures of the BIG's end.

#include <cmath>
#include <cstdio>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

// Draws the bonus artwork with Cairo, mostly as film strips: one wide canvas holds the frames side
// by side, and FinishPicture is given the width of one cell. Each frame is drawn between a save
// and a restore so that its clip ends before the next cell begins. Large lettering goes through
// three steps that share Cairo's current path: the text is laid down, OutlinedPath strokes it and
// keeps it, and ShinyFill fills it and uses it up. DrawBonusPictures calls the drawing functions
// in turn and returns their results as a list.
constexpr double kPi = 3.14159265358979323846;

// Fills the current path with a metal gradient and a band of light at
// position t (0..1) across [x0, x1].
void ShinyFill(cairo_t* cr, double top, double bottom, Rgb light, Rgb mid, Rgb dark, double x0,
               double x1, double t) {
  // Needs a closed shape as the current path. The first fill preserves that shape because the clip
  // below needs it again, to hold the light band inside the letters.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(p, 0, light);
  AddStop(p, 0.5, mid);
  AddStop(p, 1, dark);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_clip(cr);
  // The band is 22 wide and leans to the right at the top by 0.3 of the height each way. In the
  // logo's "BIG" the height is 80, so its top edge is shifted by +24 and its bottom edge by -24.
  // At t = 0 it is centred near x0, at t = 1 near x1.
  const double bx = x0 + (x1 - x0) * t;
  const double h = bottom - top;
  cairo_move_to(cr, bx - 8 + h * 0.3, top);
  cairo_line_to(cr, bx + 14 + h * 0.3, top);
  cairo_line_to(cr, bx + 14 - h * 0.3, bottom);
  cairo_line_to(cr, bx - 8 - h * 0.3, bottom);
  cairo_close_path(cr);
  SetColour(cr, colour::kWhite, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void OutlinedPath(cairo_t* cr, Rgb outer, double outer_w, Rgb inner, double inner_w) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, outer);
  cairo_set_line_width(cr, outer_w);
  cairo_stroke_preserve(cr);
  SetColour(cr, inner);
  cairo_set_line_width(cr, inner_w);
  cairo_stroke_preserve(cr);
}

// The bonus logo: "BIG" over a lotus emblem, with a shine crossing it.
Picture Logo() {
  constexpr int kW = 318, kH = 185;
  Canvas canvas(kW * 8, kH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 8; ++f) {
    const double x0 = f * kW, cx = x0 + kW / 2.0;
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kH);
    // the emblem: a ring of petals that turns slowly
    for (int i = 0; i < 12; ++i) {
      // Petals stand 30 degrees apart, and each frame adds 3.75 degrees, so frame 7 is turned by
      // 26.25.
      const double a = i * 2 * kPi / 12 + f * kPi / 48;
      cairo_save(cr);
      cairo_translate(cr, cx + std::cos(a) * 70, 84 + std::sin(a) * 62);
      cairo_rotate(cr, a + kPi / 2);
      cairo_scale(cr, 0.5, 1);
      cairo_arc(cr, 0, 0, 15, 0, 2 * kPi);
      // The restore leaves the path as it is, since Cairo does not save paths with the state. The
      // circle, squeezed by the 0.5 scale, therefore stays a narrow petal when it is filled.
      cairo_restore(cr);
      SetColour(cr, i % 2 ? colour::kLotus : Mix(colour::kLotus, colour::kWhite, 0.5));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    TextPath(cr, "BIG", cx, 80, 78, true);
    OutlinedPath(cr, {0.30, 0.05, 0.05}, 12, colour::kGold, 5);
    ShinyFill(cr, 40, 120, {1.0, 0.9, 0.6}, colour::kRed, {0.45, 0.03, 0.05}, x0 + 40, x0 + 280,
              f / 7.0);
    cairo_new_path(cr);
    TextPath(cr, "霧沼ボーナス", cx, 150, 26, true);
    OutlinedPath(cr, colour::kNight, 7, colour::kTeal, 3);
    ShinyFill(cr, 136, 164, colour::kWhite, colour::kMist, {0.55, 0.80, 0.78}, x0 + 60, x0 + 260,
              f / 7.0);
    for (int i = 0; i < 5; ++i) {
      // One frame moves a sparkle by an eighth of the 72 degrees between neighbours. After eight
      // frames each would stand where the next one began, so the strip can loop without a jump.
      const double a = (i + f / 8.0) * 2 * kPi / 5;
      const double sx = cx + std::cos(a) * 140, sy = 92 + std::sin(a) * 70;
      Sparkle(cr, sx, sy, 6, 2, colour::kFirefly);
    }
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath("en-nvo.bmp"), Keying::kKeyed, kW);
}

// The banner that tells the player the bonus is sure, bouncing.
Picture LuckyBanner() {
  constexpr int kW = 435, kH = 110;
  Canvas canvas(kW * 7, kH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 7; ++f) {
    const double x0 = f * kW, cx = x0 + kW / 2.0;
    // One full sine over the seven frames, so frame 0 follows frame 6 smoothly. The text rises as
    // it grows: its size runs between 52 and 60 while its centre moves up to 4 pixels from y = 55.
    const double bounce = std::sin(f * 2 * kPi / 7);
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kH);
    cairo_new_path(cr);
    TextPath(cr, "ボーナス確定!", cx, 55 - 4 * bounce, 56 + 4 * bounce, true);
    OutlinedPath(cr, {0.25, 0.06, 0.02}, 11, Mix(colour::kGold, colour::kWhite, 0.3), 5);
    ShinyFill(cr, 24, 86, {1.0, 0.95, 0.7}, colour::kGold, {0.80, 0.35, 0.05}, x0 + 20, x0 + 415,
              f / 6.0);
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath("en-lucky.bmp"), Keying::kKeyed, kW);
}

// A frame of fireflies and light over the whole window.
Picture LuckyFrame() {
  constexpr int kW = 480, kH = 255;
  Canvas canvas(kW * 5, kH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 5; ++f) {
    const double x0 = f * kW;
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kH);
    // rays from the corners
    for (int corner = 0; corner < 4; ++corner) {
      // Odd corners are on the right, and corners 2 and 3 are at the bottom. The signs below turn
      // each fan into the window: the top right one uses pi minus the offset, which points left
      // and down, and the bottom left one uses the negative offset, which points right and up.
      const double ox = x0 + (corner % 2 ? kW - 4 : 4), oy = corner / 2 ? kH - 4 : 4;
      for (int i = 0; i < 3; ++i) {
        const double a = (corner % 2 ? kPi : 0) + (corner / 2 ? -1 : 1) * (corner % 2 ? -1 : 1) *
                                                      (0.15 + i * 0.35 + f * 0.07);
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + std::cos(a) * 120, oy + std::sin(a) * 120);
      }
      SetColour(cr, Mix(colour::kGold, colour::kWhite, 0.4));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    // fireflies running round the edge
    for (int i = 0; i < 28; ++i) {
      // A frame advances each firefly by 1/140 of the way round, a fifth of the 1/28 between
      // neighbours. Five frames bring it to its neighbour's starting place.
      const double t = std::fmod(i / 28.0 + f / 140.0, 1.0);
      const double perim = 2 * (kW - 24) + 2 * (kH - 24);
      double d = t * perim, px, py;
      // Walks clockwise from the top left, 12 pixels inside the edge. Each failed test takes the
      // finished side off d, so the order of the branches matters. With t = 0.5, d is 687; less
      // 456 for the top and 231 for the right side it is 0, which is the bottom right corner.
      if (d < kW - 24) {
        px = 12 + d, py = 12;
      } else if ((d -= kW - 24) < kH - 24) {
        px = kW - 12, py = 12 + d;
      } else if ((d -= kH - 24) < kW - 24) {
        px = kW - 12 - d, py = kH - 12;
      } else {
        d -= kW - 24;
        px = 12, py = kH - 12 - d;
      }
      const double r = (i + f) % 3 == 0 ? 5 : 3;
      KeyedDot(cr, x0 + px, py, r, Scale(colour::kFirefly, 0.8), colour::kWhite);
    }
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath("en-lucky-a.bmp"), Keying::kKeyed, kW);
}

// Round r is in cell r - 1, so the first cell shows 1. The text buffer has room for three digits
// and the terminator, more than 15 needs.
Picture RoundNumbers() {
  constexpr int kW = 90, kH = 90;
  Canvas canvas(kW * 15, kH);
  cairo_t* cr = canvas.cr();
  for (int r = 1; r <= 15; ++r) {
    const double cx = (r - 1) * kW + kW / 2.0;
    char text[4];
    std::snprintf(text, sizeof text, "%d", r);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, 48);
    // Two digits are squeezed and one digit is widened, about the cell's centre because of the
    // translations on either side. The restore comes before the outline is stroked, so the line
    // keeps the same thickness in both directions.
    cairo_scale(cr, r >= 10 ? 0.62 : 1.15, 1);
    cairo_translate(cr, -cx, -48);
    TextPath(cr, text, cx, 48, r >= 10 ? 46 : 50, true);
    cairo_restore(cr);
    OutlinedPath(cr, colour::kNight, 9, colour::kGold, 4);
    ShinyFill(cr, 23, 73, colour::kWhite, colour::kMist, {0.45, 0.75, 0.75}, cx - 30, cx + 30, 0.3);
  }
  return FinishPicture(canvas, NuvoPath("en-round.bmp"), Keying::kKeyed, kW);
}

// A single picture rather than a strip, so no cell width is passed on. The fill preserves the
// rounded shape for the gold border.
Picture RoundPlaque() {
  Canvas canvas(66, 106);
  cairo_t* cr = canvas.cr();
  RoundedRect(cr, 2, 2, 62, 102, 14);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 106);
  AddStop(p, 0, {0.10, 0.30, 0.34});
  AddStop(p, 1, {0.04, 0.12, 0.16});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, colour::kGold);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  TextLook look;
  look.size = 11;
  look.fill = colour::kGold;
  CentredText(cr, "ROUND", 33, 10, look);
  return FinishPicture(canvas, NuvoPath("en-round-bg.bmp"), Keying::kMasked);
}

// The BIG's end: the little spirit waves goodbye in the evening (mode 1),
// or falls asleep under the moon (the other modes).
Picture Ending(bool asleep) {
  constexpr int kW = 480, kH = 255;
  Canvas canvas(kW * 4, kH);
  cairo_t* cr = canvas.cr();
  for (int f = 0; f < 4; ++f) {
    const double x0 = f * kW;
    cairo_save(cr);
    ClipToCell(cr, x0, kW, kH);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH);
    if (asleep) {
      AddStop(sky, 0, {0.04, 0.05, 0.16});
      AddStop(sky, 0.6, {0.08, 0.16, 0.26});
      AddStop(sky, 1, {0.04, 0.12, 0.14});
    } else {
      AddStop(sky, 0, colour::kDusk);
      AddStop(sky, 0.55, Mix(colour::kDusk, colour::kEmber, 0.6));
      AddStop(sky, 1, colour::kDeepTeal);
    }
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Seeding inside the frame loop gives every frame the same stars. Only their size changes: (i
    // + f) % 4 makes each star large in one of the four frames.
    Rng rng(asleep ? 0xE2 : 0xE1);
    if (asleep) {
      cairo_arc(cr, x0 + 390, 56, 26, 0, 2 * kPi);
      SetColour(cr, {0.98, 0.95, 0.78});
      cairo_fill(cr);
      // A second disc, close to the sky's colour and set up and to the right, covers part of the
      // first and leaves a crescent.
      cairo_arc(cr, x0 + 402, 48, 22, 0, 2 * kPi);
      SetColour(cr, {0.04, 0.06, 0.17});
      cairo_fill(cr);
      for (int i = 0; i < 30; ++i) {
        const double sx = x0 + rng.Uniform(6, 474), sy = rng.Uniform(6, 120);
        cairo_arc(cr, sx, sy, (i + f) % 4 == 0 ? 1.6 : 1.0, 0, 2 * kPi);
        SetColour(cr, colour::kWhite);
        cairo_fill(cr);
      }
    }
    // water and a big lotus leaf
    cairo_rectangle(cr, x0, 170, kW, 85);
    SetColour(cr, asleep ? Rgb{0.05, 0.16, 0.20} : colour::kTeal);
    cairo_fill(cr);
    LotusLeaf(cr, x0 + 240, 200, 110, 26, colour::kLeaf);
    for (int i = 0; i < 8; ++i)
      Reed(cr, x0 + 20 + i * 14, 200, 60 + (i * 29 % 40), 6, Scale(colour::kMarsh, 0.8));
    for (int i = 0; i < 8; ++i)
      Reed(cr, x0 + 360 + i * 14, 200, 60 + (i * 31 % 40), -6, Scale(colour::kMarsh, 0.8));
    // A quarter turn per frame, so the four frames make one closed cycle for the spirit and the
    // fireflies.
    const double phase = f * kPi / 2;
    Spirit(cr, x0 + 240, 150, 90, asleep ? 3 : 1, phase);
    for (int i = 0; i < 6; ++i)
      Firefly(cr, x0 + 60 + i * 70 + 10 * std::sin(phase + i), 60 + 20 * std::cos(phase + i * 2),
              2.2, 1.0);
    TextLook look;
    look.size = 34;
    look.fill = colour::kWhite;
    look.outline = asleep ? Rgb{0.10, 0.15, 0.40} : Rgb{0.45, 0.10, 0.20};
    look.outline_width = 3.5;
    if (asleep) {
      CentredText(cr, "おやすみ…", x0 + 150, 46, look);
      // Copies the finished look, so the smaller letters keep its colours. They drift 3 right and
      // 4 up per frame and switch between sizes 22 and 25.
      TextLook z = look;
      z.size = 22 + 3 * (f % 2);
      CentredText(cr, "Zzz", x0 + 300 + f * 3, 88 - f * 4, z);
    } else {
      CentredText(cr, "またね!", x0 + 240, 40 + (f % 2 ? -2 : 2), look);
    }
    cairo_restore(cr);
  }
  return FinishPicture(canvas, NuvoPath(asleep ? "en-onem.bmp" : "en-mata.bmp"), Keying::kKeyed,
                       kW);
}

}  // namespace

PictureList DrawBonusPictures() {
  PictureList out;
  out.push_back(Logo());
  out.push_back(LuckyBanner());
  out.push_back(LuckyFrame());
  out.push_back(RoundNumbers());
  out.push_back(RoundPlaque());
  out.push_back(Ending(false));
  out.push_back(Ending(true));
  return out;
}

}  // namespace kirinuma::assets::art
