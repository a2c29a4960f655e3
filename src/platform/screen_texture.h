#pragma once
// How the 16-bit screen reaches the renderer: a texture in a format the
// renderer (and ideally the window) takes as it is, filled by our own row
// loops, so that neither SDL nor the window system converts it again.

#include <cstdint>

namespace kirinuma::platform {

struct TextureLayout {
  enum class Fill {
    kRows16,  // the texture is RGB565 too: rows copied
    kRows32,  // 8-bit channels in 32 bits: rows converted by Rgb565RowTo32
    kBySdl,   // none of the renderer's formats is ours to fill: SDL converts
  };
  std::uint32_t format = 0;  // an SDL_PixelFormatEnum
  Fill fill = Fill::kBySdl;
  int red_shift = 0, green_shift = 0, blue_shift = 0;
  std::uint32_t filler = 0;  // the alpha bits, all set
};

// The format for the renderer's list of texture formats, preferring the
// window's own (which then needs no conversion on its way to the window),
// then the first the renderer lists that we can fill.
TextureLayout ChooseTextureLayout(const std::uint32_t* formats, int count,
                                  std::uint32_t window_format);

// Rows [first, end) of the 640 x 480 screen into texture memory that holds
// them from its start, `pitch` bytes a row; not for kBySdl.
void FillTexture(const std::uint16_t* screen, int first, int end, void* pixels, int pitch,
                 const TextureLayout& layout);

}  // namespace kirinuma::platform
