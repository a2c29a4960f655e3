// Feeds arbitrary bytes to the MP3 decoder, as the program does with a file
// whose first frame header (after an ID3v2 tag, if any) is valid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace detail = kirinuma::platform::detail;
  if (detail::Mp3FirstFrame(data, size) == std::string::npos) return 0;  // not taken for MP3
  kirinuma::platform::DecodedSound sound;
  std::string error;
  const bool ok = detail::DecodeMp3(data, size, &sound, &error);
  kirinuma::fuzz::CheckSound(ok, sound, error);
  return 0;
}
