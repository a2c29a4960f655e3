// The game's own asset table against what the build generated: every file the
// game will ask for is there, under the exact name, and decodes. This keeps the
// generator and the game from drifting apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/image_decode.h"
#include "platform/sound_decode.h"
#include "presentation/asset_table.h"

namespace kirinuma {
namespace {

std::string GameFile(std::string_view path) {
  const char* dir = std::getenv("KIRINUMA_GAME_DIR");
  return std::string(dir ? dir : ".") + "/" + std::string(path);
}

TEST(GameAssetTable, EveryPictureTheGameLoadsWasGenerated) {
  for (const presentation::AssetEntry& e : presentation::kPictureTable) {
    platform::DecodedImage image;
    std::string error;
    const std::string file = GameFile(e.path);
    EXPECT_TRUE(platform::DecodeImageFile(file.c_str(), &image, &error)) << file << ": " << error;
  }
}

TEST(GameAssetTable, EverySoundTheGameLoadsWasGenerated) {
  for (const presentation::AssetEntry& e : presentation::kSoundTable) {
    platform::DecodedSound sound;
    std::string error;
    const std::string file = GameFile(e.path);
    EXPECT_TRUE(platform::DecodeSoundFile(file.c_str(), &sound, &error)) << file << ": " << error;
    EXPECT_GT(sound.samples.size(), 0u) << file;
  }
}

}  // namespace
}  // namespace kirinuma
