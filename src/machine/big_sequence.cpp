#include "machine/big_sequence.h"

namespace kirinuma::machine {

namespace {

constexpr int kLastRound = 15;
constexpr int kGamesPerRound = 2;
constexpr int kBigGamePayout = 15;

// The sounds of one BIG's music set.
struct MusicSounds {
  const char* background;  // looped from the BIG's start through round 14
  const char* jac_in;      // once, with the first game of round 15
  const char* jac;         // looped after the JAC-in jingle until the BIG is over
  const char* ending;      // once, when the BIG is over
};

// clang-format off
constexpr MusicSounds kBigSounds = {"nuvo_big_bg", "nuvo_big_jacin", "nuvo_big_jac", "nuvo_big_end"};
constexpr MusicSounds kBigSpSounds = {"nuvo_bigsp_bg", "nuvo_bigsp_jacin", "nuvo_bigsp_jac", "nuvo_bigsp_end"};
constexpr MusicSounds kSpBigSounds = {"Nuvo_SPBIG_BG", "Nuvo_SPBIG_JACIN", "Nuvo_SPBIG_JAC", "Nuvo_SPBIG_END"};
// clang-format on

constexpr const MusicSounds* kAllSets[] = {&kBigSounds, &kBigSpSounds, &kSpBigSounds};

const MusicSounds& SoundsOf(MusicSetName set) {
  switch (set) {
    case MusicSetName::kBigSp:
      return kBigSpSounds;
    case MusicSetName::kSpBig:
      return kSpBigSounds;
    default:
      return kBigSounds;
  }
}

// Mode 1 always plays the plain set and draws nothing; the other modes draw
// once for the special set, more often in modes 3 and 4.
MusicSetName ChooseMusicSet(int mode, MachineIo& io) {
  if (mode == 1) return MusicSetName::kBig;
  const int special_up_to = mode == 2 ? 30 : 60;
  return io.RandomUpTo(100) <= special_up_to ? MusicSetName::kSpBig : MusicSetName::kBigSp;
}

void BackToNormalPlay(Machine& m) {
  MachineState& s = m.state;
  s.BigState = 0;
  m.reels.ReelsSpinning = 0;
  s.BigRound = 0;
  m.lever.StopButtonArming = 0;
  m.lever.LeverAccepted = 0;
  s.GamesSinceBig = 0;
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
  s.GamePayout = kBigGamePayout;
  if (s.RoundGame >= kGamesPerRound) {
    s.RoundGame = 0;
    s.BigRound += 1;
    if (s.BigRound == kLastRound) {
      for (const MusicSounds* set : kAllSets) io.HaltSound(set->background);
      io.StartSound(SoundsOf(s.MusicSet).jac_in, kSoundOnce);
    }
  }
  s.RoundGame += 1;
}

void UpdateBigStage(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  const MusicSounds& music = SoundsOf(s.MusicSet);

  if (s.BigRound == kLastRound && s.BigState == 1) {
    // Between games too: the JAC loop takes over once the jingle has ended.
    if (!io.SoundPlaying(music.jac_in) && !io.SoundPlaying(music.jac)) {
      io.StartSound(music.jac, kSoundLoop);
    }
  }

  if (s.BigRound == kLastRound && s.BigState == 0) {
    // Only the end of the 30th game gets here; its medals are paid from now.
    s.BigState = 2;
    m.reels.ReelsSpinning = 0;
    for (const MusicSounds* set : kAllSets) io.HaltSound(set->jac);
    io.StartSound(music.ending, kSoundOnce);
  }

  if (s.BigState != 2 || io.SoundPlaying(music.ending)) return;

  if (s.SettingHint >= 1 && s.BigCount == 1) {
    // After the run's first BIG a high setting counts the net medals down.
    s.SettingHint = 2;
    if (!io.SoundPlaying("rstop")) io.StartSound("rstop", kSoundLoop);
    if (s.NetMedalCount != 0) return;
    io.HaltSound("rstop");
    s.SettingHint = 0;
  }
  BackToNormalPlay(m);
}

void EndGameWhenStopped(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  const LeverState& lever = m.lever;
  if (lever.StopKeyReady[0] != 0 || lever.StopKeyReady[1] != 0 || lever.StopKeyReady[2] != 0)
    return;
  if (m.reels.ReelsSpinning != 1 || m.reels.ReelsAtRest != 3) return;

  if (s.BigRound == kLastRound && s.RoundGame == kGamesPerRound) {
    // The 30th game: the reels count as spinning until the BIG is declared
    // over in the next frame, which then lets its medals be paid.
    s.BigState = 0;
  } else {
    m.reels.ReelsSpinning = 0;
  }
  m.lever.StopButtonArming = 0;
  m.lever.LeverAccepted = 0;
  if (s.ReachPattern != 0) {
    io.HaltSound(s.DoubleReach == 1 ? "nuvo_double_rch" : "nuvo_single_rch");
  } else {
    io.HaltSound(s.StartMode == 1 ? "nuvo_rot" : "nuvo_rot2");
  }
  m.lever.StopLock = 1;
}

void AdvanceBonusWon(Machine& m, MachineIo& io) {
  MachineState& s = m.state;
  if (s.BonusWonStage == 1 && !io.SoundPlaying("rstop2")) {
    io.StartSound("nuvo_big_fanfare", kSoundOnce);
    s.BigCount += 1;
    s.BonusWonStage = 2;
    m.display.SecondSchoolTravel = 0;
  }
  if (s.BonusWonStage == 2 && !io.SoundPlaying("nuvo_big_fanfare")) {
    s.BonusWonStage = 0;
    m.reels.ReelDrop = 0;
    m.display.BonusSlide = 0;
    s.BigState = 1;
    s.MusicSet = ChooseMusicSet(s.Mode, io);
    io.StartSound(SoundsOf(s.MusicSet).background, kSoundLoop);
  }
}

void HintCountdownTick(Machine& m) {
  MachineState& s = m.state;
  if (s.SettingHint != 2) return;
  s.NetMedalCount -= 1;
  if (s.NetMedalCount < 0) s.NetMedalCount = 0;
}

}  // namespace kirinuma::machine
