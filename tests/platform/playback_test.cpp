// Real playback through SDL's disk audio driver, which writes the mixed
// output to a file at the pace of a sound card. The sounds carry their own
// frame numbers (A on the left, B on the right), so the file shows which
// frame of which sound played where.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio.h"
#include "platform/platform.h"
#include "support/sound_fixtures.h"

namespace kirinuma::platform {
namespace {

namespace fx = testing::sound;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kFramesA = 8820;  // 200 ms
constexpr int kFramesB = 2205;  // 50 ms

// Frame i holds i + 1 on one side and silence on the other.
fx::Samples Numbered(int frames, int side) {
  fx::Samples s(static_cast<size_t>(frames) * 2, 0);
  for (int i = 0; i < frames; ++i) s[2 * i + side] = static_cast<std::int16_t>(i + 1);
  return s;
}

// A stretch of the output in which one sound plays frame after frame.
struct Stretch {
  long start;  // output frame
  int first, last;
  long end() const { return start + (last - first + 1); }
};

std::vector<Stretch> Stretches(const std::vector<std::int16_t>& out, int side) {
  std::vector<Stretch> runs;
  bool in_run = false;
  for (long f = 0; f < static_cast<long>(out.size() / 2); ++f) {
    int v = out[2 * f + side];
    if (v == 0) {
      in_run = false;
    } else if (in_run && v == runs.back().last + 1) {
      runs.back().last = v;
    } else {
      runs.push_back({f, v, v});
      in_run = true;
    }
  }
  return runs;
}

class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("snd-playback-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    output_ = (dir_ / "output.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir_);
  }
  std::vector<std::int16_t> ReadOutput() {
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  fs::path dir_;
  std::string output_;
};

// Frames the device plays in the wall-clock time between two calls, with
// room for the device's buffer on either side and its pacing.
void ExpectFramesApart(long frames, Clock::time_point from, Clock::time_point to) {
  double expected = std::chrono::duration<double>(to - from).count() * kRate;
  EXPECT_NEAR(static_cast<double>(frames), expected, 2 * 1024 + 0.1 * expected);
}

TEST_F(PlaybackTest, StartsLoopsRestartsAndHaltsAtTheRightFrames) {
  // One file names its format by a lying extension; both go through the
  // whole load path.
  std::string path_a = (dir_ / "a.ogg").string(), path_b = (dir_ / "b.wav").string();
  ASSERT_TRUE(fx::WriteFile(path_a, fx::WavPcm16(Numbered(kFramesA, 0), kRate, 2)));
  ASSERT_TRUE(fx::WriteFile(path_b, fx::WavPcm16(Numbered(kFramesB, 1), kRate, 2)));

  Audio audio;
  ASSERT_EQ(audio.Open(), 0) << "the disk audio driver did not open";
  int a = audio.LoadSoundFile(path_a.c_str());
  int b = audio.LoadSoundFile(path_b.c_str());
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);

  Clock::time_point t0 = Clock::now();
  auto at = [&](int ms) {
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(ms));
    return Clock::now();
  };
  Clock::time_point a1 = at(0);
  ASSERT_EQ(audio.StartSound(a, kPlayOnce, 1), 0);
  EXPECT_EQ(audio.QuerySoundPlaying(a), 1);
  Clock::time_point b1 = at(400);
  EXPECT_EQ(audio.QuerySoundPlaying(a), 0);  // played to its end
  ASSERT_EQ(audio.StartSound(b, kPlayLoop, 1), 0);
  Clock::time_point a2 = at(700);
  audio.StartSound(a, kPlayOnce, 1);
  Clock::time_point a3 = at(780);
  EXPECT_EQ(audio.QuerySoundPlaying(a), 1);
  audio.StartSound(a, kPlayOnce, 1);  // restarts the playing sound
  Clock::time_point b2 = at(1020);
  EXPECT_EQ(audio.QuerySoundPlaying(b), 1);
  audio.StartSound(b, kPlayLoop, 1);  // restarts the loop from its first frame
  Clock::time_point bh = at(1200);
  audio.HaltSound(b);
  EXPECT_EQ(audio.QuerySoundPlaying(b), 0);
  at(1500);
  EXPECT_EQ(audio.QuerySoundPlaying(a), 0);
  audio.Close();

  std::vector<std::int16_t> out = ReadOutput();
  ASSERT_GT(out.size(), 2u * kRate);

  // A: whole once; then cut short by its restart, which follows with no
  // gap and plays whole; nothing after.
  std::vector<Stretch> left = Stretches(out, 0);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].first, 1);
  EXPECT_EQ(left[0].last, kFramesA);
  EXPECT_EQ(left[1].first, 1);
  EXPECT_LT(left[1].last, kFramesA);
  EXPECT_EQ(left[2].start, left[1].end());
  EXPECT_EQ(left[2].first, 1);
  EXPECT_EQ(left[2].last, kFramesA);
  ExpectFramesApart(left[1].start - left[0].start, a1, a2);
  ExpectFramesApart(left[2].start - left[1].start, a2, a3);

  // B: loop after loop, each beginning in the frame after the last one's
  // end; the restart cuts one loop short; the halt ends it all.
  std::vector<Stretch> right = Stretches(out, 1);
  ASSERT_GE(right.size(), 4u);
  size_t restart = 0;
  for (size_t i = 0; i < right.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(right[i].first, 1);
    if (i + 1 == right.size()) break;  // the halted one
    EXPECT_EQ(right[i + 1].start, right[i].end());
    if (right[i].last != kFramesB) {
      EXPECT_EQ(restart, 0u) << "only the restart cuts a loop short";
      restart = i + 1;
    }
  }
  ASSERT_GT(restart, 0u);
  ExpectFramesApart(right[0].start - left[0].start, a1, b1);
  ExpectFramesApart(right[restart].start - right[0].start, b1, b2);
  ExpectFramesApart(right.back().end() - right[restart].start, b2, bh);
  // Silence from the halt to the end of the output.
  for (size_t f = right.back().end(); f < out.size() / 2; ++f) ASSERT_EQ(out[2 * f + 1], 0);
}

TEST_F(PlaybackTest, PlaysOtherRatesAndMonoAtTheirOwnPitchAndLength) {
  // 0.1 s of a 1 kHz tone, mono at 22.05 kHz, named as an MP3.
  const int frames = 2205;
  std::string path = (dir_ / "tone.mp3").string();
  ASSERT_TRUE(fx::WriteFile(path, fx::WavPcm16(fx::Sine(frames, 1, 22050, 1000.0), 22050, 1)));
  Audio audio;
  ASSERT_EQ(audio.Open(), 0);
  int h = audio.LoadSoundFile(path.c_str());
  ASSERT_GT(h, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  audio.StartSound(h, kPlayOnce, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(audio.QuerySoundPlaying(h), 0);
  audio.Close();

  std::vector<std::int16_t> out = ReadOutput();
  long first = -1, last = -1, crossings = 0;
  for (long f = 0; f < static_cast<long>(out.size() / 2); ++f) {
    ASSERT_EQ(out[2 * f], out[2 * f + 1]) << "mono plays on both sides alike";
    if (std::abs(out[2 * f]) > 200) {
      if (first < 0) first = f;
      last = f;
    }
    if (f > 0 && (out[2 * f - 2] < 0) != (out[2 * f] < 0)) ++crossings;
  }
  ASSERT_GE(first, 0);
  // Twice as many frames at the device's 44.1 kHz, and still 1 kHz: two
  // zero crossings a period, 100 periods.
  EXPECT_NEAR(last - first, 2 * frames, 40);
  EXPECT_NEAR(crossings, 200, 4);
}

}  // namespace
}  // namespace kirinuma::platform
