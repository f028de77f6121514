// The scatter plot demo's main form: the plot Rot3D1 with two random point clouds, bars for the
// view angles, magnification, cube and axis sizes, the cube style, axes and coordinate system,
// auto rotation, printing, a pop-up menu for the mouse action and the exports, and the
// read-out form for a picked point.
#pragma once

#include <memory>

#include "chart/Quor_Rot3D.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "uinfo.h"

namespace quor::rotate3d_demo {

// A picked point counts as hit within this many pixels of the pointer.
constexpr double kPickRadius = 5;
// Auto rotation steps once per tick of this many milliseconds.
constexpr uint32_t kSpinInterval = 20;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);
  ~TForm1() override;

  TLabel* Label1;
  TLabel* Label2;
  TRot3D* Rot3D1;
  TScrollBar* SBAngX;
  TScrollBar* SBAngY;
  TScrollBar* SBAngZ;
  TNumLab* NLabAlpha;
  TNumLab* NLabBeta;
  TNumLab* NLabGamma;
  TScrollBar* ScrollBar4;
  TNumLab* NumLab4;
  TGroupBox* GroupBox1;
  TRadioButton* RBNoBox;
  TRadioButton* RBWireFrame;
  TRadioButton* RBCube;
  TScrollBar* SBBBSize;
  TCheckBox* CBAxes;
  TCheckBox* CBIsometric;
  TCheckBox* CBPlanes;
  TScrollBar* SBAxSize;
  TRadioGroup* RGCoordSys;
  TButton* ButPrint;
  TSpeedButton* SBAutoRot;
  TButton* ButExit;
  TPopupMenu* PopupMenu1;
  TMenuItem* Rotate1;
  TMenuItem* Zoom1;
  TMenuItem* Pan1;
  TMenuItem* Copy1;
  TMenuItem* ToClipboard1;
  TMenuItem* ToBMPFile1;
  TMenuItem* ToWMF1;
  TMenuItem* Info1;
  TSaveDialog* SaveDialog1;
  TPrintDialog* PrintDialog1;
  TFrmInfo* FrmInfo;

  // Fills the plot with the two clouds (also run when the form is shown).
  void MakeData();
  int PickedItem() const { return picked_; }
  bool AutoRotating() const { return rotating_; }
  double AutoAngleX() const { return auto_x_; }
  double AutoAngleY() const { return auto_y_; }

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void AngleBarChange(TObject* Sender);
  void ScrollBar4Change(TObject* Sender);
  void BoxStyleClick(TObject* Sender);
  void CBAxesClick(TObject* Sender);
  void CBIsometricClick(TObject* Sender);
  void CBPlanesClick(TObject* Sender);
  void SBBBSizeChange(TObject* Sender);
  void SBAxSizeChange(TObject* Sender);
  void RGCoordSysClick(TObject* Sender);
  void MouseActionClick(TObject* Sender);
  void ToClipboard1Click(TObject* Sender);
  void ToBMPFile1Click(TObject* Sender);
  void ToWMF1Click(TObject* Sender);
  void ButPrintClick(TObject* Sender);
  void Rot3D1BeforeRenderData(TObject* Sender, TCanvas* Canvas);
  void Rot3D1DataRendered(TObject* Sender, TCanvas* Canvas);
  void Rot3D1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Rot3D1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Rot3D1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SBAutoRotClick(TObject* Sender);
  void ButExitClick(TObject* Sender);

 private:
  void CreatePlot();
  void CreateAngleBars();
  void CreateBoxControls();
  void CreateButtons();
  void CreatePopupMenu();
  TScrollBar* MakeBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange,
                      TScrollBarKind Kind = sbHorizontal);
  TNumLab* MakeNumLab(TRect R, const char* LeftText, int Precision, double Value);
  TCheckBox* MakeCheckBox(TRect R, const char* Caption, bool Checked, TNotifyEvent OnClick);
  TMenuItem* MakeItem(TMenuItem* Parent, const char* Caption, TNotifyEvent OnClick);
  // The loop of the auto rotation may go on only while this holds.
  bool KeepRotating() const;

  int picked_ = -1;
  TColor picked_color_ = clBlack;
  double auto_x_ = 0, auto_y_ = 0;
  bool rotating_ = false;
  bool closing_ = false;
  bool close_pending_ = false;
  // Outlives the form, so a loop running in one of its handlers can tell it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quor::rotate3d_demo
