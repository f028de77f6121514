// The straight-line demo's main form: the controls, the three lines and the chart rebuild.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <numbers>
#include <string>

namespace quor::lineseg {

namespace {

constexpr uint8_t kControlClass = 99;  // the draggable marks of P1 .. P4

const char* const kInfo[] = {
    "This sample application shows ", "how to use the class TLineseg to ",
    "perform various calculations with ", "lines.", "", "You can move the control points ",
    "P1 to P4 by the mouse and you ", "can control the angle of the red ",
    "line by the scrollbar above.", "", "The blue lines are perpenticular ", "to each other."};

TLabel* MakeBoldLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const char* Text) {
  auto* l = new TLabel(Owner);
  l->SetParent(Parent);
  l->SetBounds(X, Y, 180, 16);
  l->SetCaption(Text);
  l->Font()->SetStyle({fsBold});
  return l;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Using TLineseg to calculate the intersections of lines");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(863);
  SetClientHeight(617);
  SetScaled(false);
  CreateControls();
  SetUpChart();
  // Looping over the addresses of the members lets the new objects be stored in L1, L2 and L3
  // themselves. They must exist before the form is shown, as FormShow calls SetLines.
  for (TLineseg** L : {&L1, &L2, &L3}) {
    *L = new TLineseg(this);
    (*L)->SetSubstituteInf(true);
    (*L)->SetParB(1);
  }
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alRight);
  Panel1->SetWidth(216);
  CreatePanelControls();
  RC1 = new TRChart(this);
  RC1->SetParent(this);
  RC1->SetAlign(alClient);
}

TNumLab* TForm1::MakeNumLab(TRect R, int Decimals, const std::string& LeftText) {
  auto* n = new TNumLab(this);
  n->SetParent(Panel1);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(Decimals);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(48);
  return n;
}

void TForm1::CreatePanelControls() {
  Label1 = MakeBoldLabel(this, Panel1, 16, 16, "Coordinates of I1");
  NLabX = MakeNumLab(Rect(16, 38, 200, 60), 3, "X");
  NLabY = MakeNumLab(Rect(16, 64, 200, 86), 3, "Y");
  Label2 = MakeBoldLabel(this, Panel1, 16, 108, "Direction of red line");
  NLabDist = MakeNumLab(Rect(16, 130, 200, 152), 2, "Angle");
  NLabDist->SetRightText("deg");
  NLabDist->SetColorLabText(clYellow);
  NLabDist->SetColorLabBakG(clBackground);
  SBarAngle = new TScrollBar(this);
  SBarAngle->SetParent(Panel1);
  SBarAngle->SetBoundsRect(Rect(16, 160, 200, 177));
  // Position, minimum and maximum. The limits are 1000 times minus pi and pi, rounded to whole bar
  // steps.
  SBarAngle->SetParams(1000, -3142, 3142);
  SBarAngle->OnChange = [this](TObject* S) { SBarAngleChange(S); };
  Memo1 = new TMemo(this);
  Memo1->SetParent(Panel1);
  Memo1->SetBoundsRect(Rect(6, 196, 210, 392));
  Memo1->SetColor(clInfoBk);
  Memo1->SetWordWrap(false);  // the lines are broken already
  Memo1->SetReadOnly(true);
  for (const char* line : kInfo) Memo1->Lines()->Add(line);
  BButExit = demo::MakeButton(this, Panel1, "Exit", Rect(68, 568, 148, 598),
                              [this](TObject* S) { BButExitClick(S); });
}

void TForm1::SetUpChart() {
  RC1->SetAllocSize(1000);
  RC1->SetAutoRedraw(true);
  RC1->SetMarginRight(20);
  RC1->SetMarginTop(20);
  RC1->SetMarginBottom(40);
  RC1->SetGridStyle(gsNone);
  RC1->SetMouseAction(maNone);
  RC1->SetRange(1, -1, -0.811316291222373, 1, 1.11947955652849);
  RC1->Scale1X()->SetShortTicks(true);
  RC1->Scale1Y()->SetShortTicks(true);
  // Equal scales on both axes let the perpendicular blue lines appear at a right angle; with
  // unequal scales they would look skewed.
  RC1->SetIsometric(true);
  // Left-justified from the first rebuild on, so the intersection labels never jump.
  RC1->SetTextAlignment(taLeftJustify);
  RC1->OnMouseMoveInChart = [this](TObject* S, bool In, TShiftState Sh, double X, double Y) {
    RC1MouseMoveInChart(S, In, Sh, X, Y);
  };
}

// L2 is built as the normal to L1 through P3, so L1 must be set first, and moving P1 or P2 turns
// both blue lines. L3 depends just on P4 and the angle.
void TForm1::SetLines() {
  L1->LineFrom2Points(P[0].X, P[0].Y, P[1].X, P[1].Y);
  L2->NormalLine(P[2].X, P[2].Y, L1);
  L3->LineThroughPoint(P[3].X, P[3].Y, Angle());
}

// The angle label follows the bar from the start, not only after its first move.
void TForm1::FormShow(TObject*) {
  // The points must be in place before SetLines, which reads all four.
  P = {{{-0.5, -0.5}, {0.5, -0.3}, {0.3, 0.1}, {0, 0}}};
  // Angle() is in radians, and the label shows degrees: 1 radian appears as 57.30.
  NLabDist->SetValue(Angle() / std::numbers::pi * 180);
  SetLines();
  Redraw();
}

void TForm1::SBarAngleChange(TObject*) {
  // The angle affects the red line alone, so L1 and L2 stay as they are, but the intersections I2
  // and I3 move and the whole chart is rebuilt.
  L3->LineThroughPoint(P[3].X, P[3].Y, Angle());
  NLabDist->SetValue(Angle() / std::numbers::pi * 180);
  Redraw();
}

// A line that misses the visible rectangle draws nothing.
void TForm1::DrawClipped(TLineseg* L, TColor Color) {
  double x1, y1, x2, y2;
  // The limits are read from the scales at each rebuild, so the lines reach the edges of the range
  // in force. The end points are used just when ClipBox reports success, as they have no starting
  // values.
  if (!L->ClipBox(RC1->Scale1X()->RangeLow(), RC1->Scale1Y()->RangeLow(),
                  RC1->Scale1X()->RangeHigh(), RC1->Scale1Y()->RangeHigh(), x1, y1, x2, y2))
    return;
  RC1->SetDataColor(Color);
  RC1->AddMoveTo(x1, y1);
  RC1->AddLineTo(x2, y2);
}

void TForm1::MarkIntersection(const TLineseg* A, const TLineseg* B, const char* Text) {
  double x, y;
  // Lines without an intersection get no mark, and the X and Y labels then keep their former
  // values.
  if (!A->InterSection(B, x, y)) return;
  // The labels belong to I1, recognised by the two pointers in this order; a call with L2 first
  // would leave them unchanged.
  if (A == L1 && B == L2) {
    NLabX->SetValue(x);
    NLabY->SetValue(y);
  }
  RC1->AddMark(x, y, 12);
  RC1->AddText(x, y, 10, Text);
}

// Rebuilds the chart from the lines and P. Callers must update those first, since whatever was
// changed in the chart items alone is lost here.
void TForm1::Redraw() {
  // Holds back painting while the items are cleared and added, so that the half-built chart is not
  // shown. It has to be switched off again at the end.
  RC1->SetSuppressPaint(true);
  RC1->ClearItems();
  // Lines and intersection marks get class 0 and tag 0, which keeps them out of the search for
  // draggable points.
  RC1->SetClassDefault(0);
  RC1->SetItemTag(0);
  DrawClipped(L1, clBlue);
  DrawClipped(L2, clBlue);
  DrawClipped(L3, clRed);
  RC1->SetDataColor(clGray);
  MarkIntersection(L1, L2, "  I1");
  MarkIntersection(L1, L3, "  I3");
  MarkIntersection(L2, L3, "  I2");
  RC1->SetTextAlignment(taLeftJustify);
  RC1->SetDataColor(clBlue);
  RC1->SetClassDefault(kControlClass);
  for (int k = 1; k <= 4; ++k) {
    // P4 takes the colour of the red line that runs through it.
    if (k == 4) RC1->SetDataColor(clRed);
    // The tag links a mark to its point: tag 3 stands for P[2]. The mouse handler relies on this
    // to find the point to move.
    RC1->SetItemTag(k);
    RC1->AddMark(P[k - 1].X, P[k - 1].Y, 9);
    RC1->AddText(P[k - 1].X, P[k - 1].Y, 10, "  P" + std::to_string(k));
  }
  RC1->SetClassDefault(0);
  RC1->SetItemTag(0);
  RC1->SetSuppressPaint(false);
}

void TForm1::RC1MouseMoveInChart(TObject*, bool, TShiftState Shift, double, double) {
  if (!Shift.Contains(ssLeft)) return;
  // The chart's pointer position stays inside the plot, so a point cannot be dragged out of reach.
  const double x = RC1->MousePosX(), y = RC1->MousePosY();
  double dist;
  // The search takes in marks of the control class, so an intersection mark is not picked up. It
  // runs again on every move with the left button down; the point just moved lies at the last
  // pointer position, so it normally stays the nearest.
  const int i = RC1->FindNearestItem(x, y, ikMark, kControlClass, dist);
  // A negative index means that no control mark was found.
  if (i < 0) return;
  TChartItem it;
  RC1->GetItem(i, it);
  it.X = x;
  it.Y = y;
  RC1->SetItem(i, it);
  // P has to take the new position, or Redraw would put the mark back where it was. The range
  // check guards the array index.
  if (it.Tag >= 1 && it.Tag <= 4) P[it.Tag - 1] = {x, y};
  // The lines are computed from P, so this follows the update above and comes before the drawing.
  SetLines();
  Redraw();
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::lineseg
