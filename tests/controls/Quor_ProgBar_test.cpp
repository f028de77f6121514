// The progress bar on a headless form: the bar's extent in each direction and its limits, the
// gradient modes at known pixels, the frames' corners, the value text, the background picture
// and the increment timer on the virtual clock.
#include "controls/Quor_ProgBar.h"

#include <cmath>
#include <limits>

#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class ProgBarTest : public UiTest {
 protected:
  // A bar without frames or text, so that the track's pixels are the bar's alone.
  TProgBar* Bar(TRect R = Bounds(0, 0, 300, 28)) {
    auto* b = Make<TProgBar>(Form.get(), R);
    b->SetFrameStyleInner(fsNone);
    b->SetFrameStyleOuter(fsNone);
    b->SetTextVisible(false);
    return b;
  }
  // The box of the pixels of colour C, or an empty rectangle when there are none.
  TRect ColourBox(TControl* Control, TColor C) {
    Form->UpdateNow();
    TRect box = Rect(0, 0, 0, 0);
    bool found = false;
    for (int y = 0; y < Control->Height(); ++y)
      for (int x = 0; x < Control->Width(); ++x) {
        if (PixelAt(Control, x, y) != C) continue;
        box = found ? Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1))
                    : Rect(x, y, x + 1, y + 1);
        found = true;
      }
    return box;
  }
};

struct LengthCase {
  TDirection Direction;
  TRect Bounds;
  double Value;
  TRect Box;  // the blue bar, right and bottom exclusive
};

// Margins 4: the track of a 300 x 28 bar runs over x 4..295 (292 pixels), of a 40 x 200 bar
// over y 4..195 (192 pixels). A quarter is round(73) and round(48) pixels.
TEST_F(ProgBarTest, BarLengthFollowsValueInEachDirection) {
  const std::vector<LengthCase> cases = {
      {dirRightward, Bounds(0, 0, 300, 28), 25, Rect(4, 4, 77, 24)},
      {dirLeftward, Bounds(0, 0, 300, 28), 25, Rect(223, 4, 296, 24)},
      {dirDownward, Bounds(0, 0, 40, 200), 25, Rect(4, 4, 36, 52)},
      {dirUpward, Bounds(0, 0, 40, 200), 25, Rect(4, 148, 36, 196)},
      {dirRightward, Bounds(0, 0, 300, 28), 100, Rect(4, 4, 296, 24)},
      {dirUpward, Bounds(0, 0, 40, 200), 100, Rect(4, 4, 36, 196)},
  };
  ShowForm();
  for (const LengthCase& c : cases) {
    TProgBar* b = Bar(c.Bounds);
    b->SetDirection(c.Direction);
    b->SetValue(c.Value);
    EXPECT_EQ(ColourBox(b, clBlue), c.Box)
        << "direction " << int(c.Direction) << " value " << c.Value;
    delete b;
  }
}

// Mended: a value outside Min..Max drew the bar past the track, and Max = Min divided by zero.
// The bar now stays inside the track; an empty range shows full once the value reaches it.
TEST_F(ProgBarTest, BarStaysInsideTheTrack) {
  TProgBar* b = Bar();
  ShowForm();
  const TRect full = Rect(4, 4, 296, 24);
  struct Case {
    double Min, Max, Value;
    bool Full;
  };
  for (const Case& c : std::vector<Case>{{0, 100, 250, true},
                                         {0, 100, -50, false},
                                         {0, 100, 0, false},
                                         {50, 50, 50, true},
                                         {50, 50, 49, false},
                                         {0, 100, std::numeric_limits<double>::quiet_NaN(), false},
                                         {0, 100, 1e308, true}}) {
    b->SetMin(c.Min);
    b->SetMax(c.Max);
    b->SetValue(c.Value);
    EXPECT_EQ(ColourBox(b, clBlue), c.Full ? full : Rect(0, 0, 0, 0))
        << c.Min << ".." << c.Max << " " << c.Value;
  }
  b->SetMax(100);
  b->SetValue(250);
  EXPECT_EQ(b->Value(), 250);  // the value itself stays as written
  // Margins wider than the control leave no track and no bar.
  b->SetMarginLeft(200);
  b->SetMarginRight(200);
  EXPECT_EQ(ColourBox(b, clBlue), Rect(0, 0, 0, 0));
  EXPECT_EQ(PixelAt(b, 150, 12), clSilver);
}

struct GradientCase {
  TColorMapping Mode;
  int D;    // line of the bar from its start
  int Red;  // expected red of that line
};

// Map from black to red: entry i has red round(255 i / 1023). Value 50 of 100 gives a bar of
// 146 of 292 pixels. Indices (numpy-free hand sums, halves to even):
//   stretch: round(d 1023 / 146): d 0 -> 0, 73 -> 512 (511.5), 145 -> 1016; red 0, 128, 253
//   cover:   round(d 1023 / 292): d 0 -> 0, 145 -> 508; red 0, 127
//   move:    cover - round(145 1023 / 292) + 1023: d 0 -> 515, 145 -> 1023; red 128, 255
TEST_F(ProgBarTest, GradientModesAtKnownPixels) {
  const std::vector<GradientCase> cases = {
      {cgmStretch, 0, 0},   {cgmStretch, 73, 128}, {cgmStretch, 145, 253}, {cgmCover, 0, 0},
      {cgmCover, 145, 127}, {cgmMove, 0, 128},     {cgmMove, 145, 255},
  };
  TProgBar* b = Bar();
  b->SetColorMin(clBlack);
  b->SetColorMax(clRed);
  b->SetValue(50);
  b->SetShowColorGradient(true);
  ShowForm();
  for (const GradientCase& c : cases) {
    b->SetColorMapMode(c.Mode);
    EXPECT_EQ(PixelAt(b, 4 + c.D, 12), RGB(c.Red, 0, 0))
        << "mode " << int(c.Mode) << " line " << c.D;
  }
  EXPECT_EQ(PixelAt(b, 4 + 146, 12), clSilver);  // the track beyond the bar
  // Upward, line d lies at y = H - MarginBottom - d - 1; a 40 x 200 bar, value 50: 96 lines.
  b->SetBounds(0, 0, 40, 200);
  b->SetDirection(dirUpward);
  b->SetColorMapMode(cgmStretch);
  EXPECT_EQ(PixelAt(b, 20, 195), clBlack);
  EXPECT_EQ(PixelAt(b, 20, 196 - 96), RGB(252, 0, 0));  // round(95 1023 / 96) = 1012 -> red 252
}

TEST_F(ProgBarTest, ColorMapSpreadsBetweenItsEnds) {
  TProgBar* b = Bar();
  b->SetColorMin(clBlack);
  b->SetColorMax(RGB(255, 102, 0));
  // round(255 * 512 / 1023) = 128, round(102 * 512 / 1023) = round(51.05) = 51
  EXPECT_EQ(b->ColorMap(512), RGB(128, 51, 0));
  b->SetColorMap(512, clLime);
  EXPECT_EQ(b->ColorMap(512), clLime);
  EXPECT_EQ(b->ColorMap(511), RGB(127, 51, 0));  // round(127.25), round(50.93): not recomputed
  b->SetColorMap(1024, clWhite);                 // outside the map: ignored
  EXPECT_EQ(b->ColorMax(), RGB(255, 102, 0));
}

TEST_F(ProgBarTest, GridLinesMarkTheBar) {
  TProgBar* b = Bar();
  b->SetGridDist(10);
  b->SetValue(25);  // 73 pixels: lines at x 4, 14, ..., 74
  b->SetColorGrid(clLime);
  ShowForm();
  EXPECT_EQ(PixelAt(b, 4, 10), clLime);
  EXPECT_EQ(PixelAt(b, 74, 10), clLime);
  EXPECT_EQ(PixelAt(b, 75, 10), clBlue);
  EXPECT_EQ(PixelAt(b, 84, 10), clSilver);  // no line beyond the bar
  b->SetGridDist(1);                        // 1 draws no grid
  EXPECT_EQ(PixelAt(b, 14, 10), clBlue);
}

TEST_F(ProgBarTest, FramesLeaveTheirOpenCornersInTheMarginColour) {
  TProgBar* b = Bar();
  b->SetColorMargin(clYellow);
  b->SetFrameStyleOuter(fsRaised);
  ShowForm();
  EXPECT_EQ(PixelAt(b, 0, 0), clGray);     // the outline in the dark colour
  EXPECT_EQ(PixelAt(b, 1, 1), clWhite);    // raised: the light bevel top left
  EXPECT_EQ(PixelAt(b, 0, 27), clYellow);  // bottom-left and top-right corners
  EXPECT_EQ(PixelAt(b, 299, 0), clYellow);
  b->SetColorScheme(csSystem);
  EXPECT_EQ(PixelAt(b, 0, 0), ColorToRGB(clBtnShadow));
}

TEST_F(ProgBarTest, SettersClamp) {
  TProgBar* b = Bar();
  b->SetTextDecPlaces(12);
  EXPECT_EQ(b->TextDecPlaces(), 10);
  b->SetTextDecPlaces(-5);
  EXPECT_EQ(b->TextDecPlaces(), -2);
  b->SetTextAngle(400);
  EXPECT_EQ(b->TextAngle(), 360);
  b->SetTextPosX(-3);
  EXPECT_EQ(b->TextPosX(), 0);
  b->SetTextPosY(90);
  EXPECT_EQ(b->TextPosY(), 28);
  b->SetStartInterval(5);
  EXPECT_EQ(b->StartInterval(), 10);
  b->SetRepeatInterval(-1);
  EXPECT_EQ(b->RepeatInterval(), 10);
  b->SetAutoIncStep(0);
  EXPECT_EQ(b->AutoIncStep(), 1);
}

TEST_F(ProgBarTest, ValueTextByDecimalsAndEvent) {
  TProgBar* b = Bar();
  b->SetValue(12.345);
  struct Case {
    int Dec;
    std::string Text;
  };
  for (const Case& c : std::vector<Case>{{0, "12"}, {2, "12.35"}}) {
    b->SetTextDecPlaces(c.Dec);
    EXPECT_EQ(b->ValueText(), c.Text) << c.Dec;
  }
  // -1 is exponential with a two-digit exponent, -2 with the full four-digit one.
  b->SetTextDecPlaces(-1);
  EXPECT_TRUE(b->ValueText().ends_with("E+01")) << b->ValueText();
  b->SetTextDecPlaces(-2);
  EXPECT_TRUE(b->ValueText().ends_with("E+0001")) << b->ValueText();
  b->SetTextDecPlaces(0);
  b->SetValue(10);
  b->OnShowValue = [](TObject*, std::string& Text) { Text += " %"; };
  EXPECT_EQ(b->ValueText(), "10 %");
}

TEST_F(ProgBarTest, ValueTextAnchoredByAlignment) {
  TProgBar* b = Bar(Bounds(0, 0, 300, 40));
  b->SetValue(0);
  b->SetTextVisible(true);
  b->Font()->SetColor(clBlack);
  b->SetTextPosX(150);
  b->SetTextPosY(20);
  ShowForm();
  b->SetTextAlignment(taLeftJustify);
  EXPECT_NEAR(PixelBox(b, Rect(0, 0, 300, 40), IsInk).Left, 150, 2);
  b->SetTextAlignment(taRightJustify);
  EXPECT_NEAR(PixelBox(b, Rect(0, 0, 300, 40), IsInk).Right, 150, 2);
  b->SetTextAlignment(taCenter);
  const TRect c = PixelBox(b, Rect(0, 0, 300, 40), IsInk);
  EXPECT_NEAR((c.Left + c.Right) / 2, 150, 2);
  EXPECT_NEAR((c.Top + c.Bottom) / 2, 20,
              3);  // half the text height above the anchor's centre line
}

TEST_F(ProgBarTest, BackgroundPictureFillsTheTrack) {
  const ScopedTempFolder dir;
  TBitmap pic(2, 2);
  pic.Canvas()->Brush()->SetColor(clGreen);
  pic.Canvas()->FillRect(Rect(0, 0, 2, 2));
  pic.SaveToFile(dir.Path("green.bmp"));
  TProgBar* b = Bar();
  b->SetValue(0);
  ShowForm();
  b->SetBackGroundImg(dir.Path("green.bmp"));
  EXPECT_EQ(b->BackGroundImg(), dir.Path("green.bmp"));
  EXPECT_EQ(PixelAt(b, 150, 12), clGreen);
  EXPECT_EQ(PixelAt(b, 2, 2), clSilver);  // the margin keeps its colour
  b->SetBackGroundImg(dir.Path("missing.bmp"));
  EXPECT_EQ(b->BackGroundImg(), dir.Path("green.bmp"));
  b->SetBackGroundImg("");
  EXPECT_EQ(b->BackGroundImg(), "");
  EXPECT_EQ(PixelAt(b, 150, 12), clSilver);
}

TEST_F(ProgBarTest, TimerIncrementsOnTheVirtualClock) {
  TProgBar* b = Bar();
  int ticks = 0;
  b->OnAutoInc = [&](TObject*) { ++ticks; };
  ShowForm();
  b->SetAutoInc(true);  // first tick after 1500 ms, then every 700 ms
  H->AdvanceClock(1499);
  EXPECT_EQ(b->Value(), 10);
  H->AdvanceClock(1);
  EXPECT_EQ(b->Value(), 11);
  H->AdvanceClock(699);
  EXPECT_EQ(b->Value(), 11);
  H->AdvanceClock(1);
  EXPECT_EQ(b->Value(), 12);
  H->AdvanceClock(1400);
  EXPECT_EQ(b->Value(), 14);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(ColourBox(b, clBlue), Rect(4, 4, 4 + 41, 24));  // round(292 * 0.14) = 41, repainted
  b->SetAutoInc(false);
  H->AdvanceClock(5000);
  EXPECT_EQ(b->Value(), 14);
  // A new start interval starts the count again from the moment it is written.
  b->SetAutoInc(true);
  H->AdvanceClock(1000);
  b->SetStartInterval(300);
  H->AdvanceClock(299);
  EXPECT_EQ(b->Value(), 14);
  H->AdvanceClock(1);
  EXPECT_EQ(b->Value(), 15);
  H->AdvanceClock(700);
  EXPECT_EQ(b->Value(), 16);
}

TEST_F(ProgBarTest, TimerCarriesValuePastMaxAndReportsExceptions) {
  TProgBar* b = Bar();
  b->SetValue(99);
  b->SetAutoIncStep(2);
  std::vector<std::string> errors;
  Application().OnException = [&](TObject* Sender, Exception& E) {
    EXPECT_EQ(Sender, b);
    errors.push_back(E.Message());
  };
  b->OnAutoInc = [](TObject*) { throw Exception("tick failed"); };
  ShowForm();
  b->SetAutoInc(true);
  b->SetRepeatInterval(100);  // the next ticks come every 100 ms from now
  H->AdvanceClock(200);
  EXPECT_EQ(b->Value(), 103);
  EXPECT_EQ(errors, (std::vector<std::string>{"tick failed", "tick failed"}));
  EXPECT_EQ(ColourBox(b, clBlue), Rect(4, 4, 296, 24));
  delete b;  // its timer ends with it
  H->AdvanceClock(500);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ProgBarTest, AssignCopiesLookNotTimer) {
  TProgBar* a = Bar();
  a->SetValue(42);
  a->SetDirection(dirUpward);
  a->SetColorMap(7, clLime);
  a->SetAutoInc(true);
  TProgBar* b = Bar();
  b->Assign(a);
  EXPECT_EQ(b->Value(), 42);
  EXPECT_EQ(b->Direction(), dirUpward);
  EXPECT_EQ(b->ColorMap(7), clLime);
  EXPECT_FALSE(b->AutoInc());
}

// Bars in every direction with gradients, grid, frames and rotated texts, against a stored picture.
TEST_F(ProgBarTest, FormMatchesReference) {
  Form->SetClientWidth(320);
  Form->SetClientHeight(250);
  auto* right = Make<TProgBar>(Form.get(), Bounds(10, 10, 300, 28));
  right->SetShowColorGradient(true);
  right->SetValue(70);
  right->SetTextPosX(150);
  right->OnShowValue = [](TObject*, std::string& Text) { Text += " %"; };
  auto* left = Make<TProgBar>(Form.get(), Bounds(10, 48, 300, 40));
  left->SetDirection(dirLeftward);
  left->SetShowColorGradient(true);
  left->SetColorMapMode(cgmMove);
  left->SetColorMin(clYellow);
  left->SetColorMax(clGreen);
  left->SetFrameStyleOuter(fsEmbossed);
  left->SetFrameStyleInner(fsEngraved);
  left->SetGridDist(20);
  left->SetValue(45);
  left->SetTextPosX(290);
  left->SetTextPosY(20);
  left->SetTextAlignment(taRightJustify);
  left->SetTextDecPlaces(1);
  auto* up = Make<TProgBar>(Form.get(), Bounds(10, 98, 40, 140));
  up->SetDirection(dirUpward);
  up->SetShowColorGradient(true);
  up->SetColorMapMode(cgmCover);
  up->SetValue(60);
  up->SetTextAngle(90);
  up->SetTextPosX(20);
  up->SetTextPosY(70);
  auto* down = Make<TProgBar>(Form.get(), Bounds(60, 98, 40, 140));
  down->SetDirection(dirDownward);
  down->SetFrameStyleOuter(fsSimple);
  down->SetGridDist(10);
  down->SetValue(33);
  down->SetTextVisible(false);
  ShowForm();
  const ScopedTempFolder dir;
  const std::string shot = dir.Path("progbar_form.png");
  H->SaveScreenshot(Form.get(), shot);
  ExpectFileMatchesReference(shot, "controls/data/progbar_form.png");
}

}  // namespace
}  // namespace quor::test
