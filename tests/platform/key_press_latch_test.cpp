#include "platform/key_press_latch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace kirinuma::platform {
namespace {

// What the game reads of one key in each of a few passes, each pass reading
// it twice (as the F keys' press and release phases do), with the key's
// real state beside the latch as the platform combines them.
struct Pass {
  bool pressed_before;  // a press arrived before this pass's head
  bool down;            // the key is down while the pass reads it
  bool seen;            // what both reads of the pass must answer
};

struct Case {
  const char* name;
  std::vector<Pass> passes;
};

TEST(KeyPressLatchTest, ATapCountsAsHeldForExactlyOnePass) {
  const Case cases[] = {
      // Pressed and released between two passes: held for one whole pass.
      {"tap", {{true, false, true}, {false, false, false}, {false, false, false}}},
      // Held through three passes: held exactly while down, no extra pass.
      {"hold",
       {{true, true, true}, {false, true, true}, {false, true, true}, {false, false, false}}},
      // Two taps in a row are two passes held.
      {"two taps", {{true, false, true}, {true, false, true}, {false, false, false}}},
      // Nothing pressed, nothing seen.
      {"idle", {{false, false, false}, {false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyPressLatch latch;
    for (size_t i = 0; i < c.passes.size(); ++i) {
      SCOPED_TRACE(i);
      const Pass& p = c.passes[i];
      latch.NextPass();
      if (p.pressed_before) latch.Pressed(key::kUp);
      for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(latch.Read(key::kUp) || p.down, p.seen);
      }
    }
  }
}

TEST(KeyPressLatchTest, APressWaitsForThePassThatReadsItsKey) {
  KeyPressLatch latch;
  latch.Pressed(key::kF1 + 4);
  // Passes that read other keys only leave the press standing.
  for (int pass = 0; pass < 3; ++pass) {
    latch.NextPass();
    EXPECT_FALSE(latch.Read(key::kF1));
  }
  latch.NextPass();
  EXPECT_TRUE(latch.Read(key::kF1 + 4));
  EXPECT_TRUE(latch.Read(key::kF1 + 4));  // the whole pass
  latch.NextPass();
  EXPECT_FALSE(latch.Read(key::kF1 + 4));
}

TEST(KeyPressLatchTest, APressDuringAPassCountsInThatPassAndTheNextReadsNothing) {
  KeyPressLatch latch;
  latch.NextPass();
  EXPECT_FALSE(latch.Read(key::kSpace));
  latch.Pressed(key::kSpace);  // arrived while the pass ran (a mode change pumps)
  EXPECT_TRUE(latch.Read(key::kSpace));
  latch.NextPass();
  EXPECT_FALSE(latch.Read(key::kSpace));
}

TEST(KeyPressLatchTest, ClearForgetsEveryPressAndOddCodesAreNoKeys) {
  KeyPressLatch latch;
  latch.Pressed(key::kLeft);
  latch.Pressed(key::kRight);
  latch.Clear();
  EXPECT_FALSE(latch.Read(key::kLeft));
  EXPECT_FALSE(latch.Read(key::kRight));
  latch.Pressed(-1);
  latch.Pressed(256);
  EXPECT_FALSE(latch.Read(-1));
  EXPECT_FALSE(latch.Read(256));
}

}  // namespace
}  // namespace kirinuma::platform
