#pragma once
// How the platform loads a picture: straight into the screen's format under
// the key colour it will be drawn with, so that the decoder's own picture
// and a band of rows are the only copies made on the way.

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace kirinuma::platform {

// key_rgb: the key colour as 0xRRGGBB. The same picture, refusals and
// reasons as DecodeImageFile followed by MakePicture.
bool LoadPictureFile(const char* path, std::uint32_t key_rgb, Picture* out, std::string* error);

}  // namespace kirinuma::platform
