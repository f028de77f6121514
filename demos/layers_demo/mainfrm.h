// The chart layers demo's main form: a growing sine wave in layer 1 and a Lissajous figure in
// layer 2 of one chart, each with its own axes; check boxes choose the layers the mouse moves,
// radio groups the mouse action, the layout of the axes and the grid's layer.
#pragma once

#include "chart/Quor_rchart.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::layers_demo {

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TRChart* RC1;
  TPanel* Panel1;
  TBitBtn* BButExit;
  TBitBtn* BButZoom11;
  TCheckBox* CBoxMouseAffectsLayer1;
  TCheckBox* CBoxMouseAffectsLayer2;
  TRadioGroup* RGMouseAction;
  TRadioGroup* RGLayout;
  TRadioGroup* RGGrid;

  void FormShow(TObject* Sender);
  void CBoxMouseAffectsLayer1Click(TObject* Sender);
  void CBoxMouseAffectsLayer2Click(TObject* Sender);
  void RGLayoutClick(TObject* Sender);
  void RGMouseActionClick(TObject* Sender);
  void RGGridClick(TObject* Sender);
  void BButZoom11Click(TObject* Sender);
  void BButExitClick(TObject* Sender);

 private:
  void CreateControls();
  void SetUpChart();
};

}  // namespace quor::layers_demo
