// The asset table, its loads and lookups, and the sounds the rules reach
// through it.
#include "presentation/asset_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/graphics.h"
#include "presentation/platform_io.h"
#include "support/picture_fixtures.h"
#include "support/test_platform.h"

namespace kirinuma::presentation {
namespace {

using testing::TestPlatform;

// Checks the fixed picture and sound tables, the loads that fill AssetSlots from them, and the
// lookups and sound calls that read those slots. The load tests share a fixture whose TestPlatform
// records the calls made to it and can tell which path a handle was loaded from, so a file can be
// followed from its table entry through its slot to its handle. Load must come before any lookup
// that expects a real handle. The flag picture_failed goes up when a picture fails and stays up
// until a test sets it back to 0.
std::string FileName(std::string_view path) {
  return std::string(path.substr(path.rfind('/') + 1));
}

TEST(AssetTable, EveryKeyIsItsFilesBaseNameAndEverySlotIsUsedOnce) {
  // Both tables have the same entry type, so one body serves them; the comparison with
  // kPictureTable picks the counts that belong to the table in hand.
  for (const auto* table : {&kPictureTable[0], &kSoundTable[0]}) {
    const int n = table == kPictureTable ? kPictureEntryCount : kSoundEntryCount;
    const int slots = table == kPictureTable ? kPictureSlotCount : kSoundSlotCount;
    std::set<int> used;
    std::set<std::string_view> keys;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(testing::BaseName(table[i].path), table[i].key);
      // insert reports false in second when the key is already in the set, so a duplicate fails
      // here and is named.
      EXPECT_TRUE(keys.insert(table[i].key).second) << table[i].key;
      // A negative slot marks an entry that is loaded but not kept, and it takes no part in the
      // slot count.
      if (table[i].slot >= 0) {
        EXPECT_LT(table[i].slot, slots);
        EXPECT_TRUE(used.insert(table[i].slot).second) << table[i].key;
      }
    }
    // Slots that are all below the limit and never repeated can only reach this count without a
    // gap: with three slots, only 0, 1 and 2 give a size of three.
    EXPECT_EQ(static_cast<int>(used.size()), slots);
  }
}

TEST(AssetTable, PathsAsStoredWithTheirMixedCaseExtensions) {
  struct Case {
    int index;
    const char* path;
  };
  // The indices pin the order of the table as well as the spelling. The case of an extension
  // matters, since bg.BMP and bg.bmp are two different files on a case-sensitive file system.
  const Case pictures[] = {
      {0, "./img/any/load.bmp"},           {1, "./img/dai/nuvo/wak.bmp"},
      {4, "./img/dai/nuvo/rl1-1.bmp"},     {21, "./img/dai/nuvo/rl3-6.bmp"},
      {22, "./img/dai/nuvo/bg.BMP"},       {36, "./img/dai/nuvo/nuvo-digital2.bmp"},
      {78, "./img/dai/nuvo/lampu2.BMP"},   {86, "./img/dai/nuvo/lampu4_m.BMP"},
      {87, "./img/dai/nuvo/lamps2_m.bmp"}, {90, "./img/any/datamini.bmp"},
  };
  for (const Case& c : pictures) EXPECT_EQ(kPictureTable[c.index].path, c.path);
  const Case sounds[] = {
      {0, "./sound/dai/nuvo/nuvo_rot.OGG"},         {4, "./sound/dai/nuvo/awa.WAV"},
      {9, "./sound/dai/nuvo/nuvo_big_fanfare.mp3"}, {10, "./sound/dai/nuvo/nuvo_big_bg.MP3"},
      {13, "./sound/dai/nuvo/nuvo_big_end.mp3"},    {18, "./sound/dai/nuvo/Nuvo_SPBIG_BG.OGG"},
      {25, "./sound/dai/nuvo/nuvo_sprch1b.OGG"},    {27, "./sound/dai/nuvo/efc_01.WAV"},
  };
  for (const Case& c : sounds) EXPECT_EQ(kSoundTable[c.index].path, c.path);
}

TEST(AssetTable, ThreeEntriesAreLoadedButNotKept) {
  EXPECT_EQ(PictureSlot("load"), -1);
  EXPECT_EQ(PictureSlot("nuvo-digital2"), -1);
  EXPECT_EQ(SoundSlot("nuvo_sprch1b"), -1);
  // An unknown key gives the same -1 as an entry without a slot, so the result alone does not tell
  // the two apart.
  EXPECT_EQ(PictureSlot("no-such-key"), -1);
  EXPECT_EQ(PictureSlot("wak"), 0);
  EXPECT_EQ(PictureSlot("datamini"), kPictureSlotCount - 1);
  EXPECT_EQ(SoundSlot("efc_01"), kSoundSlotCount - 1);
}

// Looked up while this file's initializers run, which may be before the
// table's own file has run any.
const PictureRef kEarlyRef("datamini");

TEST(AssetTable, APictureRefAtFileScopeFindsItsSlotWhicheverFileStartsFirst) {
  AssetSlots slots;
  // No load is needed here: 42 is put by hand into the last slot, the one that belongs to
  // datamini, and Handle must find it there.
  slots.Picture[kPictureSlotCount - 1] = 42;
  EXPECT_EQ(kEarlyRef.Handle(slots), 42);
}

// GoogleTest builds a new fixture object for each test, so the recorded calls, the slots and the
// flag start fresh. A test that loads more than once has to reset or clear them itself.
class LoadAssetsTest : public ::testing::Test {
 protected:
  void Load() { LoadAssets(slots, platform, picture_failed); }
  // Keeps the texts of one kind of call in the order they were made, so that the result can be
  // compared with a table index by index.
  std::vector<std::string> Loads(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& c : platform.calls)
      if (c.op == op) out.push_back(c.text);
    return out;
  }
  // Goes from each kept entry through its slot to the handle, and asks the platform which path
  // that handle came from. Two handles swapped between slots would both look valid by value but
  // fail here.
  void ExpectEverySlotHoldsItsOwnFile() const {
    for (const AssetEntry& e : kPictureTable) {
      if (e.slot < 0) continue;
      EXPECT_EQ(platform.ImagePath(slots.Picture[e.slot]), e.path) << e.key;
    }
    for (const AssetEntry& e : kSoundTable) {
      if (e.slot < 0) continue;
      EXPECT_EQ(platform.SoundPath(slots.Sound[e.slot]), e.path) << e.key;
    }
  }
  TestPlatform platform;
  AssetSlots slots;
  int picture_failed = 0;
};

TEST_F(LoadAssetsTest, LoadingPictureFirstThenEveryFileInTableOrderThenTheFont) {
  Load();
  const auto& calls = platform.calls;
  // Stops the test if there are fewer calls, because calls[0] to calls[2] are read next.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].op, "LoadImageFile");
  EXPECT_EQ(calls[0].text, "./img/any/load.bmp");
  EXPECT_EQ(calls[1].op, "BlitImage");
  // The third argument is compared with itself and so left open; the position 150, 420 and the
  // closing 0 are what this line pins. The text on the next line says which picture was drawn.
  EXPECT_EQ(calls[1].args, (std::vector<long long>{150, 420, calls[1].args[2], 0}));
  EXPECT_EQ(calls[1].text, "./img/any/load.bmp");
  EXPECT_EQ(calls[2].op, "PresentFrame");

  const auto images = Loads("LoadImageFile");
  // The 91 include the loading picture, which is entry 0, so it must not be loaded a second time
  // with the rest.
  ASSERT_EQ(images.size(), 91u);
  for (int i = 0; i < kPictureEntryCount; ++i) EXPECT_EQ(images[i], kPictureTable[i].path);
  const auto sounds = Loads("LoadSoundFile");
  ASSERT_EQ(sounds.size(), 28u);
  for (int i = 0; i < kSoundEntryCount; ++i) EXPECT_EQ(sounds[i], kSoundTable[i].path);

  EXPECT_EQ(calls[calls.size() - 2].op, "ChangeDefaultFontHeight");
  EXPECT_EQ(calls.back().op, "ChangeDefaultFontWeight");
  EXPECT_EQ(platform.font_height, 10);
  EXPECT_EQ(platform.font_weight, 0);
  EXPECT_EQ(picture_failed, 0);
  ExpectEverySlotHoldsItsOwnFile();
}

// The platform hears of every file before the first load, so that it may
// decode them ahead: each list in table order, the loading picture first.
TEST_F(LoadAssetsTest, ThePlatformIsToldEveryFileBeforeTheFirstLoad) {
  Load();
  ASSERT_EQ(platform.preparations.size(), 1u);
  const auto& told = platform.preparations[0];
  EXPECT_EQ(told.after_calls, 0u);
  ASSERT_EQ(told.pictures.size(), 91u);
  for (int i = 0; i < kPictureEntryCount; ++i) EXPECT_EQ(told.pictures[i], kPictureTable[i].path);
  ASSERT_EQ(told.sounds.size(), 28u);
  for (int i = 0; i < kSoundEntryCount; ++i) EXPECT_EQ(told.sounds[i], kSoundTable[i].path);

  // After a switch: every picture but the loading picture, and every sound.
  platform.ReleaseAllImages(0);
  platform.ReleaseAllSounds(0);
  // With the calls cleared, after_calls of 0 again means that the platform was told before the
  // reload loaded anything.
  platform.calls.clear();
  ReloadAssets(slots, platform, picture_failed);
  ASSERT_EQ(platform.preparations.size(), 2u);
  const auto& again = platform.preparations[1];
  EXPECT_EQ(again.after_calls, 0u);
  // The 91 entries less entry 0 leave 90, running from index 1 to index 90.
  ASSERT_EQ(again.pictures.size(), 90u);
  EXPECT_EQ(again.pictures.front(), kPictureTable[1].path);
  EXPECT_EQ(again.pictures.back(), kPictureTable[90].path);
  EXPECT_EQ(again.sounds.size(), 28u);
}

TEST_F(LoadAssetsTest, ReloadBringsEveryFileBackIntoItsOwnSlot) {
  Load();
  // The second round starts from handles that a reload stored, not the first load, so it shows
  // that reloading can be repeated.
  for (int round = 0; round < 2; ++round) {
    platform.ReleaseAllImages(0);
    platform.ReleaseAllSounds(0);
    platform.calls.clear();
    ReloadAssets(slots, platform, picture_failed);
    EXPECT_EQ(platform.CountCalls("LoadImageFile"), 90);
    EXPECT_EQ(platform.CountCalls("LoadSoundFile"), 28);
    // A reload only brings files back. It draws and presents nothing, and the font height of 10
    // checked after the loop still dates from Load.
    EXPECT_EQ(platform.CountCalls("BlitImage"), 0);
    EXPECT_EQ(platform.CountCalls("PresentFrame"), 0);
    EXPECT_EQ(platform.CountCalls("ChangeDefaultFontHeight"), 0);
    EXPECT_EQ(platform.calls.front().text, kPictureTable[1].path);
    ExpectEverySlotHoldsItsOwnFile();
  }
  EXPECT_EQ(platform.font_height, 10);
}

TEST_F(LoadAssetsTest, AFailedPictureRaisesTheFlagSaysWhyAndTheLoadGoesOn) {
  // One picture that is kept, one that is loaded but not kept, and the loading picture itself: the
  // flag must go up even where no slot would have held the handle.
  for (const char* path :
       {"./img/dai/nuvo/bg.BMP", "./img/dai/nuvo/nuvo-digital2.bmp", "./img/any/load.bmp"}) {
    // Each path starts anew. Otherwise the flag raised by the first path would still be up for the
    // second, and the count of picture loads would be 182 instead of 91.
    platform = TestPlatform{};
    slots = AssetSlots{};
    picture_failed = 0;
    platform.FailPath(path);
    ::testing::internal::CaptureStderr();
    Load();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(picture_failed, 1) << path;
    // The whole of stderr is compared, so one failure gives exactly one line and the other files
    // give none.
    EXPECT_EQ(err, std::string("kirinuma: cannot load picture ") + path + ": no such file\n");
    EXPECT_EQ(Loads("LoadImageFile").size(), 91u) << path;
    EXPECT_EQ(Loads("LoadSoundFile").size(), 28u) << path;
  }
  EXPECT_EQ(PictureHandle(slots, "wak") > 0, true);
}

TEST_F(LoadAssetsTest, ALaterGoodLoadDoesNotLowerTheFlag) {
  platform.FailPath("./missing.bmp");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadPicture(platform, picture_failed, "./missing.bmp"), -1);
  ::testing::internal::GetCapturedStderr();
  // A good load leaves the flag alone instead of clearing it, so one bad picture early in the
  // table still shows when the whole load is over.
  EXPECT_GT(LoadPicture(platform, picture_failed, "./present.bmp"), 0);
  EXPECT_EQ(picture_failed, 1);
}

TEST_F(LoadAssetsTest, ExtensionsAreMatchedCaseSensitivelyOnDisk) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time from sharing a folder.
  const fs::path dir =
      fs::temp_directory_path() / ("kirinuma-assets-" + std::to_string(::getpid()));
  fs::create_directories(dir / "img/dai/nuvo");
  // Only the lower-case name exists, while the load below asks for bg.BMP. The second file is the
  // control: that it loads shows the folder and the relative path are right. The test needs a
  // case-sensitive file system.
  std::ofstream(dir / "img/dai/nuvo/bg.bmp") << "BM";
  std::ofstream(dir / "img/dai/nuvo/wak.bmp") << "BM";
  const fs::path before = fs::current_path();
  // The asset paths are relative, so the test has to move into its folder. The working directory
  // belongs to the whole process and must be put back for the tests that follow.
  fs::current_path(dir);
  platform.UseRealFiles(true);
  ::testing::internal::CaptureStderr();
  const int bg = LoadPicture(platform, picture_failed, "./img/dai/nuvo/bg.BMP");
  const std::string err = ::testing::internal::GetCapturedStderr();
  const int wak = LoadPicture(platform, picture_failed, "./img/dai/nuvo/wak.bmp");
  fs::current_path(before);
  fs::remove_all(dir);
  EXPECT_EQ(bg, -1);
  EXPECT_EQ(err, "kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP: no such file\n");
  EXPECT_GT(wak, 0);
}

// The line gives the loader's own reason, whatever it is.
TEST_F(LoadAssetsTest, AFailedPictureIsNamedWithTheLoadersReason) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kirinuma-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before any load opens it.
  std::ofstream(dir / "text.bmp") << "not a picture";
  // The two letters are enough to pass for a BMP, but no header follows, so the reason differs
  // from that for text.bmp.
  std::ofstream(dir / "cut.bmp") << "BM";
  // This picture is good, but the file beside it with _a in its name is taken as its mask and is
  // cut short. The reason must then name the mask file, not only the picture.
  const testing::picture::Bytes good = testing::picture::Bmp(24, 1, 1, {0xFF0000});
  // The length is given because the picture's bytes include zeros, which would end a string early.
  std::ofstream(dir / "masked.bmp").write(reinterpret_cast<const char*>(good.data()), good.size());
  std::ofstream(dir / "masked_a.bmp") << "BM";
  platform::Graphics graphics;
  platform.DrawInto(&graphics);
  // Here the test supplies the reason itself, which shows that the loader's words reach the line
  // unchanged.
  platform.FailPath("./scripted.bmp", "unsupported picture size: 0 x 7");
  const std::pair<std::string, std::string> cases[] = {
      {(dir / "text.bmp").string(), "not a BMP, PNG or JPEG picture"},
      {(dir / "cut.bmp").string(), "damaged picture header"},
      {(dir / "missing.bmp").string(), "no such file"},
      {(dir / "masked.bmp").string(),
       "mask " + (dir / "masked_a.bmp").string() + ": damaged picture header"},
      {"./scripted.bmp", "unsupported picture size: 0 x 7"},
  };
  for (const auto& [path, reason] : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPicture(platform, picture_failed, path.c_str()), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kirinuma: cannot load picture " + path + ": " + reason + "\n");
  }
  fs::remove_all(dir);
}

TEST_F(LoadAssetsTest, WithNoFileAtAllALastLineSaysWhereTheyAreRead) {
  platform.FailEveryLoad();
  ::testing::internal::CaptureStderr();
  Load();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(picture_failed, 1);
  std::vector<std::string> lines;
  // The condition finds the next line end, and text after the last one is not collected, so the
  // count below is of finished lines.
  for (size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(err.substr(at, end - at));
  ASSERT_EQ(lines.size(), 92u);  // one per picture, then where and how
  EXPECT_EQ(lines[0], "kirinuma: cannot load picture ./img/any/load.bmp: no such file");
  EXPECT_EQ(lines[90], "kirinuma: cannot load picture ./img/any/datamini.bmp: no such file");
  EXPECT_EQ(lines[91], "kirinuma: read none of the game's files in " +
                           std::filesystem::current_path().string() +
                           ": it reads img/ and sound/ from the folder it is started in; start "
                           "it with `make run`, or run it in build/game (cd build/game && "
                           "../kirinuma)");

  // One file that loads, a sound even, is a folder of the game's files with
  // some missing: the per-file lines say enough.
  platform = TestPlatform{};
  picture_failed = 0;
  // All the pictures fail, and so do sounds 1 to 27, which leaves sound 0 as the single file that
  // loads.
  for (const AssetEntry& e : kPictureTable) platform.FailPath(std::string(e.path));
  for (int i = 1; i < kSoundEntryCount; ++i) platform.FailPath(std::string(kSoundTable[i].path));
  ::testing::internal::CaptureStderr();
  Load();
  const std::string some = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(some.find("read none"), std::string::npos);
  // One line for each of the 91 pictures; the 27 failed sounds print nothing.
  EXPECT_EQ(std::count(some.begin(), some.end(), '\n'), 91);
}

TEST_F(LoadAssetsTest, IndexedLookups) {
  Load();
  EXPECT_EQ(FileName(platform.ImagePath(ReelStripHandle(slots, 1, 1))), "rl1-1.bmp");
  EXPECT_EQ(FileName(platform.ImagePath(ReelStripHandle(slots, 2, 4))), "rl2-4.bmp");
  EXPECT_EQ(FileName(platform.ImagePath(ReelStripHandle(slots, 3, 6))), "rl3-6.bmp");
  // Both numbers count from 1. Reel 0 and strip 7 lie just outside the ranges 1 to 3 and 1 to 6,
  // and must give kNoHandle instead of a neighbour's picture.
  EXPECT_EQ(ReelStripHandle(slots, 0, 1), kNoHandle);
  EXPECT_EQ(ReelStripHandle(slots, 1, 7), kNoHandle);
  EXPECT_EQ(FileName(platform.ImagePath(WinningNumberHandle(slots, 1))), "atari-1.bmp");
  EXPECT_EQ(FileName(platform.ImagePath(WinningNumberHandle(slots, 9))), "atari-9.bmp");
  EXPECT_EQ(WinningNumberHandle(slots, 0), kNoHandle);
  struct Lamp {
    LampPosition position;
    int colour;
    const char* file;
  };
  // The four positions cover the naming: lampu for upper and lamps for lower, with _m added on the
  // right-hand side.
  const Lamp lamps[] = {
      {LampPosition::kUpperLeft, 2, "lampu2.BMP"},
      {LampPosition::kLowerLeft, 3, "lamps3.BMP"},
      {LampPosition::kUpperRight, 4, "lampu4_m.BMP"},
      {LampPosition::kLowerRight, 2, "lamps2_m.bmp"},
  };
  for (const Lamp& l : lamps)
    EXPECT_EQ(FileName(platform.ImagePath(LampHandle(slots, l.position, l.colour))), l.file);
  EXPECT_EQ(LampHandle(slots, LampPosition::kUpperLeft, 1), kNoHandle);
  EXPECT_EQ(FileName(platform.SoundPath(SoundHandle(slots, "rstop2"))), "rstop2.WAV");
  EXPECT_EQ(FileName(platform.ImagePath(PictureHandle(slots, "en-uzu"))), "en-uzu.bmp");
  // This picture did load, but it has no slot, so no handle can be looked up for it.
  EXPECT_EQ(PictureHandle(slots, "nuvo-digital2"), kNoHandle);
}

// --- Sounds through the rules' io ------------------------------------------

TEST_F(LoadAssetsTest, MissingSoundIsSilentAndNeverStarts) {
  // Must be set before Load, because that is when the handle, or the lack of one, goes into the
  // slot.
  platform.FailPath("./sound/dai/nuvo/rstop2.WAV");
  Load();
  EXPECT_EQ(SoundHandle(slots, "rstop2"), kNoHandle);
  PlatformIo io(platform, slots);
  // Drops the calls made by Load, so that an empty list at the end means no sound call reached the
  // platform.
  platform.calls.clear();
  io.StartSound("rstop2", machine::kSoundOnce);
  io.HaltSound("rstop2");
  EXPECT_FALSE(io.SoundPlaying("rstop2"));
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(LoadAssetsTest, LoadedSoundPlaysUntilItEndsAndAReleasedOneCountsAsPlaying) {
  Load();
  PlatformIo io(platform, slots);
  EXPECT_FALSE(io.SoundPlaying("rstop"));
  io.StartSound("rstop", machine::kSoundLoop);
  // The rules' kSoundLoop has to arrive as the platform's kPlayLoop, with the handle found by key
  // in the slots.
  EXPECT_EQ(platform.calls.back().args,
            (std::vector<long long>{SoundHandle(slots, "rstop"), platform::kPlayLoop, 1}));
  EXPECT_TRUE(io.SoundPlaying("rstop"));
  io.HaltSound("rstop");
  EXPECT_FALSE(io.SoundPlaying("rstop"));
  io.StartSound("stop1", machine::kSoundOnce);
  EXPECT_EQ(platform.calls.back().args[1], platform::kPlayOnce);
  // The sound ends by itself here, without HaltSound, and must stop counting as playing all the
  // same.
  platform.FinishSound(SoundHandle(slots, "stop1"));
  EXPECT_FALSE(io.SoundPlaying("stop1"));

  platform.ReleaseAllSounds(0);  // the pass of a display-mode switch
  // The slot still holds its old handle, as releasing does not touch the slots. The sound
  // therefore counts as playing, although this test never started it, and a wait for its end does
  // not finish because of the release.
  EXPECT_TRUE(io.SoundPlaying("rstop2"));
}

// A key with no slot, misspelt or one the game loads but never keeps, is a
// slip in the code that names it: it ends the run at once, naming the key,
// so no test can pass over a wait on a sound that cannot exist.
using LoadAssetsDeathTest = LoadAssetsTest;
// A suite name ending in DeathTest makes GoogleTest run it ahead of the other suites, before they
// can have started threads.
TEST_F(LoadAssetsDeathTest, ASoundKeyWithNoSlotEndsTheRunNamingIt) {
  Load();
  PlatformIo io(platform, slots);
  // The statement runs in a child process and its stderr is matched against the pattern, so this
  // process lives on for the next check.
  EXPECT_DEATH(io.StartSound("rstop_2", machine::kSoundOnce),
               "kirinuma: no sound slot for the key \"rstop_2\"");
  EXPECT_DEATH(io.HaltSound("nuvo_rot3"), "\"nuvo_rot3\"");
  EXPECT_DEATH(io.SoundPlaying("nuvo_sprch1b"), "\"nuvo_sprch1b\"");
}

// The release program plays on: for it such a key is a sound that failed to
// load, which never starts and never counts as playing.
TEST_F(LoadAssetsTest, WhereSlipsAreNotFatalAKeyWithNoSlotIsASilentSound) {
  Load();
  // The third argument turns the fatal check off; the two-argument form used in the tests above
  // leaves it on.
  PlatformIo io(platform, slots, false);
  platform.calls.clear();
  io.StartSound("rstop_2", machine::kSoundLoop);
  io.HaltSound("rstop_2");
  EXPECT_FALSE(io.SoundPlaying("rstop_2"));
  EXPECT_TRUE(platform.calls.empty());
}

}  // namespace
}  // namespace kirinuma::presentation
