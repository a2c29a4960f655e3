// Feeds arbitrary bytes to the WAVE decoder, as the program does with a file
// that starts as RIFF WAVE.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_ClearError();  // SDL's per-thread error buffer, made once here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return 0;  // the program would not take it for a WAVE file
  kirinuma::platform::DecodedSound sound;
  std::string error;
  const bool ok = kirinuma::platform::detail::DecodeWave(data, size, &sound, &error);
  kirinuma::fuzz::CheckSound(ok, sound, error);
  return 0;
}
