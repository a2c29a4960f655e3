#pragma once
// The drawing surface of one picture and what becomes of it: every picture
// is drawn with Cairo on an ARGB canvas and then turned into the 24-bit
// pixels of its BMP file, keyed (black where nothing was drawn), opaque, or
// with an alpha mask written beside it.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::assets::art {

// How the game draws a picture, which decides how its pixels are written.
enum class Keying {
  kOpaque,  // drawn whole and opaque; the canvas is filled edge to edge
  kMasked,  // drawn whole; the canvas's coverage becomes the "_a" mask
  kKeyed,   // drawn by cells with black as the key colour
};

struct Picture {
  std::string path;  // below the game directory, e.g. "img/dai/nuvo/wak.bmp"
  int width = 0;
  int height = 0;
  int cell_width = 0;              // for the contact sheet; 0 for a whole picture
  std::vector<std::uint8_t> rgb;   // 3 bytes per pixel, top row first
  std::vector<std::uint8_t> mask;  // 1 byte per pixel; empty without an "_a" file
};

// An ARGB32 Cairo surface and its context, cleared to transparent.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Converts the finished canvas. Keyed pixels whose coverage is below about
// 40% become pure black; every other keyed pixel keeps its full colour and is
// never pure black, so no hole opens inside a sprite.
Picture FinishPicture(Canvas& canvas, const std::string& path, Keying keying, int cell_width = 0);

// Copies a rectangle of a finished picture (the lit lamps are cut out of a
// lit cabinet).
Picture CropPicture(const Picture& source, const std::string& path, int x, int y, int width,
                    int height);

// The mask file's path: "_a" before the extension.
std::string MaskPath(const std::string& path);

// 24-bit BMP, bottom-up rows padded to four bytes. "" when written, else
// what failed and why.
std::string WriteBmp(const std::string& file, int width, int height, const std::uint8_t* rgb);
// The same for a grey mask of one byte per pixel.
std::string WriteGreyBmp(const std::string& file, int width, int height, const std::uint8_t* grey);

}  // namespace kirinuma::assets::art
