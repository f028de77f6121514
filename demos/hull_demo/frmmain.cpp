// The convex hull demo's main form: the controls, a new random set and its hull.
#include "frmmain.h"

#include "../common/DemoControls.h"

#include <cmath>
#include <string>

#include "math/Quor_math2.h"
#include "platform/core/Random.h"

namespace quor::hull_demo {

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Calculating the convex hull and its area...");
  SetBounds(0, 0, 540, 490);
  SetScaled(false);
  // This must be set before the form is shown, since FormShow leads to MakeNewPoints, and calling
  // an empty std::function throws. Putting a fixed seed here makes the point sets repeatable.
  SeedRandom = [] { Randomize(); };
  CreateControls();
  SetUpChart();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Panel1 = demo::MakePanel(this, this, alTop, 59);
  ButNewPoints = new TButton(this);
  ButNewPoints->SetParent(Panel1);
  ButNewPoints->SetBoundsRect(Rect(12, 16, 108, 42));
  ButNewPoints->SetCaption("New Points");
  ButNewPoints->OnClick = [this](TObject* S) { ButNewPointsClick(S); };
  NLabPoints = new TNumLab(this);
  NLabPoints->SetParent(Panel1);
  NLabPoints->SetBoundsRect(Rect(124, 6, 314, 28));
  NLabPoints->SetDisplayType(dtInt);
  NLabPoints->SetLeftText("No. of Points");
  NLabPoints->SetLeftSpace(90);
  NLabPoints->SetLabelWidth(60);
  SBarNPoints = new TScrollBar(this);
  SBarNPoints->SetParent(Panel1);
  SBarNPoints->SetBoundsRect(Rect(124, 34, 314, 51));
  // Position, minimum and maximum: 15 points at the start, and no fewer than 3, the least that can
  // enclose an area.
  SBarNPoints->SetParams(15, 3, 100);
  SBarNPoints->OnChange = [this](TObject* S) { SBarNPointsChange(S); };
  NLabArea = new TNumLab(this);
  NLabArea->SetParent(Panel1);
  NLabArea->SetBoundsRect(Rect(330, 12, 524, 46));
  NLabArea->SetDisplayType(dtFixP);
  NLabArea->SetPrecision(2);
  NLabArea->SetLeftText("Area");
  NLabArea->SetLeftSpace(50);
  NLabArea->SetLabelWidth(120);
  NLabArea->Font()->SetHeight(-20);
  NLabArea->SetColorLabText(clWhite);
  NLabArea->SetColorLabBakG(clGray);
  RChart1 = new TRChart(this);
  RChart1->SetParent(this);
  RChart1->SetAlign(alClient);
}

void TForm1::SetUpChart() {
  RChart1->SetAutoRedraw(true);
  RChart1->SetAllocSize(1000);
  RChart1->SetMarginRight(20);
  RChart1->SetMarginTop(20);
  RChart1->SetMarginBottom(40);
  RChart1->SetGridStyle(gsDotLines);
  RChart1->SetGridDx(2);
  RChart1->SetGridDy(2);
  RChart1->SetMouseAction(maNone);
  // The points lie in 0..10, so one unit stays free on each side. A corner at 10 has its number
  // placed at 10.4, still inside the range.
  RChart1->SetRange(1, -1, -1, 11, 11);
}

// The point count follows the bar from the start, not only after its first move.
void TForm1::FormShow(TObject*) {
  NLabPoints->SetValue(SBarNPoints->Position());
  MakeNewPoints();
}

void TForm1::ButNewPointsClick(TObject*) { MakeNewPoints(); }

// A move of the bar replaces the whole set; it does not add points to the old one or take some
// away.
void TForm1::SBarNPointsChange(TObject*) {
  NLabPoints->SetValue(SBarNPoints->Position());
  MakeNewPoints();
}

void TForm1::MakeNewPoints() {
  SeedRandom();
  // Drops the previous set and fixes the new count, so the loop below can fill the points by
  // reference and mark them in the same pass.
  Points.assign(SBarNPoints->Position(), {});
  RChart1->ClearItems();
  RChart1->SetDataColor(clBlue);
  for (TPointDouble& p : Points) {
    p.X = 10 * Random();
    p.Y = 10 * Random();
    RChart1->AddMark(p.X, p.Y, 9);
  }
  // The hull needs the finished set, and both DrawHull and the area read the Hull member, so this
  // order must stay.
  Hull = Convex2DHull(Points);
  DrawHull();
  RChart1->ShowItems();
  // The absolute value keeps the shown area positive whichever way round the corners run.
  NLabArea->SetValue(std::fabs(PolygonArea(Hull)));
}

// The closed outline, and each corner's number 8 percent further out from the centre (5, 5);
// as many numbers as the hull has corners.
void TForm1::DrawHull() {
  // Without this return, Hull[0] below would read past the end of an empty array.
  if (Hull.empty()) return;
  RChart1->SetDataColor(clLime);
  RChart1->AddMoveTo(Hull[0].X, Hull[0].Y);
  for (const TPointDouble& h : Hull) RChart1->AddLineTo(h.X, h.Y);
  // The loop ends at the last corner, so the outline still needs this side back to the first.
  RChart1->AddLineTo(Hull[0].X, Hull[0].Y);
  RChart1->SetDataColor(clRed);
  for (size_t k = 0; k < Hull.size(); ++k) {
    const TPointDouble& h = Hull[k];
    // A corner at (9, 2) gets its number at (9.32, 1.76), and numbering starts at 1.
    RChart1->AddText(h.X + (h.X - 5) * 0.08, h.Y + (h.Y - 5) * 0.08, 10, std::to_string(k + 1));
  }
}

}  // namespace quor::hull_demo
