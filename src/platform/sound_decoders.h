#pragma once
// The three decoders behind DecodeSoundFile, each over a whole file held in
// memory. Each returns false with the reason in *error; none trusts the
// file's own claims beyond what the bytes hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sound_decode.h"

namespace kirinuma::platform::detail {

// More than any sound of the game by far (about 25 minutes of 44.1 kHz
// stereo); keeps a hostile header from making us allocate gigabytes.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{1} << 27;

// A file held in memory, read and sought through the decoders' callbacks.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  std::size_t Read(void* dst, std::size_t n) {
    n = std::min(n, size - pos);
    std::memcpy(dst, data + pos, n);
    pos += n;
    return n;
  }
  // The new position, or -1 (and no move) outside the file.
  std::int64_t Seek(std::int64_t offset, int whence) {
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? static_cast<std::int64_t>(pos)
                        : whence == SEEK_END ? static_cast<std::int64_t>(size)
                                             : -1;
    if (base < 0) return -1;
    std::int64_t to = base + offset;
    if (to < 0 || to > static_cast<std::int64_t>(size)) return -1;
    pos = static_cast<std::size_t>(to);
    return to;
  }
};

bool DecodeWave(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error);
bool DecodeOggVorbis(const std::uint8_t* data, std::size_t size, DecodedSound* out,
                     std::string* error);
bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error);

// Where the MPEG audio frames start: after an ID3v2 tag when there is one.
// npos when no valid MPEG audio frame header stands there.
std::size_t Mp3FirstFrame(const std::uint8_t* data, std::size_t size);

}  // namespace kirinuma::platform::detail
