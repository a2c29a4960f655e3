// The cabinet face and its lit parts. Every lit picture is cut out of the
// same cabinet drawn with that one part lit, so it sits over "wak" without
// a seam.

#include <cmath>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

// Paints the whole 640 by 480 cabinet from a Lights value and cuts the lit pictures out of it by
// rectangle. DrawCabinet takes the same steps on each call and looks at the lights only at the
// end, when it paints the lamps, so two drawings differ just where a lamp differs. CutLit relies
// on this: it paints a full cabinet with one light on and keeps that light's rectangle. The
// rectangles therefore have to enclose all that a lamp paints. The data panel and the loading
// picture are separate drawings on canvases of their own.
constexpr double kPi = 3.14159265358979323846;

// Top left corner and size, in cabinet pixels.
struct Rect {
  int x, y, w, h;
};

// Where the game draws the lit pictures over the cabinet.
constexpr Rect kUpperLamp{0, 0, 69, 73};
// Starts at y = 73, where the upper lamp's rectangle ends, so the two pictures meet without
// overlapping.
constexpr Rect kLowerLamp{0, 73, 32, 140};
// Mirrored positions are 640 minus x minus the width: 640 - 69 = 571 here and 640 - 32 = 608
// below. They must agree with the reflection in DrawCabinet, or the cuts would miss the right-hand
// lamps.
constexpr Rect kUpperLampMirror{571, 0, 69, 73};
constexpr Rect kLowerLampMirror{608, 73, 32, 140};
// The rectangles of the labelled lamps serve twice, to place the lamp when drawing and to cut it
// out, so moving one here moves both.
constexpr Rect kBet[3] = {{19, 223, 56, 36}, {19, 265, 56, 36}, {19, 307, 56, 36}};
constexpr Rect kStart{65, 379, 90, 40};
constexpr Rect kInsert{567, 310, 66, 44};
// The display window and the three seven-segment windows below it.
constexpr Rect kWindow{81, 116, 480, 255};
constexpr int kDigitY = 375;
// The left edge of the first digit in each window; further digits follow 19 pixels apart.
constexpr int kDigitX[3] = {170, 290, 428};
constexpr int kDigitCount[3] = {3, 3, 2};
constexpr int kButtonX[3] = {209, 298, 387};

// The defaults are the unlit cabinet, so a caller sets just the light it wants.
struct Lights {
  int upper = 0, lower = 0, upper_mirror = 0, lower_mirror = 0;  // lamp colour 2..4, 0 off
  bool bet[3] = {false, false, false};
  bool start = false, insert = false;
};

// The glass of a lamp: lit with its colour, or dark.
void LampGlass(cairo_t* cr, int colour, double hx, double hy, double radius) {
  // Expects the lens outline as the current path and uses it up with the final stroke. The
  // gradient is centred on the hot spot (hx, hy), not on the lens, and beyond the radius its last
  // colour carries on. The lower lens reaches y = 207, but from a hot spot at 110 with radius 70
  // it is at its darkest from about y = 180.
  if (colour == 0) {
    cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 1, hx, hy, radius);
    AddStop(p, 0, {0.26, 0.30, 0.38});
    AddStop(p, 1, {0.08, 0.09, 0.13});
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, {0.30, 0.34, 0.42});
  } else {
    const Rgb c = LampColour(colour);
    cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 1, hx, hy, radius);
    // The parameter called colour does not hide the namespace of that name, because a name before
    // :: is looked up only among namespaces, types and templates.
    AddStop(p, 0, colour::kWhite);
    AddStop(p, 0.25, Mix(c, colour::kWhite, 0.5));
    AddStop(p, 0.7, c);
    AddStop(p, 1, Scale(c, 0.55));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Mix(c, colour::kWhite, 0.6));
  }
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The upper corner lamp, a quarter lens in the corner, and the lower one,
// a tall capsule along the side; drawn for the left side.
void CornerLamps(cairo_t* cr, int upper, int lower) {
  // housings
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 68, 0);
  // Angles grow downwards on the screen, so 0 to pi / 2 is the quarter that opens into the
  // picture. The radius of 68 stays inside the 69 wide rectangle that is cut out.
  cairo_arc(cr, 0, 0, 68, 0, kPi / 2);
  cairo_close_path(cr);
  SetColour(cr, {0.12, 0.13, 0.18});
  cairo_fill(cr);
  RoundedRect(cr, 1, 75, 30, 136, 14);
  cairo_fill(cr);
  // lenses
  cairo_move_to(cr, 3, 3);
  cairo_line_to(cr, 60, 3);
  cairo_arc(cr, 3, 3, 57, 0, kPi / 2);
  cairo_close_path(cr);
  LampGlass(cr, upper, 14, 14, 56);
  for (int i = 0; i < 3; ++i) {
    // Rings of radius 20, 34 and 48, held 0.08 radians off the straight edges. The path must be
    // empty here, or the arc would be joined to the old point by a line; the strokes before it see
    // to that.
    cairo_arc(cr, 3, 3, 20 + i * 14, 0.08, kPi / 2 - 0.08);
    SetColour(cr, upper ? Mix(LampColour(upper), colour::kWhite, 0.7) : Rgb{0.22, 0.25, 0.32}, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  RoundedRect(cr, 5, 79, 22, 128, 11);
  LampGlass(cr, lower, 14, 110, 70);
  for (int i = 0; i < 5; ++i) {
    // The five ribs are gathered in one path, at y = 92 to 188, and stroked together below.
    cairo_move_to(cr, 8, 92 + i * 24);
    cairo_line_to(cr, 24, 92 + i * 24);
  }
  SetColour(cr, lower ? Mix(LampColour(lower), colour::kWhite, 0.7) : Rgb{0.22, 0.25, 0.32}, 0.6);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The shape is inset by 1.5 and its border is 2 wide, so the paint ends half a pixel inside r and
// the cut keeps the whole border.
void LabelLamp(cairo_t* cr, const Rect& r, const char* text, double size, Rgb colour, bool lit) {
  RoundedRect(cr, r.x + 1.5, r.y + 1.5, r.w - 3, r.h - 3, 6);
  if (lit) {
    cairo_pattern_t* p = cairo_pattern_create_radial(r.x + r.w / 2.0, r.y + r.h / 2.0, 2,
                                                     r.x + r.w / 2.0, r.y + r.h / 2.0, r.w * 0.6);
    AddStop(p, 0, Mix(colour, colour::kWhite, 0.55));
    AddStop(p, 1, Scale(colour, 0.75));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Mix(colour, colour::kWhite, 0.7));
  } else {
    SetColour(cr, Mix(Scale(colour, 0.18), colour::kNight, 0.5));
    cairo_fill_preserve(cr);
    SetColour(cr, Scale(colour, 0.35));
  }
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextLook look;
  look.size = size;
  look.fill = lit ? colour::kWhite : Scale(colour, 0.45);
  look.outline = Scale(colour, 0.45);
  look.outline_width = lit ? 1.5 : 0;
  CentredText(cr, text, r.x + r.w / 2.0, r.y + r.h / 2.0, look);
}

// Paints from back to front, so later parts cover earlier ones and the order of the blocks
// matters. Anything that depends on the lights outside a lamp's own rectangle would show as a seam
// when the cut picture is laid over the cabinet.
void DrawCabinet(cairo_t* cr, const Lights& lights) {
  // body
  VerticalGradientRect(cr, 0, 0, 640, 480, {0.10, 0.12, 0.20}, {0.05, 0.07, 0.10});
  // header: a twilight arch above the display
  cairo_move_to(cr, 72, 112);
  cairo_line_to(cr, 72, 24);
  cairo_curve_to(cr, 200, 4, 440, 4, 568, 24);
  cairo_line_to(cr, 568, 112);
  cairo_close_path(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 8, 0, 112);
  AddStop(sky, 0, colour::kDusk);
  AddStop(sky, 0.55, Mix(colour::kDusk, colour::kEmber, 0.35));
  AddStop(sky, 1, colour::kDeepTeal);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  SetColour(cr, {0.45, 0.85, 0.80});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // mist over the header
  Rng rng(0xCAB1);
  // The fixed seed gives the same mist and fireflies in every drawing of the cabinet. Another call
  // to rng in this loop would also move the fireflies below, which draw from the same sequence.
  for (int i = 0; i < 14; ++i) {
    const double x = rng.Uniform(90, 550), y = rng.Uniform(60, 108);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 4.0, 1.0);
    cairo_arc(cr, 0, 0, rng.Uniform(5, 9), 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, colour::kMist, 0.10);
    cairo_fill(cr);
  }
  // silhouettes of reeds and lotus at both ends of the header
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 6; ++i) {
      // The two sides mirror each other about x = 320, as 84 + 556 = 640. The remainder varies the
      // heights without random numbers: 26, 40, 54, 33, 47, 26.
      const double x = side == 0 ? 84 + i * 9 : 556 - i * 9;
      Reed(cr, x, 112, 26 + (i * 37 % 5) * 7, side == 0 ? 6 : -6, {0.08, 0.16, 0.16});
    }
  }
  LotusFlower(cr, 150, 104, 13);
  LotusFlower(cr, 490, 104, 13);
  for (int i = 0; i < 7; ++i) Firefly(cr, rng.Uniform(100, 540), rng.Uniform(70, 104), 1.3, 0.9);
  // the title
  {
    cairo_new_path(cr);
    TextPath(cr, "霧沼譚", 320, 88, 34, true);
    // One text path serves three layers, widest first: a faint glow, a dark outline, then the gold
    // fill, which uses the path up.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, {0.40, 0.95, 0.85}, 0.35);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    SetColour(cr, {0.10, 0.05, 0.15});
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 70, 0, 106);
    AddStop(p, 0, {1.0, 0.96, 0.75});
    AddStop(p, 0.5, colour::kGold);
    AddStop(p, 1, {0.75, 0.45, 0.12});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // side panels
  VerticalGradientRect(cr, 0, 213, 76, 267, {0.13, 0.15, 0.22}, {0.07, 0.08, 0.12});
  VerticalGradientRect(cr, 566, 213, 74, 267, {0.13, 0.15, 0.22}, {0.07, 0.08, 0.12});
  // the display bezel, lit along its edge
  RoundedRect(cr, 74, 109, 494, 266, 8);
  SetColour(cr, colour::kFrame);
  cairo_fill(cr);
  RoundedRect(cr, 77, 112, 488, 262, 6);
  // The wide, faint stroke under the thin bright one makes the edge seem to glow.
  SetColour(cr, {0.35, 0.95, 0.88}, 0.35);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColour(cr, {0.70, 1.0, 0.95});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  VerticalGradientRect(cr, kWindow.x, kWindow.y, kWindow.w, kWindow.h, {0.04, 0.12, 0.16},
                       {0.02, 0.06, 0.09});
  // the control panel below the display
  VerticalGradientRect(cr, 76, 376, 490, 104, {0.16, 0.18, 0.25}, {0.09, 0.10, 0.14});
  const char* digit_labels[3] = {"差枚", "ルーレット", "払出"};
  for (int i = 0; i < 3; ++i) {
    // Leaves 4 pixels on either side of the digits. For three digits the window runs from 166 to
    // 229, and the digits, each 17 wide, from 170 to 225.
    const double x = kDigitX[i] - 4, w = 19.0 * kDigitCount[i] + 6;
    RoundedRect(cr, x, kDigitY - 2, w, 29, 3);
    SetColour(cr, {0.05, 0.02, 0.03});
    cairo_fill_preserve(cr);
    SetColour(cr, {0.40, 0.42, 0.50});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int d = 0; d < kDigitCount[i]; ++d)
      SevenSegment(cr, kDigitX[i] + 19 * d, kDigitY, 17, 25, -1, {0.20, 0.05, 0.05}, false);
    TextLook look;
    look.size = 9;
    look.bold = false;
    look.fill = {0.62, 0.70, 0.78};
    CentredText(cr, digit_labels[i], x + w / 2, kDigitY + 34, look);
  }
  // stop button recesses and the lever's slot
  for (int i = 0; i < 3; ++i) {
    RoundedRect(cr, kButtonX[i] - 3, 431, 45, 47, 10);
    SetColour(cr, {0.05, 0.06, 0.09});
    cairo_fill_preserve(cr);
    SetColour(cr, {0.30, 0.34, 0.44});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  RoundedRect(cr, 50, 431, 47, 49, 8);
  SetColour(cr, {0.05, 0.06, 0.09});
  cairo_fill(cr);
  // a strip of lotus leaves along the right of the panel, away from the texts
  LotusLeaf(cr, 604, 400, 22, 8, Scale(colour::kMarsh, 0.7));
  LotusLeaf(cr, 626, 384, 14, 5, Scale(colour::kMarsh, 0.6));
  for (int i = 0; i < 4; ++i) Reed(cr, 590 + i * 12, 372, 40 + i * 9, 5, {0.10, 0.22, 0.20});

  // the lamps
  CornerLamps(cr, lights.upper, lights.lower);
  cairo_save(cr);
  // Maps x to 640 - x, so the left-hand lamps are drawn again on the right with their own colours.
  cairo_translate(cr, 640, 0);
  cairo_scale(cr, -1, 1);
  CornerLamps(cr, lights.upper_mirror, lights.lower_mirror);
  cairo_restore(cr);
  const char* bet_text[3] = {"1BET", "2BET", "3BET"};
  for (int i = 0; i < 3; ++i)
    LabelLamp(cr, kBet[i], bet_text[i], 12, {1.0, 0.55, 0.15}, lights.bet[i]);
  LabelLamp(cr, kStart, "START", 16, {0.35, 1.0, 0.45}, lights.start);
  LabelLamp(cr, kInsert, "INSERT", 11, {1.0, 0.80, 0.25}, lights.insert);
}

// Carries the name of the full picture even when CutLit calls it; the cut then gets its own path.
Picture Cabinet(const Lights& lights) {
  Canvas canvas(640, 480);
  DrawCabinet(canvas.cr(), lights);
  return FinishPicture(canvas, NuvoPath("wak.bmp"), Keying::kOpaque);
}

// Paints the entire cabinet for one small piece. That is slow, but the background around the lamp
// matches the full picture.
Picture CutLit(const Lights& lights, const Rect& r, const std::string& path) {
  return CropPicture(Cabinet(lights), path, r.x, r.y, r.w, r.h);
}

// The data panel: labels left of the points where the game prints the
// eight values.
Picture DataPanel() {
  Canvas canvas(400, 36);
  cairo_t* cr = canvas.cr();
  VerticalGradientRect(cr, 0, 0, 400, 36, {0.05, 0.12, 0.18}, {0.02, 0.06, 0.10});
  cairo_rectangle(cr, 0.5, 0.5, 399, 35);
  SetColour(cr, {0.35, 0.75, 0.72});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  struct Label {
    const char* text;
    int value_x, value_y;
  };
  const Label labels[8] = {{"総回転", 180, 35}, {"BIG後", 180, 50},     {"BIG", 255, 35},
                           {"REG", 255, 50},    {"貯メダル", 320, 35},  {"景品", 320, 50},
                           {"所持金", 430, 35}, {"クレジット", 430, 50}};
  TextLook look;
  look.size = 9.5;
  look.bold = false;
  look.fill = {0.72, 0.90, 0.86};
  for (const Label& l : labels) {
    double w, h;
    TextSize(l.text, look, &w, &h);
    // The value points are in coordinates where this panel's corner is at (80, 30), hence the two
    // subtractions. Taking off the measured width makes the label end 4 pixels before its value:
    // for a value at x = 180, at 96 on the panel.
    TextAt(cr, l.text, l.value_x - 80 - 4 - w, l.value_y - 30 + 5.5, look);
  }
  for (int x : {124, 190, 255}) {
    // The half pixel centres the line on a pixel column; on a whole number it would be smeared
    // over two.
    cairo_move_to(cr, x + 0.5, 4);
    cairo_line_to(cr, x + 0.5, 32);
  }
  SetColour(cr, {0.35, 0.75, 0.72}, 0.5);
  cairo_stroke(cr);
  return FinishPicture(canvas, AnyPath("datamini.bmp"), Keying::kOpaque);
}

// A single picture with a spirit at the left, the text in the middle and four bubbles at the
// right, which grow from 2.5 to 4.9 as they climb.
Picture Loading() {
  Canvas canvas(340, 40);
  cairo_t* cr = canvas.cr();
  VerticalGradientRect(cr, 0, 0, 340, 40, colour::kDeepTeal, colour::kNight);
  RoundedRect(cr, 1.5, 1.5, 337, 37, 6);
  SetColour(cr, {0.45, 0.85, 0.80});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Spirit(cr, 28, 21, 28, 0, 0);
  TextLook look;
  look.size = 16;
  look.fill = colour::kMist;
  look.outline = colour::kNight;
  look.outline_width = 1.5;
  CentredText(cr, "霧沼譚 読み込み中…", 180, 20, look);
  for (int i = 0; i < 4; ++i) Bubble(cr, 300 + i * 9, 28 - i * 5, 2.5 + i * 0.8);
  return FinishPicture(canvas, AnyPath("load.bmp"), Keying::kOpaque);
}

}  // namespace

// The plain cabinet comes first, then the lamps colour by colour, the labelled lamps and the two
// separate panels.
PictureList DrawCabinetPictures() {
  PictureList out;
  out.push_back(Cabinet(Lights{}));
  static const char* kUpper[3] = {"lampu2.BMP", "lampu3.BMP", "lampu4.BMP"};
  static const char* kLower[3] = {"lamps2.BMP", "lamps3.BMP", "lamps4.BMP"};
  static const char* kUpperMirror[3] = {"lampu2_m.BMP", "lampu3_m.BMP", "lampu4_m.BMP"};
  // The extensions differ in case between these tables, which counts on a file system that tells
  // upper case from lower.
  static const char* kLowerMirror[3] = {"lamps2_m.bmp", "lamps3_m.bmp", "lamps4_m.bmp"};
  // Lamp colours start at 2, so c - 2 is the index into the name tables: colour 3 takes the second
  // name, lampu3.BMP.
  for (int c = 2; c <= 4; ++c) {
    Lights l;
    l.upper = c;
    out.push_back(CutLit(l, kUpperLamp, NuvoPath(kUpper[c - 2])));
    // Clears the lamp just used, so that each cut comes from a cabinet with a single light on.
    l = Lights{};
    l.lower = c;
    out.push_back(CutLit(l, kLowerLamp, NuvoPath(kLower[c - 2])));
    l = Lights{};
    l.upper_mirror = c;
    out.push_back(CutLit(l, kUpperLampMirror, NuvoPath(kUpperMirror[c - 2])));
    l = Lights{};
    l.lower_mirror = c;
    out.push_back(CutLit(l, kLowerLampMirror, NuvoPath(kLowerMirror[c - 2])));
  }
  static const char* kBetFiles[3] = {"bet1.bmp", "bet2.bmp", "bet3.bmp"};
  for (int i = 0; i < 3; ++i) {
    Lights l;
    l.bet[i] = true;
    out.push_back(CutLit(l, kBet[i], NuvoPath(kBetFiles[i])));
  }
  Lights start;
  start.start = true;
  out.push_back(CutLit(start, kStart, NuvoPath("start.bmp")));
  Lights insert;
  insert.insert = true;
  out.push_back(CutLit(insert, kInsert, NuvoPath("insert.bmp")));
  out.push_back(DataPanel());
  out.push_back(Loading());
  return out;
}

}  // namespace kirinuma::assets::art
