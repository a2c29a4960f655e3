#pragma once
// The drawing half of the platform: the 640 x 480 RGB565 back and visible
// screens, the picture store and the text renderer. Its operations mirror the
// Platform members of the same names. It needs no window, so tests make one
// directly.
//
// Clip and tint apply to pictures and texts, the blend level to pictures
// only. A picture's draws return -1 for a released or unknown handle and
// draw nothing; handles are never given out twice.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/image_decode.h"
#include "platform/screen.h"  // kScreenWidth, kScreenHeight

namespace kirinuma::platform {

class DecodePool;
class TextRenderer;

class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int SelectTargetScreen(int target);  // -2 back screen, 0 visible screen
  int EraseTargetScreen();
  int MakeScreenColor(int red, int green, int blue);
  int SetKeyColor(int red, int green, int blue);
  int LoadImageFile(const char* path);
  // The pictures that loads will ask for next, decoded ahead on the pool
  // (ImageStore::Prepare).
  void PrepareImageFiles(const char* const* paths, int count, DecodePool& pool);
  const char* LastLoadError() const;
  int ReleaseAllImages();
  int BlitImage(int x, int y, int image, int keyed);
  int BlitImagePart(int x, int y, int src_x, int src_y, int width, int height, int image,
                    int keyed);
  int SetClipRect(int left, int top, int right, int bottom);
  int SetTintLevels(int red, int green, int blue);
  int SelectBlendMode(int mode, int param);
  int DrawText(int x, int y, int color, std::string_view text);
  int ChangeDefaultFontHeight(int pixels);
  int ChangeDefaultFontWeight(int thickness);

  // Presenting. With the back screen as target, a present copies it onto the
  // visible screen; the window then shows the visible screen's pixels.
  int target() const;
  RowSpan PresentBackToVisible();              // the rows that changed (Screen's)
  const std::uint16_t* VisiblePixels() const;  // 640 x 480, row pitch 640
  const std::uint16_t* BackPixels() const;
  // Bytes held by pictures, screens and cached texts.
  std::int64_t BytesInUse() const;
  // Bytes of the pictures' pixels, opacities and tinted copies.
  std::int64_t PictureBytes() const;
  // The video memory the game is told of: a fixed budget, less the screens
  // and pictures in use (the text cache left out, so that the free amount the
  // game prints every frame does not change with each new text).
  int QueryVideoMemory(int* total, int* free);

  // Helpers for tests, benchmarks and tools.
  // A picture made in memory, taken under the current key colour: its handle
  // or -1 when its size and pixels disagree.
  int AdoptImage(DecodedImage&& image);
  // The pixels of the current drawing target, row pitch 640.
  const std::uint16_t* TargetPixels() const;
  TextRenderer& text();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kirinuma::platform
