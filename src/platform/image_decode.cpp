#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace kirinuma::platform {
namespace {

// Far beyond any picture of the game; keeps a hostile header from making us
// allocate gigabytes.
constexpr long long kMaxPixels = 1LL << 26;
constexpr int kMaxSide = 32768;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The decoders trust the sizes a header claims and allocate by them; a
// damaged BMP or PNG header is refused before they see it.
bool HeaderIsSane(SDL_RWops* file) {
  std::uint8_t h[32] = {};
  const size_t got = SDL_RWread(file, h, 1, sizeof h);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  if (got >= 2 && h[0] == 'B' && h[1] == 'M') {
    if (got < 26) return false;
    const std::uint32_t header = Le32(h + 14);
    if (header == 12) return true;  // the old OS/2 header: 16-bit sizes, harmless
    if (header < 40 || header > 124 || got < 30) return false;
    const long long w = static_cast<std::int32_t>(Le32(h + 18));
    const long long ht = static_cast<std::int32_t>(Le32(h + 22));
    const int bits = h[28] | (h[29] << 8);
    return w > 0 && w <= kMaxSide && ht != 0 && ht >= -kMaxSide && ht <= kMaxSide &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
            bits == 32);
  }
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 8 && std::memcmp(h, kPng, 8) == 0) {
    if (got < 24) return false;
    const std::uint32_t w = Be32(h + 16), ht = Be32(h + 20);
    return w > 0 && w <= kMaxSide && ht > 0 && ht <= kMaxSide;
  }
  return true;
}

// Decodes by content only: no type hint, so the extension never matters.
SurfacePtr LoadRgba(const char* path, std::string* error) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) {
    *error = std::string("cannot open ") + path;
    return nullptr;
  }
  if (!HeaderIsSane(file)) {
    SDL_RWclose(file);
    *error = std::string("damaged picture header in ") + path;
    return nullptr;
  }
  // Only the three formats pictures come in; the other decoders of the
  // library stay out of reach of whatever file lies in a picture's place.
  SDL_Surface* (*decode)(SDL_RWops*) = IMG_isBMP(file)   ? IMG_LoadBMP_RW
                                       : IMG_isPNG(file) ? IMG_LoadPNG_RW
                                       : IMG_isJPG(file) ? IMG_LoadJPG_RW
                                                         : nullptr;
  if (decode == nullptr) {
    SDL_RWclose(file);
    *error = std::string("not a BMP, PNG or JPEG picture: ") + path;
    return nullptr;
  }
  SurfacePtr decoded(decode(file));
  SDL_RWclose(file);
  if (!decoded) {
    *error = std::string("cannot decode ") + path + ": " + SDL_GetError();
    return nullptr;
  }
  if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxSide || decoded->h > kMaxSide ||
      static_cast<long long>(decoded->w) * decoded->h > kMaxPixels) {
    *error = std::string("unsupported picture size in ") + path;
    return nullptr;
  }
  // RGBA32 is R, G, B, A in memory order whatever the byte order.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    *error = std::string("cannot convert ") + path + ": " + SDL_GetError();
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
  // a picture that carries its own alpha (PNG, 32-bit BMP) keeps it.
  std::string mask_error;
  SurfacePtr mask = LoadRgba(MaskPathFor(path).c_str(), &mask_error);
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
