// Listening in numbers: every sound goes through the game's real sound path
// (the platform's loader and mixer on an SDL audio device) into SDL's disk
// audio driver, and sox measures what came out: how long it was heard, how
// loud, and that it never clipped. The driver writes into a pipe that this
// test reads, so the device runs exactly as fast as the test listens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/sound_table.h"
#include "platform/audio.h"
#include "platform/sound_decode.h"

namespace kirinuma::testing::sounds {
namespace {

namespace fs = std::filesystem;

constexpr int kPlayOnce = 1, kPlayLoop = 3;
constexpr std::size_t kBytesPerSecond = 44100 * 4;
// What the device may have mixed ahead of the reader: the pipe and a buffer.
constexpr std::size_t kInFlight = 160 * 1024;

struct Heard {
  double seconds = 0, rms = 0, peak = 0;
};

// sox's view of a capture: leading silence and every silence longer than
// 0.1 s dropped, then the length, RMS and peak of what is left.
bool Measure(const fs::path& raw, Heard* heard) {
  std::string command = "sox -t raw -r 44100 -e signed -b 16 -c 2 '" + raw.string() +
                        "' -n silence 1 0.01 0.5% -1 0.1 0.5% stat 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char line[256];
  int found = 0;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s = line;
    auto value = [&] { return std::atof(s.c_str() + s.find(':') + 1); };
    if (s.rfind("Length (seconds):", 0) == 0) heard->seconds = value(), ++found;
    if (s.rfind("RMS     amplitude:", 0) == 0) heard->rms = value(), ++found;
    if (s.rfind("Maximum amplitude:", 0) == 0) heard->peak = value(), ++found;
  }
  return ::pclose(pipe) == 0 && found == 3;
}

// The byte at which the first sample that is not silence (from `from` on)
// starts, or npos.
std::size_t FirstSoundAt(const std::vector<char>& capture, std::size_t from) {
  for (std::size_t i = from & ~std::size_t{1}; i + 1 < capture.size(); i += 2) {
    if (capture[i] != 0 || capture[i + 1] != 0) return i & ~std::size_t{3};
  }
  return std::string::npos;
}

class Listener {
 public:
  explicit Listener(int fd) : fd_(fd) {}
  // Takes n bytes of the device's output.
  void Take(std::size_t n, std::vector<char>* into) {
    std::vector<char> buffer(16384);
    while (n > 0) {
      ssize_t got = ::read(fd_, buffer.data(), std::min(n, buffer.size()));
      if (got <= 0) return;
      if (into) into->insert(into->end(), buffer.begin(), buffer.begin() + got);
      n -= static_cast<std::size_t>(got);
    }
  }

 private:
  int fd_;
};

TEST(SoundsHeard, EverySoundIsHeardThroughTheRealMixer) {
  if (SoundDir().empty()) GTEST_SKIP() << "KIRINUMA_GAME_DIR is not set";
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sox";
  fs::path dir = fs::path(::testing::TempDir()) / ("sounds-heard-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path fifo = dir / "device.raw";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  platform::Audio audio;
  if (audio.Open() != 0) {
    ::close(fd);
    fs::remove_all(dir);
    GTEST_SKIP() << "SDL's disk audio driver is not available";
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Listener listener(fd);

  for (const SoundFile& f : Table()) {
    SCOPED_TRACE(f.name);
    std::string path = SoundDir() + f.name;
    platform::DecodedSound decoded;
    std::string error;
    ASSERT_TRUE(platform::DecodeSoundFile(path.c_str(), &decoded, &error)) << error;
    const double length = static_cast<double>(decoded.samples.size()) / 2 / 44100;
    int sound = audio.LoadSoundFile(path.c_str());
    ASSERT_GE(sound, 0);
    listener.Take(kInFlight, nullptr);  // the silence mixed before the start

    std::vector<char> capture;
    double expected = length;
    if (f.loop) {
      // One and a half turns, so the join is crossed while we listen.
      ASSERT_EQ(audio.StartSound(sound, kPlayLoop, 1), 0);
      std::size_t bytes =
          static_cast<std::size_t>(1.5 * length * kBytesPerSecond) & ~std::size_t{3};
      // Counted from the sound's first sample: on a busy machine the device
      // may have mixed more silence ahead than kInFlight before the start.
      // Bounded, so a loop never heard fails on its length instead of hanging.
      std::size_t start = std::string::npos;
      while (start == std::string::npos ? capture.size() < bytes + 2 * kInFlight
                                        : capture.size() - start < bytes) {
        const std::size_t before = capture.size();
        listener.Take(std::min<std::size_t>(16384, bytes), &capture);
        if (capture.size() == before) break;  // the device has gone
        if (start == std::string::npos) start = FirstSoundAt(capture, before);
      }
      audio.HaltSound(sound);
      expected = 1.5 * length;
    } else {
      ASSERT_EQ(audio.StartSound(sound, kPlayOnce, 1), 0);
      // Bounded, so a sound that never ends fails on its length instead of hanging.
      const std::size_t most = static_cast<std::size_t>((length + 2) * kBytesPerSecond);
      while (audio.QuerySoundPlaying(sound) == 1 && capture.size() < most)
        listener.Take(4096, &capture);
    }
    listener.Take(kInFlight, &capture);
    fs::path raw = dir / "capture.raw";
    std::ofstream(raw, std::ios::binary)
        .write(capture.data(), static_cast<std::streamsize>(capture.size()));

    Heard heard;
    ASSERT_TRUE(Measure(raw, &heard));
    std::printf("heard %-22s %6.2f s of %6.2f s, RMS %5.1f dBFS, peak %5.1f dBFS\n", f.name,
                heard.seconds, expected, 20 * std::log10(heard.rms), 20 * std::log10(heard.peak));
    // Heard for about as long as it lasts: a quiet ring-out may fall under
    // sox's threshold, a gap in a loop would be cut out; a loop plays on for
    // what the device had mixed ahead when it was halted.
    EXPECT_GE(heard.seconds, f.loop ? 0.95 * expected : 0.5 * expected);
    EXPECT_LE(heard.seconds,
              expected + (f.loop ? kInFlight / double(kBytesPerSecond) + 0.05 : 0.05));
    EXPECT_GT(heard.rms, 0.02) << "too quiet to be heard";
    EXPECT_LE(heard.peak, 0.892) << "above -1 dBFS";
  }

  // The device thread may sit in a write to the pipe; keep reading until it
  // has closed its end.
  std::thread drain([fd] {
    char buffer[65536];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
  });
  audio.Close();
  drain.join();
  ::close(fd);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kirinuma::testing::sounds
