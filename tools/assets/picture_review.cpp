#include "picture_review.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "file_write.h"
#include "picture_draw.h"

namespace kirinuma::assets::art {

namespace {

// A 640 x 480 screen on which pictures are drawn the two ways the game
// draws them: whole and opaque (the mask blended in), or a part keyed.
class Screen {
 public:
  explicit Screen(const std::map<std::string, const Picture*>& pictures)
      : canvas_(640, 480), pictures_(pictures) {
    cairo_set_source_rgb(canvas_.cr(), 0, 0, 0);
    cairo_paint(canvas_.cr());
    cairo_surface_flush(canvas_.surface());
  }

  void Clip(int l, int t, int r, int b) { clip_ = {l, t, r, b}; }
  void Unclip() { clip_ = {0, 0, 640, 480}; }

  void Whole(const char* key, int x, int y, int blend = 255) {
    const Picture* p = Find(key);
    if (p) Draw(*p, x, y, 0, p->width, p->height, false, blend);
  }
  void Part(const char* key, int x, int y, int sx, int w, int h) {
    const Picture* p = Find(key);
    if (p) Draw(*p, x, y, sx, w, h, true, 255);
  }
  void Cell(const char* key, int x, int y, int cell) {
    const Picture* p = Find(key);
    if (p) Draw(*p, x, y, cell * p->cell_width, p->cell_width, p->height, true, 255);
  }
  // Text the way the game prints it: its top-left corner at (x, y).
  void Text(const std::string& text, int x, int y, Rgb fill, bool outlined) {
    cairo_surface_mark_dirty(canvas_.surface());
    TextLook look;
    look.size = 10;
    look.bold = false;
    look.fill = fill;
    look.outline = colour::kNight;
    look.outline_width = outlined ? 1.2 : 0;
    double w, h;
    TextSize("0", look, &w, &h);
    TextAt(canvas_.cr(), text, x, y + 5, look);
    cairo_surface_flush(canvas_.surface());
  }
  cairo_surface_t* surface() { return canvas_.surface(); }

 private:
  struct Box {
    int l, t, r, b;
  };

  const Picture* Find(const char* key) {
    for (const char* dir : {"img/dai/nuvo/", "img/any/"}) {
      for (const char* ext : {".bmp", ".BMP"}) {
        auto it = pictures_.find(std::string(dir) + key + ext);
        if (it != pictures_.end()) return it->second;
      }
    }
    std::fprintf(stderr, "kirinuma-assets: review: no picture %s\n", key);
    return nullptr;
  }

  void Draw(const Picture& p, int x, int y, int sx, int w, int h, bool keyed, int blend) {
    unsigned char* data = cairo_image_surface_get_data(canvas_.surface());
    const int stride = cairo_image_surface_get_stride(canvas_.surface());
    for (int row = 0; row < h && row < p.height; ++row) {
      const int dy = y + row;
      if (dy < clip_.t || dy >= clip_.b) continue;
      for (int col = 0; col < w; ++col) {
        const int px = sx + col, dx = x + col;
        if (px < 0 || px >= p.width || dx < clip_.l || dx >= clip_.r) continue;
        const size_t i = static_cast<size_t>(row) * p.width + px;
        const std::uint8_t* c = &p.rgb[i * 3];
        if (keyed && c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
        int a = p.mask.empty() ? 255 : p.mask[i];
        a = a * blend / 255;
        auto* out = reinterpret_cast<std::uint32_t*>(data + dy * stride) + dx;
        const int r0 = (*out >> 16) & 0xFF, g0 = (*out >> 8) & 0xFF, b0 = *out & 0xFF;
        const int r = (c[0] * a + r0 * (255 - a)) / 255, g = (c[1] * a + g0 * (255 - a)) / 255,
                  b = (c[2] * a + b0 * (255 - a)) / 255;
        *out = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
    cairo_surface_mark_dirty(canvas_.surface());
  }

  Canvas canvas_;
  const std::map<std::string, const Picture*>& pictures_;
  Box clip_{0, 0, 640, 480};
};

void Background(Screen& s) {
  s.Whole("bg", 81, 116);
  s.Part("bg-s2-480", 81, 313, 120, 480, 255);
  s.Part("bg-u-440", 81, 116, 120, 480, 255);
  s.Part("bg-s-480", 81, 313, 240, 480, 255);
}

void Reels(Screen& s, int frame, const int stops[3]) {
  s.Clip(81, 116, 561, 371);
  for (int reel = 0; reel < 3; ++reel) {
    char key[16];
    std::snprintf(key, sizeof key, "rl%d-%d", reel + 1, frame + 1);
    s.Part(key, 81, 120 + 85 * reel, stops[reel] * 120 + 60, 480, 85);
  }
  s.Unclip();
}

void Digits(Screen& s, const int* cells, const int* xs, int n) {
  for (int i = 0; i < n; ++i) s.Cell("nuvo-digital", xs[i], 375, cells[i]);
}

void CabinetParts(Screen& s, int lamp_colour, bool all_four, int bets, bool lit_buttons,
                  bool prompts) {
  char a[16], b[16];
  std::snprintf(a, sizeof a, "lampu%d", lamp_colour);
  std::snprintf(b, sizeof b, "lamps%d_m", lamp_colour);
  if (lamp_colour) {
    s.Whole(a, 0, 0);
    s.Whole(b, 608, 73);
    if (all_four) {
      std::snprintf(a, sizeof a, "lamps%d", lamp_colour);
      std::snprintf(b, sizeof b, "lampu%d_m", lamp_colour);
      s.Whole(a, 0, 73);
      s.Whole(b, 571, 0);
    }
  }
  const int net[3] = {1, 0, 5}, net_x[3] = {170, 189, 208};
  Digits(s, net, net_x, 3);
  if (prompts) {
    s.Whole("start", 65, 379);
    s.Whole("insert", 567, 310);
  }
  const char* bet[3] = {"bet1", "bet2", "bet3"};
  const int bet_y[3] = {223, 265, 307};
  for (int i = 0; i < bets; ++i) s.Whole(bet[i], 19, bet_y[i]);
  s.Cell("lever", 54, 435, 0);
  for (int x : {209, 298, 387}) s.Cell("button", x, 434, lit_buttons ? 1 : 0);
}

void PanelAndTexts(Screen& s) {
  s.Whole("datamini", 80, 30, 160);
  const struct {
    const char* v;
    int x, y;
  } values[8] = {{"48", 430, 50}, {"99000", 430, 35}, {"0", 320, 50},   {"0", 320, 35},
                 {"0", 255, 50},  {"2", 255, 35},     {"137", 180, 50}, {"1024", 180, 35}};
  for (const auto& v : values) s.Text(v.v, v.x, v.y, colour::kWhite, true);
  s.Text("Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay", 300, 465,
         colour::kWhite, false);
  s.Text("fps: 60 ", 500, 420, colour::kWhite, false);
  s.Text("maxmem: 268435456 ", 500, 440, colour::kWhite, false);
  s.Text("nowmem: 201326592", 500, 450, colour::kWhite, false);
}

// The screens: normal play, a rock reach, a cut-in, the bonus won, the BIG
// between games, and (6, 7) the BIG's two endings.
void ComposeScreen(Screen& s, int which) {
  s.Whole("wak", 0, 0);
  const int stops[3] = {3, 5, 7};
  const int roulette_x[3] = {290, 309, 328}, payout_x[2] = {428, 447};
  switch (which) {
    case 0: {
      Background(s);
      const int roulette[3] = {7, 7, 7}, payout[2] = {1, 5};
      Digits(s, roulette, roulette_x, 3);
      Digits(s, payout, payout_x, 2);
      s.Clip(81, 116, 561, 371);
      s.Whole("en-skn", 380, 236);
      s.Unclip();
      Reels(s, 0, stops);
      s.Clip(81, 116, 561, 371);
      s.Whole("en-awa1", 80, 371 - 200);
      s.Whole("en-awa2", 300, 371 - 150);
      s.Unclip();
      CabinetParts(s, 2, false, 3, false, true);
      break;
    }
    case 1: {
      Background(s);
      const int roulette[3] = {4, 1, 8};
      Digits(s, roulette, roulette_x, 3);
      s.Clip(81, 116, 561, 371);
      s.Part("en-reach-nuvokami-iwa", 66, 371 - 242, 0, 270, 242);
      s.Whole("en-gyogun", 561 - 500, 116);
      s.Whole("en-gyogun2", 561 - 300, 180);
      s.Unclip();
      Reels(s, 2, stops);
      CabinetParts(s, 4, true, 3, true, false);
      break;
    }
    case 2: {
      Background(s);
      s.Clip(81, 116, 561, 371);
      s.Cell("en-reach-nuvota", 150, 100, 1);
      s.Unclip();
      Reels(s, 4, stops);
      CabinetParts(s, 3, false, 3, true, false);
      break;
    }
    case 3: {
      Background(s);
      s.Clip(81, 116, 561, 371);
      s.Whole("en-gyogun2", 300, 116);
      s.Whole("atari-7", 300, 116);
      s.Unclip();
      s.Cell("en-lucky-a", 81, 116, 2);
      s.Clip(81, 116, 561, 371);
      s.Cell("en-nvo", 150, 121, 3);
      s.Cell("en-lucky", 105, 235, 1);
      s.Unclip();
      Reels(s, 1, stops);
      CabinetParts(s, 2, false, 3, false, false);
      break;
    }
    case 4: {
      Background(s);
      s.Cell("en-lucky-a", 81, 116, 0);
      s.Cell("en-nvo", 150, 121, 0);
      s.Text("リールを回してね", 270, 350, colour::kWhite, false);
      s.Text("リールを回してね", 272, 350, {1, 0, 0}, false);
      s.Whole("en-round-bg", 95, 120);
      s.Cell("en-round", 83, 135, 4);
      const int roulette[3] = {3, 3, 3}, payout[2] = {1, 5};
      Digits(s, roulette, roulette_x, 3);
      Digits(s, payout, payout_x, 2);
      CabinetParts(s, 3, false, 3, false, false);
      break;
    }
    default: {
      s.Cell(which == 6 ? "en-onem" : "en-mata", 81, 116, 1);
      CabinetParts(s, 0, false, 0, false, false);
      break;
    }
  }
  PanelAndTexts(s);
}

void ComposeRound(Screen& s) {
  s.Whole("wak", 0, 0);
  Background(s);
  s.Clip(81, 116, 561, 371);
  s.Part("bg2", 81, 116, 60, 480, 255);
  const int run = 300;
  const double f = 0.9 * run;
  s.Cell("en-e4", run - 50, static_cast<int>(f), 2);
  s.Cell("en-e4", run - 120, static_cast<int>(f - 40), 2);
  s.Cell("en-e4", run + 20, static_cast<int>(f - 60), 2);
  s.Whole("en-gyo4", run - 50, static_cast<int>(f));
  s.Part("en-nuvokami-mini", 560 - 100, 216, 0, 120, 162);
  s.Whole("en-gyo1", 100 - 600 + 400, 116);
  s.Unclip();
  s.Whole("en-round-bg", 95, 120);
  s.Cell("en-round", 83, 135, 10);
  CabinetParts(s, 2, false, 3, true, false);
  PanelAndTexts(s);
}

// Cairo encodes, our own writer writes, so a failure carries the system's reason.
std::string WritePng(cairo_surface_t* surface, const std::string& path) {
  std::vector<unsigned char> bytes;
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
                              const std::vector<const Picture*>& pictures) {
  std::map<std::string, const Picture*> by_path;
  for (const Picture* p : pictures) by_path[p->path] = p;

  // The composed screens, four by two at full size.
  Canvas screens(2560, 960);
  for (int i = 0; i < 8; ++i) {
    Screen s(by_path);
    if (i == 5)
      ComposeRound(s);
    else
      ComposeScreen(s, i);
    cairo_set_source_surface(screens.cr(), s.surface(), (i % 4) * 640, (i / 4) * 480);
    cairo_paint(screens.cr());
  }

  // Every picture, scaled to fit a tile, over a checkerboard so that black
  // and masked pixels show; cell borders in magenta with their numbers.
  constexpr int kSheetW = 2560, kTileW = 470, kTileH = 300, kLabelH = 16;
  const int columns = kSheetW / kTileW;
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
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
        reinterpret_cast<std::uint32_t*>(data + py * stride)[px] =
            (static_cast<std::uint32_t>(a) << 24) | ((c[0] * a / 255) << 16) |
            ((c[1] * a / 255) << 8) | (c[2] * a / 255);
      }
    cairo_surface_mark_dirty(img.surface());
    const double ty = y + kLabelH;
    for (int cy = 0; cy * 8 < p.height * scale; ++cy)
      for (int cx = 0; cx * 8 < p.width * scale; ++cx) {
        SetColour(cr, (cx + cy) % 2 ? Rgb{0.55, 0.55, 0.58} : Rgb{0.75, 0.75, 0.78});
        cairo_rectangle(cr, x + cx * 8, ty + cy * 8, std::min(8.0, p.width * scale - cx * 8),
                        std::min(8.0, p.height * scale - cy * 8));
        cairo_fill(cr);
      }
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
      for (int c = 0; c * p.cell_width < p.width; ++c) {
        const double cxp = x + c * p.cell_width * scale;
        cairo_move_to(cr, cxp + 0.5, ty);
        cairo_line_to(cr, cxp + 0.5, ty + p.height * scale);
        SetColour(cr, {1, 0.3, 1}, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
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
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0)
    base.resize(base.size() - 4);
  return WritePng(screens.surface(), base + "-screens.png");
}

}  // namespace kirinuma::assets::art
