#pragma once
// Reads a picture file by its content (BMP of any depth, PNG, JPEG) into
// RGB565, with the alpha mask of a "_a" file beside it when there is one.

#include <cstdint>
#include <string>
#include <vector>

namespace kirinuma::platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // RGB565, row pitch = width
  std::vector<std::uint8_t> alpha;    // width x height opacities; empty without a mask
  // The file's own colours, 0xRRGGBB, so that the key colour is matched
  // exactly rather than after the loss of the low bits.
  std::vector<std::uint32_t> rgb;
};

// Pictures of more pixels are refused from their header, before anything is
// allocated: far beyond any picture of the game (4096 x 4096).
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

// False, with the reason in *error (short, without the path), when the file
// is missing, unreadable, too large or undecodable. The mask is "name_a.ext"
// beside "name.ext"; its brightness is the opacity. A missing mask means no
// opacity; a mask that is there but fails fails the picture, the reason
// naming the mask. A mask of another size covers only the pixels both share.
// Without a mask, a picture that carries its own alpha channel keeps it.
bool DecodeImageFile(const char* path, DecodedImage* out, std::string* error);

// The mask file's path for a picture's path.
std::string AlphaMaskPath(const char* path);

// Levels 0..255 (clamped) to the screen's RGB565.
std::uint16_t PackRgb565(int red, int green, int blue);

}  // namespace kirinuma::platform
