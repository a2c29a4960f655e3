#pragma once
// Review aids: a contact sheet of every picture with its cells marked, and
// eight screens of the game, drawn by the game's own code.

#include <string>
#include <vector>

#include "picture_canvas.h"

namespace kirinuma::assets::art {

// One PNG of every picture; its first rows hold, at half size, eight screens
// of the game (normal play at rest, the rock at its top, a cut-in, the bonus
// won, the BIG between games, a BIG round scene and the BIG's two endings),
// played and drawn by the game's own code from the pictures in game_dir,
// which must be written already. Also writes those screens at full size
// beside it, as "<name>-screens.png". "" when both are written, else what
// failed and why.
std::string WriteContactSheet(const std::string& png_path,
                              const std::vector<const Picture*>& pictures,
                              const std::string& game_dir);

}  // namespace kirinuma::assets::art
