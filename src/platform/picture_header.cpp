#include "platform/picture_header.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "platform/byte_order.h"

namespace kirinuma::platform {
namespace {

constexpr char kDamaged[] = "damaged picture header";

// Bytes one at a time from the file, in blocks, for the JPEG marker walk.
class ByteReader {
 public:
  explicit ByteReader(SDL_RWops* file) : file_(file) {}
  // The next byte, or -1 at the end of the file.
  int Next() {
    if (at_ == len_) {
      len_ = SDL_RWread(file_, block_, 1, sizeof block_);
      at_ = 0;
      if (len_ == 0) return -1;
    }
    return block_[at_++];
  }
  // Two bytes, big-endian, or -1.
  long Next16() {
    const int hi = Next(), lo = Next();
    return hi < 0 || lo < 0 ? -1 : (hi << 8) | lo;
  }
  void Skip(long n) {
    const long buffered = static_cast<long>(len_ - at_);
    if (n <= buffered) {
      at_ += static_cast<size_t>(n);
      return;
    }
    at_ = len_ = 0;
    // Past the end is fine: the next read then finds the end.
    SDL_RWseek(file_, n - buffered, RW_SEEK_CUR);
  }

 private:
  SDL_RWops* file_;
  std::uint8_t block_[4096];
  size_t at_ = 0, len_ = 0;
};

bool IsFrameMarker(int m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
// Markers that libjpeg handles before the first scan; any other stops it.
bool IsKnownMarker(int m) {
  return (m >= 0xC0 && m <= 0xDD) || (m >= 0xE0 && m <= 0xEF) || m == 0xFE || m == 0x01;
}

// libjpeg's own walk: after the start marker, each marker is the next 0xFF
// (any bytes before it skipped, fill 0xFFs too, 0xFF 0x00 not a marker);
// markers without a length are the restarts and TEM; the others are skipped
// by their length until the first frame header, which gives the size.
bool ReadJpeg(SDL_RWops* file, PictureHeader* out, std::string* reason) {
  ByteReader in(file);
  in.Skip(2);  // the start marker, already checked
  for (;;) {
    int marker;
    do {
      int c = in.Next();
      while (c >= 0 && c != 0xFF) c = in.Next();
      do c = in.Next();
      while (c == 0xFF);
      if (c < 0) {
        *reason = "damaged picture header (no JPEG frame header)";
        return false;
      }
      marker = c;
    } while (marker == 0);
    if (IsFrameMarker(marker)) {
      const long length = in.Next16();
      in.Next();  // sample precision
      const long height = in.Next16();
      const long width = in.Next16();
      if (length < 8 || height < 0 || width < 0) {
        *reason = kDamaged;
        return false;
      }
      out->width = width;
      out->height = height;
      return true;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || !IsKnownMarker(marker)) {
      *reason = "damaged picture header (no JPEG frame header)";
      return false;
    }
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    const long length = in.Next16();
    if (length < 0) {
      *reason = kDamaged;
      return false;
    }
    if (length > 2) in.Skip(length - 2);
  }
}

bool ReadBmp(const std::uint8_t* h, size_t got, PictureHeader* out, std::string* reason) {
  if (got < 18) {
    *reason = kDamaged;
    return false;
  }
  const std::uint32_t header = Le32(h + 14);
  long long width, height;
  std::uint32_t bits;
  if (header == 12) {  // the OS/2 header: 16-bit unsigned sizes
    if (got < 26) {
      *reason = kDamaged;
      return false;
    }
    width = Le16(h + 18);
    height = Le16(h + 20);
    bits = Le16(h + 24);
  } else if (header >= 40 && header <= 124) {
    if (got < 30) {
      *reason = kDamaged;
      return false;
    }
    width = static_cast<std::int32_t>(Le32(h + 18));
    height = static_cast<std::int32_t>(Le32(h + 22));
    if (height < 0) height = -height;  // rows stored top-down
    bits = Le16(h + 28);
  } else {
    *reason = "damaged picture header (BMP header of " + std::to_string(header) + " bytes)";
    return false;
  }
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    *reason = "damaged picture header (BMP of " + std::to_string(bits) + " bits per pixel)";
    return false;
  }
  out->format = PictureFormat::kBmp;
  out->width = width;
  out->height = height;
  return true;
}

bool ReadPng(const std::uint8_t* h, size_t got, PictureHeader* out, std::string* reason) {
  // libpng insists on IHDR as the first chunk.
  if (got < 24 || Be32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0) {
    *reason = kDamaged;
    return false;
  }
  out->format = PictureFormat::kPng;
  out->width = Be32(h + 16);
  out->height = Be32(h + 20);
  return true;
}

}  // namespace

bool ReadPictureHeader(SDL_RWops* file, PictureHeader* out, std::string* reason) {
  const Sint64 start = SDL_RWtell(file);
  std::uint8_t h[32] = {};
  const size_t got = SDL_RWread(file, h, 1, sizeof h);
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bool ok;
  if (got >= 2 && h[0] == 'B' && h[1] == 'M') {
    ok = ReadBmp(h, got, out, reason);
  } else if (got >= 8 && std::memcmp(h, kPng, 8) == 0) {
    ok = ReadPng(h, got, out, reason);
  } else if (got >= 2 && h[0] == 0xFF && h[1] == 0xD8) {
    SDL_RWseek(file, start, RW_SEEK_SET);
    out->format = PictureFormat::kJpeg;
    ok = ReadJpeg(file, out, reason);
  } else {
    *reason = "not a BMP, PNG or JPEG picture";
    ok = false;
  }
  SDL_RWseek(file, start, RW_SEEK_SET);
  return ok;
}

}  // namespace kirinuma::platform
