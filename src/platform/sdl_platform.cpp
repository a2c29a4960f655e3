// The window, renderer, keyboard, clocks and chance of SdlPlatform.
#include "platform/sdl_platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/key_map.h"

namespace kirinuma::platform {
namespace {

// How long a mode change may take before we stop waiting for the window
// manager and carry on with whatever size the window has.
constexpr int kModeChangeTimeoutMs = 3000;

// What the accelerated renderer is takes a GL driver's start in a child
// process, usually well under a second; past this we stop asking.
constexpr int kRendererProbeTimeoutMs = 2000;

// Joystick axes count as input once they leave their resting place by this
// much; triggers rest at one end, so the rest is taken per axis.
constexpr int kAxisDeadZone = 8000;

std::int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsHeadlessVideoDriver(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

void SleepMicroseconds(std::int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace

SdlPlatform::SdlPlatform() : random_(MillisecondClockSeed()) {}

SdlPlatform::~SdlPlatform() {
  if (started_) ShutDownLibrary();
}

// --- Settings before the start ------------------------------------------

// Every copy runs with its own window; nothing stops a second one.
int SdlPlatform::AllowMultipleInstances(int allow) {
  allow_multiple_ = allow;
  return 0;
}

int SdlPlatform::SetWindowTitle(const char* title) {
  title_ = title ? title : "";
  if (started_) ApplyTitle();
  return 0;
}

// The layer writes no log, whatever is asked.
int SdlPlatform::EnableLogFile(int enable) {
  log_file_ = enable;
  return 0;
}

// There are no icon resources here, so the window system's default icon shows.
int SdlPlatform::SetWindowIconResource(int resource_id) {
  icon_resource_ = resource_id;
  return 0;
}

// The screen is always our 640 x 480 16-bit one; the refresh rate stays the
// display's own.
int SdlPlatform::ConfigureScreenMode(int width, int height, int bits, int) {
  return width == kScreenWidth && height == kScreenHeight && bits == 16 ? 0 : -1;
}

int SdlPlatform::EnableAcceleratedScreen(int enable) {
  accelerated_ = enable;
  return 0;
}

int SdlPlatform::SetRunWhenInactive(int run) {
  run_when_inactive_ = run;
  return 0;
}

void SdlPlatform::ApplyTitle() {
  SDL_SetWindowTitle(window_, title_.c_str());
}

// --- Start and shut-down --------------------------------------------------

int SdlPlatform::StartLibrary() {
  if (started_) return 0;
  start_error_.clear();
  close_requested_ = false;
  key_presses_.Clear();

  AskWhatTheRendererIs();

  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    start_error_ = std::string("no display: ") + SDL_GetError();
    renderer_probe_.Abandon();
    return -1;
  }
  // Without a display SDL settles for a window nobody sees; only someone who
  // asked for that by name (SDL_VIDEODRIVER) gets it.
  if (IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
    start_error_ = "no display (set DISPLAY or WAYLAND_DISPLAY)";
    renderer_probe_.Abandon();
    SDL_Quit();
    return -1;
  }
  // Without joysticks the game still runs; QueryAnyInput then sees none.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);

  const Uint32 flags = windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth, kScreenHeight, flags);
  if (window_ == nullptr) {
    start_error_ = std::string("cannot open the window: ") + SDL_GetError();
    renderer_probe_.Abandon();
    SDL_Quit();
    return -1;
  }

  OpenScreenPath();

  // Asked only now: making a renderer may have made the window anew.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  native_window_ = reinterpret_cast<std::intptr_t>(window_);
  if (SDL_GetWindowWMInfo(window_, &info)) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
      x11_display_ = info.info.x11.display;
      native_window_ = static_cast<std::intptr_t>(info.info.x11.window);
      x11_keys_.Attach(x11_display_);
    }
#endif
  }

  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  pacer_.SetRefreshPeriod(
      RefreshPeriodUs(SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0));
  pacer_.Reset();

  // The game reads keys, never text: no input method in the way.
  SDL_StopTextInput();
  OpenJoysticks();
  audio_.Open();  // no device: the game runs silent
  graphics_.SelectTargetScreen(0);
  started_ = true;

  if (!windowed_ && SDL_GetDesktopDisplayMode(display, &mode) == 0)
    WaitForWindowSize(mode.w, mode.h, kModeChangeTimeoutMs);
  if (renderer_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  surface_.Clear();
  return 0;
}

void SdlPlatform::AskWhatTheRendererIs() {
  // Whether the accelerated renderer draws on the CPU is asked of a child
  // while we open the window; whoever names a renderer (SDL_RENDER_DRIVER)
  // gets that one. The child is forked before any thread of ours runs (the
  // decoding pool's included), so that it inherits no lock held by one.
  if (started_ || renderer_probe_.running() || !accelerated_) return;
  const char* named_renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (named_renderer == nullptr || *named_renderer == '\0') renderer_probe_.Start();
}

void SdlPlatform::OpenScreenPath() {
  // Where the window system shares the window's pixels with us (X11), a GL
  // that rasterises on the CPU is passed over: the window's surface takes
  // the screen for a fraction of the time and memory. The surface is then
  // the window system's own shared memory, not a GL texture (SDL's default)
  // that would bring the driver back.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool shared_surface = driver != nullptr && std::strcmp(driver, "x11") == 0;
  if (shared_surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  bool accelerated = accelerated_ != 0;
  // The probe's answer matters only where the surface can take the screen;
  // elsewhere it is not waited for.
  if (!shared_surface) {
    renderer_probe_.Abandon();
  } else if (renderer_probe_.running() &&
             renderer_probe_.Finish(kRendererProbeTimeoutMs).software()) {
    accelerated = false;
  }
  if (accelerated && OpenRenderer(true)) return;
  if (shared_surface && surface_.Open(window_)) return;
  // Nothing to show the screen with is no reason to fail the start:
  // Enable3DDrawing then reports it, and the game shows why it cannot run.
  OpenRenderer(false);
}

bool SdlPlatform::OpenRenderer(bool accelerated) {
  const Uint32 flags =
      accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE;
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) info = SDL_RendererInfo{};
  // The window's format is asked only now: making a renderer may have made
  // the window anew.
  texture_layout_ =
      ChooseTextureLayout(info.texture_formats, static_cast<int>(info.num_texture_formats),
                          SDL_GetWindowPixelFormat(window_));
  texture_ = SDL_CreateTexture(renderer_, texture_layout_.format, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  // The screen is opaque: copied, never blended.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  // The 640 x 480 picture scaled to fit the window, aspect kept, the rest
  // black: SDL letterboxes a logical size for us.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  renderer_vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  renderer_keeps_picture_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  show_all_ = true;
  return true;
}

int SdlPlatform::ShutDownLibrary() {
  if (!started_) return 0;
  // Nothing decodes past the library's end; the releases below forget
  // what was decoded ahead.
  pool_.Drain();
  audio_.Close();
  graphics_.ReleaseAllImages();
  CloseJoysticks();
  CloseVideo();
  SDL_Quit();
  started_ = false;
  return 0;
}

void SdlPlatform::CloseVideo() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  surface_.Close();
  renderer_probe_.Abandon();
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  x11_keys_.Detach();
  x11_display_ = nullptr;
  native_window_ = 0;
}

const char* SdlPlatform::LastStartError() const {
  return start_error_.c_str();
}

// --- Events and the window ------------------------------------------------

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_requested_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          show_all_ = true;  // what the window showed is gone
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) LatchPress(event.key.keysym.scancode, event.key.keysym.mod);
      // Alt+F4 closes the window as it does elsewhere, also where the window
      // manager leaves it to us once the close function is off.
      if (event.key.keysym.scancode == SDL_SCANCODE_F4 && (event.key.keysym.mod & KMOD_ALT))
        close_requested_ = true;
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      OpenJoysticks();
      break;
    default:
      break;
  }
}

void SdlPlatform::LatchPress(int sdl_scancode, int modifiers) {
  const int code = KeyForSdlScancode(static_cast<SDL_Scancode>(sdl_scancode));
  if (code < 0) return;
  key_presses_.Pressed(code);
  // A chord tapped fast (xdotool's `key ctrl+F8`) may let Ctrl up again
  // before the pass that reads the F key: the Ctrl held at the press counts
  // in that pass too.
  if (modifiers & KMOD_LCTRL) key_presses_.Pressed(key::kCtrlLeft);
  if (modifiers & KMOD_RCTRL) key_presses_.Pressed(key::kCtrlRight);
}

void SdlPlatform::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

int SdlPlatform::PumpWindowMessages() {
  if (!started_) return 0;
  // The loop pumps once at the head of every pass: the presses the last
  // pass has read are spent, the new ones latched, and the server's key map
  // is asked for again once, at the pass's first key.
  key_presses_.NextPass();
  x11_keys_.Forget();
  PollEvents();
  return close_requested_ ? 1 : 0;
}

std::intptr_t SdlPlatform::GetMainWindow() {
  return started_ ? native_window_ : 0;
}

int SdlPlatform::IsWindowActive() {
  if (!started_) return 0;
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
}

int SdlPlatform::ShowMouseCursor(int show) {
  if (!started_) return -1;
  return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) < 0 ? -1 : 0;
}

// Only X11 lets us name the window functions we want; elsewhere the window
// keeps its close box and this does nothing.
int SdlPlatform::RemoveSystemMenu() {
  if (!started_) return -1;
  if (x11_display_ == nullptr) return 0;
  return RemoveCloseFunction(x11_display_, static_cast<unsigned long>(native_window_)) ? 0 : -1;
}

void SdlPlatform::HoldWhileInactive() {
  if (!started_) return;
  auto must_hold = [this] {
    return !close_requested_ && (!windowed_ || !run_when_inactive_) &&
           !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
  };
  if (!must_hold()) return;
  SDL_PumpEvents();
  while (must_hold()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
  }
  x11_keys_.Forget();  // the keys have had all that time to change
}

bool SdlPlatform::WaitForWindowSize(int width, int height, int timeout_ms) {
  const std::int64_t deadline = SteadyMicroseconds() + timeout_ms * 1000LL;
  for (;;) {
    PollEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == width && h == height) return true;
    if (SteadyMicroseconds() >= deadline) return false;
    SDL_Delay(5);
  }
}

int SdlPlatform::ChangeWindowMode(int windowed) {
  windowed = windowed ? 1 : 0;
  if (!started_) {
    windowed_ = windowed;
    return 0;
  }
  int result = 0;
  if (windowed != windowed_) {
    if (windowed) {
      result = SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, kScreenWidth, kScreenHeight);
      WaitForWindowSize(kScreenWidth, kScreenHeight, kModeChangeTimeoutMs);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
      result = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_DisplayMode mode;
      if (result == 0 && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
        WaitForWindowSize(mode.w, mode.h, kModeChangeTimeoutMs);
    }
    if (result == 0) windowed_ = windowed;
    pacer_.Reset();
    show_all_ = true;
  }
  graphics_.SelectTargetScreen(0);
  return result == 0 ? 0 : -1;
}

// --- Screen -----------------------------------------------------------------

int SdlPlatform::Enable3DDrawing(int enable) {
  if (!enable) return 0;
  return started_ && ((renderer_ && texture_) || surface_.open()) ? 0 : -1;
}

// The game always draws into our 16-bit screen, which the renderer converts
// for any desktop, so the depth is 16 whenever that screen can be shown.
int SdlPlatform::QueryScreenDepth() {
  if (!started_) return -1;
  if ((renderer_ && texture_) || surface_.open()) return 16;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) != 0) return -1;
  return SDL_BITSPERPIXEL(mode.format);
}

int SdlPlatform::QueryVideoMemory(int* total, int* free) {
  return graphics_.QueryVideoMemory(total, free);
}

std::int64_t SdlPlatform::PayloadBytes() const {
  return graphics_.PictureBytes() + audio_.BytesInUse();
}

const char* SdlPlatform::RendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return surface_.open() ? "window surface" : "";
}

std::uint32_t SdlPlatform::TextureFormat() const {
  return surface_.open() ? surface_.format() : texture_layout_.format;
}

bool SdlPlatform::ShowScreen(RowSpan changed) {
  if (show_all_) changed = RowSpan::All();
  // The window keeps the picture it was last given until it is exposed
  // (show_all_), so a frame like the one before costs nothing to show.
  if (changed.empty()) return false;
  const SDL_Rect band{0, changed.first, kScreenWidth, changed.end - changed.first};
  if (texture_layout_.fill == TextureLayout::Fill::kBySdl) {
    SDL_UpdateTexture(texture_, &band, graphics_.VisiblePixels() + changed.first * kScreenWidth,
                      kScreenWidth * 2);
  } else {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &band, &texels, &pitch) == 0) {
      FillTexture(graphics_.VisiblePixels(), changed.first, changed.end, texels, pitch,
                  texture_layout_);
      SDL_UnlockTexture(texture_);
    }
  }
  // A 640 x 480 output is covered whole by the screen, and the software
  // renderer's keeps the rows that did not change; a larger one is scaled
  // into, with bars to clear.
  int w = 0, h = 0;
  const bool one_to_one =
      SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w == kScreenWidth && h == kScreenHeight;
  if (!one_to_one) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const bool band_only = one_to_one && renderer_keeps_picture_;
  SDL_RenderCopy(renderer_, texture_, band_only ? &band : nullptr, band_only ? &band : nullptr);
  show_all_ = false;
  return true;
}

int SdlPlatform::PresentFrame() {
  if (!started_) return -1;
  HoldWhileInactive();
  // A wait that presents and reads keys without pumping (the start-up
  // checks' press-any-key) reads them afresh after each present.
  x11_keys_.Forget();
  const RowSpan changed = graphics_.PresentBackToVisible();
  bool show = false;
  if (renderer_) {
    show = ShowScreen(changed);
  } else if (surface_.open()) {
    show = surface_.Draw(graphics_.VisiblePixels(), changed, show_all_);
    if (show) show_all_ = false;
  }
  if (show && renderer_ && renderer_vsync_) {
    // In a window, naps of a millisecond first, then the retrace.
    if (windowed_) pacer_.SleepUntilDue(SteadyMicroseconds, [this](int ms) { Sleep(ms); });
    SDL_RenderPresent(renderer_);
    // From then on the pacer stands in for a retrace the renderer only claims.
    renderer_vsync_ = pacer_.RetraceHeld(SteadyMicroseconds());
  } else {
    // No retrace to wait on: the pacer stands in for one, in a single sleep,
    // since it ends after the naps would have (one period after the last
    // present, more than two thirds of it).
    SleepMicroseconds(pacer_.RetraceStandInUs(SteadyMicroseconds()));
    if (show && renderer_) SDL_RenderPresent(renderer_);
    if (show && !renderer_) surface_.Send();
  }
  pacer_.Presented(SteadyMicroseconds());
  return 0;
}

// --- Keyboard and other input -----------------------------------------------

void SdlPlatform::OpenJoysticks() {
  CloseJoysticks();
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Joystick* stick = SDL_JoystickOpen(i);
    if (stick == nullptr) continue;
    std::vector<short> rest(std::max(0, SDL_JoystickNumAxes(stick)));
    for (size_t a = 0; a < rest.size(); ++a) {
      Sint16 state = 0;
      rest[a] = SDL_JoystickGetAxisInitialState(stick, static_cast<int>(a), &state) ? state : 0;
    }
    joysticks_.push_back(stick);
    joystick_rest_.push_back(std::move(rest));
  }
}

void SdlPlatform::CloseJoysticks() {
  for (SDL_Joystick* stick : joysticks_) SDL_JoystickClose(stick);
  joysticks_.clear();
  joystick_rest_.clear();
}

// A key counts as held while it is down, and also in the first pass that
// reads it after its press, though it was released before (a quick tap).
int SdlPlatform::QueryKeyHeld(int scan_code) {
  if (!started_) return 0;
  HoldWhileInactive();
  const bool tapped = key_presses_.Read(scan_code);
  return tapped || KeyDownNow(scan_code) ? 1 : 0;
}

// On X11 the game's keys are read from the server, so they count while
// another window has the focus; elsewhere only while ours has it.
bool SdlPlatform::KeyDownNow(int scan_code) {
  if (x11_keys_.attached()) {
    const int held = x11_keys_.Held(scan_code);
    if (held >= 0) return held == 1;
  }
  const SDL_Scancode sdl = SdlScancodeForKey(scan_code);
  if (sdl == SDL_SCANCODE_UNKNOWN) return false;
  SDL_PumpEvents();
  return SDL_GetKeyboardState(nullptr)[sdl] != 0;
}

int SdlPlatform::QueryAnyInput() {
  if (!started_) return 0;
  HoldWhileInactive();
  SDL_PumpEvents();  // also updates the joysticks
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  const SDL_Scancode kanji = SdlScancodeForKey(key::kKanji);
  for (int code = SDL_SCANCODE_UNKNOWN + 1; code < count; ++code)
    if (keys[code] && code != kanji) return 1;
  if (x11_keys_.AnyHeld()) return 1;
  if (SDL_GetMouseState(nullptr, nullptr) != 0) return 1;
  for (size_t j = 0; j < joysticks_.size(); ++j) {
    SDL_Joystick* stick = joysticks_[j];
    for (int b = 0; b < SDL_JoystickNumButtons(stick); ++b)
      if (SDL_JoystickGetButton(stick, b)) return 1;
    for (int h = 0; h < SDL_JoystickNumHats(stick); ++h)
      if (SDL_JoystickGetHat(stick, h) != SDL_HAT_CENTERED) return 1;
    for (size_t a = 0; a < joystick_rest_[j].size(); ++a) {
      const int moved = SDL_JoystickGetAxis(stick, static_cast<int>(a)) - joystick_rest_[j][a];
      if (std::abs(moved) > kAxisDeadZone) return 1;
    }
  }
  return 0;
}

// --- Clocks and chance --------------------------------------------------------

std::int64_t SdlPlatform::GetMicrosecondClock(int) {
  return SteadyMicroseconds();
}

int SdlPlatform::GetLocalDateTime(DateTime* out) {
  if (out == nullptr) return -1;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return -1;
  out->year = local.tm_year + 1900;
  out->month = local.tm_mon + 1;
  out->day = local.tm_mday;
  out->hour = local.tm_hour;
  out->minute = local.tm_min;
  out->second = local.tm_sec;
  return 0;
}

int SdlPlatform::RandomUpTo(int n) {
  return random_.UpTo(n);
}

void SdlPlatform::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kirinuma::platform
