#pragma once
// The loaded pictures behind their handles. Handles count up from 1 and are
// never given out twice, so a handle kept past ReleaseAll finds nothing
// rather than some later picture.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/decode_pool.h"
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
  // Decoding ahead: the pictures at these paths are decoded on the pool,
  // under the current key colour, and a later Load of the same path takes
  // the result, waiting for it if need be. Loads give the same handles and
  // reasons, in the order they are asked, as without; a load of any other
  // path, or under another key colour, decodes as it always did. A path
  // still waiting to be loaded is not decoded twice.
  void Prepare(const char* const* paths, int count, DecodePool& pool);
  // Forgets what was decoded ahead and not yet loaded.
  void DropPrepared() { prepared_.Clear(); }
  int prepared() const { return prepared_.size(); }
  // Takes a picture decoded elsewhere (or made in memory) under the current key.
  int Adopt(DecodedImage&& image);
  void ReleaseAll();
  // Null for released and unknown handles.
  const Picture* Find(int handle) const;
  std::int64_t Bytes() const { return bytes_; }
  int count() const { return static_cast<int>(pictures_.size()); }

 private:
  struct Decoded {
    bool ok = false;
    Picture picture;
    std::string error;
  };
  // A picture decoded ahead is the same only under the same key colour.
  using PreparedKey = std::pair<std::string, std::uint32_t>;
  int Keep(Picture&& picture);

  std::uint32_t key_rgb_ = 0;
  DecodedAhead<PreparedKey, Decoded> prepared_;
  int first_handle_ = 1;  // the handle of pictures_[0]
  std::vector<Picture> pictures_;
  std::int64_t bytes_ = 0;
};

}  // namespace kirinuma::platform
