#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <vector>

namespace kirinuma::platform {
namespace {

// Hands out scripted raw 32-bit outputs and counts how many were taken.
struct ScriptedRaw {
  std::deque<std::uint32_t> values;
  int taken = 0;
  std::uint32_t operator()() {
    ++taken;
    std::uint32_t v = values.front();
    values.pop_front();
    return v;
  }
};

TEST(RandomSource, FollowsTheStandardMt19937Sequence) {
  // The default seed's first raw output is fixed by the standard:
  // 3499211612. With 2^31 outcomes the mapping keeps its low 31 bits.
  RandomSource source(5489u);
  EXPECT_EQ(source.UpTo(INT_MAX), 3499211612 - (1LL << 31));
  // Same seed, same draws: the game's runs are reproducible from a seed.
  RandomSource a(12345u), b(12345u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.UpTo(1000), b.UpTo(1000));
}

TEST(RandomSource, StaysWithinBounds) {
  RandomSource source(7u);
  for (int n : {0, 1, 2, 10, 100, 300, 1000, 10000, INT_MAX}) {
    SCOPED_TRACE(n);
    int lowest = INT_MAX, highest = -1;
    for (int i = 0; i < 20000; ++i) {
      const int v = source.UpTo(n);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, n);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    if (n <= 10) {
      EXPECT_EQ(lowest, 0);
      EXPECT_EQ(highest, n);  // both ends are reachable
    }
  }
}

TEST(RandomSource, NegativeBoundGivesZeroWithoutDrawing) {
  ScriptedRaw raw{{1, 2, 3}};
  EXPECT_EQ(MapRawUpTo(-5, raw), 0);
  EXPECT_EQ(MapRawUpTo(0, raw), 0);
  EXPECT_EQ(raw.taken, 0);
}

TEST(RandomSource, RejectsTheBiasedTailAndDrawsAgain) {
  // Three outcomes: 2^32 = 3 * 1431655765 + 1, so only the very top raw
  // value would favour 0 and is drawn again.
  ScriptedRaw three{{0xFFFFFFFFu, 0xFFFFFFFEu}};
  EXPECT_EQ(MapRawUpTo(2, three), 0xFFFFFFFEu % 3);
  EXPECT_EQ(three.taken, 2);

  // 1001 outcomes: the accepted stretch ends at 4294967296 / 1001 * 1001.
  const std::uint32_t limit = static_cast<std::uint32_t>((1ULL << 32) / 1001 * 1001);
  ScriptedRaw thousand{{limit, 0xFFFFFFFFu, limit - 1}};
  EXPECT_EQ(MapRawUpTo(1000, thousand), static_cast<int>((limit - 1) % 1001));
  EXPECT_EQ(thousand.taken, 3);

  // A power of two divides 2^32 and never rejects.
  ScriptedRaw eight{{0xFFFFFFFFu}};
  EXPECT_EQ(MapRawUpTo(7, eight), 7);
  EXPECT_EQ(eight.taken, 1);
}

// Pearson's chi-square over every outcome; the bound is the 99.9 % point
// for the degrees of freedom (approximated for the large ones), so a fixed
// seed passing it says the mapping is not skewed.
double ChiSquare(int n, int draws, std::uint32_t seed) {
  RandomSource source(seed);
  std::vector<int> counts(n + 1);
  for (int i = 0; i < draws; ++i) ++counts[source.UpTo(n)];
  const double expected = static_cast<double>(draws) / (n + 1);
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST(RandomSource, DrawsAreUniform) {
  struct Case {
    int n;
    double bound;  // 99.9 % point of chi-square with n degrees of freedom
  };
  for (const Case c : {Case{1, 10.83}, Case{10, 29.59}, Case{100, 149.4}, Case{1000, 1143.9}}) {
    SCOPED_TRACE(c.n);
    EXPECT_LT(ChiSquare(c.n, (c.n + 1) * 200, 20261218u), c.bound);
  }
}

}  // namespace
}  // namespace kirinuma::platform
