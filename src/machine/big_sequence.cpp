#include "machine/big_sequence.h"

namespace kirinuma::machine {

namespace {
const char* JacInJingle(MusicSet set) {
  switch (set) {
    case MusicSet::kBigSp:
      return "nuvo_bigsp_jacin";
    case MusicSet::kSpBig:
      return "Nuvo_SPBIG_JACIN";
    default:
      return "nuvo_big_jacin";
  }
}
}  // namespace

void StartBigGame(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  s.ReachLine = 0;
  s.ReachPattern = 0;
  s.PaidCount = 0;
  DisplayCounters& d = m.display;
  d.SceneRun1 = d.SceneRun2 = d.SceneDrift2 = d.ScenePan = d.SceneRun5 = d.SceneDrift15 =
      d.SceneRun15 = 0;
  s.GamePayout = 15;
  if (s.RoundGame >= 2) {
    s.RoundGame = 0;
    s.BigRound += 1;
    if (s.BigRound == 15) {
      io.HaltSound("nuvo_big_bg");
      io.HaltSound("nuvo_bigsp_bg");
      io.HaltSound("Nuvo_SPBIG_BG");
      io.StartSound(JacInJingle(s.CurrentMusicSet), kSoundOnce);
    }
  }
  s.RoundGame += 1;
}

}  // namespace kirinuma::machine
