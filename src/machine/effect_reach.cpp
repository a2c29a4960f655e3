// The rock and whirlpool reaches. Reel 2 runs cell by cell; the escalation
// brings up the effect; once it is up and the cell after next completes the
// column, the slide goes hot and crawls, and the tables below land it.
#include "machine/effect_reach.h"

#include <span>

#include "machine/reach_internal.h"
#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

constexpr int kHot = -1;
constexpr int kPauseThenForward = -2;
constexpr int kPauseThenBack = -3;

struct Phase {
  int px;      // per step once moving
  int period;  // steps of the cell
  int still;   // steps of standing before it moves
};
constexpr Phase kRun = {5, 24, 0};
constexpr Phase kHotCell = {1, 120, 0};
constexpr Phase kPauseForward = {5, 34, 10};
constexpr Phase kPauseBack = {-5, 34, 10};

const Phase& PhaseOf(int slide_cursor) {
  switch (slide_cursor) {
    case kHot:
      return kHotCell;
    case kPauseThenForward:
      return kPauseForward;
    case kPauseThenBack:
      return kPauseBack;
    default:
      return kRun;
  }
}

enum class Move { kAnotherHotCell, kRest, kPauseForward, kPauseBack, kLand };

struct DecisionRow {
  int slow_cells;
  bool draws;     // one draw decides between the two moves
  Chance chance;  // holds: on_yes
  Move on_yes;
  Move on_no;
  bool sure_after_pause;  // after the forward pause the draw is made but ignored
};

// By SlowCells after the increment. A miss rests on the blank before or
// after the completing cell k + 2; a hit lands on it.
// clang-format off
constexpr DecisionRow kMissTable[] = {
  {1, true,  {3, Compare::kEqual, 1},   Move::kRest,           Move::kAnotherHotCell, false},
  {2, false, {},                        Move::kAnotherHotCell, Move::kAnotherHotCell, false},
  {3, false, {},                        Move::kRest,           Move::kRest,           false},
};
constexpr DecisionRow kHitTable[] = {
  {1, true,  {10, Compare::kEqual, 1},  Move::kPauseForward,   Move::kAnotherHotCell, false},
  {2, true,  {10, Compare::kAtMost, 9}, Move::kLand,           Move::kAnotherHotCell, true},
  {3, false, {},                        Move::kPauseBack,      Move::kPauseBack,      false},
  {4, false, {},                        Move::kLand,           Move::kLand,           false},
};
// clang-format on

// The last row of each table always ends the performance, so a count past
// it (which the tables never reach) ends it too.
const DecisionRow& RowFor(std::span<const DecisionRow> table, int slow_cells) {
  for (const DecisionRow& row : table) {
    if (row.slow_cells == slow_cells) return row;
  }
  return table.back();
}

void Decide(Machine& m, MachineIo& io, int& effect, int ended_phase) {
  ReachState& r = m.reach;
  const bool hit = m.state.ReachPattern >= 30;
  const std::span<const DecisionRow> hit_rows(kHitTable), miss_rows(kMissTable);
  const DecisionRow& row = RowFor(hit ? hit_rows : miss_rows, r.SlowCells);
  bool yes = row.draws ? Draw(row.chance, io) : true;
  if (row.sure_after_pause && ended_phase == kPauseThenForward) yes = true;
  const Move move = yes ? row.on_yes : row.on_no;

  if (move == Move::kAnotherHotCell) {
    r.SlideCursor = kHot;
    return;
  }
  io.HaltSound("nuvo_efc2_1");
  io.StartSound(kDecisionSound, kSoundOnce);
  switch (move) {
    case Move::kRest:
      ReachMiss(m);
      effect = 0;
      break;
    case Move::kPauseForward:
    case Move::kPauseBack:
      r.ReachHot = 0;
      r.SlideCursor = move == Move::kPauseForward ? kPauseThenForward : kPauseThenBack;
      break;
    case Move::kLand:
      effect = 0;
      if (m.state.Mode == 1 || !IsEven(ReachNumber(m))) {
        ReachWin(m);
      } else {
        StartRevival(m);
      }
      break;
    case Move::kAnotherHotCell:
      break;
  }
}

void LookAhead(Machine& m, MachineIo& io, int effect) {
  ReachState& r = m.reach;
  const char number = ReachNumber(m);
  const int n = NextIndex(r.SlideCursor);
  if (Reel2Cell(n, ReachPosition(m)) != number) return;
  const bool counts = number == '4' ? FourRuleCounts(m, io) : true;
  if (!counts || effect != 1) return;
  r.ReachHot = 1;
  r.SlideCursor = kHot;
  io.HaltSound("nuvo_sprch2");
  io.StartSound("nuvo_efc2_1", kSoundLoop);
}

}  // namespace

void StepEffectReach(Machine& m, MachineIo& io, int& effect) {
  ReachState& r = m.reach;
  const Phase& phase = PhaseOf(r.SlideCursor);
  r.SymbolPeriod = phase.period;
  if (m.reels.PhaseSteps >= phase.still) m.reels.ReelOffset[1] += phase.px;
  m.reels.PhaseSteps += 1;
  if (m.reels.PhaseSteps < phase.period) return;

  m.reels.PhaseSteps = 0;
  if (Escalate(m, io, effect)) {
    io.HaltSound(kSingleReachLoop);
    io.StartSound("nuvo_sprch2", kSoundLoop);
  }
  if (r.SlideCursor >= 0) {
    r.SlideCursor = NextIndex(r.SlideCursor);
    LookAhead(m, io, effect);
  } else {
    const int ended_phase = r.SlideCursor;
    r.SlowCells += 1;
    Decide(m, io, effect, ended_phase);
  }
}

}  // namespace kirinuma::machine
