#pragma once
// Encoders for the three sound formats the game reads, from interleaved
// 16-bit stereo at 44.1 kHz. Each gives the whole file in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::assets::snd {

// RIFF WAVE, PCM 16-bit.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int channels, int rate);

// Ogg Vorbis through libvorbisenc; `serial` fixes the stream's serial number
// so the bytes are the same on every run.
bool EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, std::uint32_t serial,
               std::vector<std::uint8_t>* out, std::string* error);

// MP3 through libmp3lame, with the LAME tag that carries the encoder delay
// and padding, so a decoder that honours it gives back exactly these samples.
bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int rate,
               std::vector<std::uint8_t>* out, std::string* error);

}  // namespace kirinuma::assets::snd
