// The cabinet displays of a busy frame (a lamp pair, three counter digits,
// both prompts, three bet lamps, lever, buttons, a spinning roulette), drawn
// by the game's own code onto the real 16-bit screen with the generated
// pictures, against the one opaque blit of the cabinet picture beneath them,
// and the same displays with nothing drawn (the scripted platform's own
// bookkeeping, which the real platform does not have).
// The pictures come from KIRINUMA_GAME_DIR, or from the build's game folder
// when it is not set.
#include <benchmark/benchmark.h>

#include "game_folder.h"
#include "presentation/frame_hooks.h"
#include "presentation/main_loop.h"
#include "support/drawn_game.h"

namespace kirinuma::presentation {
namespace {

bool Ready(testing::DrawnGame& drawn, benchmark::State& state) {
  bench::UseGameFolder();
  drawn.platform.SeedRandom(1);
  if (!drawn.SetUp()) {
    state.SkipWithError(drawn.error().c_str());
    return false;
  }
  drawn.platform.record = false;
  return true;
}

void CabinetDisplays(benchmark::State& state, bool drawn_for_real) {
  testing::DrawnGame drawn;
  if (!Ready(drawn, state)) return;
  if (!drawn_for_real) drawn.platform.DrawInto(nullptr);
  Game& game = drawn.game;
  game.machine.state.LampHint = 2;
  game.machine.state.NetMedalCount = 105;
  game.machine.state.BetCount = 4;
  game.display.LampColourCycle = 1;  // the prompts show while idle
  game.machine.lever.LeverFrame = 3;
  for (int& lamp : game.machine.lever.StopButtonLamp) lamp = 1;
  for (auto _ : state) {
    game.machine.reels.ReelsSpinning = 1;
    DrawRoulette(game, drawn.platform);
    game.machine.reels.ReelsSpinning = 0;
    DrawCabinetParts(game, drawn.platform);
    benchmark::DoNotOptimize(drawn.graphics.BackPixels());
    benchmark::ClobberMemory();
  }
}
void BM_CabinetDisplays(benchmark::State& state) {
  CabinetDisplays(state, true);
}
BENCHMARK(BM_CabinetDisplays)->Unit(benchmark::kMicrosecond);

void BM_CabinetDisplaysNothingDrawn(benchmark::State& state) {
  CabinetDisplays(state, false);
}
BENCHMARK(BM_CabinetDisplaysNothingDrawn)->Unit(benchmark::kMicrosecond);

void BM_CabinetPicture(benchmark::State& state) {
  testing::DrawnGame drawn;
  if (!Ready(drawn, state)) return;
  for (auto _ : state) {
    DrawCabinetPicture(drawn.game, drawn.platform);
    benchmark::DoNotOptimize(drawn.graphics.BackPixels());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CabinetPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kirinuma::presentation

BENCHMARK_MAIN();
