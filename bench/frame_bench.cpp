// The busiest frame of normal play, drawn by the game's own drawing code on
// the real 16-bit back screen with the generated pictures of the game folder:
// the cabinet picture, the display window (tinted background, swimmer, rock,
// cut-in, winning symbol, fish school with its columns, the three reels,
// bubbles), the cabinet parts and the texts. Against it, a plain memcpy of
// the bytes those draws cover, in the same run.
//
// The pictures come from KIRINUMA_GAME_DIR, or from the build's game folder
// when it is not set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image_decode.h"
#include "platform/text_renderer.h"
#include "presentation/frame_hooks.h"
#include "support/drawn_game.h"

namespace kirinuma {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Every effect of the display window that can show, at places where it shows.
void MakeBusiest(presentation::Game& game) {
  machine::Machine& m = game.machine;
  presentation::DisplayState& d = game.display;
  m.state.StartMode = 2;  // the green cast on the background
  d.SwimmerDepth = 120;
  d.SwimmerTravel = 300;
  m.reels.ReelsSpinning = 1;
  m.reels.ReelOffset[0] = 700;
  m.reels.ReelOffset[1] = 1530;
  m.reels.ReelOffset[2] = 2100;
  d.StripFrame = 3;
  m.reach.RockActive = 1;
  m.state.ReachPattern = 35;
  m.state.ReachLine = 2;
  d.RockHeight = 200;  // moving: it shakes
  m.reach.CutInActive = 1;
  m.display.CutInSlide = 700;
  m.display.FishSchoolActive = 1;
  m.display.SchoolTravel = 300;
  m.display.SecondSchoolTravel = 250;
  m.display.ColumnTravel = 400;
  m.display.BubblesActive = 1;
  m.display.BubbleRise1 = 150;
  m.display.BubbleRise2 = 75;
  d.BackLayerScroll = 123;
  d.FrontLayerScroll = 321;
}

// The cabinet picture, then the drawing of a pass of normal play.
void DrawWholeFrame(testing::DrawnGame& g) {
  static const presentation::PictureRef kCabinet("wak");
  g.platform.BlitImage(0, 0, kCabinet.Handle(g.game.assets), 0);
  presentation::DrawNormalDisplay(g.game, g.platform);
  presentation::DrawCabinetParts(g.game, g.platform);
  presentation::DrawPanelAndTexts(g.game, g.platform);
  presentation::DrawFrameOverlay(g.game, g.platform);
}

struct Rect {
  long long left, top, right, bottom;
};

long long Area(long long x, long long y, long long w, long long h, const Rect& clip) {
  const long long l = std::max(x, clip.left), t = std::max(y, clip.top);
  const long long r = std::min(x + w, clip.right), b = std::min(y + h, clip.bottom);
  return r > l && b > t ? (r - l) * (b - t) : 0;
}

// The bytes the frame's draws cover on the screen, from one recorded frame:
// each draw's rectangle within its picture, its clip and the screen.
std::int64_t CoveredBytes(testing::DrawnGame& g) {
  g.platform.record = true;
  g.platform.calls.clear();
  DrawWholeFrame(g);
  g.platform.record = false;

  std::map<int, std::pair<int, int>> sizes;  // handle -> picture width, height
  auto size_of = [&](long long handle) {
    auto it = sizes.find(static_cast<int>(handle));
    if (it != sizes.end()) return it->second;
    platform::DecodedImage image;
    std::string error;
    const std::string path = testing::GameFolder() + "/" + g.platform.ImagePath(handle);
    std::pair<int, int> wh{0, 0};
    if (platform::DecodeImageFile(path.c_str(), &image, &error)) wh = {image.width, image.height};
    return sizes[static_cast<int>(handle)] = wh;
  };
  Rect clip{0, 0, kScreenWidth, kScreenHeight};
  long long pixels = 0;
  for (const auto& c : g.platform.calls) {
    const auto& a = c.args;
    if (c.op == "SetClipRect") {
      clip = {std::max(a[0], 0LL), std::max(a[1], 0LL), std::min<long long>(a[2], kScreenWidth),
              std::min<long long>(a[3], kScreenHeight)};
    } else if (c.op == "BlitImage") {
      const auto [w, h] = size_of(a[2]);
      pixels += Area(a[0], a[1], w, h, clip);
    } else if (c.op == "BlitImagePart") {
      const auto [w, h] = size_of(a[6]);
      // The part within the picture.
      const long long pw = std::min<long long>(a[4], w - a[2]),
                      ph = std::min<long long>(a[5], h - a[3]);
      if (pw > 0 && ph > 0) pixels += Area(a[0], a[1], pw, ph, clip);
    } else if (c.op == "DrawText") {
      const platform::RenderedText* t = g.graphics.text().Render(c.text);
      if (t != nullptr) pixels += Area(a[0], a[1], t->width, t->height, clip);
    }
  }
  g.platform.calls.clear();
  return pixels * 2;
}

// Where the pictures come from when the benchmark is not run with the
// environment of the tests.
void UseGameFolder() {
  if (std::getenv("KIRINUMA_GAME_DIR") == nullptr)
    setenv("KIRINUMA_GAME_DIR", KIRINUMA_BENCH_GAME_DIR, 0);
}

class BusiestFrame {
 public:
  BusiestFrame() {
    UseGameFolder();
    drawn.platform.SeedRandom(11);
    ok_ = drawn.SetUp();
    if (!ok_) return;
    drawn.platform.record = false;
    drawn.platform.calls.clear();
    MakeBusiest(drawn.game);
    DrawWholeFrame(drawn);  // the tinted background and the texts made once
    bytes_ = CoveredBytes(drawn);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return drawn.error(); }
  std::int64_t bytes() const { return bytes_; }

  testing::DrawnGame drawn;

 private:
  bool ok_ = false;
  std::int64_t bytes_ = 0;
};

// Times `draw` over the busiest frame's state, drawn on the back screen.
template <typename Draw>
void TimeDraws(benchmark::State& state, BusiestFrame& frame, Draw draw) {
  if (!frame.ok()) {
    state.SkipWithError(frame.error().c_str());
    return;
  }
  for (auto _ : state) {
    draw(frame.drawn);
    benchmark::DoNotOptimize(frame.drawn.graphics.BackPixels());
    benchmark::ClobberMemory();
  }
}

void BM_BusiestNormalFrame(benchmark::State& state) {
  BusiestFrame frame;
  TimeDraws(state, frame, DrawWholeFrame);
  state.counters["bytes"] = static_cast<double>(frame.bytes());
  state.SetBytesProcessed(state.iterations() * frame.bytes());
}
BENCHMARK(BM_BusiestNormalFrame)->Unit(benchmark::kMicrosecond);

// The reference: the same number of bytes copied by memcpy, from a buffer
// as large as the bytes into one screen's worth, round and round.
void BM_MemcpySameBytes(benchmark::State& state) {
  BusiestFrame frame;
  const size_t bytes = static_cast<size_t>(frame.bytes());
  std::vector<std::uint8_t> from(bytes, 1),
      to(static_cast<size_t>(kScreenWidth) * kScreenHeight * 2);
  TimeDraws(state, frame, [&](testing::DrawnGame&) {
    for (size_t done = 0; done < bytes;) {
      const size_t n = std::min(to.size(), bytes - done);
      std::memcpy(to.data(), from.data() + done, n);
      done += n;
    }
    benchmark::DoNotOptimize(to.data());
  });
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

// The display window alone, as DrawNormalDisplay draws it.
void BM_BusiestDisplayWindow(benchmark::State& state) {
  BusiestFrame frame;
  TimeDraws(state, frame,
            [](testing::DrawnGame& g) { presentation::DrawNormalDisplay(g.game, g.platform); });
}
BENCHMARK(BM_BusiestDisplayWindow)->Unit(benchmark::kMicrosecond);

// The background under the green cast of modes 2 to 4, and without it.
void BM_DisplayBackground(benchmark::State& state) {
  BusiestFrame frame;
  const bool tinted = state.range(0) == 1;
  TimeDraws(state, frame, [tinted](testing::DrawnGame& g) {
    presentation::DrawDisplayBackground(g.game, g.platform, tinted);
  });
}
BENCHMARK(BM_DisplayBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Twenty texts of a frame drawn seven times each (outline and face), every
// one found in the cache: what the texts and panels add to a frame.
void BM_CachedTexts(benchmark::State& state) {
  platform::Graphics g;
  g.SelectTargetScreen(platform::kBackScreen);
  g.ChangeDefaultFontHeight(10);
  g.ChangeDefaultFontWeight(0);
  std::vector<std::string> texts = {
      "Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay",
      "設定:6 IN:12345 OUT:11000 機械割 89％ MODE:2,残りRT:321",
      "ＡＵＴＯＰＬＡＹ",
      "fps: 60 ",
      "maxmem: 67108864 ",
      "nowmem: 50331648",
      "リールを回してね"};
  while (texts.size() < 20) texts.push_back(std::to_string(1000 + texts.size()));
  static constexpr int kOutline[7][2] = {{1, -1}, {1, 0},  {1, 1}, {-1, -1},
                                         {-1, 0}, {-1, 1}, {0, 0}};
  auto draw = [&] {
    for (size_t i = 0; i < texts.size(); ++i) {
      const int x = static_cast<int>(20 + (i % 4) * 150), y = static_cast<int>(30 + 20 * (i / 4));
      for (const auto& o : kOutline)
        g.DrawText(x + o[0], y + o[1], o[0] == 0 ? 0xFFFF : 0, texts[i]);
    }
  };
  draw();
  for (auto _ : state) {
    draw();
    benchmark::DoNotOptimize(g.BackPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CachedTexts)->Unit(benchmark::kMicrosecond);

// A text seen for the first time: rendering it, not the cached draw.
void BM_TextFirstRender(benchmark::State& state) {
  platform::Graphics g;
  g.ChangeDefaultFontHeight(10);
  g.ChangeDefaultFontWeight(0);
  int i = 0;
  for (auto _ : state) {
    g.DrawText(59, 2, 0xFFFF, "設定:6 IN:" + std::to_string(i++) + " OUT:11000 機械割 89％");
  }
}
BENCHMARK(BM_TextFirstRender)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kirinuma

BENCHMARK_MAIN();
