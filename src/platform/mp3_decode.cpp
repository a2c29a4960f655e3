// MP3 through libmpg123, gapless: the encoder's delay and padding, read from
// the LAME/Xing info frame, are cut so that a looped sound joins seamlessly.
#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sound_decoders.h"

namespace kirinuma::platform::detail {
namespace {

ssize_t ReadMem(void* source, void* dst, size_t count) {
  return static_cast<ssize_t>(static_cast<MemoryFile*>(source)->Read(dst, count));
}

off_t SeekMem(void* source, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<MemoryFile*>(source)->Seek(offset, whence));
}

// Looks at the first three bytes only. FF FB 90 passes: all eleven sync bits are set, and the
// version, layer, bitrate and sample rate fields avoid the refused values.
bool ValidFrameHeader(const std::uint8_t* h) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  if (((h[1] >> 3) & 3) == 1) return false;  // reserved MPEG version
  if (((h[1] >> 1) & 3) == 0) return false;  // reserved layer
  if ((h[2] >> 4) == 15) return false;       // bad bitrate
  if (((h[2] >> 2) & 3) == 3) return false;  // reserved sample rate
  return true;
}

struct HandleDeleter {
  // Runs on every way out of DecodeMp3, so its early returns need no cleanup of their own.
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

}  // namespace

// Gives the offset of the first frame header, after an ID3 tag if one leads the data, or npos when
// no valid header stands exactly there; it does not search further on.
std::size_t Mp3FirstFrame(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
    // The tag's size is four 7-bit bytes; a footer adds ten more.
    if ((data[6] | data[7] | data[8] | data[9]) & 0x80) return std::string::npos;
    // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the frame is expected at 267, or at 277
    // with a footer.
    std::size_t tag = (std::size_t{data[6]} << 21) | (std::size_t{data[7]} << 14) |
                      (std::size_t{data[8]} << 7) | data[9];
    at = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
  }
  // The length test also catches a tag that claims to reach past the end of the data.
  if (at + 4 > size || !ValidFrameHeader(data + at)) return std::string::npos;
  return at;
}

// Samples are appended to *out, so its samples must come in empty; after a failure it may hold
// part of the sound.
bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound* out, std::string* error) {
  static std::once_flag init_once;
  // Several threads may decode at once; call_once lets one run the library's setup while the
  // others wait for it.
  std::call_once(init_once, [] { mpg123_init(); });
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> mh(mpg123_new(nullptr, &err));
  if (!mh) {
    *error = "MP3: no decoder";
    return false;
  }
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // Any rate, 16-bit signed, in the file's own channel count.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (size_t i = 0; i < rate_count; ++i)
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  MemoryFile file{data, size};
  // The callbacks must be in place before the open, which hands them &file as their source.
  if (mpg123_replace_reader_handle(mh.get(), ReadMem, SeekMem, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh.get(), &file) != MPG123_OK) {
    *error = std::string("MP3: ") + mpg123_strerror(mh.get());
    return false;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16) {
    *error = std::string("MP3: no audio frames: ") + mpg123_strerror(mh.get());
    return false;
  }
  // The info frame's exact length, when the encoder wrote one.
  long delay = -1;
  double unused = 0;
  mpg123_getstate(mh.get(), MPG123_ENC_DELAY, &delay, &unused);
  // Without a known delay this stays -1, which turns off both the reserve below and the cut-off
  // check at the end.
  off_t expected = delay >= 0 ? mpg123_length(mh.get()) : -1;

  out->rate = static_cast<int>(rate);
  out->channels = channels;
  // The length is the file's own claim, so it is held to the limit before memory is set aside for
  // it.
  if (expected > 0 && !LongerThanTaken(static_cast<std::uint64_t>(expected), rate))
    out->samples.reserve(static_cast<std::size_t>(expected) * channels);
  unsigned char buffer[1 << 15];
  for (;;) {
    size_t done = 0;
    err = mpg123_read(mh.get(), buffer, sizeof buffer, &done);
    // Samples are taken before err is looked at, because the call that reports the end can still
    // deliver some.
    if (done > 0) {
      const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
      out->samples.insert(out->samples.end(), s, s + done / 2);
      // Checked after each buffer, so an overlong file stops early instead of being decoded whole.
      if (LongerThanTaken(out->samples.size() / channels, rate)) {
        *error = "MP3: too long";
        return false;
      }
    }
    if (err == MPG123_DONE) break;
    if (err == MPG123_NEW_FORMAT) {
      long r = 0;
      int c = 0, e = 0;
      mpg123_getformat(mh.get(), &r, &c, &e);
      // One rate and channel count describe the whole sound, so a real change fails; a notice
      // repeating the same format is passed over.
      if (r != rate || c != channels) {
        *error = "MP3: frames of different formats";
        return false;
      }
      continue;
    }
    if (err != MPG123_OK) {
      *error = std::string("MP3: ") + mpg123_strerror(mh.get());
      return false;
    }
  }
  std::size_t frames = out->samples.size() / channels;
  if (frames == 0) {
    *error = "MP3: no samples";
    return false;
  }
  // Only a shortfall fails: 43000 frames against a promised 44100 are refused, while more than
  // promised is accepted.
  if (expected > 0 && frames < static_cast<std::size_t>(expected)) {
    *error = "MP3: cut off (fewer samples than its info frame gives)";
    return false;
  }
  return true;
}

}  // namespace kirinuma::platform::detail
