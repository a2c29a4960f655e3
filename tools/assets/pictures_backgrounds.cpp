// The display window's backdrop: the marsh at twilight ("bg"), the three
// scrolling layers over it and the BIG's underwater panorama ("bg2").

#include <cmath>
#include <functional>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBandPeriod = 480;
// The lower layers show only their top rows in the window.
constexpr int kBandRows = 58;

// A scrolling layer: the tile is drawn three times, shifted by a period to
// either side, so that what leaves one edge comes in at the other; the tile
// is then repeated, which makes column x + 480 equal column x.
Picture Band(const char* file, int height, int rows,
             const std::function<void(cairo_t*)>& draw_tile) {
  Canvas tile(kBandPeriod, height);
  cairo_t* cr = tile.cr();
  cairo_rectangle(cr, 0, 0, kBandPeriod, rows);
  cairo_clip(cr);
  for (int offset : {-kBandPeriod, 0, kBandPeriod}) {
    cairo_save(cr);
    cairo_translate(cr, offset, 0);
    draw_tile(cr);
    cairo_restore(cr);
  }
  cairo_surface_flush(tile.surface());
  Canvas band(2 * kBandPeriod, height);
  for (int copy = 0; copy < 2; ++copy) {
    cairo_set_source_surface(band.cr(), tile.surface(), copy * kBandPeriod, 0);
    cairo_paint(band.cr());
  }
  return FinishPicture(band, NuvoPath(file), Keying::kKeyed);
}

// A shaft of light from the surface, fading as it goes down.
void LightShaft(cairo_t* cr, double top_left, double top_right, double bottom_left,
                double bottom_right, double top, double bottom, double alpha) {
  cairo_move_to(cr, top_left, top);
  cairo_line_to(cr, top_right, top);
  cairo_line_to(cr, bottom_right, bottom);
  cairo_line_to(cr, bottom_left, bottom);
  cairo_close_path(cr);
  cairo_pattern_t* shaft = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(shaft, 0, colour::kMist, alpha);
  AddStop(shaft, 1, colour::kMist, 0.0);
  cairo_set_source(cr, shaft);
  cairo_fill(cr);
  cairo_pattern_destroy(shaft);
}

void Marsh(cairo_t* cr) {
  // sky
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 78);
  AddStop(sky, 0, {0.16, 0.12, 0.30});
  AddStop(sky, 0.6, colour::kDusk);
  AddStop(sky, 1, Mix(colour::kDusk, colour::kEmber, 0.6));
  cairo_set_source(cr, sky);
  cairo_rectangle(cr, 0, 0, 480, 78);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  Glow(cr, 350, 78, 70, colour::kEmber, 0.6);
  // far shore: low hills and a treeline
  cairo_move_to(cr, 0, 78);
  for (int x = 0; x <= 480; x += 8) {
    const double y = 66 - 6 * std::sin(x * 0.013) - 4 * std::sin(x * 0.047 + 1) -
                     3 * std::fabs(std::sin(x * 0.21));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, 480, 78);
  cairo_close_path(cr);
  SetColour(cr, {0.10, 0.14, 0.20});
  cairo_fill(cr);
  // water
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 78, 0, 255);
  AddStop(water, 0, Mix(colour::kTeal, colour::kEmber, 0.25));
  AddStop(water, 0.15, colour::kTeal);
  AddStop(water, 0.6, colour::kDeepTeal);
  AddStop(water, 1, {0.03, 0.10, 0.12});
  cairo_set_source(cr, water);
  cairo_rectangle(cr, 0, 78, 480, 177);
  cairo_fill(cr);
  cairo_pattern_destroy(water);
  // the sunset's reflection and light shafts under the surface
  Rng rng(0xB6);
  for (int i = 0; i < 9; ++i) {
    const double y = 82 + i * 5;
    const double half = 40 - i * 3.5;
    cairo_move_to(cr, 350 - half, y);
    cairo_line_to(cr, 350 + half, y);
    SetColour(cr, colour::kEmber, 0.35 - i * 0.03);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 6; ++i) {
    const double x = 40 + i * 80 + rng.Uniform(-20, 20);
    LightShaft(cr, x - 10, x + 12, x + 20, x + 60, 80, 255, 0.16);
  }
  // mist on the surface
  for (int i = 0; i < 18; ++i) {
    cairo_save(cr);
    cairo_translate(cr, rng.Uniform(0, 480), rng.Uniform(60, 92));
    cairo_scale(cr, 5, 1);
    cairo_arc(cr, 0, 0, rng.Uniform(5, 10), 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, colour::kMist, 0.12);
    cairo_fill(cr);
  }
  // lotus stems hanging down from the surface, and a silt bed
  for (int i = 0; i < 7; ++i) {
    const double x = 20 + i * 70 + rng.Uniform(-15, 15);
    cairo_move_to(cr, x, 80);
    cairo_curve_to(cr, x + 8, 140, x - 8, 200, x + 4, 255);
    SetColour(cr, {0.08, 0.26, 0.22}, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 0, 255);
  for (int x = 0; x <= 480; x += 10) cairo_line_to(cr, x, 238 - 6 * std::sin(x * 0.02));
  cairo_line_to(cr, 480, 255);
  cairo_close_path(cr);
  SetColour(cr, {0.10, 0.16, 0.12});
  cairo_fill(cr);
}

// The back layer: dark reed beds far off.
void FarReeds(cairo_t* cr) {
  Rng rng(0x52);
  for (int i = 0; i < 34; ++i) {
    const double x = i * 14 + rng.Uniform(0, 10);
    Reed(cr, x, 60, rng.Uniform(20, 54), rng.Uniform(-6, 6), {0.06, 0.22, 0.20});
  }
  cairo_move_to(cr, 0, 58);
  for (int x = 0; x <= 480; x += 8) cairo_line_to(cr, x, 46 + 4 * std::sin(x * 2 * kPi / 160));
  cairo_line_to(cr, 480, 58);
  cairo_close_path(cr);
  SetColour(cr, {0.05, 0.16, 0.15});
  cairo_fill(cr);
}

// The front layer: lotus leaves, flowers and near reeds.
void NearPlants(cairo_t* cr) {
  Rng rng(0x7A);
  for (int i = 0; i < 10; ++i) {
    const double x = i * 48 + rng.Uniform(0, 20);
    Reed(cr, x, 62, rng.Uniform(30, 58), rng.Uniform(-8, 8), {0.16, 0.40, 0.26});
  }
  for (int i = 0; i < 6; ++i) {
    const double x = 30 + i * 80 + rng.Uniform(-10, 10);
    LotusLeaf(cr, x, 50 + rng.Uniform(-4, 4), rng.Uniform(22, 32), rng.Uniform(6, 9),
              colour::kLeaf);
    if (i % 2 == 0) LotusFlower(cr, x + 14, 44, 12);
  }
}

// The upper layer: fireflies and thin wisps of mist over the water.
void Fireflies(cairo_t* cr) {
  Rng rng(0xF1);
  for (int i = 0; i < 10; ++i) {
    const double x = rng.Uniform(0, 480), y = rng.Uniform(10, 90);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 30, y - 5, x + 60, y + 5, x + 90, y);
    SetColour(cr, Mix(colour::kMist, colour::kTeal, 0.3));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 18; ++i) {
    const double x = rng.Uniform(0, 480), y = rng.Uniform(8, 240);
    KeyedDot(cr, x, y, 3.2, Scale(colour::kFirefly, 0.7),
             Mix(colour::kFirefly, colour::kWhite, 0.6));
  }
}

Picture Panorama() {
  Canvas canvas(640, 255);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, 255);
  AddStop(water, 0, {0.20, 0.55, 0.55});
  AddStop(water, 0.5, colour::kDeepTeal);
  AddStop(water, 1, {0.02, 0.08, 0.12});
  cairo_set_source(cr, water);
  cairo_paint(cr);
  cairo_pattern_destroy(water);
  Rng rng(0xB2);
  // light from the surface
  for (int i = 0; i < 10; ++i) {
    const double x = i * 68 + rng.Uniform(-10, 10);
    LightShaft(cr, x, x + 24, x + 46, x + 90, 0, 255, 0.22);
  }
  // a sunken shrine gate far off, and hills of silt with water weed
  cairo_save(cr);
  cairo_translate(cr, 420, 150);
  SetColour(cr, {0.18, 0.30, 0.34});
  cairo_rectangle(cr, -44, -40, 10, 84);
  cairo_rectangle(cr, 34, -40, 10, 84);
  cairo_rectangle(cr, -50, -28, 100, 7);
  cairo_fill(cr);
  cairo_move_to(cr, -62, -42);
  cairo_curve_to(cr, -20, -36, 20, -36, 62, -42);
  cairo_line_to(cr, 58, -50);
  cairo_curve_to(cr, 20, -44, -20, -44, -58, -50);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 0, 255);
  for (int x = 0; x <= 640; x += 10)
    cairo_line_to(cr, x, 214 - 14 * std::sin(x * 0.011) - 6 * std::sin(x * 0.05));
  cairo_line_to(cr, 640, 255);
  cairo_close_path(cr);
  SetColour(cr, {0.14, 0.22, 0.16});
  cairo_fill(cr);
  for (int i = 0; i < 30; ++i) {
    const double x = rng.Uniform(0, 640);
    Reed(cr, x, 250, rng.Uniform(30, 80), rng.Uniform(-10, 10),
         Mix(colour::kMarsh, colour::kDeepTeal, rng.Uniform(0, 0.6)));
  }
  for (int i = 0; i < 25; ++i)
    Bubble(cr, rng.Uniform(0, 640), rng.Uniform(10, 200), rng.Uniform(1.5, 4), 0.7);
  return FinishPicture(canvas, NuvoPath("bg2.bmp"), Keying::kOpaque);
}

}  // namespace

PictureList DrawBackgrounds() {
  PictureList out;
  {
    Canvas canvas(480, 255);
    Marsh(canvas.cr());
    out.push_back(FinishPicture(canvas, NuvoPath("bg.BMP"), Keying::kOpaque));
  }
  out.push_back(Band("bg-s-480.bmp", 255, kBandRows, NearPlants));
  out.push_back(Band("bg-s2-480.bmp", 255, kBandRows, FarReeds));
  out.push_back(Band("bg-u-440.bmp", 255, 255, Fireflies));
  out.push_back(Panorama());
  return out;
}

}  // namespace kirinuma::assets::art
