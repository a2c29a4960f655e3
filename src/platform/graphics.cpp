/*
 * Ties the screen, the picture store and the text renderer into one set of drawing operations,
 * mostly by handing each call to the part that owns the state. The screen may hold back draws that
 * still refer to pictures or rendered texts, so loading, adopting or releasing pictures, handing
 * out the renderer and rendering a text not yet kept all flush it first. A draw looks up its
 * handle or string and passes the result to the screen; a failed lookup returns -1 and adds no
 * draw.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/image_store.h"
#include "platform/screen.h"
#include "platform/text_renderer.h"

namespace kirinuma::platform {

namespace {

// The layer's own picture and screen memory, reported as video memory: a
// fixed budget well above what the game asks for, less what is in use.
constexpr int kVideoMemoryTotal = 64 * 1024 * 1024;

}  // namespace

struct Graphics::Impl {
  Screen screen;
  ImageStore images;
  TextRenderer text;
  std::string load_error;
};

Graphics::Graphics() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: the header only declares Impl, and unique_ptr needs the
// whole type to delete it.
Graphics::~Graphics() = default;

int Graphics::SelectTargetScreen(int target) {
  return impl_->screen.SelectTarget(target);
}

int Graphics::EraseTargetScreen() {
  impl_->screen.Erase();
  return 0;
}

int Graphics::MakeScreenColor(int red, int green, int blue) {
  return PackRgb565(red, green, blue);
}

int Graphics::SetKeyColor(int red, int green, int blue) {
  impl_->images.SetKeyColor(red, green, blue);
  return 0;
}

int Graphics::LoadImageFile(const char* path) {
  // The flush has to come before the load: adding a picture can make the store's vector reallocate
  // and move the pictures already in it.
  impl_->screen.Flush();  // the screen may hold draws of what changes
  // Cleared first, so that LastLoadError speaks of the latest load only and is empty after a
  // success.
  impl_->load_error.clear();
  return impl_->images.Load(path, &impl_->load_error);
}

void Graphics::PrepareImageFiles(const char* const* paths, int count, DecodePool& pool) {
  // Needs no flush: decoding ahead fills only the store's prepared results and leaves the pictures
  // behind handles where they are.
  impl_->images.Prepare(paths, count, pool);
}

const char* Graphics::LastLoadError() const {
  // The pointer leads into the kept string, so it holds only until the next LoadImageFile changes
  // that string.
  return impl_->load_error.c_str();
}

int Graphics::ReleaseAllImages() {
  impl_->screen.Flush();  // the screen may hold draws of what changes
  impl_->images.ReleaseAll();
  return 0;
}

int Graphics::BlitImage(int x, int y, int image, int keyed) {
  const Picture* picture = impl_->images.Find(image);
  if (picture == nullptr) return -1;
  // The whole picture is the source: offset 0, 0 and its own size. Any nonzero keyed turns the key
  // colour on.
  impl_->screen.DrawPicture(*picture, x, y, 0, 0, picture->width, picture->height, keyed != 0);
  return 0;
}

int Graphics::BlitImagePart(int x, int y, int src_x, int src_y, int width, int height, int image,
                            int keyed) {
  const Picture* picture = impl_->images.Find(image);
  if (picture == nullptr) return -1;
  impl_->screen.DrawPicture(*picture, x, y, src_x, src_y, width, height, keyed != 0);
  return 0;
}

int Graphics::SetClipRect(int left, int top, int right, int bottom) {
  impl_->screen.SetClip(left, top, right, bottom);
  return 0;
}

int Graphics::SetTintLevels(int red, int green, int blue) {
  impl_->screen.SetTint(red, green, blue);
  return 0;
}

int Graphics::SelectBlendMode(int mode, int param) {
  return impl_->screen.SetBlend(mode, param);
}

int Graphics::DrawText(int x, int y, int color, std::string_view text) {
  // A text rendered anew may drop the kept ones the screen still holds back.
  if (!impl_->text.Keeps(text)) impl_->screen.Flush();
  const RenderedText* rendered = impl_->text.Render(text);
  if (rendered == nullptr) return -1;
  // The text's id goes along with its pixels; of the colour only the low 16 bits count, one RGB565
  // value.
  impl_->screen.DrawCoverage(rendered->coverage.data(), rendered->mono, rendered->width,
                             rendered->height, x, y, static_cast<std::uint16_t>(color & 0xFFFF),
                             rendered->id);
  return 0;
}

int Graphics::ChangeDefaultFontHeight(int pixels) {
  return impl_->text.SetHeight(pixels);
}
int Graphics::ChangeDefaultFontWeight(int thickness) {
  return impl_->text.SetThickness(thickness);
}

int Graphics::target() const {
  return impl_->screen.target();
}
RowSpan Graphics::PresentBackToVisible() {
  return impl_->screen.PresentBackToVisible();
}
const std::uint16_t* Graphics::VisiblePixels() const {
  return impl_->screen.visible();
}
const std::uint16_t* Graphics::BackPixels() const {
  return impl_->screen.back();
}
const std::uint16_t* Graphics::TargetPixels() const {
  return impl_->screen.target_pixels();
}

std::int64_t Graphics::BytesInUse() const {
  return Screen::Bytes() + impl_->images.Bytes() + impl_->text.Bytes();
}

std::int64_t Graphics::PictureBytes() const {
  return impl_->images.Bytes();
}

int Graphics::QueryVideoMemory(int* total, int* free) {
  const std::int64_t held = Screen::Bytes() + impl_->images.Bytes();
  // Clamped so that the free amount stays within 0 and the budget, which also lets it fit an int.
  // With 4 MiB held, total is 67108864 and free 62914560; with 70 MiB held, free is 0.
  const std::int64_t used = std::clamp<std::int64_t>(held, 0, kVideoMemoryTotal);
  if (total) *total = kVideoMemoryTotal;
  if (free) *free = static_cast<int>(kVideoMemoryTotal - used);
  return 0;
}

int Graphics::AdoptImage(DecodedImage&& image) {
  impl_->screen.Flush();  // the screen may hold draws of what changes
  return impl_->images.Adopt(std::move(image));
}
TextRenderer& Graphics::text() {
  // Flushed before the reference goes out, since the caller may change the renderer through it.
  impl_->screen.Flush();  // the screen may hold draws of what changes
  return impl_->text;
}

}  // namespace kirinuma::platform
