// kirinuma-assets: draws every picture and makes every sound the game reads.
//   kirinuma-assets --out DIR [--contact-sheet FILE.png] [--pictures-only|--sounds-only]
#include <cstdio>
#include <cstring>
#include <future>
#include <string>

#include "generators.h"

// Pango holds fontconfig's caches until the process ends; for a short-lived
// build tool that is no leak worth reporting, so a sanitizer build of the
// generator does not fail on it. (Only read when built with the sanitizer.)
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  std::string out_dir, sheet;
  bool pictures = true, sounds = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--contact-sheet") && i + 1 < argc) {
      sheet = argv[++i];
    } else if (!std::strcmp(argv[i], "--pictures-only")) {
      sounds = false;
    } else if (!std::strcmp(argv[i], "--sounds-only")) {
      pictures = false;
    } else {
      std::fprintf(stderr, "kirinuma-assets: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (out_dir.empty()) {
    std::fprintf(stderr, "usage: kirinuma-assets --out DIR [--contact-sheet FILE.png]\n");
    return 2;
  }
  // The two halves share nothing, so they run side by side.
  auto sound_job = std::async(std::launch::async,
                              [&] { return sounds ? kirinuma::assets::WriteSounds(out_dir) : 0; });
  int rc = pictures ? kirinuma::assets::WritePictures(out_dir, sheet) : 0;
  int rc2 = sound_job.get();
  return rc != 0 || rc2 != 0 ? 1 : 0;
}
