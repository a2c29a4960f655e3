#pragma once
// A text with a one-pixel outline: six draws in the outline colour around
// the point, then the fill at the point. The panel values and the autoplay
// banner use it; the BIG's prompt draws the outline alone.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/platform.h"

namespace kirinuma::presentation {

// Where the outline's six draws stand, relative to the fill, in drawing order.
inline constexpr int kOutlineOffsets[6][2] = {{1, -1}, {1, 0}, {1, 1}, {-1, -1}, {-1, 0}, {-1, 1}};

// The outline's six draws of an already formatted text around (x, y).
inline void DrawTextOutline(platform::Platform& platform, int x, int y, int colour,
                            std::string_view text) {
  for (const auto& offset : kOutlineOffsets) {
    platform.DrawText(x + offset[0], y + offset[1], colour, text);
  }
}

// An already formatted text, outlined; its top-left corner stands at (x, y).
inline void DrawOutlinedText(platform::Platform& platform, int x, int y, int outline_colour,
                             int fill_colour, std::string_view text) {
  DrawTextOutline(platform, x, y, outline_colour, text);
  platform.DrawText(x, y, fill_colour, text);
}

// Formats once, as PrintTextAt does, and draws the text seven times.
template <typename... Args>
void OutlinedText(platform::Platform& platform, int x, int y, int outline_colour, int fill_colour,
                  const char* format, Args... values) {
  if (!platform.DrawsTexts()) return;
  if constexpr (sizeof...(Args) == 0) {
    DrawOutlinedText(platform, x, y, outline_colour, fill_colour, format);
  } else {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    if (n < 0) return;
    const std::size_t length = std::min(static_cast<std::size_t>(n), sizeof buffer - 1);
    DrawOutlinedText(platform, x, y, outline_colour, fill_colour, std::string_view(buffer, length));
  }
}

}  // namespace kirinuma::presentation
