// The contour plot demo's main form: placing the controls and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <algorithm>
#include <cmath>

namespace quor::contour_demo {

namespace {

// The main form builds its controls in three blocks and then only reacts to them. Handlers write a
// control's state into the plot CP1; for the iso limits and distance they read the value back from
// CP1 into the number label beside the bar. The plot gets its data the other way round: it calls
// CP1EstimateZVal for a point, which looks up the function selected in RGFunction and passes the
// point to TestFunction. The colour scale ColScl has to exist before the plot is built, because
// CreatePlot attaches it.
constexpr TColor kSilver = clSilver;
// Indexed by the item number of RGPivotNum, so the entries must keep the order of that group's
// captions, and their count is repeated as the bound 8 in RGPivotNumClick.
constexpr int kPivotResolutions[] = {10, 20, 50, 100, 200, 500, 1000, 2000};
// exp(700) * 5 stays well inside the doubles; beyond it the Gaussian term would overflow.
constexpr double kMaxExponent = 700;

}  // namespace

// The Gaussian peak is 10 at the origin and falls with the squared distance: at (3, 1) it is 10 *
// exp(-1), about 3.68. The sine pattern stays between -10 and 10, while the saddle x * y has no
// bound.
void TestFunction(int Item, double x, double y, double& z) {
  switch (Item) {
    case 0: z = x * y; break;
    case 1: z = 10 * std::exp(-0.1 * (x * x + y * y)); break;
    case 2: z = 10 * std::sin(0.85 * x) * std::cos(0.8 * y); break;
    case 3: {
      // The factor (y - 4) is meant unsquared: the term grows without bound below y = 4.
      const double e = -0.01 * (x - 2) * (x - 2) * (y - 4);
      // At x = 2 or y = 4 the exponent is 0 and the term is exactly 5. At (12, -6) it is -0.01 *
      // 100 * -10 = 10, so z = -72 - 5 * exp(10), about -110204. The cap takes effect once (x -
      // 2)² * (4 - y) exceeds 70000.
      z = x * y - 5 * std::exp(std::min(e, kMaxExponent));
      break;
    }
    default: break;
  }
}

// The order of the Create calls matters: CreateIsoPanel makes ColScl, which CreatePlot attaches,
// and CreateTopPanel makes RGFunction, which the plot's data callback reads.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Application of TContourPlot");
  SetWidth(750);
  SetHeight(600);
  // The minimum equals the starting size, since the controls on the top panel sit at fixed
  // positions reaching to x = 742 and would be cut off in a narrower window.
  Constraints()->SetMinWidth(750);
  Constraints()->SetMinHeight(600);
  SetScaled(false);
  CreateTopPanel();
  CreateIsoPanel();
  CreatePlot();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

TRadioGroup* TForm1::MakeGroup(TRect R, const char* Caption,
                               std::initializer_list<const char*> Items, int Columns,
                               int Selected, TNotifyEvent OnClick) {
  // The handler comes after the selection: the form starts without applying it.
  auto* g = demo::MakeRadioGroup(this, Panel1, Caption, R, Items, Columns, {});
  g->SetItemIndex(Selected);
  g->OnClick = std::move(OnClick);
  return g;
}

TNumLab* TForm1::MakeNumLab(TWinControl* Parent, TRect R, const char* LeftText, int LeftSpace,
                            double Value) {
  auto* n = new TNumLab(this);
  n->SetParent(Parent);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  // Two decimals are needed to show every step of the iso distance bar, which moves by 0.01.
  n->SetPrecision(2);
  n->SetAlignment(taCenter);
  n->SetFrameStyle(fsLowered);
  n->SetColorScheme(csBWG);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(LeftSpace);
  n->SetValue(Value);
  return n;
}

TScrollBar* TForm1::MakeScrollBar(TWinControl* Parent, TRect R, int Min, int Max, int Position,
                                  TNotifyEvent OnChange) {
  return demo::MakeScrollBar(this, Parent, R, Min, Max, Position, std::move(OnChange));
}

void TForm1::CreateTopPanel() {
  Panel1 = demo::MakePanel(this, this, alTop, 169);
  RGMouseAction = MakeGroup(Rect(8, 4, 150, 118), "Mouse Action",
                            {"Pan", "Zoom to Window", "Zoom by Dragging", "Drag Crosshair"}, 1, 0,
                            [this](TObject* S) { RGMouseActionClick(S); });
  SpeedButton1 = new TSpeedButton(this);
  SpeedButton1->SetParent(Panel1);
  SpeedButton1->SetBoundsRect(Rect(8, 128, 150, 156));
  SpeedButton1->SetCaption("Zoom 1:1");
  SpeedButton1->OnClick = [this](TObject* S) { SpeedButton1Click(S); };
  // The item number is cast straight to TContourPlotMode in RadioGroup1Click, so the captions must
  // stay in the order of that enumeration. Item 2 matches the cpmColorSurface set in CreatePlot.
  RadioGroup1 = MakeGroup(Rect(158, 4, 298, 92), "Plot Type",
                          {"Dots", "Monochrome Dots", "Color Surface"}, 1, 2,
                          [this](TObject* S) { RadioGroup1Click(S); });
  RGPivotNum = MakeGroup(Rect(306, 4, 476, 92), "Pivot Resolution",
                         {"10", "20", "50", "100", "200", "500", "1000", "2000"}, 3, 2,
                         [this](TObject* S) { RGPivotNumClick(S); });
  RGColorMap = MakeGroup(Rect(484, 4, 598, 118), "Color Map",
                         {"Gray", "Geo 1", "Geo 2", "Rainbow", "Spectrum"}, 1, 4,
                         [this](TObject* S) { RGColorMapClick(S); });
  RGFunction = MakeGroup(Rect(606, 4, 742, 118), "Function",
                         {"Saddle", "Gaussian Peak", "Sin/Cos Pattern", "Saddle+Gauss"}, 1, 0,
                         [this](TObject* S) { RGFunctionClick(S); });
  CreateProgBar();
  NLabIsoDist = MakeNumLab(Panel1, Rect(484, 128, 742, 150), "Iso Distance", 82, 0.5);
  // The iso distance matters to the dot plots only; the form starts with the colour surface, so
  // label and bar stay hidden until RadioGroup1Click shows them.
  NLabIsoDist->SetVisible(false);
  // Positions are hundredths: 10 to 500 gives distances of 0.10 to 5.00, and the start at 50 is
  // the 0.5 shown by the label and set on the plot. The lower limit keeps the distance from
  // reaching zero.
  SBarIsoDist = MakeScrollBar(Panel1, Rect(484, 152, 742, 166), 10, 500, 50,
                              [this](TObject* S) { SBarIsoDistChange(S); });
  SBarIsoDist->SetVisible(false);
}

void TForm1::CreateProgBar() {
  PBar1 = new TProgBar(this);
  PBar1->SetParent(Panel1);
  PBar1->SetBounds(158, 100, 249, 29);
  // The range is a percentage, as CP1Progress passes its PercentDone on unscaled.
  PBar1->SetMax(100);
  PBar1->SetValue(10);
  PBar1->SetAutoInc(false);
  PBar1->SetTextVisible(false);
  PBar1->SetShowColorGradient(false);
  PBar1->SetColorMin(clBlue);
  PBar1->SetColorMax(clRed);
  PBar1->SetColorMapMode(cgmStretch);
  PBar1->SetColorBackGnd(kSilver);
  PBar1->SetColorMargin(kSilver);
  PBar1->SetFrameStyleOuter(fsLowered);
  PBar1->SetFrameStyleInner(fsNone);
  PBar1->SetMarginLeft(4);
  PBar1->SetMarginRight(4);
  PBar1->SetMarginTop(4);
  PBar1->SetMarginBottom(4);
  PBar1->SetDirection(dirRightward);
}

void TForm1::CreateIsoPanel() {
  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(150);
  Panel3 = demo::MakePanel(this, Panel2, alTop, 64);
  Panel3->SetBevelOuter(bvNone);
  NLabHighCol = MakeNumLab(Panel3, Rect(4, 8, 146, 30), "Iso High", 80, 10);
  // Positions are tenths, so the bar covers -20 to 20 and 100 stands for the 10 that the label,
  // the plot and the colour scale start with. The low bar below mirrors this with -100 for -10.
  SBarIsoHigh = MakeScrollBar(Panel3, Rect(4, 38, 146, 54), -200, 200, 100,
                              [this](TObject* S) { SBarIsoHighChange(S); });
  Panel4 = demo::MakePanel(this, Panel2, alBottom, 64);
  Panel4->SetBevelOuter(bvNone);
  NLabLowCol = MakeNumLab(Panel4, Rect(4, 8, 146, 30), "Iso Low", 80, -10);
  SBarIsoStart = MakeScrollBar(Panel4, Rect(4, 38, 146, 54), -200, 200, -100,
                               [this](TObject* S) { SBarIsoStartChange(S); });
  // The scale takes the space left between the top and bottom panels.
  CreateColorScale();
}

void TForm1::CreateColorScale() {
  ColScl = new TColorScale(this);
  ColScl->SetParent(Panel2);
  ColScl->SetAlign(alClient);
  // The colour limits and the scale range repeat the plot's starting iso limits of -10 and 10; a
  // change to one start value has to be made in CreatePlot and in CreateIsoPanel too.
  ColScl->SetColorLow(-10);
  ColScl->SetColorHigh(10);
  ColScl->SetScaleRangeLow(-10);
  ColScl->SetScaleRangeHigh(10);
  ColScl->SetExtendColors(true);
  ColScl->SetFramedColorScale(true);
  ColScl->SetFrameStyle(fsNone);
  ColScl->SetColorOfScale(clBlack);
  ColScl->SetColorSclBkgd(kSilver);
  ColScl->SetCaptionColor(clBlack);
  ColScl->SetCaptionStyle({fsBold});
  ColScl->CrossHair()->SetColor(clRed);
  ColScl->CrossHair()->SetLineType(psDot);
  ColScl->CrossHair()->SetMode(chBoth);
  ColScl->CrossHair()->SetLayer(0);
  ColScl->SetMouseAction(maNone);
  // This orientation and the margins after it hold only until FormShow, which turns the scale
  // upright and sets its own margins.
  ColScl->SetOrientation(csoHorizontal);
  ColScl->SetMarginTop(220);
  ColScl->SetMarginBottom(32);
  ColScl->SetMarginLeft(8);
  ColScl->SetMarginRight(8);
}

void TForm1::CreatePlot() {
  CP1 = new TContourPlot(this);
  CP1->SetParent(this);
  CP1->SetAlign(alClient);
  CP1->SetCaption("Contour Plot");
  CP1->SetChartColor(clWhite);
  CP1->SetChartFrameColor(clBlack);
  CP1->SetIsoLow(-10);
  CP1->SetIsoHigh(10);
  CP1->SetIsoDist(0.5);
  CP1->SetAttachedColorScale(ColScl);
  CP1->SetMarginLeft(40);
  CP1->SetMarginRight(16);
  CP1->SetMarginTop(25);
  CP1->SetMarginBottom(28);
  CP1->SetMouseAction(maPan);
  CP1->SetMouseCursorFixed(true);
  CP1->SetNumPivotsX(12);
  CP1->SetNumPivotsY(8);
  CP1->SetPivotResolution(60);
  CP1->SetPanGridDx(1);
  CP1->SetPanGridDy(1);
  CP1->SetPlotMode(cpmColorSurface);
  CP1->SetWindColor(clMoneyGreen);
  CP1->SetShadowWidth(1);
  CP1->SetShadowStyle(ssBox);
  CP1->SetShadowColor(clBtnFace);
  CP1->SetShadowBakColor(clBtnFace);
  TCrossHair* ch = CP1->CrossHair();
  ch->SetColor(clSilver);
  ch->SetLineType(psDot);
  ch->SetLineWid(1);
  ch->SetLayer(1);
  // The cross hair is prepared here but stays off until RGMouseActionClick selects "Drag
  // Crosshair".
  ch->SetMode(chOff);
  SetUpScales();
  // The callbacks are connected last, when range, resolution and scales are set, so the plot
  // cannot ask for data while it is half configured.
  CP1->OnEstimateZVal = [this](TObject* S, double x, double y, int px, int py, double& z,
                               uint8_t& m) { CP1EstimateZVal(S, x, y, px, py, z, m); };
  CP1->OnProgress = [this](TObject* S, int P) { CP1Progress(S, P); };
}

void TForm1::SetUpScales() {
  CP1->SetRange(-5.2, -5.2, 20, 5.2);
  CP1->ScaleX()->SetScaleLocation(slBottom);
  CP1->ScaleY()->SetScaleLocation(slLeft);
  // Both axes get the same look. The casts give the braced list one common element type, without
  // which the loop would not compile if the two pointer types differ.
  for (TScaleProps* s : {static_cast<TScaleProps*>(CP1->ScaleX()),
                         static_cast<TScaleProps*>(CP1->ScaleY())}) {
    s->SetMinTicks(3);
    s->SetShortTicks(true);
    s->SetDecPlaces(-2);
    s->SetMinRange(1e-10);
    s->Font()->SetName("MS Sans Serif");
    s->Font()->SetHeight(-13);
    s->Font()->SetColor(clBlack);
  }
}

void TForm1::FormShow(TObject*) {
  ColScl->SetOrientation(csoVertical);
  ColScl->SetMarginBottom(16);
  ColScl->SetMarginTop(16);
  ColScl->SetMarginRight(105);
  ColScl->SetMarginLeft(16);
}

// The function choice is read anew for each point, so nothing has to be stored when it changes.
// Pivot indices and mask are ignored.
void TForm1::CP1EstimateZVal(TObject*, double x, double y, int, int, double& z, uint8_t&) {
  TestFunction(RGFunction->ItemIndex(), x, y, z);
}

void TForm1::CP1Progress(TObject*, int PercentDone) { PBar1->SetValue(PercentDone); }

void TForm1::RadioGroup1Click(TObject*) {
  CP1->SetPlotMode(static_cast<TContourPlotMode>(RadioGroup1->ItemIndex()));
  // The mode is read back from the plot. Both dot modes show the distance controls, but monochrome
  // dots have no use for a colour scale, so it is hidden there.
  switch (CP1->PlotMode()) {
    case cpmDots:
    case cpmMonoDots: {
      const bool colours = CP1->PlotMode() == cpmDots;
      SBarIsoDist->SetVisible(true);
      NLabIsoDist->SetVisible(true);
      ColScl->SetVisible(colours);
      break;
    }
    case cpmColorSurface:
      SBarIsoDist->SetVisible(false);
      NLabIsoDist->SetVisible(false);
      ColScl->SetVisible(true);
      break;
    default: break;
  }
}

void TForm1::RGColorMapClick(TObject*) {
  TColorArray* a = CP1->ColorArray();
  switch (RGColorMap->ItemIndex()) {
    case 0: a->FillByInterpolation(10, {clBlack, clWhite}); break;
    case 1: a->FillByInterpolation(10, ColorArray_Geo1); break;
    case 2: a->FillByInterpolation(10, ColorArray_Geo2); break;
    case 3: a->FillByInterpolation(10, ColorArray_Rainbow); break;
    // "Spectrum" uses the same colours as "Rainbow" and differs only in the first argument, 0
    // instead of 10.
    case 4: a->FillByInterpolation(0, ColorArray_Rainbow); break;
    default: break;
  }
}

void TForm1::RGPivotNumClick(TObject*) {
  const int i = RGPivotNum->ItemIndex();
  // Item 4 gives 200, for example; an index outside the table, such as -1 for no selection, falls
  // back to 10.
  CP1->SetPivotResolution(i >= 0 && i < 8 ? kPivotResolutions[i] : 10);
}

// Selecting a function changes nothing in the plot by itself; the recalculation makes it sample
// again through CP1EstimateZVal.
void TForm1::RGFunctionClick(TObject*) { CP1->Recalc(); }

void TForm1::SBarIsoStartChange(TObject*) {
  CP1->SetIsoLow(SBarIsoStart->Position() / 10.0);
  // The label shows what the plot holds, not what the bar asked for, so the two agree even if the
  // plot adjusts the value.
  NLabLowCol->SetValue(CP1->IsoLow());
}

void TForm1::SBarIsoHighChange(TObject*) {
  CP1->SetIsoHigh(SBarIsoHigh->Position() / 10.0);
  NLabHighCol->SetValue(CP1->IsoHigh());
}

void TForm1::SBarIsoDistChange(TObject*) {
  CP1->SetIsoDist(SBarIsoDist->Position() / 100.0);
  NLabIsoDist->SetValue(CP1->IsoDist());
}

void TForm1::SpeedButton1Click(TObject*) { CP1->SetRange(-5, -5, 5, 5); }

void TForm1::RGMouseActionClick(TObject*) {
  // Switching off first means that leaving "Drag Crosshair" hides the cross hair without each
  // other case having to do so; case 3 turns it on again.
  CP1->CrossHair()->SetMode(chOff);
  switch (RGMouseAction->ItemIndex()) {
    case 0: CP1->SetMouseAction(maPan); break;
    case 1: CP1->SetMouseAction(maZoomWindPos); break;
    case 2: CP1->SetMouseAction(maZoomDrag); break;
    case 3:
      CP1->CrossHair()->SetMode(chBoth);
      CP1->SetMouseAction(maDragCrossH);
      break;
    default: break;
  }
}

}  // namespace quor::contour_demo
