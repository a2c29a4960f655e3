/*
 * Settles by table lookup how many games remain until the next hit, which mode follows a hit and
 * what a game pays. A choice draws one number, walks a row of inclusive intervals and takes the
 * entry that holds it; a countdown then draws again for its place inside the chosen range. Setting
 * and mode index the tables directly, so they must lie in 1..7 and 1..4. Order matters: the
 * setting has to be drawn before the first countdown, and at a hit the new mode before the next
 * countdown, because each selects the row that the following draw reads.
 */
#include "machine/lotteries.h"

namespace kirinuma::machine {

namespace {

// An inclusive interval of draws; {kNever, kNever} is a range a row never selects.
struct Draws {
  int lo, hi;
  bool Holds(int r) const { return lo <= r && r <= hi; }
};
// With lo above hi, Holds is false for any r, so the column keeps its place without being chosen.
constexpr Draws kNever{-1, -2};

// The first value and the number of values: {33, 96} spans 33..128.
struct Range {
  int low, size;
};

// Mode 1: the range of games, by the first draw r = RandomUpTo(10000).
constexpr Range kRemainingRtRanges[9] = {{1, 32},    {33, 96},    {129, 128},
                                         {257, 128}, {385, 128},  {513, 256},
                                         {769, 256}, {1025, 256}, {1281, 256}};
// clang-format off
constexpr Draws RemainingRtTable[7][9] = {
  //   1..32       33..128       129..256      257..384      385..512      513..768      769..1024     1025..1280    1281..1536
  {{0, 1000}, {1001, 3500}, {3501, 5000}, {5001, 6500}, {6501, 7500}, {7501, 8000}, {8001, 8500}, {8501, 9000}, {9001, 10000}},  // 1
  {{0, 500},  {501, 1500},  {1501, 3500}, {3501, 5500}, {5501, 7500}, {7501, 8900}, {8901, 9400}, {9401, 9900}, {9901, 10000}},  // 2
  {{0, 1000}, {1001, 3700}, {3701, 5500}, {5501, 7000}, {7001, 7700}, {7701, 8200}, {8201, 8700}, {8701, 9200}, {9201, 10000}},  // 3
  {{0, 500},  {501, 2500},  {2501, 4500}, {4501, 6900}, {6901, 7900}, {7901, 8900}, {8901, 9500}, {9501, 9900}, {9901, 10000}},  // 4
  {{0, 1000}, {1001, 4500}, {4501, 6300}, {6301, 7300}, {7301, 8000}, {8001, 8400}, {8401, 8900}, {8901, 9300}, {9301, 10000}},  // 5
  {{0, 2000}, {2001, 4000}, {4001, 6000}, {6001, 8000}, {8001, 9000}, kNever,       kNever,       {9001, 10000}, kNever},       // 6
  {{0, 3000}, {3001, 6500}, {6501, 8000}, {8001, 8500}, {8501, 8600}, {8601, 8700}, {8701, 8800}, {8801, 9300}, {9301, 10000}},  // 7
};

// Modes 2 to 4: four ranges of 8 games, by the first draw r = RandomUpTo(10000).
constexpr int kShortRtLow[4] = {1, 9, 17, 25};
constexpr Draws ShortRtTable[3][4] = {
  //  1..8        9..16         17..24        25..32
  {{0, 4000}, {4001, 5000}, {5001, 6000}, {6001, 10000}},  // new mode 2, Settings 1, 3, 5, 7
  {{0, 2500}, {2501, 5000}, {5001, 7500}, {7501, 10000}},  // new mode 2, Settings 2, 4, 6
  {{0, 8000}, {8001, 8500}, {8501, 9000}, {9001, 10000}},  // new mode 3 or 4, any Setting
};

// The next mode at a hit game, by Setting and current mode, from r = RandomUpTo(1000).
struct ModeCell {
  Draws draws;
  int mode;
};
// Indexed by Setting - 1, then mode - 1. Rows with fewer than four cells are filled with zeros,
// which leaves mode 0 as the mark of an unused cell.
constexpr ModeCell ModeTransitionTable[7][4][4] = {
  { // Setting 1
    {{{0, 350}, 2}, {{351, 1000}, 1}},
    {{{0, 350}, 1}, {{351, 999}, 2}, {{1000, 1000}, 3}},
    {{{0, 199}, 2}, {{200, 999}, 3}, {{1000, 1000}, 4}},
    {{{0, 10}, 2}, {{11, 1000}, 4}},
  },
  { // Setting 2
    {{{0, 500}, 2}, {{501, 1000}, 1}},
    {{{0, 500}, 1}, {{501, 999}, 2}, {{1000, 1000}, 3}},
    {{{0, 0}, 1}, {{1, 250}, 2}, {{251, 1000}, 3}},
    {{{0, 10}, 2}, {{11, 1000}, 4}},
  },
  { // Setting 3
    {{{0, 330}, 2}, {{331, 1000}, 1}},
    {{{0, 330}, 1}, {{331, 999}, 2}, {{1000, 1000}, 3}},
    {{{0, 199}, 2}, {{200, 999}, 3}, {{1000, 1000}, 4}},
    {{{0, 10}, 2}, {{11, 1000}, 4}},
  },
  { // Setting 4
    {{{0, 500}, 2}, {{501, 1000}, 1}},
    {{{0, 500}, 1}, {{501, 998}, 2}, {{999, 1000}, 3}},
    {{{0, 0}, 1}, {{1, 250}, 2}, {{251, 1000}, 3}},
    {{{0, 10}, 2}, {{11, 1000}, 4}},
  },
  { // Setting 5
    {{{0, 300}, 2}, {{301, 1000}, 1}},
    {{{0, 300}, 1}, {{301, 999}, 2}, {{1000, 1000}, 3}},
    {{{0, 149}, 2}, {{150, 997}, 3}, {{998, 1000}, 4}},
    {{{0, 5}, 2}, {{6, 1000}, 4}},
  },
  { // Setting 6
    {{{0, 500}, 2}, {{501, 1000}, 1}},
    {{{0, 450}, 1}, {{451, 996}, 2}, {{997, 1000}, 3}},
    {{{0, 0}, 2}, {{1, 1}, 1}, {{2, 250}, 2}, {{251, 1000}, 3}},
    {{{0, 5}, 2}, {{6, 1000}, 4}},
  },
  { // Setting 7
    {{{0, 500}, 2}, {{501, 1000}, 1}},
    {{{0, 200}, 1}, {{201, 900}, 2}, {{901, 1000}, 3}},
    {{{0, 99}, 2}, {{100, 996}, 3}, {{997, 1000}, 4}},
    {{{0, 1}, 2}, {{2, 1000}, 4}},
  },
};

// Medals a game pays, by the mode at its start, from r = RandomUpTo(1000).
constexpr int kPayouts[3] = {15, 3, 0};
// The columns follow the order of kPayouts; reordering one without the other would change what is
// paid.
constexpr Draws GamePayoutTable[2][3] = {
  //  15          3             0
  {{0, 20}, {21, 180}, {181, 1000}},  // mode 1
  {{0, 40}, {41, 950}, {951, 1000}},  // modes 2, 3, 4
};
// clang-format on

}  // namespace

void InitMachineState(Machine& m, MachineIo& io) {
  // The reset also puts Mode back to 1, which is why the first countdown below is drawn for mode
  // 1.
  m.state = MachineState{};
  MachineState& s = m.state;
  s.Setting = io.RandomUpTo(6) + 1;
  // Settings 5 to 7 get the hint on draws 4, 5 and 6 out of 0..6, three times in seven.
  if (s.Setting >= 5) s.SettingHint = io.RandomUpTo(6) >= 4 ? 1 : 0;
  s.RemainingRt = ChooseCountdown(s.Setting, 1, io);
}

int ChooseCountdown(int setting, int mode, MachineIo& io) {
  int r = io.RandomUpTo(10000);
  if (mode == 1) {
    const Draws* row = RemainingRtTable[setting - 1];
    for (int c = 0; c < 9; ++c) {
      if (row[c].Holds(r)) {
        const Range& range = kRemainingRtRanges[c];
        // Setting 1 with r = 1500 falls in column 1, {33, 96}; the second draw of 0..95 then gives
        // 33..128. The size is reduced by one because RandomUpTo includes its bound.
        return io.RandomUpTo(range.size - 1) + range.low;
      }
    }
  } else {
    // Mode 2 splits by odd or even setting, modes 3 and 4 share the last row. Mode 2 at setting 4
    // with r = 5001 takes column 2, so the result is 17 + 0..7.
    const Draws* row = ShortRtTable[mode == 2 ? (setting % 2 == 1 ? 0 : 1) : 2];
    for (int c = 0; c < 4; ++c) {
      if (row[c].Holds(r)) return io.RandomUpTo(7) + kShortRtLow[c];
    }
  }
  return 1;  // unreachable: every row covers 0..10000
}

int ChooseNextMode(int setting, int mode, MachineIo& io) {
  int r = io.RandomUpTo(1000);
  for (const ModeCell& cell : ModeTransitionTable[setting - 1][mode - 1]) {
    // An unused cell has draws {0, 0} and would hold r = 0; the test on mode keeps it from
    // returning 0 as a mode.
    if (cell.mode != 0 && cell.draws.Holds(r)) return cell.mode;
  }
  return mode;  // unreachable: every cell covers 0..1000
}

int ChooseGamePayout(int mode, MachineIo& io) {
  int r = io.RandomUpTo(1000);
  // Of the 1001 possible draws, mode 1 pays 15 on 21 and 3 on 160; the other modes pay 15 on 41
  // and 3 on 910.
  const Draws* row = GamePayoutTable[mode == 1 ? 0 : 1];
  for (int c = 0; c < 3; ++c) {
    if (row[c].Holds(r)) return kPayouts[c];
  }
  return 0;
}

}  // namespace kirinuma::machine
