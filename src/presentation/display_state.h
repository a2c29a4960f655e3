#pragma once
// The drawing code's own counters (effect frames, scrolls, lamp phase and
// colour cycle, scene frames), kept in the Game beside the rules' state.
// Empty until the drawing of the display window and the cabinet lands.

namespace kirinuma::presentation {

struct DisplayState {};

}  // namespace kirinuma::presentation
