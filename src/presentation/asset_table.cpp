/*
 * Maps asset keys to files and slots, loads the files through the platform, and hands out the
 * resulting handles. Loading walks the two constant tables and writes each result into the
 * AssetSlots entry the table names; lookups go the other way, from key to slot to handle. Slot
 * numbers depend only on the tables, so they can be looked up before anything is loaded and stay
 * valid across a reload, while the handles behind them change. A missing key, an unkept file and a
 * failed load all come out as kNoHandle.
 */
#include "presentation/asset_table.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kirinuma::presentation {

// constexpr, so that the tables are in place before any dynamic initializer
// runs: a PictureRef at file scope, in whatever file, looks its key up then.
// clang-format off
constexpr AssetEntry kPictureTable[kPictureEntryCount] = {
    {"load", "./img/any/load.bmp", -1},  // 0
    {"wak", "./img/dai/nuvo/wak.bmp", 0},  // 1
    {"start", "./img/dai/nuvo/start.bmp", 1},  // 2
    {"insert", "./img/dai/nuvo/insert.bmp", 2},  // 3
    {"rl1-1", "./img/dai/nuvo/rl1-1.bmp", 3},  // 4
    {"rl1-2", "./img/dai/nuvo/rl1-2.bmp", 4},  // 5
    {"rl1-3", "./img/dai/nuvo/rl1-3.bmp", 5},  // 6
    {"rl1-4", "./img/dai/nuvo/rl1-4.bmp", 6},  // 7
    {"rl1-5", "./img/dai/nuvo/rl1-5.bmp", 7},  // 8
    {"rl1-6", "./img/dai/nuvo/rl1-6.bmp", 8},  // 9
    {"rl2-1", "./img/dai/nuvo/rl2-1.bmp", 9},  // 10
    {"rl2-2", "./img/dai/nuvo/rl2-2.bmp", 10},  // 11
    {"rl2-3", "./img/dai/nuvo/rl2-3.bmp", 11},  // 12
    {"rl2-4", "./img/dai/nuvo/rl2-4.bmp", 12},  // 13
    {"rl2-5", "./img/dai/nuvo/rl2-5.bmp", 13},  // 14
    {"rl2-6", "./img/dai/nuvo/rl2-6.bmp", 14},  // 15
    {"rl3-1", "./img/dai/nuvo/rl3-1.bmp", 15},  // 16
    {"rl3-2", "./img/dai/nuvo/rl3-2.bmp", 16},  // 17
    {"rl3-3", "./img/dai/nuvo/rl3-3.bmp", 17},  // 18
    {"rl3-4", "./img/dai/nuvo/rl3-4.bmp", 18},  // 19
    {"rl3-5", "./img/dai/nuvo/rl3-5.bmp", 19},  // 20
    {"rl3-6", "./img/dai/nuvo/rl3-6.bmp", 20},  // 21
    {"bg", "./img/dai/nuvo/bg.BMP", 21},  // 22
    {"en-uzu", "./img/dai/nuvo/en-uzu.bmp", 22},  // 23
    {"en-reach-nuvokami-iwa", "./img/dai/nuvo/en-reach-nuvokami-iwa.bmp", 23},  // 24
    {"en-nvo", "./img/dai/nuvo/en-nvo.bmp", 24},  // 25
    {"atari-1", "./img/dai/nuvo/atari-1.bmp", 25},  // 26
    {"atari-2", "./img/dai/nuvo/atari-2.bmp", 26},  // 27
    {"atari-3", "./img/dai/nuvo/atari-3.bmp", 27},  // 28
    {"atari-4", "./img/dai/nuvo/atari-4.bmp", 28},  // 29
    {"atari-5", "./img/dai/nuvo/atari-5.bmp", 29},  // 30
    {"atari-6", "./img/dai/nuvo/atari-6.bmp", 30},  // 31
    {"atari-7", "./img/dai/nuvo/atari-7.bmp", 31},  // 32
    {"atari-8", "./img/dai/nuvo/atari-8.bmp", 32},  // 33
    {"atari-9", "./img/dai/nuvo/atari-9.bmp", 33},  // 34
    {"nuvo-digital", "./img/dai/nuvo/nuvo-digital.bmp", 34},  // 35
    {"nuvo-digital2", "./img/dai/nuvo/nuvo-digital2.bmp", -1},  // 36
    {"en-round", "./img/dai/nuvo/en-round.bmp", 35},  // 37
    {"en-round-bg", "./img/dai/nuvo/en-round-bg.bmp", 36},  // 38
    {"en-lucky-a", "./img/dai/nuvo/en-lucky-a.bmp", 37},  // 39
    {"en-lucky", "./img/dai/nuvo/en-lucky.bmp", 38},  // 40
    {"bg-s-480", "./img/dai/nuvo/bg-s-480.bmp", 39},  // 41
    {"bg-s2-480", "./img/dai/nuvo/bg-s2-480.bmp", 40},  // 42
    {"bg-u-440", "./img/dai/nuvo/bg-u-440.bmp", 41},  // 43
    {"bg2", "./img/dai/nuvo/bg2.bmp", 42},  // 44
    {"en-kairyu", "./img/dai/nuvo/en-kairyu.bmp", 43},  // 45
    {"bet1", "./img/dai/nuvo/bet1.bmp", 44},  // 46
    {"bet2", "./img/dai/nuvo/bet2.bmp", 45},  // 47
    {"bet3", "./img/dai/nuvo/bet3.bmp", 46},  // 48
    {"lever", "./img/dai/nuvo/lever.bmp", 47},  // 49
    {"button", "./img/dai/nuvo/button.bmp", 48},  // 50
    {"en-skn", "./img/dai/nuvo/en-skn.bmp", 49},  // 51
    {"en-awa1", "./img/dai/nuvo/en-awa1.bmp", 50},  // 52
    {"en-awa2", "./img/dai/nuvo/en-awa2.bmp", 51},  // 53
    {"en-gyogun", "./img/dai/nuvo/en-gyogun.bmp", 52},  // 54
    {"en-gyogun2", "./img/dai/nuvo/en-gyogun2.bmp", 53},  // 55
    {"en-ebig", "./img/dai/nuvo/en-ebig.bmp", 54},  // 56
    {"en-reach-nuvota", "./img/dai/nuvo/en-reach-nuvota.bmp", 55},  // 57
    {"en-reach-nuvota-hazure", "./img/dai/nuvo/en-reach-nuvota-hazure.bmp", 56},  // 58
    {"en-reach-nuvota-atari", "./img/dai/nuvo/en-reach-nuvota-atari.bmp", 57},  // 59
    {"en-reach-nuvota-up", "./img/dai/nuvo/en-reach-nuvota-up.bmp", 58},  // 60
    {"en-reach-nuvokami", "./img/dai/nuvo/en-reach-nuvokami.bmp", 59},  // 61
    {"en-reach-nuvokami-atari", "./img/dai/nuvo/en-reach-nuvokami-atari.bmp", 60},  // 62
    {"en-reach-nuvokami-up", "./img/dai/nuvo/en-reach-nuvokami-up.bmp", 61},  // 63
    {"en-gyo1", "./img/dai/nuvo/en-gyo1.bmp", 62},  // 64
    {"en-gyo2", "./img/dai/nuvo/en-gyo2.bmp", 63},  // 65
    {"en-e1", "./img/dai/nuvo/en-e1.bmp", 64},  // 66
    {"en-gyo3", "./img/dai/nuvo/en-gyo3.bmp", 65},  // 67
    {"en-e2", "./img/dai/nuvo/en-e2.bmp", 66},  // 68
    {"en-e3", "./img/dai/nuvo/en-e3.bmp", 67},  // 69
    {"en-e4", "./img/dai/nuvo/en-e4.bmp", 68},  // 70
    {"en-gyo4", "./img/dai/nuvo/en-gyo4.bmp", 69},  // 71
    {"en-e5", "./img/dai/nuvo/en-e5.bmp", 70},  // 72
    {"en-gyo5", "./img/dai/nuvo/en-gyo5.bmp", 71},  // 73
    {"en-mata", "./img/dai/nuvo/en-mata.bmp", 72},  // 74
    {"en-onem", "./img/dai/nuvo/en-onem.bmp", 73},  // 75
    {"en-nuvokami-mini", "./img/dai/nuvo/en-nuvokami-mini.bmp", 74},  // 76
    {"en-gyo6", "./img/dai/nuvo/en-gyo6.bmp", 75},  // 77
    {"lampu2", "./img/dai/nuvo/lampu2.BMP", 76},  // 78
    {"lampu3", "./img/dai/nuvo/lampu3.BMP", 77},  // 79
    {"lampu4", "./img/dai/nuvo/lampu4.BMP", 78},  // 80
    {"lamps2", "./img/dai/nuvo/lamps2.BMP", 79},  // 81
    {"lamps3", "./img/dai/nuvo/lamps3.BMP", 80},  // 82
    {"lamps4", "./img/dai/nuvo/lamps4.BMP", 81},  // 83
    {"lampu2_m", "./img/dai/nuvo/lampu2_m.BMP", 82},  // 84
    {"lampu3_m", "./img/dai/nuvo/lampu3_m.BMP", 83},  // 85
    {"lampu4_m", "./img/dai/nuvo/lampu4_m.BMP", 84},  // 86
    {"lamps2_m", "./img/dai/nuvo/lamps2_m.bmp", 85},  // 87
    {"lamps3_m", "./img/dai/nuvo/lamps3_m.bmp", 86},  // 88
    {"lamps4_m", "./img/dai/nuvo/lamps4_m.bmp", 87},  // 89
    {"datamini", "./img/any/datamini.bmp", 88},  // 90
};

// Slots are array indices into AssetSlots::Sound, so they must stay unique and below
// kSoundSlotCount. They fall behind the table position after "nuvo_sprch1b", which has no slot:
// the entry after it takes 25, not 26. The trailing numbers count from 1 here, but from 0 in the
// picture table.
constexpr AssetEntry kSoundTable[kSoundEntryCount] = {
    {"nuvo_rot", "./sound/dai/nuvo/nuvo_rot.OGG", 0},  // 1
    {"nuvo_rot2", "./sound/dai/nuvo/nuvo_rot2.OGG", 1},  // 2
    {"nuvo_single_rch", "./sound/dai/nuvo/nuvo_single_rch.OGG", 2},  // 3
    {"nuvo_double_rch", "./sound/dai/nuvo/nuvo_double_rch.OGG", 3},  // 4
    {"awa", "./sound/dai/nuvo/awa.WAV", 4},  // 5
    {"medal2", "./sound/dai/nuvo/medal2.OGG", 5},  // 6
    {"stop1", "./sound/dai/nuvo/stop1.WAV", 6},  // 7
    {"rstop2", "./sound/dai/nuvo/rstop2.WAV", 7},  // 8
    {"rstop", "./sound/dai/nuvo/rstop.WAV", 8},  // 9
    {"nuvo_big_fanfare", "./sound/dai/nuvo/nuvo_big_fanfare.mp3", 9},  // 10
    {"nuvo_big_bg", "./sound/dai/nuvo/nuvo_big_bg.MP3", 10},  // 11
    {"nuvo_big_jacin", "./sound/dai/nuvo/nuvo_big_jacin.MP3", 11},  // 12
    {"nuvo_big_jac", "./sound/dai/nuvo/nuvo_big_jac.MP3", 12},  // 13
    {"nuvo_big_end", "./sound/dai/nuvo/nuvo_big_end.mp3", 13},  // 14
    {"nuvo_bigsp_bg", "./sound/dai/nuvo/nuvo_bigsp_bg.mp3", 14},  // 15
    {"nuvo_bigsp_jacin", "./sound/dai/nuvo/nuvo_bigsp_jacin.mp3", 15},  // 16
    {"nuvo_bigsp_jac", "./sound/dai/nuvo/nuvo_bigsp_jac.mp3", 16},  // 17
    {"nuvo_bigsp_end", "./sound/dai/nuvo/nuvo_bigsp_end.mp3", 17},  // 18
    {"Nuvo_SPBIG_BG", "./sound/dai/nuvo/Nuvo_SPBIG_BG.OGG", 18},  // 19
    {"Nuvo_SPBIG_JACIN", "./sound/dai/nuvo/Nuvo_SPBIG_JACIN.OGG", 19},  // 20
    {"Nuvo_SPBIG_JAC", "./sound/dai/nuvo/Nuvo_SPBIG_JAC.OGG", 20},  // 21
    {"Nuvo_SPBIG_END", "./sound/dai/nuvo/Nuvo_SPBIG_END.OGG", 21},  // 22
    {"nuvo_sprch2", "./sound/dai/nuvo/nuvo_sprch2.OGG", 22},  // 23
    {"nuvo_efc2_1", "./sound/dai/nuvo/nuvo_efc2_1.OGG", 23},  // 24
    {"nuvo_sprch1", "./sound/dai/nuvo/nuvo_sprch1.OGG", 24},  // 25
    {"nuvo_sprch1b", "./sound/dai/nuvo/nuvo_sprch1b.OGG", -1},  // 26
    {"nuvo_efc2_1r", "./sound/dai/nuvo/nuvo_efc2_1r.OGG", 25},  // 27
    {"efc_01", "./sound/dai/nuvo/efc_01.WAV", 26},  // 28
};
// clang-format on

namespace {

// A linear search with an exact, case-sensitive match; the first entry with the key would win if
// one were repeated. The result is -1 both for an unknown key and for an entry whose handle is not
// kept, so callers cannot tell the two apart.
template <int N>
int SlotOf(const AssetEntry (&table)[N], std::string_view key) {
  for (const AssetEntry& e : table)
    if (e.key == key) return e.slot;
  return -1;
}

// Slots of the indexed groups, found once from the table so that the drawing
// code's per-frame lookups are plain array reads.
struct GroupSlots {
  // Indexed by reel - 1 and frame - 1; the public functions take numbers from 1 and shift them.
  int reel_strip[3][6];
  int winning_number[9];
  // The first index follows the order of LampPosition, the second is colour - 2.
  int lamp[4][3];
  GroupSlots() {
    // Room for the longest key built here, "lampu2_m" and its like, at 8 characters and the
    // terminator.
    char key[16];
    for (int reel = 0; reel < 3; ++reel)
      for (int frame = 0; frame < 6; ++frame) {
        // Reel 0 and frame 5 give "rl1-6", which the picture table puts in slot 8.
        std::snprintf(key, sizeof key, "rl%d-%d", reel + 1, frame + 1);
        reel_strip[reel][frame] = SlotOf(kPictureTable, key);
      }
    for (int n = 0; n < 9; ++n) {
      std::snprintf(key, sizeof key, "atari-%d", n + 1);
      winning_number[n] = SlotOf(kPictureTable, key);
    }
    // The order must match the LampPosition enumerators, because LampHandle uses the enumerator's
    // value as the index. Swapping two formats would light the wrong corner without any error.
    static constexpr const char* kLampFormat[4] = {"lampu%d", "lamps%d", "lampu%d_m", "lamps%d_m"};
    for (int pos = 0; pos < 4; ++pos)
      for (int colour = 0; colour < 3; ++colour) {
        // Colours start at 2 in the file names: position 2 with colour index 0 gives "lampu2_m",
        // slot 82.
        std::snprintf(key, sizeof key, kLampFormat[pos], colour + 2);
        lamp[pos][colour] = SlotOf(kPictureTable, key);
      }
  }
};

// Built on the first call and kept for the rest of the run. It holds slots, not handles, so a
// reload does not make it stale.
const GroupSlots& Groups() {
  static const GroupSlots groups;
  return groups;
}

// Turns the -1 of a failed key lookup into kNoHandle instead of reading before the array. The slot
// has no upper check, so it must come from the table that belongs to this array.
int HandleAt(const int* slots, int slot) {
  return slot < 0 ? kNoHandle : slots[slot];
}

// Both return how many files loaded.
template <int N>
int LoadPictures(const AssetEntry (&table)[N], int first, AssetSlots& slots,
                 platform::Platform& platform, int& picture_failed) {
  int loaded = 0;
  for (int i = first; i < N; ++i) {
    const AssetEntry& e = table[i];
    // The paths are views of string literals, so data() ends in a null character and can serve as
    // a C string. A path cut out of a longer string would break this.
    const int handle = LoadPicture(platform, picture_failed, e.path.data());
    // A failed load is stored too, so on a reload the slot ends up as kNoHandle rather than
    // keeping its old handle. An entry without a slot, such as "nuvo-digital2", is still loaded
    // and counted.
    if (e.slot >= 0) slots.Picture[e.slot] = handle;
    loaded += handle != kNoHandle;
  }
  return loaded;
}

// The table's paths as the platform takes them, in load order.
template <int N>
struct PathList {
  // Holds pointers into the table's literals and copies no text.
  const char* paths[N];
  explicit PathList(const AssetEntry (&table)[N]) {
    for (int i = 0; i < N; ++i) paths[i] = table[i].path.data();
  }
};

// Says which files the loads that follow will ask for, pictures from the
// table's entry `first` on and every sound, so that the platform decodes
// them ahead; the loads themselves still go one by one in table order.
void PrepareTable(platform::Platform& platform, int first) {
  // Static, so the lists are built once and the pointers given to the platform stay valid after
  // this returns.
  static const PathList<kPictureEntryCount> pictures(kPictureTable);
  static const PathList<kSoundEntryCount> sounds(kSoundTable);
  // Moving the start and shrinking the count go together: from entry 1 on, 90 of the 91 pictures
  // are announced. The sounds are announced in full either way.
  platform.PrepareFiles(pictures.paths + first, kPictureEntryCount - first, sounds.paths,
                        kSoundEntryCount);
}

// Unlike a failed picture, a failed sound raises no flag and prints nothing here; it shows only in
// the count and as kNoHandle in its slot.
int LoadSounds(AssetSlots& slots, platform::Platform& platform) {
  int loaded = 0;
  for (const AssetEntry& e : kSoundTable) {
    const int handle = platform.LoadSoundFile(e.path.data());
    if (e.slot >= 0) slots.Sound[e.slot] = handle;
    loaded += handle != kNoHandle;
  }
  return loaded;
}

// Started in the wrong folder (the source tree, the build folder), every file
// fails: say where they are looked for and how the game is meant to start.
void SayWhereTheFilesAreRead() {
  // The error_code overload reports failure without throwing, so a working directory that cannot
  // be read is printed as "." and start-up goes on.
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  std::fprintf(stderr,
               "kirinuma: read none of the game's files in %s: it reads img/ and sound/ from the "
               "folder it is started in; start it with `make run`, or run it in build/game "
               "(cd build/game && ../kirinuma)\n",
               ec ? "." : here.c_str());
}

constexpr int kLoadingPictureX = 150;
constexpr int kLoadingPictureY = 420;
constexpr int kFontHeight = 10;
constexpr int kFontThickness = 0;

}  // namespace

// Without this the arrays would hold indeterminate values, and a lookup before loading could
// return a number that looks like a real handle.
AssetSlots::AssetSlots() {
  Clear();
}

// Forgets the numbers only; nothing is released in the platform.
void AssetSlots::Clear() {
  for (int& h : Picture) h = kNoHandle;
  for (int& h : Sound) h = kNoHandle;
}

int PictureSlot(std::string_view key) {
  return SlotOf(kPictureTable, key);
}
int SoundSlot(std::string_view key) {
  return SlotOf(kSoundTable, key);
}

// Searches the table by string on each call. Code that runs every frame does better with a
// PictureRef or the group functions below, which look the slot up once.
int PictureHandle(const AssetSlots& slots, std::string_view key) {
  return HandleAt(slots.Picture, PictureSlot(key));
}
int SoundHandle(const AssetSlots& slots, std::string_view key) {
  return HandleAt(slots.Sound, SoundSlot(key));
}

// Reel 2, frame 3 reads reel_strip[1][2], the slot of "rl2-3", which is 11. The range check comes
// first because the indices go straight into the array.
int ReelStripHandle(const AssetSlots& slots, int reel, int frame) {
  if (reel < 1 || reel > 3 || frame < 1 || frame > 6) return kNoHandle;
  return HandleAt(slots.Picture, Groups().reel_strip[reel - 1][frame - 1]);
}

// Number 7 reads index 6, the slot of "atari-7", which is 31.
int WinningNumberHandle(const AssetSlots& slots, int number) {
  if (number < 1 || number > 9) return kNoHandle;
  return HandleAt(slots.Picture, Groups().winning_number[number - 1]);
}

// kLowerLeft with colour 3 reads lamp[1][1], the slot of "lamps3", which is 80. Only the colour is
// checked, so position must be one of the four enumerators.
int LampHandle(const AssetSlots& slots, LampPosition position, int colour) {
  if (colour < 2 || colour > 4) return kNoHandle;
  return HandleAt(slots.Picture, Groups().lamp[static_cast<int>(position)][colour - 2]);
}

int LoadPicture(platform::Platform& platform, int& picture_failed, const char* path) {
  const int handle = platform.LoadImageFile(path);
  if (handle == -1) {
    // Set on failure and left alone on success, so one flag can gather the result of many loads; a
    // caller that wants a fresh answer must reset it first.
    picture_failed = 1;
    // Asked for right after the failed load, before another load can replace the reason. An empty
    // reason is printed as "cannot be read".
    const char* reason = platform.LastLoadError();
    std::fprintf(stderr, "kirinuma: cannot load picture %s: %s\n", path,
                 *reason != '\0' ? reason : "cannot be read");
  }
  return handle;
}

// Lets the program entry announce the files before LoadAssets runs; it loads nothing into the
// slots itself.
void PrepareAssets(platform::Platform& platform) {
  PrepareTable(platform, 0);
}

void LoadAssets(AssetSlots& slots, platform::Platform& platform, int& picture_failed) {
  // Every file is decoded ahead while the loading picture is shown (and the
  // window made ready to show it), the loading picture itself first; the
  // program entry may have told the platform already.
  PrepareTable(platform, 0);
  // Entry 0 must stay the loading picture, since it is taken by position and the loop below starts
  // at 1. Its handle lives only in this local variable, as the entry has no slot.
  const int loading = LoadPicture(platform, picture_failed, kPictureTable[0].path.data());
  platform.BlitImage(kLoadingPictureX, kLoadingPictureY, loading, 0);
  // Presented before the long run of loads starts, otherwise the picture would not be seen while
  // they go on.
  platform.PresentFrame();
  // The loading picture counts as well, so the hint below is printed only when not a single
  // picture or sound could be read. One success is enough to suppress it, as the folder is then
  // evidently right.
  const int loaded = (loading != kNoHandle) +
                     LoadPictures(kPictureTable, 1, slots, platform, picture_failed) +
                     LoadSounds(slots, platform);
  if (loaded == 0) SayWhereTheFilesAreRead();
  platform.ChangeDefaultFontHeight(kFontHeight);
  platform.ChangeDefaultFontWeight(kFontThickness);
}

// Slots are overwritten in place without a Clear, which works because each slot has a table entry
// that stores its new result, failed or not. The counts are dropped, so the hint about the folder
// is not repeated here.
void ReloadAssets(AssetSlots& slots, platform::Platform& platform, int& picture_failed) {
  PrepareTable(platform, 1);
  LoadPictures(kPictureTable, 1, slots, platform, picture_failed);
  LoadSounds(slots, platform);
}

}  // namespace kirinuma::presentation
