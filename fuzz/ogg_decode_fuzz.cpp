// Feeds arbitrary bytes to the Ogg Vorbis decoder, as the program does with
// a file that starts as an Ogg page. Every whole page's checksum is mended
// first: the decoder refuses a page whose checksum is wrong, and a mutation
// would otherwise never get past that.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "support/ogg_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return 0;  // not taken for Ogg
  std::vector<std::uint8_t> bytes(data, data + size);
  kirinuma::testing::ogg::MendPageChecksums(bytes);
  kirinuma::platform::DecodedSound sound;
  std::string error;
  const bool ok =
      kirinuma::platform::detail::DecodeOggVorbis(bytes.data(), bytes.size(), &sound, &error);
  kirinuma::fuzz::CheckSound(ok, sound, error);
  return 0;
}
