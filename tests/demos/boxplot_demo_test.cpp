// The box plot demo driven by its controls: the data drawn from the clock's seed and the start
// range, every handler of the controls, the symbol dialog ended by OK, Cancel and a double
// click on a mark, the pop-up menu's mouse modes, the copy to the clipboard and the screenshot.
#include <algorithm>
#include <memory>
#include <vector>

#include "math/Quor_math1.h"
#include "platform/core/Random.h"
#include "platform/graphics/Clipboard.h"
#include "tests/demos/DemoFixture.h"

// The form units are compiled into this test, as the program compiles them.
#include "../../demos/boxplot_demo/mainfrm.cpp"
#include "../../demos/boxplot_demo/symfrm.cpp"

namespace quor::test {
namespace {

using boxplot_demo::TForm1;
using boxplot_demo::TFrmSySelect;

class BoxPlotDemo : public DemoTest<TForm1> {
 protected:
  void SetUp() override {
    // The clock is not advanced before the form shows, so it is the seed of the data.
    Seed = static_cast<int32_t>(UseHeadless().Clock());
    DemoTest<TForm1>::SetUp();
  }
  void CreateFurtherForms() override { D = std::make_unique<TFrmSySelect>(nullptr); }
  void TearDown() override {
    D.reset();
    DemoTest<TForm1>::TearDown();
  }
  // A colour picked as the user does: the selector takes it and reports the change.
  static void Pick(TColSel* C, TColor Colour) {
    C->SetSelColor(Colour);
    C->OnChange(C);
  }
  std::vector<TChartItem> Boxes() const {
    std::vector<TChartItem> v;
    for (int i = 0; i < F->BoxPlot1->ItemCount(); ++i) {
      TChartItem it;
      F->BoxPlot1->GetItem(i, it);
      if (it.Kind == ikRect) v.push_back(it);
    }
    return v;
  }

  int32_t Seed = 0;
  std::unique_ptr<TFrmSySelect> D;
};

TEST_F(BoxPlotDemo, DataFromTheClockSeedAndStartRange) {
  TDataTable* t = F->NTabEd1->DataTable();
  ASSERT_EQ(F->BoxPlot1->DataTable(), t);
  ASSERT_EQ(t->NrOfColumns(), 5);
  ASSERT_EQ(t->NrOfRows(), 20);
  RandSeed = Seed;
  double lo = 1e300, hi = -1e300;
  for (int c = 1; c <= 5; ++c) {
    const double u = Random();
    for (int r = 1; r <= 20; ++r) {
      const double v = GRandom() + c - u;
      ASSERT_EQ(t->Elem(c, r), v) << c << "," << r;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  const double d = (hi - lo) / 10;
  EXPECT_DOUBLE_EQ(F->BoxPlot1->Scale1Y()->RangeLow(), lo - d);
  EXPECT_DOUBLE_EQ(F->BoxPlot1->Scale1Y()->RangeHigh(), hi + d);
  EXPECT_EQ(F->BoxPlot1->Scale1X()->RangeHigh(), 6);
  EXPECT_EQ(Boxes().size(), 5u);
  // Editing a cell in the editor moves its figure, and the editor still hears of it.
  int edits = 0;
  F->NTabEd1->OnChange = [&](TObject*) { ++edits; };
  F->NTabEd1->SetElem(2, 1, 100);
  EXPECT_EQ(F->BoxPlot1->Statistics(2).Maximum, 100);
  EXPECT_GT(edits, 0);
}

TEST_F(BoxPlotDemo, ControlsSetThePlot) {
  TBoxPlot* p = F->BoxPlot1;
  EXPECT_EQ(p->BoxWidth(), 0.4);
  F->SBarBoxWid->SetPosition(70);
  EXPECT_EQ(p->BoxWidth(), 0.7);
  ClickItem(F->RGOrient, 0);
  EXPECT_EQ(p->Orientation(), bpltHorizontal);
  ClickItem(F->RGOrient, 1);
  EXPECT_EQ(p->Orientation(), bpltVertical);
  EXPECT_EQ(p->GridStyle(), bpgsDotLines);
  ClickItem(F->RGGrid, 1);
  EXPECT_EQ(p->GridStyle(), bpgsLines);
  ClickItem(F->RGGrid, 0);
  EXPECT_EQ(p->GridStyle(), bpgsNone);

  struct Check {
    TCheckBox* TForm1::*Box;
    bool (TBoxPlot::*Shown)() const;
  };
  for (const Check& c : {Check{&TForm1::CBoxPerc90, &TBoxPlot::Show90Perc},
                         Check{&TForm1::CBoxMean, &TBoxPlot::ShowMean},
                         Check{&TForm1::CBoxMedian, &TBoxPlot::ShowMedian},
                         Check{&TForm1::CBoxMinMax, &TBoxPlot::ShowMinMax}}) {
    TCheckBox* b = F.get()->*c.Box;
    const bool was = (p->*c.Shown)();
    EXPECT_EQ(b->Checked(), was);
    Click(b);
    EXPECT_EQ((p->*c.Shown)(), !was) << b->Caption();
  }

  struct Colour {
    TColSel* TForm1::*Sel;
    TColor (TCustomRChart::*Chart)() const;
    TColor (TBoxPlot::*Plot)() const;
  };
  const std::vector<Colour> colours = {
      {&TForm1::CSel90Perc, nullptr, &TBoxPlot::Color90Perc},
      {&TForm1::CSelMean, nullptr, &TBoxPlot::ColorMean},
      {&TForm1::CSelMedian, nullptr, &TBoxPlot::ColorMedian},
      {&TForm1::CSelMinMax, nullptr, &TBoxPlot::ColorMinMax},
      {&TForm1::CSelBody, nullptr, &TBoxPlot::ColorBody},
      {&TForm1::CSelFrame, nullptr, &TBoxPlot::ColorLines},
      {&TForm1::CSelBkg, &TCustomRChart::ChartColor, nullptr},
      {&TForm1::CSelGrid, &TCustomRChart::GridColor, nullptr},
  };
  for (const Colour& c : colours) {
    Pick(F.get()->*c.Sel, clOlive);
    EXPECT_EQ(c.Plot ? (p->*c.Plot)() : (p->*c.Chart)(), clOlive);
  }

  Click(F->CBoxShortTicks);
  EXPECT_TRUE(p->Scale1X()->ShortTicks());
  EXPECT_TRUE(p->Scale1Y()->ShortTicks());
  Click(F->CBoxShortTicks);
  EXPECT_FALSE(p->Scale1Y()->ShortTicks());
  Click(F->CBoxLabels);
  EXPECT_FALSE(p->Labels()->Visible());
  EXPECT_FALSE(p->TextLabels(1)->Visible());
  Click(F->CBoxLabels);
  EXPECT_TRUE(p->TextLabels(5)->Visible());
}

TEST_F(BoxPlotDemo, IndividualBodyColours) {
  Click(F->CBoxIndivColors);
  EXPECT_FALSE(F->CSelBody->Enabled());
  EXPECT_FALSE(F->LblBody->Enabled());
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(boxes[c].FillColor, TForm1::kBodyPalette[c]) << c;
  // Columns past the palette take its last colour.
  F->NTabEd1->SetNrOfColumns(7);
  F->NTabEd1->SetElem(7, 1, 1);
  ASSERT_GE(Boxes().size(), 6u);
  EXPECT_EQ(Boxes().back().X, 6.8);  // column 7
  EXPECT_EQ(Boxes().back().FillColor, TForm1::kBodyPalette[4]);
  Click(F->CBoxIndivColors);
  EXPECT_TRUE(F->CSelBody->Enabled());
  EXPECT_EQ(Boxes()[0].FillColor, F->BoxPlot1->ColorBody());
}

// The dialog opens on the plot's mark; OK and a double click hand the new one over, Cancel not.
TEST_F(BoxPlotDemo, SymbolDialog) {
  enum End { kOk, kCancel, kDouble };
  struct Case {
    TBitBtn* TForm1::*Button;
    uint8_t (TBoxPlot::*Symbol)() const;
    End How;
  };
  const std::vector<Case> cases = {
      {&TForm1::BButSymbMean, &TBoxPlot::SymbolMean, kOk},
      {&TForm1::BButSymbMedian, &TBoxPlot::SymbolMedian, kCancel},
      {&TForm1::BButSymb90Perc, &TBoxPlot::Symbol90Perc, kDouble},
      {&TForm1::BButSymbMinMax, &TBoxPlot::SymbolMin, kOk},
  };
  for (const Case& c : cases) {
    TBitBtn* b = F.get()->*c.Button;
    const uint8_t before = (F->BoxPlot1->*c.Symbol)();
    int opened = -2;
    H->QueueAction([&](TCustomForm* Form) {
      ASSERT_EQ(Form, D.get());
      TMarkSel* m = D->MarkSel1;
      opened = m->Selected();
      const TPoint p = m->MarkCentre(19);
      if (c.How == kDouble) {
        H->SimulateDblClick(m, p.X, p.Y);
      } else {
        H->SimulateClick(m, p.X, p.Y);
        H->AdvanceClock(1000);
        Click(c.How == kOk ? D->SBOK : D->SBCancel);
      }
    });
    Click(b);
    SCOPED_TRACE(b->Name() + " " + std::to_string(c.How));
    EXPECT_EQ(opened, before);
    EXPECT_EQ((F->BoxPlot1->*c.Symbol)(), c.How == kCancel ? before : 19);
  }
  EXPECT_EQ(F->BoxPlot1->SymbolMax(), 19);
  // The button shows the mark chosen: its picture is that of mark 19.
  const int margin = (F->BButSymbMean->Height() - 13) / 2;
  auto want = CreateMarkAsBitmap(19, clBlack, clBtnFace, margin);
  TBitmap* got = F->BButSymbMean->Glyph();
  ASSERT_EQ(got->Width(), want->Width());
  for (int y = 0; y < want->Height(); ++y)
    for (int x = 0; x < want->Width(); ++x)
      ASSERT_EQ(got->ScanLine(y)[x], want->ScanLine(y)[x]) << x << "," << y;
}

TEST_F(BoxPlotDemo, PopupMenuMouseModes) {
  TBoxPlot* p = F->BoxPlot1;
  EXPECT_EQ(p->PopupMenu(), F->PopupMenu1);
  EXPECT_EQ(p->MouseAction(), maDragLabel);
  struct Case {
    TMenuItem* TForm1::*Item;
    TBoxPlotOrientation Orient;
    TMouseActMode Mode;
    TCrossHMode Cross;
  };
  const std::vector<Case> cases = {
      {&TForm1::MoveCrosshair1, bpltVertical, maDragCrossH, chBoth},
      {&TForm1::ZoomWindow1, bpltVertical, maZoomWindPos, chOff},
      {&TForm1::MoveCrosshair1, bpltVertical, maDragCrossH, chBoth},
      {&TForm1::Pan1, bpltVertical, maPan, chOff},
      {&TForm1::PanData1, bpltVertical, maPanVert, chOff},
      {&TForm1::PanData1, bpltHorizontal, maPanHoriz, chOff},
      {&TForm1::MoveLabels1, bpltHorizontal, maDragLabel, chOff},
  };
  for (const Case& c : cases) {
    p->SetOrientation(c.Orient);
    (F.get()->*c.Item)->Click();
    EXPECT_EQ(p->MouseAction(), c.Mode) << (F.get()->*c.Item)->Caption();
    EXPECT_EQ(p->CrossHair1()->Mode(), c.Cross);
  }
  // Zoom 1:1 brings back the automatic range after the window was changed.
  p->SetOrientation(bpltVertical);
  const double lo = p->Scale1Y()->RangeLow(), hi = p->Scale1Y()->RangeHigh();
  p->SetRange(1, 0, -50, 10, 50);
  F->Zoom111->Click();
  EXPECT_DOUBLE_EQ(p->Scale1Y()->RangeLow(), lo);
  EXPECT_DOUBLE_EQ(p->Scale1Y()->RangeHigh(), hi);
}

TEST_F(BoxPlotDemo, CursorValueAndClipboard) {
  TBoxPlot* p = F->BoxPlot1;
  int px = 0, py = 0;
  p->DataToPixel(1, 2, 1.5, px, py);
  H->SimulateMouseMove(p, px, py);
  EXPECT_NEAR(F->NLabCursor->Value(), 1.5, 0.05);
  Clipboard().Clear();
  F->CopytoClipboard1->Click();
  ASSERT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap got;
  got.Assign(&Clipboard());
  EXPECT_EQ(got.Width(), p->Width());
  EXPECT_EQ(got.Height(), p->Height());
}

// The data of a fixed seed, since the clock at showing depends on the tests run before.
TEST_F(BoxPlotDemo, Screenshot) {
  RandSeed = 2718;
  TDataTable* t = F->NTabEd1->DataTable();
  F->BoxPlot1->SetSuppressUpdate(true);
  for (int c = 1; c <= 5; ++c) {
    const double u = Random();
    for (int r = 1; r <= 20; ++r) t->SetElem(c, r, GRandom() + c - u);
  }
  F->BoxPlot1->SetSuppressUpdate(false);
  F->Zoom111->Click();
  Application().ProcessMessages();
  ExpectScreenshotMatches("boxplot_demo.png");
}

}  // namespace
}  // namespace quor::test
