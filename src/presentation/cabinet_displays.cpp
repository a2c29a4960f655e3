// Lamps, seven-segment digits, prompts, bet lamps, lever and stop buttons
// over the cabinet picture. Placeholder bodies until the drawing lands.
#include "presentation/frame_hooks.h"

namespace kirinuma::presentation {

void DrawCabinetParts(Game&, platform::Platform&) {}
void DrawRoulette(Game&, platform::Platform&) {}
void DrawPayoutDisplay(Game&, platform::Platform&) {}
void DrawSevenSegment(Game&, platform::Platform&, int, int) {}
void FlipLampPhase(Game&) {}
void StepTimer20Display(Game&) {}

}  // namespace kirinuma::presentation
