// The filled polygon demo's main form: the curve, the polygon and the handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <cmath>

namespace quor::polygon_demo {

namespace {

// The polygon's corners in chart units.
constexpr double kCorners[10][2] = {{3, 3},  {4, 3},   {5, 5},   {6, 2},   {5, 1},
                                    {4, -2}, {-2, -4}, {-2, -1}, {-1, 2}, {0, 1}};

}  // namespace

// CreateControls runs before OnShow is assigned because FormShow adds its items to RChart1, which
// has to exist by then.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Example to draw filled polygons in RChart");
  SetBounds(0, 0, 567, 522);
  SetScaled(false);
  CreateControls();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Panel1 = demo::MakePanel(this, this, alTop, 57);
  BButExit = demo::MakeButton(this, Panel1, "Exit", Rect(470, 16, 550, 41),
                              [this](TObject* S) { BButExitClick(S); });
  RadioGroup1 = demo::MakeRadioGroup(this, Panel1, " Mouse Action ", Rect(8, 4, 168, 50),
                                     {"Pan", "Zoom"}, 2, [this](TObject* S) { RadioGroup1Click(S); });
  RGzPos = demo::MakeRadioGroup(this, Panel1, "z-Position of Polygon ", Rect(180, 4, 450, 50),
                                {"Below Chart", "On Top of Chart"}, 2,
                                [this](TObject* S) { RGzPosClick(S); });
  // The chart takes the client area that remains under the 57 pixel panel aligned to the top.
  RChart1 = new TRChart(this);
  RChart1->SetParent(this);
  RChart1->SetAlign(alClient);
  // Exactly the number of items FormShow adds: one move and 999 lines. A longer curve needs a
  // larger value here.
  RChart1->SetAllocSize(1000);
  RChart1->SetAutoRedraw(true);
  RChart1->SetMarginRight(20);
  RChart1->SetMarginTop(20);
  RChart1->SetMarginBottom(40);
  RChart1->SetGridStyle(gsDotLines);
  // Agrees with index 0 of RadioGroup1, which RadioGroup1Click maps to maPan.
  RChart1->SetMouseAction(maPan);
  RChart1->SetRange(1, -10, -10, 10, 10);
  RChart1->OnBeforeRenderData = [this](TObject* S, TCanvas* C, int Top, int Left) {
    RChart1BeforeRenderData(S, C, Top, Left);
  };
  RChart1->OnDataRendered = [this](TObject* S, TCanvas* C, int Top, int Left) {
    RChart1DataRendered(S, C, Top, Left);
  };
}

void TForm1::FormShow(TObject*) {
  RChart1->SetDataColor(clBlue);
  // The start point is the curve's formula at i = 0: x is 0 / 50 - 10 = -10 and the sine of 0
  // gives y = 0.
  RChart1->AddMoveTo(-10, 0);
  // x runs from -9.98 to 9.98, just inside the range set on the chart, while the factor (1000 - i)
  // / 200 shrinks the swing from about 5 to nearly 0. At i = 100 the point is x = -8, y = sin(1) *
  // 4.5, about 3.79.
  for (int i = 1; i <= 999; ++i)
    RChart1->AddLineTo(i / 50.0 - 10, std::sin(i * i / 10000.0) * (1000 - i) / 200);
  RChart1->ShowItems();
}

// Converts the corners anew at each call, so the polygon keeps its place in chart units after a
// pan or zoom. Subtracting Left and Top shifts the chart's pixel positions to the origin of the
// canvas passed in.
void TForm1::DrawPolygon(TCanvas* Canvas, int Top, int Left) {
  TPoint p[10];
  for (int i = 0; i < 10; ++i) {
    int x, y;
    RChart1->DataToPixel(1, kCorners[i][0], kCorners[i][1], x, y);
    p[i] = Point(x - Left, y - Top);
  }
  Canvas->Brush()->SetColor(clYellow);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Polygon(p, 10);
}

// This handler and RChart1DataRendered test different indexes of the same group, so at most one of
// them draws in a rendering: here before the curve, there after it.
void TForm1::RChart1BeforeRenderData(TObject*, TCanvas* Canvas, int Top, int Left) {
  if (RGzPos->ItemIndex() == 0) DrawPolygon(Canvas, Top, Left);
}

void TForm1::RChart1DataRendered(TObject*, TCanvas* Canvas, int Top, int Left) {
  if (RGzPos->ItemIndex() == 1) DrawPolygon(Canvas, Top, Left);
}

// The polygon is not a stored item, so a new z-position shows only once the chart renders again
// and raises its two events.
void TForm1::RGzPosClick(TObject*) { RChart1->ShowItems(); }

void TForm1::RadioGroup1Click(TObject*) {
  RChart1->SetMouseAction(RadioGroup1->ItemIndex() == 0 ? maPan : maZoomDrag);
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::polygon_demo
