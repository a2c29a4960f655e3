// Placeholder until the pictures are drawn.
#include "generators.h"

namespace kirinuma::assets {
int WritePictures(const std::string&, const std::string&) { return 0; }
}  // namespace kirinuma::assets
