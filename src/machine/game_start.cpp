#include "machine/game_start.h"

#include "machine/big_sequence.h"
#include "machine/lotteries.h"
#include "machine/reel_motion.h"
#include "machine/stop_targets.h"

namespace kirinuma::machine {

namespace {

struct PatternCell {
  int lo, hi, pattern;
};

// Hit patterns, from r = RandomUpTo(1000) with the hit game's new mode.
// clang-format off
constexpr PatternCell kHitPatterns[] = {
  {0, 50, 30}, {51, 100, 31}, {101, 200, 32}, {201, 300, 33}, {301, 500, 35},
  {501, 700, 36}, {701, 998, 37}, {999, 999, 38}, {1000, 1000, 39},
};

// Miss patterns, from r = RandomUpTo(1000), by the current mode; 22 stands
// for "22 or 24", settled by a second draw.
constexpr PatternCell kMissPatternsMode1[] = {
  {0, 930, 0}, {931, 947, 1}, {948, 982, 11}, {983, 987, 12}, {988, 992, 13},
  {993, 998, 14}, {999, 1000, 22},
};
constexpr PatternCell kMissPatternsMode234[] = {
  {0, 920, 0}, {921, 925, 11}, {926, 945, 12}, {946, 965, 13}, {966, 990, 14},
  {991, 1000, 22},
};
// clang-format on

template <size_t N>
int Lookup(const PatternCell (&table)[N], int r) {
  for (const PatternCell& c : table) {
    if (c.lo <= r && r <= c.hi) return c.pattern;
  }
  return table[0].pattern;
}

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kStartInterval = 3;

int SecondOfDay(int hour, int minute, int second) {
  return (hour * 60 + minute) * 60 + second;
}

}  // namespace

int ChooseHitPattern(int mode, MachineIo& io) {
  int pattern = Lookup(kHitPatterns, io.RandomUpTo(1000));
  if (mode == 3 || mode == 4) {
    int r2 = io.RandomUpTo(1000);
    if (r2 <= 50) {
      pattern = 38;
    } else if (r2 <= 100) {
      pattern = 39;
    }
  }
  return pattern;
}

int ChooseMissPattern(int mode, MachineIo& io) {
  int r = io.RandomUpTo(1000);
  int pattern = mode == 1 ? Lookup(kMissPatternsMode1, r) : Lookup(kMissPatternsMode234, r);
  if (pattern == 22) pattern = io.RandomUpTo(300) <= 100 ? 22 : 24;
  return pattern;
}

// Games start at least 3 seconds apart. The time of day is taken whole, so an
// hour change or midnight never makes a start wait long or skip its wait; a
// clock set back means no wait at all. While waiting the time is read about
// once a millisecond; nothing else runs.
void GameWait(Machine& m, MachineIo& io) {
  LocalTime now = io.GetLocalDateTime();
  const ClockTime& last = m.state.LastStartTime;
  if (last.hour != 0 || last.minute != 0 || last.second != 0) {
    const int recorded = SecondOfDay(last.hour, last.minute, last.second);
    auto elapsed = [&](const LocalTime& t) {
      int d = SecondOfDay(t.hour, t.minute, t.second) - recorded;
      return (d + kSecondsPerDay) % kSecondsPerDay;
    };
    while (elapsed(now) < kStartInterval) {
      io.SleepMilliseconds(1);
      now = io.GetLocalDateTime();
    }
  }
  m.state.LastStartTime = {now.hour, now.minute, now.second};
}

void StartGame(Machine& m, MachineIo& io) {
  if (m.lever.StartPending != 1 || m.lever.LeverFrame != 5) return;
  MachineState& s = m.state;
  s.StartMode = s.Mode;
  s.LampHint = 0;
  m.reach.ReachHot = 0;
  m.reach.RevivalActive = 0;
  m.display.RouletteDigit = 0;

  if (s.BigState == 1) {
    StartBigGame(m, io);
  } else {
    s.BigRound = 1;
    s.TotalGames += 1;
    s.GamesSinceBig += 1;
    s.RoundGame = 0;
    s.GamePayout = ChooseGamePayout(s.Mode, io);
    s.PaidCount = 0;
    if (s.RemainingRt == 0) {
      s.Mode = ChooseNextMode(s.Setting, s.Mode, io);
      s.RemainingRt = ChooseCountdown(s.Setting, s.Mode, io);
      s.ReachPattern = ChooseHitPattern(s.Mode, io);
      ChooseHitTargets(m, s.ReachPattern, s.Mode, io);
    } else {
      s.ReachPattern = ChooseMissPattern(s.Mode, io);
      ChooseMissTargets(m, s.ReachPattern, io);
    }
    io.StartSound(s.StartMode == 1 ? "nuvo_rot" : "nuvo_rot2", kSoundLoop);
  }

  m.lever.StartPending = 0;
  GameWait(m, io);
  StartReels(m);
}

}  // namespace kirinuma::machine
