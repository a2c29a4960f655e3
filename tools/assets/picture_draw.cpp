/*
 * Draws the text, figures and plants of the pictures straight into the caller's Cairo context,
 * with Pango shaping the glyphs. Text is built by MakeLayout, measured by InkBox, and then painted
 * by PaintLayout or left as a bare path by TextPath. Figures such as Frog and Spirit move the
 * origin to their centre and draw in units of a hundredth of their size. Cairo's save does not
 * cover the current path, so drawing should start with none pending, and a path built under a
 * temporary transform keeps its shape after the restore.
 */
#include "picture_draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kirinuma::assets::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Codes 2 and 3 have colours of their own; any other value, 0 and 1 included, falls through to the
// red one.
Rgb LampColour(int colour) {
  switch (colour) {
    case 2:
      return {0.30, 0.62, 1.00};
    case 3:
      return {1.00, 0.80, 0.22};
    default:
      return {1.00, 0.28, 0.24};
  }
}

// A t of 0 gives a and 1 gives b. Nothing is clamped, so t should stay within 0 to 1.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamps each channel at 1 separately, so brightening can shift the hue: {0.96, 0.46, 0.34} times
// 1.1 gives red 1.0 instead of 1.056, while green still rises to 0.506.
Rgb Scale(Rgb c, double k) {
  return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// Adds the path without painting it. The radius is cut to half the shorter side, so a 20 by 8 box
// with radius 6 gets 4 and the arcs never overlap. The new sub-path stops Cairo from joining the
// first arc to an earlier current point, and Cairo itself draws the straight sides between arcs.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Opacity falls quickly and then slowly: an alpha of 0.55 is down to about 0.25 at 35% of the
// radius and 0 at the rim, so the edge of the disc does not show. The context keeps its own
// reference to the pattern, which is why ours can be dropped at the end.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  AddStop(p, 0, c, alpha);
  AddStop(p, 0.35, c, alpha * 0.45);
  AddStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void VerticalGradientRect(cairo_t* cr, double x, double y, double w, double h, Rgb top,
                          Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Sparkle(cairo_t* cr, double x, double y, double arm, double width, Rgb c) {
  cairo_move_to(cr, x - arm, y);
  cairo_line_to(cr, x + arm, y);
  cairo_move_to(cr, x, y - arm);
  cairo_line_to(cr, x, y + arm);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Uses two solid discs and no fading halo. In a keyed picture FinishPicture cuts coverage below
// 100 of 255 to black and makes the rest solid, so a soft rim would turn into a hard edge.
void KeyedDot(cairo_t* cr, double x, double y, double r, Rgb outer, Rgb core) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  SetColour(cr, outer);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r * 0.5, 0, 2 * kPi);
  SetColour(cr, core);
  cairo_fill(cr);
}

// Leaves a 2-unit margin inside the cell: x0 100 and width 50 allow drawing from 102 to 148. A
// clip can only shrink, so the caller must save before this call and restore before drawing the
// next cell.
void ClipToCell(cairo_t* cr, double x0, double w, double h) {
  cairo_rectangle(cr, x0 + 2, 2, w - 4, h - 4);
  cairo_clip(cr);
}

// The state moves on by a fixed step before it is mixed, so the seed alone fixes the sequence.
// Adding or dropping one call shifts every later value, and with it anything drawn from them.
std::uint64_t Rng::Next() {
  // splitmix64: fixed arithmetic, the same sequence everywhere.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
  // fraction is thus at least 0 and below 1; a fraction of one half between -6 and 6 gives 0.
  return lo + (hi - lo) * static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// ---------------------------------------------------------------- text

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, double size, bool bold,
                        double letter_spacing) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // No hinting: the outlines, not the pixel grid, decide the shapes, so the
  // pictures come out the same whatever the font configuration hints.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout was created before the font options changed, so it has to be told to drop what it
  // worked out from the old context.
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_from_string("BIZ UDGothic, IPAGothic");
  pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in drawing units and does not depend on a screen resolution: size 24 is
  // passed as 24 * 1024 Pango units.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (letter_spacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes ownership of the attribute, so only the list is released. With no range set,
    // the spacing applies to the whole text.
    pango_attr_list_insert(
        attrs, pango_attr_letter_spacing_new(static_cast<int>(letter_spacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// Measures the marks themselves and not the line box. The ink seldom starts at the layout's
// origin, so x and y give its offset from there, and callers subtract them to place what is seen.
void InkBox(PangoLayout* layout, double* x, double* y, double* w, double* h) {
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  *x = static_cast<double>(ink.x) / PANGO_SCALE;
  *y = static_cast<double>(ink.y) / PANGO_SCALE;
  *w = static_cast<double>(ink.width) / PANGO_SCALE;
  *h = static_cast<double>(ink.height) / PANGO_SCALE;
}

void PaintLayout(cairo_t* cr, PangoLayout* layout, double x, double y, const TextLook& look) {
  cairo_save(cr);
  // The current path survives cairo_save, so an old one is dropped here or it would be outlined
  // and filled along with the text.
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_update_layout(cr, layout);
  pango_cairo_layout_path(cr, layout);
  // The stroke is centred on the glyph edge and the fill then covers its inner half. Doubling the
  // width leaves the full outline_width showing outside: 3 is stroked as 6.
  if (look.outline_width > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, look.outline_width * 2);
    SetColour(cr, look.outline);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, look.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// The 1 by 1 surface exists only to give Pango a context; nothing is painted on it. The size is
// that of the ink, so an outline adds outline_width on each side beyond it.
void TextSize(const std::string& text, const TextLook& look, double* width, double* height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, text, look.size, look.bold, look.letter_spacing);
  double x, y;
  InkBox(layout, &x, &y, width, height);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look) {
  PangoLayout* layout = MakeLayout(cr, text, look.size, look.bold, look.letter_spacing);
  double x, y, w, h;
  InkBox(layout, &x, &y, &w, &h);
  // Places the layout's origin so that the ink is centred: with cx 100, ink offset 2 and ink width
  // 40 the origin is 78, and the ink runs from 80 to 120.
  PaintLayout(cr, layout, cx - x - w / 2, cy - y - h / 2, look);
  g_object_unref(layout);
}

// Puts the left edge of the ink, not the origin, at left. The returned ink width lets a caller
// place what follows; it leaves out the outline. Height is centred per string, so texts with
// different glyph heights do not share a baseline.
double TextAt(cairo_t* cr, const std::string& text, double left, double cy, const TextLook& look) {
  PangoLayout* layout = MakeLayout(cr, text, look.size, look.bold, look.letter_spacing);
  double x, y, w, h;
  InkBox(layout, &x, &y, &w, &h);
  PaintLayout(cr, layout, left - x, cy - y - h / 2, look);
  g_object_unref(layout);
  return w;
}

// Adds the glyphs to the current path and leaves painting to the caller. The text is laid out at
// size 100 and scaled until its ink is exactly height tall: ink of 120 by 80 asked for at 40 gets
// a scale of 0.5 and returns a width of 60. The text must leave ink, because its height is the
// divisor.
double TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double height,
                bool bold) {
  PangoLayout* layout = MakeLayout(cr, text, 100, bold, 0);
  double x, y, w, h;
  InkBox(layout, &x, &y, &w, &h);
  const double s = height / h;
  cairo_save(cr);
  // The transforms act on the glyphs in reverse order: the ink centre moves to the origin, is
  // scaled there, and then goes to cx, cy.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -(x + w / 2), -(y + h / 2));
  cairo_move_to(cr, 0, 0);
  pango_cairo_update_layout(cr, layout);
  pango_cairo_layout_path(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
  return w * s;
}

// ---------------------------------------------------------------- numbers

void ReelNumber(cairo_t* cr, int number, double cx, double cy, double height, int frame) {
  const bool odd = number % 2 == 1;
  // The glow breathes once per six frames; the shine crosses once.
  const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * frame / 6.0);
  cairo_save(cr);
  cairo_new_path(cr);
  const std::string text(1, static_cast<char>('0' + number));
  // The font's digits are narrow for a reel; widen them by a quarter.
  cairo_matrix_t outer;
  cairo_get_matrix(cr, &outer);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.25, 1.0);
  cairo_translate(cr, -cx, -cy);
  // TextPath reports the width in the widened space, so it is multiplied by 1.25 to match the
  // outer units used for the shine.
  const double w = TextPath(cr, text, cx, cy, height, true) * 1.25;
  // The matrix goes back before stroking. The path keeps its widened shape, but the pen would
  // otherwise draw upright edges a quarter thicker than level ones.
  cairo_set_matrix(cr, &outer);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  const Rgb glow = odd ? Mix(colour::kEmber, colour::kGold, pulse)
                       : Mix(Rgb{0.20, 0.45, 0.95}, Rgb{0.55, 0.88, 1.0}, pulse);
  // Three strokes of falling width share one preserved path, so each leaves a ring of the one
  // before: the metal rim reaches 1.75 units outside the glyph, the dark band 3.5, and the glow
  // between 5.5 and 7. The fill then hides the inner halves.
  SetColour(cr, Scale(glow, 0.6 + 0.4 * pulse));
  cairo_set_line_width(cr, 11 + 3 * pulse);
  cairo_stroke_preserve(cr);
  SetColour(cr, odd ? Rgb{0.32, 0.05, 0.03} : Rgb{0.03, 0.07, 0.26});
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  SetColour(cr, odd ? colour::kGold : colour::kSilver);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);

  cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - height / 2, 0, cy + height / 2);
  if (odd) {
    AddStop(fill, 0, {1.0, 0.70, 0.45});
    AddStop(fill, 0.45, colour::kRed);
    AddStop(fill, 1, {0.50, 0.04, 0.05});
  } else {
    AddStop(fill, 0, {0.75, 0.90, 1.0});
    AddStop(fill, 0.45, colour::kBlue);
    AddStop(fill, 1, {0.05, 0.15, 0.50});
  }
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);

  // The shine: a slanted band of light sweeping across the glyph.
  cairo_clip(cr);
  // The band's centre moves from 0.9 widths left of cx at frame 0 to 0.9 right at frame 5; frame 2
  // gives (0.8 - 1) * 0.9 = -0.18 widths.
  const double band_x = cx + (frame / 5.0 * 2 - 1) * 0.9 * w;
  cairo_move_to(cr, band_x - 0.10 * w + 0.25 * height, cy - height / 2);
  cairo_line_to(cr, band_x + 0.12 * w + 0.25 * height, cy - height / 2);
  cairo_line_to(cr, band_x + 0.12 * w - 0.25 * height, cy + height / 2);
  cairo_line_to(cr, band_x - 0.10 * w - 0.25 * height, cy + height / 2);
  cairo_close_path(cr);
  SetColour(cr, colour::kWhite, 0.55);
  cairo_fill(cr);
  // The gloss fades out at the middle. Below it the gradient carries on its last stop, which has
  // alpha 0, so painting the whole clip leaves the lower half as it was.
  cairo_pattern_t* top = cairo_pattern_create_linear(0, cy - height / 2, 0, cy);
  AddStop(top, 0, colour::kWhite, 0.35);
  AddStop(top, 1, colour::kWhite, 0.0);
  cairo_set_source(cr, top);
  cairo_paint(cr);
  cairo_pattern_destroy(top);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- creatures

void Fish(cairo_t* cr, double cx, double cy, double length, bool left, Rgb body, Rgb fin) {
  // Drawn facing right in units where the tail tip is at x -52 and the nose at 50, and mirrored
  // for left. Line widths shrink with the fish, so the 1.6 outline is 0.8 wide at length 50. A
  // length of 0 would give Cairo a matrix it cannot invert.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (left) cairo_scale(cr, -1, 1);
  const double s = length / 100.0;
  cairo_scale(cr, s, s);
  // tail
  cairo_move_to(cr, -30, 0);
  cairo_curve_to(cr, -40, -6, -46, -14, -52, -18);
  cairo_curve_to(cr, -48, -6, -48, 6, -52, 18);
  cairo_curve_to(cr, -46, 14, -40, 6, -30, 0);
  SetColour(cr, fin, 0.95);
  cairo_fill(cr);
  // dorsal and belly fins
  cairo_move_to(cr, -12, -14);
  cairo_curve_to(cr, -4, -27, 10, -26, 16, -15);
  cairo_close_path(cr);
  cairo_move_to(cr, -6, 12);
  cairo_curve_to(cr, -2, 20, 6, 20, 8, 12);
  cairo_close_path(cr);
  cairo_fill(cr);
  // body
  cairo_move_to(cr, -36, 0);
  cairo_curve_to(cr, -22, -22, 26, -22, 50, 0);
  cairo_curve_to(cr, 26, 20, -22, 20, -36, 0);
  cairo_close_path(cr);
  // The gradient lives in the fish's own units, dark along the back and pale at the belly.
  // Mirroring is sideways only, so the back stays on top.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -18, 0, 18);
  AddStop(p, 0, Scale(body, 0.65));
  AddStop(p, 0.5, body);
  AddStop(p, 1, Mix(body, colour::kWhite, 0.6));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Scale(body, 0.4));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // gill and eye
  cairo_arc(cr, 22, 0, 12, -0.9, 0.9);
  SetColour(cr, Scale(body, 0.5), 0.8);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_arc(cr, 35, -4, 4, 0, 2 * kPi);
  SetColour(cr, colour::kWhite);
  cairo_fill(cr);
  cairo_arc(cr, 36, -4, 2.2, 0, 2 * kPi);
  SetColour(cr, {0.05, 0.05, 0.10});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Opacity rises towards the rim, the reverse of Glow, which makes the disc look hollow. The
// highlight reaches about 0.75 of the radius from the centre, so it stays within the bubble.
void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(p, 0, {0.75, 0.95, 1.0}, 0.15 * alpha);
  AddStop(p, 0.75, {0.70, 0.92, 1.0}, 0.35 * alpha);
  AddStop(p, 1, {0.85, 1.0, 1.0}, 0.95 * alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, 0, 2 * kPi);
  SetColour(cr, colour::kWhite, 0.9 * alpha);
  cairo_fill(cr);
}

// The glow value fades only the halo; at 0 the solid core is still drawn.
void Firefly(cairo_t* cr, double cx, double cy, double r, double glow) {
  Glow(cr, cx, cy, r * 4.5, colour::kFirefly, 0.55 * glow);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColour(cr, Mix(colour::kFirefly, colour::kWhite, 0.5));
  cairo_fill(cr);
}

void Shrimp(cairo_t* cr, double cx, double cy, double size, bool left) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (left) cairo_scale(cr, -1, 1);
  cairo_scale(cr, size / 100.0, size / 100.0);
  const Rgb shell{0.96, 0.46, 0.34};
  // antennae
  cairo_set_line_width(cr, 1.6);
  SetColour(cr, {1.0, 0.75, 0.6});
  cairo_move_to(cr, 30, -18);
  cairo_curve_to(cr, 50, -40, 40, -48, 10, -46);
  cairo_move_to(cr, 32, -14);
  cairo_curve_to(cr, 56, -30, 48, -36, 20, -38);
  cairo_stroke(cr);
  // legs
  for (int i = 0; i < 5; ++i) {
    const double x = 20 - i * 9;
    cairo_move_to(cr, x, 4);
    cairo_line_to(cr, x - 4, 18);
  }
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // body: six segments curling down to the tail fan
  for (int i = 0; i < 6; ++i) {
    // Segments run from the head at (30, -6) with radius 13 to the tail at (-32.5, 20) with radius
    // 7.5, each one over the last. The square in the vertical offset makes the curl steepen
    // towards the tail. The tilt and squash are undone before painting, so shading and outline
    // follow the body's units.
    cairo_save(cr);
    cairo_translate(cr, 30 - i * 12.5, -6 + std::pow(i / 5.0, 2) * 26);
    cairo_rotate(cr, 0.2 + i * 0.22);
    cairo_scale(cr, 1.0, 0.8);
    cairo_arc(cr, 0, 0, 13 - i * 1.1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -16, 0, 20);
    AddStop(p, 0, Scale(shell, 1.1));
    AddStop(p, 1, Scale(shell, 0.6));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, {0.55, 0.18, 0.12});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // tail fan
  cairo_move_to(cr, -40, 18);
  cairo_line_to(cr, -58, 8);
  cairo_line_to(cr, -56, 34);
  cairo_close_path(cr);
  SetColour(cr, Scale(shell, 0.9));
  cairo_fill(cr);
  // eye
  cairo_arc(cr, 36, -12, 3.5, 0, 2 * kPi);
  SetColour(cr, {0.08, 0.05, 0.05});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Works in fortieths of size. The head sits at the origin and looks left while the tail trails to
// the right.
void Tadpole(cairo_t* cr, double cx, double cy, double size, double wiggle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 40.0, size / 40.0);
  cairo_move_to(cr, 4, 0);
  // The swing grows from 1 unit at the root to 4.5 at the tip, over slightly more than one wave (7
  // radians). As wiggle is a phase, frames that share out a full turn of 2 pi loop evenly.
  for (int i = 0; i <= 10; ++i) {
    const double x = 4 + i * 2.6;
    cairo_line_to(cr, x, std::sin(i * 0.7 + wiggle) * (1 + i * 0.35));
  }
  SetColour(cr, {0.42, 0.55, 0.36});
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The head goes on after the tail so that it covers the tail's root. Scaling just the arc makes
  // it 8.4 by 7 units.
  cairo_save(cr);
  cairo_scale(cr, 1.2, 1.0);
  cairo_arc(cr, 0, 0, 7, 0, 2 * kPi);
  cairo_restore(cr);
  SetColour(cr, {0.50, 0.62, 0.40});
  cairo_fill(cr);
  cairo_arc(cr, -4, -2.5, 1.8, 0, 2 * kPi);
  SetColour(cr, {0.9, 0.95, 0.8});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Limbs are stroked before the body, which hides where they join. A kick of 0 folds the hind legs
// with knees at (34, 22) and feet at (50, 10); 1 stretches them to (44, 12) and (64, 14) and draws
// the forelegs inwards. The lower side mirrors the upper through side.
void Frog(cairo_t* cr, double cx, double cy, double size, double kick) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 100.0, size / 100.0);
  const Rgb skin{0.36, 0.70, 0.30};
  SetColour(cr, Scale(skin, 0.8));
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // hind legs, stretched back as it swims left
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, 18, side * 8);
    cairo_line_to(cr, 34 + 10 * kick, side * (22 - 10 * kick));
    cairo_line_to(cr, 50 + 14 * kick, side * (10 + 4 * kick));
  }
  cairo_stroke(cr);
  cairo_set_line_width(cr, 6);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, -14, side * 10);
    cairo_line_to(cr, -24, side * (20 - 6 * kick));
  }
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_scale(cr, 1.4, 1.0);
  cairo_arc(cr, 0, 0, 17, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -17, 0, 17);
  AddStop(p, 0, Scale(skin, 0.75));
  AddStop(p, 1, Mix(skin, {0.9, 0.95, 0.6}, 0.5));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, -16, side * 9, 6, 0, 2 * kPi);
    SetColour(cr, {0.95, 0.92, 0.6});
    cairo_fill(cr);
    cairo_arc(cr, -17, side * 9, 3, 0, 2 * kPi);
    SetColour(cr, {0.08, 0.08, 0.05});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Skin parts come first and the shell last, so the shell hides the joints. The skin colour is set
// before the inner saves and therefore holds through each restore.
void Turtle(cairo_t* cr, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 100.0, size / 100.0);
  const Rgb skin{0.45, 0.58, 0.35};
  SetColour(cr, skin);
  // flippers and head (facing right)
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, 22, side * 26);
    cairo_rotate(cr, side * 0.6);
    cairo_scale(cr, 1.8, 0.6);
    cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, -30, side * 22);
    cairo_scale(cr, 1.2, 0.6);
    cairo_arc(cr, 0, 0, 9, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_scale(cr, 1.3, 1.0);
  // The scale applies to the centre too: 36 becomes 46.8 with a half-width of 13, so the head
  // starts at 33.8 and tucks under the shell, which ends at 35.
  cairo_arc(cr, 36, 0, 10, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_arc(cr, 52, -3, 2.2, 0, 2 * kPi);
  SetColour(cr, {0.05, 0.05, 0.05});
  cairo_fill(cr);
  // shell
  cairo_save(cr);
  cairo_scale(cr, 1.25, 1.0);
  cairo_arc(cr, 0, 0, 28, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(-6, -6, 2, 0, 0, 36);
  AddStop(p, 0, {0.55, 0.62, 0.30});
  AddStop(p, 1, {0.22, 0.32, 0.16});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {0.15, 0.20, 0.10});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // shell plates
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3;
    cairo_move_to(cr, 10 * std::cos(a) * 1.25, 10 * std::sin(a));
    cairo_line_to(cr, 26 * std::cos(a) * 1.25, 26 * std::sin(a));
  }
  // The seventh point repeats the first and closes the hexagon. The factor 1.25 stretches spokes
  // and ring just as the shell was stretched.
  for (int i = 0; i <= 6; ++i) {
    const double a = i * kPi / 3;
    if (i == 0)
      cairo_move_to(cr, 12 * std::cos(a) * 1.25, 12 * std::sin(a));
    else
      cairo_line_to(cr, 12 * std::cos(a) * 1.25, 12 * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The tail is at x0 and the head at x0 + length, or x0 - length when facing left. Whiskers reach
// 44 units beyond the head, so a cell needs that much extra room.
void Eel(cairo_t* cr, double x0, double cy, double length, double wave, bool left) {
  cairo_save(cr);
  cairo_translate(cr, x0, cy);
  if (left) cairo_scale(cr, -1, 1);
  // Drawn from the tail (x 0) to the head (x length), thicker to the front.
  const int n = 40;
  // The dark edge is laid along the whole body before any colour goes on. Done segment by segment,
  // each new edge would paint over the colour of the segment before it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      const double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
      const double xa = t0 * length, xb = t1 * length;
      // One and a half waves, with the swing dying from 21.6 at the tail to 3.6 at the head. The
      // width goes the other way, from about 9.5 to 28. Round caps hide the joints between the 40
      // straight pieces.
      const double ya = std::sin(t0 * 3 * kPi + wave) * 18 * (1.2 - t0);
      const double yb = std::sin(t1 * 3 * kPi + wave) * 18 * (1.2 - t1);
      const double width = 6 + 22 * std::sqrt(t1);
      cairo_move_to(cr, xa, ya);
      cairo_line_to(cr, xb, yb);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, pass == 0 ? width + 4 : width);
      SetColour(cr, pass == 0 ? Rgb{0.10, 0.22, 0.20}
                              : Mix({0.20, 0.55, 0.50}, colour::kGold, 0.25 * t1));
      cairo_stroke(cr);
    }
  }
  // fin ridge and the head's eye and whiskers
  const double hy = std::sin(3 * kPi + wave) * 18 * 0.2;
  cairo_arc(cr, length - 4, hy - 5, 3.5, 0, 2 * kPi);
  SetColour(cr, colour::kGold);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, colour::kMist);
  cairo_move_to(cr, length + 6, hy + 2);
  cairo_curve_to(cr, length + 26, hy + 6, length + 30, hy + 22, length + 40, hy + 18);
  cairo_move_to(cr, length + 6, hy - 2);
  cairo_curve_to(cr, length + 26, hy - 10, length + 34, hy - 4, length + 44, hy - 12);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- plants

void LotusLeaf(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // a disc with a narrow notch towards the viewer
  cairo_move_to(cr, 0, 0);
  // With y pointing down, pi / 2 faces the viewer; leaving 0.18 radians out on both sides makes a
  // notch of about 21 degrees. The unit disc takes rx and ry from the scale, so neither may be 0.
  cairo_arc(cr, 0, 0, 1, kPi / 2 + 0.18, kPi / 2 - 0.18 + 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
  // Shading and outline come after the restore; under the leaf's scale the outline would be
  // stretched with it.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - ry * 0.3, 0, cx, cy, rx);
  AddStop(p, 0, Mix(c, colour::kFirefly, 0.25));
  AddStop(p, 1, Scale(c, 0.6));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Scale(c, 0.45));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 9; ++i) {
    // Nine veins fan out from 0.5 radians past the notch to 0.5 before it, so none of them crosses
    // the gap.
    const double a = kPi / 2 + 0.5 + i * (2 * kPi - 1.0) / 8;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * rx * 0.85, cy + std::sin(a) * ry * 0.85);
  }
  SetColour(cr, Mix(c, colour::kFirefly, 0.4), 0.6);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

void LotusFlower(cairo_t* cr, double cx, double cy, double size) {
  // Each pair is a lean in radians and a length factor. The order matters: outer petals come first
  // and the upright one last, on top of the rest.
  const double petals[][2] = {{-0.9, 0.7}, {0.9, 0.7}, {-0.45, 0.85}, {0.45, 0.85}, {0, 1.0}};
  for (const auto& pt : petals) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, pt[0]);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -size * 0.35, -size * 0.3 * pt[1], -size * 0.2, -size * 0.8 * pt[1], 0,
                   -size * pt[1]);
    cairo_curve_to(cr, size * 0.2, -size * 0.8 * pt[1], size * 0.35, -size * 0.3 * pt[1], 0, 0);
    cairo_restore(cr);
    // The gradient is in the caller's units and not the petal's, so all petals shade by height
    // above the base instead of along their own lean.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, cx, cy - size);
    AddStop(p, 0, Mix(colour::kLotus, colour::kWhite, 0.1));
    AddStop(p, 1, Mix(colour::kLotus, colour::kWhite, 0.75));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Scale(colour::kLotus, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

void Reed(cairo_t* cr, double x, double base_y, double height, double sway, Rgb c) {
  // There is no outer save here, so the round cap, colour and line width stay set in the caller's
  // context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double tx = x + sway, ty = base_y - height;
  cairo_move_to(cr, x, base_y);
  cairo_curve_to(cr, x, base_y - height * 0.5, tx - sway * 0.2, ty + height * 0.2, tx, ty);
  SetColour(cr, c);
  // Stems thicken with height, 2 units at height 90, but never go below 1.5, the value for
  // anything up to 67.5.
  cairo_set_line_width(cr, std::max(1.5, height / 45));
  cairo_stroke(cr);
  // a blade leaning out of the stem
  cairo_move_to(cr, x, base_y);
  cairo_curve_to(cr, x + sway * 0.2, base_y - height * 0.4, x + sway * 0.9 + height * 0.15,
                 base_y - height * 0.55, x + sway * 1.2 + height * 0.22, base_y - height * 0.6);
  cairo_curve_to(cr, x + sway * 0.6 + height * 0.1, base_y - height * 0.45, x + 3,
                 base_y - height * 0.3, x + 3, base_y);
  cairo_fill(cr);
  // a cattail head on the taller reeds
  if (height > 60) {
    cairo_save(cr);
    // The head sits a little below the tip and takes 0.78 of the sway, so it follows the stem.
    // RoundedRect only adds a path, which keeps its tilt when it is filled after the restore.
    cairo_translate(cr, x + sway * 0.78, base_y - height * 0.82);
    cairo_rotate(cr, sway / height * 0.6);
    RoundedRect(cr, -height / 40 - 2, -height * 0.08, 2 * (height / 40 + 2), height * 0.16, 4);
    cairo_restore(cr);
    SetColour(cr, Mix({0.45, 0.28, 0.16}, c, 0.3));
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------- spirits

void Spirit(cairo_t* cr, double cx, double cy, double size, int mood, double phase) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  const double s = size / 100.0;
  cairo_scale(cr, s, s);
  const double bob = std::sin(phase) * 3;
  cairo_translate(cr, 0, bob);
  // arms
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 11);
  SetColour(cr, {0.30, 0.70, 0.66});
  // Y points down, so -34 raises the hands, 24 lets them hang, and the default sways between 4 and
  // 12.
  const double arm = mood == 1 ? -34 : mood == 2 ? 24 : 8 + std::sin(phase) * 4;
  cairo_move_to(cr, -34, 8);
  cairo_line_to(cr, -50, arm);
  cairo_move_to(cr, 34, 8);
  cairo_line_to(cr, 50, arm);
  cairo_stroke(cr);
  // body: a soft droplet
  cairo_move_to(cr, 0, -48);
  cairo_curve_to(cr, 20, -36, 46, -10, 44, 16);
  cairo_curve_to(cr, 42, 42, 20, 50, 0, 50);
  cairo_curve_to(cr, -20, 50, -42, 42, -44, 16);
  cairo_curve_to(cr, -46, -10, -20, -36, 0, -48);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(-12, -14, 4, 0, 6, 60);
  AddStop(p, 0, {0.78, 1.0, 0.92});
  AddStop(p, 0.55, {0.40, 0.82, 0.74});
  AddStop(p, 1, {0.14, 0.46, 0.48});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {0.06, 0.26, 0.28});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // lotus-leaf hat with a sprout
  cairo_save(cr);
  cairo_translate(cr, 4, -44);
  cairo_rotate(cr, -0.18);
  cairo_scale(cr, 1.0, 0.32);
  cairo_arc(cr, 0, 0, 30, 0, 2 * kPi);
  cairo_restore(cr);
  SetColour(cr, colour::kLeaf);
  cairo_fill_preserve(cr);
  SetColour(cr, Scale(colour::kMarsh, 0.6));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_move_to(cr, 6, -48);
  cairo_curve_to(cr, 8, -62, 18, -66, 24, -64);
  SetColour(cr, colour::kMarsh);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 26, -66);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 1.0, 0.5);
  cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
  cairo_restore(cr);
  SetColour(cr, colour::kLeaf);
  cairo_fill(cr);
  // cheeks
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, side * 26, 16);
    cairo_scale(cr, 1.4, 0.8);
    cairo_arc(cr, 0, 0, 6, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, colour::kLotus, 0.8);
    cairo_fill(cr);
  }
  // eyes
  const Rgb ink{0.05, 0.10, 0.22};
  for (int side = -1; side <= 1; side += 2) {
    const double ex = side * 16, ey = -2;
    if (mood == 1 || mood == 3) {
      // closed: happy arcs, or sleeping lines
      if (mood == 1)
        cairo_arc_negative(cr, ex, ey + 4, 8, -0.3, -kPi + 0.3);
      else
        cairo_arc(cr, ex, ey - 2, 8, 0.5, kPi - 0.5);
      SetColour(cr, ink);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
    } else {
      cairo_save(cr);
      cairo_translate(cr, ex, ey);
      cairo_scale(cr, 0.8, 1.0);
      cairo_arc(cr, 0, 0, 11, 0, 2 * kPi);
      cairo_restore(cr);
      SetColour(cr, ink);
      cairo_fill(cr);
      cairo_arc(cr, ex - 3, ey - 4, 3.6, 0, 2 * kPi);
      // The second highlight joins the first in one path. The connecting line is retraced when the
      // fill closes the path, so it encloses no area and nothing shows between the dots.
      cairo_arc(cr, ex + 3, ey + 4, 1.8, 0, 2 * kPi);
      SetColour(cr, colour::kWhite);
      cairo_fill(cr);
      if (mood == 2) {
        // drooping brows and a tear
        cairo_move_to(cr, ex - side * 9, ey - 18);
        cairo_line_to(cr, ex + side * 7, ey - 14);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, ex + side * 6, ey + 10);
        cairo_curve_to(cr, ex + side * 12, ey + 20, ex + side * 2, ey + 24, ex + side * 4, ey + 14);
        SetColour(cr, {0.6, 0.85, 1.0});
        cairo_fill(cr);
      }
    }
  }
  // mouth
  SetColour(cr, ink);
  cairo_set_line_width(cr, 2.5);
  if (mood == 1) {
    cairo_move_to(cr, -9, 18);
    cairo_curve_to(cr, -6, 32, 6, 32, 9, 18);
    cairo_close_path(cr);
    SetColour(cr, {0.75, 0.20, 0.28});
    cairo_fill(cr);
  } else if (mood == 2) {
    // The angles cover the top of the circle, so the mouth turns down; the branch below uses the
    // lower part and smiles, also for mood 3.
    cairo_arc(cr, 0, 30, 7, -kPi + 0.5, -0.5);
    cairo_stroke(cr);
  } else {
    cairo_arc(cr, 0, 16, 6, 0.4, kPi - 0.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Mood 1 adds a gold halo, 2 narrows the eyes and 3 closes them. Unlike Spirit the body does not
// bob; phase drives the halo's strength between 0.25 and 0.65, the whiskers and the tip of the
// beard.
void ElderSpirit(cairo_t* cr, double cx, double cy, double size, int mood, double phase) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  const double s = size / 100.0;
  cairo_scale(cr, s, s);
  if (mood == 1) Glow(cr, 0, -10, 70, colour::kGold, 0.45 + 0.2 * std::sin(phase));
  // antler-like reed branches
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, {0.55, 0.45, 0.25});
  for (int side = -1; side <= 1; side += 2) {
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, side * 12, -40);
    cairo_curve_to(cr, side * 18, -58, side * 30, -64, side * 34, -80);
    cairo_move_to(cr, side * 22, -58);
    cairo_line_to(cr, side * 40, -62);
    cairo_move_to(cr, side * 28, -68);
    cairo_line_to(cr, side * 24, -84);
    cairo_stroke(cr);
  }
  // robe-like body, wide at the base
  cairo_move_to(cr, 0, -46);
  cairo_curve_to(cr, 30, -46, 36, -10, 40, 20);
  cairo_curve_to(cr, 44, 40, 52, 50, 48, 54);
  cairo_line_to(cr, -48, 54);
  cairo_curve_to(cr, -52, 50, -44, 40, -40, 20);
  cairo_curve_to(cr, -36, -10, -30, -46, 0, -46);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -46, 0, 54);
  AddStop(p, 0, {0.30, 0.62, 0.56});
  AddStop(p, 0.6, {0.12, 0.36, 0.36});
  AddStop(p, 1, {0.08, 0.20, 0.26});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, colour::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // gold wave pattern on the robe
  cairo_set_line_width(cr, 1.6);
  for (int row = 0; row < 2; ++row) {
    const double y = 30 + row * 12;
    cairo_move_to(cr, -40 - row * 3, y);
    for (int i = 0; i < 8; ++i) {
      // Each curve ends where the next begins. Row 0 runs from -40 to 40 in eight waves of 10; row
      // 1 is wider, from -43 to 43, with waves of about 10.8.
      const double x = -40 - row * 3 + i * (80 + row * 6) / 8.0;
      cairo_curve_to(cr, x + 3, y - 6, x + 7, y - 6, x + 10 + row * 0.8, y);
    }
    cairo_stroke(cr);
  }
  // lotus crown
  LotusFlower(cr, 0, -42, 16);
  // face: glowing eyes, long brows, whiskers and beard
  for (int side = -1; side <= 1; side += 2) {
    const double ex = side * 13, ey = -18;
    if (mood == 3) {
      cairo_move_to(cr, ex - 6, ey);
      cairo_line_to(cr, ex + 6, ey);
      SetColour(cr, {0.05, 0.12, 0.12});
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    } else {
      Glow(cr, ex, ey, 10, colour::kGold, 0.7);
      cairo_save(cr);
      cairo_translate(cr, ex, ey);
      cairo_scale(cr, 1.4, mood == 2 ? 0.5 : 0.8);
      cairo_arc(cr, 0, 0, 4, 0, 2 * kPi);
      cairo_restore(cr);
      SetColour(cr, {1.0, 0.92, 0.55});
      cairo_fill(cr);
    }
    cairo_move_to(cr, ex - side * 8, ey - 8);
    cairo_curve_to(cr, ex, ey - 12, ex + side * 12, ey - 10, ex + side * 20, ey - 2);
    SetColour(cr, colour::kMist);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // whiskers drifting in the water
    const double sway = std::sin(phase + side) * 6;
    cairo_move_to(cr, side * 6, -6);
    cairo_curve_to(cr, side * 30, -8, side * 46, 4 + sway, side * 62, -4 + sway);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -14, -4);
  cairo_curve_to(cr, -12, 14, -4, 28, 0, 34 + std::sin(phase) * 2);
  cairo_curve_to(cr, 4, 28, 12, 14, 14, -4);
  cairo_curve_to(cr, 6, 0, -6, 0, -14, -4);
  SetColour(cr, Mix(colour::kMist, colour::kWhite, 0.5));
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- rock

void RockSpire(cairo_t* cr, double cx, double top, double bottom, double width) {
  // The seed is fixed, so the same arguments draw the same rock on each call. Outline, cracks and
  // moss share this one sequence: a change to the number of outline points also moves all the
  // cracks and moss.
  Rng rng(0x1e0c);
  const int steps = 24;
  // left edge from the bottom up to the peak, then the right edge down
  std::vector<std::pair<double, double>> outline;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;  // 0 bottom .. 1 peak
    // At width 200 the half-width shrinks from 98 at the foot to 8 at the peak. The jitter of up
    // to 6 units fades with it, so the two edges cannot cross at the top.
    const double half = width / 2 * (1 - std::pow(t, 0.8) * 0.9) - 2;
    outline.push_back({cx - half + rng.Uniform(-6, 6) * (1 - t), bottom - t * (bottom - top)});
  }
  // Starts one step below the peak, since the left edge has already placed the topmost point.
  for (int i = steps - 1; i >= 0; --i) {
    const double t = static_cast<double>(i) / steps;
    const double half = width / 2 * (1 - std::pow(t, 0.8) * 0.9) - 2;
    outline.push_back({cx + half + rng.Uniform(-6, 6) * (1 - t), bottom - t * (bottom - top)});
  }
  cairo_move_to(cr, outline[0].first, outline[0].second);
  for (const auto& pt : outline) cairo_line_to(cr, pt.first, pt.second);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - width / 2, 0, cx + width / 2, 0);
  AddStop(p, 0, {0.22, 0.25, 0.26});
  AddStop(p, 0.4, {0.50, 0.52, 0.50});
  AddStop(p, 1, {0.16, 0.18, 0.20});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {0.10, 0.12, 0.12});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The stroke used up the path, so it is laid again for the clip. Cracks, moss, rope and
  // streamers are placed loosely and rely on this clip to stay within the outline.
  cairo_save(cr);
  cairo_move_to(cr, outline[0].first, outline[0].second);
  for (const auto& pt : outline) cairo_line_to(cr, pt.first, pt.second);
  cairo_close_path(cr);
  cairo_clip(cr);
  // facets and cracks
  for (int i = 0; i < 26; ++i) {
    const double y = rng.Uniform(top + 20, bottom);
    const double x = cx + rng.Uniform(-width / 2, width / 2);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Uniform(-30, 30), y + rng.Uniform(10, 50));
    cairo_line_to(cr, x + rng.Uniform(-10, 10), y + rng.Uniform(40, 80));
    SetColour(cr, {0.12, 0.14, 0.14}, 0.8);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  // moss
  for (int i = 0; i < 40; ++i) {
    const double y = rng.Uniform(top + 30, bottom);
    const double x = cx + rng.Uniform(-width / 2, width / 2);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.8, 0.7);
    cairo_arc(cr, 0, 0, rng.Uniform(4, 10), 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Mix(colour::kMarsh, colour::kLeaf, rng.Uniform(0, 1)), 0.85);
    cairo_fill(cr);
  }
  // a sacred rope round the rock, with paper streamers
  const double ry = top + (bottom - top) * 0.3;
  const double rh = width / 2 * (1 - std::pow(0.7, 0.8) * 0.9);
  cairo_move_to(cr, cx - rh - 10, ry - 4);
  cairo_curve_to(cr, cx - rh / 2, ry + 14, cx + rh / 2, ry + 14, cx + rh + 10, ry - 4);
  SetColour(cr, {0.85, 0.75, 0.50});
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    const double x = cx - rh * 0.5 + i * rh * 0.5;
    // The rope sags to about ry + 9.5 in the middle, so the streamers start on it.
    const double y = ry + 9;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 6, y + 6);
    cairo_line_to(cr, x, y + 12);
    cairo_line_to(cr, x + 6, y + 18);
    cairo_line_to(cr, x, y + 24);
    SetColour(cr, {0.97, 0.97, 0.95});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- seven segments

namespace {

void Segment(cairo_t* cr, double x1, double y1, double x2, double y2, double t, double slant,
             double ymid) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  const double dx = (x2 - x1) / len, dy = (y2 - y1) / len;
  const double nx = -dy, ny = dx;
  const double h = t / 2;
  const double pts[6][2] = {{x1, y1},
                            {x1 + dx * h + nx * h, y1 + dy * h + ny * h},
                            {x2 - dx * h + nx * h, y2 - dy * h + ny * h},
                            {x2, y2},
                            {x2 - dx * h - nx * h, y2 - dy * h - ny * h},
                            {x1 + dx * h - nx * h, y1 + dy * h - ny * h}};
  for (int i = 0; i < 6; ++i) {
    const double px = pts[i][0] + (ymid - pts[i][1]) * slant, py = pts[i][1];
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

}  // namespace

// A negative digit lights all seven bars; otherwise it must be 0 to 9, because it indexes the
// table. Glow adds a second, lighter set of bars on top.
void SevenSegment(cairo_t* cr, double x, double y, double w, double h, int digit, Rgb lit,
                  bool glow) {
  // a b c d e f g
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int mask = digit < 0 ? 0x7F : kSegments[digit];
  const double t = w * 0.17;
  const double l = x + w * 0.22, r = x + w * 0.78;
  const double top = y + h * 0.11, mid = y + h * 0.5, bot = y + h * 0.89;
  const double g = t * 0.35;
  // Row i belongs to bit i of the mask, so table and rows must keep the same order: 0x06 for digit
  // 1 has bits 1 and 2 set and picks the two right-hand bars. Each bar stops short by g at both
  // ends, which leaves a gap between neighbours.
  const double seg[7][4] = {{l + g, top, r - g, top}, {r, top + g, r, mid - g},
                            {r, mid + g, r, bot - g}, {l + g, bot, r - g, bot},
                            {l, mid + g, l, bot - g}, {l, top + g, l, mid - g},
                            {l + g, mid, r - g, mid}};
  for (int i = 0; i < 7; ++i) {
    if (!(mask & (1 << i))) continue;
    Segment(cr, seg[i][0], seg[i][1], seg[i][2], seg[i][3], t, 0.08, mid);
  }
  // One fill paints all the bars collected in the path and clears it, so the thinner bars below
  // start afresh.
  SetColour(cr, lit);
  cairo_fill(cr);
  if (!glow) return;
  for (int i = 0; i < 7; ++i) {
    if (!(mask & (1 << i))) continue;
    // The same bars at 40% thickness form a bright core inside the lit colour.
    Segment(cr, seg[i][0], seg[i][1], seg[i][2], seg[i][3], t * 0.4, 0.08, mid);
  }
  SetColour(cr, Mix(lit, colour::kWhite, 0.55));
  cairo_fill(cr);
}

}  // namespace kirinuma::assets::art
