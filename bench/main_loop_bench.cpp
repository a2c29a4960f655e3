// The cost of one pass of the main loop and of one simulation step on the
// scripted platform, with autoplay playing and nothing recorded: what a
// headless soak run pays per frame beyond the drawing.
#include <benchmark/benchmark.h>

#include "headless_play.h"
#include "presentation/game.h"
#include "presentation/main_loop.h"
#include "presentation/platform_io.h"
#include "support/test_platform.h"

namespace {

using kirinuma::bench::SetUpHeadlessAutoplay;
using kirinuma::presentation::Game;

void BM_RunPass(benchmark::State& state) {
  kirinuma::testing::TestPlatform platform;
  Game game;
  SetUpHeadlessAutoplay(platform, game);
  for (auto _ : state) {
    if (!kirinuma::presentation::RunPass(game, platform)) state.SkipWithError("loop ended");
  }
  state.counters["games"] = static_cast<double>(game.machine.state.TotalGames);
  state.counters["steps/pass"] =
      static_cast<double>(game.loop.StepsRun) / static_cast<double>(game.loop.Passes);
}
BENCHMARK(BM_RunPass);

void BM_SimulationStep(benchmark::State& state) {
  kirinuma::testing::TestPlatform platform;
  Game game;
  SetUpHeadlessAutoplay(platform, game);
  kirinuma::presentation::PlatformIo io(platform, game.assets);
  for (auto _ : state) kirinuma::presentation::SimulationStep(game, io);
}
BENCHMARK(BM_SimulationStep);

}  // namespace

BENCHMARK_MAIN();
