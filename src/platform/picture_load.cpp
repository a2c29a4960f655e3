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
    const std::uint16_t key = p.key;
    bool opaque = true;
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t r = c[4 * x], g = c[4 * x + 1], b = c[4 * x + 2];
      const auto v = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      // The key is the file's own colour exactly: a colour that only the loss
      // of its low bits makes the key moves one step of blue (as MakePicture).
      const bool twin = v == key && ((r << 16) | (g << 8) | b) != key_rgb;
      out_row[x] = static_cast<std::uint16_t>(v ^ twin);
      opaque &= c[4 * x + 3] == 255;
    }
    if (opaque && own_alpha.empty()) return;
    if (own_alpha.empty()) own_alpha.assign(p.pixels.size(), 255);
    std::uint8_t* a = own_alpha.data() + static_cast<size_t>(y) * p.width;
    for (int x = 0; x < p.width; ++x) a[x] = c[4 * x + 3];
  };
  if (!ReadPictureRows(path, size, row, error)) return false;
  if (!ReadMaskOpacity(path, p.width, p.height, &p.alpha, error)) return false;
  if (p.alpha.empty()) p.alpha = std::move(own_alpha);
  FinishPicture(&p);
  *out = std::move(p);
  return true;
}

}  // namespace kirinuma::platform
