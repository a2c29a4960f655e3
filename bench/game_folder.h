#pragma once
// Where the generated pictures come from when a benchmark is not run with
// the environment of the tests: the build's game folder, which the build
// names in KIRINUMA_BENCH_GAME_DIR.

#include <stdlib.h>

namespace kirinuma::bench {

inline void UseGameFolder() {
  setenv("KIRINUMA_GAME_DIR", KIRINUMA_BENCH_GAME_DIR, 0);
}

}  // namespace kirinuma::bench
