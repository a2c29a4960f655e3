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

// What every decoder takes: the rates and channel counts of real sound files,
// and at most kMaxDecodedSamples once made stereo at the mixer's 44.1 kHz
// (about 25 minutes, more than any sound of the game by far), whatever the
// file's own rate. Past them a hostile header would make the load allocate
// gigabytes: the conversion at load resamples a 1 Hz sound 44100-fold.
inline constexpr int kLowestRate = 1000;
inline constexpr int kHighestRate = 384000;
inline constexpr int kMostChannels = 8;
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{1} << 27;

inline bool RateAndChannelsTaken(long rate, int channels) {
  return rate >= kLowestRate && rate <= kHighestRate && channels >= 1 && channels <= kMostChannels;
}
inline bool LongerThanTaken(std::uint64_t frames, long rate) {
  if (frames > 8 * std::uint64_t{kMaxDecodedSamples}) return true;  // and no overflow below
  return frames * (44100 * 2) >
         std::uint64_t{kMaxDecodedSamples} * static_cast<std::uint64_t>(rate);
}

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
