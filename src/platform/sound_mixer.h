#pragma once
// The mixer behind Audio: every loaded sound is one voice of interleaved
// stereo 16-bit samples at the device's rate, played once or looped, summed
// and clipped into the device's buffer.
//
// Not locked itself: Audio calls every member under the audio device's lock,
// and Mix runs on the audio thread. Mix allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kirinuma::platform {

class SoundMixer {
 public:
  // The most sounds held at once; a further load is refused.
  static constexpr int kMaxSounds = 4096;

  SoundMixer();

  // The largest buffer Mix fills in one go; larger requests are split.
  // Call before the audio thread runs.
  void Prepare(int max_frames);

  // A handle (never 0), or -1 when kMaxSounds are held or there are no samples.
  int Add(std::vector<std::int16_t> stereo);
  // 0, or -1 for a handle that is not held. from_start rewinds first; without
  // it a silent sound goes on from where it stopped.
  int Start(int handle, bool loop, bool from_start);
  int Halt(int handle);
  // 1 playing, 0 silent, -1 not held.
  int Playing(int handle) const;
  // Stops and hands back every sound, so that the caller frees them outside
  // the lock; their handles are never given out again.
  std::vector<std::vector<std::int16_t>> TakeAll();
  int held() const { return static_cast<int>(sounds_.size()); }
  // Bytes of samples held.
  std::int64_t bytes() const;

  // The audio thread: fills frames stereo frames.
  void Mix(std::int16_t* out, int frames);

 private:
  struct Voice {
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
    std::size_t pos = 0;  // next frame to play
    bool playing = false;
    bool loop = false;
  };
  Voice* Find(int handle);
  const Voice* Find(int handle) const;
  void MixChunk(std::int16_t* out, int frames);

  std::vector<Voice> sounds_;
  int first_handle_ = 1;  // handle of sounds_[0]
  std::vector<std::int32_t> sum_;
};

}  // namespace kirinuma::platform
