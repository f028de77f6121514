// The scattered-data interpolation demo's main form: (x, y, z) points typed or loaded into a
// table editor are estimated on a regular grid by their nearest neighbours and shown as a
// colour map, a colour bar and a rotatable surface.
#pragma once

#include <string>

#include "chart/Quor_plot3d.h"
#include "chart/Quor_rchart.h"
#include "controls/Quor_ColSel.h"
#include "controls/Quor_NTabEd.h"
#include "controls/Quor_NumIO.h"
#include "controls/Quor_NumLab.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quor::surfacefit_demo {

constexpr int kBuiltInRows = 40;
// The built-in data set: x, y, z of each row.
extern const double kBuiltInData[kBuiltInRows][3];

// The three colours of a ".cpc" file (low, middle, high) from its text; false when it does not
// hold three numbers on its first three lines.
bool ParseColorFile(const std::string& Text, TColor& Low, TColor& Mid, TColor& High);

class TFrmDataVis : public TForm {
 public:
  explicit TFrmDataVis(TComponent* AOwner);

  TPanel* PanelTop;
  TBitBtn* BButExit;
  TBitBtn* BButExecute;
  TCheckBox* CBoxAutoCalc;
  TPanel* PanelLeft;
  TGroupBox* GBColors;
  TColSel* CSHigh;
  TColSel* CSMid;
  TColSel* CSLow;
  TButton* BButHigh;
  TButton* BButMid;
  TButton* BButLow;
  TButton* BButLoadColors;
  TButton* BButStoreColors;
  TButton* BButGrayColors;
  TButton* BButDefaultColors;
  TRadioGroup* RGColorScale;
  TRadioGroup* RGWeighting;
  TLabel* LblSmooth;
  TNumIO* NIOResol;
  TNumIO* NIONumNb;
  TNumIO* NIOSmooth;
  TPageControl* PageControl1;
  TTabSheet* TSData;
  TTabSheet* TSMap;
  TTabSheet* TS3D;
  TNTabEd* TEData;
  TButton* BButLoadData;
  TCheckBox* CBoxEditDataAllowed;
  TRChart* RCCPlot;
  TNumLab* NLXCoord;
  TNumLab* NLYCoord;
  TNumLab* NLZCoord;
  TCheckBox* CBoxShowData;
  TPlot3D* Plot3D1;
  TNumLab* NLabZ;
  TScrollBar* ScrBarAngleZ;
  TNumLab* NLabX;
  TScrollBar* ScrBarAngleX;
  TNumLab* NLabMag;
  TScrollBar* ScrBarMagnif;
  TNumLab* NLabZScale;
  TScrollBar* ScrBarSclZ;
  TColSel* CSelGrid;
  TCheckBox* CBoxMesh;
  TButton* SBReset;
  TPanel* PanelBottom;
  TRChart* RCColCode;
  TPopupMenu* popMenPlot3D;
  TOpenDialog* ODiag;
  TSaveDialog* SDiag;
  TColorDialog* ColorDialog1;

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void BButExecuteClick(TObject* Sender);
  // Recalculates at once with automatic recalculation, otherwise hides both displays until
  // "Recalculation" is pressed.
  void ChangeNeedsRecalc();
  void RGWeightingClick(TObject* Sender);
  void TEDataChange(TObject* Sender);
  void ColorButtonClick(TColSel* Target);
  void DefaultColorsClick(TObject* Sender);
  void GrayColorsClick(TObject* Sender);
  void StoreColorsClick(TObject* Sender);
  void LoadColorsClick(TObject* Sender);
  void LoadDataClick(TObject* Sender);
  void CBoxEditDataAllowedClick(TObject* Sender);
  void CBoxShowDataClick(TObject* Sender);
  void RCCPlotMouseMoveInChart(TObject* Sender, bool InChart, TShiftState Shift, double X,
                               double Y);
  void ScrBarAngleXChange(TObject* Sender);
  void ScrBarAngleZChange(TObject* Sender);
  void ScrBarMagnifChange(TObject* Sender);
  void ScrBarSclZChange(TObject* Sender);
  void CSelGridChange(TObject* Sender);
  void CBoxMeshClick(TObject* Sender);
  void Plot3D1MouseAction(TObject* Sender, int& CenterX, int& CenterY, double& RotXAngle,
                          double& RotZAngle, double& Magnification, TShiftState Shift);
  void Plot3D1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Plot3D1BeforeDrawScaleLabel(TObject* Sender, TCanvas* Canvas, TP3ScaleKind ScaleType,
                                   std::string& CurrentTickLabel, int ChartX, int ChartY);
  void SBResetClick(TObject* Sender);
  void BButExitClick(TObject* Sender);

  // The estimate on the grid and its display; the colour bar after it.
  void Recalculate();
  void RedrawColorBar();
  // The colour of v on the colour bar's range.
  TColor ColorOfValue(double v) const;
  // The resolution and neighbour count in use: a value below a field's range counts as its
  // low end.
  int Resolution() const;
  int Neighbours() const;
  // Extremes of the last recalculation.
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, MinZ = 0, MaxZ = 0;
  int ColX = 1, ColY = 2, ColZ = 3;

 private:
  void CreateTop();
  void CreateLeft();
  void CreatePages();
  void CreateMapPage();
  void Create3DPage();
  void CreateColourBar();
  TNumLab* MakeNumLab(TWinControl* Parent, TRect R, const char* LeftText, int Precision,
                      double Value);
  TNumIO* MakeNumIO(TRect R, const char* Caption, TInFormat Format, double Low, double High,
                    const char* Text, TLabel** Label = nullptr);
  TButton* MakeButton(TWinControl* Parent, TRect R, const char* Caption, TNotifyEvent OnClick);
  void ShowDataPoints();
  void ApplyZScale();
  void SetDisplaysVisible(bool Value);
};

}  // namespace quor::surfacefit_demo
