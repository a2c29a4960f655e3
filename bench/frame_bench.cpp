// One frame of the normal-play display's draws on the 16-bit back screen
// (the cabinet, the four background layers, digits, the swimmer, three reel
// bands, lamps, buttons, the lever, the blended data panel and 20 texts drawn
// seven times each), against a plain memcpy of the bytes those draws cover.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/text_renderer.h"

namespace kirinuma::platform {
namespace {

// A picture with a pattern of colours and about a third black (the key).
DecodedImage Picture(int w, int h, unsigned seed) {
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  unsigned state = seed * 2654435761u + 1;
  for (auto& p : image.pixels) {
    state = state * 1664525u + 1013904223u;
    p = (state >> 28) < 5 ? 0 : static_cast<std::uint16_t>(state >> 8);
  }
  return image;
}

struct Rect {
  int left, top, right, bottom;
};
constexpr Rect kWholeScreen = {0, 0, kScreenWidth, kScreenHeight};
constexpr Rect kDisplayWindow = {81, 116, 561, 371};

struct Draw {
  int x, y, sx, w, h;
  int picture;  // index into the frame's pictures
  bool part;    // BlitImagePart keyed, else BlitImage opaque
  Rect clip;
};

class Frame {
 public:
  Frame() {
    graphics.SelectTargetScreen(kBackScreen);
    auto add = [&](int w, int h) {
      handles_.push_back(
          graphics.AdoptImage(Picture(w, h, static_cast<unsigned>(handles_.size()))));
      return static_cast<int>(handles_.size()) - 1;
    };
    const int wak = add(640, 480), bg = add(480, 255), layer = add(960, 255);
    const int digits = add(17 * 11, 25), swimmer = add(60, 40), reel = add(2160 + 539, 85);
    const int lamp = add(60, 60), prompt = add(80, 20), bet = add(20, 20);
    const int lever = add(39 * 5, 49), button = add(39 * 4, 41);
    panel_ = add(480, 60);
    draws_ = {
        {0, 0, 0, 640, 480, wak, false, kWholeScreen},
        {81, 116, 0, 480, 255, bg, false, kWholeScreen},
        {81, 313, 37, 480, 255, layer, true, kWholeScreen},
        {81, 116, 37, 480, 255, layer, true, kWholeScreen},
        {81, 313, 74, 480, 255, layer, true, kWholeScreen},
        {500, 130, 0, 60, 40, swimmer, false, kDisplayWindow},
        {81, 120, 900, 480, 85, reel, true, kDisplayWindow},
        {81, 205, 1500, 480, 85, reel, true, kDisplayWindow},
        {81, 290, 420, 480, 85, reel, true, kDisplayWindow},
        {20, 100, 0, 60, 60, lamp, false, kWholeScreen},
        {560, 100, 0, 60, 60, lamp, false, kWholeScreen},
        {200, 400, 0, 80, 20, prompt, false, kWholeScreen},
        {360, 400, 0, 80, 20, prompt, false, kWholeScreen},
        {40, 380, 0, 20, 20, bet, false, kWholeScreen},
        {40, 400, 0, 20, 20, bet, false, kWholeScreen},
        {40, 420, 0, 20, 20, bet, false, kWholeScreen},
        {560, 380, 39 * 3, 39, 49, lever, true, kWholeScreen},
        {250, 430, 39, 39, 41, button, true, kWholeScreen},
        {300, 430, 39, 39, 41, button, true, kWholeScreen},
        {350, 430, 78, 39, 41, button, true, kWholeScreen},
    };
    // Roulette, payout and net medal digits: eight cells.
    for (int i = 0; i < 8; ++i) {
      draws_.push_back({150 + 19 * i, 380, 17 * (i % 10), 17, 25, digits, true, kWholeScreen});
    }
    graphics.ChangeDefaultFontHeight(10);
    graphics.ChangeDefaultFontWeight(0);
    texts_ = {"Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay",
              "設定:6 IN:12345 OUT:11000 機械割 89％ MODE:2,残りRT:321",
              "ＡＵＴＯＰＬＡＹ",
              "fps: 60 ",
              "maxmem: 67108864 ",
              "nowmem: 50331648",
              "50",
              "99000",
              "0",
              "3",
              "12",
              "345",
              "リールを回してね"};
    while (texts_.size() < 20) texts_.push_back(std::to_string(1000 + texts_.size()));
    for (size_t i = 0; i < texts_.size(); ++i)
      text_at_.push_back({int(20 + (i % 4) * 150), int(30 + 20 * (i / 4))});
  }

  void Run() {
    RunPictures();
    RunTexts();
  }

  void RunPictures() {
    for (const Draw& d : draws_) {
      graphics.SetClipRect(d.clip.left, d.clip.top, d.clip.right, d.clip.bottom);
      if (d.part) {
        graphics.BlitImagePart(d.x, d.y, d.sx, 0, d.w, d.h, handles_[d.picture], 1);
      } else {
        graphics.BlitImage(d.x, d.y, handles_[d.picture], 0);
      }
    }
    graphics.SetClipRect(0, 0, kScreenWidth, kScreenHeight);
    graphics.SelectBlendMode(1, 160);
    graphics.BlitImage(80, 30, handles_[panel_], 0);
    graphics.SelectBlendMode(0, 0);
  }

  void RunTexts() {
    static constexpr int kOutline[7][2] = {{1, -1}, {1, 0},  {1, 1}, {-1, -1},
                                           {-1, 0}, {-1, 1}, {0, 0}};
    for (size_t i = 0; i < texts_.size(); ++i) {
      for (const auto& o : kOutline) {
        graphics.DrawText(text_at_[i].first + o[0], text_at_[i].second + o[1],
                          o[0] == 0 ? 0xFFFF : 0, texts_[i]);
      }
    }
  }

  // The bytes the frame's draws cover on the screen.
  std::int64_t CoveredBytes() {
    auto area = [](long long x, long long y, long long w, long long h, Rect c) {
      long long l = std::max<long long>(x, c.left), t = std::max<long long>(y, c.top);
      long long r = std::min<long long>(x + w, c.right), b = std::min<long long>(y + h, c.bottom);
      return r > l && b > t ? (r - l) * (b - t) : 0;
    };
    long long pixels = area(80, 30, 480, 60, kWholeScreen);
    for (const Draw& d : draws_) pixels += area(d.x, d.y, d.w, d.h, d.clip);
    for (size_t i = 0; i < texts_.size(); ++i) {
      const RenderedText* t = graphics.text().Render(texts_[i]);
      pixels += 7 * area(text_at_[i].first, text_at_[i].second, t->width, t->height, kWholeScreen);
    }
    return pixels * 2;
  }

  Graphics graphics;

 private:
  std::vector<int> handles_;
  std::vector<Draw> draws_;
  int panel_ = 0;
  std::vector<std::string> texts_;
  std::vector<std::pair<int, int>> text_at_;
};

void BM_NormalPlayFrame(benchmark::State& state) {
  Frame frame;
  frame.Run();  // renders the texts into the cache once
  for (auto _ : state) {
    frame.Run();
    benchmark::DoNotOptimize(frame.graphics.BackPixels());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(frame.CoveredBytes());
  state.SetBytesProcessed(state.iterations() * frame.CoveredBytes());
}
BENCHMARK(BM_NormalPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpySameBytes(benchmark::State& state) {
  Frame frame;
  frame.Run();
  const size_t bytes = static_cast<size_t>(frame.CoveredBytes());
  // From many separate places, as the draws read them, into one screen's worth, round and round.
  std::vector<std::uint8_t> from(bytes), to(kScreenWidth * kScreenHeight * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < bytes;) {
      size_t n = std::min(to.size(), bytes - done);
      std::memcpy(to.data(), from.data() + done, n);
      done += n;
    }
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

// The frame's 140 text draws alone, every one found in the cache.
void BM_CachedTexts(benchmark::State& state) {
  Frame frame;
  frame.RunTexts();
  for (auto _ : state) {
    frame.RunTexts();
    benchmark::DoNotOptimize(frame.graphics.BackPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CachedTexts)->Unit(benchmark::kMicrosecond);

// The four background layers under the green cast of modes 2 to 4.
void BM_TintedBackground(benchmark::State& state) {
  Graphics g;
  g.SelectTargetScreen(kBackScreen);
  const int bg = g.AdoptImage(Picture(480, 255, 1)), layer = g.AdoptImage(Picture(960, 255, 2));
  for (auto _ : state) {
    g.SetTintLevels(120, 255, 120);
    g.BlitImage(81, 116, bg, 0);
    g.BlitImagePart(81, 313, 10, 0, 480, 255, layer, 1);
    g.BlitImagePart(81, 116, 10, 0, 480, 255, layer, 1);
    g.BlitImagePart(81, 313, 20, 0, 480, 255, layer, 1);
    g.SetTintLevels(255, 255, 255);
    benchmark::DoNotOptimize(g.BackPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TintedBackground)->Unit(benchmark::kMicrosecond);

// A text seen for the first time: rendering it, not the cached draw.
void BM_TextFirstRender(benchmark::State& state) {
  Graphics g;
  g.ChangeDefaultFontHeight(10);
  g.ChangeDefaultFontWeight(0);
  int i = 0;
  for (auto _ : state) {
    g.DrawText(59, 2, 0xFFFF, "設定:6 IN:" + std::to_string(i++) + " OUT:11000 機械割 89％");
  }
}
BENCHMARK(BM_TextFirstRender)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kirinuma::platform

BENCHMARK_MAIN();
