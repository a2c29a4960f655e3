// Placeholder until the rest of the reel motion is built.
#include "machine/reel_motion.h"

namespace kirinuma::machine {

void PressStop(Machine&) {}
int StopSlideStart(int, int) { return 0; }
void FindReachStart(Machine&) {}
void StepReels(Machine&, MachineIo&) {}
int WrapReelOffset(int offset, int) { return offset; }

}  // namespace kirinuma::machine
