/*
 * Stands in for the window, pictures, sounds, input and clock with plain members that the test
 * sets and reads. A call that is recorded is noted before it acts, so a failing one shows up in
 * the record too. With a Graphics attached, picture loads and drawing calls go on to it as well,
 * and it then numbers the pictures; otherwise pictures and sounds take their handles from one
 * counter. A single microsecond counter drives both the local time and the end of sounds played
 * once.
 */
#include "support/test_platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kirinuma::testing {

TestPlatform::TestPlatform() = default;

void TestPlatform::Record(const char* op, std::string text, std::vector<long long> args) {
  calls.push_back({op, std::move(text), std::move(args)});
}

int TestPlatform::CountCalls(const std::string& op) const {
  int n = 0;
  for (const auto& c : calls) n += c.op == op;
  return n;
}

std::vector<std::string> TestPlatform::Texts() const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.op == "DrawText") out.push_back(c.text);
  return out;
}

void TestPlatform::SetLocalTime(int hour, int minute, int second) {
  // GetLocalDateTime adds the clock's whole seconds back, so they are taken off here: at clock
  // 1,000,000, 10:00:00 is kept as 35999. The part of a second already gone is not reset.
  base_seconds_ = hour * 3600LL + minute * 60LL + second - now_us_ / 1'000'000;
}

std::string TestPlatform::ImagePath(int handle) const {
  auto it = images_.find(handle);
  return it == images_.end() ? std::string() : it->second;
}
std::string TestPlatform::SoundPath(int handle) const {
  auto it = sounds_.find(handle);
  return it == sounds_.end() ? std::string() : it->second;
}
// A path loaded twice has two handles. The map runs in rising order, so the earliest one still
// loaded is found, and SoundIsPlaying asks about that one alone.
int TestPlatform::SoundHandle(const std::string& path) const {
  for (const auto& [h, p] : sounds_)
    if (p == path) return h;
  return -1;
}
bool TestPlatform::SoundIsPlaying(const std::string& path) const {
  int h = SoundHandle(path);
  // A sound whose time has run out stays in playing_ until QuerySoundPlaying removes it, so this
  // const look must check the clock too.
  return h != -1 && playing_.count(h) && !OnceSoundEnded(h);
}
void TestPlatform::FinishSound(int handle) {
  playing_.erase(handle);
}
// A sound without an end time, such as a looping one, does not end by the clock. The moment of the
// end itself already counts as ended.
bool TestPlatform::OnceSoundEnded(int sound) const {
  auto it = once_ends_.find(sound);
  return it != once_ends_.end() && now_us_ >= it->second;
}

int TestPlatform::AllowMultipleInstances(int allow) {
  if (record) Record("AllowMultipleInstances", {}, {allow});
  return 0;
}
int TestPlatform::SetWindowTitle(const char* title) {
  if (record) Record("SetWindowTitle", title);
  return 0;
}
int TestPlatform::EnableLogFile(int enable) {
  if (record) Record("EnableLogFile", {}, {enable});
  return 0;
}
int TestPlatform::SetWindowIconResource(int id) {
  if (record) Record("SetWindowIconResource", {}, {id});
  return 0;
}
int TestPlatform::ChangeWindowMode(int w) {
  if (record) Record("ChangeWindowMode", {}, {w});
  // As on the real platform, the visible screen is the target either way.
  if (started) {
    target_screen = 0;
    if (graphics_) graphics_->SelectTargetScreen(0);
  }
  // The failure comes after the target has been moved, so even a refused change leaves the visible
  // screen selected once the library has started; only windowed keeps its value.
  if (fail_window_mode_) return -1;
  windowed = w;
  return 0;
}
int TestPlatform::ConfigureScreenMode(int w, int h, int bits, int refresh) {
  if (record) Record("ConfigureScreenMode", {}, {w, h, bits, refresh});
  return 0;
}
int TestPlatform::EnableAcceleratedScreen(int e) {
  if (record) Record("EnableAcceleratedScreen", {}, {e});
  return 0;
}
int TestPlatform::SetRunWhenInactive(int r) {
  if (record) Record("SetRunWhenInactive", {}, {r});
  return 0;
}
int TestPlatform::StartLibrary() {
  if (record) Record("StartLibrary");
  // A failed start leaves started and target_screen as they were.
  if (start_fails_) return -1;
  started = true;
  target_screen = 0;
  return 0;
}
int TestPlatform::ShutDownLibrary() {
  if (record) Record("ShutDownLibrary");
  shut_down = true;
  return 0;
}
const char* TestPlatform::LastStartError() const {
  return start_fails_ ? "no display (test)" : "";
}
int TestPlatform::PumpWindowMessages() {
  if (record) Record("PumpWindowMessages");
  return closed_ ? 1 : 0;
}
std::intptr_t TestPlatform::GetMainWindow() {
  return 1;
}
int TestPlatform::IsWindowActive() {
  return active_ ? 1 : 0;
}
int TestPlatform::ShowMouseCursor(int show) {
  if (record) Record("ShowMouseCursor", {}, {show});
  return 0;
}
int TestPlatform::RemoveSystemMenu() {
  if (record) Record("RemoveSystemMenu");
  return 0;
}
int TestPlatform::Enable3DDrawing(int e) {
  if (record) Record("Enable3DDrawing", {}, {e});
  return fail_3d_ ? -1 : 0;
}
int TestPlatform::QueryScreenDepth() {
  return depth_;
}
int TestPlatform::QueryVideoMemory(int* total, int* free) {
  // Figures set through SetVideoMemory win over those of an attached Graphics. Below, either
  // pointer may be null when the caller wants only one figure.
  if (graphics_ && !vram_set_) return graphics_->QueryVideoMemory(total, free);
  if (total) *total = vram_total_;
  if (free) *free = vram_free_;
  return 0;
}
int TestPlatform::SelectTargetScreen(int target) {
  if (record) Record("SelectTargetScreen", {}, {target});
  // Kept even without a Graphics, because each recorded DrawText carries the target it was drawn
  // to.
  target_screen = target;
  if (graphics_) graphics_->SelectTargetScreen(target);
  return 0;
}
int TestPlatform::PresentFrame() {
  if (record) Record("PresentFrame");
  ++presents;
  if (graphics_) {
    // The back screen is carried over only while it is the target; with the visible screen
    // selected, the frame is already where it is shown.
    if (graphics_->target() == platform::kBackScreen) graphics_->PresentBackToVisible();
    const std::uint16_t* shown = graphics_->VisiblePixels();
    // A copy, so later drawing on the visible screen does not change what PresentedFrame gives
    // until the next present.
    presented_.assign(shown, shown + platform::kScreenWidth * platform::kScreenHeight);
  }
  // Time moves on whether or not anything was drawn: 60 presents of 16667 us add 1,000,020 us,
  // about a second.
  now_us_ += present_us;
  return 0;
}
int TestPlatform::EraseTargetScreen() {
  if (record) Record("EraseTargetScreen");
  if (graphics_) graphics_->EraseTargetScreen();
  return 0;
}
int TestPlatform::MakeScreenColor(int r, int g, int b) {
  if (graphics_) return graphics_->MakeScreenColor(r, g, b);
  // Packs 5 bits of red, 6 of green and 5 of blue, for levels in 0..255: 255, 128, 0 gives 0xF800
  // | 0x0400 = 0xFC00.
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}
int TestPlatform::SetKeyColor(int r, int g, int b) {
  if (record) Record("SetKeyColor", {}, {r, g, b});
  if (graphics_) graphics_->SetKeyColor(r, g, b);
  return 0;
}
std::string TestPlatform::RealPath(const char* path) const {
  // An absolute path ignores the folder. With the folder "/data", "img/a.bmp" is read from
  // "/data/img/a.bmp".
  if (file_folder_.empty() || path[0] == '/') return path;
  return file_folder_ + "/" + path;
}
int TestPlatform::LoadImageFile(const char* path) {
  if (record) Record("LoadImageFile", path);
  // Cleared first, so that LastLoadError speaks of the latest picture load and not of an earlier
  // failure.
  load_error_.clear();
  if (fail_every_load_) {
    load_error_ = "no such file";
    return -1;
  }
  // Matched against the path as the game gave it, before any folder is put in front, and ahead of
  // both the Graphics and the disk.
  if (auto failing = failing_.find(path); failing != failing_.end()) {
    load_error_ = failing->second;
    return -1;
  }
  int h = -1;
  if (graphics_) {
    h = graphics_->LoadImageFile(RealPath(path).c_str());
    load_error_ = graphics_->LastLoadError();
    if (h == -1) return -1;
  } else {
    if (real_files_ && !std::filesystem::is_regular_file(RealPath(path))) {
      load_error_ = "no such file";
      return -1;
    }
    h = next_handle_++;
  }
  images_[h] = path;
  // The handle is the index of its flag, so the vector grows to reach it: handle 5 needs six
  // entries, and any skipped ones are false.
  if (static_cast<size_t>(h) >= image_loaded_.size()) image_loaded_.resize(h + 1);
  image_loaded_[static_cast<size_t>(h)] = true;
  return h;
}
void TestPlatform::PrepareFiles(const char* const* pictures, int picture_count,
                                const char* const* sounds, int sound_count) {
  Preparation p;
  p.pictures.assign(pictures, pictures + picture_count);
  p.sounds.assign(sounds, sounds + sound_count);
  // Marks the place among the recorded calls; with recording off the count stands still.
  p.after_calls = calls.size();
  preparations.push_back(std::move(p));
}
const char* TestPlatform::LastLoadError() const {
  return load_error_.c_str();
}
int TestPlatform::ReleaseAllImages(int) {
  if (record) Record("ReleaseAllImages");
  images_.clear();
  // The flags are lowered but keep their places, so an old handle still has an entry and a blit of
  // it answers -1 when there is no Graphics. The handle counter does not go back either.
  image_loaded_.assign(image_loaded_.size(), false);
  if (graphics_) graphics_->ReleaseAllImages();
  return 0;
}
int TestPlatform::BlitImage(int x, int y, int image, int keyed) {
  // The path is looked up only while recording, since that searches a map and copies a string.
  // Without recording or a Graphics, just the flag test below remains.
  if (record) Record("BlitImage", ImagePath(image), {x, y, image, keyed});
  if (graphics_) return graphics_->BlitImage(x, y, image, keyed);
  return ImageLoaded(image) ? 0 : -1;
}
int TestPlatform::BlitImagePart(int x, int y, int sx, int sy, int w, int h, int image, int keyed) {
  if (record) Record("BlitImagePart", ImagePath(image), {x, y, sx, sy, w, h, image, keyed});
  if (graphics_) return graphics_->BlitImagePart(x, y, sx, sy, w, h, image, keyed);
  return ImageLoaded(image) ? 0 : -1;
}
int TestPlatform::SetClipRect(int l, int t, int r, int b) {
  if (record) Record("SetClipRect", {}, {l, t, r, b});
  if (graphics_) graphics_->SetClipRect(l, t, r, b);
  return 0;
}
int TestPlatform::SetTintLevels(int r, int g, int b) {
  if (record) Record("SetTintLevels", {}, {r, g, b});
  if (graphics_) graphics_->SetTintLevels(r, g, b);
  return 0;
}
int TestPlatform::SelectBlendMode(int mode, int param) {
  if (record) Record("SelectBlendMode", {}, {mode, param});
  if (graphics_) graphics_->SelectBlendMode(mode, param);
  return 0;
}
int TestPlatform::DrawText(int x, int y, int color, std::string_view text) {
  if (record) Record("DrawText", std::string(text), {x, y, color, target_screen});
  if (graphics_) return graphics_->DrawText(x, y, color, text);
  return 0;
}
int TestPlatform::ChangeDefaultFontHeight(int px) {
  if (record) Record("ChangeDefaultFontHeight", {}, {px});
  font_height = px;
  if (graphics_) graphics_->ChangeDefaultFontHeight(px);
  return 0;
}
int TestPlatform::ChangeDefaultFontWeight(int t) {
  if (record) Record("ChangeDefaultFontWeight", {}, {t});
  font_weight = t;
  if (graphics_) graphics_->ChangeDefaultFontWeight(t);
  return 0;
}
int TestPlatform::LoadSoundFile(const char* path) {
  if (record) Record("LoadSoundFile", path);
  // A failed sound load leaves load_error_ alone, so LastLoadError still speaks of the last
  // picture.
  if (fail_every_load_ || failing_.count(path)) return -1;
  if (real_files_ && !std::filesystem::is_regular_file(RealPath(path))) return -1;
  int h = next_handle_++;
  sounds_[h] = path;
  return h;
}
int TestPlatform::StartSound(int sound, int mode, int from_start) {
  if (record) Record("StartSound", SoundPath(sound), {sound, mode, from_start});
  if (!sounds_.count(sound)) return -1;
  playing_.insert(sound);
  // A new start replaces the old end time or removes it. If the old one stayed, a loop begun after
  // a single play would be cut off by it. With once_sound_us at 500,000, a start at clock
  // 1,000,000 ends at 1,500,000.
  if (mode == platform::kPlayOnce && once_sound_us >= 0)
    once_ends_[sound] = now_us_ + once_sound_us;
  else
    once_ends_.erase(sound);
  return 0;
}
int TestPlatform::HaltSound(int sound) {
  if (record) Record("HaltSound", SoundPath(sound), {sound});
  playing_.erase(sound);
  // Halting a loaded sound that is not playing still succeeds; only a handle that is not loaded
  // answers -1.
  return sounds_.count(sound) ? 0 : -1;
}
int TestPlatform::QuerySoundPlaying(int sound) {
  if (!sounds_.count(sound)) return -1;
  // An end by the clock takes effect here, when the game asks, and both entries go together.
  if (OnceSoundEnded(sound)) {
    playing_.erase(sound);
    once_ends_.erase(sound);
  }
  return playing_.count(sound) ? 1 : 0;
}
int TestPlatform::ReleaseAllSounds(int) {
  if (record) Record("ReleaseAllSounds");
  sounds_.clear();
  playing_.clear();
  once_ends_.clear();
  return 0;
}
int TestPlatform::HaltMusic() {
  if (record) Record("HaltMusic");
  return 0;
}
int TestPlatform::QueryKeyHeld(int code) {
  // Masked as in SetKey, which keeps the index within the 256 flags: 0x11C and 0x1C are one key.
  return keys_[code & 0xFF] ? 1 : 0;
}
int TestPlatform::QueryAnyInput() {
  ++any_input_calls_;
  // With a limit of 2, the first two calls answer as SetAnyInput left it and the third onwards
  // answers 1. Calls made before the limit was set count too.
  if (any_input_after_calls >= 0 && any_input_calls_ > any_input_after_calls) return 1;
  return any_input_ ? 1 : 0;
}
std::int64_t TestPlatform::GetMicrosecondClock(int) {
  return now_us_;
}
int TestPlatform::GetLocalDateTime(platform::DateTime* out) {
  long long s = base_seconds_ + now_us_ / 1'000'000;
  // The days passed are added to the 18th: 86401 seconds reads as the 19th, 00:00:01.
  long long day = s / 86400;
  s %= 86400;
  if (s < 0) s += 86400;
  out->year = 2026;
  out->month = 12;
  out->day = static_cast<int>(18 + day);
  out->hour = static_cast<int>(s / 3600);
  out->minute = static_cast<int>(s / 60 % 60);
  out->second = static_cast<int>(s % 60);
  return 0;
}
int TestPlatform::RandomUpTo(int n) {
  if (draws_.empty()) {
    if (seeded_) {
      // Unbiased: reject the top partial range of the 32-bit output.
      std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
      // For n = 5 the range is 6 and the limit 4294967292. The four outputs from there up are
      // drawn again, as they would make 0 to 3 slightly more likely. One call may therefore use up
      // several generator values.
      std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
      std::uint64_t v;
      do v = rng_();
      while (v >= limit);
      return static_cast<int>(v % range);
    }
    std::fprintf(stderr, "TestPlatform: RandomUpTo(%d) called with the script empty\n", n);
    std::abort();
  }
  int v = draws_.front();
  draws_.pop_front();
  // A script out of step with the game's calls stops here instead of passing on a value the game
  // could never draw.
  if (v < 0 || v > n) {
    std::fprintf(stderr, "TestPlatform: scripted value %d is outside 0..%d\n", v, n);
    std::abort();
  }
  return v;
}
void TestPlatform::Sleep(int ms) {
  if (record) Record("Sleep", {}, {ms});
  // No real time passes. The LL factor widens the product, as 3,000,000 ms is already more
  // microseconds than a 32-bit int holds.
  now_us_ += ms * 1000LL;
}

}  // namespace kirinuma::testing
