#pragma once
// The two 640 x 480 RGB565 surfaces and everything that draws on them:
// pictures whole or in part, opaque or keyed, through the clip rectangle,
// the per-channel tint, the blend level and a picture's own alpha; and
// coverage bitmaps (rendered texts) in one colour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_decode.h"

namespace kirinuma::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Rows [first, end) of the screen; none when first >= end.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
  void Add(RowSpan other);
  static RowSpan All() { return {0, kScreenHeight}; }
};

// Where in one row of a picture a draw can change the screen, [begin, end)
// in the picture's columns: the pictures are mostly key colour or clear, and
// the draws pass over the rest. Solid spans hold only pixels drawn as they
// are (not the key, fully opaque); short gaps are kept inside a span, which
// is then not solid.
struct PictureSpan {
  std::int32_t begin = 0, end = 0;
  bool solid = false;
};

// The spans of every row, in one list: row y's are spans[rows[y]] to
// spans[rows[y + 1]].
struct PictureSpans {
  std::vector<PictureSpan> spans;
  std::vector<std::uint32_t> rows;
};

// A picture in the screen's format, ready to draw with no conversion.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // RGB565
  std::vector<std::uint8_t> alpha;    // opacity per pixel; empty when fully opaque
  std::uint16_t key = 0;              // the key colour; no other pixel has this value
  // Keyed draws: the pixels not of the key colour and not clear. Opaque
  // draws of a picture with alpha: the pixels not clear (without alpha an
  // opaque draw changes every pixel).
  PictureSpans keyed_spans;
  PictureSpans opaque_spans;
  // Given when the picture is finished, never twice in a run: the screen
  // knows by it which of its rows already hold the picture's. 0: unknown.
  std::uint64_t id = 0;
  // The pixels under the tint they were last drawn with, made at the first
  // tinted draw, so that a tint held frame after frame costs nothing more.
  mutable std::vector<std::uint16_t> tinted;
  mutable std::uint32_t tinted_levels = 0;
  // The pixels, alpha and tinted copy (the spans, a few bytes a row, are
  // bookkeeping and not counted).
  std::int64_t Bytes() const;
};

// n RGB565 pixels as 32-bit ones with 8-bit channels at the given shifts,
// for a window or texture that wants them: each channel at its nearest 8-bit
// level (31 -> 255), the remaining bits those of filler (opaque alpha).
void Rgb565RowTo32(const std::uint16_t* src, std::uint32_t* dst, int n, int red_shift,
                   int green_shift, int blue_shift, std::uint32_t filler);

// key_rgb: the key colour as 0xRRGGBB, matched against the file's own colours.
Picture MakePicture(DecodedImage&& image, std::uint32_t key_rgb);
// The last of making a picture whose pixels and opacities are in place: an
// opacity that is full everywhere is dropped, and the spans are found.
void FinishPicture(Picture* picture);

class Screen {
 public:
  static constexpr int kBack = -2;
  static constexpr int kVisible = 0;

  Screen();

  // 0, or -1 (target unchanged) for anything but kBack and kVisible.
  int SelectTarget(int target);
  int target() const { return target_; }
  // The whole target black, whatever the clip.
  void Erase();
  // Right and bottom exclusive; cut to the screen.
  void SetClip(int left, int top, int right, int bottom);
  // Each channel of later draws scaled by level / 255 (levels clamped to 0..255).
  void SetTint(int red, int green, int blue);
  // Mode 1: later pictures blended at param / 255; mode 0 plain. -1 for other modes.
  int SetBlend(int mode, int param);

  // The w x h part of the picture at (sx, sy), its top-left at (x, y). Only
  // the part inside the picture is drawn, and of that only what falls inside
  // the clip. Keyed leaves the key colour out; the picture's alpha, the tint
  // and the blend level apply either way.
  void DrawPicture(const Picture& picture, int x, int y, int sx, int sy, int w, int h, bool keyed);
  // A w x h coverage bitmap in one colour at (x, y): mono, 0 or 0xFFFF;
  // otherwise opacities 0..255. Clip and tint apply, the blend level does not.
  // id: the coverage's own, so that a frame drawing it again is known; 0 unknown.
  void DrawCoverage(const std::uint16_t* coverage, bool mono, int w, int h, int x, int y,
                    std::uint16_t color, std::uint64_t id = 0);
  // The draws of the frame so far that were held back (see below) done now:
  // before a picture or text they name may go away.
  void Flush();

  // With the back screen as target, copies it onto the visible screen and
  // gives the rows that changed, so that a present shows only those; with
  // the visible screen as target (drawn on directly) every row.
  RowSpan PresentBackToVisible();
  const std::uint16_t* visible() const { return Read(kVisible).data(); }
  const std::uint16_t* back() const { return Read(kBack).data(); }
  const std::uint16_t* target_pixels() const { return target_ == kBack ? back() : visible(); }
  static constexpr std::int64_t Bytes() { return 2LL * kScreenWidth * kScreenHeight * 2; }

 private:
  struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
  };
  // One erase or draw of a frame, with the state it was made in.
  struct Command {
    enum class Kind : std::uint8_t { kErase, kPicture, kCoverage };
    Kind kind = Kind::kErase;
    bool keyed = false;  // a keyed picture, or mono coverage
    bool tinted = false;
    int target = kBack;
    std::uint64_t id = 0;  // the picture's or coverage's
    const Picture* picture = nullptr;
    const std::uint16_t* coverage = nullptr;
    int x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
    std::uint16_t color = 0, blend = 255;
    std::uint16_t tint[3] = {255, 255, 255};
    Rect clip{};
    // Draws the same pixels as the other, whatever their addresses.
    bool Repeats(const Command& other) const;
  };
  Command StateCommand(Command::Kind kind, std::uint64_t id = 0, int x = 0, int y = 0, int w = 0,
                       int h = 0, bool keyed = false) const;
  void TakeState(const Command& command);
  // Recorded, then held back while the frame repeats the last, else done.
  void Run(const Command& command);
  void Execute(const Command& command);
  // The first count commands of the frame, held back so far, done now.
  void ExecuteHeldBack(size_t count);
  void ExecuteErase();
  void ExecutePicture(const Picture& picture, int x, int y, int sx, int sy, int w, int h,
                      bool keyed);
  void ExecuteCoverage(const std::uint16_t* coverage, bool mono, int w, int h, int x, int y,
                       std::uint16_t color);
  // A screen's pixels for reading, with the draws held back done first.
  const std::vector<std::uint16_t>& Read(int which) const;
  std::uint16_t* target_row(int y);
  // A screen's pixels with any erase still owed done.
  std::vector<std::uint16_t>& Settled(int which) const;
  // Cuts the destination span [x, x + w) x [y, y + h) to the clip; false when
  // nothing is left. *cut_x and *cut_y say how much was cut on the left and top.
  bool ClipSpan(long long x, long long y, long long w, long long h, Rect* out, int* cut_x,
                int* cut_y) const;
  const std::uint16_t* TintedPixels(const Picture& picture) const;

  // The back screen's rows in blocks of 32 columns, one bit a block.
  using Blocks = std::uint32_t;
  static constexpr int kBlockWidth = 32;
  static constexpr Blocks kAllBlocks = (Blocks{1} << (kScreenWidth / kBlockWidth)) - 1;
  // Blocks [first, end) of a row; none when end <= first.
  static constexpr Blocks BlockRange(int first, int end) {
    return first < end ? ((Blocks{1} << end) - 1) & ~((Blocks{1} << first) - 1) : Blocks{0};
  }
  // Columns [from, to) of the target's row were drawn on (every draw's row:
  // kept small enough to inline).
  void Drew(int row, int from, int to) {
    if (target_ != kBack) {
      compare_all_ = true;
      return;
    }
    const Blocks blocks = BlockRange(from / kBlockWidth, (to - 1) / kBlockWidth + 1);
    drawn_[row] |= blocks;
    for (RowHolds& holds : holds_[row]) holds.blocks &= ~blocks;
  }
  // An opaque draw of a picture's row whose blocks already holding it are passed over.
  // Screen columns [left, right) of the row show the picture's row from column on.
  void DrawHeldRow(const Picture& picture, int row, int picture_row, int left, int right,
                   int column);

  // The game draws every frame whole from the cabinet picture up, and most
  // of it repeats the frame before. So each row of the back screen keeps the
  // blocks drawn on since the last present (elsewhere it equals the visible
  // screen), and the blocks that hold one picture's row as an opaque draw
  // left it, at the same place: drawing that again changes none of them.
  // Two pictures a row: the cabinet and the display's background under it.
  struct RowHolds {
    std::uint64_t picture = 0;
    int picture_row = 0;
    int offset = 0;  // picture column minus screen column
    Blocks blocks = 0;
  };
  // Mutable: an erase still owed is done by whatever reads the screen first.
  mutable std::array<Blocks, kScreenHeight> drawn_{};
  static constexpr int kHoldsPerRow = 2;
  mutable std::array<std::array<RowHolds, kHoldsPerRow>, kScreenHeight> holds_{};
  // The visible screen was drawn on or erased directly: the two may differ anywhere.
  mutable bool compare_all_ = false;

  // Half the frames of a game at rest are like the one before. A frame that
  // starts with an erase of the back screen does not depend on what was
  // there; while its draws repeat those of the last frame in order they are
  // only recorded, and a present that finds the whole frame repeated has
  // nothing to draw, compare or show. At the first draw that differs (or a
  // read) the ones held back are done, in order, and the frame goes on drawn.
  std::vector<Command> last_frame_;  // of the last present from the back screen
  std::vector<Command> frame_;
  bool repeating_ = true;          // every command of the frame so far repeats and is held back
  bool frame_overflowed_ = false;  // too many to record: the next frame is drawn
  static constexpr size_t kMaxCommands = 1 << 14;

  // An erase is owed until something reads the screen or draws on part of
  // it, and forgiven when a draw covers it whole and opaque (the cabinet
  // picture at the start of every frame): no frame pays for its black twice.
  mutable std::vector<std::uint16_t> back_;
  mutable std::vector<std::uint16_t> visible_;
  mutable bool back_erase_owed_ = false;
  mutable bool visible_erase_owed_ = false;
  int target_ = kVisible;
  Rect clip_{0, 0, kScreenWidth, kScreenHeight};
  bool tinted_ = false;
  std::uint16_t tint_[3] = {255, 255, 255};
  std::uint16_t blend_ = 255;  // 255 = plain
};

}  // namespace kirinuma::platform
