// The Smith chart demo's main form: the chart MySc with 27 measured points of S11, numeric
// labels for the cross-hair as reflection coefficient and normalised impedance, buttons to add
// and remove text labels, the mouse action, a zoom bar and a pop-up menu copying the chart.
#pragma once

#include "chart/Quor_smithchart.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quor::stripchart_demo {

// One measured point: frequency in Hz, magnitude in dB, phase in radians.
struct TMeasurement {
  double Hz, dB, Rad;
};
extern const TMeasurement kMeasured[27];

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  TPanel* Panel1;
  TSmithChart* MySc;
  TPanel* Panel2;
  TLabel* Label4;
  TLabel* Label1;
  TNumLab* NLabX;
  TNumLab* NLabY;
  TLabel* Label2;
  TNumLab* NLabR;
  TNumLab* NLabImag;
  TButton* ButAddLabel;
  TEdit* EdLabel;
  TButton* ButRemoveItem;
  TRadioGroup* RGMouse;
  TLabel* Label3;
  TScrollBar* SBarZoom;
  TButton* ButZoom11;
  TPopupMenu* PopMenSc;
  TMenuItem* CopyToClipboard1;

  void FormShow(TObject* Sender);
  void SBarZoomChange(TObject* Sender);
  void MyScDataRendered(TObject* Sender, TCanvas* Canvas, int Top, int Left);
  void MyScCrossHairMove(TObject* Sender, TCrossHair* WhichCrossHair);
  void ButAddLabelClick(TObject* Sender);
  void ButRemoveItemClick(TObject* Sender);
  void RGMouseClick(TObject* Sender);
  void ButZoom11Click(TObject* Sender);
  void CopyToClipboard1Click(TObject* Sender);
  void Zoom1Click(TObject* Sender);
  void Pan1Click(TObject* Sender);
  void DragText1Click(TObject* Sender);
  void DragCrosshair1Click(TObject* Sender);

 private:
  void CreateChart();
  void CreatePanel();
  void CreateReadOut();
  void CreateBottomControls();
  TLabel* MakeLabel(int Y, const char* Caption, bool Bold);
  TNumLab* MakeNumLab(int Y, const char* LeftText, double Value);
  TButton* MakeButton(TRect R, const char* Caption, TNotifyEvent OnClick);
};

}  // namespace quor::stripchart_demo
