// The cut-in reach. Both diagonals stand in reach: the falling one on X
// (reel 3's right cell), the rising one on Y (its left cell). The slide goes
// hot only on the rising diagonal; a hit then stands, checking every step,
// and scans on fast until a diagonal completes with the new mode's parity.
#include "machine/cut_in_reach.h"

#include <span>

#include "machine/reach_internal.h"
#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

constexpr int kHot = -1;
constexpr int kStanding = -2;
constexpr int kScan = -3;

constexpr int kRunPx = 5;
constexpr int kRunPeriod = 24;
constexpr int kHotPx = 1;
constexpr int kHotPeriod = 120;
// The standing phase and the scan end by their checks, never by a period.
constexpr int kNoPeriod = 9999;
constexpr int kStandingChecks = 11;
constexpr int kScanPx = 30;
constexpr int kScanStepsPerCell = 4;
// Offset from which a miss with a 4 in reach rests at its third hot cell.
constexpr int kFarOffset = 1000;

enum class Guard { kNone, kXIsOne, kFourFar };
enum class Rule { kAnotherHotCell, kSettle, kChance, kParity };

struct Outcome {
  Rule rule;
  Chance chance;  // for kChance: holds -> settle, else another hot cell
};

// Settle is the rest of a miss or the standing of a hit.
struct DecisionRow {
  int slow_cells;
  Guard guard;
  Outcome when_guarded;
  Outcome otherwise;
};

constexpr Outcome kAnother = {Rule::kAnotherHotCell, {}};
constexpr Outcome kSettle = {Rule::kSettle, {}};
constexpr Outcome kParity = {Rule::kParity, {}};
constexpr Outcome Chance1In(int n, int value) {
  return {Rule::kChance, {n, Compare::kEqual, value}};
}
constexpr Outcome ChanceAtMost(int n, int value) {
  return {Rule::kChance, {n, Compare::kAtMost, value}};
}

// By SlowCells after the increment; odd counts end on a blank centre, even
// ones on a number.
// clang-format off
constexpr DecisionRow kMissTable[] = {
  {1, Guard::kNone,    kAnother,         Chance1In(4, 1)},
  {2, Guard::kNone,    kAnother,         kAnother},
  {3, Guard::kFourFar, kSettle,          Chance1In(4, 1)},
  {4, Guard::kNone,    kAnother,         kAnother},
  {5, Guard::kXIsOne,  Chance1In(3, 1),  kSettle},
  {6, Guard::kNone,    kAnother,         kAnother},
  {7, Guard::kNone,    kSettle,          kSettle},
};
constexpr DecisionRow kHitTable[] = {
  {1, Guard::kNone,    kAnother,         Chance1In(10, 1)},
  {2, Guard::kNone,    kParity,          kParity},
  {3, Guard::kNone,    kAnother,         Chance1In(10, 1)},
  {4, Guard::kXIsOne,  kAnother,         kParity},
  {5, Guard::kXIsOne,  Chance1In(10, 1), kSettle},
  {6, Guard::kNone,    kAnother,         ChanceAtMost(10, 9)},
  {7, Guard::kNone,    kSettle,          kSettle},
};

// The parity test on the number where reel 2 now rests: each chance in turn
// must hold for the hit to stand.
struct ParityRow {
  bool mode_one;
  bool centre_even;
  int chances;
  Chance first, second;
};
constexpr ParityRow kParityTable[] = {
  {true,  true,  1, {10, Compare::kAtMost, 9}, {}},
  {true,  false, 0, {}, {}},
  {false, false, 1, {10, Compare::kAtMost, 9}, {}},
  {false, true,  2, {10, Compare::kAtMost, 2}, {10, Compare::kAtMost, 9}},
};
// clang-format on

const DecisionRow& RowFor(std::span<const DecisionRow> table, int slow_cells) {
  for (const DecisionRow& row : table) {
    if (row.slow_cells == slow_cells) return row;
  }
  return table.back();  // settles, so no count can run past the table
}

char FallingNumber(const Machine& m) {
  return Reel3Cell(m, kRight);
}  // X
char RisingNumber(const Machine& m) {
  return Reel3Cell(m, kLeft);
}  // Y

bool GuardHolds(const Machine& m, Guard guard) {
  switch (guard) {
    case Guard::kNone:
      return false;
    case Guard::kXIsOne:
      return FallingNumber(m) == '1';
    case Guard::kFourFar:
      return (FallingNumber(m) == '4' || RisingNumber(m) == '4') &&
             m.reels.ReelOffset[1] >= kFarOffset;
  }
  return false;
}

bool ParityStands(const Machine& m, MachineIo& io) {
  const bool mode_one = m.state.Mode == 1;
  const bool even = IsEven(Reel2Cell(Reel2Index(m), kCentre));
  for (const ParityRow& row : kParityTable) {
    if (row.mode_one != mode_one || row.centre_even != even) continue;
    if (row.chances == 0) return false;
    if (!Draw(row.first, io)) return false;
    return row.chances == 1 || Draw(row.second, io);
  }
  return false;
}

bool Settles(const Machine& m, MachineIo& io, const Outcome& outcome) {
  switch (outcome.rule) {
    case Rule::kAnotherHotCell:
      return false;
    case Rule::kSettle:
      return true;
    case Rule::kChance:
      return Draw(outcome.chance, io);
    case Rule::kParity:
      return ParityStands(m, io);
  }
  return false;
}

void Decide(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  const bool hit = m.state.ReachPattern >= 30;
  const std::span<const DecisionRow> hit_rows(kHitTable), miss_rows(kMissTable);
  const DecisionRow& row = RowFor(hit ? hit_rows : miss_rows, r.SlowCells);
  const Outcome& outcome = GuardHolds(m, row.guard) ? row.when_guarded : row.otherwise;
  if (!Settles(m, io, outcome)) {
    r.SlideCursor = kHot;
    return;
  }
  io.HaltSound("nuvo_efc2_1r");
  io.StartSound(kDecisionSound, kSoundOnce);
  if (hit) {
    r.SlideCursor = kStanding;
  } else {
    // The centre is blank here, so neither diagonal completes.
    ReachMiss(m);
    r.CutInActive = 0;
  }
}

void LookAhead(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  const char y = RisingNumber(m);
  const int n = NextIndex(r.SlideCursor);
  if (Reel2Cell(n, kCentre) != y) return;
  const bool counts = y == '4' ? FourRuleCounts(m, io) : true;
  if (!counts || r.CutInActive != 1) return;
  r.ReachHot = 1;
  r.SlideCursor = kHot;
  io.HaltSound("nuvo_sprch1");
  io.StartSound("nuvo_efc2_1r", kSoundLoop);
}

// Reel 2's centre completes either diagonal with the new mode's parity.
bool CompletionWins(Machine& m) {
  const char c = Reel2Cell(Reel2Index(m), kCentre);
  if (c != RisingNumber(m) && c != FallingNumber(m)) return false;
  if (!ParityRight(m.state.Mode, c)) return false;
  ReachWin(m);
  m.reach.CutInActive = 0;
  return true;
}

void StepStanding(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  r.SymbolPeriod = kNoPeriod;
  // The hit's "rstop2" has just played when it stood: no sound for this win.
  if (CompletionWins(m)) return;
  if (m.reels.PhaseSteps == kStandingChecks - 1) {
    io.StartSound("nuvo_efc2_1r", kSoundLoop);
    r.SlideCursor = kScan;
    r.ScanCount = 0;
  }
  m.reels.PhaseSteps += 1;
}

void StepScan(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  if (r.ScanCount == 0 && CompletionWins(m)) {
    io.HaltSound("nuvo_efc2_1r");
    io.StartSound(kDecisionSound, kSoundOnce);
    return;
  }
  // StepReels wraps the offset after this step, across the strip's end.
  m.reels.ReelOffset[1] += kScanPx;
  r.ScanCount = (r.ScanCount + 1) % kScanStepsPerCell;
  m.reels.PhaseSteps += 1;
}

}  // namespace

void StepCutInReach(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  if (r.SlideCursor == kStanding) return StepStanding(m, io);
  if (r.SlideCursor == kScan) return StepScan(m, io);

  const bool hot = r.SlideCursor == kHot;
  r.SymbolPeriod = hot ? kHotPeriod : kRunPeriod;
  m.reels.ReelOffset[1] += hot ? kHotPx : kRunPx;
  m.reels.PhaseSteps += 1;
  if (m.reels.PhaseSteps < r.SymbolPeriod) return;

  m.reels.PhaseSteps = 0;
  if (Escalate(m, io, r.CutInActive)) {
    m.display.CutInSlide = 0;
    io.HaltSound(kDoubleReachLoop);
    io.StartSound("nuvo_sprch1", kSoundLoop);
  }
  if (hot) {
    r.SlowCells += 1;
    Decide(m, io);
  } else {
    r.SlideCursor = NextIndex(r.SlideCursor);
    LookAhead(m, io);
  }
}

}  // namespace kirinuma::machine
