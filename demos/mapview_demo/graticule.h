// The map viewer's calibration-point dialog: the kind of graticule line and its value, or the
// latitude and longitude of a control point, ended by OK (or Enter) and Cancel.
#pragma once

#include "controls/Quor_NumIO.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::mapview_demo {

class TFrmGratPoint;
// The dialog the main form opens; set while one exists.
inline TFrmGratPoint* FrmGratPoint = nullptr;

class TFrmGratPoint : public TForm {
 public:
  explicit TFrmGratPoint(TComponent* AOwner);
  ~TFrmGratPoint() override;

  TRadioGroup* RGGratType;
  TLabel* LblLatit;
  TNumIO* NIOLat;
  TLabel* LblLongLat;
  TNumIO* NIOVal;
  TLabel* LblHintLong;
  TLabel* LblHintLat;
  TBitBtn* BButOK;
  TBitBtn* BButCancel;

  void RGGratTypeClick(TObject* Sender);
  void BButOKClick(TObject* Sender);
  void BButCancelClick(TObject* Sender);
  void NIOValKeyPress(TObject* Sender, char& Key);

 private:
  TLabel* MakeLabel(const char* Caption, TRect R);
  TNumIO* MakeNumIO(TRect R);
};

}  // namespace quor::mapview_demo
