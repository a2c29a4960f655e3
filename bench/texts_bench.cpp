// The texts and the data panel of a frame (the blended panel picture and 70
// text draws: status line, autoplay banner, the eight outlined panel values,
// help line, frame-rate and memory lines) drawn by the game's own code with
// the real text renderer onto the real 16-bit back screen, against a plain
// memcpy of the bytes those draws cover.
//
// The values change as play changes them: a headless autoplay game runs one
// pass of the main loop per frame and the drawn frame shows its state; the
// free video memory is reckoned as the real platform reckons it (a fixed
// budget less the bytes of screens and pictures). The long run shows the
// text cache stays bounded over an hour of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "headless_play.h"
#include "memcpy_reference.h"
#include "platform/graphics.h"
#include "platform/text_renderer.h"
#include "presentation/frame_hooks.h"
#include "presentation/main_loop.h"
#include "support/test_platform.h"

namespace kirinuma {
namespace {

using presentation::Game;

// What the real platform reports as its whole video memory.
constexpr int kVideoMemoryTotal = 64 * 1024 * 1024;
constexpr int kMoneyTopUp = 100000;

// A stand-in for "datamini": its size, a pattern of colours.
platform::DecodedImage PanelPicture() {
  platform::DecodedImage image;
  image.width = 400;
  image.height = 36;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  std::uint32_t state = 12345;
  for (auto& p : image.pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<std::uint16_t>(state >> 16) | 0x0821;
  }
  return image;
}

// The game whose texts are drawn, with every text of the table shown.
class TextFrame {
 public:
  TextFrame() {
    platform.DrawInto(&graphics);
    platform.record = false;
    platform.SelectTargetScreen(platform::kBackScreen);
    platform.ChangeDefaultFontHeight(10);
    platform.ChangeDefaultFontWeight(0);
    game = std::make_unique<Game>();
    game->assets.Picture[presentation::PictureSlot("datamini")] =
        graphics.AdoptImage(PanelPicture());
    game->controls.StatusLineShown = 1;
    game->controls.AutoPlay = 1;
  }

  // One frame's texts; the seconds it took.
  double Draw(std::int64_t frame_us) {
    const std::int64_t held = graphics.BytesInUse() - graphics.text().Bytes();
    platform.SetVideoMemory(kVideoMemoryTotal, kVideoMemoryTotal - static_cast<int>(held));
    const size_t before = graphics.text().cached();
    const auto began = std::chrono::steady_clock::now();
    presentation::DrawPanelAndTexts(*game, platform);
    presentation::DrawFrameOverlay(*game, platform);
    const auto ended = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(graphics.BackPixels());
    benchmark::ClobberMemory();
    const size_t after = graphics.text().cached();
    // A full cache starts afresh: the texts rendered since are all it holds.
    if (after >= before) {
      rendered += static_cast<std::int64_t>(after - before);
    } else {
      rendered += static_cast<std::int64_t>(after);
      restarts += 1;
    }
    most_cached = std::max(most_cached, after);
    most_cache_bytes = std::max(most_cache_bytes, graphics.text().Bytes());
    platform.AdvanceClock(frame_us);
    frames += 1;
    return std::chrono::duration<double>(ended - began).count();
  }

  // The bytes the last frame's draws cover: the panel and every text's box,
  // each of its draws.
  std::int64_t CoveredBytes() {
    platform.record = true;
    platform.calls.clear();
    presentation::DrawPanelAndTexts(*game, platform);
    presentation::DrawFrameOverlay(*game, platform);
    platform.record = false;
    std::int64_t pixels = 400 * 36;
    for (const testing::PlatformCall& c : platform.calls) {
      if (c.op != "DrawText") continue;
      const platform::RenderedText* t = graphics.text().Render(c.text);
      const long long x = c.args[0], y = c.args[1];
      const long long w = std::min<long long>(t->width, platform::kScreenWidth - x);
      const long long h = std::min<long long>(t->height, platform::kScreenHeight - y);
      if (w > 0 && h > 0) pixels += w * h;
    }
    return pixels * 2;
  }

  void Report(benchmark::State& state) {
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["texts/frame"] = 70;
    state.counters["new_texts/frame"] = static_cast<double>(rendered) / n;
    state.counters["cache_restarts"] = static_cast<double>(restarts);
    state.counters["cache_entries_max"] = static_cast<double>(most_cached);
    state.counters["cache_KiB_max"] = static_cast<double>(most_cache_bytes) / 1024.0;
    state.counters["bytes"] = static_cast<double>(CoveredBytes());
  }

  platform::Graphics graphics;
  testing::TestPlatform platform;
  std::unique_ptr<Game> game;
  std::int64_t frames = 0, rendered = 0, restarts = 0;
  size_t most_cached = 0;
  std::int64_t most_cache_bytes = 0;
};

// A game under autoplay on the scripted platform, drawing nothing: one pass
// per frame.
class HeadlessPlay {
 public:
  HeadlessPlay() : game(std::make_unique<Game>()) { bench::SetUpHeadlessAutoplay(platform, *game); }
  // One pass; the microseconds of the scripted clock it took.
  std::int64_t Pass() {
    const std::int64_t began = platform.Now();
    presentation::RunPass(*game, platform);
    machine::MachineState& s = game->machine.state;
    if (s.Money < 1000 && s.Credit <= 2 && s.PurchaseRunning == 0) s.Money += kMoneyTopUp;
    return platform.Now() - began;
  }

  testing::TestPlatform platform;
  std::unique_ptr<Game> game;
};

// The texts of frames of autoplay play, each showing the state its pass left.
void BM_TextsInPlay(benchmark::State& state) {
  TextFrame frame;
  HeadlessPlay play;
  for (auto _ : state) {
    const std::int64_t frame_us = play.Pass();
    frame.game->machine = play.game->machine;
    state.SetIterationTime(frame.Draw(frame_us));
  }
  frame.Report(state);
  state.counters["games"] = play.game->machine.state.TotalGames;
}
BENCHMARK(BM_TextsInPlay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10000);

// An hour of play at the scripted platform's frame rate (46 frames a second):
// the cache's size over the whole run.
void BM_TextsInPlayForAnHour(benchmark::State& state) {
  BM_TextsInPlay(state);
}
BENCHMARK(BM_TextsInPlayForAnHour)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600 * 46);

// The worst case: every value of the panel and the status line is new in
// every frame, so their texts are rendered afresh each time.
void BM_TextsAllNew(benchmark::State& state) {
  TextFrame frame;
  machine::MachineState& s = frame.game->machine.state;
  s.Money = 5'000'000;
  for (auto _ : state) {
    s.Credit = (s.Credit + 1) % 1000;
    s.Money -= 1000;
    s.CoinsIn += 3;
    s.CoinsOut += 2;
    s.TotalGames += 1;
    s.GamesSinceBig += 1;
    state.SetIterationTime(frame.Draw(16'667));
  }
  frame.Report(state);
}
BENCHMARK(BM_TextsAllNew)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10000);

// Nothing of the game changes: only what the texts themselves change.
void BM_TextsStill(benchmark::State& state) {
  TextFrame frame;
  for (auto _ : state) state.SetIterationTime(frame.Draw(16'667));
  frame.Report(state);
}
BENCHMARK(BM_TextsStill)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10000);

// The reference: the same number of bytes copied with memcpy, from many
// places into one screen's worth, round and round.
void BM_MemcpyTextBytes(benchmark::State& state) {
  TextFrame frame;
  frame.Draw(16'667);
  const size_t bytes = static_cast<size_t>(frame.CoveredBytes());
  std::vector<std::uint8_t> from(bytes), to(platform::kScreenWidth * platform::kScreenHeight * 2);
  for (auto _ : state) {
    bench::CopyRoundAndRound(from, to);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MemcpyTextBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kirinuma

BENCHMARK_MAIN();
