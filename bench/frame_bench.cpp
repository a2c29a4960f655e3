// Whole frames drawn by the game's own drawing code on the real 16-bit back
// screen with the generated pictures of the game folder, in the busiest
// states: normal play with every effect up at once (tinted background,
// swimmer, rock, cut-in, fish school with its columns, the three reels,
// bubbles), the status line and the autoplay banner over the panel and its
// values; and a game of each BIG round scene, reached by playing (the golden
// frames' scenes). Against each, a plain memcpy of the bytes its draws cover,
// in the same run.
//
// The pictures come from KIRINUMA_GAME_DIR, or from the build's game folder
// when it is not set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game_folder.h"
#include "memcpy_reference.h"
#include "platform/graphics.h"
#include "platform/image_decode.h"
#include "platform/text_renderer.h"
#include "presentation/frame_hooks.h"
#include "presentation/main_loop.h"
#include "support/drawn_game.h"
#include "support/frame_scenes.h"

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
  // Every text of the frame.
  game.controls.StatusLineShown = 1;
  game.controls.AutoPlay = 1;
  m.state.CoinsIn = 12345;
  m.state.CoinsOut = 11000;
}

// The drawing of a pass, as the loop does it, without the steps between
// its two parts.
void DrawWholeFrame(testing::DrawnGame& g) {
  presentation::DrawCabinetPicture(g.game, g.platform);
  presentation::DrawFrame(g.game, g.platform);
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
class BusiestFrame {
 public:
  // The busiest state of normal play.
  BusiestFrame() {
    bench::UseGameFolder();
    drawn.platform.SeedRandom(11);
    ok_ = drawn.SetUp();
    if (!ok_) {
      error_ = drawn.error();
      return;
    }
    drawn.platform.record = false;
    drawn.platform.calls.clear();
    MakeBusiest(drawn.game);
    Ready();
  }
  // The state of a scene, reached by playing.
  explicit BusiestFrame(const char* scene_name) {
    bench::UseGameFolder();
    const testing::FrameScene* scene = testing::FindFrameScene(scene_name);
    if (scene == nullptr) {
      error_ = std::string("no scene ") + scene_name;
      return;
    }
    ok_ = testing::DrawScene(*scene, drawn, testing::GameFolder(), &error_);
    if (ok_) Ready();
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  std::int64_t bytes() const { return bytes_; }

  testing::DrawnGame drawn;

 private:
  void Ready() {
    drawn.DrawFrames(true);
    drawn.platform.SelectTargetScreen(platform::kBackScreen);
    DrawWholeFrame(drawn);  // the tinted pictures and the texts made once
    bytes_ = CoveredBytes(drawn);
  }

  bool ok_ = false;
  std::string error_;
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

// The reference: the same number of bytes copied by memcpy.
void TimeMemcpy(benchmark::State& state, BusiestFrame& frame) {
  const size_t bytes = static_cast<size_t>(frame.bytes());
  std::vector<std::uint8_t> from(bytes, 1),
      to(static_cast<size_t>(kScreenWidth) * kScreenHeight * 2);
  TimeDraws(state, frame, [&](testing::DrawnGame&) {
    bench::CopyRoundAndRound(from, to);
    benchmark::DoNotOptimize(to.data());
  });
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_MemcpySameBytes(benchmark::State& state) {
  BusiestFrame frame;
  TimeMemcpy(state, frame);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

// A game of each BIG round scene (the rounds that repeat one show the same
// scene), with its memcpy reference.
constexpr const char* kRoundScenes[] = {"big-round-1", "big-round-2", "big-round-3", "big-round-4",
                                        "big-round-5", "big-round-6", "big-round-15"};

void BM_BigRoundFrame(benchmark::State& state) {
  const char* scene = kRoundScenes[state.range(0)];
  state.SetLabel(scene);
  BusiestFrame frame(scene);
  TimeDraws(state, frame, DrawWholeFrame);
  state.counters["bytes"] = static_cast<double>(frame.bytes());
  state.SetBytesProcessed(state.iterations() * frame.bytes());
}
BENCHMARK(BM_BigRoundFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBigRoundBytes(benchmark::State& state) {
  const char* scene = kRoundScenes[state.range(0)];
  state.SetLabel(scene);
  BusiestFrame frame(scene);
  TimeMemcpy(state, frame);
}
BENCHMARK(BM_MemcpyBigRoundBytes)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// The busiest frame and its memcpy in turn, each timed on its own: with the
// machine's speed drifting (other work on it), the ratio of the two is
// taken from the same moments. The iteration's time is the frame's.
void FrameAgainstMemcpy(benchmark::State& state, BusiestFrame& frame) {
  if (!frame.ok()) {
    state.SkipWithError(frame.error().c_str());
    return;
  }
  const size_t bytes = static_cast<size_t>(frame.bytes());
  std::vector<std::uint8_t> from(bytes, 1),
      to(static_cast<size_t>(kScreenWidth) * kScreenHeight * 2);
  double frame_seconds = 0, memcpy_seconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    DrawWholeFrame(frame.drawn);
    benchmark::DoNotOptimize(frame.drawn.graphics.BackPixels());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    bench::CopyRoundAndRound(from, to);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double f = std::chrono::duration<double>(t1 - t0).count();
    frame_seconds += f;
    memcpy_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(f);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame_seconds / n * 1e6;
  state.counters["memcpy_us"] = memcpy_seconds / n * 1e6;
  state.counters["ratio"] = memcpy_seconds > 0 ? frame_seconds / memcpy_seconds : 0;
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BusiestNormalFrameAgainstMemcpy(benchmark::State& state) {
  BusiestFrame frame;
  FrameAgainstMemcpy(state, frame);
}
BENCHMARK(BM_BusiestNormalFrameAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BigRoundFrameAgainstMemcpy(benchmark::State& state) {
  const char* scene = kRoundScenes[state.range(0)];
  state.SetLabel(scene);
  BusiestFrame frame(scene);
  FrameAgainstMemcpy(state, frame);
}
BENCHMARK(BM_BigRoundFrameAgainstMemcpy)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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

}  // namespace
}  // namespace kirinuma

BENCHMARK_MAIN();
