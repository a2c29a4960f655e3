// Placeholder until the sounds are made.
#include "generators.h"

namespace kirinuma::assets {
int WriteSounds(const std::string&) { return 0; }
}  // namespace kirinuma::assets
