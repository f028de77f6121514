// The scattered-data interpolation demo's main form: the recalculation from the table to the
// colour map, the colour bar and the surface, and the handlers of its controls.
#include "mainfrm.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "../common/DemoControls.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Application.h"

namespace quor::surfacefit_demo {

// Estimates a height over a regular grid from scattered x, y, z points in a table and shows it as
// a colour map, a colour bar and a 3D surface. FormShow fills the table from kBuiltInData; changes
// of colours, weighting or grid settings go through ChangeNeedsRecalc, which recalculates at once
// or hides the outdated displays. BButExecuteClick runs Recalculate, then RedrawColorBar. The two
// share the x range of RCColCode, which ColorOfValue uses as its value scale, so it must be set
// before a colour is asked for. MinZ and MaxZ are kept for ApplyZScale.
const double kBuiltInData[kBuiltInRows][3] = {
    {5.02, 22.19, 0.36011},  {16.0, 20.0, 0.5523},    {25.43, 12.94, 0.65945},
    {32.42, 12.97, 0.95646}, {56.59, 12.91, 1.51694}, {63.58, 13.94, 1.32943},
    {72.75, 18.93, 1.20532}, {83.46, 21.18, 1.61397}, {5.22, 28.61, 0.57115},
    {15.89, 30.03, 0.76144}, {25.93, 30.04, 0.1742},  {33.68, 30.08, 0.97782},
    {55.43, 28.97, 1.72526}, {63.68, 29.93, 1.01459}, {72.06, 28.94, 1.21338},
    {15.99, 40.06, 0.95538}, {25.73, 40.07, 0.26551}, {33.68, 41.02, 0.09775},
    {55.53, 39.94, 1.01887}, {63.58, 40.03, 1.61609}, {7.95, 39.91, 1.50952},
    {16.0, 51.06, 0.65028},  {25.83, 51.04, 0.77049}, {33.98, 51.07, 1.10382},
    {75.43, 88.04, 1.32671}, {63.87, 49.96, 1.90483}, {72.85, 49.9, 1.81108},
    {15.69, 62.06, 0.06788}, {25.24, 62.08, 0.38613}, {33.49, 62.07, 1.90664},
    {55.03, 61.07, 1.23714}, {63.28, 62.01, 1.6174},  {72.55, 60.08, 1.12031},
    {16.3, 65.86, 0.37053},  {19.84, 75.44, 0.29625}, {24.54, 65.82, 0.8998},
    {33.39, 65.89, 1.42666}, {35.79, 82.23, 1.30111}, {35.87, 89.86, 1.41355},
    {44.38, 96.67, 1.90149},
};

namespace {
const char* const kColorFilter = "Contour Plot Colors|*.cpc";
const char* const kDataFilter = "Data (ASC Format)|*.asc";
// Class of the data point marks, which lets them be removed without touching the map's rectangles
// in class 0.
constexpr uint8_t kDataClass = 99;
// A colour file holds three short lines; anything longer is not one.
constexpr size_t kMaxColorFileBytes = 256;

// Channel-wise from A to B at t in 0..1, each channel rounded.
TColor Blend(TColor A, TColor B, double t) {
  // Resolves system colours such as clBtnFace to real channel values before the bytes are split.
  A = ColorToRGB(A);
  B = ColorToRGB(B);
  auto ch = [&](int Shift) {
    const double a = (A >> Shift) & 0xFF, b = (B >> Shift) & 0xFF;
    // Halfway from 0xFF8080 to 0x80FF80 the upper two channels are 191.5, rounded to 192, and the
    // lowest stays 0x80, which gives 0xC0C080.
    return static_cast<TColor>(std::lround(a + (b - a) * t)) & 0xFF;
  };
  return ch(0) | (ch(8) << 8) | (ch(16) << 16);
}
}  // namespace

// Reads three decimal numbers, one per line, in the order low, mid, high. The results are written
// only after all three have passed, so on false the caller's colours are unchanged.
bool ParseColorFile(const std::string& Text, TColor& Low, TColor& Mid, TColor& High) {
  std::istringstream in(Text.substr(0, kMaxColorFileBytes));
  TColor c[3];
  for (TColor& v : c) {
    std::string line;
    if (!std::getline(in, line)) return false;
    // Also strips the carriage return that getline leaves at the end of a line stored with CR and
    // LF.
    line = Trim(line);
    // At most 12 characters always fit a long long, so strtoll cannot overflow.
    if (line.empty() || line.size() > 12) return false;
    char* end = nullptr;
    const long long n = std::strtoll(line.c_str(), &end, 10);
    // Text after the digits, as in 12x, leaves end short of the terminator; the largest number
    // accepted is 4294967295.
    if (*end != '\0' || n < 0 || n > 0xFFFFFFFFLL) return false;
    v = static_cast<TColor>(n);
  }
  Low = c[0];
  Mid = c[1];
  High = c[2];
  return true;
}

// ---------------------------------------------------------------------------------------------
// Construction

TFrmDataVis::TFrmDataVis(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("3D Interpolation of Data");
  SetPosition(poScreenCenter);
  SetClientWidth(863);
  SetClientHeight(655);
  Constraints()->SetMinWidth(800);
  Constraints()->SetMinHeight(600);
  SetScaled(false);
  SetColor(clBtnFace);
  ODiag = new TOpenDialog(this);
  SDiag = new TSaveDialog(this);
  ColorDialog1 = new TColorDialog(this);
  // The page control from CreatePages is client-aligned and takes the area that the top, bottom
  // and left panels leave.
  CreateTop();
  CreateColourBar();
  CreateLeft();
  CreatePages();
  OnShow = [this](TObject* S) { FormShow(S); };
  OnResize = [this](TObject* S) { FormResize(S); };
  demo::FinishForm(this);
}

TButton* TFrmDataVis::MakeButton(TWinControl* Parent, TRect R, const char* Caption,
                                 TNotifyEvent OnClick) {
  auto* b = new TButton(this);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

TNumLab* TFrmDataVis::MakeNumLab(TWinControl* Parent, TRect R, const char* LeftText,
                                 int Precision, double Value) {
  auto* n = new TNumLab(this);
  n->SetParent(Parent);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(Precision);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(58);
  n->SetValue(Value);
  return n;
}

TNumIO* TFrmDataVis::MakeNumIO(TRect R, const char* Caption, TInFormat Format, double Low,
                               double High, const char* Text, TLabel** Label) {
  auto* l = new TLabel(this);
  l->SetParent(PanelLeft);
  l->SetBounds(R.Left, R.Top + 3, 90, 17);
  l->SetCaption(Caption);
  // Handed out only on request: RGWeightingClick needs the smoothing label in order to grey it
  // out.
  if (Label != nullptr) *Label = l;
  auto* n = new TNumIO(this);
  n->SetParent(PanelLeft);
  // The label takes the first 90 pixels, the field starts at 92: a row 200 wide leaves the field
  // 108.
  n->SetBounds(R.Left + 92, R.Top, R.Right - R.Left - 92, R.Bottom - R.Top);
  n->SetInputFormat(Format);
  n->SetRangeHigh(High);
  n->SetRangeLow(Low);
  n->SetTextUnchecked(Text);
  // Assigned last, so that setting the range and start text cannot start a recalculation while the
  // pages are still missing.
  n->OnChange = [this](TObject*) { ChangeNeedsRecalc(); };
  return n;
}

void TFrmDataVis::CreateTop() {
  PanelTop = demo::MakePanel(this, this, alTop, 41);
  BButExit = demo::MakeButton(this, PanelTop, "Exit", Bounds(8, 8, 80, 25),
                              [this](TObject* S) { BButExitClick(S); });
  BButExecute = demo::MakeButton(this, PanelTop, "Recalculation", Bounds(96, 8, 110, 25),
                                 [this](TObject* S) { BButExecuteClick(S); });
  // Enabled only while the displays are out of date.
  BButExecute->SetEnabled(false);
  CBoxAutoCalc = demo::MakeCheckBox(
      this, PanelTop, "automatic recalculation of the interpolation after any data change ",
      Bounds(220, 12, 480, 20), true, nullptr);
}

void TFrmDataVis::CreateColourBar() {
  PanelBottom = demo::MakePanel(this, this, alBottom, 80);
  RCColCode = new TRChart(this);
  RCColCode->SetParent(PanelBottom);
  RCColCode->SetAlign(alClient);
  RCColCode->SetMarginTop(18);
  RCColCode->SetMarginBottom(36);
  RCColCode->Scale1Y()->SetVisible(false);
  RCColCode->Scale1X()->SetVisible(true);
  // ColorOfValue reads this x range as the range of z values; Recalculate replaces it.
  RCColCode->SetRange(1, 0, 0, 1, 1);
}

void TFrmDataVis::CreateLeft() {
  PanelLeft = demo::MakePanel(this, this, alLeft, 0);
  PanelLeft->SetWidth(212);
  GBColors = new TGroupBox(this);
  GBColors->SetParent(PanelLeft);
  GBColors->SetBounds(6, 4, 200, 186);
  GBColors->SetCaption("Colors");
  // Builds one row of a colour selector and its dialog button. The button's callback copies the
  // pointer s, as the local variable is gone by the time of a click.
  auto sel = [this](int Y, TColor C, TButton** Button) {
    auto* s = new TColSel(this);
    s->SetParent(GBColors);
    s->SetBounds(8, Y, 150, 22);
    s->SetSelColor(C);
    // Assigned after the start colour, so that setting it causes no recalculation during
    // construction.
    s->OnChange = [this](TObject*) { ChangeNeedsRecalc(); };
    *Button = MakeButton(GBColors, Bounds(162, Y, 28, 22), "...",
                         [this, s](TObject*) { ColorButtonClick(s); });
    return s;
  };
  CSHigh = sel(18, 0x8080FF, &BButHigh);
  CSMid = sel(44, 0x80FF80, &BButMid);
  CSLow = sel(70, 0xFF8080, &BButLow);
  BButLoadColors = MakeButton(GBColors, Bounds(8, 100, 88, 24), "Load Colors",
                              [this](TObject* S) { LoadColorsClick(S); });
  BButStoreColors = MakeButton(GBColors, Bounds(102, 100, 88, 24), "Store Colors",
                               [this](TObject* S) { StoreColorsClick(S); });
  BButGrayColors = MakeButton(GBColors, Bounds(8, 128, 182, 24), "Gray Scale Colors",
                              [this](TObject* S) { GrayColorsClick(S); });
  BButDefaultColors = MakeButton(GBColors, Bounds(8, 156, 182, 24), "Default Colors",
                                 [this](TObject* S) { DefaultColorsClick(S); });
  // Recalculate tests for index 1, the interquartile choice, so the order of the two items
  // matters.
  RGColorScale = demo::MakeRadioGroup(this, PanelLeft, "Color Coding", Bounds(6, 196, 200, 62),
                                      {"Min/Max", "Interquartil Distance"}, 1,
                                      [this](TObject*) { ChangeNeedsRecalc(); });
  // The order must match TKnnWMode, because Recalculate casts the item index to it.
  RGWeighting = demo::MakeRadioGroup(this, PanelLeft, "Weighting", Bounds(6, 264, 200, 80),
                                     {"Gaussian", "Average", "Median"}, 1,
                                     [this](TObject* S) { RGWeightingClick(S); });
  NIOResol = MakeNumIO(Bounds(6, 352, 200, 22), "Resolution", itDynamic, 1, 250, "30");
  NIONumNb = MakeNumIO(Bounds(6, 380, 200, 22), "# Neighbors", itInt, 1, 1000, "5");
  NIOSmooth = MakeNumIO(Bounds(6, 408, 200, 22), "Smoothing", itDynamic, 0, 10, "1.5", &LblSmooth);
}

void TFrmDataVis::CreatePages() {
  PageControl1 = new TPageControl(this);
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto sheet = [this](const char* Caption) {
    auto* s = new TTabSheet(this);
    s->SetPageControl(PageControl1);
    s->SetCaption(Caption);
    return s;
  };
  TSData = sheet("Data Input");
  TSMap = sheet("Color Map");
  TS3D = sheet("3D Plot");
  auto* bottom = demo::MakePanel(this, TSData, alBottom, 36);
  BButLoadData = MakeButton(bottom, Bounds(8, 6, 150, 24), "Load Data from Disk",
                            [this](TObject* S) { LoadDataClick(S); });
  CBoxEditDataAllowed = demo::MakeCheckBox(this, bottom, "allow manual editing of the data",
                                           Bounds(170, 8, 260, 20), false,
                                           [this](TObject* S) { CBoxEditDataAllowedClick(S); });
  TEData = new TNTabEd(this);
  TEData->SetParent(TSData);
  TEData->SetAlign(alClient);
  TEData->SetNrOfColumns(3);
  // Without goEditing the table is read-only, in step with the unchecked box above;
  // CBoxEditDataAllowedClick adds and removes that option.
  TEData->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                  goRangeSelect});
  TEData->OnChange = [this](TObject* S) { TEDataChange(S); };
  CreateMapPage();
  Create3DPage();
  PageControl1->SetActivePage(TS3D);
}

void TFrmDataVis::CreateMapPage() {
  auto* right = demo::MakePanel(this, TSMap, alRight, 0);
  right->SetWidth(140);
  NLXCoord = MakeNumLab(right, Bounds(6, 10, 128, 22), "X:", 5, 0);
  NLYCoord = MakeNumLab(right, Bounds(6, 36, 128, 22), "Y:", 5, 0);
  NLZCoord = MakeNumLab(right, Bounds(6, 62, 128, 22), "Z:", 5, 0);
  // Replaces the fixed-point display that MakeNumLab sets, as the size of loaded coordinates is
  // not known beforehand.
  for (TNumLab* n : {NLXCoord, NLYCoord, NLZCoord}) n->SetDisplayType(dtFloat);
  CBoxShowData = demo::MakeCheckBox(this, right, "Show Data", Bounds(6, 92, 120, 20), true,
                                    [this](TObject* S) { CBoxShowDataClick(S); });
  // Covered by the client-aligned chart created next; it comes into view when SetDisplaysVisible
  // hides the chart. The 3D page uses the same arrangement.
  auto* l = new TLabel(this);
  l->SetParent(TSMap);
  l->SetBounds(40, 40, 200, 17);
  l->SetCaption("Recalculation required");
  RCCPlot = new TRChart(this);
  RCCPlot->SetParent(TSMap);
  RCCPlot->SetAlign(alClient);
  RCCPlot->SetMarginRight(14);
  RCCPlot->SetMarginTop(20);
  RCCPlot->SetMarginBottom(40);
  RCCPlot->SetMouseAction(maNone);
  RCCPlot->OnMouseMoveInChart = [this](TObject* S, bool In, TShiftState Sh, double X, double Y) {
    RCCPlotMouseMoveInChart(S, In, Sh, X, Y);
  };
}

void TFrmDataVis::Create3DPage() {
  popMenPlot3D = new TPopupMenu(this);
  const struct {
    const char* Caption;
    TMouseActMode Mode;
  } modes[] = {{"Rotate", maRotate},         {"Pan", maPan},
               {"Zoom", maZoom},             {"Rotate and Zoom", maRotAndZoom},
               {"Rot X Only", maRotXOnly},   {"Rot Z Only", maRotZOnly}};
  for (const auto& m : modes) {
    auto* item = new TMenuItem(this);
    item->SetCaption(m.Caption);
    // Copied into the callback by value, since the table of modes ends with this function. Plot3D1
    // is reached through the form and may therefore be created further down.
    const TMouseActMode mode = m.Mode;
    item->OnClick = [this, mode](TObject*) { Plot3D1->SetMouseAction(mode); };
    popMenPlot3D->Items()->Add(item);
  }
  auto* right = demo::MakePanel(this, TS3D, alRight, 0);
  right->SetWidth(150);
  NLabZ = MakeNumLab(right, Bounds(6, 8, 138, 22), "Angle Z:", 0, 160);
  // The start positions of the bars repeat the label values and the view angles given to Plot3D1
  // below and in SBResetClick; change them together.
  ScrBarAngleZ = demo::MakeScrollBar(this, right, Bounds(6, 32, 138, 17), 0, 360, 160,
                                     [this](TObject* S) { ScrBarAngleZChange(S); });
  NLabX = MakeNumLab(right, Bounds(6, 56, 138, 22), "Angle X:", 0, 75);
  ScrBarAngleX = demo::MakeScrollBar(this, right, Bounds(6, 80, 138, 17), 0, 90, 75,
                                     [this](TObject* S) { ScrBarAngleXChange(S); });
  NLabMag = MakeNumLab(right, Bounds(6, 104, 138, 22), "Size", 2, 1);
  // The bar counts hundredths, so 0 to 200 stands for a magnification of 0 to 2.
  ScrBarMagnif = demo::MakeScrollBar(this, right, Bounds(6, 128, 138, 17), 0, 200, 100,
                                     [this](TObject* S) { ScrBarMagnifChange(S); });
  NLabZScale = MakeNumLab(right, Bounds(6, 152, 138, 22), "Z Scale", 2, 0.4);
  ScrBarSclZ = demo::MakeScrollBar(this, right, Bounds(6, 176, 138, 17), 10, 100, 40,
                                   [this](TObject* S) { ScrBarSclZChange(S); });
  auto* l = new TLabel(this);
  l->SetParent(right);
  l->SetBounds(6, 202, 138, 17);
  l->SetCaption("Color of Mesh");
  CSelGrid = new TColSel(this);
  CSelGrid->SetParent(right);
  CSelGrid->SetBounds(6, 220, 138, 22);
  CSelGrid->SetSelColor(clBlack);
  CSelGrid->OnChange = [this](TObject* S) { CSelGridChange(S); };
  CBoxMesh = demo::MakeCheckBox(this, right, "Visible Mesh", Bounds(6, 248, 138, 20), true,
                                [this](TObject* S) { CBoxMeshClick(S); });
  SBReset = MakeButton(right, Bounds(6, 276, 138, 25), "Default Setup",
                       [this](TObject* S) { SBResetClick(S); });
  auto* hint = new TLabel(this);
  hint->SetParent(TS3D);
  hint->SetBounds(40, 40, 200, 17);
  hint->SetCaption("Recalculation required");

  Plot3D1 = new TPlot3D(this);
  // Holds painting back until the last property is set, which saves a redraw for each of them.
  Plot3D1->SetSuppressPaint(true);
  Plot3D1->SetParent(TS3D);
  Plot3D1->SetAlign(alClient);
  Plot3D1->SetCursor(crHandPoint);
  Plot3D1->SetPopupMenu(popMenPlot3D);
  Plot3D1->SetAutoCenter(true);
  Plot3D1->SetBoundBoxStyle(bbFaces);
  Plot3D1->SetColorBakGnd(clBtnFace);
  Plot3D1->SetColorFrame(clGray);
  Plot3D1->SetColorCubeHidLin(clSilver);
  Plot3D1->SetColorCubeFaceLow(0xF7EADF);
  Plot3D1->SetColorCubeFaceHigh(0xFBF5EE);
  Plot3D1->SetColorMesh(clMaroon);
  Plot3D1->SetColorCodingMode(ccmThreeColors);
  Plot3D1->SetColorScheme(csBWG);
  Plot3D1->SetFrameStyle(fsNone);
  Plot3D1->SetColorScaleHigh(0.2);
  Plot3D1->SetViewAngleX(75);
  Plot3D1->SetViewAngleZ(160);
  Plot3D1->OnMouseAction = [this](TObject* S, int& CX, int& CY, double& AX, double& AZ,
                                  double& M, TShiftState Sh) {
    Plot3D1MouseAction(S, CX, CY, AX, AZ, M, Sh);
  };
  Plot3D1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Plot3D1MouseUp(S, B, Sh, X, Y);
  };
  Plot3D1->OnBeforeDrawScaleLabel = [this](TObject* S, TCanvas* C, TP3ScaleKind K,
                                           std::string& T, int X, int Y) {
    Plot3D1BeforeDrawScaleLabel(S, C, K, T, X, Y);
  };
  Plot3D1->SetSuppressPaint(false);
}

// ---------------------------------------------------------------------------------------------
// Recalculation

// The field takes 0 whatever its range; a grid step or a neighbour count of 0 has no meaning.
static int AtLeastLowEnd(const TNumIO* Field) {
  // Raises the value to the low end of the field, at least 1, then limits it to the high end and
  // rounds: in the resolution field 0 gives 1, 30.4 gives 30 and 1000 gives 250.
  const double v = std::max(Field->Value(), std::max(Field->RangeLow(), 1.0));
  return static_cast<int>(std::lround(std::min(v, std::max(Field->RangeHigh(), 1.0))));
}

int TFrmDataVis::Resolution() const { return AtLeastLowEnd(NIOResol); }

int TFrmDataVis::Neighbours() const { return AtLeastLowEnd(NIONumNb); }

TColor TFrmDataVis::ColorOfValue(double v) const {
  const double lo = RCColCode->Scale1X()->RangeLow(), hi = RCColCode->Scale1X()->RangeHigh();
  // Values beyond the bar take its end colours, which happens regularly when the bar spans only
  // the interquartile range.
  v = std::clamp(v, lo, hi);
  // Position on the bar from 0 to 1, with the middle colour for an empty range. On a bar from 0 to
  // 2 the value 0.5 gives 0.25, which is halfway from the low to the middle colour.
  const double t = hi > lo ? (v - lo) / (hi - lo) : 0.5;
  if (t >= 0.5) return Blend(CSMid->SelColor(), CSHigh->SelColor(), 2 * (t - 0.5));
  return Blend(CSLow->SelColor(), CSMid->SelColor(), 2 * t);
}

void TFrmDataVis::Recalculate() {
  NLXCoord->SetLeftText(TEData->ColName(ColX));
  NLYCoord->SetLeftText(TEData->ColName(ColY));
  NLZCoord->SetLeftText(TEData->ColName(ColZ));
  // Read once, so that the grid size, the steps and the loops agree even if the field changes
  // while messages are processed.
  const int R = Resolution();
  const TCursor saved = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
  // Lets waiting messages through before the long calculation begins.
  Application().ProcessMessages();
  RCCPlot->ClearItems();

  TDataTable* t = TEData->DataTable();
  const int n = TEData->NrOfRows();
  TMatrix cells(nullptr);
  // Column first, row second, both from 1. The chosen table columns land in fixed places: x in 1,
  // y in 2, z in 3.
  cells.Resize(3, n);
  for (int r = 1; r <= n; ++r) {
    cells.SetVal(1, r, t->Elem(ColX, r));
    cells.SetVal(2, r, t->Elem(ColY, r));
    cells.SetVal(3, r, t->Elem(ColZ, r));
  }
  cells.MinMax(1, 1, 1, n, MinX, MaxX);
  cells.MinMax(2, 1, 2, n, MinY, MaxY);
  cells.MinMax(3, 1, 3, n, MinZ, MaxZ);
  double q1 = 0, med = 0, q3 = 0;
  cells.Quartiles(3, 1, 3, n, q1, med, q3);
  // Equal extremes would give a range of no width and a division by 0 later: if every x is 5, the
  // range becomes 4.9 to 5.1.
  for (auto [lo, hi] : {std::pair<double*, double*>{&MinX, &MaxX}, {&MinY, &MaxY}, {&MinZ, &MaxZ}})
    if (*lo == *hi) {
      *lo -= 0.1;
      *hi += 0.1;
    }

  const double xs = MaxX - MinX, ys = MaxY - MinY;
  // Adds 2 percent on each side, so that points at the extremes stay clear of the frame: 0 to 100
  // becomes -2 to 102.
  RCCPlot->SetRange(1, MinX - 0.02 * xs, MinY - 0.02 * ys, MaxX + 0.02 * xs, MaxY + 0.02 * ys);
  double barLo = MinZ, barHi = MaxZ;
  if (RGColorScale->ItemIndex() == 1) {
    // More than half the values alike leave no spread: widen as equal extremes are.
    const double iqr = std::abs(q3 - q1) > 0 ? std::abs(q3 - q1) : 0.1;
    // One interquartile distance either side of the median: quartiles 0.5 and 1.5 with a median of
    // 1 give a bar from 0 to 2. Outliers then no longer stretch the colours.
    barLo = med - iqr;
    barHi = med + iqr;
  }
  // Must precede the calls of ColorOfValue below, which take their scale from this range.
  RCColCode->SetRange(1, barLo, 0, barHi, 1);
  const double xLow = RCCPlot->Scale1X()->RangeLow(), yLow = RCCPlot->Scale1Y()->RangeLow();
  // The steps cover the widened map range, not just the data; node q lies at xLow + q * dx, so the
  // last one falls on the right edge.
  const double dx = (RCCPlot->Scale1X()->RangeHigh() - xLow) / R;
  const double dy = (RCCPlot->Scale1Y()->RangeHigh() - yLow) / R;

  TMatrix D(nullptr);
  D.Resize(2, n);
  TVector targets(nullptr), means(nullptr), sds(nullptr), query(nullptr);
  targets.Resize(n);
  for (int r = 1; r <= n; ++r) {
    D.SetVal(1, r, cells.Elem(1, r));
    D.SetVal(2, r, cells.Elem(2, r));
    targets.SetVal(r, cells.Elem(3, r));
  }
  means.Resize(2);
  sds.Resize(2);
  // Brings x and y to a common spread, so that neither dominates the distances because of its
  // unit. The means and deviations are kept to convert each query point in the same way.
  D.StandardizeColumns(&means, &sds);
  // A column of equal values has a deviation of 0, by which the query would be divided; 1 leaves
  // its difference unscaled.
  for (int i = 1; i <= 2; ++i)
    if (sds.Elem(i) == 0) sds.SetVal(i, 1);
  query.Resize(2);

  // Until the loop ends the colour bar serves as a progress bar; RedrawColorBar gives it back its
  // labels and caption.
  RCColCode->SetDataColor(clBlue);
  RCColCode->SetFillColor(clBlue);
  RCColCode->ClearItems();
  RCColCode->Scale1X()->SetLabelType(ftNoFigs);
  RCColCode->Scale1X()->SetCaption("... interpolating 3D values");
  RCCPlot->SetClassDefault(0);

  Plot3D1->SetSuppressPaint(true);
  // The surface gets the colours at the two ends and the middle of the bar, which are the three
  // selected ones.
  Plot3D1->SetColorLow(ColorOfValue(barLo));
  Plot3D1->SetColorMid(ColorOfValue((barLo + barHi) / 2));
  Plot3D1->SetColorHigh(ColorOfValue(barHi));
  Plot3D1->GridMat()->Resize(R, R);
  const int k = std::min(Neighbours(), n);  // no more neighbours than points
  // With no item selected, index -1 is taken as the first mode.
  const auto mode = static_cast<TKnnWMode>(std::clamp(RGWeighting->ItemIndex(), 0, 2));
  const double smooth = NIOSmooth->Value();
  const double barSpan = barHi - barLo;
  for (int q = 1; q <= R; ++q) {
    // One slice of progress per grid column: with 30 columns on a bar from 0 to 3 the first covers
    // 0 to 0.1.
    RCColCode->AddRectangle(barLo + (q - 1) * barSpan / R, 0, barLo + q * barSpan / R, 1);
    RCColCode->ShowItems();
    // Without this the progress bar would not be painted before the loops are done.
    Application().ProcessMessages();
    for (int s = 1; s <= R; ++s) {
      const double x = xLow + q * dx, y = yLow + s * dy;
      // The query must pass through the same standardisation as the data points, or the distances
      // would mix two scales.
      query.SetVal(1, (x - means.Elem(1)) / sds.Elem(1));
      query.SetVal(2, (y - means.Elem(2)) / sds.Elem(2));
      double z = 0, meanDist = 0;
      EstimateByKNN(&D, &targets, k, mode, smooth, &query, z, meanDist);
      const TColor c = ColorOfValue(z);
      RCCPlot->SetDataColor(c);
      RCCPlot->SetFillColor(c);
      // Tags are whole numbers, so z is stored in thousandths: 1.5169 becomes 1517, which the
      // mouse handler shows as 1.517.
      RCCPlot->SetItemTag(static_cast<int>(std::lround(z * 1000)));
      // Reaches one step to either side of the node; rectangles added later paint over the
      // overlap, so neighbours leave no gap.
      RCCPlot->AddRectangle(xLow + (q - 1) * dx, yLow + (s - 1) * dy, xLow + (q + 1) * dx,
                            yLow + (s + 1) * dy);
      // Reverses x: with 30 columns, q = 1 goes to column 30 and q = 30 to column 1.
      Plot3D1->GridMat()->SetVal(R - q + 1, s, z);
    }
  }
  // Keeps items added later, such as the data marks, from carrying the z of the last grid node.
  RCCPlot->SetItemTag(0);
  // The grid's columns run against x, so the plot's x range runs from maxX down to minX.
  Plot3D1->SetRange(MaxX, MinX, MinY, MaxY, MinZ, MaxZ);
  // Needs the range set just above and the new MinZ and MaxZ: it reads x and y back and replaces z
  // only.
  ApplyZScale();
  Plot3D1->SetColorScaleLow(MinZ);
  Plot3D1->SetColorScaleHigh(MaxZ);
  Plot3D1->SetSuppressPaint(false);

  RCCPlot->RemoveItemsOfClass(kDataClass);
  // Added after the rectangles, so that the marks lie on top of the map.
  if (CBoxShowData->Checked()) ShowDataPoints();
  RCCPlot->Scale1X()->SetCaption(TEData->ColName(ColX));
  RCCPlot->Scale1Y()->SetCaption(TEData->ColName(ColY));
  RCCPlot->ShowItems();
  Screen().SetCursor(saved);
}

void TFrmDataVis::ShowDataPoints() {
  TDataTable* t = TEData->DataTable();
  const uint8_t cls = RCCPlot->ClassDefault();
  // New items take the default class, so it is switched for the marks and put back afterwards.
  RCCPlot->SetClassDefault(kDataClass);
  RCCPlot->SetDataColor(clBlack);
  for (int r = 1; r <= TEData->NrOfRows(); ++r) RCCPlot->AddMark(t->Elem(ColX, r), t->Elem(ColY, r), 7);
  RCCPlot->SetClassDefault(cls);
}

void TFrmDataVis::RedrawColorBar() {
  RCColCode->ClearItems();
  // Undoes the hidden figures that Recalculate set for the progress display.
  RCColCode->Scale1X()->SetLabelType(ftNum);
  RCColCode->Scale1X()->SetCaption(TEData->ColName(ColZ));
  RCColCode->SetCaption("Color Coding");
  // The 500 lines lie a 500th of the bar apart; the extra width closes the gaps on a plot wider
  // than 500 pixels.
  RCColCode->SetLineWidth(3);
  const double lo = RCColCode->Scale1X()->RangeLow();
  const double a = (RCColCode->Scale1X()->RangeHigh() - lo) / 500;
  const TColor low = CSLow->SelColor(), mid = CSMid->SelColor(), high = CSHigh->SelColor();
  for (int i = 1; i <= 250; ++i) {
    // The blend runs from 0 to 249 / 250, and the next loop starts at the middle of the bar with
    // the pure middle colour.
    RCColCode->SetDataColor(Blend(low, mid, (i - 1) * 2.0 / 500));
    const double x = lo + (i - 1) * a;
    RCColCode->AddLine(x, 0, x, 1);
  }
  for (int i = 1; i <= 250; ++i) {
    RCColCode->SetDataColor(Blend(mid, high, (i - 1) * 2.0 / 500));
    const double x = lo + (i + 249) * a;
    RCColCode->AddLine(x, 0, x, 1);
  }
  RCColCode->SetLineWidth(1);
  RCColCode->ShowItems();
}

void TFrmDataVis::ApplyZScale() {
  // Keeps the divisor below above 0.
  const int p = std::max(ScrBarSclZ->Position(), 1);
  NLabZScale->SetValue(p / 100.0);
  // Widens the z range about its centre instead of scaling the data: for z from 0 to 2 at 40
  // percent, c = 1 and d = 2.5 give -1.5 to 3.5, so the surface fills 40 percent of the height.
  // Starting from MinZ and MaxZ keeps repeated calls from adding up.
  const double c = (MaxZ + MinZ) / 2, d = (MaxZ - MinZ) / 2 * 100 / p;
  Plot3D1->SetRange(Plot3D1->RangeXLow(), Plot3D1->RangeXHigh(), Plot3D1->RangeYLow(),
                    Plot3D1->RangeYHigh(), c - d, c + d);
}

void TFrmDataVis::SetDisplaysVisible(bool Value) {
  Plot3D1->SetVisible(Value);
  RCCPlot->SetVisible(Value);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFrmDataVis::FormShow(TObject*) {
  ColX = 1;
  ColY = 2;
  ColZ = 3;
  NLXCoord->SetLeftText(TEData->ColName(ColX));
  NLYCoord->SetLeftText(TEData->ColName(ColY));
  NLZCoord->SetLeftText(TEData->ColName(ColZ));
  CSLow->SetSelColor(0xFF8080);
  CSMid->SetSelColor(0x80FF80);
  CSHigh->SetSelColor(0x8080FF);
  TEData->SetPopupMaskData(0);
  BButExecute->SetEnabled(false);
  TEData->SetNrOfRows(kBuiltInRows);
  // The table takes column before row and counts from 1, the array takes row before column and
  // counts from 0.
  for (int r = 1; r <= kBuiltInRows; ++r)
    for (int c = 1; c <= 3; ++c) TEData->SetElem(c, r, kBuiltInData[r - 1][c - 1]);
  // Called directly, so the first result appears whether or not automatic recalculation is
  // checked.
  BButExecuteClick(nullptr);
}

void TFrmDataVis::FormResize(TObject*) {
  if (Plot3D1 == nullptr) return;
  Plot3D1->SetCentX(Plot3D1->Width() / 2 - 20);
  Plot3D1->SetCentY(Plot3D1->Height() / 2);
}

void TFrmDataVis::BButExecuteClick(TObject*) {
  // Sets the range of the bar that RedrawColorBar reads, so the order of the two calls is fixed.
  Recalculate();
  RedrawColorBar();
  // The data page shows no result, so the view moves on to the map; the other two pages stay as
  // they are.
  if (PageControl1->ActivePage() == TSData) PageControl1->SetActivePage(TSMap);
  SetDisplaysVisible(true);
  BButExecute->SetEnabled(false);
}

void TFrmDataVis::ChangeNeedsRecalc() {
  if (CBoxAutoCalc->Checked()) {
    BButExecuteClick(nullptr);
  } else {
    // Hides results that no longer fit the settings and offers the button instead.
    SetDisplaysVisible(false);
    BButExecute->SetEnabled(true);
  }
}

void TFrmDataVis::RGWeightingClick(TObject*) {
  // The smoothing field is open only for Gaussian weighting, item 0.
  const bool gauss = RGWeighting->ItemIndex() == 0;
  LblSmooth->SetEnabled(gauss);
  NIOSmooth->SetEnabled(gauss);
  ChangeNeedsRecalc();
}

void TFrmDataVis::TEDataChange(TObject*) {
  SetDisplaysVisible(false);
  BButExecute->SetEnabled(true);
}

void TFrmDataVis::ColorButtonClick(TColSel* Target) {
  ColorDialog1->SetColor(Target->SelColor());
  if (!ColorDialog1->Execute()) return;
  Target->SetSelColor(ColorDialog1->Color());
  ChangeNeedsRecalc();
}

void TFrmDataVis::DefaultColorsClick(TObject*) {
  CSLow->SetSelColor(0xFF8080);
  CSMid->SetSelColor(0x80FF80);
  CSHigh->SetSelColor(0x8080FF);
  ChangeNeedsRecalc();
}

void TFrmDataVis::GrayColorsClick(TObject*) {
  CSLow->SetSelColor(clBlack);
  CSMid->SetSelColor(clSilver);
  CSHigh->SetSelColor(clWhite);
  ChangeNeedsRecalc();
}

void TFrmDataVis::StoreColorsClick(TObject*) {
  SDiag->SetFilter(kColorFilter);
  if (!SDiag->Execute()) return;
  std::string name = SDiag->FileName();
  const size_t dot = name.find_last_of('.'), slash = name.find_last_of('/');
  // A dot counts as the start of an extension only after the last slash: /a.b/set keeps its folder
  // and becomes /a.b/set.cpc, while set.txt becomes set.cpc.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  name += ".cpc";
  // The same order and decimal form that ParseColorFile expects; three lines of at most ten digits
  // stay far below its limit of 256 bytes.
  const std::string text = std::to_string(CSLow->SelColor()) + "\r\n" +
                           std::to_string(CSMid->SelColor()) + "\r\n" +
                           std::to_string(CSHigh->SelColor()) + "\r\n";
  SaveFileSafely(name, [&](TStream& S) { S.WriteBuffer(text.data(), static_cast<int>(text.size())); });
}

void TFrmDataVis::LoadColorsClick(TObject*) {
  ODiag->SetFilter(kColorFilter);
  if (!ODiag->Execute()) return;
  std::ifstream in(ODiag->FileName(), std::ios::binary);
  if (!in) throw EInOutError("File not found: " + ODiag->FileName(), 2);
  std::string text(kMaxColorFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file fills only part of the buffer; the rest is cut off before parsing.
  text.resize(static_cast<size_t>(in.gcount()));
  TColor low = 0, mid = 0, high = 0;
  if (!ParseColorFile(text, low, mid, high))
    throw EInOutError("Invalid numeric format in " + ODiag->FileName(), 106);
  // Reached only with three valid numbers, so a bad file raises the error and leaves the selectors
  // as they were.
  CSLow->SetSelColor(low);
  CSMid->SetSelColor(mid);
  CSHigh->SetSelColor(high);
  ChangeNeedsRecalc();
}

void TFrmDataVis::LoadDataClick(TObject*) {
  ODiag->SetFilter(kDataFilter);
  if (!ODiag->Execute()) return;
  TEData->SuppressPaint(true);
  TEData->DataTable()->ImportASC(ODiag->FileName());
  TEData->SuppressPaint(false);
  ChangeNeedsRecalc();
}

void TFrmDataVis::CBoxEditDataAllowedClick(TObject*) {
  // Changes a single option in a copy of the current set, so the grid lines and range selection
  // are kept.
  TGridOptions o = TEData->Options();
  if (CBoxEditDataAllowed->Checked()) o.Include(goEditing);
  else o.Exclude(goEditing);
  TEData->SetOptions(o);
}

void TFrmDataVis::CBoxShowDataClick(TObject*) {
  // Only the marks are exchanged; the map's rectangles belong to another class, so no new
  // interpolation is needed.
  RCCPlot->RemoveItemsOfClass(kDataClass);
  if (CBoxShowData->Checked()) ShowDataPoints();
  RCCPlot->ShowItems();
}

void TFrmDataVis::RCCPlotMouseMoveInChart(TObject*, bool, TShiftState, double X, double Y) {
  NLXCoord->SetValue(X);
  NLYCoord->SetValue(Y);
  double dist = 0;
  // Restricted to rectangles, so that a data mark near the mouse cannot be found in place of the
  // map cell holding z.
  const int i = RCCPlot->FindNearestItem(X, Y, ikRect, 255, dist);
  // Without a rectangle to read, Z keeps its last value while X and Y follow the mouse.
  if (i < 0) return;
  TChartItem it;
  RCCPlot->GetItem(i, it);
  NLZCoord->SetValue(it.Tag / 1000.0);
}

void TFrmDataVis::ScrBarAngleXChange(TObject*) {
  Plot3D1->SetViewAngleX(ScrBarAngleX->Position());
  NLabX->SetValue(ScrBarAngleX->Position());
}

void TFrmDataVis::ScrBarAngleZChange(TObject*) {
  Plot3D1->SetViewAngleZ(ScrBarAngleZ->Position());
  NLabZ->SetValue(ScrBarAngleZ->Position());
}

void TFrmDataVis::ScrBarMagnifChange(TObject*) {
  Plot3D1->SetMagnification(ScrBarMagnif->Position() / 100.0);
  NLabMag->SetValue(ScrBarMagnif->Position() / 100.0);
}

void TFrmDataVis::ScrBarSclZChange(TObject*) { ApplyZScale(); }

void TFrmDataVis::CSelGridChange(TObject*) { Plot3D1->SetColorMesh(CSelGrid->SelColor()); }

void TFrmDataVis::CBoxMeshClick(TObject*) {
  Plot3D1->SetMeshVisible(CBoxMesh->Checked());
  // The mesh colour can be chosen only while the mesh is drawn.
  CSelGrid->SetEnabled(CBoxMesh->Checked());
}

void TFrmDataVis::Plot3D1MouseAction(TObject*, int&, int&, double& RotXAngle, double& RotZAngle,
                                     double& Magnification, TShiftState) {
  // During a drag only the labels follow; they hold the values until Plot3D1MouseUp passes them to
  // the scroll bars.
  NLabX->SetValue(RotXAngle);
  NLabZ->SetValue(RotZAngle);
  NLabMag->SetValue(Magnification);
}

void TFrmDataVis::Plot3D1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // The bars hold whole numbers: an angle of 74.6 becomes 75, a magnification of 1.234 becomes
  // 123.
  ScrBarAngleZ->SetPosition(static_cast<int>(std::lround(NLabZ->Value())));
  ScrBarAngleX->SetPosition(static_cast<int>(std::lround(NLabX->Value())));
  ScrBarMagnif->SetPosition(static_cast<int>(std::lround(100 * NLabMag->Value())));
}

void TFrmDataVis::Plot3D1BeforeDrawScaleLabel(TObject*, TCanvas*, TP3ScaleKind,
                                              std::string& CurrentTickLabel, int, int) {
  // Applies to the labels of every axis, since the scale kind is ignored.
  CurrentTickLabel += " m";
}

void TFrmDataVis::SBResetClick(TObject*) {
  // Only the bars are moved here; their change handlers pass the values on to the plot and the
  // labels. Painting is held back so that the four changes show together.
  Plot3D1->SetSuppressPaint(true);
  ScrBarAngleZ->SetPosition(160);
  ScrBarAngleX->SetPosition(75);
  ScrBarMagnif->SetPosition(100);
  ScrBarSclZ->SetPosition(40);
  Plot3D1->SetSuppressPaint(false);
}

void TFrmDataVis::BButExitClick(TObject*) { Close(); }

}  // namespace quor::surfacefit_demo
