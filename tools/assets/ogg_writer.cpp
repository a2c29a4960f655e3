/*
 * Encodes interleaved 16-bit samples as an Ogg Vorbis stream in memory. EncodeOgg feeds frames to
 * libvorbis in chunks, takes finished blocks back as packets, and passes these to libogg, whose
 * pages Append copies to the output. The three header packets must go in before any audio, and the
 * loop runs until a page carries the end-of-stream flag.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "sound_files.h"

namespace kirinuma::assets::snd {
namespace {

// A page points into memory the stream owns, so its bytes are copied before the next libogg call
// on that stream.
void Append(std::vector<std::uint8_t>* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, std::uint32_t serial,
               std::vector<std::uint8_t>* out, std::string* error) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.45f) != 0) {
    vorbis_info_clear(&info);
    *error = "libvorbisenc refused the settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  // Flushing closes header pages that are only part full, so audio starts on a fresh page as
  // Vorbis requires.
  out->clear();
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  const std::size_t frames = pcm.size() / channels;
  const std::size_t chunk = 4096;
  bool end_of_stream = false;
  for (std::size_t done = 0; !end_of_stream;) {
    std::size_t n = std::min(chunk, frames - done);
    // Writing 0 frames tells libvorbis the input has ended; 10000 frames go in as 4096, 4096,
    // 1808, then 0.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) end_of_stream = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace kirinuma::assets::snd
