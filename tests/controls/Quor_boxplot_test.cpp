// The box-and-whisker plot: statistics against numpy, the figures as items and at known pixels,
// the labels, both orientations, the clamps, AutoRange and an assigned table.
#include "controls/Quor_boxplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/backend/Headless.h"
#include "tests/ReferenceImage.h"

namespace quor::test {
namespace {

constexpr double kEmpty = NAN;  // a column entry that leaves its cell empty

// A 300 x 240 plot with margins 50, 10, 20, 20: the plot area runs from (50, 20) to (290, 220).
class BoxPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TBoxPlot>(nullptr);
    P->SetName("Box1");
    P->SetMarginLeft(50);
    P->SetMarginRight(10);
    P->SetMarginTop(20);
    P->SetMarginBottom(20);
    P->SetBounds(0, 0, 300, 240);
    P->SetSuppressUpdate(false);
  }

  // Columns of values (kEmpty leaves a cell empty); shorter columns end in empty cells.
  static void Fill(TDataTable* T, const std::vector<std::vector<double>>& Cols) {
    size_t rows = 1;
    for (const auto& c : Cols) rows = std::max(rows, c.size());
    T->Resize(static_cast<int>(Cols.size()), static_cast<int>(rows));
    for (size_t c = 0; c < Cols.size(); ++c)
      for (size_t r = 0; r < rows; ++r) {
        const int col = static_cast<int>(c) + 1, row = static_cast<int>(r) + 1;
        if (r < Cols[c].size() && !std::isnan(Cols[c][r])) {
          T->SetElem(col, row, Cols[c][r]);
          T->SetIsEmpty(col, row, false);
        } else {
          T->SetIsEmpty(col, row, true);
        }
      }
  }
  // Fills the plot's own table under the update lock: one update, not one per cell.
  void Show(const std::vector<std::vector<double>>& Cols) {
    P->SetSuppressUpdate(true);
    Fill(P->DataTable(), Cols);
    P->SetSuppressUpdate(false);
  }
  std::vector<TChartItem> ItemsOfKind(uint8_t Kind) const {
    std::vector<TChartItem> v;
    for (int i = 0; i < P->ItemCount(); ++i) {
      TChartItem it;
      P->GetItem(i, it);
      if (it.Kind == Kind) v.push_back(it);
    }
    return v;
  }
  TColor At(int X, int Y) const { return PixelToColor(Picture->ScanLine(Y)[X]); }
  void Render() { Picture = P->RenderToBitmap(false, false); }

  std::unique_ptr<TBoxPlot> P;
  std::unique_ptr<TBitmap> Picture;
};

// Quartiles and percentiles both follow the position (n + 1) p, numpy's "weibull" method:
// np.percentile(d, [10, 25, 50, 75, 90], method='weibull') and np.mean(d) for each column.
TEST_F(BoxPlotTest, StatisticsMatchNumpyWeibull) {
  struct Case {
    std::vector<double> Data;
    double P10, Q1, Med, Q3, P90, Mean;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, 1.0, 1.25, 2.5, 3.75, 4.0, 2.5},
      {{1, 2, 3}, 1.0, 1.0, 2.0, 3.0, 3.0, 2.0},
      {{7}, 7, 7, 7, 7, 7, 7},
      {{3, 1, 4, 1, 5, 9, 2, 6}, 1.0, 1.25, 3.5, 5.75, 9.0, 3.875},
      {{5.5, 1, 9, 3, 7, 2, 8, 4, 6, 10, 12.5, 11}, 1.3, 3.25, 6.5, 9.75, 12.05, 6.583333333333333},
      {{9, 1, 8, 2, 7, 3, 6, 4, 5, 5, 0, 10, 11, 3, 3, 12, -1, 14, 13, 2}, 0.1, 2.25, 5.0, 9.75, 12.9, 5.85},
      // empty cells between the numbers are skipped
      {{2, kEmpty, 2, 2, kEmpty, 2, 2, 10}, 2.0, 2.0, 2.0, 4.0, 10.0, 3.3333333333333335},
  };
  std::vector<std::vector<double>> cols;
  for (const Case& c : cases) cols.push_back(c.Data);
  Show(cols);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const TBoxPlotStats s = P->Statistics(static_cast<int>(i) + 1);
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR(s.Perc10, c.P10, 1e-12);
    EXPECT_NEAR(s.Q1, c.Q1, 1e-12);
    EXPECT_NEAR(s.Median, c.Med, 1e-12);
    EXPECT_NEAR(s.Q3, c.Q3, 1e-12);
    EXPECT_NEAR(s.Perc90, c.P90, 1e-12);
    EXPECT_NEAR(s.Mean, c.Mean, 1e-12);
    // The percentile lines never fall inside the box.
    EXPECT_LE(s.Perc10, s.Q1);
    EXPECT_GE(s.Perc90, s.Q3);
  }
  EXPECT_EQ(P->Statistics(1).Count, 4);
  EXPECT_EQ(P->Statistics(7).Count, 6);
  EXPECT_EQ(P->Statistics(6).Minimum, -1);
  EXPECT_EQ(P->Statistics(6).Maximum, 14);
  EXPECT_EQ(P->Statistics(0).Count, 0);
  EXPECT_EQ(P->Statistics(8).Count, 0);
}

TEST_F(BoxPlotTest, ColumnsWithoutNumbersDrawNothing) {
  TDataTable* t = P->DataTable();
  Show({{1, 2, 3}, {kEmpty, kEmpty}, {4, 5}});
  t->SetMScaleType(3, stNominal);  // categories are not measured values
  P->UpdatePlot();
  EXPECT_EQ(P->Statistics(2).Count, 0);
  EXPECT_EQ(P->Statistics(3).Count, 0);
  const auto boxes = ItemsOfKind(ikRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].X, 0.75);
}

// One figure in default look: whiskers, extreme marks, box, median line, mean mark, in order.
TEST_F(BoxPlotTest, FigureItems) {
  P->SetShow90Perc(true);
  Show({{0, 4, 6, 14}});  // Q1 1, median 5, Q3 12, mean 6, P10 0, P90 14
  struct Want {
    uint8_t Kind;
    double X, Y, X2, Y2;
    uint8_t Mark;
  };
  const std::vector<Want> want = {
      {ikLine, 1, 1, 1, 0, 0},           {ikLine, 1, 12, 1, 14, 0},
      {ikMark, 1, 0, 0, 0, 26},          {ikMark, 1, 14, 0, 0, 26},
      {ikRect, 0.75, 1, 1.25, 12, 0},    {ikLine, 0.875, 0, 1.125, 0, 0},
      {ikLine, 0.875, 14, 1.125, 14, 0}, {ikLine, 0.75, 5, 1.25, 5, 0},
      {ikMark, 1, 6, 0, 0, 5},
  };
  ASSERT_EQ(P->ItemCount(), static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    TChartItem it;
    P->GetItem(static_cast<int>(i), it);
    SCOPED_TRACE(i);
    EXPECT_EQ(it.Kind, want[i].Kind);
    EXPECT_DOUBLE_EQ(it.X, want[i].X);
    EXPECT_DOUBLE_EQ(it.Y, want[i].Y);
    if (it.Kind != ikMark) {
      EXPECT_DOUBLE_EQ(it.X2, want[i].X2);
      EXPECT_DOUBLE_EQ(it.Y2, want[i].Y2);
    } else {
      EXPECT_EQ(it.MarkType, want[i].Mark);
    }
  }
}

// Colours chosen apart so that every element shows at its pixels. Layer 1 spans 0..3 in x
// (80 pixels a unit) and -2..18 in y (10 pixels a unit): x = 50 + 80 X, y = 200 - 10 Y.
TEST_F(BoxPlotTest, FigureAtKnownPixels) {
  const TColor body = 0x00FF00, lines = 0x0000FF, minmax = 0xFF0000, median = 0x00FFFF,
               mean = 0xFF00FF;
  P->SetColorBody(body);
  P->SetColorLines(lines);
  P->SetColorMinMax(minmax);
  P->SetColorMedian(median);
  P->SetColorMean(mean);
  P->Labels()->SetVisible(false);
  Show({{0, 4, 6, 14}});
  P->SetRange(1, 0, -2, 3, 18);
  Render();
  // Box from x 110 to 150, y 190 (Q1 = 1) up to 80 (Q3 = 12).
  EXPECT_EQ(At(130, 110), body);
  EXPECT_EQ(At(110, 110), lines);
  EXPECT_EQ(At(130, 80), lines);
  EXPECT_EQ(At(130, 190), lines);
  EXPECT_EQ(At(105, 110), clWhite);
  EXPECT_EQ(At(155, 110), clWhite);
  // Median (5) across the whole box at y 150, mean (6) a mark at y 140.
  EXPECT_EQ(At(112, 150), median);
  EXPECT_EQ(At(148, 150), median);
  EXPECT_EQ(At(106, 150), clWhite);
  EXPECT_EQ(At(130, 140), mean);
  // Whiskers up to the maximum (14, y 60) and down to the minimum (0, y 200).
  EXPECT_EQ(At(130, 70), minmax);
  EXPECT_EQ(At(130, 195), minmax);
  EXPECT_EQ(At(130, 40), clWhite);
}

TEST_F(BoxPlotTest, OneValueGivesZeroHeightBox) {
  Show({{3.5}});
  const auto boxes = ItemsOfKind(ikRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Y, 3.5);
  EXPECT_EQ(boxes[0].Y2, 3.5);
  const auto lines = ItemsOfKind(ikLine);
  ASSERT_GE(lines.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(lines[i].Y, lines[i].Y2) << "whisker " << i;
}

TEST_F(BoxPlotTest, ThirtyFiveColumnsThirtyLabels) {
  std::vector<std::vector<double>> cols(35, std::vector<double>{1, 2, 3});
  Fill(P->DataTable(), cols);
  P->DataTable()->SetColName(2, "a\\#41b");
  P->UpdatePlot();
  EXPECT_EQ(ItemsOfKind(ikRect).size(), 35u);
  for (int i = 1; i <= 30; ++i) EXPECT_TRUE(P->TextLabels(i)->Visible()) << i;
  EXPECT_EQ(P->TextLabels(1)->Caption(), "C-1");
  EXPECT_EQ(P->TextLabels(2)->Caption(), "aAb");
  EXPECT_EQ(P->TextLabels(30)->Caption(), "C-30");
  // Fewer columns hide the labels after the last.
  Show({{1}, {2}, {3}});
  EXPECT_TRUE(P->TextLabels(3)->Visible());
  for (int i = 4; i <= 30; ++i) EXPECT_FALSE(P->TextLabels(i)->Visible()) << i;
}

TEST_F(BoxPlotTest, SetterClamps) {
  struct Case {
    double In, Stored;
  };
  for (const Case& c : std::vector<Case>{{1.5, 1}, {-0.2, 0}, {0.3, 0.3}, {NAN, 0.3}}) {
    P->SetBoxWidth(c.In);
    EXPECT_EQ(P->BoxWidth(), c.Stored) << c.In;
  }
  P->SetSymbolMean(52);
  EXPECT_EQ(P->SymbolMean(), 5);
  P->SetSymbolMean(-1);
  EXPECT_EQ(P->SymbolMean(), 5);
  P->SetSymbolMean(51);
  EXPECT_EQ(P->SymbolMean(), 51);
  P->SetSymbolMin(0);
  EXPECT_EQ(P->SymbolMin(), 0);
}

TEST_F(BoxPlotTest, Defaults) {
  auto p = std::make_unique<TBoxPlot>(nullptr);
  EXPECT_EQ(p->MarginBottom(), 24);
  EXPECT_EQ(p->Caption(), "BoxPlot");
  EXPECT_TRUE(p->SuppressUpdate());
  EXPECT_FALSE(p->ExternalTable());
  EXPECT_EQ(p->DataTable()->NrOfColumns(), 1);
  EXPECT_EQ(p->DataTable()->NrOfRows(), 100);
  EXPECT_FALSE(p->Scale1X()->Visible());
  EXPECT_TRUE(p->Scale1Y()->Visible());
  EXPECT_EQ(p->Labels()->Position(), 8);
  EXPECT_EQ(p->Labels()->ColorBkg(), 0xC0C0C0u);
  EXPECT_EQ(p->Labels()->ShadowDy(), 2);
  p->SetSuppressUpdate(false);
  EXPECT_EQ(p->Statistics(1).Count, 100);
}

TEST_F(BoxPlotTest, LabelPlacement) {
  struct Case {
    TBoxPlotOrientation Orient;
    int Position;
    TTxtLblAttachMode Attach;
    double X, Y;
    TAlignment Align;
    TVerticalAlignment VAlign;
  };
  // Height 240, width 300, margins 50, 10, 20, 20.
  const std::vector<Case> cases = {
      {bpltVertical, 8, tlamXOnly, 2, 240 - 8 - 20, taCenter, vaBottom},
      {bpltVertical, -5, tlamXOnly, 2, 20 + 5, taCenter, vaTop},
      {bpltHorizontal, 8, tlamYOnly, 300 - 8 - 10, 2, taRightJustify, vaCenter},
      {bpltHorizontal, -5, tlamYOnly, 50 + 5, 2, taLeftJustify, vaCenter},
  };
  Show({{1}, {2}});
  for (const Case& c : cases) {
    P->SetOrientation(c.Orient);
    P->Labels()->SetPosition(c.Position);
    const TTextLabel* l = P->TextLabels(2);
    SCOPED_TRACE(c.Position);
    EXPECT_EQ(l->AttachToData(), c.Attach);
    EXPECT_EQ(l->PosX(), c.X);
    EXPECT_EQ(l->PosY(), c.Y);
    EXPECT_EQ(l->Alignment(), c.Align);
    EXPECT_EQ(l->VerticalAlignment(), c.VAlign);
  }
}

TEST_F(BoxPlotTest, HorizontalOrientationExchangesAxes) {
  Show({{0, 4, 6, 14}});
  P->SetRange(1, 0, -2, 3, 18);
  P->SetOrientation(bpltHorizontal);
  EXPECT_EQ(P->Scale1X()->RangeLow(), -2);
  EXPECT_EQ(P->Scale1X()->RangeHigh(), 18);
  EXPECT_EQ(P->Scale1Y()->RangeLow(), 0);
  EXPECT_EQ(P->Scale1Y()->RangeHigh(), 3);
  EXPECT_TRUE(P->Scale1X()->Visible());
  EXPECT_FALSE(P->Scale1Y()->Visible());
  const auto boxes = ItemsOfKind(ikRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].X, 1);
  EXPECT_EQ(boxes[0].Y, 0.75);
  EXPECT_EQ(boxes[0].X2, 12);
  EXPECT_EQ(boxes[0].Y2, 1.25);
  P->SetOrientation(bpltVertical);
  EXPECT_EQ(P->Scale1Y()->RangeHigh(), 18);
  EXPECT_FALSE(P->Scale1X()->Visible());
}

TEST_F(BoxPlotTest, GridFollowsStyleAndOrientation) {
  struct Case {
    TBoxPlotOrientation Orient;
    TBoxPlotGridStyle Style;
    GridStyleType Grid;
  };
  const std::vector<Case> cases = {
      {bpltVertical, bpgsLines, gsHorizLines},   {bpltVertical, bpgsDotLines, gsHorizDotLines},
      {bpltHorizontal, bpgsLines, gsVertLines},  {bpltHorizontal, bpgsDotLines, gsVertDotLines},
      {bpltHorizontal, bpgsNone, gsNone},
  };
  for (const Case& c : cases) {
    P->SetOrientation(c.Orient);
    P->SetGridStyle(c.Style);
    EXPECT_EQ(P->TCustomRChart::GridStyle(), c.Grid) << int(c.Orient) << " " << int(c.Style);
  }
}

TEST_F(BoxPlotTest, SymbolZeroDrawsLines) {
  P->SetShow90Perc(true);
  P->SetSymbol90Perc(7);
  P->SetSymbolMedian(3);
  P->SetSymbolMean(0);
  Show({{0, 4, 6, 14}});
  const auto marks = ItemsOfKind(ikMark);
  // min, max, two percentiles, median: marks; the mean a line across the box.
  ASSERT_EQ(marks.size(), 5u);
  EXPECT_EQ(marks[2].MarkType, 7);
  EXPECT_EQ(marks[4].MarkType, 3);
  TChartItem last;
  P->GetItem(P->ItemCount() - 1, last);
  EXPECT_EQ(last.Kind, ikLine);
  EXPECT_EQ(last.X, 0.75);
  EXPECT_EQ(last.X2, 1.25);
  EXPECT_EQ(last.Y, 6);
}

TEST_F(BoxPlotTest, BeforeBoxDrawColoursEachFigure) {
  std::vector<int> seen;
  P->OnBeforeBoxDraw = [&](TObject* Sender, int Col, TColor& Lines, TColor& Body, TColor&,
                           TColor&, TColor&, TColor&) {
    EXPECT_EQ(Sender, P.get());
    seen.push_back(Col);
    if (Col == 2) {
      Body = clRed;
      Lines = clBlue;
    }
  };
  Show({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  const auto boxes = ItemsOfKind(ikRect);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].FillColor, 0xE9E9E9u);
  EXPECT_EQ(boxes[1].FillColor, clRed);
  EXPECT_EQ(boxes[1].Color, clBlue);
  EXPECT_EQ(boxes[2].FillColor, 0xE9E9E9u);
  EXPECT_EQ(boxes[2].Color, clBlack);
}

TEST_F(BoxPlotTest, AssignedTableIsFollowed) {
  auto ext = std::make_unique<TDataTable>(nullptr);
  Fill(ext.get(), {{1, 2, 3, 4}});
  int before = 0;  // the table's own handler, as a table editor has one
  ext->OnChange = [&](TObject*) { ++before; };
  P->AssignDataTable(ext.get());
  EXPECT_TRUE(P->ExternalTable());
  EXPECT_EQ(P->DataTable(), ext.get());
  EXPECT_EQ(P->Statistics(1).Q1, 1.25);
  ext->SetElem(1, 1, -4);  // its OnChange updates the plot
  EXPECT_EQ(P->Statistics(1).Minimum, -4);
  EXPECT_GT(before, 0);
  // A table that goes away leaves the plot with an own, empty one.
  ext.reset();
  EXPECT_FALSE(P->ExternalTable());
  EXPECT_EQ(P->Statistics(1).Count, 0);
  EXPECT_EQ(P->ItemCount(), 0);
  // A plot that goes away gives the table its own handler back.
  auto t2 = std::make_unique<TDataTable>(nullptr);
  int own = 0;
  t2->OnChange = [&](TObject*) { ++own; };
  P->AssignDataTable(t2.get());
  t2->SetElem(1, 1, 5);
  EXPECT_EQ(P->Statistics(1).Minimum, 5);
  EXPECT_GT(own, 0);
  P.reset();
  const int seen = own;
  t2->SetElem(1, 1, 6);
  EXPECT_GT(own, seen);
}

TEST_F(BoxPlotTest, SuppressUpdateHoldsTheFigures) {
  Show({{1, 2, 3}});
  P->SetSuppressUpdate(true);
  Fill(P->DataTable(), {{10, 20, 30}, {1, 2}});
  EXPECT_EQ(P->Statistics(1).Minimum, 1);
  EXPECT_EQ(ItemsOfKind(ikRect).size(), 1u);
  P->SetSuppressUpdate(false);
  EXPECT_EQ(P->Statistics(1).Minimum, 10);
  EXPECT_EQ(ItemsOfKind(ikRect).size(), 2u);
}

// The value axis is y in vertical and x in horizontal orientation; only columns holding numbers
// count. Three columns: the categories run 0..4.
TEST_F(BoxPlotTest, AutoRangePutsTheDataOnTheValueAxis) {
  Show({{2, 6}, {kEmpty}, {4, 12}});
  P->AutoRange(10);  // span 10, margin 1
  EXPECT_EQ(P->Scale1X()->RangeLow(), 0);
  EXPECT_EQ(P->Scale1X()->RangeHigh(), 4);
  EXPECT_EQ(P->Scale1Y()->RangeLow(), 1);
  EXPECT_EQ(P->Scale1Y()->RangeHigh(), 13);
  P->SetOrientation(bpltHorizontal);
  P->AutoRange(0);
  EXPECT_EQ(P->Scale1X()->RangeLow(), 2);
  EXPECT_EQ(P->Scale1X()->RangeHigh(), 12);
  EXPECT_EQ(P->Scale1Y()->RangeLow(), 0);
  EXPECT_EQ(P->Scale1Y()->RangeHigh(), 4);
  // Without any number the ranges stay.
  Show({{kEmpty}, {kEmpty}});
  P->AutoRange(10);
  EXPECT_EQ(P->Scale1X()->RangeLow(), 2);
  EXPECT_EQ(P->Scale1X()->RangeHigh(), 12);
  EXPECT_EQ(P->Scale1Y()->RangeHigh(), 4);
}

TEST_F(BoxPlotTest, Picture) {
  P->SetShow90Perc(true);
  P->SetGridStyle(bpgsDotLines);
  P->Labels()->SetMode(tlBox);
  P->Labels()->SetVisible(true);
  Show({{0, 4, 6, 14}, {3, 1, 4, 1, 5, 9, 2, 6}, {7}, {5.5, 1, 9, 3, 7, 2, 8, 4, 6, 10, 12.5, 11}});
  P->AutoRange(10);
  Render();
  ExpectPictureMatches(*Picture, "controls/data/boxplot_vertical.png");
  P->SetOrientation(bpltHorizontal);
  P->AutoRange(10);
  Render();
  ExpectPictureMatches(*Picture, "controls/data/boxplot_horizontal.png");
}

}  // namespace
}  // namespace quor::test
