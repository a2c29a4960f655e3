#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/picture_header.h"

namespace kirinuma::platform {
namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

std::string SizeText(long long width, long long height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Decodes by content only, so the extension never matters, and only as BMP,
// PNG or JPEG: the library's other decoders stay out of reach of whatever
// file lies in a picture's place. The size comes from the header first. The
// surface is the decoder's own, in whatever format it chose.
SurfacePtr LoadDecoded(const char* path, std::string* error) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    *error = "no such file";
    return nullptr;
  }
  if (!ec && !fs::is_regular_file(status)) {
    *error = "not a regular file";
    return nullptr;
  }
  std::FILE* fp = std::fopen(path, "rb");
  if (fp == nullptr) {
    *error = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SDL_RWops, RwCloser> file(SDL_RWFromFP(fp, SDL_TRUE));
  if (!file) {
    std::fclose(fp);
    *error = std::string("cannot read: ") + SDL_GetError();
    return nullptr;
  }
  PictureHeader header;
  if (!ReadPictureHeader(file.get(), &header, error)) return nullptr;
  if (header.width <= 0 || header.height <= 0) {
    *error = "unsupported picture size: " + SizeText(header.width, header.height);
    return nullptr;
  }
  if (header.width > kMaxPicturePixels / header.height) {
    *error = "picture too large: " + SizeText(header.width, header.height);
    return nullptr;
  }
  SDL_Surface* (*decode)(SDL_RWops*) = header.format == PictureFormat::kBmp   ? IMG_LoadBMP_RW
                                       : header.format == PictureFormat::kPng ? IMG_LoadPNG_RW
                                                                              : IMG_LoadJPG_RW;
  SDL_ClearError();
  SurfacePtr decoded(decode(file.get()));
  if (!decoded) {
    const char* why = SDL_GetError();
    *error = *why != '\0' ? std::string("damaged picture: ") + why : "damaged picture";
    return nullptr;
  }
  // The decoder's own idea of the size, should it ever differ from the header's.
  if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxPicturePixels / decoded->h) {
    *error = "unsupported picture size: " + SizeText(decoded->w, decoded->h);
    return nullptr;
  }
  return decoded;
}

// A band of rows of a surface as a surface of its own over the same pixels,
// with the palette and key colour that its conversion needs.
SurfacePtr Band(SDL_Surface* s, int first, int rows) {
  SurfacePtr band(SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(first) * s->pitch, s->w, rows,
      s->format->BitsPerPixel, s->pitch, s->format->format));
  if (!band) return nullptr;
  if (s->format->palette) SDL_SetSurfacePalette(band.get(), s->format->palette);
  Uint32 key = 0;
  if (SDL_GetColorKey(s, &key) == 0) SDL_SetColorKey(band.get(), SDL_TRUE, key);
  return band;
}

// The decoded picture's rows in R, G, B, A bytes, converted a band of about
// 64 KiB at a time rather than the whole picture at once.
bool ForEachRow(SDL_Surface* s, const std::function<void(int, const std::uint8_t*)>& row,
                std::string* error) {
  const int rows = std::max(1, (64 << 10) / (4 * s->w));
  for (int first = 0; first < s->h; first += rows) {
    const int n = std::min(rows, s->h - first);
    SurfacePtr band = Band(s, first, n);
    // RGBA32 is R, G, B, A in memory order whatever the byte order.
    SurfacePtr rgba(band ? SDL_ConvertSurfaceFormat(band.get(), SDL_PIXELFORMAT_RGBA32, 0)
                         : nullptr);
    if (!rgba) {
      *error = std::string("cannot convert the picture: ") + SDL_GetError();
      return false;
    }
    for (int y = 0; y < n; ++y)
      row(first + y, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
  }
  return true;
}

std::string MaskPathFor(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return path + "_a";
  }
  return path.substr(0, dot) + "_a" + path.substr(dot);
}

}  // namespace

std::uint16_t PackRgb565(int red, int green, int blue) {
  auto level = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return static_cast<std::uint16_t>(((level(red) >> 3) << 11) | ((level(green) >> 2) << 5) |
                                    (level(blue) >> 3));
}

std::string AlphaMaskPath(const char* path) {
  return MaskPathFor(path == nullptr ? "" : path);
}

void PreparePictureDecoding() {
  // Each decoder starts its library on first use; started here, the decodes
  // that follow on other threads only read that it is.
  static std::once_flag started;
  std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool ReadPictureRows(const char* path, const std::function<void(int, int)>& size,
                     const std::function<void(int, const std::uint8_t*)>& row, std::string* error) {
  SurfacePtr decoded = LoadDecoded(path, error);
  if (!decoded) return false;
  size(decoded->w, decoded->h);
  return ForEachRow(decoded.get(), row, error);
}

bool ReadMaskOpacity(const char* path, int width, int height, std::vector<std::uint8_t>* alpha,
                     std::string* error) {
  // A mask that is there but cannot be read fails the picture: drawn
  // without it, the picture would look whole and be wrong.
  const std::string mask_path = MaskPathFor(path);
  std::error_code ec;
  if (fs::status(mask_path, ec).type() == fs::file_type::not_found) return true;
  int shared_width = 0;
  const auto size = [&](int w, int) {
    shared_width = std::min(w, width);
    alpha->assign(static_cast<size_t>(width) * height, 255);
  };
  // A mask of another size covers only the pixels both share.
  const auto row = [&](int y, const std::uint8_t* p) {
    if (y >= height) return;
    std::uint8_t* out = alpha->data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < shared_width; ++x, p += 4)
      out[x] = static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8);
  };
  std::string mask_error;
  if (!ReadPictureRows(mask_path.c_str(), size, row, &mask_error)) {
    alpha->clear();
    *error = "mask " + mask_path + ": " + mask_error;
    return false;
  }
  return true;
}

bool DecodeImageFile(const char* path, DecodedImage* out, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (path == nullptr || out == nullptr) {
    *error = "no path";
    return false;
  }
  DecodedImage image;
  std::vector<std::uint8_t> own_alpha;  // made at the first pixel that is not opaque
  const auto size = [&](int w, int h) {
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    image.rgb.resize(static_cast<size_t>(w) * h);
  };
  const auto row = [&](int y, const std::uint8_t* p) {
    const size_t at = static_cast<size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x, p += 4) {
      image.pixels[at + x] = PackRgb565(p[0], p[1], p[2]);
      image.rgb[at + x] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      if (p[3] != 255 && own_alpha.empty()) own_alpha.assign(image.pixels.size(), 255);
      if (!own_alpha.empty()) own_alpha[at + x] = p[3];
    }
  };
  if (!ReadPictureRows(path, size, row, error)) return false;
  // The mask beside the picture gives its opacity by brightness; without one,
  // a picture that carries its own alpha (PNG, 32-bit BMP) keeps it.
  if (!ReadMaskOpacity(path, image.width, image.height, &image.alpha, error)) return false;
  if (image.alpha.empty()) image.alpha = std::move(own_alpha);
  *out = std::move(image);
  return true;
}

}  // namespace kirinuma::platform
