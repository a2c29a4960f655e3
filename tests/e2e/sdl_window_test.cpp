// The real SdlPlatform window on an X server of its own (Xvfb) with a small
// window manager (evilwm): title and size, keys sent through the server,
// the full-screen switch and back, close requests.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
// gtest and our headers come before Xlib, whose macros (None, Bool) they
// would not survive.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/x11_window.h"
#include "x_session.h"

namespace kirinuma::platform {
namespace {

using e2e::Clock;
using e2e::Xdotool;
using e2e::XSession;

const char kTitle[] = "ポムリケ オフライン 霧沼譚 Ver1.02";

// --- What the X server says about a window ---------------------------------

struct Size {
  int width = 0, height = 0;
};

Size WindowSize(Display* x, Window w) {
  XWindowAttributes a{};
  XSync(x, False);
  if (!XGetWindowAttributes(x, w, &a)) return {};
  return {a.width, a.height};
}

std::string WindowTitle(Display* x, Window w) {
  const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(x, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

std::vector<long> MotifHints(Display* x, Window w) {
  const Atom hints = XInternAtom(x, "_MOTIF_WM_HINTS", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(x, w, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    const long* v = reinterpret_cast<long*>(data);
    out.assign(v, v + count);
    XFree(data);
  }
  return out;
}

struct Rgb {
  int r = -1, g = -1, b = -1;
};

// One pixel of what the window shows, read back from the server.
Rgb PixelAt(Display* x, Window w, int px, int py) {
  XSync(x, False);
  XImage* image = XGetImage(x, w, px, py, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  const unsigned long v = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
          static_cast<int>(v & 0xFF)};
}

bool IsRed(Rgb c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}
bool IsBlack(Rgb c) {
  return c.r == 0 && c.g == 0 && c.b == 0;
}

// A 640 x 480 picture, all red, as a 24-bit BMP.
std::string WriteRedPicture() {
  const std::string path = "/tmp/kirinuma-window-test-" + std::to_string(getpid()) + ".bmp";
  const int w = 640, h = 480, row = w * 3, size = 54 + row * h;
  std::vector<unsigned char> file(size, 0);
  auto put32 = [&](int at, int v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1;
  file[28] = 24;
  for (int i = 54; i < size; i += 3) file[i + 2] = 0xFF;  // blue, green, red
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  return path;
}

void SendDeleteWindow(Display* x, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, w, False, NoEventMask, &e);
  XFlush(x);
}

// --- The fixture ------------------------------------------------------------

class SdlWindowTest : public e2e::SessionTest {
 protected:
  void SetUp() override {
    if (!skip_reason_.empty()) GTEST_SKIP() << "no X server for the window test: " << skip_reason_;
    ASSERT_EQ(wm_error_, "");
    x_ = XSession::current->x();
  }

  void TearDown() override {
    if (platform_) platform_->ShutDownLibrary();
  }

  // Configures and starts the platform as the program does.
  void Open(int accelerated = 1) {
    platform_ = std::make_unique<SdlPlatform>();
    auto& p = *platform_;
    p.AllowMultipleInstances(1);
    p.SetWindowTitle(kTitle);
    p.EnableLogFile(0);
    p.SetWindowIconResource(101);
    p.ChangeWindowMode(1);
    EXPECT_EQ(p.ConfigureScreenMode(640, 480, 16, -1), 0);
    p.EnableAcceleratedScreen(accelerated);
    p.SetRunWhenInactive(1);
    ASSERT_EQ(p.StartLibrary(), 0) << p.LastStartError();
    window_ = static_cast<Window>(p.GetMainWindow());
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(WaitFor([&] { return IsMapped(); })) << "the window never showed";
  }

  bool IsMapped() {
    XWindowAttributes a{};
    XSync(x_, False);
    return XGetWindowAttributes(x_, window_, &a) && a.map_state == IsViewable;
  }

  // Pumps the window's messages until the condition holds (true) or time is up.
  bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < end) {
      platform_->PumpWindowMessages();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  int LoadRedPicture() {
    const std::string picture = WriteRedPicture();
    if (picture.empty()) return -1;
    const int image = platform_->LoadImageFile(picture.c_str());
    std::remove(picture.c_str());
    return image;
  }

  // Draws the picture on the back screen and presents it until the window
  // shows the expected pixel at (x, y).
  bool DrawUntil(int image, int x, int y, const std::function<bool(Rgb)>& expected) {
    return WaitFor([&] {
      platform_->SelectTargetScreen(kBackScreen);
      platform_->BlitImage(0, 0, image, 0);
      platform_->PresentFrame();
      return expected(PixelAt(x_, window_, x, y));
    });
  }

  bool Focus() {
    const std::string id = std::to_string(window_);
    Xdotool("mousemove --window " + id + " 320 240");
    Xdotool("windowfocus --sync " + id);
    return WaitFor([&] { return platform_->IsWindowActive() == 1; });
  }

  // Passes go on for a while with the key held, so that its press event is
  // surely in and read: only the key's real state counts from then on.
  void PassesWhileHeld(int scan_code) {
    for (int pass = 0; pass < 10; ++pass) {
      platform_->PumpWindowMessages();
      EXPECT_EQ(platform_->QueryKeyHeld(scan_code), 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  Display* x_ = nullptr;
  std::unique_ptr<SdlPlatform> platform_;
  Window window_ = 0;
};

TEST_F(SdlWindowTest, OpensTitledAt640x480WithTheScreenItNeeds) {
  Open();
  EXPECT_EQ(WindowTitle(x_, window_), kTitle);
  const Size size = WindowSize(x_, window_);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);

  auto& p = *platform_;
  EXPECT_EQ(p.Enable3DDrawing(1), 0);
  EXPECT_EQ(p.QueryScreenDepth(), 16);  // on a 24-bit desktop too
  int total = 0, free = 0;
  EXPECT_EQ(p.QueryVideoMemory(&total, &free), 0);
  EXPECT_GE(total, 8'000'000);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, total);
  EXPECT_EQ(p.ShowMouseCursor(1), 0);
  // Presenting before there is any screen to show draws black and returns.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.PresentFrame(), 0);
  EXPECT_EQ(p.PumpWindowMessages(), 0);
}

// Without the accelerated renderer the software one shows the screen, and
// presents still keep to the refresh rate: in a window each waits at least
// (2T - 4) / 3 ms after the one before, about 9.8 ms at 60 Hz.
TEST_F(SdlWindowTest, SoftwareRendererShowsTheScreenAndPacesPresents) {
  Open(0);
  auto& p = *platform_;
  EXPECT_EQ(p.Enable3DDrawing(1), 0);
  EXPECT_EQ(p.QueryScreenDepth(), 16);
  int total = 0, free_before = 0, free_after = 0;
  p.QueryVideoMemory(&total, &free_before);
  const int image = LoadRedPicture();
  ASSERT_GT(image, 0);
  // The picture's 16-bit pixels come out of the video memory budget.
  p.QueryVideoMemory(&total, &free_after);
  EXPECT_LE(free_after, free_before - 640 * 480 * 2);
  EXPECT_TRUE(DrawUntil(image, 10, 470, IsRed));
  ASSERT_EQ(p.PresentFrame(), 0);
  const auto start = Clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(p.PresentFrame(), 0);
  EXPECT_GE(Clock::now() - start, std::chrono::microseconds(10 * 9'700));
  const Size size = WindowSize(x_, window_);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);
}

// The game's keys by their X keysym names, as xdotool sends them.
struct XKey {
  const char* keysym;
  int scan_code;
};
constexpr XKey kGameKeys[] = {{"Up", key::kUp},
                              {"space", key::kSpace},
                              {"Left", key::kLeft},
                              {"Down", key::kDown},
                              {"Right", key::kRight},
                              {"F1", key::kF1},
                              {"F3", 0x3D},
                              {"F7", 0x41},
                              {"F8", key::kF8},
                              {"Control_L", key::kCtrlLeft},
                              {"Control_R", key::kCtrlRight}};

TEST_F(SdlWindowTest, KeysSentThroughTheServerArriveAsHeld) {
  Open();
  ASSERT_TRUE(Focus());
  for (const XKey& k : kGameKeys) {
    SCOPED_TRACE(k.keysym);
    EXPECT_EQ(platform_->QueryKeyHeld(k.scan_code), 0);
    ASSERT_TRUE(Xdotool(std::string("keydown ") + k.keysym));
    EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(k.scan_code) == 1; }));
    EXPECT_NE(platform_->QueryAnyInput(), 0);
    EXPECT_EQ(platform_->QueryKeyHeld(0x3C), 0);  // only the key sent
    ASSERT_TRUE(Xdotool(std::string("keyup ") + k.keysym));
    EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(k.scan_code) == 0; }));
  }
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryAnyInput() == 0; }));

  // Any other key counts for QueryAnyInput while the window has the focus.
  ASSERT_TRUE(Xdotool("keydown a"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryAnyInput() != 0; }));
  ASSERT_TRUE(Xdotool("keyup a"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryAnyInput() == 0; }));

  // So does a mouse button over the window.
  ASSERT_TRUE(Xdotool("mousedown 1"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryAnyInput() != 0; }));
  ASSERT_TRUE(Xdotool("mouseup 1"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryAnyInput() == 0; }));
}

// xdotool's `key` presses and releases at once, so by the time a pass reads
// the keys the server shows the key up again. The press still counts, as held
// for the whole of the first pass that reads it, and for that pass alone.
TEST_F(SdlWindowTest, AnInstantTapCountsAsHeldForOnePass) {
  Open();
  ASSERT_TRUE(Focus());
  for (const XKey& k : kGameKeys) {
    SCOPED_TRACE(k.keysym);
    ASSERT_TRUE(Xdotool(std::string("key ") + k.keysym));
    // Passes, each beginning with the pump, until the tap's events are in.
    bool seen = false;
    for (auto end = Clock::now() + std::chrono::seconds(5); !seen && Clock::now() < end;) {
      platform_->PumpWindowMessages();
      seen = platform_->QueryKeyHeld(k.scan_code) == 1;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(seen) << "the tap was lost";
    EXPECT_EQ(platform_->QueryKeyHeld(k.scan_code), 1);  // the rest of that pass too
    EXPECT_EQ(platform_->QueryKeyHeld(0x3C), 0);         // only the key tapped
    platform_->PumpWindowMessages();
    EXPECT_EQ(platform_->QueryKeyHeld(k.scan_code), 0) << "held for a second pass";
  }

  // A chord tapped across a pass boundary: the pass that reads Ctrl's press
  // comes before F3's, and Ctrl is up again by the next pass. The F3 pressed
  // with Ctrl still brings Ctrl with it into the pass that reads it.
  const int f3 = key::kF1 + 2;
  ASSERT_TRUE(Xdotool("keydown Control_L"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(key::kCtrlLeft) == 1; }));
  PassesWhileHeld(key::kCtrlLeft);
  EXPECT_EQ(platform_->QueryKeyHeld(f3), 0);
  ASSERT_TRUE(Xdotool("key F3"));
  ASSERT_TRUE(Xdotool("keyup Control_L"));
  bool chord = false;
  for (auto end = Clock::now() + std::chrono::seconds(5); !chord && Clock::now() < end;) {
    platform_->PumpWindowMessages();
    const bool f = platform_->QueryKeyHeld(f3) == 1;
    chord = f && platform_->QueryKeyHeld(key::kCtrlLeft) == 1;
    ASSERT_TRUE(chord || !f) << "F3 came without Ctrl";
    if (!chord) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(chord);
  platform_->PumpWindowMessages();
  EXPECT_EQ(platform_->QueryKeyHeld(f3), 0);
  EXPECT_EQ(platform_->QueryKeyHeld(key::kCtrlLeft), 0);

  // A key held through several passes has spent its press: released, it is
  // up in the very next pass.
  ASSERT_TRUE(Xdotool("keydown Down"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(key::kDown) == 1; }));
  PassesWhileHeld(key::kDown);
  ASSERT_TRUE(Xdotool("keyup Down"));
  platform_->PumpWindowMessages();
  EXPECT_EQ(platform_->QueryKeyHeld(key::kDown), 0);
}

// Joypads count for "any input": buttons, hats and sticks moved well away
// from where they rest.
TEST_F(SdlWindowTest, JoypadInputCountsAsAnyInput) {
  Open();
  auto& p = *platform_;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_TRUE(WaitFor([&] { return p.QueryAnyInput() == 0; }));

  struct Move {
    const char* what;
    std::function<void(int)> set;  // 1 pressed or moved, 0 back at rest
  };
  const Move moves[] = {
      {"button", [&](int on) { SDL_JoystickSetVirtualButton(pad, 2, on); }},
      {"hat",
       [&](int on) { SDL_JoystickSetVirtualHat(pad, 0, on ? SDL_HAT_LEFT : SDL_HAT_CENTERED); }},
      {"stick", [&](int on) { SDL_JoystickSetVirtualAxis(pad, 1, on ? -20000 : 0); }},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    m.set(1);
    EXPECT_TRUE(WaitFor([&] { return p.QueryAnyInput() != 0; }));
    m.set(0);
    EXPECT_TRUE(WaitFor([&] { return p.QueryAnyInput() == 0; }));
  }
  // A stick that only drifts a little is no input.
  SDL_JoystickSetVirtualAxis(pad, 0, 3000);
  for (int i = 0; i < 20; ++i) {
    p.PumpWindowMessages();
    EXPECT_EQ(p.QueryAnyInput(), 0);
  }
}

TEST_F(SdlWindowTest, GameKeysAreReadWhileAnotherWindowHasTheFocus) {
  Open();
  ASSERT_TRUE(Focus());
  // Another client's window takes the focus.
  Window other = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 700, 500, 200, 200, 0, 0, 0);
  XMapWindow(x_, other);
  XSync(x_, False);
  Xdotool("windowfocus --sync " + std::to_string(other));
  ASSERT_TRUE(WaitFor([&] { return platform_->IsWindowActive() == 0; }));

  ASSERT_TRUE(Xdotool("keydown F1"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(key::kF1) == 1; }));
  ASSERT_TRUE(Xdotool("keyup F1"));
  EXPECT_TRUE(WaitFor([&] { return platform_->QueryKeyHeld(key::kF1) == 0; }));
  EXPECT_EQ(platform_->IsWindowActive(), 0);  // windowed: the program ran on
  XDestroyWindow(x_, other);
  XSync(x_, False);
}

TEST_F(SdlWindowTest, FullScreenAndBackLeavesA640x480Window) {
  Open();
  auto& p = *platform_;
  ::Screen* screen = DefaultScreenOfDisplay(x_);
  ASSERT_EQ(p.ChangeWindowMode(0), 0);
  Size size = WindowSize(x_, window_);
  EXPECT_EQ(size.width, WidthOfScreen(screen));
  EXPECT_EQ(size.height, HeightOfScreen(screen));
  ASSERT_TRUE(Focus());  // presenting holds while a full screen is inactive
  EXPECT_EQ(p.PresentFrame(), 0);

  ASSERT_EQ(p.ChangeWindowMode(1), 0);
  size = WindowSize(x_, window_);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);
  EXPECT_EQ(p.PresentFrame(), 0);
  EXPECT_EQ(p.PumpWindowMessages(), 0);
}

// The back screen drawn, presented, reaches the window; in full screen it is
// scaled to fit with its aspect kept, black bars at the sides of a wide screen.
TEST_F(SdlWindowTest, PresentShowsTheBackScreenLetterboxedInFullScreen) {
  Open();
  auto& p = *platform_;
  const int image = LoadRedPicture();
  ASSERT_GT(image, 0);
  EXPECT_TRUE(DrawUntil(image, 320, 240, IsRed));

  ASSERT_EQ(p.ChangeWindowMode(0), 0);
  ASSERT_TRUE(Focus());
  const Size size = WindowSize(x_, window_);
  ASSERT_EQ(size.width, 1280);
  ASSERT_EQ(size.height, 720);
  // 640 x 480 scaled by 1.5 is 960 x 720: 160 pixels of black either side.
  EXPECT_TRUE(DrawUntil(image, 640, 360, IsRed));
  EXPECT_TRUE(IsRed(PixelAt(x_, window_, 170, 10)));
  EXPECT_TRUE(IsRed(PixelAt(x_, window_, 1110, 710)));
  EXPECT_TRUE(IsBlack(PixelAt(x_, window_, 80, 360)));
  EXPECT_TRUE(IsBlack(PixelAt(x_, window_, 1200, 360)));

  ASSERT_EQ(p.ChangeWindowMode(1), 0);
  EXPECT_TRUE(DrawUntil(image, 639, 479, IsRed));
}

TEST_F(SdlWindowTest, FullScreenHoldsWhileInactiveUntilActiveAgain) {
  Open();
  auto& p = *platform_;
  ASSERT_EQ(p.ChangeWindowMode(0), 0);
  ASSERT_TRUE(Focus());
  Window other = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 100, 100, 0, 0, 0);
  XMapWindow(x_, other);
  XSync(x_, False);
  Xdotool("windowfocus --sync " + std::to_string(other));
  ASSERT_TRUE(WaitFor([&] { return p.IsWindowActive() == 0; }));

  // Something else gives our window the focus back a little later; until
  // then the key query must not return.
  const std::string id = std::to_string(window_);
  std::thread refocus([id] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Xdotool("windowfocus --sync " + id);
  });
  const auto before = Clock::now();
  p.QueryKeyHeld(key::kSpace);
  const auto held = Clock::now() - before;
  refocus.join();
  EXPECT_GE(held, std::chrono::milliseconds(300));
  EXPECT_EQ(p.IsWindowActive(), 1);
  XDestroyWindow(x_, other);
  XSync(x_, False);
}

TEST_F(SdlWindowTest, CloseFunctionRemovedButWindowManagerCloseIsReported) {
  Open();
  auto& p = *platform_;
  ASSERT_EQ(p.RemoveSystemMenu(), 0);
  const std::vector<long> hints = MotifHints(x_, window_);
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(static_cast<unsigned long>(hints[0]) & kMwmHintsFunctions, kMwmHintsFunctions);
  EXPECT_EQ(static_cast<unsigned long>(hints[1]), kMwmFuncAll | kMwmFuncClose);  // all but close

  EXPECT_EQ(p.PumpWindowMessages(), 0);
  ASSERT_TRUE(Focus());
  // evilwm's own close binding sends the window a delete request.
  ASSERT_TRUE(Xdotool("key ctrl+alt+Escape"));
  EXPECT_TRUE(WaitFor([&] { return p.PumpWindowMessages() != 0; }));
  EXPECT_NE(p.PumpWindowMessages(), 0);  // and stays reported
}

TEST_F(SdlWindowTest, AltF4IsReportedAsAClose) {
  Open();
  ASSERT_EQ(platform_->RemoveSystemMenu(), 0);
  ASSERT_TRUE(Focus());
  ASSERT_TRUE(Xdotool("key alt+F4"));
  EXPECT_TRUE(WaitFor([&] { return platform_->PumpWindowMessages() != 0; }));
}

TEST_F(SdlWindowTest, DeleteRequestFromAnyClientIsReported) {
  Open();
  EXPECT_EQ(platform_->PumpWindowMessages(), 0);
  SendDeleteWindow(x_, window_);
  EXPECT_TRUE(WaitFor([&] { return platform_->PumpWindowMessages() != 0; }));
}

TEST_F(SdlWindowTest, StartFailsWithoutADisplayAndNeedsNoShutDown) {
  const std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  SdlPlatform p;
  // A display nobody listens on, and none at all, where SDL would otherwise
  // fall back to a window that no one can see.
  setenv("DISPLAY", ":65000", 1);
  EXPECT_EQ(p.StartLibrary(), -1);
  EXPECT_STRNE(p.LastStartError(), "");
  unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(p.StartLibrary(), -1);
  EXPECT_STRNE(p.LastStartError(), "");
  EXPECT_EQ(p.PumpWindowMessages(), 0);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", saved.c_str(), 1);
  // The same object can start once a display is there.
  ASSERT_EQ(p.StartLibrary(), 0) << p.LastStartError();
  EXPECT_STREQ(p.LastStartError(), "");
  EXPECT_EQ(p.ShutDownLibrary(), 0);
}

}  // namespace
}  // namespace kirinuma::platform
