/*
 * Runs the game's platform calls on one SDL window, with graphics_ holding the screen and audio_
 * the sounds. StartLibrary must succeed before input and presenting work; until then those calls
 * return 0 or -1, while settings are just recorded. Each pass of the game loop pumps messages,
 * reads keys, draws and presents, and the pump is what retires the key presses latched for the
 * previous pass.
 */
#pragma once
// The real platform: an SDL2 window, renderer and keyboard, our own screen,
// pictures and text (Graphics) and sounds (Audio).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/key_press_latch.h"
#include "platform/platform.h"
#include "platform/present_pacing.h"
#include "platform/random_source.h"
#include "platform/x11_window.h"

// Declared here so that includers need no SDL headers; the tags must match SDL's own, including
// the union and the underscore in _SDL_Joystick.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_Joystick;
union SDL_Event;

namespace kirinuma::platform {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  int AllowMultipleInstances(int allow) override;
  int SetWindowTitle(const char* title) override;
  int EnableLogFile(int enable) override;
  int SetWindowIconResource(int resource_id) override;
  int ChangeWindowMode(int windowed) override;
  int ConfigureScreenMode(int width, int height, int bits, int refresh) override;
  int EnableAcceleratedScreen(int enable) override;
  int SetRunWhenInactive(int run) override;
  // A second call while started returns 0 and changes nothing. On -1 the reason is in
  // LastStartError, and the call may be tried again.
  int StartLibrary() override;
  int ShutDownLibrary() override;
  const char* LastStartError() const override;
  int PumpWindowMessages() override;
  std::intptr_t GetMainWindow() override;
  int IsWindowActive() override;
  int ShowMouseCursor(int show) override;
  int RemoveSystemMenu() override;
  int Enable3DDrawing(int enable) override;
  int QueryScreenDepth() override;
  int QueryVideoMemory(int* total, int* free) override;
  int SelectTargetScreen(int target) override;
  int PresentFrame() override;
  int EraseTargetScreen() override;
  int MakeScreenColor(int red, int green, int blue) override;
  int SetKeyColor(int red, int green, int blue) override;
  int LoadImageFile(const char* path) override;
  const char* LastLoadError() const override;
  int ReleaseAllImages(int unused) override;
  int BlitImage(int x, int y, int image, int keyed) override;
  int BlitImagePart(int x, int y, int src_x, int src_y, int width, int height, int image,
                    int keyed) override;
  int SetClipRect(int left, int top, int right, int bottom) override;
  int SetTintLevels(int red, int green, int blue) override;
  int SelectBlendMode(int mode, int param) override;
  int DrawText(int x, int y, int color, std::string_view text) override;
  int ChangeDefaultFontHeight(int pixels) override;
  int ChangeDefaultFontWeight(int thickness) override;
  int LoadSoundFile(const char* path) override;
  int StartSound(int sound, int mode, int from_start) override;
  int HaltSound(int sound) override;
  int QuerySoundPlaying(int sound) override;
  int ReleaseAllSounds(int unused) override;
  int HaltMusic() override;
  int QueryKeyHeld(int scan_code) override;
  int QueryAnyInput() override;
  std::int64_t GetMicrosecondClock(int unused) override;
  int GetLocalDateTime(DateTime* out) override;
  int RandomUpTo(int n) override;
  void Sleep(int milliseconds) override;

 private:
  // Window, renderer, keyboard, clocks and chance: sdl_platform.cpp.
  Graphics graphics_;
  Audio audio_;
  std::string start_error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;

  // Settings recorded before the start.
  std::string title_;
  // Read by StartLibrary to pick the window flags; once started, it changes only after SDL has
  // accepted the new mode.
  int windowed_ = 1;
  int accelerated_ = 1;
  int run_when_inactive_ = 1;
  int allow_multiple_ = 1;
  int log_file_ = 0;
  int icon_resource_ = 0;

  bool started_ = false;
  // Stays set until the next StartLibrary, so every later pump returns 1; it also ends the wait in
  // HoldWhileInactive.
  bool close_requested_ = false;
  // Starts from the renderer's flags, then follows the pacer's verdict after each synced present.
  // Once false it stays so until a renderer is opened again, and PresentFrame sleeps instead.
  bool renderer_vsync_ = false;
  // The X11 window id under X11, otherwise the SDL_Window pointer as a number; 0 once the video is
  // closed.
  std::intptr_t native_window_ = 0;
  _XDisplay* x11_display_ = nullptr;
  X11KeyReader x11_keys_;
  KeyPressLatch key_presses_;  // taps between two passes
  std::vector<_SDL_Joystick*> joysticks_;
  // Indexed like joysticks_, and rebuilt with it. A trigger resting at -32768 and read at -20000
  // has moved 12768, past the dead zone of 8000, so it counts as input.
  std::vector<std::vector<short>> joystick_rest_;  // each axis at rest

  PresentPacer pacer_;
  RandomSource random_;

  bool OpenRenderer(bool accelerated);
  // Destroys the texture before its renderer and the renderer before its window, since each
  // belongs to the next, then nulls the pointers.
  void CloseVideo();
  void HandleEvent(const SDL_Event& event);
  void LatchPress(int sdl_scancode, int modifiers);
  void PollEvents();
  void OpenJoysticks();
  void CloseJoysticks();
  // In full screen (or with SetRunWhenInactive 0) an inactive window holds
  // the program here until it is active again or asked to close.
  void HoldWhileInactive();
  // Handles events while waiting, so a close request is still noticed. False means the timeout
  // passed; callers carry on with the size the window has.
  bool WaitForWindowSize(int width, int height, int timeout_ms);
  void ApplyTitle();
  // The key's state at this moment, without the latch.
  bool KeyDownNow(int scan_code);
};

}  // namespace kirinuma::platform
