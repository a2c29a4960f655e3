// Ogg Vorbis through libvorbisfile, read from memory by our own callbacks.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/sound_decoders.h"

namespace kirinuma::platform::detail {
namespace {

size_t ReadMem(void* dst, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  auto* f = static_cast<MemoryFile*>(source);
  return f->Read(dst, std::min(count, (f->size - f->pos) / size) * size) / size;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
  return static_cast<MemoryFile*>(source)->Seek(offset, whence) < 0 ? -1 : 0;
}

int CloseMem(void*) {
  return 0;
}

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

long TellMem(void* source) {
  return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected,
// over the page with its own checksum field read as zero.
std::uint32_t PageChecksum(const std::uint8_t* page, std::size_t len) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < len; ++i) {
    std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

// Walks the page chain: every page whole and with a good checksum, all of
// one logical stream, the last one marked end-of-stream. vorbisfile alone
// would play a cut-off file up to its last whole page, and skip damaged
// pages. A second stream (a chained or multiplexed file) sends vorbisfile
// down a path that leaks when a later link is damaged, and no sound file
// needs one.
bool PagesAreWhole(const std::uint8_t* data, std::size_t size, std::string* error) {
  std::size_t at = 0;
  bool last_was_end = false;
  std::uint32_t serial = 0;
  while (at < size) {
    if (size - at < 27 || std::memcmp(data + at, "OggS", 4) != 0) {
      if (last_was_end) return true;  // trailing bytes after a finished stream
      *error = "Ogg: cut off or damaged page";
      return false;
    }
    const std::uint32_t page_serial = Le32(data + at + 14);
    if (at == 0) serial = page_serial;
    if (last_was_end || page_serial != serial) {
      *error = "Ogg: more than one stream (a chained or multiplexed file)";
      return false;
    }
    std::size_t segments = data[at + 26];
    if (size - at < 27 + segments) {
      *error = "Ogg: cut off page";
      return false;
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
    std::size_t header_len = 27 + segments;
    if (size - at - header_len < body) {
      *error = "Ogg: cut off page";
      return false;
    }
    if (PageChecksum(data + at, header_len + body) != Le32(data + at + 22)) {
      *error = "Ogg: page checksum does not match";
      return false;
    }
    last_was_end = (data[at + 5] & 0x04) != 0;
    at += header_len + body;
  }
  if (!last_was_end) *error = "Ogg: stream ends without its last page";
  return last_was_end;
}

}  // namespace

bool DecodeOggVorbis(const std::uint8_t* data, std::size_t size, DecodedSound* out,
                     std::string* error) {
  if (!PagesAreWhole(data, size, error)) return false;
  MemoryFile file{data, size};
  ov_callbacks callbacks{ReadMem, SeekMem, CloseMem, TellMem};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
    *error = "Ogg: not a Vorbis stream";
    return false;
  }
  struct Clear {
    OggVorbis_File* vf;
    ~Clear() { ov_clear(vf); }
  } clear{&vf};

  vorbis_info* info = ov_info(&vf, -1);
  if (info == nullptr || !RateAndChannelsTaken(info->rate, info->channels)) {
    *error = "Ogg: unsupported channel count or rate";
    return false;
  }
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total < 0 || LongerThanTaken(static_cast<std::uint64_t>(total), info->rate)) {
    *error = "Ogg: length unknown or too long";
    return false;
  }
  int channels = info->channels;
  long rate = info->rate;
  out->rate = static_cast<int>(rate);
  out->channels = channels;
  out->samples.resize(static_cast<std::size_t>(total) * channels);
  std::size_t filled = 0;
  while (filled < out->samples.size()) {
    int section = 0;  // always 0: one stream, one link
    std::size_t room = (out->samples.size() - filled) * 2;
    long got =
        ov_read(&vf, reinterpret_cast<char*>(out->samples.data() + filled),
                static_cast<int>(std::min<std::size_t>(room, 1 << 16)), kBigEndian, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      *error = "Ogg: damaged Vorbis data";
      return false;
    }
    filled += static_cast<std::size_t>(got) / 2;
  }
  if (filled != out->samples.size() || filled == 0) {
    *error = "Ogg: fewer samples than the stream claims";
    return false;
  }
  return true;
}

}  // namespace kirinuma::platform::detail
