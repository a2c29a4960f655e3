#include "platform/sound_decode.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/byte_order.h"
#include "platform/sound_decoders.h"

namespace kirinuma::platform {
namespace detail {
namespace {

struct WavFree {
  void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

std::int16_t FromFloat(float v) {
  if (!(v > -1.0f)) return -32768;  // also NaN
  if (v >= 1.0f) return 32767;
  return static_cast<std::int16_t>(v * 32767.0f);
}

// SDL allocates what a chunk claims before it reads it, so a few bytes
// claiming a 2 GB chunk would have it allocate 2 GB: every chunk up to the
// sound data must fit in the file.
bool ChunksFit(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 12;  // after "RIFF", its size and "WAVE"
  while (size - at >= 8) {
    const std::uint32_t length = Le32(data + at + 4);
    if (length > size - at - 8) return false;
    if (std::memcmp(data + at, "data", 4) == 0) return true;
    at += 8 + length + (length & 1);  // chunks are padded to even lengths
    if (at > size) return true;       // the pad byte of the last chunk cut off
  }
  return true;
}

}  // namespace

bool DecodeWave(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error) {
  if (size < 12 || !ChunksFit(data, size)) {
    *error = "WAVE: a chunk runs past the end of the file";
    return false;
  }
  PrepareSoundDecoding();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec spec;
  Uint8* raw = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &raw, &bytes) == nullptr) {
    *error = std::string("WAVE: ") + SDL_GetError();
    return false;
  }
  std::unique_ptr<Uint8, WavFree> hold(raw);
  int width = SDL_AUDIO_BITSIZE(spec.format) / 8;
  if (!RateAndChannelsTaken(spec.freq, spec.channels) || width == 0) {
    *error = "WAVE: unsupported rate or channel count (" + std::to_string(spec.freq) + " Hz, " +
             std::to_string(spec.channels) + " channels)";
    return false;
  }
  std::size_t count = bytes / width;
  count -= count % spec.channels;
  if (count == 0 || LongerThanTaken(count / spec.channels, spec.freq)) {
    *error = "WAVE: no samples or too many";
    return false;
  }
  out->rate = spec.freq;
  out->channels = spec.channels;
  out->samples.resize(count);
  std::int16_t* dst = out->samples.data();
  // SDL hands PCM over as 8-bit unsigned, 16-bit, 32-bit (24-bit widened) or
  // float, and the ADPCM and law formats already as 16-bit.
  switch (spec.format) {
    case AUDIO_U8:
      for (std::size_t i = 0; i < count; ++i)
        dst[i] = static_cast<std::int16_t>((raw[i] - 128) << 8);
      break;
    case AUDIO_S8:
      for (std::size_t i = 0; i < count; ++i)
        dst[i] = static_cast<std::int16_t>(static_cast<std::int8_t>(raw[i]) * 256);
      break;
    case AUDIO_S16LSB:
      std::memcpy(dst, raw, count * 2);
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        for (std::size_t i = 0; i < count; ++i)
          dst[i] = static_cast<std::int16_t>(SDL_Swap16(dst[i]));
      break;
    case AUDIO_S32LSB:
      for (std::size_t i = 0; i < count; ++i) {
        std::int32_t v;
        std::memcpy(&v, raw + i * 4, 4);
        dst[i] = static_cast<std::int16_t>(SDL_SwapLE32(v) >> 16);
      }
      break;
    case AUDIO_F32LSB:
      for (std::size_t i = 0; i < count; ++i) {
        float v;
        std::memcpy(&v, raw + i * 4, 4);
        dst[i] = FromFloat(SDL_SwapFloatLE(v));
      }
      break;
    default:
      *error = "WAVE: unexpected sample format";
      return false;
  }
  return true;
}

}  // namespace detail

namespace {

// No sound file of the game comes near this; a larger one is not a sound.
constexpr long kMaxFileBytes = 256L << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>* bytes, std::string* error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) {
    *error = std::string("cannot open ") + path;
    return false;
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) {
    *error = std::string("cannot read ") + path;
    return false;
  }
  long size = std::ftell(file.get());
  if (size < 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    *error = std::string("cannot read ") + path + " (not a file, or too large)";
    return false;
  }
  bytes->resize(static_cast<std::size_t>(size));
  if (size > 0 && std::fread(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) {
    *error = std::string("cannot read ") + path;
    return false;
  }
  return true;
}

bool StartsWith(const std::vector<std::uint8_t>& b, std::size_t at, const char* magic) {
  std::size_t n = std::strlen(magic);
  return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

}  // namespace

void PrepareSoundDecoding() {
  // A cut-off file must fail rather than play its first part. Set only when
  // it is not, so that decodes on other threads only ever read it.
  const char* truncation = SDL_GetHint(SDL_HINT_WAVE_TRUNCATION);
  if (truncation == nullptr || std::strcmp(truncation, "verystrict") != 0)
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  detail::PrepareMp3Decoding();
}

bool DecodeSoundFile(const char* path, DecodedSound* out, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  *out = DecodedSound{};
  if (path == nullptr) {
    *error = "no path";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  bool ok;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    ok = detail::DecodeWave(bytes.data(), bytes.size(), out, error);
  } else if (StartsWith(bytes, 0, "OggS")) {
    ok = detail::DecodeOggVorbis(bytes.data(), bytes.size(), out, error);
  } else if (detail::Mp3FirstFrame(bytes.data(), bytes.size()) != std::string::npos) {
    ok = detail::DecodeMp3(bytes.data(), bytes.size(), out, error);
  } else {
    *error = "not a WAVE, Ogg Vorbis or MP3 file";
    ok = false;
  }
  if (!ok) {
    *error = std::string(path) + ": " + *error;
    *out = DecodedSound{};
  }
  return ok;
}

}  // namespace kirinuma::platform
