#pragma once
// Review aids: a contact sheet of every picture with its cells marked, and
// screens composed from the pictures the way the game draws them.

#include <string>
#include <vector>

#include "picture_canvas.h"

namespace kirinuma::assets::art {

// One PNG of every picture; the first rows hold four composed screens (normal
// play, a reach, the BIG, the BIG's ending). Also writes those screens at full
// size beside it, as "<name>-screens.png". "" when both are written, else
// what failed and why.
std::string WriteContactSheet(const std::string& png_path,
                              const std::vector<const Picture*>& pictures);

}  // namespace kirinuma::assets::art
