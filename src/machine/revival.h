#pragma once
// The revival: a single-reach hit landed on the wrong parity re-spins all
// three reels onto an odd triple on its column, then wins.

#include "machine/machine.h"

namespace kirinuma::machine {

// The three reel offsets set at the revival's step 100; the reels then move
// one more cell and rest one index past them.
struct RevivalPreset {
  int reach_line;  // 1, 2, 3 (3 stands for any other line too)
  int draw;        // line 1: RandomUpTo(4); -1 where no draw is made
  int offset[3];   // reels 1, 2, 3, px
};

// Line 1 draws its triple; the other lines take theirs without a draw.
const RevivalPreset& RevivalPresetFor(int reach_line, MachineIo& io);

inline constexpr int kRevivalSteps = 150;

}  // namespace kirinuma::machine
