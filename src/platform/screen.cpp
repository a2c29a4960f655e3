#include "platform/screen.h"

#include <algorithm>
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

void KeyedRow(std::uint16_t* dst, const std::uint16_t* src, const std::uint16_t* solid, int n) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    V8 m = Load(solid + i);
    Store(dst + i, (Load(src + i) & m) | (Load(dst + i) & ~m));
  }
  for (; i < n; ++i)
    dst[i] = static_cast<std::uint16_t>((src[i] & solid[i]) | (dst[i] & ~solid[i]));
}

void BlendRow(std::uint16_t* dst, const std::uint16_t* src, const std::uint16_t* alpha, int n) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Store(dst + i, Blend565(Load(src + i), Load(dst + i), Load(alpha + i)));
  }
  for (; i < n; ++i) {
    dst[i] = static_cast<std::uint16_t>(Blend565<unsigned>(src[i], dst[i], alpha[i]));
  }
}

}  // namespace

std::int64_t Picture::Bytes() const {
  return static_cast<std::int64_t>(pixels.size() * sizeof(pixels[0]) +
                                   solid.size() * sizeof(solid[0]) + alpha.size());
}

Picture MakePicture(DecodedImage&& image, std::uint32_t key_rgb) {
  Picture p;
  p.width = image.width;
  p.height = image.height;
  const size_t n = static_cast<size_t>(image.width) * image.height;
  p.pixels = std::move(image.pixels);
  p.pixels.resize(n);
  p.solid.assign(n, 0xFFFF);
  // Pictures made in memory may come without their 8-bit colours; their key
  // is then matched in the screen's format.
  const bool exact = image.rgb.size() == n;
  const std::uint16_t key565 =
      PackRgb565((key_rgb >> 16) & 255, (key_rgb >> 8) & 255, key_rgb & 255);
  for (size_t i = 0; i < n; ++i) {
    bool key = exact ? (image.rgb[i] & 0xFFFFFF) == key_rgb : p.pixels[i] == key565;
    if (key) p.solid[i] = 0;
  }
  if (image.alpha.size() == n) {
    p.alpha = std::move(image.alpha);
    // A mask that is opaque everywhere costs nothing to drop.
    if (std::all_of(p.alpha.begin(), p.alpha.end(), [](std::uint8_t a) { return a == 255; })) {
      p.alpha.clear();
    }
  }
  return p;
}

Screen::Screen()
    : back_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0),
      visible_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

int Screen::SelectTarget(int target) {
  if (target != kBack && target != kVisible) return -1;
  target_ = target;
  return 0;
}

std::uint16_t* Screen::target_row(int y) {
  return (target_ == kBack ? back_.data() : visible_.data()) +
         static_cast<size_t>(y) * kScreenWidth;
}

void Screen::Erase() {
  std::vector<std::uint16_t>& pixels = target_ == kBack ? back_ : visible_;
  std::fill(pixels.begin(), pixels.end(), 0);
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

const std::uint16_t* Screen::TintRow(const std::uint16_t* src, int n) {
  std::uint16_t* out = row_pixels_.data();
  const std::uint16_t lr = tint_[0], lg = tint_[1], lb = tint_[2];
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    V8 vr = {lr, lr, lr, lr, lr, lr, lr, lr};
    V8 vg = {lg, lg, lg, lg, lg, lg, lg, lg};
    V8 vb = {lb, lb, lb, lb, lb, lb, lb, lb};
    Store(out + i, Tint565(Load(src + i), vr, vg, vb));
  }
  for (; i < n; ++i) out[i] = static_cast<std::uint16_t>(Tint565<unsigned>(src[i], lr, lg, lb));
  return out;
}

void Screen::DrawPicture(const Picture& picture, int x, int y, int sx, int sy, int w, int h,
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
  const size_t first =
      static_cast<size_t>(src_top + cut_y) * picture.width + static_cast<size_t>(src_left + cut_x);
  const bool own_alpha = !picture.alpha.empty();
  const bool blended = own_alpha || blend_ != 255;
  for (int row = area.top; row < area.bottom; ++row) {
    const size_t at = first + static_cast<size_t>(row - area.top) * picture.width;
    std::uint16_t* dst = target_row(row) + area.left;
    const std::uint16_t* src = picture.pixels.data() + at;
    if (tinted_) src = TintRow(src, n);
    if (!blended) {
      if (keyed) {
        KeyedRow(dst, src, picture.solid.data() + at, n);
      } else {
        std::memcpy(dst, src, static_cast<size_t>(n) * sizeof *dst);
      }
      continue;
    }
    std::uint16_t* a = row_alpha_.data();
    const std::uint16_t level = blend_;
    for (int i = 0; i < n; ++i) {
      unsigned v = own_alpha ? picture.alpha[at + i] : 255u;
      if (level != 255) v = Div255(v * level + 127);
      if (keyed) v &= picture.solid[at + i];
      a[i] = static_cast<std::uint16_t>(v);
    }
    BlendRow(dst, src, a, n);
  }
}

void Screen::DrawCoverage(const std::uint8_t* coverage, int w, int h, int x, int y,
                          std::uint16_t color) {
  if (coverage == nullptr || w <= 0 || h <= 0) return;
  Rect area;
  int cut_x, cut_y;
  if (!ClipSpan(x, y, w, h, &area, &cut_x, &cut_y)) return;
  const int n = area.right - area.left;
  if (tinted_)
    color = static_cast<std::uint16_t>(Tint565<unsigned>(color, tint_[0], tint_[1], tint_[2]));
  std::fill_n(row_pixels_.data(), n, color);
  for (int row = area.top; row < area.bottom; ++row) {
    const std::uint8_t* c =
        coverage + static_cast<size_t>(row - area.top + cut_y) * w + static_cast<size_t>(cut_x);
    std::uint16_t* a = row_alpha_.data();
    for (int i = 0; i < n; ++i) a[i] = c[i];
    BlendRow(target_row(row) + area.left, row_pixels_.data(), a, n);
  }
}

void Screen::PresentBackToVisible() {
  if (target_ == kBack) std::copy(back_.begin(), back_.end(), visible_.begin());
}

}  // namespace kirinuma::platform
