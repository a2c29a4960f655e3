// The default font: found through fontconfig, every glyph the game's texts
// need, drawn in its colour inside its box, cached, and changed by height
// and thickness. No window is needed.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/text_renderer.h"

namespace kirinuma::platform {
namespace {

// Checks the default font by comparing what DrawText leaves in the visible pixels with the
// coverage that Render hands back for the same text. Ink counts the non-zero coverage values, and
// Characters cuts a string into single glyphs, so a whole line can be measured against its parts.
// Each test that draws builds its own Graphics, and so starts from that object's own font settings
// and its own cache.
int Ink(const RenderedText& t) {
  int n = 0;
  for (std::uint16_t c : t.coverage) n += c != 0;
  return n;
}

// Splits UTF-8 into its characters.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 設 begins with 0xE8, which is below 0xF0 and so takes three
    // bytes. The input must be well-formed UTF-8, as continuation bytes are not checked.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

TEST(Text, PrefersBizUdGothicThroughFontconfig) {
  FontFile regular, bold;
  ASSERT_TRUE(FindJapaneseGothicFont(false, &regular));
  ASSERT_TRUE(FindJapaneseGothicFont(true, &bold));
  // Holds only where BIZ UDGothic is installed; with another font the message shows the path that
  // was found.
  EXPECT_EQ(regular.family, "BIZ UDGothic") << regular.path;
  EXPECT_FALSE(regular.bold);
  EXPECT_TRUE(bold.bold) << bold.path;
}

TEST(Text, EveryGlyphOfTheStatusLineIsInkedAtTenPixels) {
  Graphics g;
  ASSERT_EQ(g.ChangeDefaultFontHeight(10), 0);
  ASSERT_EQ(g.ChangeDefaultFontWeight(0), 0);
  const std::string text = "設定:6 機械割 50％";
  // This pointer is read again after the loop, so it must stay valid while the single glyphs are
  // rendered and cached.
  const RenderedText* whole = g.text().Render(text);
  ASSERT_NE(whole, nullptr);
  EXPECT_GE(whole->height, 10);
  EXPECT_LE(whole->height, 14);
  int sum = 0;
  for (const std::string& ch : Characters(text)) {
    // A space has no ink to find. Its width is missing from sum too, so the whole line is only
    // required to be at least that wide.
    if (ch == " ") continue;
    SCOPED_TRACE(ch);
    const RenderedText* glyph = g.text().Render(ch);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->width, 0);
    EXPECT_GT(Ink(*glyph), 0);
    sum += glyph->width;
  }
  EXPECT_GE(whole->width, sum);
  EXPECT_TRUE(g.text().ProvidesAllGlyphs(text));
}

TEST(Text, TheFontHasEveryCharacterOfTheGameTexts) {
  const char* const texts[] = {
      "Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay",
      "設定:7 IN:123456 OUT:-98765 機械割 105％ MODE:4,残りRT:999",
      "ＡＵＴＯＰＬＡＹ",
      "リールを回してね",
      "fps: 60 ",
      "maxmem: 67108864 ",
      "nowmem: 50331648",
      "グラフィックボードが3D対応してません。",
      "Windowsの画面の色を16ビットにして下さい。",
      "グラフィックボードのビデオメモリが8M以下の為入場できません。",
      "何かKeyを押すと終了します",
      "0123456789",
  };
  Graphics g;
  for (int height : {16, 10}) {
    g.ChangeDefaultFontHeight(height);
    for (const char* text : texts) EXPECT_TRUE(g.text().ProvidesAllGlyphs(text)) << text;
  }
  EXPECT_FALSE(
      g.text().ProvidesAllGlyphs("\xF0\x9F\x9B\xB8"));  // one it lacks, to show the test bites
}

TEST(Text, DrawsInItsColourInsideItsBoxOnly) {
  Graphics g;
  g.ChangeDefaultFontHeight(10);
  g.ChangeDefaultFontWeight(0);
  const int red = g.MakeScreenColor(255, 0, 0);
  const std::string text = "機械割 50％";
  ASSERT_EQ(g.DrawText(100, 50, red, text), 0);
  const RenderedText* box = g.text().Render(text);
  ASSERT_NE(box, nullptr);
  int ink = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::uint16_t p = g.VisiblePixels()[y * kScreenWidth + x];
      bool inside = x >= 100 && x < 100 + box->width && y >= 50 && y < 50 + box->height;
      if (!inside) {
        ASSERT_EQ(p, 0) << x << "," << y;
      } else {
        // Small text is drawn without anti-aliasing: only the colour itself.
        ASSERT_TRUE(p == 0 || p == red) << x << "," << y;
      }
      ink += p == red;
    }
  }
  // Equal counts show that no covered pixel was lost on the way to the screen.
  EXPECT_EQ(ink, Ink(*box));
}

TEST(Text, ClipAndScreenEdgesHoldForTexts) {
  Graphics g;
  const int white = 0xFFFF;
  const int positions[][2] = {{-30, -5}, {630, 475}, {INT_MIN, 0}, {0, INT_MAX}, {639, -8}};
  // A text partly or wholly off the screen still returns 0. At INT_MAX, adding a row to the
  // position would overflow an int.
  for (const auto& p : positions) EXPECT_EQ(g.DrawText(p[0], p[1], white, "終了 AutoPlay"), 0);
  // Wipes what the loop left on the screen, as the check below wants zero everywhere outside the
  // clip.
  g.EraseTargetScreen();
  // Right and bottom are exclusive: only columns 10 to 19 and rows 10 to 13 may change. The text
  // starts at 5, 5, so it crosses the left and top edges as well.
  g.SetClipRect(10, 10, 20, 14);
  g.DrawText(5, 5, white, "終了終了終了");
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      bool outside = x < 10 || x >= 20 || y < 10 || y >= 14;
      if (outside) {
        ASSERT_EQ(g.VisiblePixels()[y * kScreenWidth + x], 0) << x << "," << y;
      }
    }
  }
}

TEST(Text, RenderedTextsAreCachedPerFont) {
  Graphics g;
  EXPECT_EQ(g.text().height(), 16);
  EXPECT_EQ(g.text().thickness(), 6);
  g.DrawText(0, 0, 0xFFFF, "fps: 60 ");
  const RenderedText* first = g.text().Render("fps: 60 ");
  EXPECT_EQ(g.text().cached(), 1u);
  for (int i = 0; i < 7; ++i) g.DrawText(i, 20, 0xFFFF, "fps: 60 ");
  EXPECT_EQ(g.text().cached(), 1u);
  EXPECT_EQ(g.text().Render("fps: 60 "), first);
  g.DrawText(0, 40, 0xFFFF, "fps: 59 ");
  EXPECT_EQ(g.text().cached(), 2u);
  // Copied now, because the change of height empties the cache and first must not be read after
  // it.
  const int tall = first->height;

  // A new height or thickness renders afresh.
  g.ChangeDefaultFontHeight(10);
  const RenderedText* small = g.text().Render("fps: 60 ");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(g.text().cached(), 1u);
  EXPECT_LT(small->height, tall);
  // Two 640 x 480 screens of two bytes a pixel are 1,228,800 bytes, and the count must go beyond
  // them.
  EXPECT_GT(g.BytesInUse(), 2 * 640 * 480 * 2);
}

TEST(Text, ThickerFontHasMoreInk) {
  Graphics g;
  g.ChangeDefaultFontHeight(16);
  g.ChangeDefaultFontWeight(0);
  const int thin = Ink(*g.text().Render("何かKeyを押すと終了します"));
  g.ChangeDefaultFontWeight(6);
  const int thick = Ink(*g.text().Render("何かKeyを押すと終了します"));
  // Asks for over a tenth more ink: a thin count of 200 needs at least 221.
  EXPECT_GT(thick, thin + thin / 10);
}

TEST(Text, LargeTextsAreSmoothed) {
  Graphics g;
  g.ChangeDefaultFontHeight(32);
  const RenderedText* t = g.text().Render("霧沼");
  ASSERT_NE(t, nullptr);
  bool partial = false;
  for (std::uint16_t c : t->coverage) partial |= c != 0 && c != 255;
  EXPECT_TRUE(partial);
}

TEST(Text, OddArguments) {
  Graphics g;
  EXPECT_EQ(g.DrawText(0, 0, 0xFFFF, ""), 0);
  // The explicit length keeps the zero byte and the letters after it; a plain literal would arrive
  // as an empty text.
  EXPECT_EQ(g.DrawText(0, 0, 0xFFFF, std::string_view("\0abc", 4)), 0);
  EXPECT_EQ(g.DrawText(0, 0, 0xFFFF, "\xFF\xFE broken \xE3\x81"), 0);
  EXPECT_EQ(g.ChangeDefaultFontHeight(0), -1);
  EXPECT_EQ(g.ChangeDefaultFontHeight(-3), -1);
  EXPECT_EQ(g.ChangeDefaultFontWeight(10), -1);
  EXPECT_EQ(g.ChangeDefaultFontWeight(-1), -1);
  // The refused values above must leave the earlier settings untouched, neither stored nor
  // clamped.
  EXPECT_EQ(g.text().height(), 16);
  EXPECT_EQ(g.text().thickness(), 6);
}

TEST(Text, CacheStaysBoundedWhenNumbersKeepChanging) {
  Graphics g;
  g.ChangeDefaultFontHeight(10);
  // Ten more distinct texts than the limit, so entries have to be dropped along the way.
  for (int i = 0; i < static_cast<int>(TextRenderer::kMaxCached) + 10; ++i) {
    g.DrawText(500, 450, 0xFFFF, "nowmem: " + std::to_string(i));
  }
  EXPECT_LE(g.text().cached(), TextRenderer::kMaxCached);
}

}  // namespace
}  // namespace kirinuma::platform
