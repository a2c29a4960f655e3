/*
 * Chooses how the game's 16-bit screen is stored in a renderer texture and writes its rows there.
 * ChooseTextureLayout runs once per renderer; the layout it returns then steers every FillTexture
 * call, so the texture must be created in that same format.
 */
#include "platform/screen_texture.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/screen.h"

namespace kirinuma::platform {
namespace {

// Finds the shift of an 8-bit channel on a byte boundary: 0x00FF0000 gives 16, while a 5-bit mask
// such as 0xF800, or an absent channel's 0, fails.
bool ByteAligned(Uint32 mask, int* shift) {
  for (int s = 0; s < 32; s += 8) {
    if (mask == (0xFFu << s)) {
      *shift = s;
      return true;
    }
  }
  return false;
}

// The layout we fill for one format, or kBySdl when it is not ours to fill.
TextureLayout LayoutOf(Uint32 format) {
  TextureLayout layout;
  layout.format = format;
  if (format == SDL_PIXELFORMAT_RGB565) {
    layout.fill = TextureLayout::Fill::kRows16;
    return layout;
  }
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4 ||
      !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) ||
      !ByteAligned(r, &layout.red_shift) || !ByteAligned(g, &layout.green_shift) ||
      !ByteAligned(b, &layout.blue_shift)) {
    return layout;
  }
  layout.fill = TextureLayout::Fill::kRows32;
  // Formats without alpha have a zero mask here, so their spare byte gets no filler bits.
  layout.filler = a;
  return layout;
}

}  // namespace

TextureLayout ChooseTextureLayout(const std::uint32_t* formats, int count,
                                  std::uint32_t window_format) {
  for (int i = 0; i < count; ++i) {
    if (formats[i] == window_format && LayoutOf(window_format).fill != TextureLayout::Fill::kBySdl)
      return LayoutOf(window_format);
  }
  for (int i = 0; i < count; ++i) {
    const TextureLayout layout = LayoutOf(formats[i]);
    if (layout.fill != TextureLayout::Fill::kBySdl) return layout;
  }
  // The fill stays kBySdl. RGB565 is needed because ShowScreen then hands SDL the 16-bit rows
  // unconverted.
  TextureLayout by_sdl;
  by_sdl.format = SDL_PIXELFORMAT_RGB565;
  return by_sdl;
}

void FillTexture(const std::uint16_t* screen, int first, int end, void* pixels, int pitch,
                 const TextureLayout& layout) {
  auto* row = static_cast<std::uint8_t*>(pixels);
  for (int y = first; y < end; ++y, row += pitch) {
    // The source counts from the screen's top, the destination from the band's: with first = 100,
    // pixel 64000 goes to byte 0.
    const std::uint16_t* src = screen + static_cast<size_t>(y) * kScreenWidth;
    if (layout.fill == TextureLayout::Fill::kRows16) {
      std::memcpy(row, src, kScreenWidth * sizeof *src);
    } else if (layout.fill == TextureLayout::Fill::kRows32) {
      Rgb565RowTo32(src, reinterpret_cast<std::uint32_t*>(row), kScreenWidth, layout.red_shift,
                    layout.green_shift, layout.blue_shift, layout.filler);
    }
  }
}

}  // namespace kirinuma::platform
