// Loading sounds: decoding a 3-minute Ogg Vorbis and MP3 file whole against
// the decoders' own speed (decoding into a buffer that is thrown away), the
// conversion to the mixer's layout, and the cost of mixing a device buffer,
// ours against SDL2_mixer's on the same device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/sound_convert.h"
#include "platform/sound_decode.h"
#include "platform/sound_decoders.h"
#include "platform/sound_mixer.h"
#include "support/sound_fixtures.h"

namespace {

namespace fx = kirinuma::testing::sound;
using kirinuma::platform::ConvertToStereo;
using kirinuma::platform::DecodedSound;
using kirinuma::platform::DecodeSoundFile;
using kirinuma::platform::SoundMixer;

// Shared by the fixtures, the conversion target and both devices, so the timings compare like with
// like. Three minutes at this rate are 180 * 44100 = 7,938,000 frames.
constexpr int kRate = 44100;
constexpr int kSeconds = 180;

// Music-like enough for the encoders: a few drifting tones and some noise.
fx::Samples Music() {
  // Interleaved stereo, two samples a frame: 15,876,000 samples, about 32 MB before encoding.
  fx::Samples s(static_cast<size_t>(kSeconds) * kRate * 2);
  // A fixed seed gives the encoders the same noise on each run.
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 600);
  for (size_t i = 0; i < s.size() / 2; ++i) {
    double t = static_cast<double>(i) / kRate;
    // The tones peak at 5000 + 3000 = 8000 and the noise has a deviation of 600, which leaves wide
    // headroom below 32767 for the narrowing cast.
    double v = 5000 * std::sin(2 * M_PI * (220 + 20 * std::sin(t)) * t) +
               3000 * std::sin(2 * M_PI * 660 * t) * std::sin(2 * M_PI * 0.5 * t) + noise(rng);
    s[2 * i] = static_cast<std::int16_t>(v);
    // Noise of its own keeps the right channel from being a plain scaled copy of the left.
    s[2 * i + 1] = static_cast<std::int16_t>(0.8 * v + noise(rng));
  }
  return s;
}

// Holds each encoded stream twice: as a file for DecodeSoundFile and as bytes for the libraries
// alone, so both sides decode identical data.
struct Fixtures {
  std::string ogg, mp3;
  fx::Bytes ogg_bytes, mp3_bytes;
  Fixtures() {
    std::string dir = "/tmp/kirinuma-sound-bench-" + std::to_string(::getpid());
    std::system(("mkdir -p " + dir).c_str());
    fx::Samples music = Music();
    ogg = dir + "/music.ogg";
    mp3 = dir + "/music.mp3";
    ogg_bytes = fx::EncodeOgg(music, kRate, 2, 0.4f);
    mp3_bytes = fx::EncodeMp3(music, kRate, 2, 192);
    fx::WriteFile(ogg, ogg_bytes);
    fx::WriteFile(mp3, mp3_bytes);
  }
};

const Fixtures& Files() {
  // Built on the first call and kept for the process. The callers fetch it before their timed
  // loops, so the slow synthesis and encoding stay out of the measurements.
  static Fixtures f;
  return f;
}

void DecodeWhole(benchmark::State& state, const std::string& path) {
  size_t frames = 0;
  for (auto _ : state) {
    DecodedSound out;
    std::string error;
    if (!DecodeSoundFile(path.c_str(), &out, &error)) state.SkipWithError(error.c_str());
    // Both fixtures are stereo, hence two samples a frame. The counter should come out near 180,
    // which shows that the file was decoded to its end.
    frames = out.samples.size() / 2;
    benchmark::DoNotOptimize(out.samples.data());
  }
  state.counters["seconds_of_sound"] = static_cast<double>(frames) / kRate;
}

void BM_DecodeSoundFile_Ogg(benchmark::State& state) {
  DecodeWhole(state, Files().ogg);
}
void BM_DecodeSoundFile_Mp3(benchmark::State& state) {
  DecodeWhole(state, Files().mp3);
}

// vorbisfile alone: from memory, into one small buffer.
using kirinuma::platform::detail::MemoryFile;
size_t MemRead(void* dst, size_t size, size_t n, void* src) {
  // Like fread, the callback reports whole items, so the byte count is divided by the item size.
  return static_cast<MemoryFile*>(src)->Read(dst, size * n) / size;
}
int MemSeek(void* src, ogg_int64_t off, int whence) {
  // vorbisfile expects fseek's answer, 0 or -1, and not the new position.
  return static_cast<MemoryFile*>(src)->Seek(off, whence) < 0 ? -1 : 0;
}
long MemTell(void* src) {
  return static_cast<long>(static_cast<MemoryFile*>(src)->pos);
}

void BM_VorbisfileAlone(benchmark::State& state) {
  const fx::Bytes& bytes = Files().ogg_bytes;
  static char buffer[1 << 16];
  for (auto _ : state) {
    MemoryFile m{bytes.data(), bytes.size()};
    OggVorbis_File vf;
    // The close callback is null because the bytes belong to the fixture; ov_clear then frees only
    // the decoder's own state.
    ov_open_callbacks(&m, &vf, nullptr, 0, {MemRead, MemSeek, nullptr, MemTell});
    int section;
    // Asks for little-endian, signed 16-bit samples. Each read overwrites the last, so no growing
    // output buffer is paid for; 0 at the end of the stream, or a negative error, stops the loop.
    while (ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section) > 0) {
    }
    benchmark::DoNotOptimize(buffer);
    ov_clear(&vf);
  }
}

void BM_Mpg123Alone(benchmark::State& state) {
  const fx::Bytes& bytes = Files().mp3_bytes;
  static unsigned char buffer[1 << 16];
  mpg123_init();
  for (auto _ : state) {
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_open_feed(mh);
    mpg123_feed(mh, bytes.data(), bytes.size());
    size_t done = 0;
    int err;
    // MPG123_NEW_FORMAT announces the format and is no end, so reading goes on. With the whole
    // stream fed at once, running out shows as MPG123_NEED_MORE, which ends the loop.
    while ((err = mpg123_read(mh, buffer, sizeof buffer, &done)) == MPG123_OK ||
           err == MPG123_NEW_FORMAT) {
    }
    benchmark::DoNotOptimize(buffer);
    mpg123_delete(mh);
  }
}

// The conversion at load: a copy at the mixer's rate, a resampling otherwise.
void BM_ConvertToStereo(benchmark::State& state) {
  DecodedSound sound;
  sound.rate = static_cast<int>(state.range(0));
  sound.channels = 2;
  // The length follows the input rate, so each case holds three minutes: 3,969,000 frames at
  // 22050, 8,640,000 at 48000.
  sound.samples = fx::Sine(sound.rate * kSeconds, 2, sound.rate, 440.0);
  for (auto _ : state) benchmark::DoNotOptimize(ConvertToStereo(sound, kRate).data());
}

// One device buffer (1024 frames) with n looping voices, as the callback runs it.
void BM_MixBuffer(benchmark::State& state) {
  SoundMixer mixer;
  std::vector<int> handles;
  // Lengths and pitches differ per voice, so the loops do not all wrap at the same moment: voice 2
  // has 44,294 frames at 300 Hz.
  for (int i = 0; i < state.range(0); ++i)
    handles.push_back(mixer.Add(fx::Sine(kRate + 97 * i, 2, kRate, 200.0 + 50 * i)));
  for (int h : handles) mixer.Start(h, true, true);
  std::vector<std::int16_t> out(2048);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}

// The same voices on a real SDL device (the disk driver writing to
// /dev/null as fast as it can): buffers mixed per second by our mixer on the
// audio callback, and by SDL2_mixer with one channel per sound.
std::atomic<long> g_buffers{0};

void OurCallback(void* user, Uint8* stream, int len) {
  // A stereo 16-bit frame takes 4 bytes, so a 4096-byte stream is 1024 frames.
  static_cast<SoundMixer*>(user)->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
  g_buffers.fetch_add(1, std::memory_order_relaxed);
}

// SDL2_mixer calls this once per mixed buffer, the counterpart of the count in OurCallback.
void CountPostMix(void*, Uint8*, int) {
  g_buffers.fetch_add(1, std::memory_order_relaxed);
}

// Must run before the audio subsystem starts, since SDL reads the driver's name then. Zero delay
// removes the real-time pacing, leaving mixing speed as the limit.
void UseFastDisk() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
}

void Report(benchmark::State& state, long buffers, double seconds) {
  state.counters["buffers_per_s"] = buffers / seconds;
  // For example, 50,000 buffers in 1 s give 20 us each; the floor of 1 avoids dividing by zero
  // when none was mixed.
  state.counters["us_per_buffer"] = seconds * 1e6 / std::max(1L, buffers);
}

void BM_DeviceOurMixer(benchmark::State& state) {
  UseFastDisk();
  SoundMixer mixer;
  for (int i = 0; i < state.range(0); ++i)
    mixer.Start(mixer.Add(fx::Sine(kRate + 97 * i, 2, kRate, 200.0 + 50 * i)), true, true);
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = OurCallback;
  want.userdata = &mixer;
  // Passing no obtained spec makes SDL convert to the device's format if needed, so the callback
  // keeps the layout that its division by 4 relies on. The device opens paused.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (dev == 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  long buffers = 0;
  double seconds = 0;
  for (auto _ : state) {
    g_buffers = 0;
    auto t0 = std::chrono::steady_clock::now();
    SDL_PauseAudioDevice(dev, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Pausing takes the device's lock, so no callback is still mixing when the count is read.
    SDL_PauseAudioDevice(dev, 1);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    buffers += g_buffers;
  }
  // Closing ends the callbacks before the mixer they point to goes out of scope.
  SDL_CloseAudioDevice(dev);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Report(state, buffers, seconds);
}

void BM_DeviceSdlMixer(benchmark::State& state) {
  UseFastDisk();
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    state.SkipWithError(Mix_GetError());
    return;
  }
  int n = static_cast<int>(state.range(0));
  // SDL2_mixer starts with 8 channels, too few for the 27-voice case.
  Mix_AllocateChannels(n);
  std::vector<fx::Samples> data;
  std::vector<Mix_Chunk*> chunks;
  for (int i = 0; i < n; ++i) {
    data.push_back(fx::Sine(kRate + 97 * i, 2, kRate, 200.0 + 50 * i));
    // The chunk borrows these samples without copying, so data must outlive it; the length is in
    // bytes, two per sample.
    chunks.push_back(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data.back().data()),
                                       static_cast<Uint32>(data.back().size() * 2)));
  }
  Mix_Pause(-1);
  for (int i = 0; i < n; ++i) Mix_PlayChannel(i, chunks[i], -1);
  Mix_SetPostMix(CountPostMix, nullptr);
  long buffers = 0;
  double seconds = 0;
  for (auto _ : state) {
    // Mix_Pause stops the channels and not the device, so the hook also counts between iterations;
    // the reset drops those buffers.
    g_buffers = 0;
    auto t0 = std::chrono::steady_clock::now();
    Mix_Resume(-1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Mix_Pause(-1);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    buffers += g_buffers;
  }
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Report(state, buffers, seconds);
}

BENCHMARK(BM_DecodeSoundFile_Ogg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisfileAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSoundFile_Mp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpg123Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToStereo)->Arg(44100)->Arg(22050)->Arg(48000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(27);
// Each iteration sleeps half a second, so two suffice, and wall time is used because the sleeping
// thread burns almost no CPU.
BENCHMARK(BM_DeviceOurMixer)->Arg(8)->Arg(27)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DeviceSdlMixer)->Arg(8)->Arg(27)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
