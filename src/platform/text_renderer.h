#pragma once
// The default font: a Japanese gothic face found through fontconfig,
// rendered with SDL2_ttf into coverage bitmaps that are kept, so a text
// drawn again costs a lookup. Small sizes render without anti-aliasing,
// which keeps 10-pixel glyphs crisp on the 16-bit screen.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace kirinuma::platform {

struct FontFile {
  std::string path;
  std::string family;
  int index = 0;
  bool bold = false;  // the face itself is bold (else bold is drawn by the renderer)
};

// BIZ UDGothic, else IPAGothic, else any face that covers Japanese; false
// when fontconfig knows none.
bool FindJapaneseGothicFont(bool bold, FontFile* out);

struct RenderedText {
  int width = 0;
  int height = 0;
  // width x height: black and white renders 0 or 0xFFFF, smoothed ones 0..255.
  bool mono = true;
  std::vector<std::uint16_t> coverage;
  // Never the same for two renders in a run; 0 for the empty text.
  std::uint64_t id = 0;
};

class TextRenderer {
 public:
  static constexpr int kDefaultHeight = 16;
  static constexpr int kDefaultThickness = 6;
  // Up to this height glyphs are rendered black and white.
  static constexpr int kMonochromeUpTo = 16;
  // Texts with changing numbers come and go; past this many the cache starts afresh.
  static constexpr size_t kMaxCached = 2048;

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Pixel height 1..256 and thickness 0..9 (0 thin, 6 and above bold);
  // -1 for values outside. A change takes effect at the next text.
  int SetHeight(int pixels);
  int SetThickness(int thickness);
  int height() const { return height_; }
  int thickness() const { return thickness_; }

  // The text rendered in the current font, cached; null when no font can be
  // opened or the text cannot be rendered. An empty text gives a 0 x 0 result.
  const RenderedText* Render(std::string_view utf8);
  // Render would give a text already rendered, changing nothing kept.
  bool Keeps(std::string_view utf8) const {
    return !font_dirty_ && font_ != nullptr && (utf8.empty() || cache_.find(utf8) != cache_.end());
  }
  // Every code point of the text has a glyph in the current font.
  bool ProvidesAllGlyphs(std::string_view utf8);
  // The face in use (opening it if need be); empty path when none.
  const FontFile& font_file();
  size_t cached() const { return cache_.size(); }
  std::int64_t Bytes() const { return cache_bytes_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  bool EnsureFont();
  void CloseFont();

  int height_ = kDefaultHeight;
  int thickness_ = kDefaultThickness;
  bool ttf_started_ = false;
  bool font_dirty_ = true;
  TTF_Font* font_ = nullptr;
  FontFile file_;
  std::unordered_map<std::string, RenderedText, Hash, std::equal_to<>> cache_;
  std::int64_t cache_bytes_ = 0;
  std::uint64_t last_id_ = 0;
  RenderedText empty_;
};

}  // namespace kirinuma::platform
