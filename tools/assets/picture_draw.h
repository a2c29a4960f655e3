#pragma once
// Shapes shared by the pictures: the palette, text through Pango, the reel
// numbers, the marsh's creatures and plants. Everything takes a Cairo
// context and draws at the given place; nothing here keeps state.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace kirinuma::assets::art {

struct Rgb {
  double r, g, b;
};

// One palette for the whole machine: twilight over a misty marsh.
namespace colour {
inline constexpr Rgb kNight{0.03, 0.07, 0.11};     // deepest water, cabinet shadow
inline constexpr Rgb kDeepTeal{0.05, 0.20, 0.24};  // water in the depths
inline constexpr Rgb kTeal{0.10, 0.42, 0.44};      // water
inline constexpr Rgb kMarsh{0.20, 0.45, 0.26};     // reeds and leaves
inline constexpr Rgb kLeaf{0.32, 0.62, 0.30};      // lit leaves
inline constexpr Rgb kMist{0.80, 0.90, 0.88};      // mist
inline constexpr Rgb kDusk{0.30, 0.22, 0.45};      // twilight sky
inline constexpr Rgb kEmber{0.96, 0.55, 0.32};     // the last of the sunset
inline constexpr Rgb kGold{0.98, 0.78, 0.28};      // warm metal, odd numbers' rim
inline constexpr Rgb kRed{0.86, 0.16, 0.14};       // odd numbers
inline constexpr Rgb kBlue{0.16, 0.40, 0.88};      // even numbers
inline constexpr Rgb kSilver{0.88, 0.92, 0.96};    // cool metal, even numbers' rim
inline constexpr Rgb kFirefly{0.85, 0.98, 0.45};   // fireflies
inline constexpr Rgb kLotus{0.93, 0.55, 0.66};     // lotus flowers
inline constexpr Rgb kFrame{0.16, 0.18, 0.24};     // cabinet metal
inline constexpr Rgb kWhite{1.0, 1.0, 1.0};
}  // namespace colour

// The three lamp colours 2, 3 and 4: blue, gold, red.
Rgb LampColour(int colour);

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A soft round glow: colour at the centre fading to nothing at radius.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
void VerticalGradientRect(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);

// Keyed pictures cannot blend, so their lights are hard-edged.
// A four-pointed sparkle: two crossed strokes.
void Sparkle(cairo_t* cr, double x, double y, double arm, double width, Rgb c);
// A dot with a bright core.
void KeyedDot(cairo_t* cr, double x, double y, double r, Rgb outer, Rgb core);
// Clips to one cell of a sheet, two pixels in from its edges, which keeps the
// key colour round every cell.
void ClipToCell(cairo_t* cr, double x0, double w, double h);

// A small deterministic generator: the same picture on every run.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform(double lo, double hi);  // [lo, hi)

 private:
  std::uint64_t state_;
};

// Text through Pango with the Japanese gothic font. size is the em in pixels;
// the text is centred on (cx, cy) by its ink box.
struct TextLook {
  double size = 16;
  bool bold = true;
  Rgb fill = colour::kWhite;
  Rgb outline = colour::kNight;
  double outline_width = 0;   // 0: no outline
  double letter_spacing = 0;  // pixels
};
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look);
// Left edge at x, vertical centre of the ink at cy; returns the ink width.
double TextAt(cairo_t* cr, const std::string& text, double x, double cy, const TextLook& look);
// The ink box of a text at this look, for layout.
void TextSize(const std::string& text, const TextLook& look, double* width, double* height);
// Adds the outline of a text to the current path, its ink box scaled to the
// given height and centred on (cx, cy); returns the resulting width.
double TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double height,
                bool bold);

// A reel number 1..9 in one of six animation frames: odd warm (red and
// gold), even cool (blue and silver), big, bold and outlined.
void ReelNumber(cairo_t* cr, int number, double cx, double cy, double height, int frame);

// Creatures; "left" means facing (and swimming) to the left.
void Fish(cairo_t* cr, double cx, double cy, double length, bool left, Rgb body, Rgb fin);
void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
void Firefly(cairo_t* cr, double cx, double cy, double r, double glow);
void Shrimp(cairo_t* cr, double cx, double cy, double size, bool left);
void Tadpole(cairo_t* cr, double cx, double cy, double size, double wiggle);
void Frog(cairo_t* cr, double cx, double cy, double size, double kick);
void Turtle(cairo_t* cr, double cx, double cy, double size);
void Eel(cairo_t* cr, double x0, double cy, double length, double wave, bool left);

// Plants.
void LotusLeaf(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c);
void LotusFlower(cairo_t* cr, double cx, double cy, double size);
void Reed(cairo_t* cr, double x, double base_y, double height, double sway, Rgb c);

// The mascot, a little marsh spirit ("nuvota"), and the elder spirit
// ("nuvokami"). size is the body's height; mood: 0 calm, 1 joy, 2 sorrow,
// 3 asleep.
void Spirit(cairo_t* cr, double cx, double cy, double size, int mood, double phase);
void ElderSpirit(cairo_t* cr, double cx, double cy, double size, int mood, double phase);

// A craggy rock spire whose peak is at (cx, top), widening to width at bottom.
void RockSpire(cairo_t* cr, double cx, double top, double bottom, double width);

// Seven-segment digit 0..9 in a cell of w x h with its top-left at (x, y);
// -1 draws every segment (the unlit windows of the cabinet).
void SevenSegment(cairo_t* cr, double x, double y, double w, double h, int digit, Rgb lit,
                  bool glow);

}  // namespace kirinuma::assets::art
