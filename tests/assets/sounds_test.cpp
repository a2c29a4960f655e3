// The generated sounds, decoded through the platform layer as the game
// decodes them: format by name, length, seamless loops, levels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "assets/sound_table.h"
#include "platform/sound_decode.h"

namespace kirinuma::testing::sounds {
namespace {

namespace fs = std::filesystem;
using platform::DecodedSound;

constexpr int kMinus1Dbfs = 29204;   // 32767 at -1 dB
constexpr int kQuietEdge = 328;      // 1% of full scale: no audible click from silence
constexpr int kLoopStartEdge = 655;  // 2% of full scale
constexpr double kLoudnessTargetDb = -18.0;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Extension(const std::string& name) {
  return Lower(name.substr(name.rfind('.') + 1));
}

// The loudest 300 ms window's RMS over both channels, in dBFS; around the
// join for a loop, since a loop plays on into its head.
double LoudnessDb(const DecodedSound& s, bool loop) {
  const std::size_t frames = s.samples.size() / 2;
  const std::size_t w = std::min<std::size_t>(frames, 13230);
  auto power = [&](std::size_t i) {
    i %= frames;
    double l = s.samples[2 * i] / 32768.0, r = s.samples[2 * i + 1] / 32768.0;
    return 0.5 * (l * l + r * r);
  };
  double sum = 0;
  for (std::size_t i = 0; i < w; ++i) sum += power(i);
  double best = sum;
  const std::size_t last = loop ? frames : frames - w;
  for (std::size_t i = 0; i < last; ++i) {
    sum += power(i + w) - power(i);
    best = std::max(best, sum);
  }
  return 10.0 * std::log10(best / w);
}

class GeneratedSound : public ::testing::TestWithParam<SoundFile> {
 protected:
  void SetUp() override {
    if (SoundDir().empty()) GTEST_SKIP() << "KIRINUMA_GAME_DIR is not set; run through ctest";
    path_ = SoundDir() + GetParam().name;
    std::string error;
    ASSERT_TRUE(platform::DecodeSoundFile(path_.c_str(), &sound_, &error))
        << path_ << ": " << error;
    ASSERT_EQ(sound_.channels, 2);
    ASSERT_EQ(sound_.rate, 44100);
    frames_ = sound_.samples.size() / 2;
    ASSERT_GT(frames_, 0u);
  }
  int Sample(std::size_t frame, int channel) const { return sound_.samples[2 * frame + channel]; }
  int LargestStep(int channel) const {
    int step = 0;
    for (std::size_t i = 1; i < frames_; ++i)
      step = std::max(step, std::abs(Sample(i, channel) - Sample(i - 1, channel)));
    return step;
  }

  std::string path_;
  DecodedSound sound_;
  std::size_t frames_ = 0;
};

TEST_P(GeneratedSound, IsWrittenInTheFormatItsNameSays) {
  std::string bytes = ReadAll(path_);
  ASSERT_GT(bytes.size(), 64u);
  std::string ext = Extension(GetParam().name);
  if (ext == "wav") {
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes[20], 1) << "PCM";
    EXPECT_EQ(bytes[34], 16) << "16-bit";
  } else if (ext == "ogg") {
    EXPECT_EQ(bytes.substr(0, 4), "OggS");
    EXPECT_EQ(bytes.substr(28, 7), "\x01vorbis");
  } else {
    ASSERT_EQ(ext, "mp3");
    // No ID3 tag: the file opens on a frame, the one holding the LAME tag
    // with the encoder delay and padding.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xE0, 0xE0);
    std::string first = bytes.substr(0, 1044);
    EXPECT_TRUE(first.find("Info") != std::string::npos || first.find("Xing") != std::string::npos);
    EXPECT_NE(first.find("LAME"), std::string::npos);
  }
}

TEST_P(GeneratedSound, LastsAsLongAsItsRoleNeeds) {
  double seconds = static_cast<double>(frames_) / 44100;
  EXPECT_GE(seconds, GetParam().min_s);
  EXPECT_LE(seconds, GetParam().max_s);
  // A loop is whole bars long; for MP3 this holds only when the decoder
  // has cut the encoder's delay and padding, so the loop has no gap.
  if (GetParam().exact_frames != 0) {
    EXPECT_EQ(static_cast<long>(frames_), GetParam().exact_frames);
  }
}

TEST_P(GeneratedSound, NeverPeaksAboveMinusOneDecibel) {
  int peak = 0;
  for (std::int16_t v : sound_.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(peak, kMinus1Dbfs);
  EXPECT_GT(peak, kMinus1Dbfs / 8) << "next to silent";
}

TEST_P(GeneratedSound, HasTheCommonLoudness) {
  EXPECT_NEAR(LoudnessDb(sound_, GetParam().loop), kLoudnessTargetDb, 2.5);
}

// The mixer starts every sound from silence. A sound played once fades in
// from zero; a loop starts where its waveform is near zero, within what
// the codec's error leaves: a step from silence smaller than -34 dBFS and
// than the loop's own largest step.
TEST_P(GeneratedSound, StartsWithoutAClick) {
  for (int c = 0; c < 2; ++c) {
    int first = std::abs(Sample(0, c));
    if (!GetParam().loop) {
      EXPECT_LE(first, kQuietEdge) << "channel " << c;
      continue;
    }
    EXPECT_LE(first, kLoopStartEdge) << "channel " << c;
    EXPECT_LE(first, LargestStep(c)) << "channel " << c;
  }
}

TEST_P(GeneratedSound, EndsInSilenceOrRunsOnAcrossTheLoopJoin) {
  for (int c = 0; c < 2; ++c) {
    if (!GetParam().loop) {
      EXPECT_LE(std::abs(Sample(frames_ - 1, c)), kQuietEdge) << "channel " << c;
      continue;
    }
    // The step from the last frame to the first is no larger than the
    // largest step inside the sound.
    int join = std::abs(Sample(0, c) - Sample(frames_ - 1, c));
    EXPECT_LE(join, LargestStep(c)) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound, ::testing::ValuesIn(Table()),
                         [](const auto& info) { return TestName(info.param); });

TEST(GeneratedSounds, AreExactlyTheFilesTheGameReads) {
  if (SoundDir().empty()) GTEST_SKIP() << "KIRINUMA_GAME_DIR is not set";
  std::set<std::string> found, wanted;
  for (const auto& entry : fs::directory_iterator(SoundDir()))
    found.insert(entry.path().filename().string());
  for (const SoundFile& f : Table()) wanted.insert(f.name);
  EXPECT_EQ(found, wanted);
  EXPECT_EQ(wanted.size(), 28u);
}

TEST(GeneratedSounds, FanfareOutlastsTheBonusWonPerformance) {
  if (SoundDir().empty()) GTEST_SKIP() << "KIRINUMA_GAME_DIR is not set";
  DecodedSound s;
  std::string error;
  ASSERT_TRUE(platform::DecodeSoundFile((SoundDir() + "nuvo_big_fanfare.mp3").c_str(), &s, &error))
      << error;
  EXPECT_GT(static_cast<double>(s.samples.size()) / s.channels / s.rate, 3.0);
}

// A second run of the generator writes the same bytes as the build's run.
TEST(GeneratedSounds, AreTheSameBytesOnEveryRun) {
  const char* game = std::getenv("KIRINUMA_GAME_DIR");
  if (game == nullptr) GTEST_SKIP() << "KIRINUMA_GAME_DIR is not set";
  fs::path tool = fs::path(game).parent_path() / "kirinuma-assets";
  if (!fs::exists(tool)) GTEST_SKIP() << "no generator at " << tool;
  fs::path out = fs::path(::testing::TempDir()) / ("sounds-again-" + std::to_string(::getpid()));
  std::string command = tool.string() + " --sounds-only --out " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const SoundFile& f : Table()) {
    std::string again = ReadAll((out / "sound/dai/nuvo" / f.name).string());
    EXPECT_FALSE(again.empty()) << f.name;
    EXPECT_TRUE(again == ReadAll(SoundDir() + f.name)) << f.name << " differs between runs";
  }
  fs::remove_all(out);
}

}  // namespace
}  // namespace kirinuma::testing::sounds
