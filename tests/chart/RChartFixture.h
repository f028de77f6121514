// Shared pieces of the chart tests: a chart of a known size and plot area, painted into its own
// images without a form, and pixel probes of what it drew.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "chart/Quor_rchart.h"
#include "platform/backend/Headless.h"

namespace quor::test {

// A 300 x 240 chart with margins 50, 10, 20, 20 (plot area 240 x 200 pixels, from (50, 20) to
// (290, 220)) and layer 1 spanning 0..240 in x and 0..200 in y, so that one data unit is one
// pixel: x = 50 + X, y = 220 - Y.
class RChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    C = std::make_unique<TRChart>(nullptr);
    C->SetName("Chart1");
    C->SetMarginLeft(50);
    C->SetMarginRight(10);
    C->SetMarginTop(20);
    C->SetMarginBottom(20);
    C->SetBounds(0, 0, 300, 240);
    C->SetRange(1, 0, 0, 240, 200);
  }

  // Renders the chart as the clipboard would receive it and keeps the picture.
  TBitmap& Render(bool Monochrome = false) {
    Picture = C->RenderToBitmap(Monochrome, true);
    return *Picture;
  }
  TColor At(int X, int Y) { return PixelToColor(Picture->ScanLine(Y)[X]); }
  // Pixels of colour Col in the rectangle (right and bottom exclusive).
  int Count(const TRect& R, TColor Col) {
    int n = 0;
    for (int y = std::max(R.Top, 0); y < std::min(R.Bottom, Picture->Height()); ++y)
      for (int x = std::max(R.Left, 0); x < std::min(R.Right, Picture->Width()); ++x)
        n += At(x, y) == Col;
    return n;
  }
  // The box (right and bottom exclusive) of the pixels of colour Col within R.
  TRect Box(const TRect& R, TColor Col) {
    TRect b = Rect(R.Right, R.Bottom, R.Left, R.Top);
    for (int y = std::max(R.Top, 0); y < std::min(R.Bottom, Picture->Height()); ++y)
      for (int x = std::max(R.Left, 0); x < std::min(R.Right, Picture->Width()); ++x)
        if (At(x, y) == Col)
          b = Rect(std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1),
                   std::max(b.Bottom, y + 1));
    return b;
  }

  // The box of dark (text ink) pixels within R.
  TRect InkBox(const TRect& R) {
    TRect b = Rect(R.Right, R.Bottom, R.Left, R.Top);
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) {
        const TColor c = At(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 0x80) continue;
        b = Rect(std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1),
                 std::max(b.Bottom, y + 1));
      }
    return b;
  }

  std::unique_ptr<TRChart> C;
  std::unique_ptr<TBitmap> Picture;
};

}  // namespace quor::test
