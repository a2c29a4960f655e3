// kirinuma-soak: plays whole games under autoplay through the game's own pass
// and step code, on the scripted platform with a seeded generator and a
// simulated clock, no window and no drawing, and checks every game.
//
//   kirinuma-soak [--setting 1..7] [--games N] [--seed N] [--timing]
//
// Prints "setting=S games=G bigs=B in=I out=O rate=R" (games counts every
// game played, the BIG's included; rate is OUT x 100 / IN). Exits 1 at the
// first failed check, with the reason on stderr; 2 on a bad option. --help
// tells the options.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "common/command_line.h"
#include "game_checks.h"
#include "presentation/main_loop.h"
#include "soak_platform.h"

namespace {

namespace tools = kirinuma::tools;

struct Options {
  int setting = 0;  // 0: as drawn at the start
  long long games = 10000;
  unsigned seed = 1;
  bool timing = false;
};

constexpr char kProgram[] = "kirinuma-soak";
constexpr char kUsage[] =
    "usage: kirinuma-soak [--setting 1..7] [--games N] [--seed N] [--timing]\n"
    "\n"
    "Plays whole games headless under autoplay, through the game's own pass and\n"
    "step code on the scripted platform (seeded generator, simulated clock, no\n"
    "window), and checks every game.\n"
    "\n"
    "  --setting S  the machine's setting, 1 to 7 (default: drawn at the start,\n"
    "               as the game draws it)\n"
    "  --games N    games to play, 1 to 1000000000, the BIG's games included\n"
    "               (default 10000)\n"
    "  --seed N     seed of the generator, 0 to 4294967295 (default 1)\n"
    "  --timing     also print steps, passes, seconds and steps per second on\n"
    "               standard error\n"
    "  -h, --help   this help\n"
    "\n"
    "Prints \"setting=S games=G bigs=B in=I out=O rate=R\" (rate is OUT x 100 / IN).\n"
    "Exit code: 0 when every check held, 1 at the first failed check (the reason\n"
    "on standard error), 2 for a mistake on the command line.\n";

enum OptionId { kSetting = 256, kGames, kSeed, kTiming };

// Nothing when the soak is to run; otherwise the exit code to end with.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  const std::vector<tools::OptionSpec> specs = {
      {"setting", kSetting, "a whole number from 1 to 7"},
      {"games", kGames, "a whole number from 1 to 1000000000"},
      {"seed", kSeed, "a whole number from 0 to 4294967295"},
      {"timing", kTiming, nullptr},
  };
  auto take = [&](int id, const char* value) {
    long long v = 0;
    switch (id) {
      case kSetting:
        if (!tools::WholeNumberIn(value, 1, 7, &v)) return false;
        o.setting = static_cast<int>(v);
        return true;
      case kGames:
        return tools::WholeNumberIn(value, 1, 1'000'000'000, &o.games);
      case kSeed:
        if (!tools::WholeNumberIn(value, 0, 0xFFFFFFFFLL, &v)) return false;
        o.seed = static_cast<unsigned>(v);
        return true;
      case kTiming:
        o.timing = true;
        return true;
    }
    return false;
  };
  return tools::ParseCommandLine(argc, argv, kProgram, kUsage, specs, take);
}

constexpr int kPurchasePrice = 1000;
constexpr int kMoneyTopUp = 100000;

}  // namespace

int main(int argc, char** argv) {
  using namespace kirinuma;
  Options options;
  if (const std::optional<int> done = ParseOptions(argc, argv, options)) return *done;

  soak::SoakPlatform platform;
  platform.record = false;
  platform.SeedRandom(options.seed);

  auto game = std::make_unique<presentation::Game>();
  presentation::SetUpGame(*game, platform);
  machine::MachineState& s = game->machine.state;
  if (options.setting != 0) s.Setting = options.setting;
  game->controls.AutoPlay = 1;

  soak::GameChecks checks(*game, platform);
  const auto began = std::chrono::steady_clock::now();
  for (;;) {
    if (!presentation::RunPass(*game, platform)) {
      std::fprintf(stderr, "kirinuma-soak: the main loop ended by itself\n");
      return 1;
    }
    if (!checks.AfterPass(*game)) {
      std::fprintf(stderr, "kirinuma-soak: seed %u: %s\n", options.seed, checks.Failure().c_str());
      return 1;
    }
    if (checks.games() >= options.games && game->machine.reels.ReelsSpinning == 0 &&
        game->machine.lever.LeverAccepted == 0) {
      break;
    }
    // An empty purse would stop autoplay; the soak keeps it buying.
    if (s.Money < kPurchasePrice && s.Credit <= 2 && s.PurchaseRunning == 0) {
      s.Money += kMoneyTopUp;
      checks.AddMoney(kMoneyTopUp);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!checks.CheckCredit(*game)) {
    std::fprintf(stderr, "kirinuma-soak: seed %u: %s\n", options.seed, checks.Failure().c_str());
    return 1;
  }

  const long long in = s.CoinsIn, out = s.CoinsOut;
  const long long hundredths = in == 0 ? 0 : out * 10000 / in;
  std::printf("setting=%d games=%lld bigs=%d in=%lld out=%lld rate=%lld.%02lld\n", s.Setting,
              static_cast<long long>(checks.games()), s.BigCount, in, out, hundredths / 100,
              hundredths % 100);
  if (options.timing) {
    const long long steps = game->loop.StepsRun;
    std::fprintf(stderr, "steps=%lld passes=%lld seconds=%.3f steps_per_second=%.0f\n", steps,
                 static_cast<long long>(game->loop.Passes), seconds, steps / seconds);
  }
  presentation::CleanUpGame(*game, platform);
  return 0;
}
