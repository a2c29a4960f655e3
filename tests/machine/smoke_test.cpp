/*
 * Starts the reels of a fresh Machine and checks the spinning flag, the arming and the last key.
 */
#include <gtest/gtest.h>

#include "machine/reel_motion.h"

namespace kirinuma::machine {
namespace {

TEST(ReelStart, StartReelsArmsTheStopKeys) {
  Machine m;
  StartReels(m);
  EXPECT_EQ(m.reels.ReelsSpinning, 1);
  EXPECT_EQ(m.lever.StopButtonArming, 1);
  EXPECT_EQ(m.lever.StopKeyReady[2], 1);
}

}  // namespace
}  // namespace kirinuma::machine
