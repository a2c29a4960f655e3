#pragma once
// The 28 sounds the game reads, as the asset generator makes them: whether
// the game loops each, the length it should have, and for loops the exact
// length in frames (whole bars of its tune), which a gapless decode keeps.

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace kirinuma::testing::sounds {

struct SoundFile {
  const char* name;
  bool loop;
  double min_s, max_s;
  long exact_frames;  // 0 where the length only has to lie in range
};

inline const std::vector<SoundFile>& Table() {
  static const std::vector<SoundFile> table = {
      {"nuvo_rot.OGG", true, 2, 4, 132300},
      {"nuvo_rot2.OGG", true, 2, 4, 132300},
      {"nuvo_single_rch.OGG", true, 3, 5, 176416},
      {"nuvo_double_rch.OGG", true, 3, 5, 151200},
      {"awa.WAV", false, 0.6, 1.5, 0},
      {"medal2.OGG", false, 0.1, 0.25, 0},
      {"stop1.WAV", false, 0.05, 0.2, 0},
      {"rstop2.WAV", false, 0.25, 0.6, 0},
      {"rstop.WAV", true, 0.1, 0.5, 10584},
      {"nuvo_big_fanfare.mp3", false, 5, 6, 0},
      {"nuvo_big_bg.MP3", true, 20, 40, 1628416},
      {"nuvo_big_jacin.MP3", false, 2, 4, 0},
      {"nuvo_big_jac.MP3", true, 10, 20, 814208},
      {"nuvo_big_end.mp3", false, 3, 5, 0},
      {"nuvo_bigsp_bg.mp3", true, 20, 40, 1282816},
      {"nuvo_bigsp_jacin.mp3", false, 2, 4, 0},
      {"nuvo_bigsp_jac.mp3", true, 10, 20, 641408},
      {"nuvo_bigsp_end.mp3", false, 3, 5, 0},
      {"Nuvo_SPBIG_BG.OGG", true, 20, 40, 1058304},
      {"Nuvo_SPBIG_JACIN.OGG", false, 2, 4, 0},
      {"Nuvo_SPBIG_JAC.OGG", true, 10, 20, 529152},
      {"Nuvo_SPBIG_END.OGG", false, 3, 5, 0},
      {"nuvo_sprch2.OGG", true, 2, 4, 141120},
      {"nuvo_efc2_1.OGG", true, 1, 3, 73504},
      {"nuvo_sprch1.OGG", true, 2, 4, 132288},
      {"nuvo_sprch1b.OGG", true, 2, 4, 132288},
      {"nuvo_efc2_1r.OGG", true, 1, 3, 63000},
      {"efc_01.WAV", false, 1, 2, 0},
  };
  return table;
}

inline void PrintTo(const SoundFile& f, std::ostream* os) {
  *os << f.name;
}

// Where the build wrote the game's sounds; empty when ctest did not say.
inline std::string SoundDir() {
  const char* game = std::getenv("KIRINUMA_GAME_DIR");
  return game ? std::string(game) + "/sound/dai/nuvo/" : std::string();
}

// gtest parameter names allow letters, digits and underscores only.
inline std::string TestName(const SoundFile& f) {
  std::string s = f.name;
  for (char& c : s)
    if (c == '.') c = '_';
  return s;
}

}  // namespace kirinuma::testing::sounds
