/*
 * Converts the 16-bit screen into an SDL window's own surface on the CPU. Open learns the window's
 * pixel format, Draw converts rows and records which rectangle it touched, and Send passes that
 * rectangle on, so Send belongs after a Draw that returned true. Draw also remembers the surface
 * and size it last used, which tells it when a partial update is not enough.
 */
#include "platform/window_surface.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace kirinuma::platform {

bool WindowSurface::Open(SDL_Window* window) {
  Close();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  window_ = window;
  const std::uint32_t format = surface->format->format;
  layout_ = ChooseTextureLayout(&format, 1, format);
  // The destination format is fixed by the window, so it replaces whatever format the chooser
  // settled on; Fill's SDL path converts to it.
  layout_.format = format;
  return true;
}

// Frees just the scaling copy, since the window's surface belongs to SDL. Open calls this first,
// so reopening does not leak that copy.
void WindowSurface::Close() {
  if (scaled_) SDL_FreeSurface(scaled_);
  scaled_ = nullptr;
  shown_ = nullptr;
  window_ = nullptr;
}

// The smaller of the two ratios wins. For 1920 x 1080 they are 3 and 2.25, so the picture is 1440
// x 1080 at x 240, y 0. The min calls keep rounding from exceeding the surface.
WindowSurface::Place WindowSurface::Fit(int w, int h) {
  // The larger scale that still fits both ways, as SDL's logical size does.
  const double scale =
      std::min(static_cast<double>(w) / kScreenWidth, static_cast<double>(h) / kScreenHeight);
  Place p;
  p.w = std::min(w, static_cast<int>(kScreenWidth * scale + 0.5));
  p.h = std::min(h, static_cast<int>(kScreenHeight * scale + 0.5));
  p.x = (w - p.w) / 2;
  p.y = (h - p.h) / 2;
  return p;
}

void WindowSurface::Fill(const std::uint16_t* screen, RowSpan rows, void* pixels, int pitch) {
  // Both paths write from the first changed row of the destination, so pixels must point at row 0.
  auto* first = static_cast<std::uint8_t*>(pixels) + static_cast<size_t>(rows.first) * pitch;
  if (layout_.fill != TextureLayout::Fill::kBySdl) {
    FillTexture(screen, rows.first, rows.end, first, pitch, layout_);
  } else {
    // A window format of its own kind (24-bit packed, 16-bit BGR...): SDL's.
    SDL_ConvertPixels(kScreenWidth, rows.end - rows.first, SDL_PIXELFORMAT_RGB565,
                      screen + rows.first * kScreenWidth, kScreenWidth * 2, layout_.format, first,
                      pitch);
  }
}

void WindowSurface::Clear() {
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window_);
}

bool WindowSurface::Draw(const std::uint16_t* screen, RowSpan changed, bool all) {
  if (window_ == nullptr) return false;
  // A new surface after every size change; what the old one showed is gone.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (surface != shown_ || surface->w != shown_w_ || surface->h != shown_h_) all = true;
  if (all) changed = RowSpan::All();
  if (changed.empty()) return false;
  shown_ = surface;
  shown_w_ = surface->w;
  shown_h_ = surface->h;

  if (surface->w == kScreenWidth && surface->h == kScreenHeight) {
    if (SDL_LockSurface(surface) != 0) return false;
    Fill(screen, changed, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    send_all_ = false;
    send_x_ = 0;
    send_y_ = changed.first;
    send_w_ = kScreenWidth;
    send_h_ = changed.end - changed.first;
    return true;
  }

  // Scaled: the screen kept whole in the window's format, scaled whole.
  if (scaled_ == nullptr || scaled_->format->format != surface->format->format) {
    if (scaled_) SDL_FreeSurface(scaled_);
    scaled_ = SDL_CreateRGBSurfaceWithFormat(
        0, kScreenWidth, kScreenHeight, surface->format->BitsPerPixel, surface->format->format);
    if (scaled_ == nullptr) return false;
    // A new copy holds no picture yet, so a partial fill would leave its other rows blank.
    changed = RowSpan::All();
  }
  Fill(screen, changed, scaled_->pixels, scaled_->pitch);
  const Place p = Fit(surface->w, surface->h);
  SDL_Rect to{p.x, p.y, p.w, p.h};
  if (all) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // Smooth where SDL can (32-bit pixels), else nearest.
  if (SDL_SoftStretchLinear(scaled_, nullptr, surface, &to) != 0)
    SDL_SoftStretch(scaled_, nullptr, surface, &to);
  // Stretching rewrites the whole picture area however few rows changed, so that area is sent, or
  // the entire surface when the bars were blackened too.
  send_all_ = all;
  send_x_ = p.x;
  send_y_ = p.y;
  send_w_ = p.w;
  send_h_ = p.h;
  return true;
}

void WindowSurface::Send() {
  if (window_ == nullptr) return;
  if (send_all_) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect part{send_x_, send_y_, send_w_, send_h_};
    SDL_UpdateWindowSurfaceRects(window_, &part, 1);
  }
}

}  // namespace kirinuma::platform
