/*
 * Turns interleaved 16-bit samples into complete sound files in memory, which a test can decode
 * and then compare with the source through RelativeError. The WAVE writers build a format body and
 * a data body with the little-endian Put helpers and leave the chunks around them to Riff. The Ogg
 * and MP3 writers take their encoders from set-up through the final flush to clean-up within one
 * call, and give an empty result when the encoder refuses the settings.
 */
#pragma once
// Sound files that tests and benchmarks make for themselves: WAVE (16-bit
// PCM, 8-bit PCM, IMA ADPCM), Ogg Vorbis through libvorbisenc and MP3
// through libmp3lame. Header-only, so that only the programs that use it
// link the encoders (vorbisenc, mp3lame).

#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/write_file.h"

namespace kirinuma::testing::sound {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;  // interleaved

// A sine of whole periods when frames * freq is a multiple of rate, so that
// looping it joins without a step.
inline Samples Sine(int frames, int channels, int rate, double freq, double amplitude = 12000) {
  Samples s(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    double v = amplitude * std::sin(2 * 3.14159265358979323846 * freq * i / rate);
    // The first channel has the full level and any other half of it, so swapped channels differ in
    // a comparison.
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i) * channels + c] =
          static_cast<std::int16_t>(std::lround(v * (c ? 0.5 : 1)));
  }
  return s;
}

// Low byte first on any host, and only the low 16 bits are kept: 0x1234 is stored as 34 12.
inline void Put16(Bytes* b, unsigned v) {
  b->push_back(v & 0xFF);
  b->push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes* b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(Bytes* b, const char* tag) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<std::uint8_t>(tag[i]));
}

// RIFF WAVE around a format chunk body and the data.
inline Bytes Riff(const Bytes& fmt, const Bytes& data, long fact_frames = -1) {
  Bytes b;
  PutTag(&b, "RIFF");
  // Holds the place of the RIFF size at offset 4, which is filled in once the whole length is
  // known.
  Put32(&b, 0);
  PutTag(&b, "WAVE");
  PutTag(&b, "fmt ");
  Put32(&b, static_cast<std::uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  if (fact_frames >= 0) {
    PutTag(&b, "fact");
    Put32(&b, 4);
    Put32(&b, static_cast<std::uint32_t>(fact_frames));
  }
  PutTag(&b, "data");
  Put32(&b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // A chunk takes up an even number of bytes, but its own size field, written above, does not
  // count the pad byte. The RIFF size below does count it.
  if (data.size() % 2) b.push_back(0);
  // The size leaves out the RIFF tag and the size field itself: a 16-byte format and 4 bytes of
  // data make a file of 48 bytes and a size of 40.
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian hosts only, as the tests run
  return b;
}

inline Bytes PcmFormat(int channels, int rate, int bits) {
  Bytes f;
  Put16(&f, 1);
  Put16(&f, channels);
  Put32(&f, rate);
  // Bytes per second, then bytes per frame: 44100 Hz in 16-bit stereo gives 176400 and 4.
  Put32(&f, rate * channels * bits / 8);
  Put16(&f, channels * bits / 8);
  Put16(&f, bits);
  return f;
}

inline Bytes WavPcm16(const Samples& s, int rate, int channels) {
  Bytes data;
  for (std::int16_t v : s) Put16(&data, static_cast<std::uint16_t>(v));
  return Riff(PcmFormat(channels, rate, 16), data);
}

inline Bytes WavPcm8(const Samples& s, int rate, int channels) {
  Bytes data;
  // 8-bit PCM is unsigned with silence at 128, so -32768 becomes 0, 0 becomes 128 and 32767
  // becomes 255.
  for (std::int16_t v : s) data.push_back(static_cast<std::uint8_t>((v >> 8) + 128));
  return Riff(PcmFormat(channels, rate, 8), data);
}

// Mono IMA ADPCM in blocks of 512 bytes (1017 frames each); the last block
// is filled out with silence.
inline constexpr int kImaFramesPerBlock = 1017;
// A block is a 4-byte header that holds its first frame exactly, then 508 bytes of two 4-bit codes
// each: 1 + 508 * 2 = 1017 frames. Each code gives the difference between a frame and the
// prediction left by the frame before.
inline Bytes WavImaAdpcm(const Samples& mono, int rate) {
  static const int kSteps[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
      25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
      88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
      307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
      1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
      3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
      12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int kIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  Bytes data;
  // Rounded up, so 1018 frames take two blocks and empty input takes none.
  size_t blocks = (mono.size() + kImaFramesPerBlock - 1) / kImaFramesPerBlock;
  // The step index runs on from block to block, while the prediction starts afresh from each
  // block's first frame. The header stores both, so a block can be decoded by itself.
  int index = 0;
  for (size_t b = 0; b < blocks; ++b) {
    auto at = [&](size_t i) -> int {
      size_t k = b * kImaFramesPerBlock + i;
      return k < mono.size() ? mono[k] : 0;
    };
    int pred = at(0);
    Put16(&data, static_cast<std::uint16_t>(pred));
    data.push_back(static_cast<std::uint8_t>(index));
    data.push_back(0);
    std::uint8_t pending = 0;
    for (int i = 1; i < kImaFramesPerBlock; ++i) {
      int step = kSteps[index], diff = at(i) - pred, nib = 0;
      if (diff < 0) nib = 8, diff = -diff;
      // delta rebuilds the difference just as a decoder will, so pred follows the decoded sound
      // and the rounding errors do not pile up. With step 16 and diff 21, delta starts at 2, the
      // full step adds 16 and leaves 5, the half step 8 does not fit and the quarter step 4 does:
      // the code is 5 and delta 22.
      int delta = step >> 3;
      if (diff >= step) nib |= 4, diff -= step, delta += step;
      step >>= 1;
      if (diff >= step) nib |= 2, diff -= step, delta += step;
      step >>= 1;
      if (diff >= step) nib |= 1, delta += step;
      pred = std::clamp(pred + ((nib & 8) ? -delta : delta), -32768, 32767);
      index = std::clamp(index + kIndexMove[nib & 7], 0, 88);
      // The earlier frame of a pair goes into the low half of the byte. A block has 1016 coded
      // frames, an even number, so no code is left pending at its end.
      if (i % 2) {
        pending = static_cast<std::uint8_t>(nib);
      } else {
        data.push_back(static_cast<std::uint8_t>(pending | (nib << 4)));
      }
    }
  }
  Bytes fmt;
  Put16(&fmt, 0x11);
  Put16(&fmt, 1);
  Put32(&fmt, rate);
  // Average bytes per second, rounded down: 22050 Hz gives 11100.
  Put32(&fmt, rate * 512 / kImaFramesPerBlock);
  Put16(&fmt, 512);
  Put16(&fmt, 4);
  Put16(&fmt, 2);
  Put16(&fmt, kImaFramesPerBlock);
  // The true frame count goes into the fact chunk, as the padded blocks alone would suggest a
  // longer sound.
  return Riff(fmt, data, static_cast<long>(mono.size()));
}

inline Bytes EncodeOgg(const Samples& s, int rate, int channels, float quality = 0.4f) {
  Bytes out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 12345);
  ogg_packet h0, h1, h2;
  // The three header packets must come before any audio. Flushing right after them ends their last
  // page, so the audio starts on a page of its own.
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  auto put_page = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put_page();
  size_t frames = s.size() / channels, done = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(1024, frames - done);
    // With no frames left, a write of 0 tells the encoder that the input has ended, and it then
    // marks its last packet as the end of the stream.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = s[(done + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    // One write may complete no block or several, so the blocks are drained each time before more
    // samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put_page();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Pages still held back after the end was announced are forced out here, and the loop stops
    // even if none of them carried the end mark.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) {
        put_page();
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  // Clean-up runs backwards through the set-up, because the block and the encoder state refer to
  // the structures made before them.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// CBR with the LAME info frame first, which carries the encoder's delay and
// padding for gapless decoding.
inline Bytes EncodeMp3(const Samples& s, int rate, int channels, int kbps = 128) {
  Bytes out;
  lame_global_flags* gf = lame_init();
  lame_set_num_channels(gf, channels);
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_brate(gf, kbps);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return out;
  }
  size_t frames = s.size() / channels;
  // LAME's worst case is 1.25 times the frames plus 7200 bytes; the rest is spare room. The flush
  // below reuses the buffer after its contents have been copied out.
  std::vector<unsigned char> buf(frames * 5 / 4 + 7200 + 16384);
  int n;
  // The interleaved call reads two channels, so mono takes the other call, with no right-hand
  // samples.
  if (channels == 2) {
    n = lame_encode_buffer_interleaved(gf, const_cast<short*>(s.data()), static_cast<int>(frames),
                                       buf.data(), static_cast<int>(buf.size()));
  } else {
    n = lame_encode_buffer(gf, s.data(), nullptr, static_cast<int>(frames), buf.data(),
                           static_cast<int>(buf.size()));
  }
  if (n >= 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
  n = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
  if (n >= 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
  unsigned char tag[8192];
  // The stream begins with a placeholder for the info frame, whose totals are known only after the
  // flush, so the finished frame is copied over it. The size test keeps the copy inside out.
  size_t tag_len = lame_get_lametag_frame(gf, tag, sizeof tag);
  if (tag_len > 0 && tag_len <= out.size()) std::memcpy(out.data(), tag, tag_len);
  lame_close(gf);
  return out;
}

// Root mean square of got - want over [from, from + n) of the interleaved
// samples, relative to want's own level there: 0 a perfect copy, 1 as far
// off as silence.
inline double RelativeError(const Samples& got, const Samples& want, size_t from, size_t n) {
  // Both inputs must reach from + n, and want must not be silent there, since its level is the
  // divisor. A constant 90 against a constant 100 gives 0.1.
  double err = 0, level = 0;
  for (size_t i = from; i < from + n; ++i) {
    double d = double(got[i]) - want[i];
    err += d * d;
    level += double(want[i]) * want[i];
  }
  return std::sqrt(err / level);
}

// The sound tests, benchmarks and seeds write their files with it.
using kirinuma::testing::WriteFile;

}  // namespace kirinuma::testing::sound
