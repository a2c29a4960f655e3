// The inputs the loader fuzzers once found faults with (tests/fuzz_findings/,
// one folder per loader), each replayed through the loader the way the
// program reads a file: refused with a reason, or taken as a sane sound or
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/sound_decode.h"
#include "platform/sound_decoders.h"

namespace kirinuma::platform {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Findings(const char* loader) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(KIRINUMA_FUZZ_FINDINGS_DIR) / loader;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzFindings, SoundsAreRefusedWithAReasonOrSane) {
  int replayed = 0;
  for (const char* loader : {"wave", "ogg", "mp3"}) {
    for (const fs::path& file : Findings(loader)) {
      SCOPED_TRACE(file.string());
      DecodedSound sound;
      std::string error;
      if (DecodeSoundFile(file.c_str(), &sound, &error)) {
        EXPECT_TRUE(detail::RateAndChannelsTaken(sound.rate, sound.channels));
        ASSERT_FALSE(sound.samples.empty());
        EXPECT_EQ(sound.samples.size() % sound.channels, 0u);
        EXPECT_FALSE(detail::LongerThanTaken(sound.samples.size() / sound.channels, sound.rate));
      } else {
        EXPECT_FALSE(error.empty());
      }
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no findings under " << KIRINUMA_FUZZ_FINDINGS_DIR;
}

// The picture fuzzer reads its input as the picture and as its mask.
TEST(FuzzFindings, PicturesAreRefusedWithAReasonOrWhole) {
  const fs::path dir =
      fs::temp_directory_path() / ("kirinuma-findings-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const fs::path& file : Findings("image")) {
    SCOPED_TRACE(file.string());
    fs::copy_file(file, dir / "p.bmp", fs::copy_options::overwrite_existing);
    fs::copy_file(file, dir / "p_a.bmp", fs::copy_options::overwrite_existing);
    DecodedImage image;
    std::string error;
    if (DecodeImageFile((dir / "p.bmp").c_str(), &image, &error)) {
      EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
      EXPECT_LE(image.pixels.size(), static_cast<size_t>(kMaxPicturePixels));
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kirinuma::platform
