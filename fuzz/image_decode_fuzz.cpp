// Feeds arbitrary bytes to the picture loader as a picture file, and the
// same bytes as its alpha mask: it must answer yes or no, never crash.
#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/image_decode.h"

// SDL keeps its error message in a per-thread buffer made at the first
// error; making it here keeps it from counting as a leak of some input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_ClearError();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    char name[] = "/tmp/kirinuma_fuzz_XXXXXX";
    return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
  }();
  const std::string picture = dir + "/p.bmp";
  const std::string mask = dir + "/p_a.bmp";
  for (const std::string& path : {picture, mask}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  kirinuma::platform::DecodedImage image;
  std::string error;
  if (kirinuma::platform::DecodeImageFile(picture.c_str(), &image, &error)) {
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
      __builtin_trap();
    if (!image.alpha.empty() && image.alpha.size() != image.pixels.size()) __builtin_trap();
  }
  return 0;
}
