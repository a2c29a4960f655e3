/*
 * Turns a finished Cairo canvas into plain RGB pixels, with a coverage mask where asked, and
 * writes such pixels as 24-bit BMP files. FinishPicture reads the surface and makes a Picture, and
 * CropPicture can cut a smaller one out of it. Both BMP writers share WriteBmp24, which lays out
 * headers and rows and asks a callback for each pixel.
 */
#include "picture_canvas.h"

#include <algorithm>

#include "file_write.h"

namespace kirinuma::assets::art {

// The surface member is declared before the context, so it is initialised first and cairo_create
// receives a surface that already exists.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

namespace {

// Below this coverage a keyed pixel is left to the background.
constexpr int kKeyedCoverage = 100;

}  // namespace

Picture FinishPicture(Canvas& canvas, const std::string& path, Keying keying, int cell_width) {
  // Cairo may hold back drawing; without the flush the bytes read below could be out of date.
  cairo_surface_flush(canvas.surface());
  const int w = canvas.width(), h = canvas.height();
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  Picture picture;
  picture.path = path;
  picture.width = w;
  picture.height = h;
  picture.cell_width = cell_width;
  // Everything starts black with mask 0, so a pixel skipped in the loop needs no further write.
  picture.rgb.assign(static_cast<size_t>(w) * h * 3, 0);
  if (keying == Keying::kMasked) picture.mask.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const int a = static_cast<int>(p >> 24);
      int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
          b = static_cast<int>(p & 0xFF);
      const size_t i = static_cast<size_t>(y) * w + x;
      if (keying == Keying::kKeyed && a < kKeyedCoverage) continue;
      if (a == 0) continue;
      // With alpha 128 a stored red of 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 has been
      // skipped above, so the division is defined. An opaque picture keeps the premultiplied
      // value, which is the colour as seen over black.
      if (keying != Keying::kOpaque && a < 255) {
        // Cairo keeps colours premultiplied; the file wants them whole.
        r = std::min(255, (r * 255 + a / 2) / a);
        g = std::min(255, (g * 255 + a / 2) / a);
        b = std::min(255, (b * 255 + a / 2) / a);
      }
      // Pure black is the key colour, so drawn black is lifted to 1, 1, 1 to stay visible.
      if (keying == Keying::kKeyed && r == 0 && g == 0 && b == 0) r = g = b = 1;
      picture.rgb[i * 3] = static_cast<std::uint8_t>(r);
      picture.rgb[i * 3 + 1] = static_cast<std::uint8_t>(g);
      picture.rgb[i * 3 + 2] = static_cast<std::uint8_t>(b);
      if (keying == Keying::kMasked) picture.mask[i] = static_cast<std::uint8_t>(a);
    }
  }
  return picture;
}

// Parts of the rectangle outside the source stay black. Only colours are carried over: the result
// has an empty mask and cell_width 0.
Picture CropPicture(const Picture& source, const std::string& path, int x, int y, int width,
                    int height) {
  Picture picture;
  picture.path = path;
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int row = 0; row < height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= source.height) continue;
    for (int col = 0; col < width; ++col) {
      const int sx = x + col;
      if (sx < 0 || sx >= source.width) continue;
      std::copy_n(&source.rgb[(static_cast<size_t>(sy) * source.width + sx) * 3], 3,
                  &picture.rgb[(static_cast<size_t>(row) * width + col) * 3]);
    }
  }
  return picture;
}

std::string MaskPath(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory, so "a.b/c" gives "a.b/c_a", while
  // "a/c.bmp" gives "a/c_a.bmp".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_a";
  return path.substr(0, dot) + "_a" + path.substr(dot);
}

namespace {

void PutLe(std::vector<std::uint8_t>& out, size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// pixel(x, y, bgr) fills the three bytes of one pixel in file order.
template <typename Pixel>
std::string WriteBmp24(const std::string& file, int width, int height, Pixel pixel) {
  // Rounds the row up to a multiple of four: width 5 needs 15 bytes and takes 16. The padding
  // bytes stay 0, as do the header fields not set below.
  const size_t row_bytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t image_bytes = row_bytes * height;
  std::vector<std::uint8_t> out(54 + image_bytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutLe(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  PutLe(out, 10, 54, 4);  // pixel data offset
  PutLe(out, 14, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, 18, static_cast<std::uint32_t>(width), 4);
  PutLe(out, 22, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
  PutLe(out, 26, 1, 2);                                   // planes
  PutLe(out, 28, 24, 2);                                  // bits per pixel
  PutLe(out, 34, static_cast<std::uint32_t>(image_bytes), 4);
  PutLe(out, 38, 2835, 4);  // 72 dpi
  PutLe(out, 42, 2835, 4);
  for (int y = 0; y < height; ++y) {
    // Picture row 0 goes to the end of the file and the last row directly after the 54 header
    // bytes.
    std::uint8_t* row = &out[54 + row_bytes * static_cast<size_t>(height - 1 - y)];
    for (int x = 0; x < width; ++x) pixel(x, y, row + 3 * x);
  }
  return WriteWholeFile(file, out.data(), out.size());
}

}  // namespace

std::string WriteBmp(const std::string& file, int width, int height, const std::uint8_t* rgb) {
  return WriteBmp24(file, width, height, [&](int x, int y, std::uint8_t* bgr) {
    const std::uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
    bgr[0] = p[2];
    bgr[1] = p[1];
    bgr[2] = p[0];
  });
}

std::string WriteGreyBmp(const std::string& file, int width, int height, const std::uint8_t* grey) {
  return WriteBmp24(file, width, height, [&](int x, int y, std::uint8_t* bgr) {
    bgr[0] = bgr[1] = bgr[2] = grey[static_cast<size_t>(y) * width + x];
  });
}

}  // namespace kirinuma::assets::art
