// The surface plot demo's main form: a computed 40 x 40 surface in Plot3D1, with scroll bars
// for the view, colour selectors for the surface, mesh and axes, the colour model, the cube
// style, the visible axes, and a cell cursor marking the grid row and column under the mouse.
#pragma once

#include "chart/Quor_plot3d.h"
#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quor::plotsurface_demo {

// The demo's surface at node (i, j), i, j = 1 .. 40.
double SurfaceValue(int i, int j);

// Declares the controls as plain pointers and the handlers that react to them. The class declares
// no destructor, so it deletes nothing itself; whatever owner the controls are given has to free
// them.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  // These pointers have no initialisers, so each must be set during construction before a handler
  // can reach it.
  TPlot3D* Plot3D1;
  TPopupMenu* popMenMouse;
  TMenuItem* Rotate1;
  TMenuItem* Pan1;
  TMenuItem* Zoom1;
  TMenuItem* RotateAndZoom1;
  TMenuItem* RotXOnly1;
  TMenuItem* RotZOnly1;
  TPanel* Panel1;
  TNumLab* NLabX;
  TScrollBar* ScrBarAngleX;
  TNumLab* NLabZ;
  TScrollBar* ScrBarAngleZ;
  TNumLab* NLabMag;
  TScrollBar* ScrBarMagnif;
  TScrollBar* ScrBarSclX;
  TScrollBar* ScrBarSclY;
  TScrollBar* ScrBarSclZ;
  TRadioGroup* RGFrameMode;
  TCheckBox* CBoxGridCursor;
  TNumLab* NLabCellX;
  TNumLab* NLabCellY;
  TColSel* CSelHigh;
  TColSel* CselMid;
  TLabel* LblMid;
  TColSel* CSelLow;
  TColSel* CSelGrid;
  TCheckBox* CBoxMesh;
  TCheckBox* CBox3colmod;
  TScrollBar* ScrBarColorHigh;
  TNumLab* NLX;
  TNumLab* NLY;
  TNumLab* NLZ;
  TColSel* ColSelX;
  TColSel* ColSelY;
  TColSel* ColSelZ;
  TCheckBox* CBoxXCoords;
  TCheckBox* CBoxYCoords;
  TCheckBox* CBoxZCoords;
  TBitBtn* SBReset;
  TBitBtn* BButExit;

  void FormShow(TObject* Sender);
  void ScrBarAngleXChange(TObject* Sender);
  void ScrBarAngleZChange(TObject* Sender);
  void ScrBarMagnifChange(TObject* Sender);
  // Declared once for the scale bars ScrBarSclX, ScrBarSclY and ScrBarSclZ, while the two angle
  // bars each have a handler of their own.
  void ScrBarSclChange(TObject* Sender);
  void ScrBarColorHighChange(TObject* Sender);
  void CSelHighChange(TObject* Sender);
  void CselMidChange(TObject* Sender);
  void CSelLowChange(TObject* Sender);
  void CSelGridChange(TObject* Sender);
  void ColSelCoordsChange(TObject* Sender);
  void CBoxMeshClick(TObject* Sender);
  void CBox3colmodClick(TObject* Sender);
  void CBoxCoordsClick(TObject* Sender);
  void RGFrameModeClick(TObject* Sender);
  void SBResetClick(TObject* Sender);
  // Takes the mode instead of a Sender, so it does not fit TNotifyEvent directly and needs a
  // wrapper that supplies the mode. MakeMenuItem takes a mode of the same type.
  void MouseActionClick(TMouseActMode Action);
  // The centre, the angles and the magnification come by reference, so a value assigned here is
  // seen by the caller. Shift is a copy and only informs.
  void Plot3D1MouseAction(TObject* Sender, int& CenterX, int& CenterY, double& RotXAngle,
                          double& RotZAngle, double& Magnification, TShiftState Shift);
  // Inside this method the parameters MouseCellX and MouseCellY hide the accessors of the same
  // names, so a plain MouseCellX there means the argument and not the stored cell.
  void Plot3D1MouseMoveOverPlot(TObject* Sender, bool OverPlot, TShiftState Shift,
                                int MouseCellX, int MouseCellY);
  // Handled and color are references and carry the handler's decision back to the caller; quad is
  // passed by value, so moving its corners here changes only the local copy.
  void Plot3D1BeforeRenderPolygon(TObject* Sender, TCanvas* Canvas, bool& Handled, int CellX,
                                  int CellY, TQuad quad, TColor& color);
  void Plot3D1DataRendered(TObject* Sender, TCanvas* Canvas);
  void BButExitClick(TObject* Sender);

  // The cell last reported under the mouse.
  int MouseCellX() const { return mouse_cell_x_; }
  int MouseCellY() const { return mouse_cell_y_; }

 private:
  void CreatePlot();
  void CreateViewControls();
  void CreateColorControls();
  TNumLab* MakeNumLab(TRect R, const char* LeftText, int LeftSpace, int Precision, double Value);
  TScrollBar* MakeScrollBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange);
  TColSel* MakeColSel(TRect R, TColor Color, TNotifyEvent OnChange);
  TCheckBox* MakeCheckBox(TRect R, const char* Caption, bool Checked, TNotifyEvent OnClick);
  TLabel* MakeLabel(TRect R, const char* Caption);
  TMenuItem* MakeMenuItem(const char* Caption, TMouseActMode Action);

  // Both start at 0, which lies outside the surface's node range of 1 to 40, so 0 can stand for no
  // cell reported yet.
  int mouse_cell_x_ = 0, mouse_cell_y_ = 0;
};

}  // namespace quor::plotsurface_demo
