#pragma once
// What the reach performances share: the family of a pattern, the cells they
// compare, the outcomes and the chances of their decision tables.

#include "machine/machine.h"

namespace kirinuma::machine {

enum class ReachFamily { kPlain, kRock, kWhirlpool, kCutIn };

ReachFamily ReachFamilyOf(int reach_pattern);

// The plain reach's step (patterns 1, 11, 30, 31 and any other pattern).
void StepPlainReach(Machine& m, MachineIo& io);

// The outcome won: all three reels rest and the fanfare is due.
void ReachWin(Machine& m);
// The outcome missed: all three reels rest.
void ReachMiss(Machine& m);
// The landed hit shows the wrong parity: the revival re-spins all three reels.
void StartRevival(Machine& m);

// Reel 2's stop index; a cell that ends at the strip's end reads index 0
// before the wrap that follows the step.
inline int Reel2Index(const Machine& m) {
  return m.reels.ReelOffset[1] / kSymbolPitch % kStopCount[1];
}
inline int NextIndex(int index) {
  return index + 1 == kStopCount[1] ? 0 : index + 1;
}

// Cell position (0 left, 1 centre, 2 right) of the single reach's column.
inline int ReachPosition(const Machine& m) {
  return m.state.ReachLine - 1;
}
// The number that reels 1 and 3 show on the single reach's column.
char ReachNumber(const Machine& m);
char Reel2Cell(int stop_index, int position);
char Reel3Cell(const Machine& m, int position);

// Mode 1 wants an even number, modes 2 to 4 any other cell.
bool ParityRight(int mode, char cell);
inline bool IsEven(char cell) {
  return cell == '2' || cell == '4' || cell == '6' || cell == '8';
}

// A chance of a decision table: RandomUpTo(n) compared with a value.
enum class Compare { kEqual, kAtMost };
struct Chance {
  int n;
  Compare compare;
  int value;
};
bool Draw(const Chance& chance, MachineIo& io);

// The '4' rule: the first 4 reel 2 approaches never counts, the second counts
// one time in two, any later one always. FourCount runs from the slide's start.
bool FourRuleCounts(Machine& m, MachineIo& io);

// The escalation at every cell end of the rock, whirlpool and cut-in reaches;
// true when the performance's effect comes up now.
bool Escalate(Machine& m, MachineIo& io, int& effect);

inline constexpr const char* kDecisionSound = "rstop2";
inline constexpr const char* kSingleReachLoop = "nuvo_single_rch";
inline constexpr const char* kDoubleReachLoop = "nuvo_double_rch";

}  // namespace kirinuma::machine
