// The drawing and sound members of SdlPlatform hand straight on to Graphics
// and Audio, whose operations carry the same meaning.
#include "platform/sdl_platform.h"

namespace kirinuma::platform {

int SdlPlatform::SelectTargetScreen(int target) {
  return graphics_.SelectTargetScreen(target);
}
int SdlPlatform::EraseTargetScreen() {
  return graphics_.EraseTargetScreen();
}
int SdlPlatform::MakeScreenColor(int r, int g, int b) {
  return graphics_.MakeScreenColor(r, g, b);
}
int SdlPlatform::SetKeyColor(int r, int g, int b) {
  return graphics_.SetKeyColor(r, g, b);
}
int SdlPlatform::LoadImageFile(const char* path) {
  return graphics_.LoadImageFile(path);
}
// The pointer is passed on as it comes. No copy is made here, so the text lasts only as long as
// Graphics keeps it.
const char* SdlPlatform::LastLoadError() const {
  return graphics_.LastLoadError();
}
// The unnamed argument is dropped: whatever number the caller passes, the same full release runs
// in Graphics.
int SdlPlatform::ReleaseAllImages(int) {
  return graphics_.ReleaseAllImages();
}
int SdlPlatform::BlitImage(int x, int y, int image, int keyed) {
  return graphics_.BlitImage(x, y, image, keyed);
}
// All eight parameters are int, so a swapped pair would still compile. Keep their order in step
// with Graphics::BlitImagePart.
int SdlPlatform::BlitImagePart(int x, int y, int sx, int sy, int w, int h, int image, int keyed) {
  return graphics_.BlitImagePart(x, y, sx, sy, w, h, image, keyed);
}
int SdlPlatform::SetClipRect(int l, int t, int r, int b) {
  return graphics_.SetClipRect(l, t, r, b);
}
int SdlPlatform::SetTintLevels(int r, int g, int b) {
  return graphics_.SetTintLevels(r, g, b);
}
int SdlPlatform::SelectBlendMode(int mode, int param) {
  return graphics_.SelectBlendMode(mode, param);
}
// The view carries its own length, so this layer needs no terminating NUL and makes no copy of the
// text.
int SdlPlatform::DrawText(int x, int y, int color, std::string_view text) {
  return graphics_.DrawText(x, y, color, text);
}
int SdlPlatform::ChangeDefaultFontHeight(int px) {
  return graphics_.ChangeDefaultFontHeight(px);
}
int SdlPlatform::ChangeDefaultFontWeight(int t) {
  return graphics_.ChangeDefaultFontWeight(t);
}

int SdlPlatform::LoadSoundFile(const char* path) {
  return audio_.LoadSoundFile(path);
}
// Both mode and from_start go on as plain ints, unchecked here; a value out of range is for Audio
// to deal with.
int SdlPlatform::StartSound(int sound, int mode, int from_start) {
  return audio_.StartSound(sound, mode, from_start);
}
int SdlPlatform::HaltSound(int sound) {
  return audio_.HaltSound(sound);
}
int SdlPlatform::QuerySoundPlaying(int sound) {
  return audio_.QuerySoundPlaying(sound);
}
// Takes and ignores an argument just as ReleaseAllImages does.
int SdlPlatform::ReleaseAllSounds(int) {
  return audio_.ReleaseAllSounds();
}
int SdlPlatform::HaltMusic() {
  return audio_.HaltMusic();
}

}  // namespace kirinuma::platform
