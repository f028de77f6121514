// Tests of the font engine: name substitution, metrics, where the ink of drawn text lands
// (upright and rotated), clipping, coverage blending, concurrent use and the bounded glyph cache.
#include "platform/graphics/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/platform/graphics/MemoryProbe.h"

namespace quor {
namespace {

// Draws short strings into small in-memory pixel buffers and checks which pixels changed, together
// with the sizes the engine reports and the bytes its glyph cache holds. The usual path is a
// TFontSpec from Font, a white TTestSurface, one DrawText call, and then InkBox, whose result is
// compared with TextBounds, TextWidth or Metrics. The glyph cache and its budget are state shared
// between the tests, so a test that changes the budget does so under a TBudgetScope, which puts
// the old value back.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Surface points into Pixels, so the engine draws straight into the vector. At reads Pixels and
// takes only the width from Surface, which keeps a copied or moved object readable. A copy's
// Surface still points at the original's pixels, so draw only into the original.
struct TTestSurface {
  std::vector<uint32_t> Pixels;
  TPixelSurface Surface;
  // The size is widened to size_t before multiplying, so large sides do not overflow int. The last
  // W makes rows follow each other without a gap, which At relies on.
  TTestSurface(int W, int H, uint32_t Fill = kWhite) : Pixels(size_t(W) * H, Fill) {
    Surface = {Pixels.data(), W, H, W};
  }
  TClipBox All() const { return {0, 0, Surface.Width, Surface.Height}; }
  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * Surface.Width + X]; }
};

// Box of the pixels that differ from Background; empty (Left >= Right) when none.
TClipBox InkBox(const TTestSurface& S, uint32_t Background = kWhite) {
  // The box starts inside out, so the first differing pixel sets all four sides. A single pixel at
  // (3,5) gives {3,5,4,6}.
  TClipBox B{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int Y = 0; Y < S.Surface.Height; ++Y)
    for (int X = 0; X < S.Surface.Width; ++X)
      if (S.At(X, Y) != Background) {
        B.Left = std::min(B.Left, X);
        B.Top = std::min(B.Top, Y);
        // Right and Bottom lie one past the last inked pixel, matching the half-open clip boxes.
        B.Right = std::max(B.Right, X + 1);
        B.Bottom = std::max(B.Bottom, Y + 1);
      }
  // Without ink the sentinels are replaced by zeros. A box with ink has Right of at least 1, so
  // tests can use Right != 0 to mean that something was drawn.
  if (B.Left == INT_MAX) return {0, 0, 0, 0};
  return B;
}

bool Inside(const TClipBox& Inner, const TClipBox& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

std::string Box(const TClipBox& B) {
  return "[" + std::to_string(B.Left) + "," + std::to_string(B.Top) + " - " +
         std::to_string(B.Right) + "," + std::to_string(B.Bottom) + ")";
}

// Fields not set here keep the defaults of TFontSpec. A negative Height is the em size and a
// positive one the cell height; Escapement is in tenths of a degree, counter-clockwise.
TFontSpec Font(const std::string& Name, int Height, int Escapement = 0) {
  TFontSpec F;
  F.Name = Name;
  F.Height = Height;
  F.Escapement = Escapement;
  return F;
}

TEST(FontEngine, ResolvesNamesToTheSuitesFaces) {
  struct Case {
    const char* Name;
    bool Bold, Italic;
    const char* File;
  };
  const Case Cases[] = {
      {"Arial", false, false, "LiberationSans-Regular.ttf"},
      {"arial", false, false, "LiberationSans-Regular.ttf"},
      {"Tahoma", false, false, "LiberationSans-Regular.ttf"},
      {"MS Sans Serif", false, false, "LiberationSans-Regular.ttf"},
      {"Microsoft Sans Serif", false, false, "LiberationSans-Regular.ttf"},
      {"Helvetica", false, false, "LiberationSans-Regular.ttf"},
      {"Verdana", false, false, "LiberationSans-Regular.ttf"},
      {"Segoe UI", false, false, "LiberationSans-Regular.ttf"},
      {"Arial", true, false, "LiberationSans-Bold.ttf"},
      {"Arial", true, true, "LiberationSans-BoldItalic.ttf"},
      {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
      {"Times", false, true, "LiberationSerif-Italic.ttf"},
      {"Courier New", false, false, "LiberationMono-Regular.ttf"},
      {"Courier", true, false, "LiberationMono-Bold.ttf"},
      {"NoSuchFont", false, false, "DejaVuSans.ttf"},
      {"NoSuchFont", true, false, "DejaVuSans-Bold.ttf"},
      {"", false, false, "DejaVuSans.ttf"},
      // An installed family is used as it is.
      {"DejaVu Serif", false, false, "DejaVuSerif.ttf"},
  };
  for (const Case& C : Cases) {
    std::string File = fontengine::ResolveFontFile(C.Name, C.Bold, C.Italic);
    // Only the file name is compared, so the fonts may be installed in any directory.
    EXPECT_EQ(std::filesystem::path(File).filename().string(), C.File)
        << C.Name << " bold=" << C.Bold << " italic=" << C.Italic << " -> " << File;
    EXPECT_TRUE(std::filesystem::exists(File)) << File;
  }
}

TEST(FontEngine, InstalledFamiliesAreSortedAndUnique) {
  std::vector<std::string> F = fontengine::InstalledFamilies();
  EXPECT_NE(std::find(F.begin(), F.end(), "Liberation Sans"), F.end());
  EXPECT_NE(std::find(F.begin(), F.end(), "DejaVu Sans"), F.end());
  // Equal names standing side by side fail here. Starting at 1 keeps I - 1 in range and skips an
  // empty list.
  for (size_t I = 1; I < F.size(); ++I) EXPECT_NE(F[I - 1], F[I]);
}

TEST(FontEngine, MetricsFollowTheClassicRules) {
  struct Case {
    const char* Name;
    int Height;
  };
  const Case Cases[] = {{"Arial", -11}, {"Arial", -24}, {"Courier New", -13},
                        {"Times New Roman", -16}, {"NoSuchFont", -12}, {"Arial", 20},
                        {"Courier New", 13}, {"Arial", -200}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Height));
    TFontMetrics M = fontengine::Metrics(Font(C.Name, C.Height));
    EXPECT_EQ(M.Height, M.Ascent + M.Descent);
    EXPECT_GT(M.Descent, 0);
    EXPECT_GT(M.Ascent, M.Descent);
    if (C.Height < 0) {
      // A negative height is the em size; the cell adds the internal leading.
      EXPECT_EQ(M.InternalLeading, M.Height + C.Height);
      EXPECT_GE(M.Height, -C.Height);
      // The cell may exceed the em by three tenths, plus 2 pixels for rounding at small sizes: -11
      // allows 143 / 10 + 2 = 16, and -200 allows 262.
      EXPECT_LE(M.Height, -C.Height * 13 / 10 + 2);
    } else {
      EXPECT_EQ(M.Height, C.Height);
      EXPECT_GE(M.InternalLeading, 0);
    }
    EXPECT_GT(M.AveCharWidth, 0);
    EXPECT_LT(M.AveCharWidth, M.Height);
    EXPECT_GE(M.MaxCharWidth, M.AveCharWidth);
    EXPECT_TRUE(M.TrueType);
    // The height of a text is that of the cell, whatever letters it holds.
    EXPECT_EQ(fontengine::TextHeight(Font(C.Name, C.Height), "Ag"), M.Height);
  }
  // Liberation Mono keeps Courier New's advance: 0.6 em.
  EXPECT_EQ(fontengine::TextWidth(Font("Courier New", -20), "iiiii"), 60);
  EXPECT_EQ(fontengine::TextWidth(Font("Arial", -11), ""), 0);
}

TEST(FontEngine, UprightTextLiesInsideItsReportedBox) {
  struct Case {
    std::string Text;
    bool FitsCell;  // hinted accents on capitals may rise above the cell; TextBounds holds them
  };
  // The texts cover descenders, a full-height bar and UTF-8 sequences of two and three bytes,
  // which must be read as single characters.
  const Case Cases[] = {{"Hello, World", true}, {"123.45E-6", true}, {"gq|_y", true},
                        {"\xE2\x86\x92 x", true}, {"\xC3\x81ngstr\xC3\xB6m", false}};
  for (const auto& [Text, FitsCell] : Cases) {
    for (int Height : {-11, -20}) {
      SCOPED_TRACE(Text + " " + std::to_string(Height));
      TFontSpec F = Font("Arial", Height);
      // Starting at (30,15) leaves a margin on each side, so ink straying out of the cell shows up
      // instead of being cut off by the surface.
      TTestSurface S(200, 60);
      fontengine::DrawText(S.Surface, S.All(), 30, 15, F, Text, kBlack);
      TClipBox Ink = InkBox(S);
      ASSERT_LT(Ink.Left, Ink.Right) << "nothing drawn";
      int W = fontengine::TextWidth(F, Text), H = fontengine::TextHeight(F, Text);
      if (FitsCell) {
        EXPECT_TRUE(Inside(Ink, {30, 15, 30 + W, 15 + H})) << Box(Ink) << " w=" << W << " h=" << H;
      }
      // TextBounds is relative to the reference point, so the drawing position is added before
      // comparing.
      TClipBox B = fontengine::TextBounds(F, Text);
      EXPECT_TRUE(Inside(Ink, {30 + B.Left, 15 + B.Top, 30 + B.Right, 15 + B.Bottom}))
          << Box(Ink) << " bounds " << Box(B);
      // Ink fills most of the width: the advance is no loose guess.
      EXPECT_GT(Ink.Right - Ink.Left, W * 3 / 4);
    }
  }
}

TEST(FontEngine, RotatedTextTurnsAboutItsReferencePoint) {
  struct Case {
    int Escapement;
    TClipBox Quadrant;  // where the ink must lie, relative to the reference point
  };
  // Larger than the 200-pixel surface, so a quadrant side set to Big puts no limit on that side.
  const int Big = 1000;
  // At 450 the text climbs to the right while its cell hangs down to the right, so only the left
  // side is limited. The last case is a full turn plus a quarter and must match 900.
  const Case Cases[] = {
      {900, {0, -Big, Big, 0}},     // reads upwards, cell to the right
      {1800, {-Big, -Big, 0, 0}},   // upside down, to the left and above
      {2700, {-Big, 0, 0, Big}},    // reads downwards, cell to the left
      {-900, {-Big, 0, 0, Big}},    // the same turn given clockwise
      {450, {0, -Big, Big, Big}},
      {3600 + 900, {0, -Big, Big, 0}},
  };
  const std::string Text = "Rotated label";
  const int X = 100, Y = 100;
  for (const Case& C : Cases) {
    SCOPED_TRACE("escapement " + std::to_string(C.Escapement));
    TFontSpec F = Font("Arial", -14, C.Escapement);
    TTestSurface S(200, 200);
    fontengine::DrawText(S.Surface, S.All(), X, Y, F, Text, kBlack);
    TClipBox Ink = InkBox(S);
    // This has to stop the test: the zero box of a blank surface would pass the quadrant check for
    // 1800, whose box runs from (-900,-900) to (100,100).
    ASSERT_LT(Ink.Left, Ink.Right) << "nothing drawn";
    TClipBox B = fontengine::TextBounds(F, Text);
    EXPECT_TRUE(Inside(Ink, {X + B.Left, Y + B.Top, X + B.Right, Y + B.Bottom}))
        << Box(Ink) << " bounds " << Box(B);
    const TClipBox& Q = C.Quadrant;
    EXPECT_TRUE(Inside(Ink, {X + Q.Left, Y + Q.Top, X + Q.Right, Y + Q.Bottom})) << Box(Ink);
    int W = Ink.Right - Ink.Left, H = Ink.Bottom - Ink.Top;
    // In C++ the remainder keeps the sign, so a turn is added and the remainder taken again: -900
    // becomes 2700, and 4500 becomes 900.
    int Esc = ((C.Escapement % 3600) + 3600) % 3600;
    if (Esc == 900 || Esc == 2700) {
      // A label of this length is much longer than it is high, so the ink's proportions show
      // whether the glyphs were really turned or merely moved.
      EXPECT_GT(H, 2 * W) << Box(Ink);
    } else if (Esc == 1800) {
      EXPECT_GT(W, 2 * H) << Box(Ink);
    }
  }
  // A quarter turn keeps the length of the text.
  TClipBox Upright = fontengine::TextBounds(Font("Arial", -14), Text);
  TClipBox Turned = fontengine::TextBounds(Font("Arial", -14, 900), Text);
  EXPECT_EQ(Turned.Bottom - Turned.Top, Upright.Right - Upright.Left);
}

TEST(FontEngine, DrawingStaysInsideTheClip) {
  TFontSpec F = Font("Arial", -20);
  TTestSurface Ref(120, 40);
  fontengine::DrawText(Ref.Surface, Ref.All(), 5, 5, F, "Clipped text", kBlack);
  TTestSurface S(120, 40);
  // Columns 20 to 59 and rows 10 to 21, chosen to cut through the text drawn from (5,5).
  const TClipBox Clip{20, 10, 60, 22};
  fontengine::DrawText(S.Surface, Clip, 5, 5, F, "Clipped text", kBlack);
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 120; ++X) {
      // Inside the clip the pixels must equal the unclipped drawing exactly, so clipping may not
      // shift or reshape glyphs; outside it the background must be untouched.
      bool In = X >= Clip.Left && X < Clip.Right && Y >= Clip.Top && Y < Clip.Bottom;
      ASSERT_EQ(S.At(X, Y), In ? Ref.At(X, Y) : kWhite) << X << "," << Y;
    }
  // Text hanging over every edge of the surface, and a clip larger than the surface.
  TTestSurface Small(10, 10);
  // The clip is far larger than the 10 x 10 surface, so the engine must narrow it to the surface
  // itself; otherwise it would write beyond Pixels. The five drawings pile up on one surface, and
  // the check after them needs ink from just one.
  for (int Esc : {0, 900, 1800, 2700, 300})
    fontengine::DrawText(Small.Surface, {-50, -50, 500, 500}, -5, -5, Font("Arial", -30, Esc),
                         "WWWW", kBlack);
  EXPECT_NE(InkBox(Small).Right, 0);
}

TEST(FontEngine, BlendsTheColourByCoverage) {
  TTestSurface S(120, 40);
  const uint32_t Red = 0xFF0000;
  fontengine::DrawText(S.Surface, S.All(), 2, 2, Font("Times New Roman", -24), "Soft edges", Red);
  int Full = 0, Partial = 0;
  for (uint32_t P : S.Pixels) {
    if (P == kWhite) continue;
    // Red over white: red stays full, green and blue fall together with the coverage.
    ASSERT_EQ(P >> 16, 0xFFu);
    // Half coverage, for example, leaves green and blue both near 0x80. Unequal values would mean
    // that the channels were blended differently.
    ASSERT_EQ((P >> 8) & 0xFF, P & 0xFF);
    if (P == Red) ++Full; else ++Partial;
  }
  EXPECT_GT(Full, 20);
  EXPECT_GT(Partial, 20);  // grey-scale anti-aliasing
}

TEST(FontEngine, UnderlineAndStrikeOutDrawFullLines) {
  // Returns the rows in which the pixels from X0 up to, but not including, X1 are exactly black.
  // One grey or white pixel rules a row out, so a line must span the whole advance width at full
  // coverage.
  auto SolidRows = [](const TTestSurface& S, int X0, int X1) {
    std::vector<int> Rows;
    for (int Y = 0; Y < S.Surface.Height; ++Y) {
      int N = 0;
      for (int X = X0; X < X1; ++X) N += S.At(X, Y) == kBlack;
      if (N == X1 - X0) Rows.push_back(Y);
    }
    return Rows;
  };
  // No letter here reaches below the baseline, and the space leaves a gap, so the glyphs alone
  // cannot fill a row.
  const std::string Text = "ace mix";
  TFontSpec Plain = Font("Arial", -20);
  TFontMetrics M = fontengine::Metrics(Plain);
  int W = fontengine::TextWidth(Plain, Text);
  const int X = 4, Y = 4;

  TTestSurface P(120, 40);
  fontengine::DrawText(P.Surface, P.All(), X, Y, Plain, Text, kBlack);
  // The control: plain text has no solid row, so those found below come from the added lines.
  EXPECT_TRUE(SolidRows(P, X, X + W).empty());

  TFontSpec U = Plain;
  U.Underline = true;
  TTestSurface SU(120, 40);
  fontengine::DrawText(SU.Surface, SU.All(), X, Y, U, Text, kBlack);
  std::vector<int> Rows = SolidRows(SU, X, X + W);
  ASSERT_FALSE(Rows.empty());
  EXPECT_GE(Rows.front(), Y + M.Ascent);  // below the baseline, inside the cell
  EXPECT_LT(Rows.back(), Y + M.Height);

  TFontSpec St = Plain;
  St.StrikeOut = true;
  TTestSurface SS(120, 40);
  fontengine::DrawText(SS.Surface, SS.All(), X, Y, St, Text, kBlack);
  Rows = SolidRows(SS, X, X + W);
  ASSERT_FALSE(Rows.empty());
  EXPECT_LT(Rows.back(), Y + M.Ascent);  // above the baseline
  EXPECT_GT(Rows.front(), Y + M.InternalLeading);

  // Turned a quarter, the underline becomes a column of the same length.
  TFontSpec UR = U;
  UR.Escapement = 900;
  TTestSurface SR(60, 140);
  // Text turned by 900 runs upwards from its reference point, so the line covers rows 130 - W to
  // 129. W must not exceed 130, or the loop below would start at a negative row.
  fontengine::DrawText(SR.Surface, SR.All(), 10, 130, UR, Text, kBlack);
  int Columns = 0;
  for (int Xx = 0; Xx < 60; ++Xx) {
    int N = 0;
    for (int Yy = 130 - W; Yy < 130; ++Yy) N += SR.At(Xx, Yy) == kBlack;
    Columns += N == W;
  }
  // The line's thickness is left open; one full column is enough.
  EXPECT_GE(Columns, 1);
}

TEST(FontEngine, BoldIsHeavierAndWider) {
  TFontSpec R = Font("Arial", -16), B = R;
  B.Bold = true;
  EXPECT_GT(fontengine::TextWidth(B, "Heavy text"), fontengine::TextWidth(R, "Heavy text"));
  auto Ink = [](const TFontSpec& F) {
    TTestSurface S(150, 30);
    fontengine::DrawText(S.Surface, S.All(), 0, 0, F, "Heavy text", kBlack);
    long Sum = 0;
    // For black on white, 255 minus a channel is the darkness of the pixel, so the sum weighs the
    // ink and counts soft edges in part.
    for (uint32_t P : S.Pixels) Sum += 255 - (P & 0xFF);
    return Sum;
  };
  // Bold must carry over 25 percent more ink, a margin that rounding in the blend would not reach.
  EXPECT_GT(Ink(B), Ink(R) * 5 / 4);
}

TEST(FontEngine, ConcurrentDrawingGivesTheSamePixels) {
  struct Job {
    TFontSpec Font;
    std::string Text;
  };
  std::vector<Job> Jobs;
  // Mixes two faces, 16 sizes and eight directions. I = 9 gives Arial at -18, turned by 4050 %
  // 3600 = 450, with the text "Label 11111103".
  for (int I = 0; I < 16; ++I)
    Jobs.push_back({Font(I % 2 ? "Arial" : "Courier New", -9 - I, (I * 450) % 3600),
                    "Label " + std::to_string(I * 1234567)});
  // Each call draws on its own surface, so the threads share nothing writable here except the
  // engine's own state.
  auto Render = [](const Job& J) {
    TTestSurface S(160, 160);
    fontengine::DrawText(S.Surface, S.All(), 80, 80, J.Font, J.Text, kBlack);
    return S.Pixels;
  };
  // The reference pictures are made on one thread before the others start, and are only read
  // afterwards.
  std::vector<std::vector<uint32_t>> Expected;
  for (const Job& J : Jobs) Expected.push_back(Render(J));

  std::vector<std::thread> Threads;
  // One counter per thread, allocated beforehand, so no lock is needed; they are read only after
  // the joins.
  std::vector<int> Mismatches(8, 0);
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([&, T] {
      for (int Round = 0; Round < 20; ++Round)
        for (size_t K = 0; K < Jobs.size(); ++K) {
          // The offset makes threads ask for different jobs at the same step: thread 3 starts with
          // job 3 and ends with (15 + 3) % 16 = 2.
          size_t J = (K + T) % Jobs.size();
          if (Render(Jobs[J]) != Expected[J]) ++Mismatches[T];
          // The result is dropped; the call is there to mix measuring with drawing while other
          // threads use the engine.
          fontengine::TextWidth(Jobs[J].Font, Jobs[J].Text);
        }
    });
  for (std::thread& T : Threads) T.join();
  for (int M : Mismatches) EXPECT_EQ(M, 0);
}

// Sets the glyph cache's budget for a scope.
class TBudgetScope {
 public:
  // The old budget is read in the initialiser, before the body replaces it.
  explicit TBudgetScope(size_t Bytes) : saved_(fontengine::GlyphCacheBudget()) {
    fontengine::SetGlyphCacheBudget(Bytes);
  }
  // Runs on an early return from a failed ASSERT as well, so later tests get the earlier budget
  // back.
  ~TBudgetScope() { fontengine::SetGlyphCacheBudget(saved_); }

 private:
  size_t saved_;
};

// A "W" of 2000 to 4360 pixels takes 2.6 to 12 MB of coverage; 60 sizes of it would hold 400 MB
// if every size stayed cached.
TEST(FontEngine, GlyphCacheKeepsToItsBudget) {
  // Uses the budget in force instead of setting one, so the limits below follow it.
  const size_t Budget = fontengine::GlyphCacheBudget();
  TTestSurface S(8, 8);
  const int64_t Grew = fixtures::PeakGrowth([&] {
    for (int I = 0; I < 60; ++I)
      fontengine::DrawText(S.Surface, S.All(), 0, 0, Font("Arial", -2000 - 40 * I), "W", kBlack);
  });
  EXPECT_LE(fontengine::GlyphCacheBytes(), Budget);
  // A negative figure means the peak could not be measured. It would pass the upper limit below,
  // so the test stops here.
  ASSERT_GE(Grew, 0) << "no peak memory figures";
  // The 48 MB on top of the budget leave room for memory used outside the cached glyphs.
  EXPECT_LT(Grew, int64_t(Budget) + (int64_t(48) << 20));
}

// One text of 26 capitals 3000 pixels high (4 MB each) on a small surface: only the A lands on
// it, and only the A is rendered, held while drawing and kept in the cache.
TEST(FontEngine, DrawingRendersOnlyTheGlyphsOnTheTarget) {
  // A budget of zero drops what earlier tests left in the cache, so the bytes counted below come
  // from this text. The scope also undoes the second budget change on the next line.
  TBudgetScope Emptied(0);
  // Far above the 12 MB allowed below, so a low count cannot be the work of eviction.
  fontengine::SetGlyphCacheBudget(size_t(64) << 20);
  TTestSurface S(64, 64);
  const int64_t Grew = fixtures::PeakGrowth([&] {
    // The offset puts the surface 50 pixels into the text and 2600 down, near the foot of the
    // first letter.
    fontengine::DrawText(S.Surface, S.All(), -50, -2600, Font("Arial", -3000),
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ", kBlack);
  });
  EXPECT_NE(InkBox(S).Right, 0) << "the foot of the A covers the surface";
  EXPECT_LT(fontengine::GlyphCacheBytes(), size_t(12) << 20);
  ASSERT_GE(Grew, 0) << "no peak memory figures";
  // 60 MB in all, while the 26 letters at 4 MB each would need about 104 MB.
  EXPECT_LT(Grew, int64_t(12 + 48) << 20);
}

// Glyphs and sizes dropped from the cache are made again exactly as before, and a glyph larger
// than the whole budget is still drawn.
TEST(FontEngine, DroppedGlyphsAndSizesComeBackTheSame) {
  auto Draw = [](const TFontSpec& F, const std::string& Text) {
    TTestSurface S(200, 80);
    fontengine::DrawText(S.Surface, S.All(), 4, 4, F, Text, kBlack);
    return S.Pixels;
  };
  const TFontSpec Label = Font("Arial", -24, 300);
  // Drawn and measured before the budget shrinks, as the reference for what is made again later.
  const std::vector<uint32_t> First = Draw(Label, "Ag 12");
  const TFontMetrics Metrics = fontengine::Metrics(Label);
  {
    // The inner block ends this scope before Tiny begins, so the two budgets do not overlap.
    TBudgetScope Small(64 << 10);
    // Asks for 695 other sizes, to push the label's size and glyphs out of the 64 KB cache before
    // it is drawn again.
    for (int H = 5; H < 700; ++H) fontengine::TextWidth(Font("Arial", -H), "Ag");
    EXPECT_LE(fontengine::GlyphCacheBytes(), size_t(64) << 10);
    EXPECT_EQ(Draw(Label, "Ag 12"), First);
    EXPECT_EQ(fontengine::Metrics(Label).Ascent, Metrics.Ascent);
    EXPECT_EQ(fontengine::Metrics(Label).AveCharWidth, Metrics.AveCharWidth);
  }
  TBudgetScope Tiny(1024);
  // The surface is returned by value; InkBox reads it through At, so it does not depend on the
  // pointer in Surface.
  EXPECT_NE(InkBox([&] {
              TTestSurface S(120, 120);
              fontengine::DrawText(S.Surface, S.All(), 0, 0, Font("Arial", -100), "W", kBlack);
              return S;
            }()).Right, 0);
  // The oversized glyph must not stay in the cache once it has been drawn.
  EXPECT_LE(fontengine::GlyphCacheBytes(), 1024u);
}

}  // namespace
}  // namespace quor
