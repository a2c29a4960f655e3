/*
 * Keeps loaded sounds as voices and sums the playing ones into 16-bit stereo output. Add hands out
 * consecutive handles, which Find turns back into indexes for Start, Halt and Playing. Those calls
 * only set flags and positions; Mix later reads them, advances each playing voice and clears the
 * flag of one that ends.
 */
#include "platform/sound_mixer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kirinuma::platform {

SoundMixer::SoundMixer() {
  sounds_.reserve(kMaxSounds);
  Prepare(4096);
}

// The floor of 256 frames keeps sum_ from being empty, since Mix would never advance with a chunk
// of zero.
void SoundMixer::Prepare(int max_frames) {
  sum_.assign(static_cast<std::size_t>(std::max(max_frames, 256)) * 2, 0);
}

int SoundMixer::Add(std::vector<std::int16_t> stereo) {
  if (held() >= kMaxSounds || stereo.size() < 2) return -1;
  // Leaves room for a full set of handles below the int limit, so first_handle_ + held() cannot
  // overflow here or in TakeAll.
  if (first_handle_ > std::numeric_limits<int>::max() - kMaxSounds) return -1;
  Voice v;
  v.frames = stereo.size() / 2;
  v.samples = std::move(stereo);
  // Reserved at construction: the audio thread never sees the vector move.
  sounds_.push_back(std::move(v));
  return first_handle_ + held() - 1;
}

SoundMixer::Voice* SoundMixer::Find(int handle) {
  // Widened before subtracting, so even an extreme negative handle cannot overflow.
  long long i = static_cast<long long>(handle) - first_handle_;
  if (i < 0 || i >= held()) return nullptr;
  return &sounds_[static_cast<std::size_t>(i)];
}

const SoundMixer::Voice* SoundMixer::Find(int handle) const {
  return const_cast<SoundMixer*>(this)->Find(handle);
}

int SoundMixer::Start(int handle, bool loop, bool from_start) {
  Voice* v = Find(handle);
  if (v == nullptr) return -1;
  // A voice that played to its end has pos == frames and must rewind even without from_start, or
  // MixChunk would find nothing left to play.
  if (from_start || v->pos >= v->frames) v->pos = 0;
  v->loop = loop;
  v->playing = true;
  return 0;
}

int SoundMixer::Halt(int handle) {
  Voice* v = Find(handle);
  if (v == nullptr) return -1;
  v->playing = false;
  return 0;
}

int SoundMixer::Playing(int handle) const {
  const Voice* v = Find(handle);
  if (v == nullptr) return -1;
  return v->playing ? 1 : 0;
}

std::int64_t SoundMixer::bytes() const {
  std::int64_t total = 0;
  for (const Voice& v : sounds_)
    total += static_cast<std::int64_t>(v.samples.size() * sizeof v.samples[0]);
  return total;
}

std::vector<std::vector<std::int16_t>> SoundMixer::TakeAll() {
  std::vector<std::vector<std::int16_t>> out;
  out.reserve(sounds_.size());
  for (Voice& v : sounds_) out.push_back(std::move(v.samples));
  // With handles 1 to 3 held, this moves first_handle_ to 4, so Find rejects the old ones.
  first_handle_ += held();
  sounds_.clear();
  return out;
}

void SoundMixer::Mix(std::int16_t* out, int frames) {
  int chunk = static_cast<int>(sum_.size() / 2);
  while (frames > 0) {
    int n = std::min(frames, chunk);
    MixChunk(out, n);
    out += n * 2;
    frames -= n;
  }
}

void SoundMixer::MixChunk(std::int16_t* out, int frames) {
  std::int32_t* sum = sum_.data();
  std::fill(sum, sum + frames * 2, 0);
  for (Voice& v : sounds_) {
    if (!v.playing) continue;
    std::size_t done = 0, want = static_cast<std::size_t>(frames);
    while (done < want) {
      // Add refuses sounds under one frame, so n is at least 1 and a short loop still makes
      // progress.
      std::size_t n = std::min(want - done, v.frames - v.pos);
      const std::int16_t* src = v.samples.data() + v.pos * 2;
      std::int32_t* dst = sum + done * 2;
      for (std::size_t i = 0; i < n * 2; ++i) dst[i] += src[i];
      done += n;
      v.pos += n;
      if (v.pos == v.frames) {
        // A loop goes straight on with its first frame, in the same buffer.
        if (v.loop) {
          v.pos = 0;
        } else {
          v.playing = false;
          break;
        }
      }
    }
  }
  // Clipping waits until all voices are in. Even 4096 voices at -32768 sum to -134217728, well
  // within 32 bits.
  for (int i = 0; i < frames * 2; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
}

}  // namespace kirinuma::platform
