#pragma once
// What the soak run checks after every pass: each game's outcome as its start
// fixed it, the medal accounts, the BIG's length, that nothing hangs, and that
// once a game and its payout are over nothing but once-played sounds (and the
// BIG's own music between its games) is left playing.

#include <array>
#include <cstdint>
#include <string>

#include "presentation/game.h"
#include "soak_platform.h"

namespace kirinuma::soak {

// What a game played, as the record of what the checks have covered.
enum class Performance { kBigGame, kNoReach, kPlainReach, kRock, kWhirlpool, kCutIn };
inline constexpr int kPerformanceCount = 6;
const char* PerformanceName(Performance performance);

// Games that passed the sound check at their end, by performance.
struct Coverage {
  std::array<std::int64_t, kPerformanceCount> games{};
  std::array<std::int64_t, kPerformanceCount> escalated{};  // the effect came up
  std::array<std::int64_t, kPerformanceCount> hot{};        // the reach went hot
  std::int64_t revivals = 0;
};

// A game runs from the reels' start to the end of its reach in well under
// this many steps: spin-up and the three presses take about 100 steps (each
// press waits for a 25-step boundary); the longest performance is a reach
// whose escalation of 0..2 per cell is slow to reach 7, then up to two turns
// of reel 2 (40 cells of 24 steps) for a counting look-ahead, seven hot cells
// of 120 steps, 11 standing steps and an 80-step scan, or the revival's 150.
// A plain miss slows once its count of 0..2 per cell passes 20. Allowing 300
// run cells for either count leaves a chance of a false alarm far below
// 1 in 10^100 per game, and a stuck state is still caught within 3 minutes of
// simulated play.
inline constexpr int kGameStepBound = 300 * 24 + 40 * 24 + 7 * 120 + 11 + 80 + 150 + 200;
// Between two games: the bet, the lever, the start interval, the fanfare and
// the BIG's start, or the BIG's end with the setting hint counting down up to
// 999 net medals, one every 3 steps.
inline constexpr int kIdleStepBound = 999 * 3 + 2000;

class GameChecks {
 public:
  GameChecks(const presentation::Game& game, SoakPlatform& platform);

  // Call after every pass; false once a check has failed (see Failure()).
  bool AfterPass(const presentation::Game& game);
  // The medal accounts hold now.
  bool CheckCredit(const presentation::Game& game);
  // Money added to keep autoplay buying once the purse is empty.
  void AddMoney(int amount) { money_put_in_ += amount; }

  std::int64_t games() const { return games_; }
  const Coverage& coverage() const { return coverage_; }
  const std::string& Failure() const { return failure_; }

 private:
  bool Fail(const std::string& what);
  void GameStarted(const presentation::Game& game);
  bool GameEnded(const presentation::Game& game);
  void NotePerformance(const presentation::Game& game);
  bool CheckSoundsLeft(const presentation::Game& game);

  // The sound check of a game whose outcome has been checked waits for the
  // end of the game (its loops stopped in the pass after the last reel came
  // to rest), then for the end of its payout.
  enum class SoundCheck { kNone, kAwaitingEnd, kAwaitingPayout };
  SoundCheck sound_check_ = SoundCheck::kNone;
  bool escalated_ = false, hot_ = false, revived_ = false;
  Coverage coverage_;

  std::int64_t money_put_in_ = 0;
  std::int64_t games_ = 0;
  bool in_game_ = false;
  bool big_game_ = false;
  std::int64_t mark_steps_ = 0;  // StepsRun at the last start or end
  int prev_big_state_ = 0;
  int prev_spinning_ = 0;
  int big_games_ = 0;
  std::string failure_;
  SoakPlatform& platform_;
};

}  // namespace kirinuma::soak
