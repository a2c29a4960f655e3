#include "platform/image_store.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace kirinuma::platform {

void ImageStore::SetKeyColor(int red, int green, int blue) {
  key_rgb_ = (static_cast<std::uint32_t>(std::clamp(red, 0, 255)) << 16) |
             (static_cast<std::uint32_t>(std::clamp(green, 0, 255)) << 8) |
             static_cast<std::uint32_t>(std::clamp(blue, 0, 255));
}

int ImageStore::Load(const char* path, std::string* error) {
  DecodedImage image;
  if (!DecodeImageFile(path, &image, error)) return -1;
  return Adopt(std::move(image));
}

int ImageStore::Adopt(DecodedImage&& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return -1;
  }
  // After two thousand million loads, start again at 1 rather than overflow.
  if (first_handle_ > INT_MAX - 1 - count()) {
    ReleaseAll();
    first_handle_ = 1;
  }
  pictures_.push_back(MakePicture(std::move(image), key_rgb_));
  bytes_ += pictures_.back().Bytes();
  return first_handle_ + count() - 1;
}

void ImageStore::ReleaseAll() {
  first_handle_ += count();
  pictures_.clear();
  pictures_.shrink_to_fit();
  bytes_ = 0;
}

const Picture* ImageStore::Find(int handle) const {
  if (handle < first_handle_) return nullptr;
  long long index = static_cast<long long>(handle) - first_handle_;
  if (index >= count()) return nullptr;
  return &pictures_[static_cast<size_t>(index)];
}

}  // namespace kirinuma::platform
