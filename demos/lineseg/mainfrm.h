// The straight-line demo's main form: line 1 through P1 and P2, its normal through P3 and a red
// line through P4 at the scroll bar's angle, with their intersections. The mouse drags the four
// control points; numeric labels show the intersection I1 and the red line's direction.
#pragma once

#include <array>

#include "base/Quor_quorbase.h"
#include "chart/Quor_rchart.h"
#include "controls/Quor_NumLab.h"
#include "math/Quor_lineseg.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::lineseg {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TRChart* RC1;
  TPanel* Panel1;
  TLabel* Label1;
  TNumLab* NLabX;
  TNumLab* NLabY;
  TLabel* Label2;
  TNumLab* NLabDist;
  TScrollBar* SBarAngle;
  TMemo* Memo1;
  TBitBtn* BButExit;
  TLineseg* L1;
  TLineseg* L2;
  TLineseg* L3;

  // The control points P1 .. P4 (index 0 .. 3).
  std::array<TPointDouble, 4> P{};

  void FormShow(TObject* Sender);
  void SBarAngleChange(TObject* Sender);
  void RC1MouseMoveInChart(TObject* Sender, bool InChart, TShiftState Shift, double X, double Y);
  void BButExitClick(TObject* Sender);

 private:
  void CreateControls();
  void CreatePanelControls();
  TNumLab* MakeNumLab(TRect R, int Decimals, const std::string& LeftText);
  void SetUpChart();
  double Angle() const { return SBarAngle->Position() / 1000.0; }
  void SetLines();
  void Redraw();
  void DrawClipped(TLineseg* L, TColor Color);
  void MarkIntersection(const TLineseg* A, const TLineseg* B, const char* Text);
};

}  // namespace quor::lineseg
