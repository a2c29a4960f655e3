// Placeholder until the real one lands.
#include "platform/graphics.h"

namespace kirinuma::platform {

struct Graphics::Impl {};
Graphics::Graphics() = default;
Graphics::~Graphics() = default;
int Graphics::SelectTargetScreen(int) { return -1;}
int Graphics::EraseTargetScreen() { return -1;}
int Graphics::MakeScreenColor(int, int, int) { return -1;}
int Graphics::SetKeyColor(int, int, int) { return -1;}
int Graphics::LoadImageFile(const char*) { return -1;}
int Graphics::ReleaseAllImages() { return -1;}
int Graphics::BlitImage(int, int, int, int) { return -1;}
int Graphics::BlitImagePart(int, int, int, int, int, int, int,
                    int) { return -1;}
int Graphics::SetClipRect(int, int, int, int) { return -1;}
int Graphics::SetTintLevels(int, int, int) { return -1;}
int Graphics::SelectBlendMode(int, int) { return -1;}
int Graphics::DrawText(int, int, int, std::string_view) { return -1;}
int Graphics::ChangeDefaultFontHeight(int) { return -1;}
int Graphics::ChangeDefaultFontWeight(int) { return -1;}
int Graphics::target() const { return -1;}
void Graphics::PresentBackToVisible() {}
const std::uint16_t* Graphics::VisiblePixels() const { return nullptr;}
const std::uint16_t* Graphics::BackPixels() const { return nullptr;}
std::int64_t Graphics::BytesInUse() const { return -1;}

}  // namespace kirinuma::platform
