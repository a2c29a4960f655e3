#include "machine/reel_motion.h"

#include "machine/reach.h"
#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

constexpr int kReel1 = 0, kReel2 = 1, kReel3 = 2;
constexpr int kSpinUpSpeed = 5;
constexpr int kSpinUpSteps = 48;  // the shared counter, three reels adding 1 each
constexpr int kSlideSpeed = 10;
constexpr int kSlideSteps = 24;

// One spin-up step, counted on the phase counter that all three reels share.
void SpinUpStep(Machine& m, int reel) {
  ReelRunState& r = m.reels;
  r.ReelOffset[reel] += kSpinUpSpeed;
  r.PhaseSteps += 1;
  if (r.PhaseSteps == kSpinUpSteps) r.SpinUp = 0;
}

// One step of a stop slide; true in the step that puts the reel on its target.
bool SlideStep(Machine& m, int reel) {
  ReelRunState& r = m.reels;
  r.ReelOffset[reel] += kSlideSpeed;
  r.PhaseSteps += 1;
  return r.PhaseSteps >= kSlideSteps;
}

void WrapReel(Machine& m, int reel) {
  m.reels.ReelOffset[reel] = WrapReelOffset(m.reels.ReelOffset[reel], kStripLength[reel]);
}

// The cell that carries the reach on reel 3; a double reach stands on the
// rising diagonal there, which ends in reel 3's left cell.
int ReachCellOfReel3(const MachineState& s) {
  return s.DoubleReach ? kLeft : s.ReachLine - 1;
}

}  // namespace

void StartReels(Machine& m) {
  m.reels.ReelsSpinning = 1;
  for (int& ready : m.lever.StopKeyReady) ready = 1;
  m.reels.ReelsAtRest = 0;
  m.reels.StopPresses = 0;
  m.reels.SpinUp = 1;
  m.reels.PhaseSteps = 0;
  m.lever.StopButtonArming = 1;
}

int StopSlideStart(int target, int stop_count) {
  return (target + stop_count - 2) % stop_count * kSymbolPitch;
}

void PressStop(Machine& m) {
  ReelRunState& r = m.reels;
  const MachineState& s = m.state;
  // Three keys, each once a game: a fourth press cannot come, and is ignored.
  if (r.StopPresses >= 3) return;
  r.PhaseSteps = 0;
  r.StopPresses += 1;
  // The press count, not the key, picks the reel: top, bottom, then middle.
  switch (r.StopPresses) {
    case 1:
      r.ReelOffset[kReel1] = StopSlideStart(s.StopTarget[kReel1], kStopCount[kReel1]);
      break;
    case 2:
      r.ReelOffset[kReel3] = StopSlideStart(s.StopTarget[kReel3], kStopCount[kReel3]);
      break;
    case 3:
      if (s.ReachLine == 0) {
        r.ReelOffset[kReel2] = StopSlideStart(s.StopTarget[kReel2], kStopCount[kReel2]);
      } else {
        FindReachStart(m);
      }
      break;
  }
}

void FindReachStart(Machine& m) {
  const MachineState& s = m.state;
  const int reel2_cell = s.ReachLine - 1;
  const char wanted = CellAt(kReel3, s.StopTarget[kReel3], ReachCellOfReel3(s));
  int match = 19;  // the strip's last index is the only left '1' and right '2'
  for (int i = 0; i <= 18; ++i) {
    if (CellAt(kReel2, i, reel2_cell) == wanted) {
      match = i;
      break;
    }
  }
  // Two cells of run-up before the match, three when the match is near the
  // strip's start (the wrap adds 19, not 20).
  int start = match - 2;
  if (start <= 0) start += 19;
  m.reels.ReelOffset[kReel2] = start * kSymbolPitch;
  m.reach.SlideCursor = start + 1 == kStopCount[kReel2] ? 0 : start + 1;
}

void StepReels(Machine& m, MachineIo& io) {
  ReelRunState& r = m.reels;
  const MachineState& s = m.state;
  if (r.ReelsSpinning != 1) return;

  if (r.ReelsAtRest == 0) {
    if (r.SpinUp == 1) {
      SpinUpStep(m, kReel1);
    } else if (r.StopPresses == 1) {
      if (SlideStep(m, kReel1)) r.ReelsAtRest = 1;
    } else {
      r.ReelOffset[kReel1] += kFullSpeed;
    }
    WrapReel(m, kReel1);
  }

  if (r.ReelsAtRest == 3) return;

  if (m.reach.RevivalActive == 1) {
    // The revival turns all three reels together; reels 1 and 3 rest otherwise.
    for (int reel = 0; reel < 3; ++reel) {
      r.ReelOffset[reel] += m.reach.RevivalSpeed;
      WrapReel(m, reel);
    }
  } else if (r.SpinUp == 1) {
    SpinUpStep(m, kReel2);
  } else if (r.StopPresses == 3 && s.ReachLine != 0) {
    StepReachSlide(m, io);
  } else if (r.StopPresses == 3) {
    if (SlideStep(m, kReel2)) {
      r.ReelsAtRest += 1;
      io.StartSound("rstop2", kSoundOnce);
    }
  } else {
    r.ReelOffset[kReel2] += kFullSpeed;
  }
  WrapReel(m, kReel2);

  if (r.ReelsAtRest < 2) {
    if (r.SpinUp == 1) {
      SpinUpStep(m, kReel3);
    } else if (r.StopPresses == 2) {
      if (SlideStep(m, kReel3)) {
        r.ReelsAtRest += 1;
        if (s.ReachPattern != 0) StartReach(m, io);
      }
    } else {
      r.ReelOffset[kReel3] += kFullSpeed;
    }
    WrapReel(m, kReel3);
  }
}

int WrapReelOffset(int offset, int length) {
  while (offset >= length) offset -= length;
  while (offset < 0) offset += length;
  return offset;
}

}  // namespace kirinuma::machine
