/*
 * Draws the three stop targets that fit a pattern and stores them with the reach they form. Reel 1
 * is redrawn until it shows a usable number, and reel 3 is then aligned to that number; in a miss
 * without a reach, reel 3 is kept off reel 1's numbers instead. ReachLine and DoubleReach are set
 * along with the targets, because FindReachStart reads them together.
 */
#include "machine/stop_targets.h"

#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

constexpr int kTop = 0, kMiddle = 1, kBottom = 2;

bool IsBlank(char cell) {
  return cell == '0';
}
bool IsEven(char cell) {
  return cell == '2' || cell == '4' || cell == '6' || cell == '8';
}

struct Targets {
  int t1, t2, t3;
};

// The first values of the three targets, drawn in reel order.
Targets CommonDraw(MachineIo& io) {
  Targets t;
  t.t1 = io.RandomUpTo(17);
  t.t2 = io.RandomUpTo(19);
  t.t3 = io.RandomUpTo(17);
  return t;
}

// Reel 3 on position p with number n: exactly one stop index qualifies.
int AlignBottomReel(int t3, int position, char number) {
  if (CellAt(kBottom, t3, position) == number) return t3;
  for (int i = 0; i < kStopCount[kBottom]; ++i) {
    if (CellAt(kBottom, i, position) == number) return i;
  }
  // Callers pass a number from 1 to 9, which the strip holds once at each position, so the loop
  // finds it first.
  return t3;
}

void ClearReachCounters(ReachState& r) {
  r.SlowCells = 0;
  r.ReachEscalation = 0;
  r.PlainReachCount = 0;
  r.FourCount = 0;
}

void Store(Machine& m, const Targets& t) {
  m.state.StopTarget[0] = t.t1;
  m.state.StopTarget[1] = t.t2;
  m.state.StopTarget[2] = t.t3;
}

// Both diagonals in reach: reel 1 shows X _ Y, reel 3 shows Y _ X.
void DoubleReachTargets(Machine& m, Targets& t, bool refuse_109, MachineIo& io) {
  m.state.DoubleReach = 1;
  m.state.ReachLine = 2;
  t = CommonDraw(io);
  while (IsBlank(CellAt(kTop, t.t1, kRight)) || (refuse_109 && t.t1 == 15))
    t.t1 = io.RandomUpTo(17);
  char x = CellAt(kTop, t.t1, kLeft);
  // Reels 1 and 3 count in opposite directions, so matching X also matches Y: "807" on reel 1
  // gives "708" on reel 3.
  t.t3 = AlignBottomReel(t.t3, kRight, x);
  while (CellAt(kMiddle, t.t2, kCentre) == x) t.t2 = io.RandomUpTo(19);
}

bool IsDoubleReachPattern(int pattern) {
  return pattern == 1 || pattern == 11 || pattern == 14 || pattern == 24 || pattern == 34 ||
         pattern == 37 || pattern == 39;
}

}  // namespace

int ChooseReachColumn(MachineIo& io) {
  int r = io.RandomUpTo(300);
  if (r <= 100) return 1;
  if (r <= 200) return 2;
  return 3;
}

void ChooseHitTargets(Machine& m, int pattern, int mode, MachineIo& io) {
  m.state.DoubleReach = 0;
  ClearReachCounters(m.reach);
  Targets t;
  if (IsDoubleReachPattern(pattern)) {
    // Mode 1 never shows "109", the only code with two odd numbers.
    DoubleReachTargets(m, t, mode == 1, io);
  } else {
    m.state.ReachLine = ChooseReachColumn(io);
    const int p = m.state.ReachLine - 1;
    t = CommonDraw(io);
    bool want_even = true;
    // Mode 1 takes an even number without this draw; other modes take an odd one unless the draw
    // is 9 or more.
    if (mode != 1) want_even = io.RandomUpTo(10) >= 9;
    for (;;) {
      char c = CellAt(kTop, t.t1, p);
      if (!IsBlank(c) && IsEven(c) == want_even) break;
      t.t1 = io.RandomUpTo(17);
    }
    char n = CellAt(kTop, t.t1, p);
    t.t3 = AlignBottomReel(t.t3, p, n);
    while (CellAt(kMiddle, t.t2, p) == n) t.t2 = io.RandomUpTo(19);
  }
  Store(m, t);
}

void ChooseMissTargets(Machine& m, int pattern, MachineIo& io) {
  m.state.DoubleReach = 0;
  m.state.ReachLine = 0;
  ClearReachCounters(m.reach);
  Targets t;
  if (pattern == 0) {
    t = CommonDraw(io);
    const char* top = WindowCode(kTop, t.t1);
    // A blank left cell means reel 1 has a number only in its centre, so only the centre column
    // could form a reach.
    if (IsBlank(top[kLeft])) {
      const char n = top[kCentre];
      while (CellAt(kBottom, t.t3, kCentre) == n) t.t3 = io.RandomUpTo(17);
    } else {
      const char x = top[kLeft], y = top[kRight];
      for (;;) {
        const char* bottom = WindowCode(kBottom, t.t3);
        // With "807" on reel 1, the codes "708", "809" and "607" are redrawn, while "203" or a
        // code with only a centre number passes.
        bool reach =
            bottom[kLeft] == x || bottom[kRight] == x || bottom[kRight] == y || bottom[kLeft] == y;
        if (!reach) break;
        t.t3 = io.RandomUpTo(17);
      }
    }
  } else if (IsDoubleReachPattern(pattern)) {
    DoubleReachTargets(m, t, false, io);
  } else {
    m.state.ReachLine = ChooseReachColumn(io);
    const int p = m.state.ReachLine - 1;
    t = CommonDraw(io);
    while (IsBlank(CellAt(kTop, t.t1, p))) t.t1 = io.RandomUpTo(17);
    char n = CellAt(kTop, t.t1, p);
    t.t3 = AlignBottomReel(t.t3, p, n);
    while (CellAt(kMiddle, t.t2, p) == n) t.t2 = io.RandomUpTo(19);
  }
  Store(m, t);
}

void PlaceReelsAtStart(Machine& m, MachineIo& io) {
  // The largest index times the pitch stays below the strip length: 17 gives 2040 of 2160, and 19
  // gives 2280 of 2400.
  m.reels.ReelOffset[0] = io.RandomUpTo(17) * kSymbolPitch;
  m.reels.ReelOffset[1] = io.RandomUpTo(19) * kSymbolPitch;
  m.reels.ReelOffset[2] = io.RandomUpTo(17) * kSymbolPitch;
}

}  // namespace kirinuma::machine
