#pragma once
// Everything the rules own, in one record that the game loop keeps for the
// whole run. Every operation of the rules takes it and the MachineIo.

#include "machine/display_counters.h"
#include "machine/lever_state.h"
#include "machine/machine_io.h"
#include "machine/machine_state.h"
#include "machine/reach_state.h"
#include "machine/reel_state.h"

namespace kirinuma::machine {

struct Machine {
  MachineState state;
  ReelRunState reels;
  ReachState reach;
  LeverState lever;
  DisplayCounters display;
};

}  // namespace kirinuma::machine
