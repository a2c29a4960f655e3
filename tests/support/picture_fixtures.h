#pragma once
// Picture files that tests and the fuzzers' seeds make for themselves: BMP of
// every depth and header size (RLE8 too), PNG and JPEG, and the edits that
// make a header claim another size. Header-only, like sound_fixtures.h.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kirinuma::testing::picture {

using Bytes = std::vector<std::uint8_t>;
using Colours = std::vector<std::uint32_t>;  // 0xRRGGBB, row by row from the top

inline void Put16(Bytes& out, unsigned v) {
  out.push_back(v & 255);
  out.push_back((v >> 8) & 255);
}
inline void Put32(Bytes& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 255);
}
inline void SetLe32(Bytes& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 255;
}
inline void SetBe16(Bytes& b, size_t at, unsigned v) {
  b[at] = (v >> 8) & 255;
  b[at + 1] = v & 255;
}

// 24-bit rows bottom-up, each padded to four bytes.
inline Bytes BmpRows24(int w, int h, const Colours& rgb) {
  const int row_bytes = (w * 3 + 3) / 4 * 4;
  Bytes out;
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(row_bytes, 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = rgb[y * w + x];
      row[3 * x] = c & 255;
      row[3 * x + 1] = (c >> 8) & 255;
      row[3 * x + 2] = c >> 16;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A plain Windows BMP (BITMAPINFOHEADER, bottom-up, no compression) of
// 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel.
inline Bytes Bmp(int bits, int w, int h, const Colours& rgb) {
  Colours palette;
  if (bits <= 8) {
    for (std::uint32_t c : rgb) {
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    }
    palette.resize(size_t{1} << bits, 0);
  }
  const int row_bytes = ((w * bits + 31) / 32) * 4;
  const unsigned offset = 14 + 40 + static_cast<unsigned>(palette.size()) * 4;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + row_bytes * h);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h);
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB
  Put32(out, row_bytes * h);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<unsigned>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t c : palette) Put32(out, c);  // B, G, R, 0
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(row_bytes, 0);
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgb[y * w + x];
      unsigned r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      if (bits <= 8) {
        unsigned index =
            static_cast<unsigned>(std::find(palette.begin(), palette.end(), c) - palette.begin());
        int bit = x * bits;
        row[bit / 8] |= index << (8 - bits - bit % 8);
      } else if (bits == 16) {
        unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[2 * x] = v & 255;
        row[2 * x + 1] = v >> 8;
      } else {
        int n = bits / 8;
        row[n * x] = b;
        row[n * x + 1] = g;
        row[n * x + 2] = r;
        if (n == 4) row[n * x + 3] = 0;  // unused byte, as most writers leave it
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A 24-bit BMP whose info header is header_size bytes: 12 is the OS/2 one
// with 16-bit sizes; 40 and more the Windows ones, the fields past the first
// 40 left zero. top_down stores the rows from the top, the height negative.
inline Bytes BmpWithHeader(unsigned header_size, int w, int h, const Colours& rgb,
                           bool top_down = false) {
  Bytes rows = BmpRows24(w, h, rgb);
  if (top_down) {
    const size_t row_bytes = rows.size() / h;
    Bytes flipped;
    for (int y = h - 1; y >= 0; --y)
      flipped.insert(flipped.end(), rows.begin() + y * row_bytes,
                     rows.begin() + (y + 1) * row_bytes);
    rows = flipped;
  }
  const unsigned offset = 14 + header_size;
  Bytes out = {'B', 'M'};
  Put32(out, offset + static_cast<unsigned>(rows.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, header_size);
  if (header_size == 12) {
    Put16(out, w);
    Put16(out, h);
    Put16(out, 1);
    Put16(out, 24);
  } else {
    Put32(out, w);
    Put32(out, top_down ? -h : h);
    Put16(out, 1);
    Put16(out, 24);
    out.resize(offset, 0);  // BI_RGB and the rest zero
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// The same picture as an 8-bit BMP compressed with RLE8, one run per pixel.
inline Bytes RleBmp8(int w, int h, const Colours& rgb) {
  Bytes out = Bmp(8, w, h, rgb);
  const unsigned offset = out[10] | (out[11] << 8);
  Colours palette;
  for (std::uint32_t c : rgb) {
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  }
  Bytes data;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      data.push_back(1);
      data.push_back(static_cast<std::uint8_t>(
          std::find(palette.begin(), palette.end(), rgb[y * w + x]) - palette.begin()));
    }
    data.push_back(0);
    data.push_back(y == 0 ? 1 : 0);  // end of line, or of the picture
  }
  out.resize(offset);
  out[30] = 1;  // BI_RLE8
  const unsigned n = static_cast<unsigned>(data.size());
  SetLe32(out, 34, n);
  SetLe32(out, 2, offset + n);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// PNG's chunk checksum: CRC-32, reflected, over the chunk's type and data.
inline std::uint32_t PngCrc(const std::uint8_t* p, size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFu;
}

inline void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, PngCrc(out.data() + start, out.size() - start));
}

// An 8-bit RGB PNG (w, h at least 1), its pixels in stored (uncompressed) deflate blocks.
inline Bytes Png(int w, int h, const Colours& rgb) {
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = rgb[y * w + x];
      raw.push_back(c >> 16);
      raw.push_back((c >> 8) & 255);
      raw.push_back(c & 255);
    }
  }
  Bytes z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);  // the last block
    Put16(z, static_cast<unsigned>(n));
    Put16(z, static_cast<unsigned>(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
  }
  std::uint32_t a = 1, b = 0;  // Adler-32 of the raw rows
  for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  PutBe32(z, (b << 16) | a);
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBe32(ihdr, w);
  PutBe32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutPngChunk(out, "IHDR", ihdr);
  PutPngChunk(out, "IDAT", z);
  PutPngChunk(out, "IEND", {});
  return out;
}

// A PNG's header made to claim another size, its checksum mended.
inline void SetPngSize(Bytes& png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = (w >> (24 - 8 * i)) & 255;
    png[20 + i] = (h >> (24 - 8 * i)) & 255;
  }
  const std::uint32_t crc = PngCrc(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = (crc >> (24 - 8 * i)) & 255;
}

inline SDL_Surface* Surface(int w, int h, const Colours& rgb,
                            const std::vector<std::uint8_t>& alpha = {}) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgb[y * w + x];
      row[4 * x] = c >> 16;
      row[4 * x + 1] = (c >> 8) & 255;
      row[4 * x + 2] = c & 255;
      row[4 * x + 3] = alpha.empty() ? 255 : alpha[y * w + x];
    }
  }
  return s;
}

// A baseline JPEG by SDL_image; empty when it cannot write one.
inline Bytes Jpeg(int w, int h, const Colours& rgb, int quality = 90) {
  Bytes buffer(64 * 1024 + static_cast<size_t>(w) * h * 4);
  SDL_Surface* s = Surface(w, h, rgb);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  const bool ok = IMG_SaveJPG_RW(s, rw, 0, quality) == 0;
  buffer.resize(ok ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return buffer;
}

// Where a JPEG's frame header (SOF0..SOF2) starts, or 0.
inline size_t JpegFrameHeader(const Bytes& jpeg) {
  for (size_t i = 2; i + 9 < jpeg.size();) {
    if (jpeg[i] != 0xFF) return 0;
    if (jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) return i;
    i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
  }
  return 0;
}

// A JPEG's frame header made to claim another size.
inline void SetJpegSize(Bytes& jpeg, unsigned w, unsigned h) {
  const size_t sof = JpegFrameHeader(jpeg);
  SetBe16(jpeg, sof + 5, h);
  SetBe16(jpeg, sof + 7, w);
}

}  // namespace kirinuma::testing::picture
