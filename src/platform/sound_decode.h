#pragma once
// Decodes a sound file by its content: RIFF WAVE, Ogg Vorbis or MP3.

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::platform {

struct DecodedSound {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, at the file's own rate
};

// False, with the reason in *error, when the file is missing, truncated or
// of no format we read.
bool DecodeSoundFile(const char* path, DecodedSound* out, std::string* error);

// What the decoders share, set up once by the thread that loads, before any
// decode runs on another thread. Decodes call it too; again it does nothing.
void PrepareSoundDecoding();

}  // namespace kirinuma::platform
