#include "platform/picture_load.h"

#include <utility>

#include "platform/image_decode.h"

namespace kirinuma::platform {

bool LoadPictureFile(const char* path, std::uint32_t key_rgb, Picture* out, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (path == nullptr || out == nullptr) {
    *error = "no path";
    return false;
  }
  Picture p;
  key_rgb &= 0xFFFFFF;
  p.key = PackRgb565((key_rgb >> 16) & 255, (key_rgb >> 8) & 255, key_rgb & 255);
  std::vector<std::uint8_t> own_alpha;  // made at the first pixel that is not opaque
  const auto size = [&](int w, int h) {
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
  };
  const auto row = [&](int y, const std::uint8_t* c) {
    std::uint16_t* out_row = p.pixels.data() + static_cast<size_t>(y) * p.width;
    for (int x = 0; x < p.width; ++x, c += 4) {
      std::uint16_t v = PackRgb565(c[0], c[1], c[2]);
      // The key is the file's own colour exactly: a colour that only the loss
      // of its low bits makes the key moves one step of blue (as MakePicture).
      if (v == p.key && ((std::uint32_t{c[0]} << 16) | (c[1] << 8) | c[2]) != key_rgb) v ^= 1;
      out_row[x] = v;
      if (c[3] != 255 && own_alpha.empty()) own_alpha.assign(p.pixels.size(), 255);
      if (!own_alpha.empty()) own_alpha[static_cast<size_t>(y) * p.width + x] = c[3];
    }
  };
  if (!ReadPictureRows(path, size, row, error)) return false;
  if (!ReadMaskOpacity(path, p.width, p.height, &p.alpha, error)) return false;
  if (p.alpha.empty()) p.alpha = std::move(own_alpha);
  FinishPicture(&p);
  *out = std::move(p);
  return true;
}

}  // namespace kirinuma::platform
