// A picture's size read from its header, and the cap that refuses a hostile
// size before the decoders allocate by it.
#include "platform/picture_header.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "support/picture_fixtures.h"
#include "support/scratch_folder.h"

namespace kirinuma::platform {
namespace {

namespace picture = testing::picture;
using picture::Bytes;

const picture::Colours kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0xFF0000};

bool ReadHeader(const Bytes& bytes, PictureHeader* header, std::string* reason) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool ok = ReadPictureHeader(rw, header, reason);
  EXPECT_EQ(SDL_RWtell(rw), 0) << "the header reader leaves the file where it found it";
  SDL_RWclose(rw);
  return ok;
}

class PictureHeaderTest : public testing::ScratchFolder {
 protected:
  PictureHeaderTest() : ScratchFolder("kirinuma_headers_") {}
};

// The header's size is the decoder's size, for every BMP header the decoder
// reads and either row order, for PNG and for JPEG.
TEST_F(PictureHeaderTest, TheHeaderGivesTheSizeTheDecoderFinds) {
  struct Case {
    std::string label;
    Bytes bytes;
    PictureFormat format;
    int width, height;
  };
  std::vector<Case> cases;
  for (unsigned size : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    cases.push_back({"BMP header " + std::to_string(size),
                     picture::BmpWithHeader(size, 3, 2, kColours), PictureFormat::kBmp, 3, 2});
    if (size != 12)
      cases.push_back({"BMP header " + std::to_string(size) + " top-down",
                       picture::BmpWithHeader(size, 3, 2, kColours, true), PictureFormat::kBmp, 3,
                       2});
  }
  cases.push_back({"BMP RLE8", picture::RleBmp8(3, 2, kColours), PictureFormat::kBmp, 3, 2});
  cases.push_back({"PNG", picture::Png(3, 2, kColours), PictureFormat::kPng, 3, 2});
  const picture::Colours grey(17 * 9, 0x808080);
  Bytes jpeg = picture::Jpeg(17, 9, grey);
  ASSERT_FALSE(jpeg.empty());
  cases.push_back({"JPEG", jpeg, PictureFormat::kJpeg, 17, 9});
  // What libjpeg steps over before the frame header: a comment, fill bytes,
  // stray bytes between segments, a restart marker, 0xFF 0x00.
  Bytes padded(jpeg.begin(), jpeg.begin() + 2);
  padded.insert(padded.end(), {0xFF, 0xFE, 0x00, 0x06, 'h',  0xFF, 0xC0, 'i',  0xFF, 0xFF,
                               0xFF, 0xFE, 0x00, 0x02, 0x12, 0x34, 0xFF, 0x00, 0xFF, 0xD3});
  padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
  cases.push_back(
      {"JPEG with segments and stray bytes before its frame", padded, PictureFormat::kJpeg, 17, 9});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureHeader header;
    std::string reason;
    ASSERT_TRUE(ReadHeader(c.bytes, &header, &reason)) << reason;
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    const std::string path = Write("picture", c.bytes);
    DecodedImage image;
    ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, &reason)) << reason;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    if (c.format != PictureFormat::kJpeg) {
      std::vector<std::uint16_t> expected;
      for (std::uint32_t rgb : kColours)
        expected.push_back(PackRgb565(rgb >> 16, (rgb >> 8) & 255, rgb & 255));
      EXPECT_EQ(image.pixels, expected);
    }
  }
}

TEST_F(PictureHeaderTest, TheCapLiesBetweenTwoSizes) {
  // Header and a few bytes of rows only: the capped one is refused by its
  // header, the other passes the cap and fails in the decoder.
  auto claim = [](unsigned w, unsigned h) {
    Bytes b = picture::Bmp(24, 1, 1, {0xFF0000});
    picture::SetLe32(b, 18, w);
    picture::SetLe32(b, 22, h);
    return b;
  };
  std::string reason;
  DecodedImage image;
  EXPECT_FALSE(DecodeImageFile(Write("over.bmp", claim(4096, 4097)).c_str(), &image, &reason));
  EXPECT_EQ(reason, "picture too large: 4096 x 4097");
  EXPECT_FALSE(DecodeImageFile(Write("at.bmp", claim(4096, 4096)).c_str(), &image, &reason));
  EXPECT_EQ(reason.rfind("damaged picture: ", 0), 0u) << reason;
  static_assert(kMaxPicturePixels == 4096LL * 4096);
}

struct ChildDecode {
  bool finished = false;  // exited rather than killed
  bool decoded = false;
  std::string reason;
  long peak_kb = 0;  // the child's peak resident memory
  double seconds = 0;
};

// Decodes in a child process, whose peak memory is its own.
ChildDecode DecodeInChild(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(30);  // a regression must not hold the suite for minutes
    DecodedImage image;
    std::string error;
    const std::string message = (DecodeImageFile(path.c_str(), &image, &error) ? "1" : "0") + error;
    const ssize_t written = write(fds[1], message.data(), message.size());
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ChildDecode result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !message.empty();
  if (result.finished) {
    result.decoded = message[0] == '1';
    result.reason = message.substr(1);
  }
  result.peak_kb = usage.ru_maxrss;
  return result;
}

// A few bytes once made the game allocate gigabytes for a minute before it
// failed: each of these claims a size in its header that is refused before
// anything is allocated.
TEST_F(PictureHeaderTest, HostileSizesAreRefusedWithoutTheirMemory) {
  Bytes os2_1bit = {'B', 'M'};  // 58 bytes: file header, OS/2 header, 2 colours, 26 bytes
  picture::Put32(os2_1bit, 58);
  picture::Put32(os2_1bit, 0);
  picture::Put32(os2_1bit, 14 + 12 + 6);
  picture::Put32(os2_1bit, 12);
  for (unsigned v : {65535u, 65535u, 1u, 1u}) picture::Put16(os2_1bit, v);
  os2_1bit.insert(os2_1bit.end(), {0, 0, 0, 255, 255, 255});
  os2_1bit.resize(58, 0x55);
  Bytes os2_24bit = picture::BmpWithHeader(12, 3, 3, picture::Colours(9, 0x336699));
  os2_24bit[18] = os2_24bit[19] = os2_24bit[20] = os2_24bit[21] = 0xFF;
  Bytes bmp_32bit = picture::Bmp(32, 2, 1, {0xFF0000, 0x00FF00});  // 62 bytes
  picture::SetLe32(bmp_32bit, 18, 32768);
  picture::SetLe32(bmp_32bit, 22, 32768);
  Bytes png = picture::Png(1, 1, {0xFF0000});
  picture::SetPngSize(png, 32768, 32768);
  Bytes jpeg = picture::Jpeg(16, 16, picture::Colours(256, 0x204080));
  picture::SetJpegSize(jpeg, 40000, 40000);

  struct Case {
    const char* name;
    const Bytes& bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"os2_1bit.bmp", os2_1bit, "picture too large: 65535 x 65535"},
      {"os2_24bit.bmp", os2_24bit, "picture too large: 65535 x 65535"},
      {"bmp_32bit.bmp", bmp_32bit, "picture too large: 32768 x 32768"},
      {"header.png", png, "picture too large: 32768 x 32768"},
      {"size.jpg", jpeg, "picture too large: 40000 x 40000"},
  };
  const ChildDecode reference =
      DecodeInChild(Write("small.bmp", picture::BmpWithHeader(40, 3, 2, kColours)));
  ASSERT_TRUE(reference.finished && reference.decoded) << reference.reason;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildDecode run = DecodeInChild(Write(c.name, c.bytes));
    ASSERT_TRUE(run.finished) << "the decoder was killed or hung";
    EXPECT_FALSE(run.decoded);
    EXPECT_EQ(run.reason, c.reason);
    // A picture of the claimed size would take gigabytes.
    EXPECT_LT(run.peak_kb - reference.peak_kb, 16 * 1024)
        << c.bytes.size() << " bytes: peak " << run.peak_kb << " KiB against " << reference.peak_kb
        << " KiB for a 3 x 2 picture";
    std::printf(
        "%-14s %4zu bytes: refused in %.3f s, peak %ld KiB (3 x 2 picture: %.3f s, %ld KiB)\n",
        c.name, c.bytes.size(), run.seconds, run.peak_kb, reference.seconds, reference.peak_kb);
  }
}

}  // namespace
}  // namespace kirinuma::platform
