#pragma once
// The three decoders behind DecodeSoundFile, each over a whole file held in
// memory. Each returns false with the reason in *error; none trusts the
// file's own claims beyond what the bytes hold.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound_decode.h"

namespace kirinuma::platform::detail {

// More than any sound of the game by far (about 25 minutes of 44.1 kHz
// stereo); keeps a hostile header from making us allocate gigabytes.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{1} << 27;

bool DecodeWave(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error);
bool DecodeOggVorbis(const std::uint8_t* data, std::size_t size, DecodedSound* out,
                     std::string* error);
bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error);

// Where the MPEG audio frames start: after an ID3v2 tag when there is one.
// npos when no valid MPEG audio frame header stands there.
std::size_t Mp3FirstFrame(const std::uint8_t* data, std::size_t size);

}  // namespace kirinuma::platform::detail
