/*
 * Checks the lotteries behind a machine's hidden state: its initial setting and hint, the
 * countdown to the next hit, the move between modes and the medals of a game. Boundary tables feed
 * scripted draws on both sides of a limit, while other tests run through the whole range of a draw
 * to prove means and reachable modes. A countdown takes two draws, one for a range and one for the
 * position in it, and the second one's upper bound depends on the first. Draws include both 0 and
 * the upper bound, which is why the means divide by 1001 or 10001.
 */
#include "machine/lotteries.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_io.h"

namespace kirinuma::machine {
namespace {

using testing::ScriptedIo;

TEST(InitMachineState, SetsStartValuesAndDrawsSettingThenCountdown) {
  ScriptedIo io{2, 5000, 7};  // Setting 3; 3501..5500 of row 3 is 129..256
  Machine m;
  // Values from an earlier run, which the initialisation has to overwrite rather than add to.
  m.state.Credit = 99;
  m.state.Money = 5;
  m.state.BigCount = 4;
  InitMachineState(m, io);
  EXPECT_EQ(m.state.Setting, 3);
  EXPECT_EQ(m.state.SettingHint, 0);
  EXPECT_EQ(m.state.RemainingRt, 129 + 7);
  EXPECT_EQ(m.state.Credit, 0);
  EXPECT_EQ(m.state.Money, 100000);
  EXPECT_EQ(m.state.Mode, 1);
  EXPECT_EQ(m.state.StartMode, 1);
  EXPECT_EQ(m.state.BigCount, 0);
  EXPECT_EQ(io.Requested(), (std::vector<int>{6, 10000, 127}));
}

TEST(InitMachineState, HighSettingsDrawTheHint) {
  struct Case {
    int setting_draw, hint_draw, hint;
  };
  // Settings 5 to 7 take one more draw, between the setting and the countdown; setting 3 above
  // goes without it. For setting 5 a hint draw of 4 sets the hint and 3 does not. The final zeros
  // pick the first countdown range, hence the bound 31.
  for (Case c : {Case{4, 4, 1}, Case{4, 3, 0}, Case{6, 6, 1}, Case{5, 0, 0}}) {
    ScriptedIo io{c.setting_draw, c.hint_draw, 0, 0};
    Machine m;
    InitMachineState(m, io);
    EXPECT_EQ(m.state.Setting, c.setting_draw + 1);
    EXPECT_EQ(m.state.SettingHint, c.hint);
    EXPECT_EQ(io.Requested(), (std::vector<int>{6, 6, 10000, 31}));
  }
}

// `second_n` is not an input but the upper bound the lottery must ask for in its second draw,
// which is the width of the chosen range less one.
struct CountdownCase {
  int setting, mode, r, second_n, second, expected;
};

TEST(ChooseCountdown, RangeBoundaries) {
  // The result is the start of the range plus the second draw: for setting 1 in mode 1, 3500 picks
  // the range from 33 with bound 95, so 95 gives 128, and 3501 opens the next range at 129.
  const CountdownCase cases[] = {
      // mode 1: RemainingRtTable
      {1, 1, 0, 31, 0, 1},
      {1, 1, 1000, 31, 31, 32},
      {1, 1, 1001, 95, 0, 33},
      {1, 1, 3500, 95, 95, 128},
      {1, 1, 3501, 127, 0, 129},
      {1, 1, 9000, 255, 255, 1280},
      {1, 1, 10000, 255, 0, 1281},
      {2, 1, 9900, 255, 0, 1025},
      {2, 1, 9901, 255, 255, 1536},
      {4, 1, 6900, 127, 0, 257},
      {4, 1, 6901, 127, 0, 385},
      {5, 1, 8400, 255, 0, 513},
      {6, 1, 9000, 127, 0, 385},
      {6, 1, 9001, 255, 0, 1025},
      {6, 1, 10000, 255, 255, 1280},
      {7, 1, 8600, 127, 127, 512},
      {7, 1, 8601, 255, 0, 513},
      {7, 1, 8800, 255, 0, 769},
      {7, 1, 8801, 255, 0, 1025},
      // modes 2 to 4: ShortRtTable
      {1, 2, 4000, 7, 7, 8},
      {1, 2, 4001, 7, 0, 9},
      {7, 2, 6001, 7, 0, 25},
      {2, 2, 2500, 7, 0, 1},
      {2, 2, 2501, 7, 0, 9},
      {6, 2, 7501, 7, 7, 32},
      {3, 3, 8000, 7, 0, 1},
      {4, 3, 8001, 7, 0, 9},
      {5, 4, 8501, 7, 0, 17},
      {2, 4, 9001, 7, 0, 25},
  };
  for (const CountdownCase& c : cases) {
    ScriptedIo io{c.r, c.second};
    EXPECT_EQ(ChooseCountdown(c.setting, c.mode, io), c.expected)
        << "setting " << c.setting << " mode " << c.mode << " r " << c.r;
    EXPECT_EQ(io.Requested(), (std::vector<int>{10000, c.second_n})) << "r " << c.r;
  }
}

// Answers every draw from a fixed list, cycling; used to enumerate outcomes.
// Answers the first draw and every later one with fixed values; light enough
// to enumerate every outcome of a lottery.
class FixedIo : public MachineIo {
 public:
  int first = 0, second = 0;
  // Upper bound of the latest draw after the first, or -1 while there has been none.
  int second_n = -1;
  int calls = 0;
  int RandomUpTo(int n) override {
    // The call count is never reset, so an instance serves a single evaluation and each outcome
    // needs a fresh one.
    if (calls++ == 0) return first;
    second_n = n;
    return second;
  }
  LocalTime GetLocalDateTime() override { return {}; }
  void SleepMilliseconds(int) override {}
  void StartSound(std::string_view, int) override {}
  void HaltSound(std::string_view) override {}
  bool SoundPlaying(std::string_view) override { return false; }
};

double MeanCountdown(int setting, int mode) {
  double total = 0;
  for (int r = 0; r <= 10000; ++r) {
    FixedIo probe;
    probe.first = r;
    // Run for its side effect: it reveals the bound of the second draw for this r, and the
    // countdown itself is dropped.
    ChooseCountdown(setting, mode, probe);
    const int n = probe.second_n;
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
      FixedIo io;
      io.first = r;
      io.second = k;
      sum += ChooseCountdown(setting, mode, io);
    }
    // Averaging within the range first gives each r the same weight. Adding raw sums would favour
    // wide ranges, as one of 256 values would count eight times as much as one of 32.
    total += sum / (n + 1);
  }
  return total / 10001;
}

TEST(ChooseCountdown, MeanModeOneCountdownPerSettingIsExact) {
  const double expected[7] = {418.9, 407.3, 384.6, 355.2, 343.0, 282.1, 254.1};
  for (int setting = 1; setting <= 7; ++setting) {
    // The expected means are rounded to one decimal, and the tolerance covers just that rounding.
    EXPECT_NEAR(MeanCountdown(setting, 1), expected[setting - 1], 0.05) << "setting " << setting;
  }
}

TEST(ChooseCountdown, SettingSixNeverGivesTheMiddleOrLongestRanges) {
  for (int r = 0; r <= 10000; ++r) {
    FixedIo io;
    io.first = r;
    // With a second draw of 0 the result is the start of the chosen range, so one call per r is
    // enough to identify it.
    io.second = 0;
    int low = ChooseCountdown(6, 1, io);
    EXPECT_TRUE(low < 513 || low == 1025) << r;
  }
}

struct ModeCase {
  int setting, from, r, to;
};

TEST(ChooseNextMode, Boundaries) {
  // A target mode need not own one unbroken stretch of draws: for setting 6 from mode 3, 0 gives
  // 2, 1 gives 1, and 2 gives 2 again.
  const ModeCase cases[] = {
      {1, 1, 350, 2},  {1, 1, 351, 1}, {1, 2, 999, 2}, {1, 2, 1000, 3}, {1, 3, 199, 2},
      {1, 3, 1000, 4}, {1, 4, 10, 2},  {1, 4, 11, 4},  {2, 3, 0, 1},    {2, 3, 1, 2},
      {2, 3, 251, 3},  {3, 1, 330, 2}, {3, 1, 331, 1}, {4, 2, 998, 2},  {4, 2, 999, 3},
      {4, 3, 0, 1},    {5, 3, 997, 3}, {5, 3, 998, 4}, {5, 4, 5, 2},    {5, 4, 6, 4},
      {6, 2, 996, 2},  {6, 2, 997, 3}, {6, 3, 0, 2},   {6, 3, 1, 1},    {6, 3, 2, 2},
      {6, 3, 250, 2},  {6, 3, 251, 3}, {7, 2, 200, 1}, {7, 2, 901, 3},  {7, 3, 99, 2},
      {7, 3, 997, 4},  {7, 4, 1, 2},   {7, 4, 2, 4},
  };
  for (const ModeCase& c : cases) {
    ScriptedIo io{c.r};
    EXPECT_EQ(ChooseNextMode(c.setting, c.from, io), c.to)
        << "setting " << c.setting << " from " << c.from << " r " << c.r;
  }
}

TEST(ChooseNextMode, ReachableModesFollowTheMachinesRules) {
  for (int setting = 1; setting <= 7; ++setting) {
    for (int from = 1; from <= 4; ++from) {
      // Indexed by mode, so entry 0 stays unused.
      bool seen[5] = {};
      for (int r = 0; r <= 1000; ++r) {
        ScriptedIo io{r};
        seen[ChooseNextMode(setting, from, io)] = true;
      }
      if (from == 1) {
        EXPECT_FALSE(seen[3] || seen[4]) << setting;
      }
      if (from == 4) {
        EXPECT_FALSE(seen[1] || seen[3]) << setting;
      }
      if (from == 3) {
        // The setting's parity decides the way out of mode 3: even settings can fall to 1, odd
        // ones can rise to 4.
        EXPECT_EQ(seen[1], setting % 2 == 0) << setting;
        EXPECT_EQ(seen[4], setting % 2 == 1) << setting;
      }
      EXPECT_TRUE(seen[from]) << setting << " " << from;
    }
  }
}

TEST(ChooseGamePayout, BoundariesAndMeans) {
  struct Case {
    int mode, r, medals;
  };
  for (Case c : {Case{1, 0, 15}, Case{1, 20, 15}, Case{1, 21, 3}, Case{1, 180, 3}, Case{1, 181, 0},
                 Case{1, 1000, 0}, Case{2, 40, 15}, Case{2, 41, 3}, Case{3, 950, 3},
                 Case{4, 951, 0}, Case{4, 1000, 0}}) {
    ScriptedIo io{c.r};
    EXPECT_EQ(ChooseGamePayout(c.mode, io), c.medals) << "mode " << c.mode << " r " << c.r;
  }
  // In mode 1, 21 draws pay 15 and 160 pay 3, so 795 medals over 1001 draws make 0.794. In mode 2,
  // 41 and 910 draws make 3345, or 3.342.
  for (auto [mode, mean] : {std::pair{1, 0.794}, std::pair{2, 3.342}}) {
    double total = 0;
    for (int r = 0; r <= 1000; ++r) {
      ScriptedIo io{r};
      total += ChooseGamePayout(mode, io);
    }
    EXPECT_NEAR(total / 1001, mean, 0.0005) << mode;
  }
}

}  // namespace
}  // namespace kirinuma::machine
