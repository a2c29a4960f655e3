#include "platform/screen.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

namespace kirinuma::platform {
namespace {

// Eight pixels at a time through the compiler's vector types, so the row
// loops run as SIMD at any optimisation level; the tails go pixel by pixel
// through the same formulas.
typedef std::uint16_t V8 __attribute__((vector_size(16)));
constexpr int kLanes = 8;

inline V8 Load(const std::uint16_t* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(std::uint16_t* p, V8 v) {
  std::memcpy(p, &v, sizeof v);
}

// x / 255 rounded down, exact for every x below 65535 (ours stay below 16500).
template <typename T>
inline T Div255(T x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Channel by channel, s * a + d * (255 - a), rounded to the nearest level.
template <typename T>
inline T Blend565(T s, T d, T a) {
  T ia = 255 - a;
  T r = Div255((s >> 11) * a + (d >> 11) * ia + 127);
  T g = Div255(((s >> 5) & 63) * a + ((d >> 5) & 63) * ia + 127);
  T b = Div255((s & 31) * a + (d & 31) * ia + 127);
  return (r << 11) | (g << 5) | b;
}

template <typename T>
inline T Tint565(T s, T lr, T lg, T lb) {
  T r = Div255((s >> 11) * lr);
  T g = Div255(((s >> 5) & 63) * lg);
  T b = Div255((s & 31) * lb);
  return (r << 11) | (g << 5) | b;
}

typedef std::uint8_t V8Bytes __attribute__((vector_size(8)));

inline V8 Widen(const std::uint8_t* p) {
  V8Bytes v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, V8);
}

inline V8 Splat(std::uint16_t v) {
  return V8{v, v, v, v, v, v, v, v};
}

// Where the key colour stands in the picture's own pixels (key_of), the
// destination stays; elsewhere the (possibly tinted) colour replaces it.
void KeyedRow(std::uint16_t* dst, const std::uint16_t* src, const std::uint16_t* key_of,
              std::uint16_t key, int n) {
  const V8 keys = Splat(key);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    V8 keep = reinterpret_cast<V8>(Load(key_of + i) == keys);
    Store(dst + i, (Load(src + i) & ~keep) | (Load(dst + i) & keep));
  }
  for (; i < n; ++i) {
    if (key_of[i] != key) dst[i] = src[i];
  }
}

// Coverage 0xFFFF draws the colour, 0 leaves the destination.
void MaskRow(std::uint16_t* dst, std::uint16_t color, const std::uint16_t* mask, int n) {
  const V8 colors = Splat(color);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    V8 m = Load(mask + i);
    Store(dst + i, (colors & m) | (Load(dst + i) & ~m));
  }
  for (; i < n; ++i) dst[i] = static_cast<std::uint16_t>((color & mask[i]) | (dst[i] & ~mask[i]));
}

struct BlendSource {
  const std::uint16_t* colors;  // the pixels to draw, tinted if need be
  const std::uint16_t* key_of;  // the picture's own pixels, for the key test
  const std::uint8_t* alpha;    // null: opaque
  std::uint16_t level;          // 255 plain
  bool keyed;
  std::uint16_t key;
};

// The picture's opacity times the blend level, and none at all on the key colour when keyed.
template <typename T>
inline T PixelOpacity(T a, T is_key, const BlendSource& s) {
  if (s.level != 255) a = Div255(a * s.level + 127);
  if (s.keyed) a &= ~is_key;
  return a;
}

// Eight pixels of a picture row over the destination.
inline void BlendPictureBlock(std::uint16_t* dst, const std::uint16_t* colors,
                              const std::uint16_t* key_of, const std::uint8_t* alpha,
                              const BlendSource& s, V8 keys) {
  if (alpha != nullptr) {
    // The masks are mostly wholly clear or wholly solid: such blocks need no
    // blending, and give the same pixels as the blend would.
    std::uint64_t block;
    std::memcpy(&block, alpha, sizeof block);
    if (block == 0) return;
    if (block == ~std::uint64_t{0} && s.level == 255) {
      const V8 keep = s.keyed ? reinterpret_cast<V8>(Load(key_of) == keys) : Splat(0);
      Store(dst, (Load(colors) & ~keep) | (Load(dst) & keep));
      return;
    }
  }
  V8 a = alpha != nullptr ? Widen(alpha) : Splat(255);
  a = PixelOpacity(a, reinterpret_cast<V8>(Load(key_of) == keys), s);
  Store(dst, Blend565(Load(colors), Load(dst), a));
}

void BlendPictureRow(std::uint16_t* dst, const BlendSource& s, int n) {
  const V8 keys = Splat(s.key);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    BlendPictureBlock(dst + i, s.colors + i, s.key_of + i, s.alpha ? s.alpha + i : nullptr, s,
                      keys);
  }
  if (i == n) return;
  // The last few pixels through the same block, padded: a pixel by pixel
  // tail costs more than the rest of a narrow picture's row.
  const size_t rest = static_cast<size_t>(n - i);
  std::uint16_t d[kLanes] = {}, c[kLanes] = {}, k[kLanes] = {};
  std::uint8_t a[kLanes] = {};
  std::memcpy(d, dst + i, rest * sizeof *d);
  std::memcpy(c, s.colors + i, rest * sizeof *c);
  std::memcpy(k, s.key_of + i, rest * sizeof *k);
  if (s.alpha != nullptr) std::memcpy(a, s.alpha + i, rest);
  BlendPictureBlock(d, c, k, s.alpha ? a : nullptr, s, keys);
  std::memcpy(dst + i, d, rest * sizeof *d);
}

void BlendColorRow(std::uint16_t* dst, std::uint16_t color, const std::uint16_t* alpha, int n) {
  const V8 colors = Splat(color);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Store(dst + i, Blend565(colors, Load(dst + i), Load(alpha + i)));
  }
  for (; i < n; ++i) {
    dst[i] = static_cast<std::uint16_t>(Blend565<unsigned>(color, dst[i], alpha[i]));
  }
}

void TintPixels(const std::uint16_t* src, std::uint16_t* out, size_t n,
                const std::uint16_t levels[3]) {
  const V8 lr = Splat(levels[0]), lg = Splat(levels[1]), lb = Splat(levels[2]);
  size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) Store(out + i, Tint565(Load(src + i), lr, lg, lb));
  for (; i < n; ++i) {
    out[i] = static_cast<std::uint16_t>(Tint565<unsigned>(src[i], levels[0], levels[1], levels[2]));
  }
}

// A gap shorter than this stays inside its span: passing over it in the
// span's row loop costs less than a span of its own.
constexpr int kSpanGap = 32;

// The spans of the pixels for which drawn(i) holds, i the pixel's index;
// as_is(i): it is drawn as it is.
template <typename Drawn, typename AsIs>
PictureSpans FindSpans(int width, int height, Drawn drawn, AsIs as_is) {
  PictureSpans out;
  out.rows.reserve(static_cast<size_t>(height) + 1);
  for (int y = 0; y < height; ++y) {
    const size_t row_first = out.spans.size();
    out.rows.push_back(static_cast<std::uint32_t>(row_first));
    const size_t at = static_cast<size_t>(y) * width;
    for (int x = 0; x < width;) {
      if (!drawn(at + x)) {
        ++x;
        continue;
      }
      const int begin = x;
      bool solid = true;
      for (; x < width && drawn(at + x); ++x) solid = solid && as_is(at + x);
      if (out.spans.size() > row_first && begin - out.spans.back().end < kSpanGap) {
        out.spans.back().end = x;
        out.spans.back().solid = false;
      } else {
        out.spans.push_back({begin, x, solid});
      }
    }
  }
  out.rows.push_back(static_cast<std::uint32_t>(out.spans.size()));
  return out;
}

typedef std::uint16_t V4Halves __attribute__((vector_size(8)));
typedef std::uint32_t V4Words __attribute__((vector_size(16)));

// Each channel to its nearest 8-bit level (31 or 63 to 255): v * 255 / 31
// rounded is (v * 527 + 23) >> 6, and v * 255 / 63 is (v * 259 + 33) >> 6,
// exact for every level and within 16 bits.
template <typename T>
inline void Expand565(T p, T* r, T* g, T* b) {
  *r = ((p >> 11) * 527 + 23) >> 6;
  *g = (((p >> 5) & 63) * 259 + 33) >> 6;
  *b = ((p & 31) * 527 + 23) >> 6;
}

template <typename T>
inline T Expand565To32(T p, int rs, int gs, int bs, T filler) {
  T r, g, b;
  Expand565(p, &r, &g, &b);
  return filler | (r << rs) | (g << gs) | (b << bs);
}

// The usual layouts (green in the second byte, alpha or nothing in the top
// one): the channels are made in 16-bit lanes, eight pixels at a time, and
// the two halves of each word interleaved.
template <bool kRedLow>
int GreenSecondRow(const std::uint16_t* src, std::uint32_t* dst, int n, std::uint16_t filler_hi) {
  int i = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const V8 top = Splat(filler_hi);
  for (; i + kLanes <= n; i += kLanes) {
    V8 r, g, b;
    Expand565(Load(src + i), &r, &g, &b);
    const V8 low = (g << 8) | (kRedLow ? r : b);
    const V8 high = top | (kRedLow ? b : r);
    const V8 first = __builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11);
    const V8 second = __builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15);
    std::memcpy(dst + i, &first, sizeof first);
    std::memcpy(dst + i + kLanes / 2, &second, sizeof second);
  }
#endif
  return i;
}

}  // namespace

void Rgb565RowTo32(const std::uint16_t* src, std::uint32_t* dst, int n, int red_shift,
                   int green_shift, int blue_shift, std::uint32_t filler) {
  int i = 0;
  if (green_shift == 8 && (filler & 0xFFFF) == 0) {
    const auto top = static_cast<std::uint16_t>(filler >> 16);
    if (red_shift == 16 && blue_shift == 0) i = GreenSecondRow<false>(src, dst, n, top);
    if (red_shift == 0 && blue_shift == 16) i = GreenSecondRow<true>(src, dst, n, top);
  }
  const V4Words fill = {filler, filler, filler, filler};
  constexpr int kWordLanes = 4;
  for (; i + kWordLanes <= n; i += kWordLanes) {
    V4Halves half;
    std::memcpy(&half, src + i, sizeof half);
    const V4Words out = Expand565To32(__builtin_convertvector(half, V4Words), red_shift,
                                      green_shift, blue_shift, fill);
    std::memcpy(dst + i, &out, sizeof out);
  }
  for (; i < n; ++i) {
    dst[i] = Expand565To32<std::uint32_t>(src[i], red_shift, green_shift, blue_shift, filler);
  }
}

std::int64_t Picture::Bytes() const {
  return static_cast<std::int64_t>((pixels.size() + tinted.size()) * sizeof(pixels[0]) +
                                   alpha.size());
}

Picture MakePicture(DecodedImage&& image, std::uint32_t key_rgb) {
  Picture p;
  p.width = image.width;
  p.height = image.height;
  const size_t n = static_cast<size_t>(image.width) * image.height;
  p.pixels = std::move(image.pixels);
  p.pixels.resize(n);
  p.key = PackRgb565((key_rgb >> 16) & 255, (key_rgb >> 8) & 255, key_rgb & 255);
  // The key is the file's own colour exactly. A colour that only the loss of
  // its low bits makes equal to the key moves one step of blue, so that it
  // stays visible and the draws can test the key in the screen's format.
  if (image.rgb.size() == n) {
    for (size_t i = 0; i < n; ++i) {
      if (p.pixels[i] == p.key && (image.rgb[i] & 0xFFFFFF) != key_rgb) p.pixels[i] ^= 1;
    }
  }
  if (image.alpha.size() == n) p.alpha = std::move(image.alpha);
  FinishPicture(&p);
  return p;
}

void FinishPicture(Picture* picture) {
  Picture& p = *picture;
  // A mask that is opaque everywhere costs nothing to drop.
  if (std::all_of(p.alpha.begin(), p.alpha.end(), [](std::uint8_t a) { return a == 255; })) {
    p.alpha.clear();
    p.alpha.shrink_to_fit();
  }
  const std::uint8_t* alpha = p.alpha.empty() ? nullptr : p.alpha.data();
  auto opaque = [alpha](size_t i) { return alpha == nullptr || alpha[i] == 255; };
  p.keyed_spans = FindSpans(
      p.width, p.height,
      [&p, alpha](size_t i) { return p.pixels[i] != p.key && (alpha == nullptr || alpha[i] != 0); },
      opaque);
  if (alpha != nullptr) {
    p.opaque_spans = FindSpans(
        p.width, p.height, [alpha](size_t i) { return alpha[i] != 0; }, opaque);
  }
  // Kept for the whole run: no room to grow.
  for (PictureSpans* spans : {&p.keyed_spans, &p.opaque_spans}) spans->spans.shrink_to_fit();
  // Pictures are finished on the decoding threads too.
  static std::atomic<std::uint64_t> last_id{0};
  p.id = ++last_id;
}

Screen::Screen()
    : back_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0),
      visible_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

int Screen::SelectTarget(int target) {
  if (target != kBack && target != kVisible) return -1;
  target_ = target;
  return 0;
}

std::vector<std::uint16_t>& Screen::Settled(int which) const {
  bool& owed = which == kBack ? back_erase_owed_ : visible_erase_owed_;
  std::vector<std::uint16_t>& pixels = which == kBack ? back_ : visible_;
  if (owed) {
    std::fill(pixels.begin(), pixels.end(), 0);
    if (which == kBack) {
      drawn_.fill(kAllBlocks);
      holds_.fill({});
    } else {
      compare_all_ = true;
    }
  }
  owed = false;
  return pixels;
}

std::uint16_t* Screen::target_row(int y) {
  return Settled(target_).data() + static_cast<size_t>(y) * kScreenWidth;
}

bool Screen::Command::Repeats(const Command& o) const {
  if (kind != o.kind || target != o.target || clip != o.clip) return false;
  if (kind == Kind::kErase) return true;
  if (id == 0 || id != o.id || keyed != o.keyed || tinted != o.tinted || x != o.x || y != o.y ||
      w != o.w || h != o.h) {
    return false;
  }
  if (tinted && !std::equal(tint, tint + 3, o.tint)) return false;
  if (kind == Kind::kCoverage) return color == o.color;
  return sx == o.sx && sy == o.sy && blend == o.blend;
}

Screen::Command Screen::StateCommand(Command::Kind kind, std::uint64_t id, int x, int y, int w,
                                     int h, bool keyed) const {
  Command c;
  c.kind = kind;
  c.id = id;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.keyed = keyed;
  c.target = target_;
  c.clip = clip_;
  c.tinted = tinted_;
  std::copy(tint_, tint_ + 3, c.tint);
  c.blend = blend_;
  return c;
}

void Screen::Run(const Command& command) {
  if (frame_.size() >= kMaxCommands) {
    Flush();
    frame_overflowed_ = true;
  }
  if (!frame_overflowed_) frame_.push_back(command);
  if (repeating_) {
    // Only an erase of the back screen first makes the frame its own.
    const size_t at = frame_.size() - 1;
    if (at < last_frame_.size() && command.target == kBack && command.Repeats(last_frame_[at]) &&
        (at > 0 || command.kind == Command::Kind::kErase)) {
      return;
    }
    ExecuteHeldBack(at);
  }
  Execute(command);
}

void Screen::Flush() {
  ExecuteHeldBack(frame_.size());
}

void Screen::ExecuteHeldBack(size_t count) {
  if (!repeating_ || frame_.empty()) return;
  repeating_ = false;
  const Command now = StateCommand(Command::Kind::kErase);
  for (size_t i = 0; i < count; ++i) Execute(frame_[i]);
  TakeState(now);
}

void Screen::TakeState(const Command& c) {
  target_ = c.target;
  clip_ = c.clip;
  tinted_ = c.tinted;
  std::copy(c.tint, c.tint + 3, tint_);
  blend_ = c.blend;
}

void Screen::Execute(const Command& c) {
  TakeState(c);
  switch (c.kind) {
    case Command::Kind::kErase:
      ExecuteErase();
      break;
    case Command::Kind::kPicture:
      ExecutePicture(*c.picture, c.x, c.y, c.sx, c.sy, c.w, c.h, c.keyed);
      break;
    case Command::Kind::kCoverage:
      ExecuteCoverage(c.coverage, c.keyed, c.w, c.h, c.x, c.y, c.color);
      break;
  }
}

const std::vector<std::uint16_t>& Screen::Read(int which) const {
  // What is held back draws on the back screen only.
  if (which == kBack) const_cast<Screen*>(this)->Flush();
  return Settled(which);
}

void Screen::Erase() {
  Run(StateCommand(Command::Kind::kErase));
}

void Screen::DrawPicture(const Picture& picture, int x, int y, int sx, int sy, int w, int h,
                         bool keyed) {
  Command c = StateCommand(Command::Kind::kPicture, picture.id, x, y, w, h, keyed);
  c.picture = &picture;
  c.sx = sx;
  c.sy = sy;
  Run(c);
}

void Screen::DrawCoverage(const std::uint16_t* coverage, bool mono, int w, int h, int x, int y,
                          std::uint16_t color, std::uint64_t id) {
  if (coverage == nullptr || w <= 0 || h <= 0) return;  // draws nothing, and is not a draw
  Command c = StateCommand(Command::Kind::kCoverage, id, x, y, w, h, mono);
  c.coverage = coverage;
  c.color = color;
  Run(c);
}

void Screen::ExecuteErase() {
  (target_ == kBack ? back_erase_owed_ : visible_erase_owed_) = true;
}

void Screen::SetClip(int left, int top, int right, int bottom) {
  clip_.left = std::clamp(left, 0, kScreenWidth);
  clip_.top = std::clamp(top, 0, kScreenHeight);
  clip_.right = std::clamp(right, 0, kScreenWidth);
  clip_.bottom = std::clamp(bottom, 0, kScreenHeight);
}

void Screen::SetTint(int red, int green, int blue) {
  tint_[0] = static_cast<std::uint16_t>(std::clamp(red, 0, 255));
  tint_[1] = static_cast<std::uint16_t>(std::clamp(green, 0, 255));
  tint_[2] = static_cast<std::uint16_t>(std::clamp(blue, 0, 255));
  tinted_ = tint_[0] != 255 || tint_[1] != 255 || tint_[2] != 255;
}

int Screen::SetBlend(int mode, int param) {
  if (mode == 0) {
    blend_ = 255;
  } else if (mode == 1) {
    blend_ = static_cast<std::uint16_t>(std::clamp(param, 0, 255));
  } else {
    return -1;
  }
  return 0;
}

bool Screen::ClipSpan(long long x, long long y, long long w, long long h, Rect* out, int* cut_x,
                      int* cut_y) const {
  long long left = std::max<long long>(x, clip_.left);
  long long top = std::max<long long>(y, clip_.top);
  long long right = std::min<long long>(x + w, clip_.right);
  long long bottom = std::min<long long>(y + h, clip_.bottom);
  if (left >= right || top >= bottom) return false;
  *out = Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
              static_cast<int>(bottom)};
  *cut_x = static_cast<int>(left - x);
  *cut_y = static_cast<int>(top - y);
  return true;
}

const std::uint16_t* Screen::TintedPixels(const Picture& picture) const {
  const std::uint32_t levels = (std::uint32_t{tint_[0]} << 16) | (tint_[1] << 8) | tint_[2];
  if (picture.tinted_levels != levels || picture.tinted.size() != picture.pixels.size()) {
    picture.tinted.resize(picture.pixels.size());
    TintPixels(picture.pixels.data(), picture.tinted.data(), picture.pixels.size(), tint_);
    picture.tinted_levels = levels;
  }
  return picture.tinted.data();
}

void Screen::ExecutePicture(const Picture& picture, int x, int y, int sx, int sy, int w, int h,
                            bool keyed) {
  if (blend_ == 0 || w <= 0 || h <= 0) return;
  // First the part is cut to the picture, moving its destination along.
  long long src_left = std::max<long long>(sx, 0);
  long long src_top = std::max<long long>(sy, 0);
  long long src_right = std::min<long long>(static_cast<long long>(sx) + w, picture.width);
  long long src_bottom = std::min<long long>(static_cast<long long>(sy) + h, picture.height);
  if (src_left >= src_right || src_top >= src_bottom) return;
  long long dst_x = x + (src_left - sx);
  long long dst_y = y + (src_top - sy);
  Rect area;
  int cut_x, cut_y;
  if (!ClipSpan(dst_x, dst_y, src_right - src_left, src_bottom - src_top, &area, &cut_x, &cut_y)) {
    return;
  }
  const int n = area.right - area.left;
  const int column = static_cast<int>(src_left) + cut_x;
  const int first_row = static_cast<int>(src_top) + cut_y;
  const bool blended = !picture.alpha.empty() || blend_ != 255;
  if (!blended && !keyed && area.left == 0 && area.top == 0 && area.right == kScreenWidth &&
      area.bottom == kScreenHeight) {
    (target_ == kBack ? back_erase_owed_ : visible_erase_owed_) = false;  // all drawn over
  }
  const std::uint16_t* tinted = tinted_ ? TintedPixels(picture) : nullptr;
  // The back screen's blocks that hold the picture's pixels already are
  // known for plain opaque draws (the cabinet picture, every frame).
  const bool held = target_ == kBack && !keyed && !blended && !tinted_ && picture.id != 0;
  if (held) Settled(kBack);
  // Without alpha an opaque draw changes every pixel of the part.
  const PictureSpans* spans = keyed                   ? &picture.keyed_spans
                              : picture.alpha.empty() ? nullptr
                                                      : &picture.opaque_spans;
  std::uint16_t* const target = target_row(0);
  for (int row = area.top; row < area.bottom; ++row) {
    const int picture_row = first_row + (row - area.top);
    const size_t at = static_cast<size_t>(picture_row) * picture.width + column;
    std::uint16_t* dst = target + static_cast<size_t>(row) * kScreenWidth + area.left;
    const std::uint16_t* own = picture.pixels.data() + at;
    const std::uint16_t* src = tinted_ ? tinted + at : own;
    const std::uint8_t* alpha = picture.alpha.empty() ? nullptr : picture.alpha.data() + at;
    // Columns [from, from + count) of the part; solid: drawn as they are.
    auto draw = [&](int from, int count, bool solid) {
      if (blended && !(solid && blend_ == 255)) {
        BlendSource s{src + from, own + from, alpha ? alpha + from : nullptr,
                      blend_,     keyed,      picture.key};
        BlendPictureRow(dst + from, s, count);
      } else if (keyed && !solid) {
        KeyedRow(dst + from, src + from, own + from, picture.key, count);
      } else {
        std::memcpy(dst + from, src + from, static_cast<size_t>(count) * sizeof *dst);
      }
    };
    if (spans == nullptr) {
      if (held) {
        DrawHeldRow(picture, row, picture_row, area.left, area.right, column);
      } else {
        draw(0, n, true);
        Drew(row, area.left, area.right);
      }
      continue;
    }
    const PictureSpan* span = spans->spans.data() + spans->rows[picture_row];
    const PictureSpan* end = spans->spans.data() + spans->rows[picture_row + 1];
    span =
        std::upper_bound(span, end, column, [](int c, const PictureSpan& s) { return c < s.end; });
    int drawn_from = n, drawn_to = 0;
    for (; span != end && span->begin < column + n; ++span) {
      const int from = std::max(span->begin, column), to = std::min(span->end, column + n);
      draw(from - column, to - from, span->solid);
      drawn_from = std::min(drawn_from, from - column);
      drawn_to = to - column;
    }
    if (drawn_from < drawn_to) Drew(row, area.left + drawn_from, area.left + drawn_to);
  }
}

void Screen::DrawHeldRow(const Picture& picture, int row, int picture_row, int left, int right,
                         int column) {
  const std::uint16_t* own =
      picture.pixels.data() + static_cast<size_t>(picture_row) * picture.width + column;
  const int offset = column - left;
  // The row's record of this picture at this place; else the picture's
  // record elsewhere, else the one that holds the fewest blocks, is replaced.
  std::array<RowHolds, kHoldsPerRow>& records = holds_[row];
  RowHolds* holds = nullptr;
  bool same = false;
  for (RowHolds& r : records) {
    if (r.picture != picture.id) continue;
    holds = &r;
    same = r.picture_row == picture_row && r.offset == offset;
    if (same) break;
  }
  if (holds == nullptr) {
    holds = std::popcount(records[1].blocks) < std::popcount(records[0].blocks) ? &records[1]
                                                                                : &records[0];
  }
  std::uint16_t* dst = back_.data() + static_cast<size_t>(row) * kScreenWidth;
  // The runs of blocks not already holding these pixels are copied.
  Blocks copy = BlockRange(left / kBlockWidth, (right - 1) / kBlockWidth + 1);
  if (same) copy &= ~holds->blocks;
  while (copy != 0) {
    const int first = std::countr_zero(copy);
    const int count = std::countr_one(copy >> first);
    copy &= ~BlockRange(first, first + count);
    const int from = std::max(left, first * kBlockWidth);
    const int to = std::min(right, (first + count) * kBlockWidth);
    std::memcpy(dst + from, own + (from - left), static_cast<size_t>(to - from) * sizeof *dst);
    Drew(row, from, to);
  }
  // Now every block wholly inside [left, right) holds the picture's row.
  const Blocks within = BlockRange((left + kBlockWidth - 1) / kBlockWidth, right / kBlockWidth);
  if (same) {
    holds->blocks |= within;
  } else if (within != 0) {
    *holds = RowHolds{picture.id, picture_row, offset, within};
  }
}

void Screen::ExecuteCoverage(const std::uint16_t* coverage, bool mono, int w, int h, int x, int y,
                             std::uint16_t color) {
  Rect area;
  int cut_x, cut_y;
  if (!ClipSpan(x, y, w, h, &area, &cut_x, &cut_y)) return;
  const int n = area.right - area.left;
  if (tinted_) {
    color = static_cast<std::uint16_t>(Tint565<unsigned>(color, tint_[0], tint_[1], tint_[2]));
  }
  std::uint16_t* const target = target_row(0);
  for (int row = area.top; row < area.bottom; ++row) {
    const std::uint16_t* c =
        coverage + static_cast<size_t>(row - area.top + cut_y) * w + static_cast<size_t>(cut_x);
    if (mono) {
      MaskRow(target + static_cast<size_t>(row) * kScreenWidth + area.left, color, c, n);
    } else {
      BlendColorRow(target + static_cast<size_t>(row) * kScreenWidth + area.left, color, c, n);
    }
    Drew(row, area.left, area.right);
  }
}

void RowSpan::Add(RowSpan other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  first = std::min(first, other.first);
  end = std::max(end, other.end);
}

RowSpan Screen::PresentBackToVisible() {
  const bool repeated = repeating_ && !frame_.empty() && frame_.size() == last_frame_.size();
  if (!repeated) Flush();
  frame_.swap(last_frame_);
  frame_.clear();
  if (frame_overflowed_) last_frame_.clear();
  frame_overflowed_ = false;
  repeating_ = true;
  // Drawn whole from an erase and not at all: the same pixels as shown.
  if (repeated && target_ == kBack) return {};
  if (target_ != kBack) {
    last_frame_.clear();  // not shown from the back screen
    return RowSpan::All();
  }
  Settled(kBack);
  Settled(kVisible);
  // Most frames repeat most of the one before: comparing costs less than
  // copying, and far less than showing a row again.
  // Only the blocks drawn on since the last present can differ.
  RowSpan changed;
  for (int y = 0; y < kScreenHeight; ++y) {
    Blocks blocks = compare_all_ ? kAllBlocks : drawn_[y];
    drawn_[y] = 0;
    const size_t at = static_cast<size_t>(y) * kScreenWidth;
    while (blocks != 0) {
      const int first = std::countr_zero(blocks);
      const int count = std::countr_one(blocks >> first);
      blocks &= ~BlockRange(first, first + count);
      const size_t from = at + static_cast<size_t>(first) * kBlockWidth;
      const size_t bytes = static_cast<size_t>(count) * kBlockWidth * sizeof(std::uint16_t);
      if (std::memcmp(&back_[from], &visible_[from], bytes) == 0) continue;
      std::memcpy(&visible_[from], &back_[from], bytes);
      changed.Add({y, y + 1});
    }
  }
  compare_all_ = false;
  return changed;
}

}  // namespace kirinuma::platform
