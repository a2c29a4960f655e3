// The reach start, the slide of the middle reel shared by every performance,
// and the plain reach.
#include "machine/cut_in_reach.h"
#include "machine/effect_reach.h"
#include "machine/reach.h"
#include "machine/reach_internal.h"
#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

struct FamilyPatterns {
  ReachFamily family;
  // A full list of five has no closing 0, so the search is bounded by the array and not by the 0.
  int patterns[5];  // 0 ends a shorter list
};

// Tested in this order; every pattern not listed plays the plain reach.
// clang-format off
constexpr FamilyPatterns kFamilies[] = {
  {ReachFamily::kWhirlpool, {13, 23, 33, 36, 0}},
  {ReachFamily::kCutIn,     {14, 24, 34, 37, 39}},
  {ReachFamily::kRock,      {12, 22, 32, 35, 38}},
};
// clang-format on

constexpr int kPlainRunPx = 5;
// Both speeds cover 120 pixels in a cell, 5 x 24 and 2 x 60. Changing a speed without its period
// would leave the reel off the cell boundary when the cell ends.
constexpr int kPlainRunPeriod = 24;
constexpr int kPlainSlowPx = 2;
constexpr int kPlainSlowPeriod = 60;
// A hit passes its first completing cell at full slide speed.
constexpr int kPlainHitFreeCells = 10;
// A miss slows once its count of 0, 1 or 2 per cell passes this.
constexpr int kPlainMissFreeCount = 20;
// Negative values of SlideCursor mark a slow last cell, so they cannot be mistaken for a stop
// index.
constexpr int kSlowMiss = -1;
constexpr int kSlowHit = -2;

// The 1-in-256 draw that sends the "en-ebig" columns across in place of the
// school.
constexpr int kColumnChanceDraw = 255;
constexpr int kColumnChanceValue = 77;
constexpr int kOutOfView = 1500;

bool IsHitPattern(int reach_pattern) {
  return reach_pattern >= 30;
}

// Adds 0 to 2 per cell, so the slowdown can come at the 11th cell at the earliest. From then on
// the reel slows only when the next centre cell matches neither outer cell of reel 3; otherwise it
// runs on and the test is repeated one cell later.
void StepPlainMissLookAhead(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  r.PlainReachCount += io.RandomUpTo(2);
  if (r.PlainReachCount <= kPlainMissFreeCount) return;
  // After index 19 the look-ahead examines index 1, not the 0 reel 2 reaches:
  // with a '2' on reel 3 it runs on over both.
  int n = Reel2Index(m) + 1;
  if (n == kStopCount[1]) n = 1;
  const char centre = Reel2Cell(n, kCentre);
  const char left = Reel3Cell(m, kLeft);
  const char right = Reel3Cell(m, kRight);
  const bool completes = centre == left || centre == right;
  // n is 1 after index 0 as well as after the last index, so a '2' on reel 3 holds off the
  // slowdown in both places.
  const bool two_after_end = n == 1 && (left == '2' || right == '2');
  if (!completes && !two_after_end) r.SlideCursor = kSlowMiss;
}

// Begins testing at the 11th cell and slows the reel when the next cell completes the column, so
// that the crawl ends on that cell.
void StepPlainHitLookAhead(Machine& m) {
  ReachState& r = m.reach;
  r.PlainReachCount += 1;
  if (r.PlainReachCount <= kPlainHitFreeCells) return;
  const int n = NextIndex(Reel2Index(m));
  if (Reel2Cell(n, ReachPosition(m)) == ReachNumber(m)) r.SlideCursor = kSlowHit;
}

}  // namespace

ReachFamily ReachFamilyOf(int reach_pattern) {
  for (const FamilyPatterns& f : kFamilies) {
    for (int p : f.patterns) {
      // Skipping 0 keeps pattern 0 from matching the filler of a shorter list; it falls through to
      // the plain reach.
      if (p != 0 && p == reach_pattern) return f.family;
    }
  }
  return ReachFamily::kPlain;
}

void ReachWin(Machine& m) {
  m.reels.ReelsAtRest += 1;
  m.state.BonusWonStage = 1;
}

void ReachMiss(Machine& m) {
  m.reels.ReelsAtRest += 1;
}

// Neither ReelsAtRest nor BonusWonStage changes here, so the hit does not yet count as won.
void StartRevival(Machine& m) {
  m.reach.RevivalActive = 1;
  m.reach.RevivalStep = 0;
}

// Needs ReachLine in 1..3; a value of 0 would give position -1. The cell comes from reel 3's stop
// target, not from its moving offset.
char ReachNumber(const Machine& m) {
  return Reel3Cell(m, ReachPosition(m));
}

char Reel2Cell(int stop_index, int position) {
  return CellAt(1, stop_index, position);
}

char Reel3Cell(const Machine& m, int position) {
  return CellAt(2, m.state.StopTarget[2], position);
}

bool ParityRight(int mode, char cell) {
  return mode == 1 ? IsEven(cell) : !IsEven(cell);
}

// {3, kEqual, 1} holds one time in four, {10, kAtMost, 9} ten times in eleven, since 0 is drawn
// too.
bool Draw(const Chance& chance, MachineIo& io) {
  const int v = io.RandomUpTo(chance.n);
  return chance.compare == Compare::kEqual ? v == chance.value : v <= chance.value;
}

// Each call advances FourCount, so it must be asked just once per approach.
bool FourRuleCounts(Machine& m, MachineIo& io) {
  int& count = m.reach.FourCount;
  count += 1;
  if (count >= 3) return true;
  if (count == 2) return io.RandomUpTo(1) == 0;
  return false;
}

// With at most 2 added per cell, the threshold of 7 takes at least four cells. Once the effect is
// up the sum still grows, but the nonzero flag keeps this from reporting it again.
bool Escalate(Machine& m, MachineIo& io, int& effect) {
  m.reach.ReachEscalation += io.RandomUpTo(2);
  if (m.reach.ReachEscalation < 7 || effect != 0) return false;
  effect = 1;
  return true;
}

void StartReach(Machine& m, MachineIo& io) {
  const MachineState& s = m.state;
  DisplayCounters& d = m.display;
  // StartMode names the loop that the start of the game set playing. In a hit game Mode has
  // already moved on, so testing it could halt the wrong loop.
  io.HaltSound(s.StartMode == 1 ? "nuvo_rot" : "nuvo_rot2");
  io.StartSound(s.DoubleReach == 1 ? kDoubleReachLoop : kSingleReachLoop, kSoundLoop);

  const int p = s.ReachPattern;
  if ((p >= 10 && p <= 19) || (p >= 31 && p <= 34)) {
    io.StartSound("awa", kSoundOnce);
    d.BubblesActive = 1;
    d.BubbleRise1 = 0;
    d.BubbleRise2 = -50;
  } else if ((p >= 20 && p <= 29) || (p >= 35 && p <= 39)) {
    d.FishSchoolActive = 1;
    d.SchoolTravel = 0;
    d.SecondSchoolTravel = -50;
    d.ColumnTravel = kOutOfView;
    // The draw is made only for patterns 35 to 39, so the columns cross only in a hit game. When
    // it succeeds, the school is parked out of view in their place.
    if (p >= 35 && io.RandomUpTo(kColumnChanceDraw) == kColumnChanceValue) {
      d.SchoolTravel = kOutOfView;
      d.ColumnTravel = 0;
    }
  }
}

void StepReachSlide(Machine& m, MachineIo& io) {
  switch (ReachFamilyOf(m.state.ReachPattern)) {
    case ReachFamily::kWhirlpool:
      StepEffectReach(m, io, m.reach.WhirlpoolActive);
      break;
    case ReachFamily::kCutIn:
      StepCutInReach(m, io);
      break;
    case ReachFamily::kRock:
      StepEffectReach(m, io, m.reach.RockActive);
      break;
    case ReachFamily::kPlain:
      StepPlainReach(m, io);
      break;
  }
}

// Moves reel 2 by one step and acts only when a cell is finished. A slow marker set at the end of
// one cell makes the next one crawl, and the end of that crawl decides the outcome.
void StepPlainReach(Machine& m, MachineIo& io) {
  ReachState& r = m.reach;
  const bool slow = r.SlideCursor == kSlowMiss || r.SlideCursor == kSlowHit;
  r.SymbolPeriod = slow ? kPlainSlowPeriod : kPlainRunPeriod;
  m.reels.ReelOffset[1] += slow ? kPlainSlowPx : kPlainRunPx;
  m.reels.PhaseSteps += 1;
  if (m.reels.PhaseSteps < r.SymbolPeriod) return;

  if (r.SlideCursor == kSlowMiss) {
    ReachMiss(m);
    io.StartSound(kDecisionSound, kSoundOnce);
    return;
  }
  if (r.SlideCursor == kSlowHit) {
    // The offset has already covered the whole cell, so this reads the cell just landed on.
    const char completing = Reel2Cell(Reel2Index(m), ReachPosition(m));
    r.SlideCursor = 0;
    // Mode 1 wins on a '6' but sends a '7' to the revival; modes 2 to 4 do the reverse.
    if (ParityRight(m.state.Mode, completing)) {
      ReachWin(m);
      io.StartSound(kDecisionSound, kSoundOnce);
    } else {
      io.HaltSound(kSingleReachLoop);
      io.HaltSound(kDoubleReachLoop);
      io.StartSound(kDecisionSound, kSoundOnce);
      StartRevival(m);
    }
    return;
  }

  // Both slow endings have returned above, so the cursor is a stop index here and can be advanced.
  // The look-ahead must come afterwards, or this would overwrite its marker.
  r.SlideCursor = NextIndex(r.SlideCursor);
  m.reels.PhaseSteps = 0;
  if (IsHitPattern(m.state.ReachPattern)) {
    StepPlainHitLookAhead(m);
  } else {
    StepPlainMissLookAhead(m, io);
  }
}

}  // namespace kirinuma::machine
