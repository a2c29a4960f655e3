#pragma once
// The loaded pictures behind their handles. Handles count up from 1 and are
// never given out twice, so a handle kept past ReleaseAll finds nothing
// rather than some later picture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/screen.h"

namespace kirinuma::platform {

class ImageStore {
 public:
  // The key colour of pictures loaded afterwards (levels clamped to 0..255).
  void SetKeyColor(int red, int green, int blue);
  // A handle (never 0), or -1 when the file is missing or undecodable, with
  // the reason in *error.
  int Load(const char* path, std::string* error);
  // Takes a picture decoded elsewhere (or made in memory) under the current key.
  int Adopt(DecodedImage&& image);
  void ReleaseAll();
  // Null for released and unknown handles.
  const Picture* Find(int handle) const;
  std::int64_t Bytes() const { return bytes_; }
  int count() const { return static_cast<int>(pictures_.size()); }

 private:
  std::uint32_t key_rgb_ = 0;
  int first_handle_ = 1;  // the handle of pictures_[0]
  std::vector<Picture> pictures_;
  std::int64_t bytes_ = 0;
};

}  // namespace kirinuma::platform
