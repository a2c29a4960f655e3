#include "game_checks.h"

#include <cstdio>

#include "machine/reach_internal.h"
#include "machine/reel_strips.h"
#include "presentation/asset_table.h"

namespace kirinuma::soak {

namespace {

constexpr int kMoneyPerPurchase = 1000;
constexpr int kCreditsPerPurchase = 50;
constexpr int kBigGames = 30;

// The five lines as the cell positions of reels 1, 2 and 3.
constexpr int kLines[5][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 2}, {2, 1, 0}};

bool IsEven(char c) {
  return c == '2' || c == '4' || c == '6' || c == '8';
}

// The numbers of the completed lines, line by line ('0' where a line is not
// complete), or an empty result when a reel does not rest on a whole cell.
bool Completed(const machine::Machine& m, char out[5]) {
  const char* code[3];
  for (int reel = 0; reel < 3; ++reel) {
    const int offset = m.reels.ReelOffset[reel];
    if (offset % machine::kSymbolPitch != 0) return false;
    code[reel] = machine::WindowCode(reel, offset / machine::kSymbolPitch);
  }
  for (int l = 0; l < 5; ++l) {
    const char a = code[0][kLines[l][0]];
    const bool done = a != '0' && a == code[1][kLines[l][1]] && a == code[2][kLines[l][2]];
    out[l] = done ? a : '0';
  }
  return true;
}

constexpr int kLastBigRound = 15;

// The BIG's music loops, by set: the background through round 14, then the
// JAC loop. Between the BIG's games the one of its round may play on.
struct BigLoops {
  machine::MusicSetName set;
  std::string_view background, jac;
};
constexpr BigLoops kBigLoops[] = {
    {machine::MusicSetName::kBig, "nuvo_big_bg", "nuvo_big_jac"},
    {machine::MusicSetName::kBigSp, "nuvo_bigsp_bg", "nuvo_bigsp_jac"},
    {machine::MusicSetName::kSpBig, "Nuvo_SPBIG_BG", "Nuvo_SPBIG_JAC"},
};

// The one loop that may still play once a game and its payout are over.
std::string_view LoopAllowedAfterAGame(const machine::MachineState& s) {
  if (s.BigState != 1) return {};
  for (const BigLoops& b : kBigLoops)
    if (b.set == s.MusicSet) return s.BigRound == kLastBigRound ? b.jac : b.background;
  return {};
}

bool PayoutOver(const machine::MachineState& s) {
  return s.GamePayout == 0 || s.PaidCount == -1;
}

Performance PerformanceOf(const machine::MachineState& s, bool big_game) {
  if (big_game) return Performance::kBigGame;
  if (s.ReachPattern == 0) return Performance::kNoReach;
  switch (machine::ReachFamilyOf(s.ReachPattern)) {
    case machine::ReachFamily::kRock:
      return Performance::kRock;
    case machine::ReachFamily::kWhirlpool:
      return Performance::kWhirlpool;
    case machine::ReachFamily::kCutIn:
      return Performance::kCutIn;
    case machine::ReachFamily::kPlain:
      break;
  }
  return Performance::kPlainReach;
}

}  // namespace

const char* PerformanceName(Performance performance) {
  constexpr const char* kNames[kPerformanceCount] = {
      "BIG game", "no reach", "plain reach", "rock reach", "whirlpool reach", "cut-in reach"};
  return kNames[static_cast<int>(performance)];
}

GameChecks::GameChecks(const presentation::Game& game, SoakPlatform& platform)
    : money_put_in_(game.machine.state.Money),
      prev_big_state_(game.machine.state.BigState),
      platform_(platform) {}

bool GameChecks::Fail(const std::string& what) {
  char where[96];
  std::snprintf(where, sizeof where, "game %lld: ", static_cast<long long>(games_));
  failure_ = where + what;
  return false;
}

bool GameChecks::CheckCredit(const presentation::Game& game) {
  const machine::MachineState& s = game.machine.state;
  // Money goes at each purchase's request; its credits come one a tick, the
  // latest purchase's count standing in PurchasedCredits.
  const std::int64_t purchases = (money_put_in_ - s.Money) / kMoneyPerPurchase;
  const std::int64_t purchased =
      purchases == 0 ? 0 : (purchases - 1) * kCreditsPerPurchase + s.PurchasedCredits;
  const std::int64_t expected = purchased + s.CoinsOut - s.CoinsIn;
  if (s.Credit == expected) return true;
  char what[160];
  std::snprintf(what, sizeof what, "Credit %d, but purchased %lld + out %d - in %d = %lld",
                s.Credit, static_cast<long long>(purchased), s.CoinsOut, s.CoinsIn,
                static_cast<long long>(expected));
  return Fail(what);
}

void GameChecks::GameStarted(const presentation::Game& game) {
  in_game_ = true;
  escalated_ = hot_ = revived_ = false;
  ++games_;
  big_game_ = game.machine.state.BigState == 1;
  if (big_game_) ++big_games_;
  mark_steps_ = game.loop.StepsRun;
}

bool GameChecks::GameEnded(const presentation::Game& game) {
  in_game_ = false;
  mark_steps_ = game.loop.StepsRun;
  const machine::Machine& m = game.machine;
  if (!CheckCredit(game)) return false;
  if (big_game_) return true;  // a BIG game stops on the hit's targets

  char lines[5];
  if (!Completed(m, lines)) return Fail("a reel rests between two cells");
  const int pattern = m.state.ReachPattern;
  char what[160];
  if (pattern < 30) {
    for (int l = 0; l < 5; ++l) {
      if (lines[l] == '0') continue;
      std::snprintf(what, sizeof what, "miss pattern %d ended with line %d complete on %c", pattern,
                    l, lines[l]);
      return Fail(what);
    }
    if (m.state.BonusWonStage != 0) return Fail("a miss was won");
    return true;
  }
  const bool want_even = m.state.Mode == 1;
  bool won = false;
  if (m.state.DoubleReach == 1) {
    for (int l = 3; l < 5; ++l) won |= lines[l] != '0' && IsEven(lines[l]) == want_even;
  } else {
    const char c = lines[m.state.ReachLine - 1];
    won = c != '0' && IsEven(c) == want_even;
  }
  if (!won) {
    std::snprintf(what, sizeof what,
                  "hit pattern %d (line %d, double %d, mode %d) ended with lines %.5s", pattern,
                  m.state.ReachLine, m.state.DoubleReach, m.state.Mode, lines);
    return Fail(what);
  }
  if (m.state.BonusWonStage == 0) return Fail("a hit was not won");
  return true;
}

void GameChecks::NotePerformance(const presentation::Game& game) {
  const machine::ReachState& r = game.machine.reach;
  escalated_ = escalated_ || r.RockActive == 1 || r.WhirlpoolActive == 1 || r.CutInActive == 1;
  hot_ = hot_ || r.ReachHot == 1;
  revived_ = revived_ || r.RevivalActive == 1;
}

bool GameChecks::CheckSoundsLeft(const presentation::Game& game) {
  const machine::MachineState& s = game.machine.state;
  const Performance performance = PerformanceOf(s, big_game_);
  const std::string_view allowed = LoopAllowedAfterAGame(s);
  for (const presentation::AssetEntry& e : presentation::kSoundTable) {
    if (e.slot < 0 || e.key == allowed || !platform_.Looping(game.assets.Sound[e.slot])) continue;
    char what[160];
    std::snprintf(what, sizeof what, "%s (pattern %d) over, and \"%.*s\" still loops",
                  PerformanceName(performance), s.ReachPattern, static_cast<int>(e.key.size()),
                  e.key.data());
    return Fail(what);
  }
  const int p = static_cast<int>(performance);
  coverage_.games[p] += 1;
  coverage_.escalated[p] += escalated_;
  coverage_.hot[p] += hot_;
  coverage_.revivals += revived_;
  return true;
}

bool GameChecks::AfterPass(const presentation::Game& game) {
  const machine::Machine& m = game.machine;
  // A game starts when the reels start; it ends when all three rest and the
  // end of the game has put the stop buttons out (the 30th game of a BIG
  // keeps ReelsSpinning until the next pass).
  const bool reels_started = prev_spinning_ == 0 && m.reels.ReelsSpinning == 1;
  prev_spinning_ = m.reels.ReelsSpinning;
  // A payout takes at most 15 steps from the game's end, the next start at
  // least the bet and the lever animation after it.
  if (sound_check_ != SoundCheck::kNone && reels_started)
    return Fail("a game started before the last one's end and payout");
  if (!in_game_ && reels_started) {
    GameStarted(game);
  } else if (in_game_ && m.reels.ReelsAtRest == 3 && m.lever.StopButtonArming == 0) {
    if (!GameEnded(game)) return false;
    sound_check_ = SoundCheck::kAwaitingEnd;
  }
  if (in_game_) NotePerformance(game);
  // The end of the game takes the lever back; no new one comes in that pass.
  if (sound_check_ == SoundCheck::kAwaitingEnd && m.lever.LeverAccepted == 0)
    sound_check_ = SoundCheck::kAwaitingPayout;
  if (sound_check_ == SoundCheck::kAwaitingPayout && PayoutOver(m.state)) {
    sound_check_ = SoundCheck::kNone;
    if (!CheckSoundsLeft(game)) return false;
  }

  const int big_state = m.state.BigState;
  if (prev_big_state_ == 1 && big_state != 1) {
    if (big_games_ != kBigGames) {
      char what[64];
      std::snprintf(what, sizeof what, "a BIG ended after %d games", big_games_);
      return Fail(what);
    }
    big_games_ = 0;
  }
  prev_big_state_ = big_state;

  const std::int64_t since = game.loop.StepsRun - mark_steps_;
  if (in_game_ && since > kGameStepBound) return Fail("the game runs on past its step bound");
  if (!in_game_ && since > kIdleStepBound) return Fail("no game starts: the machine is stuck");
  return true;
}

}  // namespace kirinuma::soak
