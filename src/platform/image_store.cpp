#include "platform/image_store.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "platform/decode_pool.h"
#include "platform/picture_load.h"

namespace kirinuma::platform {

void ImageStore::SetKeyColor(int red, int green, int blue) {
  key_rgb_ = (static_cast<std::uint32_t>(std::clamp(red, 0, 255)) << 16) |
             (static_cast<std::uint32_t>(std::clamp(green, 0, 255)) << 8) |
             static_cast<std::uint32_t>(std::clamp(blue, 0, 255));
}

void ImageStore::Prepare(const char* const* paths, int count, DecodePool& pool) {
  PreparePictureDecoding();
  for (int i = 0; i < count; ++i) {
    // Told twice, decoded once.
    const bool pending = std::any_of(prepared_.begin(), prepared_.end(), [&](const Prepared& p) {
      return p.path == paths[i] && p.key_rgb == key_rgb_;
    });
    if (pending) continue;
    auto task = std::make_shared<std::packaged_task<Decoded()>>(
        [path = std::string(paths[i]), key = key_rgb_] {
          Decoded d;
          d.ok = LoadPictureFile(path.c_str(), key, &d.picture, &d.error);
          return d;
        });
    prepared_.push_back(Prepared{paths[i], key_rgb_, task->get_future()});
    pool.Submit([task] { (*task)(); });
  }
}

int ImageStore::Load(const char* path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  const std::string wanted = path ? path : "";
  auto it = std::find_if(prepared_.begin(), prepared_.end(),
                         [&](const Prepared& p) { return p.path == wanted; });
  if (it != prepared_.end()) {
    Prepared taken = std::move(*it);
    prepared_.erase(it);
    if (taken.key_rgb == key_rgb_) {
      try {
        Decoded d = taken.result.get();
        if (!d.ok) {
          *error = std::move(d.error);
          return -1;
        }
        error->clear();
        return Keep(std::move(d.picture));
      } catch (const std::future_error&) {
        // Dropped before it ran: decoded here instead.
      }
    }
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
