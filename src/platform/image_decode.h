#pragma once
// Reads a picture file by its content (BMP of any depth, PNG, JPEG) into
// RGB565, with the alpha mask of a "_a" file beside it when there is one.

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // RGB565, row pitch = width
  std::vector<std::uint8_t> alpha;    // width x height opacities; empty without a mask
};

// False, with the reason in *error, when the file is missing or undecodable.
bool DecodeImageFile(const char* path, DecodedImage* out, std::string* error);

}  // namespace kirinuma::platform
