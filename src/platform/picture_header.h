#pragma once
// A picture's format and size read from its header alone, before any decoder
// sees the file: the decoders allocate by the size a header claims, so a few
// bytes could otherwise ask for gigabytes.

#include <string>

struct SDL_RWops;

namespace kirinuma::platform {

enum class PictureFormat { kBmp, kPng, kJpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::kBmp;
  long long width = 0;
  long long height = 0;  // rows, whichever way they are stored
};

// Reads the file from its current position and seeks back there. BMP with
// the 12-byte OS/2 header or one of 40 to 124 bytes; PNG by its IHDR; JPEG
// by its first frame header, found the way libjpeg finds it. False, with the
// reason, for a file of no such format or a header that is cut off or
// damaged. The size is as stored: a zero or negative side is the caller's to
// refuse.
bool ReadPictureHeader(SDL_RWops* file, PictureHeader* out, std::string* reason);

}  // namespace kirinuma::platform
