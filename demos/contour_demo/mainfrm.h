// The contour plot demo's main form: the plot CP1 samples one of four test functions at its
// pivots, with the colour scale ColScl beside it; radio groups choose function, plot type,
// colour map, pivot resolution and mouse action, scroll bars the iso range and distance.
#pragma once

#include <cstdint>

#include "chart/Quor_ColorScale.h"
#include "chart/Quor_contour.h"
#include "controls/Quor_NumLab.h"
#include "controls/Quor_ProgBar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::contour_demo {

// z(x, y) of the test function Item (0 .. 3); any other item leaves z as it is.
void TestFunction(int Item, double x, double y, double& z);

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TPanel* Panel1;
  TRadioGroup* RGMouseAction;
  TSpeedButton* SpeedButton1;
  TRadioGroup* RadioGroup1;
  TRadioGroup* RGPivotNum;
  TRadioGroup* RGColorMap;
  TRadioGroup* RGFunction;
  TProgBar* PBar1;
  TNumLab* NLabIsoDist;
  TScrollBar* SBarIsoDist;
  TContourPlot* CP1;
  TPanel* Panel2;
  TColorScale* ColScl;
  TPanel* Panel3;
  TNumLab* NLabHighCol;
  TScrollBar* SBarIsoHigh;
  TPanel* Panel4;
  TNumLab* NLabLowCol;
  TScrollBar* SBarIsoStart;

  void FormShow(TObject* Sender);
  void CP1EstimateZVal(TObject* Sender, double x, double y, int pivx, int pivy, double& z,
                       uint8_t& Mask);
  void CP1Progress(TObject* Sender, int PercentDone);
  void RadioGroup1Click(TObject* Sender);
  void RGColorMapClick(TObject* Sender);
  void RGPivotNumClick(TObject* Sender);
  void RGFunctionClick(TObject* Sender);
  void SBarIsoStartChange(TObject* Sender);
  void SBarIsoHighChange(TObject* Sender);
  void SBarIsoDistChange(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void RGMouseActionClick(TObject* Sender);

 private:
  void CreateTopPanel();
  void CreateIsoPanel();
  void CreateProgBar();
  void CreatePlot();
  void SetUpScales();
  void CreateColorScale();
  TRadioGroup* MakeGroup(TRect R, const char* Caption, std::initializer_list<const char*> Items,
                         int Columns, int Selected, TNotifyEvent OnClick);
  TNumLab* MakeNumLab(TWinControl* Parent, TRect R, const char* LeftText, int LeftSpace,
                      double Value);
  TScrollBar* MakeScrollBar(TWinControl* Parent, TRect R, int Min, int Max, int Position,
                            TNotifyEvent OnChange);
};

}  // namespace quor::contour_demo
