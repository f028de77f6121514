// The shared chart data demo's main form: one noisy signal held by the upper chart and shown by
// the two lower charts through data sharing; the cross-hair pairs of the upper chart mark the x
// ranges of the lower ones, in both directions. A scroll bar sets the noise.
#pragma once

#include "chart/Quor_rchart.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::sharedscale_demo {

class TFrmShared : public TForm {
 public:
  explicit TFrmShared(TComponent* AOwner);

  TPanel* Panel1;
  TBitBtn* Exit;
  TLabel* Label1;
  TScrollBar* SBNoise;
  TPanel* Panel2;
  TRChart* RChart1;
  TPanel* Panel3;
  TRChart* RChart2;
  TSplitter* Splitter1;
  TRChart* RChart3;

  void FormShow(TObject* Sender);
  void RChart1CrossHairMove(TObject* Sender, TCrossHair* WhichCrossHair);
  void RChart2ZoomPan(TObject* Sender);
  void RChart3ZoomPan(TObject* Sender);
  void SBNoiseChange(TObject* Sender);
  void ExitClick(TObject* Sender);

 private:
  void CreateControls();
  void SetUpCharts();
  TRChart* MakeChart(TWinControl* Parent, TAlign Align);
  void ComputeSignal();
};

}  // namespace quor::sharedscale_demo
