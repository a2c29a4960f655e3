// Feeds arbitrary bytes to the Ogg Vorbis decoder, as the program does with
// a file that starts as an Ogg page. Every whole page's checksum is mended
// first: the decoder refuses a page whose checksum is wrong, and a mutation
// would otherwise never get past that.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_checks.h"

namespace {

void MendPageChecksums(std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  while (bytes.size() - at >= 27 && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    const std::size_t header = 27 + segments;
    if (bytes.size() - at - header < body) return;
    ogg_page page{bytes.data() + at, static_cast<long>(header), bytes.data() + at + header,
                  static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return 0;  // not taken for Ogg
  std::vector<std::uint8_t> bytes(data, data + size);
  MendPageChecksums(bytes);
  kirinuma::platform::DecodedSound sound;
  std::string error;
  const bool ok =
      kirinuma::platform::detail::DecodeOggVorbis(bytes.data(), bytes.size(), &sound, &error);
  kirinuma::fuzz::CheckSound(ok, sound, error);
  return 0;
}
