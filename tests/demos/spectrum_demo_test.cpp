// The spectrum demo driven by its controls: the signal the scroll bars make, the spectrum types
// with their ranges and captions, the logarithmic axis, the weighting windows and the screenshot.
#include <cmath>

#include "platform/ui/Messages.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/spectrum_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using spectrum_demo::TForm1;

class SpectrumDemo : public DemoTest<TForm1> {
 protected:
  TChartItem Item(TRChart* C, int Index) {
    TChartItem it;
    C->GetItem(Index, it);
    return it;
  }
  // The line of the largest value drawn in the spectrum chart among lines First..Last.
  int PeakLine(int First, int Last) {
    int best = First;
    for (int j = First; j <= Last; ++j)
      if (Item(F->RChart2, j).Y > Item(F->RChart2, best).Y) best = j;
    return best;
  }
  TScalePropsVert* SpecY() { return F->RChart2->Scale1Y(); }
};

// Both bars at 100: no noise and a first oscillation of frequency 0, so the signal is
// 10 (sin 0.075 i + cos 0.5 i). Its spectral peaks sit at 512 * w / (2 pi): lines 6.1 and 40.7.
TEST_F(SpectrumDemo, StartsWithTheTwoFixedOscillations) {
  TRChart* sig = F->RChart1;
  ASSERT_EQ(sig->ItemCount(), 513);
  EXPECT_EQ(Item(sig, 0).Kind, ikMoveTo);
  for (int i = 1; i <= 512; ++i) {
    const TChartItem it = Item(sig, i);
    ASSERT_EQ(it.X, i);
    ASSERT_NEAR(it.Y, 10 * (std::sin(0.075 * i) + std::cos(0.5 * i)), 1e-9) << i;
  }
  EXPECT_EQ(Item(sig, 1).Color, clBlue);
  ASSERT_EQ(F->RChart2->ItemCount(), 257);
  EXPECT_EQ(Item(F->RChart2, 1).Color, clRed);
  EXPECT_NEAR(Item(F->RChart2, 256).X, 256 / 0.512, 1e-9);  // FreqOfLine with 1 ms
  EXPECT_EQ(PeakLine(1, 20), 6);
  EXPECT_EQ(PeakLine(21, 256), 41);
  EXPECT_EQ(F->CBoxWind->Text(), "None");
  EXPECT_EQ(F->CBoxWind->ItemIndex(), -1);
}

// The check box and the axis agree from the start: unchecked, enabled, linear.
TEST_F(SpectrumDemo, LogAxisCheckBoxMatchesTheAxisAtStart) {
  EXPECT_FALSE(F->CBLogY->Checked());
  EXPECT_TRUE(F->CBLogY->Enabled());
  EXPECT_FALSE(SpecY()->Logarithmic());
  EXPECT_FALSE(F->RChart1->Scale1Y()->Logarithmic());
  EXPECT_DOUBLE_EQ(SpecY()->RangeLow(), 0);
  EXPECT_DOUBLE_EQ(SpecY()->RangeHigh(), 10);
}

TEST_F(SpectrumDemo, ScrollBarsSetNoiseAndFirstFrequency) {
  F->SBFreq1->SetPosition(70);  // w = 0.3: line 512 * 0.3 / (2 pi) = 24.4
  EXPECT_EQ(PeakLine(15, 35), 24);
  F->SBFreq1->SetPosition(100);
  F->ScrollBar1->SetPosition(0);  // noise 10 * 0.06 * (r - 50), r in 0..99
  double lo = 1e9, hi = -1e9;
  for (int i = 1; i <= 512; ++i) {
    const double d = Item(F->RChart1, i).Y - 10 * (std::sin(0.075 * i) + std::cos(0.5 * i));
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_GE(lo, -30 - 1e-9);
  EXPECT_LE(hi, 29.4 + 1e-9);
  EXPECT_GT(hi - lo, 30);  // 512 draws of 100 values spread over most of the range
}

TEST_F(SpectrumDemo, SpectrumTypesSetRangeCaptionAndValues) {
  struct Case {
    int Item;
    double Low, High;
    const char* Caption;
    bool LogEnabled;
    double (*Value)(const TFastFourier&, int);
  };
  const Case cases[] = {
      {1, 0, 50000, "Power Spectrum", true, [](const TFastFourier& f, int j) { return f.PowerSpec(j); }},
      {2, -2, 2, "Phase Angle", false, [](const TFastFourier& f, int j) { return f.Phase(j); }},
      {3, -10, 10, "Cosine Terms", false, [](const TFastFourier& f, int j) { return f.FourSerCosCoeff(j); }},
      {4, -10, 10, "Sine Terms", false, [](const TFastFourier& f, int j) { return f.FourSerSinCoeff(j); }},
      {5, -2000, 2000, "Real Part of Complex Spectrum", false,
       [](const TFastFourier& f, int j) { return f.RealSpec(j + 1); }},
      {6, -2000, 2000, "Imaginary Part of Complex Spectrum", false,
       [](const TFastFourier& f, int j) { return f.ImagSpec(j + 1); }},
      {0, 0, 10, "Magnitude Spectrum", true, [](const TFastFourier& f, int j) { return f.Magnitude(j); }},
  };
  for (const Case& c : cases) {
    ClickItem(F->RGSpecType, c.Item);
    EXPECT_DOUBLE_EQ(SpecY()->RangeLow(), c.Low) << c.Item;
    EXPECT_DOUBLE_EQ(SpecY()->RangeHigh(), c.High) << c.Item;
    EXPECT_EQ(F->RChart2->Caption(), c.Caption);
    EXPECT_EQ(F->CBLogY->Enabled(), c.LogEnabled) << c.Item;
    for (int j : {6, 41, 100})
      EXPECT_DOUBLE_EQ(Item(F->RChart2, j).Y, c.Value(*F->FastFourier1, j)) << c.Item << " " << j;
  }
}

// Checked on the power spectrum, the axis stays logarithmic and checked when a type that
// disables the box is chosen; unchecking later makes it linear and keeps its lower limit.
TEST_F(SpectrumDemo, LogAxisFollowsTheCheckBox) {
  Click(F->CBLogY);
  EXPECT_TRUE(SpecY()->Logarithmic());
  EXPECT_DOUBLE_EQ(SpecY()->RangeLow(), 0.0001);
  ClickItem(F->RGSpecType, 1);
  Click(F->CBLogY);
  Click(F->CBLogY);
  EXPECT_TRUE(SpecY()->Logarithmic());
  EXPECT_DOUBLE_EQ(SpecY()->RangeLow(), 0.000001);
  ClickItem(F->RGSpecType, 2);
  EXPECT_FALSE(F->CBLogY->Enabled());
  EXPECT_TRUE(F->CBLogY->Checked());
  EXPECT_TRUE(SpecY()->Logarithmic());
  ClickItem(F->RGSpecType, 1);
  Click(F->CBLogY);
  EXPECT_FALSE(F->CBLogY->Checked());
  EXPECT_FALSE(SpecY()->Logarithmic());
  EXPECT_DOUBLE_EQ(SpecY()->RangeLow(), 0.000001);
}

TEST_F(SpectrumDemo, WindowListSetsTheWeightingWindow) {
  F->CBoxWind->SetFocus();
  const double rectPeak = Item(F->RChart2, 41).Y;
  for (int i = 0; i <= fwBlkmNuttall; ++i) {
    H->SimulateKey(VK_DOWN);
    Application().ProcessMessages();
    EXPECT_EQ(F->CBoxWind->ItemIndex(), i);
    EXPECT_EQ(F->FastFourier1->WeightingWindow(), i);
  }
  EXPECT_NE(Item(F->RChart2, 41).Y, rectPeak);  // the window changed the spectrum
  // Activated again (back from another window), the list still names the window in use.
  F->FormActivate(F.get());
  EXPECT_EQ(F->CBoxWind->Text(), "Blackman-Nuttall");
  EXPECT_EQ(F->FastFourier1->WeightingWindow(), fwBlkmNuttall);
}

TEST_F(SpectrumDemo, ScreenshotAndExit) {
  ExpectScreenshotMatches("spectrum_demo.png");
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
