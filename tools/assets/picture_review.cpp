/*
 * Lays finished pictures out on one large sheet for checking by eye, under eight frames played by
 * the game. The frames come first: each scene is run, converted from 16-bit pixels and pasted into
 * a full-size canvas, which is then drawn at half size along the top of the sheet. The pictures
 * follow in tiles, read from memory, while the scenes are given game_dir. An error travels up as a
 * non-empty string and ends the work; both PNG files are written last, so a failed scene leaves
 * neither.
 */
#include "picture_review.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "file_write.h"
#include "picture_draw.h"
#include "platform/screen.h"
#include "support/drawn_game.h"
#include "support/frame_png.h"
#include "support/frame_scenes.h"

namespace kirinuma::assets::art {

namespace {

// The eight screens of the sheet: scenes of the game, drawn by the game's own
// code from the pictures just written.
constexpr const char* kScreenScenes[8] = {
    "normal-at-rest", "rock-top",    "cut-in",        "bonus-won",
    "big-idle",       "big-round-5", "ending-mode-1", "ending-other-mode",
};

// One scene's frame, in Cairo's pixel format; "" when drawn, else why not.
std::string DrawScreen(const char* name, const std::string& game_dir, Canvas* screen) {
  const testing::FrameScene* scene = testing::FindFrameScene(name);
  if (scene == nullptr) return std::string("no scene ") + name;
  testing::DrawnGame drawn;
  std::string error;
  if (!testing::DrawScene(*scene, drawn, game_dir, &error))
    return "screen " + std::string(name) + ": " + error;
  const std::uint16_t* frame = drawn.Frame();
  // Cairo must finish pending drawing before its pixels are touched directly, and be told
  // afterwards by mark_dirty that they changed.
  cairo_surface_flush(screen->surface());
  unsigned char* data = cairo_image_surface_get_data(screen->surface());
  const int stride = cairo_image_surface_get_stride(screen->surface());
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    // The stride counts bytes and may include padding, so rows are found by bytes here, while the
    // game's frame is packed with no gaps.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      int r, g, b;
      testing::Rgb565ToRgb(frame[y * platform::kScreenWidth + x], &r, &g, &b);
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
    }
  }
  cairo_surface_mark_dirty(screen->surface());
  return "";
}

// Cairo encodes, our own writer writes, so a failure carries the system's reason.
std::string WritePng(cairo_surface_t* surface, const std::string& path) {
  std::vector<unsigned char> bytes;
  // Cairo hands over the PNG in pieces, so each call appends. The callback is a plain C function
  // pointer and cannot capture, hence the vector passed as its closure.
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(out);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  if (status != CAIRO_STATUS_SUCCESS)
    return "cannot make " + path + ": " + cairo_status_to_string(status);
  return WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace

std::string WriteContactSheet(const std::string& png_path,
                              const std::vector<const Picture*>& pictures,
                              const std::string& game_dir) {
  // The screens, four by two at full size.
  Canvas screens(2560, 960);
  for (int i = 0; i < 8; ++i) {
    Canvas screen(platform::kScreenWidth, platform::kScreenHeight);
    if (std::string error = DrawScreen(kScreenScenes[i], game_dir, &screen); !error.empty())
      return error;
    // Scene 5 lands in column 1, row 1, at (640, 480).
    cairo_set_source_surface(screens.cr(), screen.surface(), (i % 4) * 640, (i / 4) * 480);
    cairo_paint(screens.cr());
  }

  // Every picture, scaled to fit a tile, over a checkerboard so that black
  // and masked pixels show; cell borders in magenta with their numbers.
  constexpr int kSheetW = 2560, kTileW = 470, kTileH = 300, kLabelH = 16;
  const int columns = kSheetW / kTileW;
  // Rounds up: with 5 columns, 11 pictures need (11 + 4) / 5 = 3 rows.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  // 480 is the height of the screens at half size. The 8 spare pixels in each row take the cell
  // numbers drawn under a full-height picture.
  Canvas sheet(kSheetW, 480 + rows * (kTileH + kLabelH + 8));
  cairo_t* cr = sheet.cr();
  SetColour(cr, {0.22, 0.22, 0.25});
  cairo_paint(cr);
  cairo_save(cr);
  cairo_scale(cr, 0.5, 0.5);
  cairo_set_source_surface(cr, screens.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  TextLook label;
  label.size = 11;
  label.bold = false;
  label.fill = colour::kWhite;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = *pictures[i];
    const double x = (i % columns) * kTileW + 5;
    const double y = 480 + (i / columns) * (kTileH + kLabelH + 8) + 4;
    char text[160];
    std::snprintf(text, sizeof text, "%s  %dx%d%s", p.path.c_str(), p.width, p.height,
                  p.mask.empty() ? "" : "  +mask");
    TextAt(cr, text, x, y + 7, label);
    // Shrinks to fit but never enlarges: 640x480 gives min(1, 0.719, 0.625), so it is shown at
    // 400x300.
    const double scale =
        std::min({1.0, (kTileW - 10.0) / p.width, static_cast<double>(kTileH) / p.height});
    Canvas img(p.width, p.height);
    unsigned char* data = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    for (int py = 0; py < p.height; ++py)
      for (int px = 0; px < p.width; ++px) {
        const size_t k = static_cast<size_t>(py) * p.width + px;
        const int a = p.mask.empty() ? 255 : p.mask[k];
        const std::uint8_t* c = &p.rgb[k * 3];
        // Cairo's ARGB32 wants colours already multiplied by alpha: 200 under a mask of 128 is
        // stored as 100. Without a mask the pixel is opaque.
        reinterpret_cast<std::uint32_t*>(data + py * stride)[px] =
            (static_cast<std::uint32_t>(a) << 24) | ((c[0] * a / 255) << 16) |
            ((c[1] * a / 255) << 8) | (c[2] * a / 255);
      }
    cairo_surface_mark_dirty(img.surface());
    const double ty = y + kLabelH;
    // Squares stay 8 sheet pixels whatever the scale, and the last is cut at the picture's edge:
    // at 460 wide, the one starting at 456 is 4 wide.
    for (int cy = 0; cy * 8 < p.height * scale; ++cy)
      for (int cx = 0; cx * 8 < p.width * scale; ++cx) {
        SetColour(cr, (cx + cy) % 2 ? Rgb{0.55, 0.55, 0.58} : Rgb{0.75, 0.75, 0.78});
        cairo_rectangle(cr, x + cx * 8, ty + cy * 8, std::min(8.0, p.width * scale - cx * 8),
                        std::min(8.0, p.height * scale - cy * 8));
        cairo_fill(cr);
      }
    // The scale is undone before the borders, so their lines stay one pixel thick.
    cairo_save(cr);
    cairo_translate(cr, x, ty);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    if (p.cell_width > 0) {
      TextLook cell = label;
      cell.size = 9;
      cell.fill = {1, 0.3, 1};
      // Marks each cell's left edge, counting from 0; a last cell cut short by the picture's width
      // is marked too.
      for (int c = 0; c * p.cell_width < p.width; ++c) {
        const double cxp = x + c * p.cell_width * scale;
        cairo_move_to(cr, cxp + 0.5, ty);
        cairo_line_to(cr, cxp + 0.5, ty + p.height * scale);
        SetColour(cr, {1, 0.3, 1}, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Narrower cells keep their border but go without a number, which would run into its
        // neighbours.
        if (p.cell_width * scale >= 10) {
          char n[16];
          std::snprintf(n, sizeof n, "%d", c);
          TextAt(cr, n, cxp + 2, ty + p.height * scale + 5, cell);
        }
      }
    }
  }
  // The file asked for first, so that a failure names it.
  if (std::string error = WritePng(sheet.surface(), png_path); !error.empty()) return error;
  std::string base = png_path;
  // "out/sheet.png" gives "out/sheet-screens.png"; a name without this exact lower-case ending is
  // kept whole.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0)
    base.resize(base.size() - 4);
  return WritePng(screens.surface(), base + "-screens.png");
}

}  // namespace kirinuma::assets::art
