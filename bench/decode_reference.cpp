// The yardstick for the game's start-up: the libraries alone (SDL2_image,
// SDL's WAVE loader, vorbisfile, mpg123) decoding the same picture and sound
// files the game loads, masks included, one after another on one core, each
// into memory and freed. Run in the game folder; timed whole from outside
// (bench/startup.sh), so that its process start counts as the game's does.
#include <SDL.h>
#include <SDL_image.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "presentation/asset_table.h"

namespace {

namespace pr = kirinuma::presentation;

bool DecodePicture(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  if (s == nullptr) return false;
  SDL_FreeSurface(s);
  return true;
}

bool DecodeWave(const char* path) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(path, &spec, &data, &bytes) == nullptr) return false;
  SDL_FreeWAV(data);
  return true;
}

bool DecodeVorbis(const char* path) {
  OggVorbis_File vf;
  if (ov_fopen(path, &vf) != 0) return false;
  std::vector<char> pcm;
  char buffer[16384];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
    pcm.insert(pcm.end(), buffer, buffer + got);
  ov_clear(&vf);
  return got == 0 && !pcm.empty();
}

bool DecodeMp3(const char* path) {
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  if (mh == nullptr || mpg123_open(mh, path) != MPG123_OK) {
    mpg123_delete(mh);
    return false;
  }
  std::vector<unsigned char> pcm;
  unsigned char buffer[16384];
  size_t done = 0;
  int err;
  do {
    err = mpg123_read(mh, buffer, sizeof buffer, &done);
    pcm.insert(pcm.end(), buffer, buffer + done);
  } while (err == MPG123_OK || err == MPG123_NEW_FORMAT);
  mpg123_close(mh);
  mpg123_delete(mh);
  return err == MPG123_DONE && !pcm.empty();
}

bool DecodeSound(const char* path) {
  char magic[4] = {};
  if (std::FILE* f = std::fopen(path, "rb")) {
    if (std::fread(magic, 1, 4, f) != 4) magic[0] = 0;
    std::fclose(f);
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return DecodeWave(path);
  if (std::memcmp(magic, "OggS", 4) == 0) return DecodeVorbis(path);
  return DecodeMp3(path);
}

}  // namespace

int main() {
  mpg123_init();
  int files = 0, failed = 0;
  for (const pr::AssetEntry& e : pr::kPictureTable) {
    const std::string path(e.path);
    failed += !DecodePicture(path.c_str());
    ++files;
    const std::string mask = kirinuma::platform::AlphaMaskPath(path.c_str());
    if (std::filesystem::exists(mask)) {
      failed += !DecodePicture(mask.c_str());
      ++files;
    }
  }
  for (const pr::AssetEntry& e : pr::kSoundTable) {
    failed += !DecodeSound(std::string(e.path).c_str());
    ++files;
  }
  std::printf("decoded %d files, %d failed\n", files, failed);
  return failed == 0 ? 0 : 1;
}
