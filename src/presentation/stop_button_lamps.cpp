// The stop buttons' press animation: a pressed button runs through its
// pressed cells and goes dark, so it is lit again only when the next game's
// buttons light. The keys read the lamps too: a dark button takes no press.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void StepTimer3StopButtons(Game& game) {
  machine::LeverState& lever = game.machine.lever;
  for (int i = 0; i < 3; ++i) {
    if (lever.StopKeyReady[i] == 0 && lever.StopButtonLamp[i] >= 1) {
      lever.StopButtonLamp[i] += 1;
      if (lever.StopButtonLamp[i] == 4) lever.StopButtonLamp[i] = 0;
    }
  }
}

}  // namespace kirinuma::presentation
