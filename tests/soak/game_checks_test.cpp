// The soak's checks over the game's own loop: after every game of every
// performance nothing but once-played sounds is left playing, and a loop that
// is left is reported by name.
#include "game_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "presentation/asset_table.h"
#include "presentation/main_loop.h"
#include "soak_platform.h"

namespace kirinuma::soak {
namespace {

class GameChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.record = false;
    platform.SeedRandom(11);
    presentation::SetUpGame(game, platform);
    game.controls.AutoPlay = 1;
    // Money enough for autoplay to buy credits through any run here.
    game.machine.state.Money = 2'000'000'000;
  }

  // Passes until `done` holds, a check fails or the pass budget is spent;
  // false on a failed check.
  template <typename Done>
  bool Play(GameChecks& checks, Done done, long long passes) {
    for (long long i = 0; i < passes && !done(); ++i) {
      if (!presentation::RunPass(game, platform)) {
        ADD_FAILURE() << "the loop ended by itself";
        return false;
      }
      if (!checks.AfterPass(game)) return false;
    }
    return true;
  }

  SoakPlatform platform;
  presentation::Game game;
};

TEST_F(GameChecksTest, EveryPerformanceEndsWithOnlyOnceSoundsPlaying) {
  GameChecks checks(game, platform);
  const Coverage& c = checks.coverage();
  const auto covered = [&] {
    for (int p = 0; p < kPerformanceCount; ++p)
      if (c.games[p] == 0) return false;
    for (Performance p : {Performance::kRock, Performance::kWhirlpool, Performance::kCutIn}) {
      const int i = static_cast<int>(p);
      if (c.escalated[i] == 0 || c.hot[i] == 0) return false;
    }
    return c.revivals > 0;
  };
  ASSERT_TRUE(Play(checks, covered, 20'000'000)) << checks.Failure();
  for (int p = 0; p < kPerformanceCount; ++p) {
    std::printf("%-16s %7lld games, %5lld with the effect up, %5lld hot\n",
                PerformanceName(static_cast<Performance>(p)), static_cast<long long>(c.games[p]),
                static_cast<long long>(c.escalated[p]), static_cast<long long>(c.hot[p]));
  }
  std::printf("revivals %lld, games %lld\n", static_cast<long long>(c.revivals),
              static_cast<long long>(checks.games()));
  EXPECT_TRUE(covered()) << "some performance never played";
}

// A loop still playing once a game and its payout are over is named: a sound
// that should only ever play once, the BIG's music outside a BIG, a hot loop.
class LoopLeftTest : public GameChecksTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoopLeftTest, IsReportedAfterTheGame) {
  const char* key = GetParam();
  GameChecks checks(game, platform);
  const machine::Machine& m = game.machine;
  // Into the first game, where a stray loop starts.
  ASSERT_TRUE(Play(
      checks, [&] { return m.reels.ReelsSpinning == 1; }, 100'000));
  const int handle = presentation::SoundHandle(game.assets, key);
  ASSERT_NE(handle, presentation::kNoHandle);
  platform.StartSound(handle, platform::kPlayLoop, 1);
  EXPECT_FALSE(Play(
      checks, [] { return false; }, 100'000));
  EXPECT_NE(checks.Failure().find(std::string("\"") + key + "\" still loops"), std::string::npos)
      << checks.Failure();
  EXPECT_EQ(checks.games(), 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopLeftTest,
                         ::testing::Values("awa", "nuvo_big_bg", "nuvo_efc2_1r"));

}  // namespace
}  // namespace kirinuma::soak
