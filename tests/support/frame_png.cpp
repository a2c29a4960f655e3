/*
 * Turns RGB565 pixel buffers into PNG files and back through libpng's png_image interface. Both
 * directions pass through a packed buffer of three bytes a pixel: writing widens every pixel with
 * Rgb565ToRgb, and reading drops the added bits again. A failure returns false with the path and
 * libpng's message in *error.
 */
#include "support/frame_png.h"

#include <png.h>

#include <cstring>

namespace kirinuma::testing {

void Rgb565ToRgb(std::uint16_t p, int* red, int* green, int* blue) {
  // The top bits refill the low ones, so shifting right by the same amount gives the level back:
  // red 16 becomes 128 | 4 = 132, and 132 >> 3 is 16 again.
  const int r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  *red = (r << 3) | (r >> 2);
  *green = (g << 2) | (g >> 4);
  *blue = (b << 3) | (b >> 2);
}

bool WriteFramePng(const std::string& path, const std::uint16_t* pixels, int width, int height,
                   std::string* error) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    int r, g, b;
    Rgb565ToRgb(pixels[i], &r, &g, &b);
    rgb[i * 3] = static_cast<std::uint8_t>(r);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(g);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(b);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
    *error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}

bool ReadFramePng(const std::string& path, Frame565* frame, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = "cannot read " + path + ": " + image.message;
    return false;
  }
  // Set only now, since the begin call fills in the file's own format, and PNG_IMAGE_SIZE below
  // depends on it. The zeroed buffer also serves as a black background for pixels with alpha.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    *error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  frame->width = static_cast<int>(image.width);
  frame->height = static_cast<int>(image.height);
  frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
  for (size_t i = 0; i < frame->pixels.size(); ++i) {
    const int r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    frame->pixels[i] = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }
  return true;
}

}  // namespace kirinuma::testing
