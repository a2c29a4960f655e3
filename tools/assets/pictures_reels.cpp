// The reel strips and the winning numbers. Each number is drawn once per
// animation frame and then placed in every cell that shows it, so a number
// looks the same on all three reels.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "picture_draw.h"
#include "picture_sets.h"

namespace kirinuma::assets::art {

namespace {

constexpr int kCellWidth = 120, kCellHeight = 85;

// The cell of one number in one frame, keyed, as ARGB pixels.
struct NumberCell {
  std::vector<std::uint32_t> argb;
};

NumberCell DrawNumberCell(int number, int frame) {
  Canvas canvas(kCellWidth, kCellHeight);
  ReelNumber(canvas.cr(), number, kCellWidth / 2.0, kCellHeight / 2.0, 60, frame);
  cairo_surface_flush(canvas.surface());
  NumberCell cell;
  cell.argb.resize(kCellWidth * kCellHeight);
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  for (int y = 0; y < kCellHeight; ++y)
    std::memcpy(&cell.argb[y * kCellWidth], data + y * stride, kCellWidth * 4);
  return cell;
}

Picture Strip(int reel, int frame, const std::array<NumberCell, 10>& numbers) {
  const int width = kStripWidth[reel - 1];
  Canvas canvas(width, kCellHeight);
  unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  const int n = kReelCells[reel - 1];
  // Past the ring's last cell the strip goes on with its first cells.
  for (int j = 0; j * kCellWidth < width; ++j) {
    const int ring = j % n;
    if (ring % 2 != 0) continue;  // blank cell
    const NumberCell& cell = numbers[kReelNumbers[reel - 1][ring / 2]];
    const int cols = std::min(kCellWidth, width - j * kCellWidth);
    for (int y = 0; y < kCellHeight; ++y)
      std::memcpy(data + y * stride + j * kCellWidth * 4, &cell.argb[y * kCellWidth], cols * 4);
  }
  cairo_surface_mark_dirty(canvas.surface());
  char name[32];
  std::snprintf(name, sizeof name, "rl%d-%d.bmp", reel, frame + 1);
  return FinishPicture(canvas, NuvoPath(name), Keying::kKeyed, kCellWidth);
}

}  // namespace

PictureList DrawReelStrips(int reel) {
  PictureList out;
  for (int frame = 0; frame < 6; ++frame) {
    std::array<NumberCell, 10> numbers;
    for (int n = 1; n <= 9; ++n) numbers[n] = DrawNumberCell(n, frame);
    out.push_back(Strip(reel, frame, numbers));
  }
  return out;
}

// The number that rides on the fish school when a reach is won: larger,
// on a halo of light, with a mask so that the halo fades into the water.
PictureList DrawWinningNumbers() {
  PictureList out;
  for (int n = 1; n <= 9; ++n) {
    Canvas canvas(150, 130);
    cairo_t* cr = canvas.cr();
    const Rgb halo = n % 2 ? colour::kGold : Rgb{0.55, 0.85, 1.0};
    Glow(cr, 75, 65, 64, halo, 0.85);
    Glow(cr, 75, 65, 40, colour::kWhite, 0.5);
    ReelNumber(cr, n, 75, 65, 92, 0);
    char name[32];
    std::snprintf(name, sizeof name, "atari-%d.bmp", n);
    out.push_back(FinishPicture(canvas, NuvoPath(name), Keying::kMasked));
  }
  return out;
}

}  // namespace kirinuma::assets::art
