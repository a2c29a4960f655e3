#pragma once
// A Platform for tests: no window, no device. The microsecond clock and the
// local time are scripted (Sleep and PresentFrame move them on), keys are
// set by the test, RandomUpTo answers from a script or a seeded generator,
// and every load, blit, text and sound call is recorded.
//
// Loads do not touch the disk unless UseRealFiles is on: every path gets a
// fresh handle except those marked with FailPath.
//
// For frames seen as pixels, DrawInto hands every picture load and every
// drawing call on to a real Graphics as well (the shared 16-bit screens, the
// picture store and the text renderer), so the game's own drawing code fills
// a real screen without a window; each PresentFrame then keeps the frame it
// shows (PresentedFrame).
//
// With recording off and nothing to draw into, a drawing call costs a
// virtual call and little more, so long headless runs (the soak) pay almost
// nothing for the frames they do not look at.

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"

namespace kirinuma::testing {

// A file's name without its folder and extension, as the asset table keys
// it: "./img/dai/nuvo/bg.BMP" -> "bg".
inline std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.substr(0, name.rfind('.')));
}

struct PlatformCall {
  std::string op;
  std::string text;  // path, text, or empty
  std::vector<long long> args;
};

class TestPlatform : public platform::Platform {
 public:
  TestPlatform();

  // --- what the test controls ---
  void ScriptRandom(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }
  void SeedRandom(unsigned seed) {
    rng_.seed(seed);
    seeded_ = true;
  }
  size_t RandomLeft() const { return draws_.size(); }
  void SetKey(int scan_code, bool held) { keys_[scan_code & 0xFF] = held; }
  void ReleaseAllKeys() { keys_.fill(false); }
  void SetAnyInput(bool held) { any_input_ = held; }
  void SetWindowActive(bool active) { active_ = active; }
  void CloseWindow() { closed_ = true; }
  void SetStartFails(bool fails) { start_fails_ = fails; }
  void Set3DFails(bool fails) { fail_3d_ = fails; }
  // ChangeWindowMode answers -1 and the window keeps its mode.
  void SetWindowModeFails(bool fails) { fail_window_mode_ = fails; }
  void SetScreenDepth(int bits) { depth_ = bits; }
  // Without it the video memory is 64 MiB with 48 free, or, while drawing
  // into a Graphics, what the real platform reports from it.
  void SetVideoMemory(int total, int free) {
    vram_total_ = total, vram_free_ = free;
    vram_set_ = true;
  }
  void AdvanceClock(std::int64_t us) { now_us_ += us; }
  std::int64_t Now() const { return now_us_; }
  // The local time reads this at clock 0 and moves with the microsecond clock.
  void SetLocalTime(int hour, int minute, int second);
  // Microseconds PresentFrame takes (one display refresh).
  std::int64_t present_us = 16667;
  // Loads of this path fail, pictures with this reason.
  void FailPath(const std::string& path, const std::string& reason = "no such file") {
    failing_[path] = reason;
  }
  // Every load of a picture or sound fails, as in a folder without the game's files.
  void FailEveryLoad() { fail_every_load_ = true; }
  void UseRealFiles(bool real) { real_files_ = real; }
  // Relative paths of the files read for real (UseRealFiles, DrawInto) are
  // taken from this folder instead of the working directory ("" again: the
  // working directory). Calls are recorded with the path the game gave.
  void ReadFilesFrom(const std::string& folder) { file_folder_ = folder; }
  // Pictures decoded and drawn for real by this Graphics (kept by the test);
  // nullptr, the default, draws nothing. As on the real platform, a change
  // of the display mode makes its visible screen the drawing target.
  void DrawInto(platform::Graphics* graphics) { graphics_ = graphics; }
  platform::Graphics* graphics() const { return graphics_; }
  // The frame the last PresentFrame showed (640 x 480, row pitch 640), while
  // drawing into a Graphics; nullptr before the first.
  const std::uint16_t* PresentedFrame() const {
    return presented_.empty() ? nullptr : presented_.data();
  }
  // Sounds: a playing sound comes to its end.
  void FinishSound(int handle);
  // When 0 or more, a sound started once ends by itself this many
  // microseconds of the scripted clock later (long runs); -1, the default,
  // keeps it playing until FinishSound, HaltSound or a release.
  std::int64_t once_sound_us = -1;
  // Ask QueryAnyInput to become non-zero after this many calls (press-any-key tests).
  int any_input_after_calls = -1;

  // --- what the test reads ---
  bool record = true;  // off for long runs
  std::vector<PlatformCall> calls;
  int CountCalls(const std::string& op) const;
  std::vector<std::string> Texts() const;  // every DrawText, in order
  bool started = false, shut_down = false;
  int windowed = 1;
  int target_screen = 0;  // -2 back screen, 0 visible
  int presents = 0;
  int loaded_images() const { return static_cast<int>(images_.size()); }
  int loaded_sounds() const { return static_cast<int>(sounds_.size()); }
  std::string ImagePath(int handle) const;
  std::string SoundPath(int handle) const;
  int SoundHandle(const std::string& path) const;  // -1 when not loaded
  bool SoundIsPlaying(const std::string& path) const;
  int font_height = 16, font_weight = 6;
  // Each PrepareFiles, kept apart from calls so that call sequences read as
  // before: its lists, and how many calls had been recorded when it came.
  struct Preparation {
    std::vector<std::string> pictures, sounds;
    std::size_t after_calls = 0;
  };
  std::vector<Preparation> preparations;

  // --- Platform ---
  int AllowMultipleInstances(int allow) override;
  int SetWindowTitle(const char* title) override;
  int EnableLogFile(int enable) override;
  int SetWindowIconResource(int resource_id) override;
  int ChangeWindowMode(int windowed) override;
  int ConfigureScreenMode(int width, int height, int bits, int refresh) override;
  int EnableAcceleratedScreen(int enable) override;
  int SetRunWhenInactive(int run) override;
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
  void PrepareFiles(const char* const* pictures, int picture_count, const char* const* sounds,
                    int sound_count) override;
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
  bool DrawsTexts() const override { return record || graphics_ != nullptr; }
  int LoadSoundFile(const char* path) override;
  int StartSound(int sound, int mode, int from_start) override;
  int HaltSound(int sound) override;
  int QuerySoundPlaying(int sound) override;
  int ReleaseAllSounds(int unused) override;
  int HaltMusic() override;
  int QueryKeyHeld(int scan_code) override;
  int QueryAnyInput() override;
  std::int64_t GetMicrosecondClock(int unused) override;
  int GetLocalDateTime(platform::DateTime* out) override;
  int RandomUpTo(int n) override;
  void Sleep(int milliseconds) override;

 private:
  void Record(const char* op, std::string text = {}, std::vector<long long> args = {});
  // The path a file is read from for real.
  std::string RealPath(const char* path) const;
  bool ImageLoaded(int handle) const {
    return handle >= 0 && static_cast<size_t>(handle) < image_loaded_.size() &&
           image_loaded_[static_cast<size_t>(handle)];
  }

  std::deque<int> draws_;
  std::mt19937 rng_;
  bool seeded_ = false;
  std::array<bool, 256> keys_{};
  bool any_input_ = false;
  int any_input_calls_ = 0;
  bool active_ = true, closed_ = false, start_fails_ = false, fail_3d_ = false;
  bool fail_window_mode_ = false;
  int depth_ = 16;
  int vram_total_ = 64 * 1024 * 1024, vram_free_ = 48 * 1024 * 1024;
  bool vram_set_ = false;
  std::int64_t now_us_ = 1'000'000;
  long long base_seconds_ = 10 * 3600;
  std::map<std::string, std::string> failing_;  // path -> reason
  bool fail_every_load_ = false;
  std::string load_error_;
  bool real_files_ = false;
  std::string file_folder_;
  platform::Graphics* graphics_ = nullptr;
  std::vector<std::uint16_t> presented_;
  int next_handle_ = 1;
  std::map<int, std::string> images_;
  std::vector<bool> image_loaded_;  // by handle: the draws' cheap test
  std::map<int, std::string> sounds_;
  std::set<int> playing_;
  std::map<int, std::int64_t> once_ends_;  // sound -> clock at which it ends
  bool OnceSoundEnded(int sound) const;
};

}  // namespace kirinuma::testing
