// Decoding by content: files the tests make themselves, each under a name
// whose extension lies about it, and broken files that must fail cleanly.
#include "platform/sound_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "support/ogg_pages.h"
#include "support/scratch_folder.h"
#include "support/sound_fixtures.h"

namespace kirinuma::platform {
namespace {

namespace fx = testing::sound;
using fx::RelativeError;

class SoundDecodeTest : public testing::ScratchFolder {
 protected:
  SoundDecodeTest() : ScratchFolder("kirinuma_sounds_") {}
};

struct GoodCase {
  const char* label;
  const char* name;  // the extension never matches the content
  int rate, channels, frames;
  std::function<fx::Bytes(const fx::Samples&, int rate, int channels)> make;
  double max_error;        // 0: sample-exact
  bool eight_bit = false;  // exact to the top 8 bits
};

TEST_F(SoundDecodeTest, DecodesEachFormatByContentWithItsLengthAndFirstSamples) {
  const GoodCase cases[] = {
      {"wave 16-bit stereo", "pcm16.ogg", 22050, 2, 5000, fx::WavPcm16, 0},
      {"wave 8-bit mono", "pcm8.mp3", 11025, 1, 3001, fx::WavPcm8, 0, true},
      {"wave IMA ADPCM mono", "ima.OGG", 44100, 1, 4 * fx::kImaFramesPerBlock,
       [](const fx::Samples& s, int rate, int) { return fx::WavImaAdpcm(s, rate); }, 0.05},
      {"wave 24-bit stereo", "pcm24.mp3", 48000, 2, 4000,
       [](const fx::Samples& s, int rate, int ch) {
         fx::Bytes data;
         for (std::int16_t v : s) {
           data.push_back(0);
           fx::Put16(&data, static_cast<std::uint16_t>(v));
         }
         return fx::Riff(fx::PcmFormat(ch, rate, 24), data);
       },
       0},
      {"wave float mono", "float.ogg", 32000, 1, 4000,
       [](const fx::Samples& s, int rate, int ch) {
         fx::Bytes data;
         for (std::int16_t v : s) {
           float f = v / 32767.0f;
           std::uint32_t bits;
           std::memcpy(&bits, &f, 4);
           fx::Put32(&data, bits);
         }
         fx::Bytes fmt = fx::PcmFormat(ch, rate, 32);
         fmt[0] = 3;  // IEEE float
         return fx::Riff(fmt, data);
       },
       0.001},
      {"ogg vorbis stereo", "vorbis.wav", 44100, 2, 44100,
       [](const fx::Samples& s, int rate, int ch) { return fx::EncodeOgg(s, rate, ch); }, 0.1},
      {"ogg vorbis mono", "vorbis-mono.MP3", 22050, 1, 12345,
       [](const fx::Samples& s, int rate, int ch) { return fx::EncodeOgg(s, rate, ch); }, 0.1},
      {"mp3 stereo", "music.WAV", 44100, 2, 44100,
       [](const fx::Samples& s, int rate, int ch) { return fx::EncodeMp3(s, rate, ch); }, 0.1},
      {"mp3 behind an ID3v2 tag", "tagged.wav", 44100, 2, 30000,
       [](const fx::Samples& s, int rate, int ch) {
         fx::Bytes tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 40};
         tag.resize(10 + 40, 0);  // an empty tag: all padding
         fx::Bytes mp3 = fx::EncodeMp3(s, rate, ch);
         tag.insert(tag.end(), mp3.begin(), mp3.end());
         return tag;
       },
       0.1},
      {"mp3 mono (MPEG-2)", "jingle.ogg", 22050, 1, 20000,
       [](const fx::Samples& s, int rate, int ch) { return fx::EncodeMp3(s, rate, ch, 64); }, 0.1},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.label);
    fx::Samples source = fx::Sine(c.frames, c.channels, c.rate, 441.0);
    std::string path = Write(c.name, c.make(source, c.rate, c.channels));
    if (c.eight_bit)
      for (auto& v : source) v = static_cast<std::int16_t>((v >> 8) * 256);
    DecodedSound out;
    std::string error;
    ASSERT_TRUE(DecodeSoundFile(path.c_str(), &out, &error)) << error;
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    // The lossy formats keep the exact length too: Vorbis by its granule
    // positions, MP3 by the encoder's delay and padding.
    ASSERT_EQ(out.samples.size(), source.size());
    size_t head = std::min<size_t>(source.size(), 2048);
    if (c.max_error == 0) {
      EXPECT_TRUE(std::equal(out.samples.begin(), out.samples.end(), source.begin()));
    } else {
      EXPECT_LT(RelativeError(out.samples, source, 0, head), c.max_error);
      // And so also in step at the end: nothing was added or lost between.
      EXPECT_LT(RelativeError(out.samples, source, source.size() - head, head), c.max_error);
    }
  }
}

TEST_F(SoundDecodeTest, AdpcmKeepsTheFirstSampleOfEveryBlockExactly) {
  fx::Samples source = fx::Sine(3 * fx::kImaFramesPerBlock, 1, 44100, 300.0, 20000);
  std::string path = Write("blocks.wav", fx::WavImaAdpcm(source, 44100));
  DecodedSound out;
  ASSERT_TRUE(DecodeSoundFile(path.c_str(), &out, nullptr));
  for (int b = 0; b < 3; ++b)
    EXPECT_EQ(out.samples[b * fx::kImaFramesPerBlock], source[b * fx::kImaFramesPerBlock]);
}

// Cuts a byte string to its first n bytes.
fx::Bytes Cut(fx::Bytes b, size_t n) {
  b.resize(std::min(n, b.size()));
  return b;
}

TEST_F(SoundDecodeTest, MissingTruncatedAndUndecodableFilesFail) {
  fx::Samples tone = fx::Sine(8000, 2, 44100, 441.0);
  fx::Bytes wav = fx::WavPcm16(tone, 44100, 2);
  fx::Bytes ogg = fx::EncodeOgg(tone, 44100, 2);
  fx::Bytes mp3 = fx::EncodeMp3(tone, 44100, 2);
  std::mt19937 rng(7);
  fx::Bytes garbage(4096);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());

  fx::Bytes ogg_flipped = ogg;
  ogg_flipped[ogg.size() / 2] ^= 0x55;
  // An Ogg file cut exactly before its last page: every page whole, but no end.
  fx::Bytes ogg_no_end = ogg;
  for (size_t i = ogg.size() - 4; i > 0; --i)
    if (std::memcmp(ogg.data() + i, "OggS", 4) == 0) {
      ogg_no_end.resize(i);
      break;
    }
  fx::Bytes wav_no_channels = wav;
  wav_no_channels[22] = 0;  // the format chunk's channel count
  fx::Bytes id3_garbage = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
  id3_garbage.insert(id3_garbage.end(), 10, 0);
  id3_garbage.insert(id3_garbage.end(), garbage.begin(), garbage.end());
  fx::Bytes frame_garbage = {0xFF, 0xFB, 0x90, 0x64};
  frame_garbage.insert(frame_garbage.end(), garbage.begin(), garbage.end());
  fx::Bytes ogg_header_garbage = {'O', 'g', 'g', 'S'};
  ogg_header_garbage.insert(ogg_header_garbage.end(), garbage.begin(), garbage.end());
  fx::Bytes riff_only = Cut(wav, 12);

  const std::pair<const char*, fx::Bytes> files[] = {
      {"empty.wav", {}},
      {"tiny.wav", {'R', 'I', 'F'}},
      {"garbage.mp3", garbage},
      {"riff-only.wav", riff_only},
      {"wav-half.wav", Cut(wav, wav.size() / 2)},
      {"wav-short.wav", Cut(wav, wav.size() - 3)},
      {"wav-no-channels.wav", wav_no_channels},
      {"ogg-half.ogg", Cut(ogg, ogg.size() / 2)},
      {"ogg-short.ogg", Cut(ogg, ogg.size() - 1)},
      {"ogg-no-last-page.ogg", ogg_no_end},
      {"ogg-damaged.ogg", ogg_flipped},
      {"ogg-garbage.ogg", ogg_header_garbage},
      {"mp3-half.mp3", Cut(mp3, mp3.size() / 2)},
      {"mp3-header-only.mp3", Cut(mp3, 4)},
      {"id3-garbage.mp3", id3_garbage},
      {"frame-garbage.mp3", frame_garbage},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::string path = Write(name, bytes);
    DecodedSound out;
    out.rate = 99;
    std::string error;
    EXPECT_FALSE(DecodeSoundFile(path.c_str(), &out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.rate, 0);
    EXPECT_TRUE(out.samples.empty());
  }
  DecodedSound out;
  std::string error;
  EXPECT_FALSE(DecodeSoundFile(Path("no-such-file.wav").c_str(), &out, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(DecodeSoundFile(dir_.c_str(), &out, &error));  // a folder
  EXPECT_FALSE(DecodeSoundFile(nullptr, &out, &error));
}

// SDL allocates what a chunk claims before reading it: the WAVE fuzzer's
// 225-byte file claiming 2 GB of sound had it ask for 2 GB.
TEST_F(SoundDecodeTest, AWaveChunkClaimingMoreThanTheFileHoldsIsRefusedFirst) {
  const fx::Bytes wav = fx::WavPcm8(fx::Sine(400, 1, 8000, 500), 8000, 1);
  auto claim = [&](size_t at, std::uint32_t length) {
    fx::Bytes b = wav;
    for (int i = 0; i < 4; ++i) b[at + i] = (length >> (8 * i)) & 255;
    return b;
  };
  const size_t fmt_length = 16, data_length = 40;  // where Riff puts the two lengths
  const std::pair<const char*, fx::Bytes> files[] = {
      {"data.wav", claim(data_length, 0x80000190)},
      {"data-one-more.wav", claim(data_length, 401)},
      {"fmt.wav", claim(fmt_length, 0x7FFFFFF0)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    DecodedSound out;
    std::string error;
    EXPECT_FALSE(DecodeSoundFile(Write(name, bytes).c_str(), &out, &error));
    EXPECT_NE(error.find("WAVE: a chunk runs past the end of the file"), std::string::npos)
        << error;
  }
  DecodedSound out;
  EXPECT_TRUE(DecodeSoundFile(Write("whole.wav", wav).c_str(), &out, nullptr));
}

// One stream only: a chained or multiplexed file would send vorbisfile down a
// path that leaks when a later link is damaged (the Ogg fuzzer's finding).
TEST_F(SoundDecodeTest, OggOfMoreThanOneStreamIsRefused) {
  const fx::Bytes one = fx::EncodeOgg(fx::Sine(4410, 1, 22050, 441.0), 22050, 1);
  fx::Bytes other = one;
  testing::ogg::SetStreamSerial(other, 54321);
  fx::Bytes chained = one;
  chained.insert(chained.end(), other.begin(), other.end());
  fx::Bytes again = one;  // a second run of the same stream after its end
  again.insert(again.end(), one.begin(), one.end());
  size_t first_page = 0;  // the identification header's page
  testing::ogg::ForEachPage(other, [&](size_t at, size_t header, size_t body) {
    if (at == 0) first_page = header + body;
  });
  fx::Bytes mixed = one;  // the other stream's first page in among the first's
  mixed.insert(mixed.begin() + first_page, other.begin(), other.begin() + first_page);
  DecodedSound out;
  std::string error;
  ASSERT_TRUE(DecodeSoundFile(Write("one.ogg", one).c_str(), &out, &error)) << error;
  ASSERT_TRUE(DecodeSoundFile(Write("other.ogg", other).c_str(), &out, &error)) << error;
  for (const auto& [name, bytes] : {std::pair{"chained.ogg", chained},
                                    std::pair{"again.ogg", again}, std::pair{"mixed.ogg", mixed}}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodeSoundFile(Write(name, bytes).c_str(), &out, &error));
    EXPECT_NE(error.find("Ogg: more than one stream"), std::string::npos) << error;
  }
}

// The load turns every sound into 44.1 kHz stereo: a rate of 1 Hz would
// resample 44100-fold and a very high one make the filter huge, so only the
// rates and channel counts of real files are taken, and at most about 25
// minutes of sound whatever its rate.
TEST_F(SoundDecodeTest, RatesChannelsAndLengthsTheMixerCannotTakeAreRefused) {
  struct Case {
    int rate, channels, frames;
    bool taken;
  };
  // 2^27 samples of stereo at 44.1 kHz are 1521742.9 frames at 1000 Hz.
  const Case cases[] = {
      {1, 1, 100, false},        {999, 1, 100, false},    {1000, 1, 100, true},
      {384000, 1, 100, true},    {384001, 1, 100, false}, {1114155, 2, 100, false},
      {8000, 8, 100, true},      {8000, 9, 100, false},   {1000, 1, 1521742, true},
      {1000, 1, 1521743, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " +
                 std::to_string(c.frames) + " frames");
    const std::string path = Write(
        "limits.wav",
        fx::WavPcm8(fx::Samples(static_cast<size_t>(c.frames) * c.channels), c.rate, c.channels));
    DecodedSound out;
    std::string error;
    EXPECT_EQ(DecodeSoundFile(path.c_str(), &out, &error), c.taken) << error;
    if (!c.taken) {
      EXPECT_NE(error.find("WAVE: "), std::string::npos) << error;
    }
  }
}

// Every cut of each format fails, and no damage to the bytes crashes the
// decoders (run under the sanitizers to see the reads).
TEST_F(SoundDecodeTest, NoCutOrDamageCrashesAndEveryCutFails) {
  fx::Samples tone = fx::Sine(6000, 1, 22050, 441.0);
  const std::pair<const char*, fx::Bytes> whole[] = {
      {"w.wav", fx::WavPcm16(tone, 22050, 1)},
      {"a.wav", fx::WavImaAdpcm(tone, 22050)},
      {"o.ogg", fx::EncodeOgg(tone, 22050, 1)},
      {"m.mp3", fx::EncodeMp3(tone, 22050, 1, 64)},
  };
  std::mt19937 rng(11);
  for (const auto& [name, bytes] : whole) {
    SCOPED_TRACE(name);
    DecodedSound out;
    std::string path = Write(name, bytes);
    ASSERT_TRUE(DecodeSoundFile(path.c_str(), &out, nullptr));
    // The last MP3 frame may hold nothing but the encoder's padding, and
    // losing it loses no sound; all shorter cuts must fail.
    size_t must_fail_below = bytes.size() - (name[0] == 'm' ? 300 : 0);
    for (size_t n = 0; n < bytes.size(); n += 1 + n / 16) {
      Write(name, Cut(bytes, n));
      bool ok = DecodeSoundFile(path.c_str(), &out, nullptr);
      if (n < must_fail_below) {
        EXPECT_FALSE(ok) << "cut at " << n << " of " << bytes.size();
      }
    }
    for (int round = 0; round < 60; ++round) {
      fx::Bytes damaged = bytes;
      int flips = 1 + round % 8;
      for (int f = 0; f < flips; ++f)
        damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
      Write(name, damaged);
      if (DecodeSoundFile(path.c_str(), &out, nullptr)) {
        EXPECT_GT(out.rate, 0);
        EXPECT_FALSE(out.samples.empty());
        EXPECT_EQ(out.samples.size() % out.channels, 0u);
      }
    }
  }
}

}  // namespace
}  // namespace kirinuma::platform
