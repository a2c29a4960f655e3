#include "machine/reel_strips.h"

namespace kirinuma::machine {

namespace {

// What each reel shows at each stop index: left, centre and right cell, '0'
// blank. Consecutive indexes move a strip by one cell; the top strip counts
// its numbers down, the bottom strip up, the middle one carries 4 twice.
// clang-format off
constexpr const char* kReelStrips[3][20] = {
  // 0      1      2      3      4      5      6      7      8      9
  // 10     11     12     13     14     15     16     17     18     19
  {"080", "807", "070", "706", "060", "605", "050", "504", "040", "403",
   "030", "302", "020", "201", "010", "109", "090", "908", nullptr, nullptr},  // reel 1 (top)
  {"020", "203", "030", "304", "040", "405", "050", "506", "060", "607",
   "070", "708", "080", "809", "090", "904", "040", "401", "010", "102"},    // reel 2 (middle)
  {"020", "203", "030", "304", "040", "405", "050", "506", "060", "607",
   "070", "708", "080", "809", "090", "901", "010", "102", nullptr, nullptr},  // reel 3 (bottom)
};
// clang-format on

}  // namespace

const char* WindowCode(int reel, int stop_index) {
  return kReelStrips[reel][stop_index];
}

char CellAt(int reel, int stop_index, int position) {
  return kReelStrips[reel][stop_index][position];
}

}  // namespace kirinuma::machine
