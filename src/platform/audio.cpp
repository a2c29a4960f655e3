#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/decode_pool.h"
#include "platform/platform.h"
#include "platform/sound_convert.h"
#include "platform/sound_decode.h"
#include "platform/sound_mixer.h"

namespace kirinuma::platform {
namespace {

// Our one output layout. SDL converts it to whatever the hardware takes, on
// the fly, so sounds converted at load never depend on the device.
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms

void FillBuffer(void* user, Uint8* stream, int len) {
  static_cast<SoundMixer*>(user)->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

// A sound in the mixer's layout, or none when it cannot be decoded.
struct ReadySound {
  bool ok = false;
  std::vector<std::int16_t> stereo;
};

ReadySound ReadSound(const char* path) {
  ReadySound ready;
  DecodedSound decoded;
  std::string error;
  if (!DecodeSoundFile(path, &decoded, &error)) return ready;
  ready.ok = true;
  ready.stereo = ConvertToStereo(std::move(decoded), kRate);
  return ready;
}

}  // namespace

struct Audio::Impl {
  SDL_AudioDeviceID device = 0;
  SoundMixer mixer;
  DecodedAhead<std::string, ReadySound> prepared;

  // Holds the audio thread off the mixer for one call. Without a device
  // there is no other thread.
  struct Lock {
    SDL_AudioDeviceID device;
    explicit Lock(SDL_AudioDeviceID d) : device(d) {
      if (device != 0) SDL_LockAudioDevice(device);
    }
    ~Lock() {
      if (device != 0) SDL_UnlockAudioDevice(device);
    }
  };
};

Audio::Audio() : impl_(std::make_unique<Impl>()) {}

Audio::~Audio() {
  Close();
}

int Audio::Open() {
  if (impl_->device != 0) return 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = FillBuffer;
  want.userdata = &impl_->mixer;
  // No changes allowed: SDL converts to the hardware's format itself.
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return -1;
  }
  impl_->mixer.Prepare(have.samples);
  impl_->device = device;
  SDL_PauseAudioDevice(device, 0);
  return 0;
}

void Audio::Close() {
  if (impl_->device != 0) {
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  ReleaseAllSounds();
}

void Audio::PrepareSoundFiles(const char* const* paths, int count, DecodePool& pool) {
  PrepareSoundDecoding();
  for (int i = 0; i < count; ++i) {
    impl_->prepared.Prepare(
        paths[i], [path = std::string(paths[i])] { return ReadSound(path.c_str()); }, pool);
  }
}

void Audio::DropPrepared() {
  impl_->prepared.Clear();
}

int Audio::prepared() const {
  return impl_->prepared.size();
}

int Audio::LoadSoundFile(const char* path) {
  std::optional<ReadySound> ahead = impl_->prepared.Take(path ? path : "");
  ReadySound ready = ahead ? std::move(*ahead) : ReadSound(path);
  if (!ready.ok) return -1;
  // Silent: the sound is checked but nothing needs its samples.
  if (impl_->device == 0) ready.stereo.assign(2, 0);
  Impl::Lock lock(impl_->device);
  return impl_->mixer.Add(std::move(ready.stereo));
}

int Audio::StartSound(int sound, int mode, int from_start) {
  if (mode != kPlayOnce && mode != kPlayLoop) return -1;
  Impl::Lock lock(impl_->device);
  // Without a device a started sound is silent at once, as it would be
  // after playing to its end.
  if (impl_->device == 0) return impl_->mixer.Playing(sound) < 0 ? -1 : 0;
  return impl_->mixer.Start(sound, mode == kPlayLoop, from_start != 0);
}

int Audio::HaltSound(int sound) {
  Impl::Lock lock(impl_->device);
  return impl_->mixer.Halt(sound);
}

int Audio::QuerySoundPlaying(int sound) {
  Impl::Lock lock(impl_->device);
  return impl_->mixer.Playing(sound);
}

int Audio::ReleaseAllSounds() {
  DropPrepared();
  std::vector<std::vector<std::int16_t>> freed;
  {
    Impl::Lock lock(impl_->device);
    freed = impl_->mixer.TakeAll();
  }
  return 0;  // the samples are freed here, outside the lock
}

std::int64_t Audio::BytesInUse() const {
  Impl::Lock lock(impl_->device);
  return impl_->mixer.bytes();
}

// The game never starts a music player, so there is none to stop.
int Audio::HaltMusic() {
  return 0;
}

}  // namespace kirinuma::platform
