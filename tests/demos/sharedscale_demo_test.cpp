// The shared chart data demo driven by its controls: the lower charts show the upper chart's
// items in the ranges its cross-hairs mark, dragging a cross-hair zooms a lower chart, panning
// a lower chart moves its cross-hairs, and the noise bar recomputes the signal.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/sharedscale_demo/ushared.cpp"

namespace quor::test {
namespace {

using sharedscale_demo::TFrmShared;

class SharedScaleDemo : public DemoTest<TFrmShared> {
 protected:
  // Control pixel of x in the upper chart (its row does not matter for vertical cross-hairs).
  int UpperX(double X) {
    int px, py;
    F->RChart1->DataToPixel(1, X, 0, px, py);
    return px;
  }
  // The signal without its random part.
  static double Curve(int i) {
    const double a = 0.01 * (i - 350), b = 0.021 * (i - 700);
    return std::cos(0.081 * i) * std::sin(0.06 * i) + 5 * std::exp(-a * a) +
           7 * std::exp(-b * b);
  }
};

TEST_F(SharedScaleDemo, LowerChartsShowTheMarkedRanges) {
  EXPECT_EQ(F->RChart2->UseDataOf(), F->RChart1);
  EXPECT_EQ(F->RChart3->UseDataOf(), F->RChart1);
  EXPECT_EQ(F->RChart1->ItemCount(), 1000);
  EXPECT_EQ(F->RChart3->ItemCount(), 1000);
  EXPECT_DOUBLE_EQ(F->RChart2->ScalePropsX(1)->RangeLow(), 200);
  EXPECT_DOUBLE_EQ(F->RChart2->ScalePropsX(1)->RangeHigh(), 400);
  EXPECT_DOUBLE_EQ(F->RChart3->ScalePropsX(1)->RangeLow(), 650);
  EXPECT_DOUBLE_EQ(F->RChart3->ScalePropsY(1)->RangeHigh(), 10);
  EXPECT_EQ(F->RChart3->MarginLeft(), 0);  // the form asks for -1
}

// Dragging cross-hair 2 left of cross-hair 1 gives the lower chart a reversed range.
TEST_F(SharedScaleDemo, DraggingACrossHairZoomsItsChart) {
  const int y = 100;
  Drag(F->RChart1, UpperX(400), y, UpperX(100), y);
  EXPECT_NEAR(F->RChart1->CrossHair(2)->PosX(), 100, 2);
  const TScaleProps* x2 = F->RChart2->ScalePropsX(1);
  EXPECT_DOUBLE_EQ(x2->RangeLow(), 200);
  EXPECT_DOUBLE_EQ(x2->RangeHigh(), F->RChart1->CrossHair(2)->PosX());
  EXPECT_GT(x2->RangeLow(), x2->RangeHigh());
}

// Panning the right chart moves cross-hairs 3 and 4 together.
TEST_F(SharedScaleDemo, PanningALowerChartMovesItsCrossHairs) {
  TRChart* c = F->RChart3;
  const int mid = c->Height() / 2;
  Drag(c, 200, mid, 100, mid);
  const double lo = c->ScalePropsX(1)->RangeLow(), hi = c->ScalePropsX(1)->RangeHigh();
  EXPECT_GT(lo, 650);
  EXPECT_NEAR(hi - lo, 150, 1e-9);
  EXPECT_DOUBLE_EQ(F->RChart1->CrossHair(3)->PosX(), lo);
  EXPECT_DOUBLE_EQ(F->RChart1->CrossHair(4)->PosX(), hi);
  EXPECT_DOUBLE_EQ(F->RChart1->CrossHair(1)->PosX(), 200);
}

// At noise 0 the signal has no random part; at 300 the noise lies within 0 .. 6.
TEST_F(SharedScaleDemo, NoiseBarSetsTheRandomPart) {
  F->SBNoise->SetPosition(0);
  TChartItem it;
  for (int i = 2; i <= 1000; i += 97) {
    F->RChart2->GetItem(i - 1, it);
    EXPECT_DOUBLE_EQ(it.Y, Curve(i)) << i;
  }
  F->SBNoise->SetPosition(300);
  double lo = 1e9, hi = -1e9;
  for (int i = 2; i <= 1000; ++i) {
    F->RChart1->GetItem(i - 1, it);
    lo = std::min(lo, it.Y - Curve(i));
    hi = std::max(hi, it.Y - Curve(i));
  }
  EXPECT_GE(lo, 0);
  EXPECT_LT(hi, 6);
  EXPECT_GT(hi - lo, 5);  // a thousand draws spread over most of it
}

// At 500 x 400 the lower charts are short for their labels: the axes take larger steps, so
// that between the ticks of neighbouring labels at least a blank's width stays free (the right
// chart used to read "660680700720740760780800", one or two columns apart).
TEST_F(SharedScaleDemo, LabelsStandApartOnASmallForm) {
  F->SBNoise->SetPosition(0);
  F->SetBounds(0, 0, 500, 400);
  Application().ProcessMessages();
  for (TRChart* c : {F->RChart1, F->RChart2, F->RChart3}) {
    SCOPED_TRACE(c->Caption());
    std::vector<std::pair<double, std::string>> xs, ys;
    c->OnBeforeTickLabel = [&](TObject*, TScaleType T, double V, std::string& Text) {
      if (!Text.empty()) (T == sctXT ? xs : ys).emplace_back(V, Text);
    };
    c->Repaint();
    c->OnBeforeTickLabel = nullptr;
    ASSERT_GE(xs.size(), 2u);
    // The upper chart hides its y axis; the right one has no margin to show its labels in.
    if (!c->ScalePropsY(1)->Visible() || c->MarginLeft() < 20) ys.clear();
    const TBitmap* img = c->FullImage();
    TCanvas* cv = F->Canvas();
    cv->SetFont(c->Font());
    const int h = cv->TextHeight("0");
    // Dark pixels: label text, not the light grid or the coloured data.
    auto ink = [&](int X, int Y) {
      if (X < 0 || Y < 0 || X >= img->Width() || Y >= img->Height()) return false;
      const TColor p = PixelToColor(img->ScanLine(Y)[X]);
      return GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100;
    };
    const int base = c->Height() - c->MarginBottom() - c->ShadowWidth();
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      int a, b, y;
      c->DataToPixel(1, xs[i].first, 0, a, y);
      c->DataToPixel(1, xs[i + 1].first, 0, b, y);
      if (a > b) std::swap(a, b);
      int blank = 0;
      for (int x = a; x <= b; ++x) {
        bool any = false;
        for (int r = base + 7; r < base + 7 + h && !any; ++r) any = ink(x, r);
        blank += !any;
      }
      EXPECT_GE(blank, 4) << xs[i].second << " | " << xs[i + 1].second;
    }
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
      int a, b, x;
      c->DataToPixel(1, 0, ys[i].first, x, a);
      c->DataToPixel(1, 0, ys[i + 1].first, x, b);
      if (a > b) std::swap(a, b);
      int blank = 0;
      for (int r = a; r <= b; ++r) {
        bool any = false;
        for (int col = 0; col < c->MarginLeft() - 8 && !any; ++col) any = ink(col, r);
        blank += !any;
      }
      EXPECT_GE(blank, 1) << ys[i].second << " | " << ys[i + 1].second;
    }
  }
  ExpectScreenshotMatches("sharedscale_demo_small.png");
}

TEST_F(SharedScaleDemo, Screenshot) {
  F->SBNoise->SetPosition(0);  // no random part: the picture is the same on every run
  ExpectScreenshotMatches("sharedscale_demo.png");
}

}  // namespace
}  // namespace quor::test
