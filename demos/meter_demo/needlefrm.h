// The meter demo's needle dialog: a preview meter whose main needle takes the shape and colours
// set by four scroll bars and two colour selectors, ended by OK or Cancel.
#pragma once

#include "controls/Quor_ColSel.h"
#include "controls/Quor_Meter.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::meter_demo {

class TFrmNeedLayout;
// The dialog the main form opens; set while one exists.
inline TFrmNeedLayout* FrmNeedLayout = nullptr;

class TFrmNeedLayout : public TForm {
 public:
  explicit TFrmNeedLayout(TComponent* AOwner);
  ~TFrmNeedLayout() override;

  TMeter* Meter1;
  TScrollBar* SBThickness;
  TScrollBar* SBNHeadAngle;
  TScrollBar* SBNHeadMidLeng;
  TScrollBar* SBNHeadSize;
  TColSel* CSNeedleBody;
  TColSel* CSNeedleOutline;
  TBitBtn* BButOK;
  TBitBtn* BButCancel;

  void SBThicknessChange(TObject* Sender);
  void SBNHeadAngleChange(TObject* Sender);
  void SBNHeadMidLengChange(TObject* Sender);
  void SBNHeadSizeChange(TObject* Sender);
  void CSNeedleBodyChange(TObject* Sender);
  void CSNeedleOutlineChange(TObject* Sender);

 private:
  void CreatePreview();
  TScrollBar* MakeBar(const char* Caption, int Y, int Max, TNotifyEvent OnChange);
  TColSel* MakeColSel(const char* Caption, int Y, TNotifyEvent OnChange);
};

}  // namespace quor::meter_demo
