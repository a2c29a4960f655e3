// kirinuma-soak: plays whole games under autoplay through the game's own pass
// and step code, on the scripted platform with a seeded generator and a
// simulated clock, no window and no drawing, and checks every game.
//
//   kirinuma-soak [--setting 1..7] [--games N] [--seed N] [--timing]
//
// Prints "setting=S games=G bigs=B in=I out=O rate=R" (games counts every
// game played, the BIG's included; rate is OUT x 100 / IN). Exits 1 at the
// first failed check, with the reason on stderr; 2 on a bad option.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game_checks.h"
#include "presentation/main_loop.h"
#include "soak_platform.h"

namespace {

struct Options {
  int setting = 0;  // 0: as drawn at the start
  long long games = 10000;
  unsigned seed = 1;
  bool timing = false;
};

bool ParseNumber(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    long long v = 0;
    if (std::strcmp(a, "--timing") == 0) {
      o.timing = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (std::strcmp(a, "--setting") == 0 && ParseNumber(value, 1, 7, v)) {
      o.setting = static_cast<int>(v);
    } else if (std::strcmp(a, "--games") == 0 && ParseNumber(value, 1, 1'000'000'000, v)) {
      o.games = v;
    } else if (std::strcmp(a, "--seed") == 0 && ParseNumber(value, 0, 0xFFFFFFFFLL, v)) {
      o.seed = static_cast<unsigned>(v);
    } else {
      return false;
    }
  }
  return true;
}

constexpr int kPurchasePrice = 1000;
constexpr int kMoneyTopUp = 100000;

}  // namespace

int main(int argc, char** argv) {
  using namespace kirinuma;
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: kirinuma-soak [--setting 1..7] [--games N] [--seed N] [--timing]\n");
    return 2;
  }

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
