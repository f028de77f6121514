// The filled polygon demo's main form: a polygon in chart units drawn onto the chart's canvas
// by its render events, below or on top of a curve held as drawing items; it follows panning
// and zooming since it is converted to pixels at every rendering.
#pragma once

#include "chart/Quor_rchart.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace quor::polygon_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TRChart* RChart1;
  TPanel* Panel1;
  TBitBtn* BButExit;
  TRadioGroup* RadioGroup1;
  TRadioGroup* RGzPos;

  void FormShow(TObject* Sender);
  void RChart1BeforeRenderData(TObject* Sender, TCanvas* Canvas, int Top, int Left);
  void RChart1DataRendered(TObject* Sender, TCanvas* Canvas, int Top, int Left);
  void RGzPosClick(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateControls();
  void DrawPolygon(TCanvas* Canvas, int Top, int Left);
};

}  // namespace quor::polygon_demo
