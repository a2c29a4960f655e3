#pragma once
// Frames of the 16-bit screen as PNG files: each RGB565 pixel written as
// 8-bit RGB with its bits repeated into the low ones (31 -> 255), and read
// back to the very same 16-bit value, so a stored frame compares exactly.

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::testing {

struct Frame565 {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;  // row pitch = width
};

// The 8-bit levels a 16-bit pixel shows.
void Rgb565ToRgb(std::uint16_t pixel, int* red, int* green, int* blue);

// False with the reason in *error.
bool WriteFramePng(const std::string& path, const std::uint16_t* pixels, int width, int height,
                   std::string* error);
// Any PNG, its levels cut to 5, 6 and 5 bits. False with the reason in *error.
bool ReadFramePng(const std::string& path, Frame565* frame, std::string* error);

}  // namespace kirinuma::testing
