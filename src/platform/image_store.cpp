/*
 * Keeps loaded pictures in a vector and names them by handle, a handle being first_handle_ plus
 * the index. Load takes a result decoded ahead if path and key colour both match, and otherwise
 * decodes on the spot; both ways, like Adopt, end in Keep, which stores the picture and counts its
 * bytes. ReleaseAll empties the vector and moves first_handle_ past the handles given out.
 */
#include "platform/image_store.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "platform/decode_pool.h"
#include "platform/picture_load.h"

namespace kirinuma::platform {

void ImageStore::SetKeyColor(int red, int green, int blue) {
  // Packed as 0xRRGGBB after clamping, so 300, 0, -5 gives 0xFF0000.
  key_rgb_ = (static_cast<std::uint32_t>(std::clamp(red, 0, 255)) << 16) |
             (static_cast<std::uint32_t>(std::clamp(green, 0, 255)) << 8) |
             static_cast<std::uint32_t>(std::clamp(blue, 0, 255));
}

void ImageStore::Prepare(const char* const* paths, int count, DecodePool& pool) {
  PreparePictureDecoding();
  for (int i = 0; i < count; ++i) {
    prepared_.Prepare(
        {paths[i], key_rgb_},
        [path = std::string(paths[i]), key = key_rgb_] {
          Decoded d;
          d.ok = LoadPictureFile(path.c_str(), key, &d.picture, &d.error);
          return d;
        },
        pool);
  }
}

int ImageStore::Load(const char* path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (std::optional<Decoded> d = prepared_.Take({path ? path : "", key_rgb_})) {
    if (!d->ok) {
      *error = std::move(d->error);
      return -1;
    }
    error->clear();
    return Keep(std::move(d->picture));
  }
  Picture picture;
  if (!LoadPictureFile(path, key_rgb_, &picture, error)) return -1;
  return Keep(std::move(picture));
}

int ImageStore::Adopt(DecodedImage&& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return -1;
  }
  return Keep(MakePicture(std::move(image), key_rgb_));
}

int ImageStore::Keep(Picture&& picture) {
  // After two thousand million loads, start again at 1 rather than overflow.
  if (first_handle_ > INT_MAX - 1 - count()) {
    ReleaseAll();
    first_handle_ = 1;
  }
  pictures_.push_back(std::move(picture));
  bytes_ += pictures_.back().Bytes();
  return first_handle_ + count() - 1;
}

void ImageStore::ReleaseAll() {
  DropPrepared();
  // Must come before the clear, which sets count() to 0. With handles 1 to 3 given out, the next
  // picture gets 4.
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
