// The command lines of kirinuma-assets and kirinuma-soak, tried on the built
// tools as a user would type them: exit code, which stream, what it says.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

using kirinuma::testing::RunTool;
using kirinuma::testing::ScratchDir;
using kirinuma::testing::ToolRun;

// Puts a space before each argument once something is there, so {"--games", "3"} gives --games 3.
// Nothing is quoted: the text only labels failures, and the tools get their arguments as separate
// strings.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// args leaves out the program name, which RunTool puts in front itself. message is looked for as a
// substring, so a case may give just part of a line.
struct Case {
  std::vector<std::string> args;
  int exit_code;
  std::string message;  // a line of standard error, or of standard output for exit code 0
};

// Each case: the exit code, and its message on the right stream alone. A
// mistake also points to --help.
void ExpectCases(const std::string& tool, const std::string& program,
                 const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(program + " " + Joined(c.args));
    const ToolRun run = RunTool(tool, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    // The expected code picks the stream, not the code the tool returned.
    const std::string& said = c.exit_code == 0 ? run.out : run.err;
    EXPECT_NE(said.find(c.message), std::string::npos) << "said: " << said;
    if (c.exit_code == 2) {
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find("Try '" + program + " --help' for the options."), std::string::npos);
    }
    // Success must leave standard error empty, so a run with --timing, which reports there, does
    // not fit these tables.
    if (c.exit_code == 0) {
      EXPECT_EQ(run.err, "");
    }
  }
}

const std::string kSoak = KIRINUMA_SOAK_TOOL;
const std::string kAssets = KIRINUMA_ASSETS_TOOL;

// The refused numbers include 0 and 1000000001, one step outside the range of --games, and
// 4294967296, one past the largest unsigned 32-bit value. 99999999999999999999 does not fit 64
// bits either and must be refused, not wrapped. In --games --seed 3 the word after --games is
// taken as its value although it looks like an option, and --se is refused because two option
// names begin with it.
TEST(SoakCommandLineTest, HelpAndMistakes) {
  const std::string setting = "--setting must be a whole number from 1 to 7, not ";
  const std::string games = "--games must be a whole number from 1 to 1000000000, not ";
  const std::string seed = "--seed must be a whole number from 0 to 4294967295, not ";
  ExpectCases(kSoak, "kirinuma-soak",
              {
                  {{"--help"},
                   0,
                   "usage: kirinuma-soak [--setting 1..7] [--games N] [--seed N] [--timing]"},
                  {{"-h"}, 0, "  --games N    games to play, 1 to 1000000000"},
                  {{"--setting", "9"}, 2, "kirinuma-soak: " + setting + "'9'\n"},
                  {{"--setting=0"}, 2, setting + "'0'"},
                  {{"--setting", "3x"}, 2, setting + "'3x'"},
                  {{"--setting", " 3"}, 2, setting + "' 3'"},
                  {{"--games", "0"}, 2, games + "'0'"},
                  {{"--games", "1000000001"}, 2, games + "'1000000001'"},
                  {{"--games=99999999999999999999"}, 2, games + "'99999999999999999999'"},
                  {{"--seed", "-1"}, 2, seed + "'-1'"},
                  {{"--seed", "4294967296"}, 2, seed + "'4294967296'"},
                  // A missing value names the option and what it takes.
                  {{"--setting"}, 2, "--setting needs a value: a whole number from 1 to 7"},
                  {{"--games="}, 2, "--games needs a value: a whole number from 1 to 1000000000"},
                  {{"--games", "--seed", "3"}, 2, games + "'--seed'"},
                  {{"--timing=yes"}, 2, "--timing takes no value"},
                  {{"--bogus"}, 2, "unknown option '--bogus'"},
                  {{"-x"}, 2, "unknown option '-x'"},
                  {{"--se", "3"}, 2, "ambiguous option '--se': --setting, --seed"},
                  {{"--games", "3", "extra"}, 2, "unexpected argument 'extra'"},
              });
}

// Standard output must be the same byte for byte, so it can hold nothing that changes between runs
// with one seed, such as a time.
TEST(SoakCommandLineTest, ValuesInEitherFormPlayTheSameGames) {
  const ToolRun spaced = RunTool(kSoak, {"--setting", "3", "--games", "5", "--seed", "9"});
  const ToolRun joined = RunTool(kSoak, {"--setting=3", "--games=5", "--seed=9"});
  EXPECT_EQ(spaced.exit_code, 0) << spaced.err;
  // rfind from position 0 can match only at the very start, so this asks whether the output begins
  // with the text.
  EXPECT_EQ(spaced.out.rfind("setting=3 games=5 ", 0), 0u) << spaced.out;
  EXPECT_EQ(joined.exit_code, 0) << joined.err;
  EXPECT_EQ(joined.out, spaced.out);
}

// Both ends of --setting and --seed must be accepted. --games stays at 1, so its upper end is not
// played.
TEST(SoakCommandLineTest, EndsOfTheRangesAreTaken) {
  const ToolRun lowest = RunTool(kSoak, {"--setting", "1", "--games", "1", "--seed", "0"});
  EXPECT_EQ(lowest.exit_code, 0) << lowest.err;
  EXPECT_EQ(lowest.out.rfind("setting=1 games=1 ", 0), 0u) << lowest.out;
  const ToolRun highest =
      RunTool(kSoak, {"--setting", "7", "--games", "1", "--seed", "4294967295"});
  EXPECT_EQ(highest.exit_code, 0) << highest.err;
  EXPECT_EQ(highest.out.rfind("setting=7 games=1 ", 0), 0u) << highest.out;
}

TEST(SoakCommandLineTest, TimingGoesToStandardError) {
  const ToolRun run = RunTool(kSoak, {"--games", "1", "--timing"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.err.find("steps_per_second="), std::string::npos) << run.err;
  // Looks for the bare word steps, wider than the key above, so no step figure may slip into the
  // repeatable output.
  EXPECT_EQ(run.out.find("steps"), std::string::npos) << run.out;
}

// ScratchDir makes only the parent; the folder game is left for the tool to create. The cases
// share that path, so the one check at the end covers them all, the -h run with --out included.
TEST(AssetsCommandLineTest, HelpAndMistakesWriteNothing) {
  ScratchDir scratch;
  const std::string dir = (scratch.path() / "game").string();
  ExpectCases(
      kAssets, "kirinuma-assets",
      {
          {{"--help"},
           0,
           "usage: kirinuma-assets --out DIR [--pictures-only | --sounds-only] "
           "[--contact-sheet FILE.png]"},
          {{"-h", "--out", dir}, 0, "  --contact-sheet FILE "},
          {{}, 2, "kirinuma-assets: --out DIR is required\n"},
          {{"--pictures-only"}, 2, "--out DIR is required"},
          {{"--out"}, 2, "--out needs a value: a folder"},
          {{"--out="}, 2, "--out needs a value: a folder"},
          {{"--out", dir, "--contact-sheet"}, 2, "--contact-sheet needs a value: a PNG file name"},
          {{"--out", dir, "--pictures-only", "--sounds-only"},
           2,
           "--pictures-only and --sounds-only exclude each other"},
          {{"--out", dir, "--sounds-only", "--contact-sheet", dir + "/sheet.png"},
           2,
           "--contact-sheet needs the pictures; it cannot go with --sounds-only"},
          {{"--out", dir, "--pictures-only=yes"}, 2, "--pictures-only takes no value"},
          {{"--out", dir, "--bogus"}, 2, "unknown option '--bogus'"},
          {{"--out", dir, "extra"}, 2, "unexpected argument 'extra'"},
      });
  EXPECT_FALSE(fs::exists(dir));
}

size_t FilesBelow(const fs::path& dir) {
  // recursive_directory_iterator throws on a missing folder; here that counts as no files.
  if (!fs::exists(dir)) return 0;
  size_t n = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) n += entry.is_regular_file();
  return n;
}

TEST(AssetsCommandLineTest, JoinedValuesWriteThePicturesAndTheSheet) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "game", sheet = scratch.path() / "sheet.png";
  const ToolRun run = RunTool(
      kAssets, {"--out=" + dir.string(), "--pictures-only", "--contact-sheet=" + sheet.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // At least the 91 pictures the usage text promises; further files are allowed.
  EXPECT_GE(FilesBelow(dir / "img"), 91u);
  EXPECT_EQ(FilesBelow(dir / "sound"), 0u);
  EXPECT_GT(fs::file_size(sheet), 0u);
  // The second sheet is named after the first: sheet.png loses .png and gains -screens.png.
  EXPECT_GT(fs::file_size(scratch.path() / "sheet-screens.png"), 0u);
}

// The reason the system gives for opening this path for writing.
std::string WriteReason(const fs::path& path) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return std::strerror(errno);
  std::fclose(f);
  // Matches no reason the tool would print, so a path that turns out writable fails the test.
  return "(it could be written)";
}

TEST(AssetsCommandLineTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  ScratchDir scratch;
  const std::string dir = (scratch.path() / "game").string();
  struct Blocked {
    std::vector<std::string> args;
    fs::path file;
    bool below_out;  // blocked by a folder in its place, which even root cannot write over
  };
  const Blocked cases[] = {
      // The sheet is named by its path as given.
      {{"--out", dir, "--pictures-only", "--contact-sheet", "/proc/kirinuma-sheet.png"},
       "/proc/kirinuma-sheet.png",
       false},
      {{"--out", dir, "--pictures-only"}, dir + "/img/dai/nuvo/wak.bmp", true},
      {{"--out", dir, "--sounds-only"}, dir + "/sound/dai/nuvo/stop1.WAV", true},
  };
  for (const Blocked& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    if (c.below_out) {
      // The cases share one output folder, so an earlier run may have left a real file here, and
      // create_directories would fail on it. Creating the folder also makes its parents.
      fs::remove_all(c.file);
      fs::create_directories(c.file);
    }
    const ToolRun run = RunTool(kAssets, c.args);
    EXPECT_EQ(run.exit_code, 1);
    // WriteReason tries the path only now, after the tool has run, since its fopen could create or
    // empty the file. Asking the system keeps its error wording out of the test.
    const std::string line =
        "kirinuma-assets: cannot write " + c.file.string() + ": " + WriteReason(c.file) + "\n";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  }
}

// With neither --pictures-only nor --sounds-only both halves run, and each must report its own
// folder: a failure in one does not silence the other. The expected texts stop before the system's
// reason.
TEST(AssetsCommandLineTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  const ToolRun run = RunTool(kAssets, {"--out", "/proc/kirinuma-game"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("kirinuma-assets: cannot create /proc/kirinuma-game/img/dai/nuvo: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("kirinuma-assets: cannot create /proc/kirinuma-game/sound/dai/nuvo: "),
            std::string::npos)
      << run.err;
}

}  // namespace
