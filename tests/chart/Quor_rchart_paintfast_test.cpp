// Long lines of move-to and line-to items must paint exactly the pixels of the straightforward
// drawing: a single-pen walk equals one canvas polyline through all its points, and a mixed
// walk (colour and pen changes, hidden layers and classes, points off the plot area, NaN)
// keeps the picture recorded from the per-item painter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "RChartFixture.h"

namespace quor::test {
namespace {

// A seeded Gaussian walk of N values in 10 .. 90.
std::vector<double> Walk(int N, unsigned Seed) {
  std::mt19937 rng(Seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> w(static_cast<size_t>(N));
  double y = 0;
  for (double& v : w) v = y += step(rng);
  double lo = w[0], hi = w[0];
  for (double v : w) lo = std::min(lo, v), hi = std::max(hi, v);
  for (double& v : w) v = 10 + (v - lo) * 80 / (hi - lo);
  return w;
}

// FNV-1a over the plot area's pixels.
uint64_t PlotHash(TBitmap& B) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      h ^= uint64_t(B.ScanLine(y)[x]);
      h *= 1099511628211ull;
    }
  return h;
}

class RChartPaintFastTest : public RChartTest {
 protected:
  void SetUp() override {
    RChartTest::SetUp();
    C->SetAllocSize(100000);
    C->SetRange(1, 0, 0, 99999, 100);
    C->SetGridStyle(gsNone);
  }
  TBitmap& Paint() {
    C->DrawChartArea(C->PlotImage()->Canvas(), 0, 0);
    C->DrawChartItems(C->PlotImage(), 0, 0, true, false);
    return *C->PlotImage();
  }
};

// Thin solid pens may merge the points of one pixel column: they must paint what a polyline
// through every point paints.
TEST_F(RChartPaintFastTest, SinglePenWalkEqualsOnePolylineThroughEveryPoint) {
  const std::vector<double> w = Walk(100000, 3);
  C->AddMoveTo(0, w[0]);
  for (size_t i = 1; i < w.size(); ++i) C->AddLineTo(double(i), w[i]);
  const TBitmap& got = Paint();

  TBitmap want;
  want.SetSize(got.Width(), got.Height());
  C->DrawChartArea(want.Canvas(), 0, 0);
  std::vector<TPoint> pts(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    C->DataToPixel(1, double(i), w[i], pts[i].X, pts[i].Y);
    pts[i] = Point(pts[i].X - C->MarginLeft(), pts[i].Y - C->MarginTop());
  }
  TCanvas* c = want.Canvas();
  c->Pen()->SetColor(C->DataColor());
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  c->Polyline(pts);
  const TPoint f = Point(0, 0), g = Point(C->PlotWidth(), C->PlotHeight());
  c->Pen()->SetColor(C->ChartFrameColor());
  c->MoveTo(f.X, f.Y);
  c->LineTo(g.X, f.Y);
  c->LineTo(g.X, g.Y);
  c->LineTo(f.X, g.Y);
  c->LineTo(f.X, f.Y);
  int differ = 0;
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x)
      differ += got.ScanLine(y)[x] != want.ScanLine(y)[x];
  EXPECT_EQ(differ, 0);
}

// A column that starts a new polyline buffer keeps the span of its first point: 197 one-point
// columns fill the buffer, then column 197 climbs to 150 and falls back to 120.
TEST_F(RChartTest, ColumnAtBufferJointKeepsItsFullSpan) {
  C->AddMoveTo(0, 100);
  for (int x = 1; x <= 197; ++x) C->AddLineTo(x, 100);
  for (double y : {150.0, 120.0}) C->AddLineTo(197, y);
  C->AddLineTo(198, 120);
  Render();
  // data (X, Y) is pixel (50 + X, 220 - Y)
  EXPECT_EQ(Count(Rect(247, 70, 248, 121), C->DataColor()), 51);  // Y 150 .. 100
}

// Colour, style and width changes, breaks by move-to items, items of a hidden layer, of a
// hidden class and of a logarithmic layer in the middle of runs, points far off the plot area
// and NaN points.
TEST_F(RChartPaintFastTest, MixedWalkKeepsRecordedPicture) {
  const std::vector<double> w = Walk(100000, 11);
  C->SetRange(2, 0, 0, 99999, 100);
  C->SetLayerVisible(2, false);
  C->SetRange(3, 0, 1, 99999, 100);
  C->ScalePropsY(3)->SetLogarithmic(true);
  C->SetClassVisible(7, false);
  const TColor colours[] = {clBlack, clRed, clBlue, 0x208040};
  C->AddMoveTo(0, w[0]);
  for (int i = 1; i < int(w.size()); ++i) {
    const int block = i / 997;
    C->SetDataColor(colours[block % 4]);
    C->SetPenStyle(block % 5 == 4 ? psDot : psSolid);
    C->SetLineWidth(block % 7 == 6 ? 2 : 1);
    C->SetDataLayer(block % 11 == 5 ? 2 : block % 11 == 8 ? 3 : 1);
    C->SetClassDefault(block % 13 == 9 ? 7 : 0);
    double y = w[size_t(i)];
    if (i % 5003 == 0) y = 1e7;          // far above the window
    if (i % 7919 == 0) y = -250;         // below it
    if (i % 9001 == 0) y = std::nan("");
    if (i % 3001 == 0)
      C->AddMoveTo(double(i), y);
    else
      C->AddLineTo(double(i), y);
  }
  // Recorded from the painter that appended every line-to item one by one.
  EXPECT_EQ(PlotHash(Paint()), 6327147778374332789ull);
}

}  // namespace
}  // namespace quor::test
