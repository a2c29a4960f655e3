#pragma once
// Every picture and sound file of the machine, by its asset key (the file's
// base name), with the slot that keeps its handle. The tables are data in load
// order; the drawing code reads handles from the slots, by key or through the
// indexed groups (reel strips, winning numbers, corner lamps).

#include <string_view>

#include "platform/platform.h"

namespace kirinuma::presentation {

inline constexpr int kNoHandle = -1;

struct AssetEntry {
  std::string_view key;   // AssetKey
  std::string_view path;  // relative to the working directory, exactly as stored
  int slot;               // -1: loaded, but the handle is not kept
};

// 91 pictures: the loading picture first, then the 90 of the game.
inline constexpr int kPictureEntryCount = 91;
inline constexpr int kSoundEntryCount = 28;
// Kept handles: every entry but "load", "nuvo-digital2" and "nuvo_sprch1b".
inline constexpr int kPictureSlotCount = 89;
inline constexpr int kSoundSlotCount = 27;

extern const AssetEntry kPictureTable[kPictureEntryCount];
extern const AssetEntry kSoundTable[kSoundEntryCount];

struct AssetSlots {
  int Picture[kPictureSlotCount];
  int Sound[kSoundSlotCount];
  AssetSlots();
  void Clear();  // every slot back to kNoHandle
};

// Slot index of a key, or -1 for a key that is not kept.
int PictureSlot(std::string_view key);
int SoundSlot(std::string_view key);

// Handles by key; kNoHandle for an unknown key or a failed load.
int PictureHandle(const AssetSlots& slots, std::string_view key);
int SoundHandle(const AssetSlots& slots, std::string_view key);

// A picture's slot looked up once, for the drawing code: file-scope
// `const PictureRef kBg("bg");` then `kBg.Handle(slots)` in every frame.
class PictureRef {
 public:
  explicit PictureRef(std::string_view key) : slot_(PictureSlot(key)) {}
  int Handle(const AssetSlots& slots) const { return slot_ < 0 ? kNoHandle : slots.Picture[slot_]; }

 private:
  int slot_;
};

// "rl<reel>-<frame>": reel 1..3, frame 1..6 (the reel's frame counter + 1).
int ReelStripHandle(const AssetSlots& slots, int reel, int frame);
// "atari-<number>": number 1..9.
int WinningNumberHandle(const AssetSlots& slots, int number);
// The corner lamps: "lampu", "lamps", "lampu..._m", "lamps..._m" in colour 2..4.
enum class LampPosition { kUpperLeft, kLowerLeft, kUpperRight, kLowerRight };
int LampHandle(const AssetSlots& slots, LampPosition position, int colour);

// Loads one picture; a failure raises picture_failed (never lowered) and says
// on standard error which file and why (the platform's reason). Returns the platform's result, -1
// included, for the slot to keep.
int LoadPicture(platform::Platform& platform, int& picture_failed, const char* path);

// Start-up: the loading picture shown once, then every picture and sound into
// its slot, then the default font. The drawing target is the back screen.
// When not one file loads, a last line on standard error says where the files
// are read from and how to start the game.
void LoadAssets(AssetSlots& slots, platform::Platform& platform, int& picture_failed);
// After a display-mode switch: every picture but the loading picture and every
// sound again, drawing nothing and leaving the font alone.
void ReloadAssets(AssetSlots& slots, platform::Platform& platform, int& picture_failed);

}  // namespace kirinuma::presentation
