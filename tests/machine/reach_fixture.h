#pragma once
// A reach game stood at the third press: reels 1 and 3 rest on their targets,
// the reach has started, and the steps run as the simulation runs them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/reach.h"
#include "machine/reel_motion.h"
#include "machine/reel_strips.h"
#include "support/scripted_io.h"

namespace kirinuma::machine {

struct ReachGame {
  Machine m;
  testing::ScriptedIo io;

  // A single reach on column `line` (1..3) or, with line 0, the double reach;
  // reel 3 rests on index t3, reel 1 on t1.
  void Stand(int pattern, int line, int t3, int mode, int t1 = 0) {
    MachineState& s = m.state;
    s.ReachPattern = pattern;
    s.DoubleReach = line == 0 ? 1 : 0;
    s.ReachLine = line == 0 ? 2 : line;
    s.Mode = mode;
    s.StopTarget[0] = t1;
    s.StopTarget[2] = t3;
    m.reels.ReelOffset[0] = t1 * kSymbolPitch;
    m.reels.ReelOffset[2] = t3 * kSymbolPitch;
    m.reels.ReelsSpinning = 1;
    m.reels.SpinUp = 0;
    m.reels.StopPresses = 2;
    m.reels.ReelsAtRest = 2;
  }

  void ThirdPress() { PressStop(m); }

  // One simulation step's reach work: the reels, then the revival.
  void Step() {
    StepReels(m, io);
    StepRevival(m, io);
  }

  // Steps until all three reels rest; the count of steps taken.
  int RunToRest(int limit = 5000) {
    int steps = 0;
    while (m.reels.ReelsAtRest < 3 && steps < limit) {
      Step();
      ++steps;
    }
    return steps;
  }

  int Reel2Index() const { return m.reels.ReelOffset[1] / kSymbolPitch % kStopCount[1]; }
  char Reel2Cell(int position) const { return CellAt(1, Reel2Index(), position); }
  char Reel3Cell(int position) const { return CellAt(2, m.state.StopTarget[2], position); }

  bool Played(const std::string& op, const std::string& key) const {
    for (const auto& e : io.events) {
      if (e.op == op && e.key == key) return true;
    }
    return false;
  }
  int Count(const std::string& op, const std::string& key) const {
    int n = 0;
    for (const auto& e : io.events) n += e.op == op && e.key == key;
    return n;
  }
};

}  // namespace kirinuma::machine
