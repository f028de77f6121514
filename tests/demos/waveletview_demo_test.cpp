// The wavelet view demo driven by its scroll bars: the wavelet at start, its range, the read-outs,
// the rebuild from an empty transform, the wrap at the signal's end, and the screenshot.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/waveletview_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using waveletview_demo::TForm1;

class WaveletViewDemo : public DemoTest<TForm1> {
 protected:
  // The drawn signal, points 1..1024.
  std::vector<double> Signal() {
    std::vector<double> s;
    for (int i = 1; i <= F->RC1->ItemCount() - 1; ++i) {
      TChartItem it;
      F->RC1->GetItem(i, it);
      s.push_back(it.Y);
    }
    return s;
  }
  static double Energy(const std::vector<double>& S) {
    double e = 0;
    for (double v : S) e += v * v;
    return e;
  }
};

// Order 1 is the Haar wavelet: coefficient 2, ten levels up, is +2^-5 on the first half of the
// 1024 points and -2^-5 on the second; the chart spans it plus 5 percent on every side.
TEST_F(WaveletViewDemo, StartsWithTheHaarWaveletOfCoefficient2) {
  ASSERT_EQ(F->RC1->ItemCount(), 1025);
  const std::vector<double> s = Signal();
  for (int i = 0; i < 1024; ++i) ASSERT_NEAR(s[i], i < 512 ? 1.0 / 32 : -1.0 / 32, 1e-15) << i;
  TScalePropsHoriz* x = F->RC1->Scale1X();
  TScalePropsVert* y = F->RC1->Scale1Y();
  EXPECT_NEAR(x->RangeLow(), 1 - 0.05 * 1023, 1e-9);
  EXPECT_NEAR(x->RangeHigh(), 1024 + 0.05 * 1023, 1e-9);
  EXPECT_NEAR(y->RangeLow(), -1.0 / 32 - 0.05 / 16, 1e-12);
  EXPECT_NEAR(y->RangeHigh(), 1.0 / 32 + 0.05 / 16, 1e-12);
  EXPECT_EQ(F->NLabOrder->DisplayText(), "1");
  EXPECT_EQ(F->NLabCoeff->DisplayText(), "2");
}

// A new order or coefficient starts from an empty transform: going back to the first setting
// gives the first picture again, and each wavelet has unit energy (the transform is orthonormal).
TEST_F(WaveletViewDemo, EveryChangeRebuildsFromEmpty) {
  const std::vector<double> start = Signal();
  struct Step {
    int Order, Coeff;
  };
  for (const Step& st : {Step{1, 5}, Step{2, 5}, Step{3, 300}, Step{2, 17}}) {
    F->SBarOrder->SetPosition(st.Order);
    F->SBarCoeff->SetPosition(st.Coeff);
    EXPECT_EQ(F->DWT1->Order(), st.Order);
    EXPECT_EQ(F->NLabOrder->DisplayText(), std::to_string(st.Order));
    EXPECT_EQ(F->NLabCoeff->DisplayText(), std::to_string(st.Coeff));
    EXPECT_NEAR(Energy(Signal()), 1, 1e-12) << st.Order << " " << st.Coeff;
  }
  F->SBarOrder->SetPosition(1);
  F->SBarCoeff->SetPosition(2);
  const std::vector<double> again = Signal();
  for (int i = 0; i < 1024; ++i) ASSERT_DOUBLE_EQ(again[i], start[i]) << i;
}

// The order bar ends at the highest order the transform knows; dragging it to the far end or
// clicking its arrow there stays at order 3 instead of failing.
TEST_F(WaveletViewDemo, OrderBarStopsAtTheHighestOrder) {
  EXPECT_EQ(F->SBarOrder->Max(), 3);
  F->SBarOrder->SetPosition(30);
  EXPECT_EQ(F->DWT1->Order(), 3);
  const TRect arrow = F->SBarOrder->ArrowRect(false);
  H->SimulateClick(F->SBarOrder, (arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
  Application().ProcessMessages();
  EXPECT_EQ(F->SBarOrder->Position(), 3);
  EXPECT_EQ(F->NLabOrder->DisplayText(), "3");
}

// Coefficient 513 of order 3 is the first finest-level wavelet, six taps that reach back before
// the signal's start and wrap round to its end. Its values are the six published filter taps.
TEST_F(WaveletViewDemo, FirstFinestCoefficientWrapsRound) {
  F->SBarOrder->SetPosition(3);
  F->SBarCoeff->SetPosition(513);
  const std::vector<double> s = Signal();
  std::vector<double> taps;
  for (double v : s)
    if (std::fabs(v) > 1e-15) taps.push_back(std::fabs(v));
  ASSERT_EQ(taps.size(), 6u);
  EXPECT_GT(std::fabs(s[0]), 1e-15);     // at the start
  EXPECT_GT(std::fabs(s[1023]), 1e-15);  // and wrapped to the end
  std::vector<double> h = {0.33267055295008263, 0.8068915093110925, 0.45987750211849154,
                           0.13501102001025458, 0.08544127388202666, 0.03522629188570953};
  std::sort(taps.begin(), taps.end());
  std::sort(h.begin(), h.end());
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(taps[k], h[k], 1e-15) << k;
}

// Coefficient 1 is the scaling function: a flat line at 2^-5, which the range still spreads.
TEST_F(WaveletViewDemo, FlatScalingFunctionGetsARange) {
  F->SBarCoeff->SetPosition(1);
  for (double v : Signal()) ASSERT_NEAR(v, 1.0 / 32, 1e-15);
  EXPECT_LT(F->RC1->Scale1Y()->RangeLow(), 1.0 / 32);
  EXPECT_GT(F->RC1->Scale1Y()->RangeHigh(), 1.0 / 32);
}

TEST_F(WaveletViewDemo, ScreenshotAndExit) {
  ExpectScreenshotMatches("waveletview_demo.png");
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
