// The real program up to its first game frame: exactly what main() runs, on
// the real SdlPlatform, ending the process right after the first present that
// follows the loading picture, so that a timing of the whole process from
// outside is exec to first frame. `--threads N` sets the decoding threads
// (0: each file decoded at its load, as with no pool). Prints, for
// bench/startup.sh:
//   first_frame_ms=  time from main() to that present
//   vmhwm_kb=        the process's peak resident memory at that moment
//   payload_bytes=   what the loaded pictures and sounds hold
//   vmrss_kb=        its resident memory then
// Run it in the game folder.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sdl_platform.h"
#include "startup/program_entry.h"

namespace {

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:").
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string name(field);
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  return -1;
}

class FirstFramePlatform : public kirinuma::platform::SdlPlatform {
 public:
  explicit FirstFramePlatform(std::chrono::steady_clock::time_point start) : start_(start) {}

  int PresentFrame() override {
    const int result = SdlPlatform::PresentFrame();
    // The first present shows the loading picture; the second the game.
    if (++presents_ == 2) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
              .count();
      std::printf("first_frame_ms=%.1f vmhwm_kb=%ld payload_bytes=%lld vmrss_kb=%ld\n", ms,
                  StatusKb("VmHWM:"), static_cast<long long>(PayloadBytes()), StatusKb("VmRSS:"));
      std::fflush(stdout);
      _exit(0);
    }
    return result;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  int presents_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  FirstFramePlatform platform(std::chrono::steady_clock::now());
  if (argc == 3 && std::strcmp(argv[1], "--threads") == 0)
    platform.SetDecodeThreads(std::atoi(argv[2]));
  return kirinuma::startup::RunProgram(platform);
}
