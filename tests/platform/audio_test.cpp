// The mixer's voices, the conversion to the mixer's layout and the Audio
// layer with and without a device.
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/platform.h"
#include "platform/sound_convert.h"
#include "platform/sound_decode.h"
#include "platform/sound_mixer.h"
#include "support/sound_fixtures.h"

namespace kirinuma::platform {
namespace {

namespace fx = testing::sound;
using fx::RelativeError;
namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

// A stereo sound whose left sample at frame i is base + i and whose right
// is its negative: any output frame tells which frame of it played.
Samples Ramp(int frames, int base = 1) {
  Samples s(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<std::int16_t>(base + i);
    s[2 * i + 1] = static_cast<std::int16_t>(-(base + i));
  }
  return s;
}

// Mixes n frames in pieces of `piece` frames, as the device asks for them.
Samples MixFrames(SoundMixer& m, int n, int piece = 64) {
  Samples out(static_cast<size_t>(n) * 2);
  for (int at = 0; at < n; at += piece) m.Mix(out.data() + at * 2, std::min(piece, n - at));
  return out;
}

std::vector<int> Left(const Samples& s) {
  std::vector<int> l;
  for (size_t i = 0; i < s.size(); i += 2) l.push_back(s[i]);
  return l;
}

TEST(SoundMixerTest, OnceSoundPlaysItsFramesThenFallsSilent) {
  SoundMixer m;
  int h = m.Add(Ramp(100));
  ASSERT_GT(h, 0);
  EXPECT_EQ(m.Playing(h), 0);
  ASSERT_EQ(m.Start(h, false, true), 0);
  EXPECT_EQ(m.Playing(h), 1);
  Samples out = MixFrames(m, 250, 37);
  for (int i = 0; i < 250; ++i) {
    ASSERT_EQ(out[2 * i], i < 100 ? i + 1 : 0) << i;
    ASSERT_EQ(out[2 * i + 1], i < 100 ? -(i + 1) : 0) << i;
  }
  EXPECT_EQ(m.Playing(h), 0);
}

TEST(SoundMixerTest, LoopJoinsItsEndToItsBeginningWithNoFrameLostOrAdded) {
  SoundMixer m;
  int h = m.Add(Ramp(100));
  m.Start(h, true, true);
  // Odd piece sizes put the join at every place inside a device buffer.
  for (int piece : {1, 37, 100, 333}) {
    SCOPED_TRACE(piece);
    m.Start(h, true, true);
    std::vector<int> left = Left(MixFrames(m, 1000, piece));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(left[i], i % 100 + 1) << i;
    EXPECT_EQ(m.Playing(h), 1);
  }
}

TEST(SoundMixerTest, StartWhilePlayingRestartsFromTheBeginningOnOneVoice) {
  SoundMixer m;
  int h = m.Add(Ramp(100));
  m.Start(h, false, true);
  MixFrames(m, 30);
  m.Start(h, false, true);
  std::vector<int> left = Left(MixFrames(m, 120));
  // One voice: the restart replaces the sound, nothing is doubled.
  for (int i = 0; i < 120; ++i) ASSERT_EQ(left[i], i < 100 ? i + 1 : 0) << i;
}

TEST(SoundMixerTest, HaltSilencesAtOnceAndStartWithoutRewindGoesOn) {
  SoundMixer m;
  int h = m.Add(Ramp(100));
  m.Start(h, true, true);
  MixFrames(m, 40);
  EXPECT_EQ(m.Halt(h), 0);
  EXPECT_EQ(m.Playing(h), 0);
  EXPECT_EQ(Left(MixFrames(m, 20)), std::vector<int>(20, 0));
  EXPECT_EQ(m.Halt(h), 0);  // halting a silent sound is harmless
  m.Start(h, true, false);
  EXPECT_EQ(Left(MixFrames(m, 1))[0], 41);
  // Without rewinding, a start of a playing sound leaves it where it is.
  m.Start(h, true, false);
  EXPECT_EQ(Left(MixFrames(m, 1))[0], 42);
  // A once sound that has ended starts from its beginning either way.
  m.Start(h, false, false);
  MixFrames(m, 200);
  m.Start(h, false, false);
  EXPECT_EQ(Left(MixFrames(m, 1))[0], 1);
}

TEST(SoundMixerTest, VoicesAddUpAndClipAtTheSampleRange) {
  SoundMixer m;
  int a = m.Add(Samples(20, 20000));
  int b = m.Add(Samples(20, 20000));
  int c = m.Add(Samples{100, -100, 100, -100});
  m.Start(a, false, true);
  m.Start(c, false, true);
  Samples out = MixFrames(m, 3);
  EXPECT_EQ(out, (Samples{20100, 19900, 20100, 19900, 20000, 20000}));
  m.Start(b, false, true);
  m.Start(a, false, true);
  EXPECT_EQ(MixFrames(m, 1), (Samples{32767, 32767}));
  SoundMixer n;
  int d = n.Add(Samples(4, -30000));
  int e = n.Add(Samples(4, -30000));
  n.Start(d, false, true);
  n.Start(e, false, true);
  EXPECT_EQ(MixFrames(n, 1), (Samples{-32768, -32768}));
}

TEST(SoundMixerTest, HandlesAreNeverZeroAndNeverComeBackAfterRelease) {
  SoundMixer m;
  int a = m.Add(Ramp(10));
  int b = m.Add(Ramp(10));
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  m.Start(a, true, true);
  for (int bad : {0, -1, b + 1, 1 << 30}) {
    EXPECT_EQ(m.Start(bad, false, true), -1) << bad;
    EXPECT_EQ(m.Halt(bad), -1) << bad;
    EXPECT_EQ(m.Playing(bad), -1) << bad;
  }
  EXPECT_EQ(m.TakeAll().size(), 2u);
  EXPECT_EQ(m.Playing(a), -1);
  EXPECT_EQ(m.Start(b, false, true), -1);
  EXPECT_EQ(Left(MixFrames(m, 5)), std::vector<int>(5, 0));  // released sounds are quiet
  int c = m.Add(Ramp(10));
  EXPECT_GT(c, b);
  EXPECT_EQ(m.Playing(a), -1);
  EXPECT_EQ(m.Playing(c), 0);
  EXPECT_EQ(m.Add(Samples{}), -1);  // no frames, no sound
}

TEST(SoundMixerTest, RefusesSoundsBeyondItsLimit) {
  SoundMixer m;
  for (int i = 0; i < SoundMixer::kMaxSounds; ++i) ASSERT_GT(m.Add(Samples(2, 1)), 0);
  EXPECT_EQ(m.Add(Samples(2, 1)), -1);
  m.TakeAll();
  EXPECT_GT(m.Add(Samples(2, 1)), 0);
}

TEST(SoundMixerTest, BuffersLargerThanPreparedAreMixedInPieces) {
  SoundMixer m;
  m.Prepare(256);
  int h = m.Add(Ramp(3000));
  m.Start(h, false, true);
  std::vector<int> left = Left(MixFrames(m, 3100, 3100));
  for (int i = 0; i < 3100; ++i) ASSERT_EQ(left[i], i < 3000 ? i + 1 : 0) << i;
}

// --- Conversion to the mixer's layout -------------------------------------

DecodedSound Sound(int rate, int channels, Samples samples) {
  DecodedSound d;
  d.rate = rate;
  d.channels = channels;
  d.samples = std::move(samples);
  return d;
}

TEST(SoundConvertTest, SameRateKeepsStereoAndDoublesMono) {
  EXPECT_EQ(ConvertToStereo(Sound(44100, 2, {1, 2, 3, 4}), 44100), (Samples{1, 2, 3, 4}));
  EXPECT_EQ(ConvertToStereo(Sound(44100, 1, {5, -6, 7}), 44100), (Samples{5, 5, -6, -6, 7, 7}));
  // More channels are mixed down to one, on both sides.
  EXPECT_EQ(ConvertToStereo(Sound(44100, 3, {3, 6, 9, 0, 0, 30}), 44100), (Samples{6, 6, 10, 10}));
  EXPECT_TRUE(ConvertToStereo(Sound(44100, 0, {}), 44100).empty());
}

TEST(SoundConvertTest, ResamplingKeepsLengthPitchAndLevel) {
  struct Case {
    int from, channels, frames;
  } cases[] = {{22050, 1, 22050}, {48000, 2, 48000}, {11025, 2, 5000}, {32000, 1, 16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Samples out = ConvertToStereo(
        Sound(c.from, c.channels, fx::Sine(c.frames, c.channels, c.from, 441.0)), 44100);
    size_t frames = out.size() / 2;
    EXPECT_EQ(frames, static_cast<size_t>(std::llround(c.frames * 44100.0 / c.from)));
    // The same tone at the new rate, left side and (halved) right side.
    Samples want = fx::Sine(static_cast<int>(frames), 2, 44100, 441.0);
    if (c.channels == 1)
      for (size_t i = 0; i < frames; ++i) want[2 * i + 1] = want[2 * i];
    EXPECT_LT(RelativeError(out, want, 0, out.size()), 0.01);
  }
  // A constant stays constant, also across the ring's join.
  Samples flat = ConvertToStereo(Sound(22050, 1, Samples(1000, 1000)), 44100);
  for (std::int16_t v : flat) ASSERT_NEAR(v, 1000, 1);
}

TEST(SoundConvertTest, ResampledLoopStillJoinsWithoutAStep) {
  // A cosine, loud at the join; 440 Hz has whole periods in 0.1 s.
  auto tone = [](int frames, int rate, int channels) {
    Samples s;
    for (int i = 0; i < frames; ++i)
      s.insert(
          s.end(), channels,
          static_cast<std::int16_t>(std::lround(12000 * std::cos(2 * M_PI * 440.0 * i / rate))));
    return s;
  };
  Samples out = ConvertToStereo(Sound(22050, 1, tone(2205, 22050, 1)), 44100);
  Samples want = tone(4410, 44100, 2);
  ASSERT_EQ(out.size(), want.size());
  EXPECT_LT(RelativeError(out, want, 0, 64), 0.01);                // its beginning
  EXPECT_LT(RelativeError(out, want, out.size() - 64, 64), 0.01);  // and its end
}

// --- A looped MP3 through conversion and mixer -----------------------------

TEST(SoundLoopTest, LoopedMp3JoinsWithoutAGap) {
  std::string path = ::testing::TempDir() + "/snd-loop-" + std::to_string(::getpid()) + ".mp3";
  // 0.5 s of 440 Hz: whole periods, so the ideal loop is one endless sine.
  const int frames = 22050;
  ASSERT_TRUE(fx::WriteFile(path, fx::EncodeMp3(fx::Sine(frames, 2, 44100, 440.0), 44100, 2)));
  DecodedSound decoded;
  std::string error;
  ASSERT_TRUE(DecodeSoundFile(path.c_str(), &decoded, &error)) << error;
  std::remove(path.c_str());
  SoundMixer m;
  int h = m.Add(ConvertToStereo(decoded, 44100));
  m.Start(h, true, true);
  Samples out = MixFrames(m, frames * 3, 1024);
  Samples ideal = fx::Sine(frames * 3, 2, 44100, 440.0);
  // Around each join as close to the ideal as in the middle of the sound: a
  // gap of the encoder's delay or padding would be far off here.
  double middle = RelativeError(out, ideal, frames, 1024);
  for (int join : {1, 2}) {
    SCOPED_TRACE(join);
    double around = RelativeError(out, ideal, static_cast<size_t>(join * frames - 256) * 2, 1024);
    EXPECT_LT(around, 0.1);
    EXPECT_LT(around, middle * 3 + 0.02);
  }
}

// --- Audio ------------------------------------------------------------------

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("snd-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    wav_ = (dir_ / "tone.wav").string();
    ASSERT_TRUE(fx::WriteFile(wav_, fx::WavPcm16(fx::Sine(2205, 1, 44100, 441.0), 44100, 1)));
    bad_ = (dir_ / "bad.wav").string();
    ASSERT_TRUE(fx::WriteFile(bad_, fx::Bytes{'R', 'I', 'F', 'F', 0, 0}));
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string wav_, bad_;
};

// Every answer of a layer that has no device, opened or not.
void ExpectSilentLayer(Audio& audio, const std::string& wav, const std::string& bad) {
  int h = audio.LoadSoundFile(wav.c_str());
  ASSERT_GT(h, 0);
  EXPECT_EQ(audio.LoadSoundFile(bad.c_str()), -1);
  EXPECT_EQ(audio.LoadSoundFile("/no/such/file.wav"), -1);
  EXPECT_EQ(audio.QuerySoundPlaying(h), 0);
  EXPECT_EQ(audio.StartSound(h, kPlayLoop, 1), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), 0);  // silent at once
  EXPECT_EQ(audio.StartSound(h, kPlayOnce, 1), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), 0);
  EXPECT_EQ(audio.HaltSound(h), 0);
  EXPECT_EQ(audio.StartSound(h, 2, 1), -1);  // no such play mode
  for (int bad_handle : {0, -1, h + 100}) {
    EXPECT_EQ(audio.StartSound(bad_handle, kPlayOnce, 1), -1);
    EXPECT_EQ(audio.HaltSound(bad_handle), -1);
    EXPECT_EQ(audio.QuerySoundPlaying(bad_handle), -1);
  }
  EXPECT_EQ(audio.HaltMusic(), 0);
  EXPECT_EQ(audio.ReleaseAllSounds(), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), -1);
  EXPECT_EQ(audio.StartSound(h, kPlayOnce, 1), -1);
  int again = audio.LoadSoundFile(wav.c_str());
  EXPECT_GT(again, 0);
  EXPECT_NE(again, h);
}

TEST_F(AudioTest, WithoutADeviceEverySoundAnswersAsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio audio;
  EXPECT_EQ(audio.Open(), -1);
  ExpectSilentLayer(audio, wav_, bad_);
  audio.Close();
  Audio never_opened;
  ExpectSilentLayer(never_opened, wav_, bad_);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST_F(AudioTest, OnADeviceSoundsPlayLoopAndHalt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio;
  ASSERT_EQ(audio.Open(), 0);
  EXPECT_EQ(audio.Open(), 0);                 // already open
  int h = audio.LoadSoundFile(wav_.c_str());  // 50 ms
  ASSERT_GT(h, 0);
  EXPECT_EQ(audio.LoadSoundFile(bad_.c_str()), -1);
  EXPECT_EQ(audio.StartSound(h, kPlayOnce, 1), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), 1);
  EXPECT_TRUE(WaitFor([&] { return audio.QuerySoundPlaying(h) == 0; }, 3000));
  EXPECT_EQ(audio.StartSound(h, kPlayLoop, 1), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(audio.QuerySoundPlaying(h), 1);
  EXPECT_EQ(audio.HaltSound(h), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), 0);
  EXPECT_EQ(audio.HaltMusic(), 0);
  EXPECT_EQ(audio.StartSound(h, kPlayLoop, 1), 0);
  EXPECT_EQ(audio.ReleaseAllSounds(), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(h), -1);
  int again = audio.LoadSoundFile(wav_.c_str());
  EXPECT_EQ(audio.StartSound(again, kPlayLoop, 1), 0);
  audio.Close();  // closing releases everything
  EXPECT_EQ(audio.QuerySoundPlaying(again), -1);
}

// The game thread's calls against the running audio thread: run under the
// sanitizers this shows unlocked access and use after free.
TEST_F(AudioTest, CallsRaceSafelyWithTheAudioThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio;
  ASSERT_EQ(audio.Open(), 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < until) {
    int a = audio.LoadSoundFile(wav_.c_str());
    int b = audio.LoadSoundFile(wav_.c_str());
    for (int i = 0; i < 50; ++i) {
      audio.StartSound(a, i % 2 ? kPlayLoop : kPlayOnce, 1);
      audio.StartSound(b, kPlayLoop, i % 3);
      EXPECT_GE(audio.QuerySoundPlaying(a), 0);
      if (i % 7 == 0) audio.HaltSound(b);
    }
    audio.ReleaseAllSounds();
    EXPECT_EQ(audio.QuerySoundPlaying(a), -1);
    ++rounds;
  }
  EXPECT_GT(rounds, 0);
  audio.Close();
}

}  // namespace
}  // namespace kirinuma::platform
