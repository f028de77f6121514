// The Fourier synthesis demo driven by its controls: the signal of single bars, the presets
// drawn once, "Reset", the mean value bar and the screenshot.
#include <cmath>
#include <numbers>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/synthesis_demo/umainfrm.cpp"

namespace quor::test {
namespace {

using synthesis_demo::TForm1;

class SynthesisDemo : public DemoTest<TForm1> {
 protected:
  double Y(int Index) {
    TChartItem it;
    F->RChart1->GetItem(Index, it);
    return it.Y;
  }
  // Counts the redraws of the chart: each synthesis starts with one MoveTo.
  int Redraws(const std::function<void()>& Action) {
    int count = 0;
    F->RChart1->OnBeforeRenderData = [&](TObject*, TCanvas*, int, int) { ++count; };
    Action();
    F->RChart1->OnBeforeRenderData = nullptr;
    return count;
  }
  void ExpectFlatAt(double Level) {
    ASSERT_EQ(F->RChart1->ItemCount(), 513);
    for (int i = 0; i <= 512; ++i) ASSERT_NEAR(Y(i), Level, 1e-9) << i;
  }
};

// The chart shows the signal of the initial bars (a flat line at 0) before any change.
TEST_F(SynthesisDemo, ShowsTheFlatSignalAtStart) {
  ExpectFlatAt(0);
  TChartItem it;
  F->RChart1->GetItem(1, it);
  EXPECT_EQ(it.Kind, ikLineTo);
  EXPECT_EQ(it.Color, clNavy);
  F->RChart1->GetItem(512, it);
  EXPECT_EQ(it.X, 512);
}

// One bar at a time, against the component's inverse sum x(t) = sum X(k) e^(-2 pi j k t / N) / N
// (its transform pair puts the minus sign on the inverse) for a single line k: the real part of
// (re + j im) e^(-j w t) = re cos wt + im sin wt, with w = 2 pi (k - 1) / 256.
TEST_F(SynthesisDemo, SingleBarsGiveOneHarmonic) {
  struct Case {
    int Bar;       // index into ScrollBar (0..7 upper, 8..14 lower)
    int Position;  // -100..100
    int Line;      // spectral line 1..8
    bool Imag;
  };
  const Case cases[] = {{1, -100, 2, false}, {3, 50, 4, false}, {8, -100, 2, true}, {14, 40, 8, true}};
  for (const Case& c : cases) {
    F->ScrollBar[c.Bar]->SetPosition(c.Position);
    const double a = -c.Position / 100.0, w = 2 * std::numbers::pi * (c.Line - 1) / 256;
    for (int i : {1, 2, 37, 200, 256, 257, 300, 512}) {
      const double t = (i - 1) % 256;
      const double expected = c.Imag ? a * std::sin(w * t) : a * std::cos(w * t);
      EXPECT_NEAR(Y(i), expected, 1e-9) << c.Bar << " " << i;
    }
    F->ScrollBar[c.Bar]->SetPosition(0);
  }
}

// Each preset redraws once and gives its curve; "Reset" brings back the flat line.
TEST_F(SynthesisDemo, PresetsRedrawOnce) {
  struct Case {
    TBitBtn* TForm1::*Button;
    int Upper2, Lower10;  // ScrollBar2 and ScrollBar10 after loading
  };
  const Case cases[] = {{&TForm1::BButSquare, -100, 0},
                        {&TForm1::BButSaw, 0, -64},
                        {&TForm1::BButHalfSine, -50, 0},
                        {&TForm1::BButTriangle, 0, -81}};
  for (const Case& c : cases) {
    EXPECT_EQ(Redraws([&] { Click(F.get()->*c.Button); }), 1);
    EXPECT_EQ(F->ScrollBar[1]->Position(), c.Upper2);
    EXPECT_EQ(F->ScrollBar[8]->Position(), c.Lower10);
  }
  EXPECT_EQ(Redraws([&] { Click(F->BButReset); }), 1);
  for (TScrollBar* b : F->ScrollBar) EXPECT_EQ(b->Position(), 0);
  ExpectFlatAt(0);
}

// The square preset, summed here by hand: x(t) = cos w - 0.33 cos 3w + 0.2 cos 5w - 0.16 cos 7w
// with w = 2 pi t / 256; at t = 0 it is 0.71 and at t = 128 (half a period) -0.71.
TEST_F(SynthesisDemo, SquarePresetAndMeanValue) {
  Click(F->BButSquare);
  EXPECT_NEAR(Y(1), 1 - 0.33 + 0.2 - 0.16, 1e-9);
  EXPECT_NEAR(Y(129), -(1 - 0.33 + 0.2 - 0.16), 1e-9);
  EXPECT_NEAR(Y(257), Y(1), 1e-9);  // the second period repeats the first
  std::vector<double> before;
  for (int i = 0; i <= 512; ++i) before.push_back(Y(i));
  F->ScrollBar[0]->SetPosition(-40);  // the mean value: +0.4
  for (int i = 0; i <= 512; ++i) ASSERT_NEAR(Y(i), before[i] + 0.4, 1e-9) << i;
}

TEST_F(SynthesisDemo, ScreenshotAndExit) {
  Click(F->BButSquare);
  ExpectScreenshotMatches("synthesis_demo.png");
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
