// The dot-matrix label: the built-in and sampled glyphs, dots and blocks at known pixels, the
// size rules and clamps, the frames, and scrolling on the virtual clock.
#include "controls/Quor_RasterLab.h"

#include <string>
#include <vector>

#include "platform/core/Codepage.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr TColor kOn = TColor(0x00FF00), kOff = TColor(0x404040);

class RasterLabTest : public UiTest {
 protected:
  // A frameless label on the shown form.
  TRasterLab* Lab(const std::string& Text, TRect R = Bounds(0, 0, 300, 140)) {
    auto* l = Make<TRasterLab>(Form.get(), R);
    l->SetFrameStyle(fsNone);
    l->SetText(Text);
    ShowForm();
    return l;
  }
  // The lit pixels of row Y, as a string of '#' (ColorDotOn) and '.' for x in 0..N-1.
  std::string Row(TControl* C, int Y, int N) {
    std::string s;
    for (int x = 0; x < N; ++x) s += PixelAt(C, x, Y) == kOn ? '#' : '.';
    return s;
  }
};

// The rows the font gives for six codes, byte for byte (first, last, then 12 rows).
TEST(RasterLabFont, BuiltInRowsAsGiven) {
  struct Case {
    int Code, First, Last;
    std::vector<uint32_t> Rows;
  };
  const std::vector<Case> cases = {
      {32, 0, 6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {33, 3, 3, {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00, 0x08, 0x00, 0x00}},
      {48, 1, 5, {0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1C, 0x00, 0x00}},
      {49, 1, 5, {0x00, 0x08, 0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3E, 0x00, 0x00}},
      {65, 0, 6, {0x00, 0x08, 0x08, 0x14, 0x14, 0x22, 0x3E, 0x22, 0x22, 0x77, 0x00, 0x00}},
      {97, 0, 6, {0x00, 0x00, 0x00, 0x00, 0x1E, 0x20, 0x3E, 0x21, 0x21, 0x5E, 0x00, 0x00}},
  };
  const TRDGlyphSet& f = DefaultRasterFont();
  EXPECT_EQ(f.Width, 7);
  EXPECT_EQ(f.Height, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(f.Left[c.Code], c.First);
    EXPECT_EQ(f.Right[c.Code], c.Last);
    EXPECT_EQ(std::vector<uint32_t>(f.Rows[c.Code].begin(), f.Rows[c.Code].begin() + 12), c.Rows);
  }
}

// Every character but the blanks lights a dot inside its 7 x 12 box, and its first and last
// columns are those of its dots.
TEST(RasterLabFont, EveryPrintableCodeLightsDotsInsideItsBox) {
  const TRDGlyphSet& f = DefaultRasterFont();
  for (int code = 33; code < 256; ++code) {
    if (code == 0xA0) continue;  // the no-break space is a blank
    SCOPED_TRACE(code);
    uint32_t all = 0;
    for (int row = 0; row < 32; ++row) {
      if (row >= 12) {
        EXPECT_EQ(f.Rows[code][row], 0u);
      }
      all |= f.Rows[code][row];
    }
    ASSERT_NE(all, 0u);
    EXPECT_EQ(all & ~0x7Fu, 0u);
    EXPECT_EQ(f.Left[code], __builtin_ctz(all));
    EXPECT_EQ(f.Right[code], 31 - __builtin_clz(all));
  }
}

// A sampled font lights a dot exactly where the canvas draws a pixel that is not white; the sizes
// follow from the lit dots, and the blank is half the widest glyph.
TEST_F(RasterLabTest, SampledFontMatchesTheCanvas) {
  for (const char* name : {"Liberation Sans", "Liberation Mono"})
    for (int size : {8, 14}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
      TRasterLab* l = Lab("Ag");
      l->Font()->SetName(name);
      l->Font()->SetSize(size);
      const TRDGlyphSet& g = l->GlyphSet();
      TBitmap ref(65, 65);
      TCanvas* c = ref.Canvas();
      c->Font()->SetName(name);
      c->Font()->SetSize(size);
      int lowest = -1, widest = 0;
      for (int code : {int('A'), int('g'), int('i'), 0xC4, int('W')}) {
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 65, 65));
        c->Brush()->SetStyle(bsClear);
        c->TextOut(0, 0, Cp1252ToUtf8(std::string(1, char(code))));
        int first = 31, last = 0;
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x) {
            const bool ink = (ref.ScanLine(y)[x] & 0xFFFFFF) != 0xFFFFFF;
            ASSERT_EQ(bool(g.Rows[code][y] >> x & 1), ink) << code << " at " << x << "," << y;
            if (ink) first = std::min(first, x), last = std::max(last, x), lowest = std::max(lowest, y);
          }
        EXPECT_EQ(g.Left[code], first);
        EXPECT_EQ(g.Right[code], last);
        widest = std::max(widest, last - first + 1);
      }
      EXPECT_GE(g.Height, lowest + 1);  // taken over all codes, at least the lowest seen here
      EXPECT_GE(g.Width, widest);
      EXPECT_EQ(g.Left[32], 0);
      EXPECT_EQ(g.Right[32], g.Width / 2);
      delete l;
    }
}

// A character that lights no dot in a sampled font (the no-break space here) stands as a blank,
// so the text never runs backwards.
TEST_F(RasterLabTest, UnlitSampledCharacterIsABlank) {
  TRasterLab* l = Lab("");
  l->Font()->SetName("Liberation Sans");
  const TRDGlyphSet& g = l->GlyphSet();
  EXPECT_EQ(g.Left[0xA0], 0);
  EXPECT_EQ(g.Right[0xA0], g.Width / 2);
  l->SetText("\xC2\xA0");  // U+00A0
  EXPECT_EQ(l->TextWidth(), (g.Width / 2 + 2) * 4);
}

// One "!" (column 3, rows 1-7 and 9) at the default position (1, 1): dots of DotSize pixels,
// one pitch apart.
TEST_F(RasterLabTest, DotsAtTheirPixels) {
  struct Case {
    int Size, Spacing;
  };
  for (const Case& k : std::vector<Case>{{1, 0}, {2, 0}, {2, 3}, {8, 0}, {8, 3}}) {
    SCOPED_TRACE(std::to_string(k.Size) + "/" + std::to_string(k.Spacing));
    TRasterLab* l = Lab("!");
    l->SetCharBlockMode(rdbmOff);
    l->SetDotSize(k.Size);
    l->SetDotSpacing(k.Spacing);
    const int p = k.Size + k.Spacing;
    for (int row = 0; row < 12 && 1 + row * p + k.Size <= l->Height(); ++row) {
      const bool lit = (row >= 1 && row <= 7) || row == 9;
      for (int dy = 0; dy < k.Size; ++dy) {
        const int y = 1 + row * p + dy;
        std::string expect(size_t(12), '.');
        if (lit)
          for (int dx = 0; dx < k.Size; ++dx) expect[size_t(1 + dx)] = '#';
        EXPECT_EQ(Row(l, y, 12), expect) << "row " << row << " y " << y;
      }
    }
    EXPECT_EQ(PixelAt(l, 1 + k.Size, 1 + p), clBlack);  // just right of a dot: background
    delete l;
  }
}

// "!!" with 2-pixel dots and 1-pixel gaps (pitch 3): cells at x 1-2, 4-5, 7-8; the gap lines at
// multiples of 3. rdbmOn blanks the cell column between the characters (x 4-5), rdbmRaster keeps
// it an unlit dot, rdbmOff shows only the lit dots on the background.
TEST_F(RasterLabTest, BlockModes) {
  for (TRDBlockMode m : {rdbmOn, rdbmRaster, rdbmOff}) {
    SCOPED_TRACE(int(m));
    TRasterLab* l = Lab("!!");
    l->SetDotSize(2);
    l->SetCharBlockMode(m);
    const int y = 4;  // row 1 of the glyphs, lit in both characters
    EXPECT_EQ(PixelAt(l, 1, y), kOn);
    EXPECT_EQ(PixelAt(l, 7, y), kOn);
    EXPECT_EQ(PixelAt(l, 3, y), clBlack);  // a gap line
    EXPECT_EQ(PixelAt(l, 4, y), m == rdbmRaster ? kOff : clBlack);
    EXPECT_EQ(PixelAt(l, 10, y), m == rdbmOn ? clBlack : m == rdbmRaster ? kOff : clBlack);
    EXPECT_EQ(PixelAt(l, 16, y), m == rdbmOff ? clBlack : kOff);  // unlit dots after the text
    EXPECT_EQ(PixelAt(l, 1, 1), m == rdbmOff ? clBlack : kOff);  // row 0 of the first glyph
    delete l;
  }
}

TEST_F(RasterLabTest, TextWidthAndCentringByPitch) {
  TRasterLab* l = Lab("!A");
  // Pitch 4: proportional (1 + 1) * 4 + (7 + 1) * 4; fixed (7 + 1) * 4 for each character.
  EXPECT_EQ(l->TextWidth(), 40);
  l->SetProportional(false);
  EXPECT_EQ(l->TextWidth(), 64);
  l->SetProportional(true);
  l->SetText("!!");
  l->SetFrameStyle(fsLowered);
  l->SetWidth(400);
  l->SetAutoCenter(true);
  EXPECT_EQ(l->PosX(), (400 - 16) / 2 + 1 + 1);
  l->SetDotSize(5);  // pitch 6: re-centred
  EXPECT_EQ(l->PosX(), (400 - 24) / 2 + 2);
  l->SetAutoCenter(false);
  EXPECT_EQ(l->PosX(), 1);
  l->SetFrameStyle(fsEngraved);
  l->SetAutoHeight(true);
  EXPECT_EQ(l->Height(), 2 + 6 * 12);
  l->SetDotSpacing(0);
  EXPECT_EQ(l->Height(), 2 + 5 * 12);
}

TEST_F(RasterLabTest, ClampsAndInitialValues) {
  TRasterLab* l = Lab("");
  EXPECT_EQ(l->Width(), 300);
  auto* fresh = new TRasterLab(Form.get());
  EXPECT_EQ(fresh->Width(), 400);
  EXPECT_EQ(fresh->Height(), 68);
  EXPECT_EQ(fresh->Text(), "Text");
  EXPECT_EQ(fresh->DotSize(), 3);
  EXPECT_EQ(fresh->ColorDotOn(), kOn);
  EXPECT_EQ(fresh->ColorDotOff(), kOff);
  EXPECT_EQ(fresh->Font()->Name(), "default");
  l->SetDotSize(0);
  EXPECT_EQ(l->DotSize(), 1);
  l->SetDotSize(40);
  EXPECT_EQ(l->DotSize(), 32);
  l->SetDotSpacing(5);
  EXPECT_EQ(l->DotSpacing(), 3);
  l->SetDotSpacing(-1);
  EXPECT_EQ(l->DotSpacing(), 0);
  l->SetScrollIncrement(0);
  EXPECT_EQ(l->ScrollIncrement(), 1);
  l->SetScrollIncrement(-4);
  EXPECT_EQ(l->ScrollIncrement(), 4);
  l->SetScrollInterval(1);
  EXPECT_EQ(l->ScrollInterval(), 10);
}

// The frame lines in black (B), dark (D, grey) and light (L, white) at the corners and edges of
// a 20 x 10 label.
TEST_F(RasterLabTest, FrameLines) {
  struct Case {
    TFrameStyle Style;
    std::vector<std::pair<TPoint, TColor>> Pixels;
  };
  const int W = 20, H = 10;
  const std::vector<Case> cases = {
      {fsSimple, {{{0, 0}, clGray}, {{W - 1, 0}, clGray}, {{W - 1, H - 1}, clGray}, {{0, H - 1}, clGray}}},
      {fsLowered,
       {{{1, 1}, clBlack}, {{1, H - 3}, clBlack}, {{W - 3, 1}, clBlack}, {{0, 0}, clGray},
        {{W - 2, H - 2}, clGray}, {{2, H - 1}, clWhite}, {{W - 1, H - 1}, clWhite}, {{W - 1, 0}, clWhite}}},
      {fsRaised,
       {{{1, 1}, clWhite}, {{0, H - 1}, clBlack}, {{W - 1, 0}, clBlack}, {{0, H - 2}, clGray}}},
      {fsEmbossed, {{{1, 1}, clGray}, {{W - 1, H - 1}, clGray}, {{0, 0}, clWhite}, {{W - 2, H - 2}, clWhite}}},
      {fsEngraved, {{{W - 1, H - 1}, clWhite}, {{0, 0}, clGray}, {{W - 2, 0}, clGray}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Style));
    TRasterLab* l = Lab("", Bounds(10, 10, W, H));
    l->SetFrameStyle(c.Style);
    for (const auto& [pt, colour] : c.Pixels)
      EXPECT_EQ(PixelAt(l, pt.X, pt.Y), colour) << pt.X << "," << pt.Y;
    delete l;
  }
}

// Left scrolling on the virtual clock: one increment a tick; the text leaves the control and,
// with the loop on, comes back from the right edge.
TEST_F(RasterLabTest, ScrollsOnTheVirtualClock) {
  struct Case {
    TRDScrollMode Mode;
    int Dx, Dy;
  };
  for (const Case& c : std::vector<Case>{{rdsmLeft, -2, 0}, {rdsmRight, 2, 0}, {rdsmDown, 0, 2}, {rdsmUp, 0, -2}}) {
    SCOPED_TRACE(int(c.Mode));
    TRasterLab* l = Lab("!!", Bounds(0, 0, 60, 30));
    int ticks = 0, restarts = 0;
    l->SetOnScrollTimer([&](TObject*) { ++ticks; });
    l->OnScrollLoopRestart = [&](TObject*) { ++restarts; };
    l->SetScrollIncrement(2);
    l->SetScrollInterval(50);
    l->SetScrollMode(c.Mode);
    H->AdvanceClock(49);
    EXPECT_EQ(ticks, 0);
    H->AdvanceClock(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(l->ScrollX(), c.Dx);
    EXPECT_EQ(l->ScrollY(), c.Dy);
    H->AdvanceClock(50 * 100);  // far past every edge: the loop restarts
    EXPECT_EQ(ticks, 101);
    EXPECT_GT(restarts, 0);
    const int t = l->DrawnTextWidth(), g = 4 * 12;
    EXPECT_GE(l->ScrollX(), -t);
    EXPECT_LE(l->ScrollX(), 60);
    EXPECT_GE(l->ScrollY(), -g);
    EXPECT_LE(l->ScrollY(), 30);
    l->SetScrollMode(rdsmOff);  // back at PosX, PosY; the timer stops
    EXPECT_EQ(l->ScrollX(), 0);
    EXPECT_EQ(l->ScrollY(), 0);
    H->AdvanceClock(500);
    EXPECT_EQ(ticks, 101);
    delete l;
  }
}

TEST_F(RasterLabTest, WithoutLoopTheTextStaysGone) {
  struct Case {
    TRDScrollMode Mode;
    int Dx, Dy;
  };
  for (const Case& c : std::vector<Case>{{rdsmLeft, -1, 0}, {rdsmRight, 1, 0}, {rdsmDown, 0, 1}, {rdsmUp, 0, -1}}) {
    SCOPED_TRACE(int(c.Mode));
    TRasterLab* l = Lab("!!", Bounds(0, 0, 60, 30));
    int restarts = 0;
    l->OnScrollLoopRestart = [&](TObject*) { ++restarts; };
    l->SetScrollLoop(false);
    l->SetScrollInterval(10);
    l->SetScrollMode(c.Mode);
    H->AdvanceClock(10 * 200);
    EXPECT_EQ(l->ScrollX(), 200 * c.Dx);
    EXPECT_EQ(l->ScrollY(), 200 * c.Dy);
    EXPECT_EQ(restarts, 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_NE(PixelAt(l, x, y), kOn) << x << "," << y;
    delete l;
  }
}

TEST_F(RasterLabTest, ExceptionInATickReachesTheApplication) {
  TRasterLab* l = Lab("!");
  std::vector<std::string> errors;
  Application().OnException = [&](TObject* Sender, Exception& E) {
    EXPECT_EQ(Sender, l);
    errors.push_back(E.Message());
  };
  l->SetOnScrollTimer([](TObject*) { throw Exception("tick failed"); });
  l->SetScrollMode(rdsmUp);
  H->AdvanceClock(200);
  EXPECT_EQ(errors, (std::vector<std::string>{"tick failed", "tick failed"}));
  delete l;  // its timer ends with it
  H->AdvanceClock(500);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(RasterLabTest, RefusedTimerRaises) {
  TRasterLab* l = Lab("!");
  l->SetName("Dots");
  const size_t saved = Application().MaxTimers();
  Application().SetMaxTimers(0);  // the platform hands out no timer
  std::string message;
  try {
    l->SetScrollMode(rdsmLeft);
  } catch (const EQuorRasterLabError& E) {
    message = E.Message();
  }
  Application().SetMaxTimers(saved);
  EXPECT_EQ(message, "Component \"Dots\": no timer available");
}

TEST_F(RasterLabTest, AssignCopiesTheLook) {
  TRasterLab* a = Lab("copied");
  a->SetColorDotOn(clRed);
  a->SetColorLabBakG(clNavy);
  a->SetFrameStyle(fsRaised);
  a->SetColorScheme(csSystem);
  a->SetDotSize(5);
  auto* b = Make<TRasterLab>(Form.get(), Bounds(0, 150, 100, 40));
  b->Assign(a);
  EXPECT_EQ(b->Text(), "copied");
  EXPECT_EQ(b->ColorDotOn(), clRed);
  EXPECT_EQ(b->ColorLabBakG(), clNavy);
  EXPECT_EQ(b->FrameStyle(), fsRaised);
  EXPECT_EQ(b->ColorScheme(), csSystem);
  EXPECT_EQ(b->DotSize(), 3);  // not part of the look it copies
}

// The whole built-in font, 32 codes a line, in 2-pixel dots with the unlit cells showing.
TEST_F(RasterLabTest, BuiltInFontMatchesReference) {
  Form->SetClientWidth(32 * 8 * 3 + 4);
  Form->SetClientHeight(7 * 38);
  for (int line = 0; line < 7; ++line) {
    std::string codes;
    for (int code = 32 + line * 32; code < 64 + line * 32; ++code) codes += char(code);
    auto* l = Make<TRasterLab>(Form.get(), Bounds(0, line * 38, 32 * 8 * 3 + 4, 38));
    l->SetFrameStyle(line == 0 ? fsLowered : fsNone);
    l->SetDotSize(2);
    l->SetProportional(false);
    l->SetCharBlockMode(rdbmOn);
    l->SetText(Cp1252ToUtf8(codes));
  }
  ShowForm();
  Form->UpdateNow();
  TBitmap shot(Form->ClientWidth(), Form->ClientHeight());
  const TPoint o = Form->ClientSurfaceOrigin();
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) shot.ScanLine(y)[x] = Form->Surface()->ScanLine(o.Y + y)[o.X + x];
  ExpectPictureMatches(shot, "controls/data/rasterlab_font.png");
}

}  // namespace
}  // namespace quor::test
