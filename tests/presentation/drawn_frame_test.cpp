// Frames drawn on the real screen with the generated pictures.
#include <gtest/gtest.h>

#include <string>

#include "platform/image_decode.h"
#include "support/drawn_game.h"

namespace kirinuma::presentation {
namespace {

TEST(DrawnFrame, TheFirstPassShowsTheCabinetPictureOnTheRealScreen) {
  testing::DrawnGame drawn;
  drawn.platform.SeedRandom(5);
  ASSERT_TRUE(drawn.SetUp()) << drawn.error();
  ASSERT_TRUE(drawn.Pass());

  platform::DecodedImage wak;
  std::string error;
  const std::string path = testing::GameFolder() + "/img/dai/nuvo/wak.bmp";
  ASSERT_TRUE(platform::DecodeImageFile(path.c_str(), &wak, &error)) << error;
  // The strip between the data panel and the display window is the cabinet's
  // own: nothing else is drawn there.
  for (int y = 95; y < 112; ++y) {
    for (int x = 100; x < 540; ++x) {
      ASSERT_EQ(drawn.PixelAt(x, y), wak.pixels[y * 640 + x]) << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace kirinuma::presentation
