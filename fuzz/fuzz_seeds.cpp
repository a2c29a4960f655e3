// Writes the fuzzers' seed corpora, one folder per target, from the tests'
// own fixtures: small files of each kind the loaders read, a few hundred
// bytes to a few kilobytes, so that every run starts near valid input and
// runs fast.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/picture_fixtures.h"
#include "support/sound_fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace pic = kirinuma::testing::picture;
namespace snd = kirinuma::testing::sound;

// An empty vector means the fixture could not build its bytes. Nothing is written then, so no
// empty seed is left behind, and false goes back to the caller just as for a failed write.
bool Put(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "fuzz_seeds: could not make %s\n", name.c_str());
    return false;
  }
  return snd::WriteFile((dir / name).string(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path images = out / "image_decode_fuzz", waves = out / "wave_decode_fuzz",
                 oggs = out / "ogg_decode_fuzz", mp3s = out / "mp3_decode_fuzz";
  // The folders must stand before the first Put. Ones already there are no error, so a second run
  // into the same DIR works.
  for (const fs::path& dir : {images, waves, oggs, mp3s}) fs::create_directories(dir);

  // The &= below does not short-circuit: after a failure the later seeds are still written, and ok
  // stays false.
  bool ok = true;
  // One colour per pixel of the 4 by 3 pictures.
  const pic::Colours colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080,
                                0x102030, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x404040, 0xC0C0C0};
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    // One bit per pixel can tell only two colours apart, so that depth gets black and white.
    const pic::Colours two = {0xFFFFFF, 0,        0xFFFFFF, 0, 0,        0xFFFFFF,
                              0,        0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF, 0};
    ok &= Put(images, "bmp" + std::to_string(bits) + ".bmp",
              pic::Bmp(bits, 4, 3, bits == 1 ? two : colours));
  }
  // A BMP's version shows in its header's size: 12 is the core header, 40 the info header, 108 V4
  // and 124 V5.
  for (unsigned header : {12u, 40u, 108u, 124u})
    ok &= Put(images, "bmp_header" + std::to_string(header) + ".bmp",
              pic::BmpWithHeader(header, 4, 3, colours));
  ok &= Put(images, "bmp_top_down.bmp", pic::BmpWithHeader(40, 4, 3, colours, true));
  ok &= Put(images, "bmp_rle8.bmp", pic::RleBmp8(4, 3, colours));
  ok &= Put(images, "picture.png", pic::Png(4, 3, colours));
  ok &= Put(images, "picture.jpg", pic::Jpeg(8, 6, pic::Colours(48, 0x3080C0), 50));

  const snd::Samples mono = snd::Sine(400, 1, 8000, 500);
  const snd::Samples stereo = snd::Sine(300, 2, 11025, 441);
  ok &= Put(waves, "pcm16_stereo.wav", snd::WavPcm16(stereo, 11025, 2));
  ok &= Put(waves, "pcm8_mono.wav", snd::WavPcm8(mono, 8000, 1));
  ok &= Put(waves, "ima_adpcm.wav",
            snd::WavImaAdpcm(snd::Sine(snd::kImaFramesPerBlock, 1, 8000, 250), 8000));

  // 2205 frames at 22050 a second last a tenth of a second.
  ok &= Put(oggs, "mono.ogg", snd::EncodeOgg(snd::Sine(2205, 1, 22050, 441), 22050, 1, 0.0f));
  ok &= Put(oggs, "stereo.ogg", snd::EncodeOgg(snd::Sine(2205, 2, 22050, 441), 22050, 2, 0.0f));

  // At these rates an MP3 frame holds 576 samples per channel, so 2304 fill four.
  ok &= Put(mp3s, "mono.mp3", snd::EncodeMp3(snd::Sine(2304, 1, 16000, 500), 16000, 1, 32));
  ok &= Put(mp3s, "stereo.mp3", snd::EncodeMp3(snd::Sine(2304, 2, 22050, 441), 22050, 2, 48));
  SDL_Quit();
  return ok ? 0 : 1;
}
