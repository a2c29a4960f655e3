// The kirinuma program itself, run as a player runs it: started in the game
// folder on an X server of the test's own, driven by keys sent through the
// server, heard through SDL's disk audio driver, seen by screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "x_session.h"
// After Xlib.
#include <X11/Xutil.h>

namespace kirinuma::e2e {
namespace {

namespace fs = std::filesystem;

const char kTitle[] = "ポムリケ オフライン 霧沼譚 Ver1.02";
// The program's audio: 16-bit stereo at 44.1 kHz.
constexpr int kAudioBytesPerSecond = 44'100 * 2 * 2;
// Under the sanitizers: the desktop's GL and D-Bus libraries keep memory to
// the end, which would turn a clean exit into a failed one.
const char kNoLeakCheck[] = "detect_leaks=0";
// The share of lit pixels that tells the machine is drawn: its cabinet
// fills nearly all of the window and 3/4 of the letterboxed full screen,
// while a window grown to full screen shows at most the old 640 x 480 of it
// (1/3) until its first frame.
constexpr double kDrawnShare = 0.6;
// Keys are read once a frame: each is held long enough to be seen.
constexpr auto kKeyHold = std::chrono::milliseconds(200);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the build put the program and its game folder (set by CMake).
std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A private scratch folder, removed at the end unless the test failed.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kirinuma-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    if (path_.empty()) return;
    if (::testing::Test::HasFailure()) {
      std::printf("kept for a look: %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Environment changes for the child: a value to set, or none to unset.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The program, running as a child with its output in files.
class Program {
 public:
  Program(const fs::path& scratch, const fs::path& working_dir, const EnvChanges& env)
      : out_(scratch / "stdout.txt"), err_(scratch / "stderr.txt") {
    const std::string program = FromEnvironment("KIRINUMA_PROGRAM");
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      if (chdir(working_dir.c_str()) != 0) _exit(126);
      for (const auto& [name, value] : env) {
        if (value)
          setenv(name.c_str(), value->c_str(), 1);
        else
          unsetenv(name.c_str());
      }
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0) _exit(126);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !Ended()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }

  // True once the program has ended (its status is then kept).
  bool Ended() {
    if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_ || pid_ <= 0;
  }
  bool Running() { return !Ended(); }

  // The exit code, or nullopt when it did not end in time or ended by a
  // signal.
  std::optional<int> Wait(std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto end = Clock::now() + timeout;
    while (!Ended() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended_) {
      std::printf("the program did not end within %lld s\n",
                  static_cast<long long>(timeout.count()));
      return std::nullopt;
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    std::printf("the program ended by signal %d\n", WTERMSIG(status_));
    return std::nullopt;
  }

  std::string StandardError() const { return ReadFile(err_); }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// --- What the X server says ------------------------------------------------

std::vector<unsigned long> WindowProperty(Display* x, Window w, const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1024, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data) {
    if (format == 32) {
      const auto* v = reinterpret_cast<unsigned long*>(data);
      out.assign(v, v + count);
    }
    XFree(data);
  }
  return out;
}

std::string WindowTitle(Display* x, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.width << "x" << s.height;
}

// The program's window as the window manager lists it, once it is shown.
Window ProgramWindow(Display* x, pid_t pid) {
  XSync(x, False);
  for (const unsigned long w :
       WindowProperty(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto owner = WindowProperty(x, w, "_NET_WM_PID", XA_CARDINAL);
    XWindowAttributes a{};
    if (owner.size() == 1 && static_cast<pid_t>(owner[0]) == pid &&
        XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable)
      return w;
  }
  return 0;
}

Size WindowSize(Display* x, Window w) {
  XWindowAttributes a{};
  XSync(x, False);
  if (!XGetWindowAttributes(x, w, &a)) return {};
  return {a.width, a.height};
}

bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 10'000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// A player's chord: Ctrl down first, the key held, Ctrl up last.
bool PressWithCtrl(const std::string& key) {
  bool ok = Xdotool("keydown Control_L");
  std::this_thread::sleep_for(kKeyHold);
  ok = Xdotool("keydown " + key) && ok;
  std::this_thread::sleep_for(kKeyHold);
  ok = Xdotool("keyup " + key) && ok;
  std::this_thread::sleep_for(kKeyHold);
  return Xdotool("keyup Control_L") && ok;
}

// A player presses the chord again when the machine did not react: keys are
// read once a frame, and a press made while the program loads its pictures
// (after a switch of the display) is not seen. Returns the presses it took,
// 0 when none worked.
int PressWithCtrlUntil(const std::string& key, const std::function<bool()>& reacted,
                       int attempts = 6) {
  for (int press = 1; press <= attempts; ++press) {
    if (!PressWithCtrl(key)) return 0;
    if (WaitFor(reacted, 5'000)) return press;
  }
  return 0;
}

// The bytes a process has read so far, from /proc; -1 when unknown.
long long BytesRead(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (in >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

// True when the process read little over the last moment: it is no longer
// loading files. Without /proc there is nothing to wait for.
bool ReadingSettled(pid_t pid) {
  const long long before = BytesRead(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const long long after = BytesRead(pid);
  return before < 0 || after < 0 || after - before < 256 * 1024;
}

// --- Pictures and sounds ---------------------------------------------------

bool Lit(unsigned char r, unsigned char g, unsigned char b) {
  return r > 16 || g > 16 || b > 16;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// Reads a binary PPM (P6, 8 bits a channel) as ImageMagick writes it.
std::optional<Picture> ReadPpm(const fs::path& path) {
  const std::string data = ReadFile(path);
  std::istringstream in(data);
  std::string magic;
  int max = 0;
  Picture p;
  in >> magic;
  auto skip_comments = [&] {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
  };
  skip_comments();
  in >> p.width;
  skip_comments();
  in >> p.height;
  skip_comments();
  in >> max;
  if (magic != "P6" || max != 255 || p.width <= 0 || p.height <= 0) return std::nullopt;
  in.get();  // the one white space before the pixels
  const size_t size = static_cast<size_t>(p.width) * p.height * 3;
  const size_t at = static_cast<size_t>(in.tellg());
  if (data.size() < at + size) return std::nullopt;
  p.rgb.assign(data.begin() + at, data.begin() + at + size);
  return p;
}

// A picture file (BMP, PNG) as 8-bit RGB, through ImageMagick.
std::optional<Picture> PictureOf(const fs::path& file, const fs::path& ppm) {
  const std::string convert =
      "convert '" + file.string() + "' -depth 8 '" + ppm.string() + "' 2>&1";
  if (std::system(convert.c_str()) != 0) return std::nullopt;
  return ReadPpm(ppm);
}

// A screenshot of the window alone, through ImageMagick's import.
std::optional<Picture> Screenshot(Window w, const fs::path& ppm) {
  const std::string cmd =
      "import -depth 8 -window " + std::to_string(w) + " '" + ppm.string() + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  // A copy to look at, when asked for.
  const std::string keep = FromEnvironment("KIRINUMA_E2E_SCREENSHOTS");
  if (!keep.empty()) {
    const std::string name =
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".png");
    std::system(
        ("convert '" + ppm.string() + "' '" + (fs::path(keep) / name).string() + "'").c_str());
  }
  return ReadPpm(ppm);
}

double NonBlackShare(const Picture& p) {
  size_t lit = 0;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    if (Lit(p.rgb[i], p.rgb[i + 1], p.rgb[i + 2])) ++lit;
  return static_cast<double>(lit) / (static_cast<double>(p.width) * p.height);
}

// The same share read straight from the server, cheap enough to poll.
double NonBlackShareNow(Display* x, Window w) {
  const Size size = WindowSize(x, w);
  if (size.width <= 0 || size.height <= 0) return 0;
  XImage* image = XGetImage(x, w, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  size_t lit = 0;
  for (int py = 0; py < size.height; py += 4) {
    for (int px = 0; px < size.width; px += 4) {
      const unsigned long v = XGetPixel(image, px, py);
      if (Lit((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)) ++lit;
    }
  }
  XDestroyImage(image);
  return static_cast<double>(lit) / (((size.width + 3) / 4) * ((size.height + 3) / 4));
}

// Root mean square of 16-bit samples from byte `from` on, 1.0 at full scale.
double Rms(const std::string& samples, size_t from = 0) {
  from &= ~size_t{1};
  double sum = 0;
  size_t count = 0;
  for (size_t i = from; i + 1 < samples.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, samples.data() + i, 2);
    sum += static_cast<double>(s) * s;
    ++count;
  }
  return count ? std::sqrt(sum / count) / 32768.0 : 0.0;
}

// --- The fixture -------------------------------------------------------------

class ProgramTest : public SessionTest {
 protected:
  void SetUp() override {
    ASSERT_NE(FromEnvironment("KIRINUMA_PROGRAM"), "") << "run through ctest";
    ASSERT_NE(FromEnvironment("KIRINUMA_GAME_DIR"), "") << "run through ctest";
    ASSERT_FALSE(scratch_.path().empty());
    if (!skip_reason_.empty()) GTEST_SKIP() << "no X server for the program: " << skip_reason_;
    ASSERT_EQ(wm_error_, "");
    ASSERT_TRUE(OnPath("xdotool")) << "xdotool is not installed";
    x_ = XSession::current->x();
  }

  fs::path GameDir() const { return FromEnvironment("KIRINUMA_GAME_DIR"); }
  fs::path AudioFile() const { return scratch_.path() / "audio.raw"; }

  // Starts the program on our display, its sound going to a file.
  std::unique_ptr<Program> Start(const fs::path& working_dir) {
    return std::make_unique<Program>(scratch_.path(), working_dir,
                                     EnvChanges{{"DISPLAY", XSession::current->display_name()},
                                                {"LSAN_OPTIONS", kNoLeakCheck},
                                                {"WAYLAND_DISPLAY", std::nullopt},
                                                {"SDL_VIDEODRIVER", "x11"},
                                                {"SDL_AUDIODRIVER", "disk"},
                                                {"SDL_DISKAUDIOFILE", AudioFile().string()}});
  }

  // Waits for the program's window and gives it the focus, as a player's
  // click would.
  Window ShownWindow(Program& program) {
    Window w = 0;
    WaitFor([&] { return (w = ProgramWindow(x_, program.pid())) != 0 || !program.Running(); });
    if (w != 0) Focus(w);
    return w;
  }

  // Waits until the window shows the machine and the program has stopped
  // reading its files: the pictures and sounds are loaded and the game reads
  // its keys, once a frame, from then on. (After a switch of the display the
  // window may show the last frame while the program still loads.)
  bool WaitUntilDrawn(Program& program, Window w, const char* what) {
    const auto start = Clock::now();
    const bool drawn = WaitFor(
        [&] {
          return (NonBlackShareNow(x_, w) > kDrawnShare && ReadingSettled(program.pid())) ||
                 !program.Running();
        },
        60'000);
    std::printf("%s: drawn after %.1f s\n", what,
                std::chrono::duration<double>(Clock::now() - start).count());
    return drawn && program.Running();
  }

  // The cabinet picture alone, as the game folder holds it.
  std::optional<Picture> CabinetPicture() {
    return PictureOf(GameDir() / "img/dai/nuvo/wak.bmp", scratch_.path() / "wak.ppm");
  }

  // Quits as a player does; the program ends with 0.
  void QuitWithCtrlF3(Program& program) {
    EXPECT_NE(PressWithCtrlUntil("F3", [&] { return program.Ended(); }), 0);
    EXPECT_EQ(program.Wait(), 0) << program.StandardError();
  }

  void Focus(Window w) {
    const std::string id = std::to_string(w);
    Xdotool("mousemove --window " + id + " 320 240");
    Xdotool("windowfocus --sync " + id);
  }

  TempDir scratch_;
  Display* x_ = nullptr;
};

TEST_F(ProgramTest, AutoplayPlaysAndIsHeardThenCtrlF3Quits) {
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  EXPECT_EQ(WindowTitle(x_, w), kTitle);
  EXPECT_EQ(WindowSize(x_, w), (Size{640, 480}));
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();

  // What was written before autoplay does not count: the sounds that matter
  // are the bets, spins and stops it makes.
  std::error_code ignored;
  const size_t before = fs::exists(AudioFile()) ? fs::file_size(AudioFile(), ignored) : 0;
  ASSERT_TRUE(PressWithCtrl("F8"));
  std::this_thread::sleep_for(std::chrono::seconds(6));
  ASSERT_TRUE(program->Running()) << program->StandardError();

  const auto shot = Screenshot(w, scratch_.path() / "autoplay.ppm");
  ASSERT_TRUE(shot.has_value()) << "no screenshot";
  EXPECT_EQ((Size{shot->width, shot->height}), (Size{640, 480}));
  const double lit = NonBlackShare(*shot);
  std::printf("screenshot: %.1f%% of the pixels not black\n", 100 * lit);
  EXPECT_GT(lit, kDrawnShare) << "the window shows (nearly) nothing";

  QuitWithCtrlF3(*program);

  const std::string audio = ReadFile(AudioFile());
  const double seconds = static_cast<double>(audio.size()) / kAudioBytesPerSecond;
  const double rms = Rms(audio, before);
  std::printf("audio: %.1f s written, %.1f s before autoplay; RMS %.4f since, %.4f before\n",
              seconds, static_cast<double>(before) / kAudioBytesPerSecond, rms,
              Rms(audio.substr(0, before)));
  EXPECT_GE(seconds, 2.0) << "the audio device hardly ran";
  EXPECT_GT(rms, 0.005) << "autoplay was not heard";
}

// The display window's region of a 640 x 480 picture.
constexpr int kWindowLeft = 81, kWindowTop = 116, kWindowRight = 561, kWindowBottom = 371;

// The share of the display window's pixels that differ between two
// pictures by more than the loss of the screen's 16-bit colour.
double WindowDifference(const Picture& a, const Picture& b) {
  size_t differ = 0;
  for (int y = kWindowTop; y < kWindowBottom; ++y) {
    for (int x = kWindowLeft; x < kWindowRight; ++x) {
      const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a.rgb[at + c] - b.rgb[at + c]) > 8) {
          ++differ;
          break;
        }
      }
    }
  }
  return static_cast<double>(differ) /
         ((kWindowRight - kWindowLeft) * (kWindowBottom - kWindowTop));
}

TEST_F(ProgramTest, TheDisplayWindowMovesUnderAutoplay) {
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  ASSERT_TRUE(PressWithCtrl("F8"));
  std::this_thread::sleep_for(std::chrono::seconds(3));

  const auto first = Screenshot(w, scratch_.path() / "first.ppm");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto second = Screenshot(w, scratch_.path() / "second.ppm");
  ASSERT_TRUE(first && second) << "no screenshot";
  ASSERT_EQ((Size{first->width, first->height}), (Size{640, 480}));
  ASSERT_EQ((Size{second->width, second->height}), (Size{640, 480}));

  const auto wak = CabinetPicture();
  ASSERT_TRUE(wak.has_value()) << "ImageMagick could not read the cabinet picture";
  ASSERT_EQ((Size{wak->width, wak->height}), (Size{640, 480}));

  const double moved = WindowDifference(*first, *second);
  const double drawn = WindowDifference(*first, *wak);
  std::printf("display window: %.1f%% changed in a second, %.1f%% unlike the cabinet picture\n",
              100 * moved, 100 * drawn);
  // Reels spinning or stopping, the swimmer and the scrolling layers.
  EXPECT_GT(moved, 0.05) << "the display window stands still";
  EXPECT_GT(drawn, 0.5) << "the display window shows the cabinet picture alone";

  QuitWithCtrlF3(*program);
}

TEST_F(ProgramTest, CtrlF7GoesFullScreenAndBackToA640x480Window) {
  auto program = Start(GameDir());
  Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_EQ(WindowSize(x_, w), (Size{640, 480}));
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  ::Screen* screen = DefaultScreenOfDisplay(x_);
  const Size full{WidthOfScreen(screen), HeightOfScreen(screen)};
  auto sized = [&](Size size) {
    return [&, size] {
      w = ProgramWindow(x_, program->pid());
      return w != 0 && WindowSize(x_, w) == size;
    };
  };

  int presses = PressWithCtrlUntil("F7", sized(full));
  ASSERT_NE(presses, 0) << "not full screen: " << WindowSize(x_, w);
  std::printf("full screen after %d press(es)\n", presses);
  // A full screen that loses the focus holds the program; a player's stays.
  Focus(w);
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "full screen")) << program->StandardError();

  presses = PressWithCtrlUntil("F7", sized({640, 480}));
  ASSERT_NE(presses, 0) << "not back in a window: " << WindowSize(x_, w);
  std::printf("back in a window after %d press(es)\n", presses);
  EXPECT_EQ(WindowTitle(x_, w), kTitle);
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "window")) << program->StandardError();
  const auto shot = Screenshot(w, scratch_.path() / "back.ppm");
  ASSERT_TRUE(shot.has_value()) << "no screenshot";
  EXPECT_EQ((Size{shot->width, shot->height}), (Size{640, 480}));
  EXPECT_GT(NonBlackShare(*shot), kDrawnShare);
  // Still the window size just before the quit.
  EXPECT_EQ(WindowSize(x_, w), (Size{640, 480}));

  QuitWithCtrlF3(*program);
}

// xdotool's `key` taps as a quick player does: Ctrl and F3 go down and up
// again within a few milliseconds, between two frames' reading of the keys.
TEST_F(ProgramTest, AnInstantTapOfCtrlF3Quits) {
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  ASSERT_TRUE(Xdotool("key ctrl+F3"));
  EXPECT_TRUE(WaitFor([&] { return program->Ended(); })) << "the tap was not seen";
  EXPECT_EQ(program->Wait(), 0) << program->StandardError();
}

TEST_F(ProgramTest, MissingPictureEndsWithCodeOneNamingIt) {
  const fs::path game = scratch_.path() / "game";
  fs::copy(GameDir(), game, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(game / "img/dai/nuvo/bg.BMP"));

  auto program = Start(game);
  EXPECT_EQ(program->Wait(), 1);
  const std::string err = program->StandardError();
  EXPECT_NE(err.find("kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP: "), std::string::npos)
      << err;
}

// --- The cabinet's lamps, digits, lever and buttons ----------------------------

// The cabinet's lower part, under the display window: the digit displays,
// the start prompt, the lever and the stop buttons.
constexpr int kLowerPartTop = 371;
// More than the 16-bit screen's rounding of a channel.
constexpr int kClearlyDifferent = 24;

// The pixels of the lower part in which two window-sized pictures clearly
// differ.
int LowerPartDifference(const Picture& a, const Picture& b) {
  int differ = 0;
  for (int y = kLowerPartTop; y < std::min(a.height, b.height); ++y) {
    for (int x = 0; x < std::min(a.width, b.width); ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      const size_t j = (static_cast<size_t>(y) * b.width + x) * 3;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a.rgb[i + c] - b.rgb[j + c]) > kClearlyDifferent) {
          ++differ;
          break;
        }
      }
    }
  }
  return differ;
}

// The files are decoded on several threads at once, yet the failures come in
// the table's order, one line each, whichever decode ends first: a missing
// cabinet (entry 1), a cut-off background (22), garbage in place of a reach
// picture (57) and a missing last picture (90); a missing sound says nothing.
TEST_F(ProgramTest, FailedPicturesAreNamedInTableOrderThoughDecodedTogether) {
  const fs::path game = scratch_.path() / "game";
  fs::copy(GameDir(), game, fs::copy_options::recursive);
  const fs::path nuvo = game / "img/dai/nuvo";
  ASSERT_TRUE(fs::remove(nuvo / "wak.bmp"));
  fs::resize_file(nuvo / "bg.BMP", fs::file_size(nuvo / "bg.BMP") / 2);
  std::ofstream(nuvo / "en-reach-nuvota.bmp", std::ios::binary) << std::string(64, '\x5a');
  ASSERT_TRUE(fs::remove(game / "img/any/datamini.bmp"));
  ASSERT_TRUE(fs::remove(game / "sound/dai/nuvo/rstop2.WAV"));

  auto program = Start(game);
  EXPECT_EQ(program->Wait(), 1);
  std::vector<std::string> lines;
  std::istringstream in(program->StandardError());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("kirinuma: ", 0) == 0) lines.push_back(line.substr(0, line.find(": ", 10)));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "kirinuma: cannot load picture ./img/dai/nuvo/wak.bmp",
                       "kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP",
                       "kirinuma: cannot load picture ./img/dai/nuvo/en-reach-nuvota.bmp",
                       "kirinuma: cannot load picture ./img/any/datamini.bmp",
                   }))
      << program->StandardError();
}

TEST_F(ProgramTest, TheCabinetsDigitsLeverAndButtonsChangeAsAutoplayPlays) {
  const auto cabinet = CabinetPicture();
  ASSERT_TRUE(cabinet.has_value());
  ASSERT_EQ((Size{cabinet->width, cabinet->height}), (Size{640, 480}));

  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  ASSERT_TRUE(PressWithCtrl("F8"));
  std::this_thread::sleep_for(std::chrono::seconds(2));

  const auto first = Screenshot(w, scratch_.path() / "cabinet1.ppm");
  ASSERT_TRUE(first.has_value()) << "no screenshot";
  const int first_over = LowerPartDifference(*first, *cabinet);
  // A later frame whose lower part has changed: buttons, lever, prompts or
  // digits, as autoplay plays on.
  std::optional<Picture> second;
  int changed = 0;
  WaitFor(
      [&] {
        second = Screenshot(w, scratch_.path() / "cabinet2.ppm");
        return second && (changed = LowerPartDifference(*second, *first)) > 100;
      },
      15'000);
  ASSERT_TRUE(second.has_value()) << "no screenshot";
  const int second_over = LowerPartDifference(*second, *cabinet);
  std::printf("lower part: %d and %d pixels over the cabinet picture, %d changed between\n",
              first_over, second_over, changed);
  // The counter's units, the lever and the three buttons at the least.
  EXPECT_GT(first_over, 1000);
  EXPECT_GT(second_over, 1000);
  EXPECT_GT(changed, 100);

  QuitWithCtrlF3(*program);
}

// --- The frame the game draws, as the window shows it -------------------------

// Two pixels alike within the tolerance, channel by channel.
bool Alike(const Picture& a, int ax, int ay, const Picture& b, int bx, int by, int tolerance) {
  const size_t i = (static_cast<size_t>(ay) * a.width + ax) * 3;
  const size_t j = (static_cast<size_t>(by) * b.width + bx) * 3;
  for (int c = 0; c < 3; ++c)
    if (std::abs(a.rgb[i + c] - b.rgb[j + c]) > tolerance) return false;
  return true;
}

// The screen keeps 5 or 6 bits of a channel: a file's colour shows within 8.
constexpr int kScreenRounding = 8;

// How well the band of reel `reel` (0 top) in a screenshot shows its strip at
// rest: the best share, over the six strip pictures and every stop, of the
// strip's drawn (not black) pixels that the band shows. The stop is kept.
double BandAtRest(const Picture& shot, const std::vector<Picture>& strips, int reel, int* stop) {
  const int band_top = 120 + 85 * reel, rows = std::min(85, kWindowBottom - band_top);
  double best = 0;
  for (const Picture& strip : strips) {
    for (int k = 0; k * 120 + 60 + 480 <= strip.width; ++k) {
      int drawn = 0, shown = 0;
      for (int y = 0; y < rows; y += 2) {
        for (int x = 0; x < 480; x += 2) {
          const size_t i = (static_cast<size_t>(y) * strip.width + k * 120 + 60 + x) * 3;
          if (strip.rgb[i] == 0 && strip.rgb[i + 1] == 0 && strip.rgb[i + 2] == 0) continue;
          ++drawn;
          shown += Alike(strip, k * 120 + 60 + x, y, shot, kWindowLeft + x, band_top + y,
                         kScreenRounding);
        }
      }
      const double share = drawn ? static_cast<double>(shown) / drawn : 0;
      if (share > best) best = share, *stop = k;
    }
  }
  return best;
}

// The share of the three reel bands' pixels that differ between two shots.
double BandsDifference(const Picture& a, const Picture& b) {
  int differ = 0, all = 0;
  for (int y = 120; y < kWindowBottom; ++y) {
    for (int x = kWindowLeft; x < kWindowRight; ++x) {
      ++all;
      differ += !Alike(a, x, y, b, x, y, kClearlyDifferent);
    }
  }
  return static_cast<double>(differ) / all;
}

TEST_F(ProgramTest, TheDisplayWindowShowsTheReelsAtRestAndThenRunningUnderAutoplay) {
  // The six strip pictures of each reel, as the game folder holds them.
  std::vector<std::vector<Picture>> strips(3);
  for (int reel = 0; reel < 3; ++reel) {
    for (int frame = 1; frame <= 6; ++frame) {
      const std::string name = "rl" + std::to_string(reel + 1) + "-" + std::to_string(frame);
      auto strip =
          PictureOf(GameDir() / "img/dai/nuvo" / (name + ".bmp"), scratch_.path() / "strip.ppm");
      ASSERT_TRUE(strip.has_value()) << name;
      strips[reel].push_back(std::move(*strip));
    }
  }
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();

  const auto rest = Screenshot(w, scratch_.path() / "rest.ppm");
  ASSERT_TRUE(rest.has_value()) << "no screenshot";
  ASSERT_EQ((Size{rest->width, rest->height}), (Size{640, 480}));
  for (int reel = 0; reel < 3; ++reel) {
    int stop = -1;
    const double shown = BandAtRest(*rest, strips[reel], reel, &stop);
    std::printf("reel %d at rest: %.1f%% of its strip's pixels shown, at stop %d\n", reel + 1,
                100 * shown, stop);
    EXPECT_GT(shown, 0.97) << "reel " << reel + 1 << " does not show its strip at a stop";
  }

  // Under autoplay the bands change from one moment to the next while the
  // reels run: two shots a fifth of a second apart. (Most of a band is the
  // background seen through it, so a fifth of it changing is a lot.)
  ASSERT_TRUE(PressWithCtrl("F8"));
  double moved = 0;
  WaitFor(
      [&] {
        const auto a = Screenshot(w, scratch_.path() / "run1.ppm");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto b = Screenshot(w, scratch_.path() / "run2.ppm");
        return a && b && (moved = BandsDifference(*a, *b)) > 0.1;
      },
      15'000);
  std::printf("reel bands: %.1f%% of their pixels changed in a fifth of a second\n", 100 * moved);
  EXPECT_GT(moved, 0.1) << "the reels do not run under autoplay";

  QuitWithCtrlF3(*program);
}

// The share of a rectangle's pixels that two window-sized pictures show alike.
double RegionAlike(const Picture& a, const Picture& b, int left, int top, int right, int bottom) {
  int alike = 0, all = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      ++all;
      alike += Alike(a, x, y, b, x, y, kScreenRounding);
    }
  }
  return static_cast<double>(alike) / all;
}

TEST_F(ProgramTest, CtrlF2ShowsTheStatusLineAndCtrlF4HidesTheDataPanel) {
  const auto wak = CabinetPicture();
  ASSERT_TRUE(wak.has_value());
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  // The status line's rows, and the data panel's place.
  constexpr int kStatusBottom = 16;
  constexpr int kPanelLeft = 80, kPanelTop = 30, kPanelRight = 480, kPanelBottom = 66;

  const auto before = Screenshot(w, scratch_.path() / "before.ppm");
  ASSERT_TRUE(before.has_value());
  const double status_before = RegionAlike(*before, *wak, 0, 0, 640, kStatusBottom);
  const double panel_before =
      RegionAlike(*before, *wak, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);

  std::optional<Picture> shot;
  double status_after = 1;
  EXPECT_NE(PressWithCtrlUntil("F2",
                               [&] {
                                 shot = Screenshot(w, scratch_.path() / "status.ppm");
                                 return shot && (status_after = RegionAlike(*shot, *wak, 0, 0, 640,
                                                                            kStatusBottom)) <
                                                    status_before - 0.03;
                               }),
            0)
      << "Ctrl+F2 changed nothing at the top";
  double panel_after = 0;
  EXPECT_NE(PressWithCtrlUntil("F4",
                               [&] {
                                 shot = Screenshot(w, scratch_.path() / "panel.ppm");
                                 return shot && (panel_after =
                                                     RegionAlike(*shot, *wak, kPanelLeft, kPanelTop,
                                                                 kPanelRight, kPanelBottom)) > 0.95;
                               }),
            0)
      << "Ctrl+F4 did not take the data panel away";
  std::printf("top rows like the cabinet picture: %.1f%% before Ctrl+F2, %.1f%% after\n",
              100 * status_before, 100 * status_after);
  std::printf("panel's place like the cabinet picture: %.1f%% before Ctrl+F4, %.1f%% after\n",
              100 * panel_before, 100 * panel_after);
  // The panel blended over the cabinet at start, the cabinet alone after.
  EXPECT_LT(panel_before, 0.3);
  EXPECT_GT(panel_after, 0.95);

  QuitWithCtrlF3(*program);
}

TEST_F(ProgramTest, InFullScreenTheFrameIsScaledAndLetterboxed) {
  auto program = Start(GameDir());
  Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  const auto windowed = Screenshot(w, scratch_.path() / "windowed.ppm");
  ASSERT_TRUE(windowed.has_value());
  ::Screen* screen = DefaultScreenOfDisplay(x_);
  const Size full{WidthOfScreen(screen), HeightOfScreen(screen)};
  ASSERT_NE(PressWithCtrlUntil("F7",
                               [&] {
                                 w = ProgramWindow(x_, program->pid());
                                 return w != 0 && WindowSize(x_, w) == full;
                               }),
            0)
      << "not full screen";
  Focus(w);
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "full screen")) << program->StandardError();
  const auto shot = Screenshot(w, scratch_.path() / "full.ppm");
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ((Size{shot->width, shot->height}), full);

  // 640 x 480 scaled by the same factor both ways to fill one side, centred.
  const double scale = std::min(full.width / 640.0, full.height / 480.0);
  const int width = static_cast<int>(640 * scale), height = static_cast<int>(480 * scale);
  const int left = (full.width - width) / 2, top = (full.height - height) / 2;
  std::printf("full screen %dx%d: the frame at %dx%d from (%d, %d)\n", full.width, full.height,
              width, height, left, top);
  int lit_bars = 0, bar_pixels = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const bool inside = x >= left - 1 && x <= left + width && y >= top - 1 && y <= top + height;
      if (inside) continue;
      ++bar_pixels;
      const size_t i = (static_cast<size_t>(y) * shot->width + x) * 3;
      lit_bars += Lit(shot->rgb[i], shot->rgb[i + 1], shot->rgb[i + 2]);
    }
  }
  ASSERT_GT(bar_pixels, 0) << "no bars to look at on this screen";
  EXPECT_EQ(lit_bars, 0) << "the bars around the frame are not black";
  // Each pixel of the frame shown before, at the middle of where it lands
  // (the scaling smooths the edges between pixels, and the game plays on).
  int alike = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int fx = left + static_cast<int>((x + 0.5) * scale);
      const int fy = top + static_cast<int>((y + 0.5) * scale);
      alike += Alike(*windowed, x, y, *shot, fx, fy, 3 * kScreenRounding);
    }
  }
  const double share = alike / (640.0 * 480.0);
  std::printf("%.1f%% of the window's pixels alike in the scaled frame\n", 100 * share);
  EXPECT_GT(share, 0.85) << "full screen does not show the window's frame scaled";

  QuitWithCtrlF3(*program);
}

TEST_F(ProgramTest, TheHelpLineIsOnTheScreenAsTheGoldenFrameDrawsIt) {
  // The help line's rows at the bottom right; the game at rest draws nothing
  // else that moves there, so the program shows them as the golden frame of
  // normal play at rest does: the text's pixels, where that frame differs
  // from the cabinet picture, and the rest.
  constexpr int kLeft = 296, kTop = 463, kRight = 640, kBottom = 478;
  const auto golden = PictureOf(fs::path(KIRINUMA_GOLDEN_DIR) / "normal-at-rest.png",
                                scratch_.path() / "golden.ppm");
  const auto wak = CabinetPicture();
  ASSERT_TRUE(golden && wak);
  auto program = Start(GameDir());
  const Window w = ShownWindow(*program);
  ASSERT_NE(w, 0u) << "no window; standard error:\n" << program->StandardError();
  ASSERT_TRUE(WaitUntilDrawn(*program, w, "start")) << program->StandardError();
  const auto shot = Screenshot(w, scratch_.path() / "help.ppm");
  ASSERT_TRUE(shot.has_value());
  int text = 0, text_shown = 0, alike = 0, all = 0;
  for (int y = kTop; y < kBottom; ++y) {
    for (int x = kLeft; x < kRight; ++x) {
      ++all;
      const bool shown = Alike(*shot, x, y, *golden, x, y, kScreenRounding);
      alike += shown;
      if (!Alike(*golden, x, y, *wak, x, y, kScreenRounding)) {
        ++text;
        text_shown += shown;
      }
    }
  }
  std::printf("help line: %d text pixels, %d of them shown; %d of %d pixels alike\n", text,
              text_shown, alike, all);
  EXPECT_GT(text, 500) << "the golden frame has no help line there";
  EXPECT_GT(text_shown, text * 98 / 100);
  EXPECT_GT(alike, all * 98 / 100);

  QuitWithCtrlF3(*program);
}

// Each a picture that fails, in a copy of the game folder: the program names
// the file and the loader's reason, and ends with 1.
TEST_F(ProgramTest, ABadPictureEndsWithCodeOneNamingItAndWhy) {
  const fs::path game = scratch_.path() / "game";
  fs::copy(GameDir(), game, fs::copy_options::recursive);
  // A 58-byte OS/2 BMP that claims 65535 x 65535 pixels: once four gigabytes
  // and more than a minute before the end.
  std::string os2 = "BM";
  for (std::uint32_t v : {58u, 0u, 32u, 12u}) os2.append(reinterpret_cast<const char*>(&v), 4);
  for (std::uint16_t v : {65535, 65535, 1, 1}) os2.append(reinterpret_cast<const char*>(&v), 2);
  os2.resize(58, '\x55');
  std::ofstream(game / "img/dai/nuvo/bg.BMP", std::ios::binary) << os2;
  // A mask beside a picture that is there but is no picture.
  std::ofstream(game / "img/dai/nuvo/wak_a.bmp", std::ios::binary) << "BM not a picture";

  auto program = Start(game);
  EXPECT_EQ(program->Wait(), 1);
  const std::string err = program->StandardError();
  EXPECT_NE(err.find("kirinuma: cannot load picture ./img/dai/nuvo/bg.BMP: picture too large: "
                     "65535 x 65535\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("kirinuma: cannot load picture ./img/dai/nuvo/wak.bmp: mask "
                     "./img/dai/nuvo/wak_a.bmp: damaged picture header\n"),
            std::string::npos)
      << err;
}

// Started in a folder without the game's files (the source tree, say), it
// names each picture and then says where it reads them from.
TEST_F(ProgramTest, StartedWithoutItsFilesSaysWhereItReadsThem) {
  const fs::path empty = scratch_.path() / "empty";
  fs::create_directory(empty);
  auto program = Start(empty);
  EXPECT_EQ(program->Wait(), 1);
  const std::string err = program->StandardError();
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)  // SDL's disk audio speaks up too
    if (line.rfind("kirinuma: ", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 92u) << err;
  EXPECT_EQ(lines[0], "kirinuma: cannot load picture ./img/any/load.bmp: no such file");
  EXPECT_EQ(
      lines[91].rfind(
          "kirinuma: read none of the game's files in " + fs::canonical(empty).string() + ": ", 0),
      0u)
      << lines[91];
  EXPECT_NE(lines[91].find("`make run`"), std::string::npos) << lines[91];
}

// No X server is needed to find there is none.
TEST(ProgramWithoutDisplay, EndsWithMinusOneAndSaysWhy) {
  ASSERT_NE(FromEnvironment("KIRINUMA_PROGRAM"), "") << "run through ctest";
  TempDir scratch;
  ASSERT_FALSE(scratch.path().empty());
  Program program(scratch.path(), FromEnvironment("KIRINUMA_GAME_DIR"),
                  {{"DISPLAY", std::nullopt},
                   {"LSAN_OPTIONS", kNoLeakCheck},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"SDL_AUDIODRIVER", "disk"},
                   {"SDL_DISKAUDIOFILE", (scratch.path() / "audio.raw").string()}});
  EXPECT_EQ(program.Wait(), 255);  // -1 as the parent sees it
  const std::string err = program.StandardError();
  const std::string prefix = "kirinuma: cannot start: ";
  const size_t at = err.find(prefix);
  ASSERT_NE(at, std::string::npos) << err;
  const std::string reason =
      err.substr(at + prefix.size(), err.find('\n', at) - at - prefix.size());
  EXPECT_FALSE(reason.empty()) << err;
  std::printf("reason given: %s\n", reason.c_str());
}

}  // namespace
}  // namespace kirinuma::e2e
