// The scale as a control: defaults, painting opaque with its frame, transparent and embedded,
// external canvases and paint suppression, copying, loading, and a picture of drawn axes
// compared with its stored reference.
#include "chart/Quor_Scale.h"

#include <cmath>

#include "platform/core/DateTime.h"
#include "tests/chart/ScaleFixture.h"

namespace quor::test {
namespace {

TEST(Quor_Scale_control, StartsWithTheDocumentedDefaults) {
  TScale s(nullptr);
  EXPECT_EQ(s.Width(), 400);
  EXPECT_EQ(s.Height(), 400);
  EXPECT_EQ(s.CaptionPosX(), 4);
  EXPECT_EQ(s.CaptionPosY(), 4);
  EXPECT_EQ(s.CaptionAlignment(), taCenter);
  EXPECT_EQ(s.CaptionAnchor(), uaSclTopLft);
  EXPECT_EQ(s.ColorBackGnd(), clBtnFace);
  EXPECT_EQ(s.ColorScale(), clBlack);
  EXPECT_EQ(s.ColorScheme(), csBWG);
  EXPECT_EQ(s.DecPlaces(), -2);
  EXPECT_EQ(s.FrameStyle(), fsLowered);
  EXPECT_EQ(s.LabelType(), ftNum);
  EXPECT_FALSE(s.Logarithmic());
  EXPECT_EQ(s.MarginTop(), 20);
  EXPECT_EQ(s.MarginRight(), 20);
  EXPECT_EQ(s.MinTicks(), 3);
  EXPECT_EQ(s.NumTicks(), 0);
  EXPECT_EQ(s.RangeLow(), 0);
  EXPECT_EQ(s.RangeHigh(), 100);
  EXPECT_EQ(s.ScaleType(), sctXB);
  EXPECT_TRUE(s.ShortTicks());
  EXPECT_TRUE(s.ShowBaseLine());
  EXPECT_FALSE(s.Transparent());
  EXPECT_TRUE(s.SuppressPaint());  // until the window exists
  EXPECT_FALSE(s.Embedded());
  EXPECT_EQ(s.DateFormat()->TimeFormat(), tfHHMMSS);
  EXPECT_EQ(s.DateFormat()->TimeSeparator(), ':');
  EXPECT_EQ(s.DateFormat()->YearLength(), ylYYYY);
  EXPECT_EQ(s.DateFormat()->DateOrder(), doDDMMYY);
}

// A scale drawing onto a bitmap through an external canvas, counting its paints.
class ScaleExternal : public ::testing::Test {
 protected:
  void SetUp() override {
    S.SetBounds(0, 0, 200, 60);
    Target.SetSize(260, 100);
    Clear();
    S.SetExternalCanvas(Target.Canvas(), 30, 20);
    S.OnAfterScaleRendered = [this](TObject*, TCanvas*) { ++Paints; };
  }
  void Clear() {
    Target.Canvas()->Brush()->SetColor(clWhite);
    Target.Canvas()->FillRect(Rect(0, 0, Target.Width(), Target.Height()));
  }
  TColor At(int X, int Y) { return Target.Canvas()->Pixels(X, Y); }

  TScale S{nullptr};
  TBitmap Target;
  int Paints = 0;
};

TEST_F(ScaleExternal, SuppressionEmbeddingAndForcedPaints) {
  S.SetRange(0, 10);  // suppressed: no paint
  EXPECT_EQ(Paints, 0);
  S.ForcePaint();
  EXPECT_EQ(Paints, 1);
  EXPECT_TRUE(S.SuppressPaint());
  S.SetSuppressPaint(false);  // switching it off repaints
  EXPECT_EQ(Paints, 2);
  S.SetMinTicks(5);  // opaque: every setter paints at once
  EXPECT_EQ(Paints, 3);
  // A transparent control leaves painting to the platform, unless it is embedded.
  S.SetTransparent(true);
  S.SetMinTicks(4);
  EXPECT_EQ(Paints, 3);
  S.SetEmbedded(true);
  EXPECT_EQ(Paints, 4);
  S.SetMinTicks(6);
  EXPECT_EQ(Paints, 5);
  // An invisible control paints nothing.
  S.SetVisible(false);
  S.ForcePaint();
  EXPECT_EQ(Paints, 5);
}

TEST_F(ScaleExternal, OpaquePaintCopiesFramedBitmapToTheOffset) {
  S.SetFrameStyle(fsSimple);
  S.SetColorBackGnd(clYellow);
  S.ForcePaint();
  // The frame is a black rectangle around the control's rectangle at (30, 20).
  EXPECT_EQ(At(30, 20), clBlack);
  EXPECT_EQ(At(229, 79), clBlack);
  EXPECT_EQ(At(31, 21), clYellow);
  EXPECT_EQ(At(29, 20), clWhite);
  EXPECT_EQ(At(230, 79), clWhite);
  // The base line of sctXB lies Height - MarginBottom - 1 = 39 rows down, from column
  // MarginLeft to Width - MarginRight - 1.
  EXPECT_EQ(At(30 + 20, 20 + 39), clBlack);
  EXPECT_EQ(At(30 + 179, 20 + 39), clBlack);
  EXPECT_EQ(At(30 + 180, 20 + 39), clYellow);
  Clear();
  S.SetFrameStyle(fsNone);
  S.ForcePaint();
  EXPECT_EQ(At(30, 20), clYellow);
  EXPECT_EQ(At(229, 79), clYellow);
}

TEST_F(ScaleExternal, TransparentPaintDrawsOnlyTheAxis) {
  S.SetTransparent(true);
  S.SetColorScale(clNavy);
  S.SetScaleType(sctXT);
  S.SetShortTicks(false);
  S.ForcePaint();
  // The offsets move the base row (20 + MarginTop); columns come from the scale factors.
  const std::vector<int> base = InkedColumns(Target, 40);
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(base.front(), 20);
  EXPECT_EQ(base.back(), 179);
  EXPECT_EQ(At(20, 40), clNavy);
  EXPECT_EQ(At(25, 25), clWhite);  // no background, no frame
  EXPECT_EQ(At(30, 20), clWhite);
  // Long ticks at 0, 20, ..., 100 hang down from the base line.
  EXPECT_EQ(InkedColumns(Target, 45).size(), 6u);
}

TEST(Quor_Scale_control, AssignCopiesSettingsAndTicks) {
  TBitmap bmp(400, 400);
  TScale a(nullptr), b(nullptr);
  a.SetRange(-3, 3);
  a.SetMinTicks(6);
  a.SetScaleType(sctYR);
  a.SetCaption("Volt");
  a.SetCaptionAnchor(uaSclCenter);
  a.SetUserTickText("a|b");
  a.SetColorScheme(csSystem);
  a.DateFormat()->SetTimeFormat(tfAMPM);
  a.SetExternalCanvas(bmp.Canvas(), 5, 6);
  a.DrawVertScale(bmp.Canvas(), 100);
  ASSERT_GT(a.NumTicks(), 0);
  b.Assign(&a);
  EXPECT_EQ(b.RangeLow(), -3);
  EXPECT_EQ(b.RangeHigh(), 3);
  EXPECT_EQ(b.MinTicks(), 6);
  EXPECT_EQ(b.ScaleType(), sctYR);
  EXPECT_EQ(b.Caption(), "Volt");
  EXPECT_EQ(b.CaptionAnchor(), uaSclCenter);
  EXPECT_EQ(b.UserTickText(), "a|b");
  EXPECT_EQ(b.ColorScheme(), csSystem);
  EXPECT_EQ(b.DateFormat()->TimeFormat(), tfAMPM);
  EXPECT_EQ(b.ExternalCanvas(), bmp.Canvas());
  EXPECT_EQ(b.ExternalX(), 5);
  EXPECT_EQ(b.NumTicks(), a.NumTicks());
  for (int i = 1; i <= a.NumTicks(); ++i) EXPECT_EQ(b.GetTickPos(i), a.GetTickPos(i));
  EXPECT_EQ(b.GetTickPos(0), 0);
  EXPECT_EQ(b.GetTickPos(a.NumTicks() + 1), 0);
  EXPECT_DOUBLE_EQ(b.ScaleFactor(), a.ScaleFactor());
  // b's date format still repaints b, not a.
  int paints = 0;
  b.OnAfterScaleRendered = [&](TObject*, TCanvas*) { ++paints; };
  b.SetSuppressPaint(false);
  paints = 0;
  b.DateFormat()->SetTimeFormat(tfHHhMM);
  EXPECT_EQ(paints, 1);
}

TEST(Quor_Scale_control, WaitsForLoadedWhenMadeWhileItsOwnerLoads) {
  TComponent owner(nullptr);
  owner.SetLoading(true);
  TScale s(&owner);
  EXPECT_TRUE(s.Loading());
  s.SetRange(0, 50);
  EXPECT_EQ(s.ScaleFactor(), 1);  // not computed while loading
  s.SetLogarithmic(true);         // taken while loading, whatever the range
  EXPECT_TRUE(s.Logarithmic());
  s.Loaded();
  EXPECT_FALSE(s.Loading());
  EXPECT_DOUBLE_EQ(s.ScaleFactor(), 359 / 50.0);
}

// ---------------------------------------------------------------------------------------------
// Pictures

// Several axes painted through the opaque path onto one picture: frames, background, base
// lines, ticks, labels and captions.
TEST(Quor_Scale_control, AxesMatchTheReferencePicture) {
  TBitmap pic(640, 420);
  pic.Canvas()->Brush()->SetColor(clWhite);
  pic.Canvas()->FillRect(Rect(0, 0, 640, 420));
  struct Axis {
    int x, y, w, h;
    TScaleType type;
    double lo, hi;
    bool log;
    TFigType label;
    const char* caption;
  } axes[] = {
      {0, 0, 420, 70, sctXT, 0, 1, false, ftNum, "linear"},
      {0, 70, 420, 70, sctXB, 1, 1e6, true, ftNum, "logarithmic"},
      {0, 140, 420, 70, sctXT, 100, 0, false, ftNum, "reversed"},
      {0, 210, 420, 70, sctXT, 0, 10800, false, ftTime, "3 hours"},
      {0, 280, 420, 70, sctXT, EncodeDate(2025, 12, 20), EncodeDate(2026, 1, 10), false,
       ftDateTime, "days"},
      {0, 350, 420, 70, sctXT, EncodeDate(2026, 1, 5) + 22 / 24.0, EncodeDate(2026, 1, 6) + 4 / 24.0,
       false, ftDateTime, ""},
      {420, 0, 110, 420, sctYL, -1, 1, false, ftNum, "volt"},
      {530, 0, 110, 420, sctYR, 1e-9, 1e-8, false, ftNum, "amp"},
  };
  for (const Axis& a : axes) {
    TScale s(nullptr);
    s.SetBounds(0, 0, a.w, a.h);
    s.SetScaleType(a.type);
    s.SetLabelType(a.label);
    s.SetRange(a.lo, a.hi);
    s.SetLogarithmic(a.log);
    s.SetCaption(a.caption);
    // Captions clear of the labels: under horizontal axes, above vertical ones.
    const bool horiz = a.type == sctXB || a.type == sctXT;
    s.SetCaptionAnchor(horiz ? uaSclCenter : uaSclTopLft);
    s.SetCaptionPosX(horiz ? 4 : 0);
    s.SetCaptionPosY(a.type == sctXT ? 36 : horiz ? 4 : -16);
    s.SetExternalCanvas(pic.Canvas(), a.x, a.y);
    s.ForcePaint();
  }
  ExpectMatchesReference(pic, "axes.png");
}

}  // namespace
}  // namespace quor::test
