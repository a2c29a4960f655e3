/*
 * Turns UTF-8 text into coverage bitmaps with SDL_ttf, using a face that fontconfig finds. The
 * setters only record a size or thickness and mark the font dirty; the next call that needs the
 * font goes through EnsureFont, which drops the old font together with its bitmaps and opens a new
 * one. Render then answers from the cache or draws and stores. Its results point into that cache
 * or at empty_, so a cached one must not be kept across a changed setting or a later Render that
 * may empty the cache.
 */
#include "platform/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace kirinuma::platform {
namespace {

// Decodes one UTF-8 code point at s[*i], moving *i past it; U+FFFD for a
// broken sequence (one byte consumed).
char32_t NextCodePoint(std::string_view s, size_t* i) {
  // The caller must keep *i below s.size(), as nothing checks it before this read.
  const auto c = static_cast<unsigned char>(s[*i]);
  const int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
  if (extra == 0) {
    ++*i;
    return c;
  }
  // The last byte needed is at *i + extra. A three-byte lead at index 4 of a 6-byte string needs
  // index 6, so it counts as broken.
  if (extra < 0 || *i + extra >= s.size()) {
    ++*i;
    return 0xFFFD;
  }
  // The shift leaves just the lead byte's payload bits. For E3 81 82, extra is 2 and the mask
  // 0x0F, giving 3, then 0xC1, then 0x3042.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[*i + k]);
    if ((next & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  *i += extra + 1;
  return cp;
}

// Characters every face we accept must have: the game's texts are built from these kinds.
constexpr char32_t kProbe[] = {U'設', U'定', U'機', U'械', U'割', U'％', U'ー', U'リ', U'の'};

// The character set still belongs to match, so it is not freed here. A face that reports none is
// refused.
bool Covers(FcPattern* match) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (char32_t c : kProbe) {
    if (!FcCharSetHasChar(chars, c)) return false;
  }
  return true;
}

// A face can carry several family names, for instance in different languages, so each is compared,
// ignoring case.
bool HasFamily(FcPattern* match, const char* family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) return true;
  }
  return false;
}

// Our own fontconfig configuration rather than the library-wide default,
// so that it is released at exit and leak checkers stay quiet.
FcConfig* Fonts() {
  struct Holder {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~Holder() {
      if (config != nullptr) FcConfigDestroy(config);
    }
  };
  static Holder holder;
  return holder.config;
}

}  // namespace

bool FindJapaneseGothicFont(bool bold, FontFile* out) {
  FcConfig* config = Fonts();
  if (config == nullptr) return false;
  // Named faces first; then whatever sans-serif face covers Japanese.
  const char* const wanted[] = {"BIZ UDGothic", "IPAGothic", nullptr};
  // The null entry stands for the generic search and must stay last, or it would win over the
  // named faces.
  for (const char* family : wanted) {
    FcPattern* pattern = FcPatternCreate();
    if (family != nullptr) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    } else {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before FcFontMatch: first the configuration's rules,
    // then defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) continue;
    FcChar8* file = nullptr;
    // FcFontMatch returns the nearest face even when the family asked for is not installed, so the
    // name is checked again. The generic search has no name to check and rests on Covers alone.
    bool ok = result == FcResultMatch &&
              FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              (family == nullptr || HasFamily(match, family)) && Covers(match);
    if (ok) {
      // Both file and name point into match, so they must be used before FcPatternDestroy below.
      FcChar8* name = nullptr;
      int index = 0, weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      out->path = reinterpret_cast<const char*>(file);
      out->family = FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch
                        ? reinterpret_cast<const char*>(name)
                        : "";
      out->index = index;
      // Records what was really found, which may be lighter than what was asked for; EnsureFont
      // uses it to decide on artificial bold.
      out->bold = weight >= FC_WEIGHT_DEMIBOLD;
    }
    FcPatternDestroy(match);
    if (ok) return true;
  }
  return false;
}

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
  // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
  CloseFont();
  if (ttf_started_) TTF_Quit();
}

int TextRenderer::SetHeight(int pixels) {
  if (pixels < 1 || pixels > 256) return -1;
  // Setting the same height again keeps the font and its cached bitmaps.
  if (pixels != height_) font_dirty_ = true;
  height_ = pixels;
  return 0;
}

int TextRenderer::SetThickness(int thickness) {
  if (thickness < 0 || thickness > 9) return -1;
  if (thickness != thickness_) font_dirty_ = true;
  thickness_ = thickness;
  return 0;
}

// The cached bitmaps were drawn with this font, so they go with it.
void TextRenderer::CloseFont() {
  if (font_ != nullptr) TTF_CloseFont(font_);
  font_ = nullptr;
  cache_.clear();
  cache_bytes_ = 0;
}

bool TextRenderer::EnsureFont() {
  if (!font_dirty_) return font_ != nullptr;
  // Cleared before the attempt, so a failure is not retried on every call, but only after a setter
  // changes a value.
  font_dirty_ = false;
  CloseFont();
  if (!ttf_started_) {
    if (TTF_Init() != 0) return false;
    ttf_started_ = true;
  }
  const bool bold = thickness_ >= 6;
  file_ = FontFile{};
  if (!FindJapaneseGothicFont(bold, &file_)) return false;
  font_ = TTF_OpenFontIndex(file_.path.c_str(), height_, file_.index);
  if (font_ == nullptr) return false;
  const bool mono = height_ <= kMonochromeUpTo;
  TTF_SetFontHinting(font_, mono ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
  // Bold is synthesized only when the face lacks it: thickness 7 with a regular face gets the bold
  // style, while a demibold face is left as it is.
  TTF_SetFontStyle(font_, bold && !file_.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return true;
}

const FontFile& TextRenderer::font_file() {
  EnsureFont();
  return file_;
}

const RenderedText* TextRenderer::Render(std::string_view utf8) {
  if (!EnsureFont()) return nullptr;
  if (utf8.empty()) return &empty_;
  // The key is the whole text, including anything after a NUL, though only the part before it is
  // drawn.
  if (auto it = cache_.find(utf8); it != cache_.end()) return &it->second;

  // Rendering stops at a NUL; so does the text.
  std::string text(utf8.substr(0, utf8.find('\0')));
  if (text.empty()) return &empty_;
  const bool mono = height_ <= kMonochromeUpTo;
  const SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* surface = mono ? TTF_RenderUTF8_Solid(font_, text.c_str(), white)
                              : TTF_RenderUTF8_Blended(font_, text.c_str(), white);
  if (surface == nullptr) return nullptr;
  RenderedText rendered;
  // Each new drawing takes a fresh number, even for a text drawn before the cache was emptied.
  rendered.id = ++last_id_;
  rendered.mono = mono;
  rendered.width = surface->w;
  rendered.height = surface->h;
  rendered.coverage.resize(static_cast<size_t>(surface->w) * surface->h);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Surface rows may be padded, so the source steps by pitch while coverage is packed at w
    // entries a row.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint16_t* out = rendered.coverage.data() + static_cast<size_t>(y) * surface->w;
    for (int x = 0; x < surface->w; ++x) {
      if (mono) {
        // Palette index 0 is the background, every other index the glyphs.
        out[x] = row[x] != 0 ? 0xFFFF : 0;
      } else {
        std::uint32_t pixel;
        SDL_memcpy(&pixel, row + 4 * x, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        // Alpha stays at 0 to 255 here, whereas mono writes 0 or 0xFFFF; rendered.mono tells which
        // scale applies.
        out[x] = a;
      }
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);

  // A full cache is emptied whole, which ends the life of every cached result handed out earlier.
  if (cache_.size() >= kMaxCached) {
    cache_.clear();
    cache_bytes_ = 0;
  }
  cache_bytes_ += static_cast<std::int64_t>(rendered.coverage.size() * sizeof(std::uint16_t));
  auto [it, inserted] = cache_.emplace(std::string(utf8), std::move(rendered));
  return &it->second;
}

bool TextRenderer::ProvidesAllGlyphs(std::string_view utf8) {
  if (!EnsureFont()) return false;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, &i);
    // A broken sequence fails the whole text, and so does a genuine U+FFFD, since the two look
    // alike here. An empty text passes once a font is open.
    if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp))) return false;
  }
  return true;
}

}  // namespace kirinuma::platform
