// Feeds arbitrary bytes to the picture loader as a picture file, and the
// same bytes as its alpha mask: it must answer yes or no, never crash; a
// refusal says why, and an accepted picture has the size its header gives.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_checks.h"
#include "platform/image_decode.h"
#include "platform/picture_header.h"

namespace {

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// SDL keeps its error message in a per-thread buffer made at the first
// error; making it here keeps it from counting as a leak of some input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_ClearError();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kirinuma::fuzz::Check;
  static const std::string dir = [] {
    char name[] = "/tmp/kirinuma_fuzz_XXXXXX";
    return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
  }();
  const std::string picture = dir + "/p.bmp";
  const std::string mask = dir + "/p_a.bmp";
  if (!WriteFile(picture, data, size) || !WriteFile(mask, data, size)) return 0;

  kirinuma::platform::DecodedImage image;
  std::string error;
  if (!kirinuma::platform::DecodeImageFile(picture.c_str(), &image, &error)) {
    Check(!error.empty(), "a refused picture gives a reason");
    return 0;
  }
  Check(image.width > 0 && image.height > 0 &&
            image.width * static_cast<long long>(image.height) <=
                kirinuma::platform::kMaxPicturePixels,
        "an accepted picture's size is within the cap");
  Check(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height,
        "one pixel per position");
  Check(image.rgb.size() == image.pixels.size(), "one colour per pixel");
  Check(image.alpha.empty() || image.alpha.size() == image.pixels.size(),
        "one opacity per pixel or none");
  // The cap is only as good as the header reader's agreement with the decoder.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  kirinuma::platform::PictureHeader header;
  Check(kirinuma::platform::ReadPictureHeader(rw, &header, &error),
        "an accepted picture has a header");
  SDL_RWclose(rw);
  Check(header.width == image.width && header.height == image.height,
        "the header's size is the decoded size");
  return 0;
}
