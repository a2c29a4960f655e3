#pragma once
// The sound half of the platform: sounds decoded whole at load and converted
// to the mixer's layout, one voice each, mixed by our own mixer on SDL's
// audio callback. Without a device it runs silent: loads still check their
// file, starts succeed, and every sound answers as silent.

#include <cstdint>
#include <memory>

namespace kirinuma::platform {

class DecodePool;

class Audio {
 public:
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the output device; -1 when there is none (the layer then runs
  // silent, answering every query as a silent sound would).
  int Open();
  // Closes the device and releases every sound.
  void Close();

  int LoadSoundFile(const char* path);
  // Decoding ahead: the sounds at these paths are decoded and converted on
  // the pool, and a later load of the same path takes the result, waiting
  // for it if need be; loads give the same handles, in the order they are
  // asked, as without.
  void PrepareSoundFiles(const char* const* paths, int count, DecodePool& pool);
  void DropPrepared();
  int prepared() const;  // decoded ahead and not loaded yet
  int StartSound(int sound, int mode, int from_start);
  int HaltSound(int sound);
  int QuerySoundPlaying(int sound);
  int ReleaseAllSounds();
  int HaltMusic();
  // Bytes of samples held by the loaded sounds.
  std::int64_t BytesInUse() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kirinuma::platform
