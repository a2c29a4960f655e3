#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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
// file lies in a picture's place. The size comes from the header first.
SurfacePtr LoadRgba(const char* path, std::string* error) {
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
  // RGBA32 is R, G, B, A in memory order whatever the byte order.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    *error = std::string("cannot convert the picture: ") + SDL_GetError();
    return nullptr;
  }
  return rgba;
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

bool DecodeImageFile(const char* path, DecodedImage* out, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (path == nullptr || out == nullptr) {
    *error = "no path";
    return false;
  }
  SurfacePtr rgba = LoadRgba(path, error);
  if (!rgba) return false;

  const int w = rgba->w, h = rgba->h;
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  image.rgb.resize(static_cast<size_t>(w) * h);
  bool translucent = false;
  std::vector<std::uint8_t> own_alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = row + 4 * x;
      size_t i = static_cast<size_t>(y) * w + x;
      image.pixels[i] = PackRgb565(p[0], p[1], p[2]);
      image.rgb[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      own_alpha[i] = p[3];
      translucent |= p[3] != 255;
    }
  }

  // The mask beside the picture gives its opacity by brightness; without one,
  // a picture that carries its own alpha (PNG, 32-bit BMP) keeps it. A mask
  // that is there but cannot be read fails the picture: drawn without it, the
  // picture would look whole and be wrong.
  const std::string mask_path = MaskPathFor(path);
  std::error_code ec;
  SurfacePtr mask;
  if (fs::status(mask_path, ec).type() != fs::file_type::not_found) {
    std::string mask_error;
    mask = LoadRgba(mask_path.c_str(), &mask_error);
    if (!mask) {
      *error = "mask " + mask_path + ": " + mask_error;
      return false;
    }
  }
  if (mask) {
    image.alpha.assign(static_cast<size_t>(w) * h, 255);
    const int mw = mask->w < w ? mask->w : w;
    const int mh = mask->h < h ? mask->h : h;
    for (int y = 0; y < mh; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(mask->pixels) + y * mask->pitch;
      for (int x = 0; x < mw; ++x) {
        const std::uint8_t* p = row + 4 * x;
        image.alpha[static_cast<size_t>(y) * w + x] =
            static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8);
      }
    }
  } else if (translucent) {
    image.alpha = std::move(own_alpha);
  }
  *out = std::move(image);
  return true;
}

}  // namespace kirinuma::platform
