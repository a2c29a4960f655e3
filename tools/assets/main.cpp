// kirinuma-assets: draws every picture and makes every sound the game reads.
//   kirinuma-assets --out DIR [--pictures-only | --sounds-only] [--contact-sheet FILE.png]
// --help tells the options; exit code 0 when every file was written, 1 when
// one could not be, 2 for a mistake on the command line.
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "generators.h"

// Pango holds fontconfig's caches until the process ends; for a short-lived
// build tool that is no leak worth reporting, so a sanitizer build of the
// generator does not fail on it. (Only read when built with the sanitizer.)
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

namespace tools = kirinuma::tools;

constexpr char kProgram[] = "kirinuma-assets";
constexpr char kUsage[] =
    "usage: kirinuma-assets --out DIR [--pictures-only | --sounds-only] [--contact-sheet "
    "FILE.png]\n"
    "\n"
    "Draws the game's 91 pictures and makes its 28 sounds, the same bytes on every\n"
    "run, into DIR: the pictures under DIR/img/, the sounds under DIR/sound/.\n"
    "\n"
    "  --out DIR               the game folder to write into (required; made when\n"
    "                          missing)\n"
    "  --pictures-only         write the pictures and no sound\n"
    "  --sounds-only           write the sounds and no picture\n"
    "  --contact-sheet FILE    also write every picture on one PNG sheet FILE, its\n"
    "                          cells numbered, and beside it FILE-screens.png (with\n"
    "                          FILE's .png dropped), eight screens of the game played\n"
    "                          and drawn by its own code from the pictures just\n"
    "                          written; not with --sounds-only\n"
    "  -h, --help              this help\n"
    "\n"
    "Exit code: 0 when every file was written, 1 when one could not be (the file\n"
    "and the reason on standard error), 2 for a mistake on the command line.\n";

struct Options {
  std::string out_dir, sheet;
  bool pictures_only = false, sounds_only = false;
};

enum OptionId { kOut = 256, kPicturesOnly, kSoundsOnly, kContactSheet };

// Nothing when the files are to be written; otherwise the exit code to end with.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  const std::vector<tools::OptionSpec> specs = {
      {"out", kOut, "a folder"},
      {"pictures-only", kPicturesOnly, nullptr},
      {"sounds-only", kSoundsOnly, nullptr},
      {"contact-sheet", kContactSheet, "a PNG file name"},
  };
  auto take = [&](int id, const char* value) {
    switch (id) {
      case kOut:
        o.out_dir = value;
        break;
      case kPicturesOnly:
        o.pictures_only = true;
        break;
      case kSoundsOnly:
        o.sounds_only = true;
        break;
      case kContactSheet:
        o.sheet = value;
        break;
    }
    return true;
  };
  if (auto done = tools::ParseCommandLine(argc, argv, kProgram, kUsage, specs, take)) return done;
  if (o.out_dir.empty()) return tools::UsageError(kProgram, "--out DIR is required");
  if (o.pictures_only && o.sounds_only)
    return tools::UsageError(kProgram,
                             "--pictures-only and --sounds-only exclude each other; give neither "
                             "for both");
  if (o.sounds_only && !o.sheet.empty())
    return tools::UsageError(kProgram,
                             "--contact-sheet needs the pictures; it cannot go with --sounds-only");
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::optional<int> done = ParseOptions(argc, argv, o)) return *done;
  const bool pictures = !o.sounds_only, sounds = !o.pictures_only;
  // The two halves share nothing, so they run side by side.
  auto sound_job = std::async(
      std::launch::async, [&] { return sounds ? kirinuma::assets::WriteSounds(o.out_dir) : 0; });
  int rc = pictures ? kirinuma::assets::WritePictures(o.out_dir, o.sheet) : 0;
  int rc2 = sound_job.get();
  return rc != 0 || rc2 != 0 ? 1 : 0;
}
