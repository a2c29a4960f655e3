#pragma once
// Edits to an Ogg file's pages for tests and the Ogg fuzzer: the decoder
// refuses a page whose checksum is wrong, so an edited page needs its
// checksum mended to reach the decoder at all.

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kirinuma::testing::ogg {

// Calls edit(page start, header length, body length) for each whole page from
// the start, up to the first that is not one.
template <typename Edit>
void ForEachPage(std::vector<std::uint8_t>& bytes, Edit edit) {
  std::size_t at = 0;
  while (bytes.size() - at >= 27 && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    const std::size_t header = 27 + segments;
    if (bytes.size() - at - header < body) return;
    edit(at, header, body);
    at += header + body;
  }
}

inline void MendPageChecksums(std::vector<std::uint8_t>& bytes) {
  ForEachPage(bytes, [&](std::size_t at, std::size_t header, std::size_t body) {
    ogg_page page{bytes.data() + at, static_cast<long>(header), bytes.data() + at + header,
                  static_cast<long>(body)};
    ogg_page_checksum_set(&page);
  });
}

// Every page given another stream serial number, checksums mended.
inline void SetStreamSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
  ForEachPage(bytes, [&](std::size_t at, std::size_t, std::size_t) {
    for (int i = 0; i < 4; ++i) bytes[at + 14 + i] = (serial >> (8 * i)) & 255;
  });
  MendPageChecksums(bytes);
}

}  // namespace kirinuma::testing::ogg
