#pragma once
// The screen shown with no renderer at all: straight into the window's own
// surface, which the window system shares with us (X11's shared memory), for
// desktops whose only GL would rasterise on the CPU. In a 640 x 480 window
// the changed rows are converted into the surface and sent alone; a larger
// one (full screen) gets the picture scaled to fit, aspect kept, the rest black.

#include <cstdint>

#include "platform/screen.h"
#include "platform/screen_texture.h"

struct SDL_Window;
struct SDL_Surface;

namespace kirinuma::platform {

class WindowSurface {
 public:
  WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;
  ~WindowSurface() { Close(); }

  // False when the window has no surface to draw on.
  bool Open(SDL_Window* window);
  void Close();
  bool open() const { return window_ != nullptr; }
  // The window's pixel format (an SDL_PixelFormatEnum).
  std::uint32_t format() const { return layout_.format; }

  // Black, shown at once.
  void Clear();
  // Puts the rows that changed on the surface (all of them when `all`, or
  // when the surface is new or of another size); false when nothing changed.
  bool Draw(const std::uint16_t* screen, RowSpan changed, bool all);
  // Sends what the last Draw put on the surface to the window system.
  void Send();

 private:
  // The 640 x 480 screen's place in a w x h surface.
  struct Place {
    int x, y, w, h;
  };
  static Place Fit(int w, int h);
  void Fill(const std::uint16_t* screen, RowSpan rows, void* pixels, int pitch);

  SDL_Window* window_ = nullptr;
  SDL_Surface* shown_ = nullptr;  // the surface last drawn on, and its size
  int shown_w_ = 0, shown_h_ = 0;
  bool send_all_ = false;
  int send_x_ = 0, send_y_ = 0, send_w_ = 0, send_h_ = 0;  // else this part
  SDL_Surface* scaled_ = nullptr;  // the screen in the window's format, to scale from
  TextureLayout layout_;
};

}  // namespace kirinuma::platform
