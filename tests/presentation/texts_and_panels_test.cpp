// The texts and the data panel that close every frame: what is drawn, where
// and in which order, the blend around the panel, the payout rate and the
// frame count, the values read anew each frame; and on the real screen with
// the real font, that every character has ink and the outline surrounds the
// fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "loop_fixture.h"
#include "machine/medals.h"
#include "platform/graphics.h"
#include "platform/text_renderer.h"
#include "presentation/frame_hooks.h"
#include "presentation/outlined_text.h"
#include "support/drawn_game.h"

namespace kirinuma::presentation {
namespace {

namespace key = platform::key;

constexpr int kWhite = 0xFFFF, kBlack = 0x0000, kRed = 0xF800;  // RGB565
const char kHelp[] = "Ctrl+F1:コイン Ctrl+F3:終了 Ctrl+F7:Window切り替え Ctrl+F8 AutoPlay";

std::string Describe(const testing::PlatformCall& c) {
  std::string out = c.op;
  if (!c.text.empty()) out += " '" + c.text + "'";
  const size_t shown = c.op == "DrawText" ? 3 : c.args.size();  // not the target screen
  for (size_t i = 0; i < shown && i < c.args.size(); ++i) out += " " + std::to_string(c.args[i]);
  return out;
}

std::string Text(int x, int y, int colour, const std::string& text) {
  return "DrawText '" + text + "' " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(colour);
}

// The seven draws of an outlined text, as the log shows them.
void AddOutlined(std::vector<std::string>& log, int x, int y, int outline, int fill,
                 const std::string& text) {
  for (const auto& o : kOutlineOffsets) log.push_back(Text(x + o[0], y + o[1], outline, text));
  log.push_back(Text(x, y, fill, text));
}

class TextsTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    StartGame();
    platform.calls.clear();
  }
  machine::MachineState& state() { return game.machine.state; }

  // The calls of one DrawPanelAndTexts, described.
  std::vector<std::string> DrawPanel() {
    const size_t from = platform.calls.size();
    DrawPanelAndTexts(game, platform);
    return Since(from);
  }
  std::vector<std::string> Since(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < platform.calls.size(); ++i)
      out.push_back(Describe(platform.calls[i]));
    return out;
  }
  std::vector<std::string> TextsSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < platform.calls.size(); ++i) {
      if (platform.calls[i].op == "DrawText") out.push_back(platform.calls[i].text);
    }
    return out;
  }
  std::string StatusLine() const {
    const machine::MachineState& s = game.machine.state;
    char line[200];
    std::snprintf(line, sizeof line, "設定:%d IN:%d OUT:%d 機械割 %d％ MODE:%d,残りRT:%d",
                  s.Setting, s.CoinsIn, s.CoinsOut, machine::PayoutRate(s), s.Mode, s.RemainingRt);
    return line;
  }
  // The fps line of one DrawFrameOverlay.
  std::string FrameRateLine() {
    const size_t from = platform.calls.size();
    DrawFrameOverlay(game, platform);
    return TextsSince(from).at(0);
  }
};

TEST_F(TextsTest, EveryRowInOrderWithItsTextsColoursAndPlaces) {
  game.controls.StatusLineShown = 1;
  game.controls.AutoPlay = 1;
  machine::MachineState& s = state();
  s.Setting = 6, s.CoinsIn = 90, s.CoinsOut = 450, s.Mode = 3, s.RemainingRt = 77;
  s.Credit = 41, s.Money = 98000, s.BigCount = 2, s.GamesSinceBig = 13, s.TotalGames = 345;
  const int panel = PictureHandle(game.assets, "datamini");
  ASSERT_NE(panel, kNoHandle);

  std::vector<std::string> want = {
      "SelectBlendMode 1 160",
      "BlitImage './img/any/datamini.bmp' 80 30 " + std::to_string(panel) + " 0",
      "SelectBlendMode 0 0",
  };
  const std::string status = "設定:6 IN:90 OUT:450 機械割 500％ MODE:3,残りRT:77";
  want.push_back(Text(60, 3, kBlack, status));
  want.push_back(Text(59, 2, kWhite, status));
  AddOutlined(want, 9, 440, kWhite, kRed, "ＡＵＴＯＰＬＡＹ");
  // The panel: credit, money, three zeros, the BIG count, games since the
  // BIG, total games.
  const struct {
    const char* value;
    int x, y;
  } values[8] = {{"41", 430, 50}, {"98000", 430, 35}, {"0", 320, 50},  {"0", 320, 35},
                 {"0", 255, 50},  {"2", 255, 35},     {"13", 180, 50}, {"345", 180, 35}};
  for (const auto& v : values) AddOutlined(want, v.x, v.y, kBlack, kWhite, v.value);
  want.push_back(Text(301, 464, kBlack, kHelp));
  want.push_back(Text(300, 465, kWhite, kHelp));

  EXPECT_EQ(DrawPanel(), want);
}

TEST_F(TextsTest, WithEveryToggleOffOnlyTheBlendAndTheHelpLineRemain) {
  game.controls.DataPanelShown = 0;
  EXPECT_EQ(DrawPanel(), (std::vector<std::string>{
                             "SelectBlendMode 1 160",
                             "SelectBlendMode 0 0",
                             Text(301, 464, kBlack, kHelp),
                             Text(300, 465, kWhite, kHelp),
                         }));
}

// Each toggle adds its own rows only, in their place.
TEST_F(TextsTest, EachToggleShowsItsOwnRows) {
  struct Case {
    int panel, status, autoplay;
    int blits, texts;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 56 + 2}, {0, 1, 0, 0, 2 + 2}, {0, 0, 1, 0, 7 + 2}, {1, 1, 1, 1, 2 + 7 + 56 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("panel " + std::to_string(c.panel) + " status " + std::to_string(c.status) +
                 " autoplay " + std::to_string(c.autoplay));
    game.controls.DataPanelShown = c.panel;
    game.controls.StatusLineShown = c.status;
    game.controls.AutoPlay = c.autoplay;
    const size_t from = platform.calls.size();
    DrawPanelAndTexts(game, platform);
    EXPECT_EQ(Count("BlitImage", static_cast<int>(from)), c.blits);
    EXPECT_EQ(Count("DrawText", static_cast<int>(from)), c.texts);
    const std::vector<std::string> texts = TextsSince(from);
    EXPECT_EQ(texts.back(), kHelp);
    if (c.status) {
      EXPECT_EQ(texts.front(), StatusLine());
    }
  }
}

// In every pass, panel or not, the blend goes to alpha 160 and straight back
// to plain, with nothing but the panel picture between.
TEST_F(TextsTest, TheBlendIsSetAndResetInEveryFrame) {
  game.controls.StatusLineShown = 1;
  game.controls.AutoPlay = 1;
  for (int pass = 0; pass < 6; ++pass) {
    game.controls.DataPanelShown = pass % 2;
    const size_t from = platform.calls.size();
    ASSERT_TRUE(Pass());
    const std::vector<std::string> calls = Since(from);
    int sets = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] != "SelectBlendMode 1 160") continue;
      ++sets;
      size_t next = i + 1;
      if (game.controls.DataPanelShown) {
        ASSERT_LT(next, calls.size());
        EXPECT_EQ(calls[next].rfind("BlitImage './img/any/datamini.bmp' 80 30 ", 0), 0u)
            << calls[next];
        ++next;
      }
      ASSERT_LT(next, calls.size());
      EXPECT_EQ(calls[next], "SelectBlendMode 0 0");
    }
    EXPECT_EQ(sets, 1) << "pass " << pass;
  }
}

TEST_F(TextsTest, PayoutRateIsZeroWhileEitherCountIsZeroAndTruncatedOtherwise) {
  game.controls.StatusLineShown = 1;
  game.controls.DataPanelShown = 0;
  const struct {
    int in, out;
    const char* rate;
  } cases[] = {
      {0, 0, "機械割 0％"},       {0, 15, "機械割 0％"},
      {90, 0, "機械割 0％"},      {3, 1, "機械割 33％"},
      {90, 450, "機械割 500％"},  {300, 299, "機械割 99％"},
      {300, 303, "機械割 101％"}, {30000000, 29999999, "機械割 99％"},
  };
  for (const auto& c : cases) {
    state().CoinsIn = c.in;
    state().CoinsOut = c.out;
    const size_t from = platform.calls.size();
    DrawPanelAndTexts(game, platform);
    const std::string line = TextsSince(from).at(1);
    const std::string expected =
        "IN:" + std::to_string(c.in) + " OUT:" + std::to_string(c.out) + " " + c.rate + " MODE:";
    EXPECT_NE(line.find(expected), std::string::npos) << line << " wants " << expected;
  }
}

TEST_F(TextsTest, FrameRateIsZeroInTheFirstSecondThenTheFramesOfTheLastCount) {
  // One frame every 16,667 us: the count that begins at the first frame
  // holds 60 frames when the 61st finds a second gone.
  for (int frame = 0; frame < 60; ++frame) {
    ASSERT_EQ(FrameRateLine(), "fps: 0 ") << "frame " << frame;
    platform.AdvanceClock(16'667);
  }
  for (int frame = 60; frame < 120; ++frame) {
    ASSERT_EQ(FrameRateLine(), "fps: 60 ") << "frame " << frame;
    platform.AdvanceClock(16'667);
  }
  // A slow second: 20 frames 50 ms apart.
  for (int frame = 0; frame < 20; ++frame) {
    ASSERT_EQ(FrameRateLine(), "fps: 60 ") << "slow frame " << frame;
    platform.AdvanceClock(50'000);
  }
  EXPECT_EQ(FrameRateLine(), "fps: 20 ");
}

TEST_F(TextsTest, OverlayLinesInWhiteAtTheirPlacesEveryFrame) {
  platform.SetVideoMemory(67108864, 50331648);
  const size_t from = platform.calls.size();
  DrawFrameOverlay(game, platform);
  EXPECT_EQ(Since(from), (std::vector<std::string>{
                             Text(500, 420, kWhite, "fps: 0 "),
                             Text(500, 440, kWhite, "maxmem: 67108864 "),
                             Text(500, 450, kWhite, "nowmem: 50331648"),
                         }));
  platform.SetVideoMemory(67108864, 1234);
  const size_t next = platform.calls.size();
  DrawFrameOverlay(game, platform);
  EXPECT_EQ(TextsSince(next).at(2), "nowmem: 1234");
}

// A clock reading behind the count's start counts as less than a second.
TEST_F(TextsTest, ANegativeClockDifferenceEndsNoCount) {
  DisplayState& d = game.display;
  d.FrameCountStart = platform.Now() + 3'000'000;
  d.FrameCount = 5;
  d.FrameRateShown = 42;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(FrameRateLine(), "fps: 42 ");
    platform.AdvanceClock(400'000);
  }
  EXPECT_EQ(d.FrameCount, 8);
  EXPECT_EQ(d.FrameCountStart, platform.Now() - 1'200'000 + 3'000'000);
}

// A clock that moves on at every reading, as a real one does.
class TickingClockPlatform : public testing::TestPlatform {
 public:
  std::int64_t GetMicrosecondClock(int unused) override {
    const std::int64_t now = TestPlatform::GetMicrosecondClock(unused);
    AdvanceClock(7);
    return now;
  }
};

TEST(FrameOverlay, ANewCountStartsAtASecondFreshReading) {
  TickingClockPlatform platform;
  Game game;
  DisplayState& d = game.display;
  d.FrameCountStart = platform.Now() - 1'000'000;
  d.FrameCount = 57;
  const std::int64_t first = platform.Now();
  DrawFrameOverlay(game, platform);
  EXPECT_EQ(d.FrameCountStart, first + 7) << "the time between the readings is in no count";
  EXPECT_EQ(d.FrameRateShown, 57);
  EXPECT_EQ(d.FrameCount, 1);
  EXPECT_EQ(platform.Texts().at(0), "fps: 57 ");
}

// The status line and the panel follow the machine in the very frame in
// which it changes: the lever's countdown drop, every medal bet and paid.
TEST_F(TextsTest, ValuesAreReadAnewEveryFrame) {
  game.controls.StatusLineShown = 1;
  platform.once_sound_us = 500'000;
  state().Credit = 30;
  const int countdown = state().RemainingRt;
  Hold(key::kUp);
  size_t from = platform.calls.size();
  ASSERT_TRUE(Pass());
  ASSERT_EQ(game.machine.lever.LeverAccepted, 1);
  EXPECT_EQ(state().RemainingRt, countdown - 1);
  EXPECT_EQ(TextsSince(from).at(1), StatusLine());
  EXPECT_NE(StatusLine().find("残りRT:" + std::to_string(countdown - 1)), std::string::npos);
  Release(key::kUp);

  // Autoplay plays on; each pass shows the state it leaves behind.
  game.controls.AutoPlay = 1;
  int credit_changes = 0, last_credit = state().Credit;
  for (int pass = 0; pass < 2000; ++pass) {
    from = platform.calls.size();
    ASSERT_TRUE(Pass());
    const std::vector<std::string> texts = TextsSince(from);
    ASSERT_EQ(texts.at(1), StatusLine()) << "pass " << pass;
    ASSERT_EQ(texts.at(2 + 7 + 6), std::to_string(state().Credit)) << "pass " << pass;
    ASSERT_EQ(texts.at(2 + 7 + 13), std::to_string(state().Money)) << "pass " << pass;
    ASSERT_EQ(texts.at(2 + 7 + 55), std::to_string(state().TotalGames)) << "pass " << pass;
    credit_changes += state().Credit != last_credit;
    last_credit = state().Credit;
  }
  EXPECT_GE(state().TotalGames, 3);
  EXPECT_GT(credit_changes, 6);
}

// --- On the real screen, with the real font -------------------------------

// Splits UTF-8 into its characters.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

int InkOnScreen(const platform::Graphics& g) {
  int n = 0;
  for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i)
    n += g.TargetPixels()[i] != 0;
  return n;
}

// Every text of a frame with every toggle on, as the game draws them, then
// every character of them alone at the game's 10-pixel font: each has a
// glyph of the font and leaves ink on the screen. Every digit is in there.
TEST(TextsOnScreen, EveryCharacterOfEveryTextHasInkAtTenPixels) {
  testing::TestPlatform platform;
  Game game;
  game.controls.StatusLineShown = 1;
  game.controls.AutoPlay = 1;
  machine::MachineState& s = game.machine.state;
  s.Setting = 7, s.CoinsIn = 12345, s.CoinsOut = 67890, s.Mode = 4, s.RemainingRt = 999;
  DrawPanelAndTexts(game, platform);
  DrawFrameOverlay(game, platform);
  std::vector<std::string> texts = platform.Texts();
  ASSERT_EQ(texts.size(), 70u);

  platform::Graphics g;
  ASSERT_EQ(g.ChangeDefaultFontHeight(10), 0);
  ASSERT_EQ(g.ChangeDefaultFontWeight(0), 0);
  g.SelectTargetScreen(platform::kBackScreen);
  const std::string missing = "\xF4\x8F\xBF\xBD";  // U+10FFFD: no font has it
  ASSERT_FALSE(g.text().ProvidesAllGlyphs(missing));
  std::string digits;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(g.text().ProvidesAllGlyphs(text));
    for (const std::string& ch : Characters(text)) {
      if (ch == " ") continue;
      SCOPED_TRACE(ch);
      if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') digits += ch;
      g.EraseTargetScreen();
      ASSERT_EQ(g.DrawText(300, 200, 0xFFFF, ch), 0);
      EXPECT_GT(InkOnScreen(g), 0);
    }
  }
  for (char d = '0'; d <= '9'; ++d) EXPECT_NE(digits.find(d), std::string::npos) << d;
}

// The outline lies around the fill: the screen holds exactly the fill's
// glyph pixels in the fill colour, and every pixel that one of the six
// offset draws covers, and the fill does not, in the outline colour.
TEST(TextsOnScreen, TheOutlineSurroundsTheFill) {
  platform::Graphics g;
  testing::TestPlatform platform;
  platform.DrawInto(&g);
  g.ChangeDefaultFontHeight(10);
  g.ChangeDefaultFontWeight(0);
  g.SelectTargetScreen(platform::kBackScreen);
  const int white = g.MakeScreenColor(255, 255, 255), red = g.MakeScreenColor(255, 0, 0);
  for (const char* text : {"ＡＵＴＯＰＬＡＹ", "98000"}) {
    SCOPED_TRACE(text);
    g.EraseTargetScreen();
    const int x0 = 200, y0 = 100;
    OutlinedText(platform, x0, y0, white, red, "%s", text);
    const platform::RenderedText* r = g.text().Render(text);
    ASSERT_NE(r, nullptr);
    auto glyph = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < r->width && y < r->height &&
             r->coverage[static_cast<size_t>(y) * r->width + x] != 0;
    };
    int fill = 0, outline = 0, hugged = 0;
    for (int y = y0 - 3; y < y0 + r->height + 3; ++y) {
      for (int x = x0 - 3; x < x0 + r->width + 3; ++x) {
        const int gx = x - x0, gy = y - y0;
        bool covered = false;
        for (const auto& o : kOutlineOffsets) covered |= glyph(gx - o[0], gy - o[1]);
        const int want = glyph(gx, gy) ? red : covered ? white : 0;
        const int got = g.TargetPixels()[y * platform::kScreenWidth + x];
        ASSERT_EQ(got, want) << "at (" << gx << ", " << gy << ")";
        fill += got == red;
        outline += got == white;
        // Left and right of every fill pixel lies fill or outline.
        if (got == red) {
          const std::uint16_t* row = g.TargetPixels() + y * platform::kScreenWidth;
          hugged += row[x - 1] != 0 && row[x + 1] != 0;
        }
      }
    }
    EXPECT_GT(fill, 20);
    EXPECT_GT(outline, fill);
    EXPECT_EQ(hugged, fill);
  }
}

// A whole frame of the game on the real screen with its generated pictures:
// the panel blended over the cabinet at (80, 30), and every text's ink in
// its own colour where the table puts it.
TEST(TextsOnScreen, AFrameShowsThePanelAndEveryTextInPlace) {
  testing::DrawnGame drawn;
  drawn.platform.SeedRandom(5);
  ASSERT_TRUE(drawn.SetUp()) << drawn.error();
  drawn.game.controls.StatusLineShown = 1;
  drawn.game.controls.AutoPlay = 1;
  drawn.game.machine.state.Money = 98000;
  drawn.game.machine.state.Credit = 41;
  drawn.platform.calls.clear();
  ASSERT_TRUE(drawn.Pass());

  platform::TextRenderer& font = drawn.graphics.text();
  EXPECT_EQ(font.height(), 10);
  EXPECT_EQ(font.thickness(), 0);
  // The fill draws (the last of each outlined text's seven, the status and
  // help lines' second, the overlay's lines) leave their colour inside their
  // box; the later texts may lie over an earlier one, never over a fill.
  int checked = 0;
  for (const testing::PlatformCall& c : drawn.platform.calls) {
    if (c.op != "DrawText") continue;
    const int x = static_cast<int>(c.args[0]), y = static_cast<int>(c.args[1]);
    const int colour = static_cast<int>(c.args[2]);
    if (colour == 0) continue;  // shadows and outlines
    if (c.text == "ＡＵＴＯＰＬＡＹ" && colour != drawn.graphics.MakeScreenColor(255, 0, 0))
      continue;
    const platform::RenderedText* r = font.Render(c.text);
    ASSERT_NE(r, nullptr);
    int ink = 0, inked = 0;
    for (int gy = 0; gy < r->height; ++gy) {
      for (int gx = 0; gx < r->width; ++gx) {
        if (r->coverage[static_cast<size_t>(gy) * r->width + gx] == 0) continue;
        ++ink;
        inked += drawn.PixelAt(x + gx, y + gy) == colour;
      }
    }
    SCOPED_TRACE(c.text);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(inked, ink);
    ++checked;
  }
  EXPECT_EQ(checked, 1 + 1 + 8 + 1 + 3);

  // Between the values the panel shows the cabinet and the panel picture
  // mixed: not the cabinet alone.
  platform::DecodedImage wak, panel;
  std::string error;
  ASSERT_TRUE(platform::DecodeImageFile((testing::GameFolder() + "/img/dai/nuvo/wak.bmp").c_str(),
                                        &wak, &error))
      << error;
  ASSERT_TRUE(platform::DecodeImageFile((testing::GameFolder() + "/img/any/datamini.bmp").c_str(),
                                        &panel, &error))
      << error;
  int differs = 0, pixels = 0;
  for (int y = 30 + 2; y < 30 + panel.height - 2; ++y) {
    for (int x = 80 + 2; x < 80 + 90; ++x) {
      ++pixels;
      differs += drawn.PixelAt(x, y) != wak.pixels[y * 640 + x];
    }
  }
  EXPECT_GT(differs, pixels * 9 / 10);
}

}  // namespace
}  // namespace kirinuma::presentation
