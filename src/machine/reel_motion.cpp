#include "machine/reel_motion.h"

namespace kirinuma::machine {

void StartReels(Machine& m) {
  m.reels.ReelsSpinning = 1;
  for (int& ready : m.lever.StopKeyReady) ready = 1;
  m.reels.ReelsAtRest = 0;
  m.reels.StopPresses = 0;
  m.reels.SpinUp = 1;
  m.reels.PhaseSteps = 0;
  m.lever.StopButtonArming = 1;
}

}  // namespace kirinuma::machine
