/*
 * Turns 16-bit samples into a complete constant-bitrate MP3 in memory. The encoder is configured,
 * fed in chunks and flushed, and then its finished tag is copied over the start of the stream.
 * Each failure after lame_init closes the encoder before returning.
 */
#include <lame/lame.h>

#include <algorithm>
#include <cstring>

#include "sound_files.h"

namespace kirinuma::assets::snd {

// pcm holds interleaved samples when channels is 2. On false, error says which step failed and out
// may hold part of a stream.
bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int rate,
               std::vector<std::uint8_t>* out, std::string* error) {
  lame_global_flags* lame = lame_init();
  if (lame == nullptr) {
    *error = "libmp3lame did not start";
    return false;
  }
  lame_set_num_channels(lame, channels);
  lame_set_in_samplerate(lame, rate);
  // The same rate in and out, so lame does not resample.
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, channels == 2 ? JOINT_STEREO : MONO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, 192);
  lame_set_quality(lame, 2);
  // The tag frame carries delay and padding; ID3 tags would only add bytes.
  lame_set_bWriteVbrTag(lame, 1);
  lame_set_write_id3tag_automatic(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    *error = "libmp3lame refused the settings";
    return false;
  }
  out->clear();
  // Samples per channel: 10000 stereo values make 5000 frames.
  const int frames = static_cast<int>(pcm.size() / channels);
  const int chunk = 8192;
  // LAME's worst case for one call, 1.25 times the samples plus 7200: 17440 bytes for 8192.
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  for (int done = 0; done < frames; done += chunk) {
    int n = std::min(chunk, frames - done);
    // lame reads the interleaved samples without changing them.
    short* samples =
        const_cast<short*>(reinterpret_cast<const short*>(pcm.data() + done * channels));
    int bytes = channels == 2 ? lame_encode_buffer_interleaved(lame, samples, n, buffer.data(),
                                                               static_cast<int>(buffer.size()))
                              : lame_encode_buffer(lame, samples, samples, n, buffer.data(),
                                                   static_cast<int>(buffer.size()));
    if (bytes < 0) {
      lame_close(lame);
      *error = "libmp3lame failed to encode";
      return false;
    }
    out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
  }
  // lame holds samples back between calls; without the flush the end of the sound would be lost.
  int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
  if (bytes < 0) {
    lame_close(lame);
    *error = "libmp3lame failed to flush";
    return false;
  }
  out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
  // The stream opens with a blank frame held for the tag; fill it in now
  // that the length is known.
  unsigned char tag[4096];
  // Must come before lame_close, which frees the state the tag is built from.
  std::size_t tag_bytes = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  if (tag_bytes == 0 || tag_bytes > out->size()) {
    *error = "libmp3lame gave no LAME tag";
    return false;
  }
  // Overwrites the blank frame in place, so the length stays the same.
  std::memcpy(out->data(), tag, tag_bytes);
  return true;
}

}  // namespace kirinuma::assets::snd
