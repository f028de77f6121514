// The map viewer's main form: a map control with the read-out of the position under the mouse,
// loading and storing of map images and calibrated maps, calibration with control points
// (added through the graticule dialog, moved, removed and restored), zooming, and landmarks.
#pragma once

#include <string>
#include <vector>

#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumLab.h"
#include "geo/Quor_geomap.h"
#include "graticule.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quor::mapview_demo {

// A sample map drawn by the program, so that the viewer has an image to calibrate without any
// file of its own: a coast, a lake and a river under a graticule every half degree, labelled.
// Its pixels map linearly to 46 .. 49 N (top 49) and 14 .. 18 E (left 14), 200 pixels a degree.
inline constexpr int SampleMapWidth = 800;
inline constexpr int SampleMapHeight = 600;
void DrawSampleMap(TBitmap* Bmp);
// The sample map written as "sample_map.bmp" into a new private folder of the system's
// temporary folder; its full name, empty when no folder could be made.
std::string WriteSampleMap();

// The file named on the command line (the first argument that is no option and no option's
// value); empty when there is none.
std::string StartFileArgument(const std::vector<std::string>& Args);

class TFrmMap : public TForm {
 public:
  explicit TFrmMap(TComponent* AOwner);
  // Removes the sample map it wrote.
  ~TFrmMap() override;

  TGeoMap* GM;
  TPanel* Panel2;
  TNumLab* NLabLat;
  TNumLab* NLabLong;
  TNumLab* NLabX;
  TNumLab* NLabY;
  TBitBtn* BButClearMap;
  TBitBtn* BButLoadMap;
  TBitBtn* BButStoreMap;
  TBitBtn* BButLoadMapImg;
  TBitBtn* BButExit;
  TComboBox* CBoxMouseAct;
  TRadioGroup* RGShowGrat;
  TComboBox* CBoxCalibModel;
  TSpeedButton* SBAddCalib;
  TSpeedButton* SBRemoveCalib;
  TSpeedButton* SBMoveCalibPoint;
  TSpeedButton* SBOops;
  TSpeedButton* SBZoomOut;
  TNumLab* NLabMag;
  TSpeedButton* SBZoomIn;
  TSpeedButton* SBAddLandmark;
  TSpeedButton* SBRemoveLandmark;
  TBitBtn* BButLoadLM;
  TBitBtn* BButSaveLM;
  TScrollBar* SBarSize;
  TNumLab* NLabLMSize;
  TRadioGroup* RGLMType;
  TCheckBox* CBoxTransp;
  TScrollBar* SBarHead;
  TNumLab* NLabHeadSize;
  TScrollBar* SBarAngle;
  TNumLab* NLabAngle;
  TColSel* CSelForegnd;
  TColSel* CSelBackGnd;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;

  void FormCreate(TObject* Sender);
  void BButLoadMapImgClick(TObject* Sender);
  void ButLoadMapClick(TObject* Sender);
  void ButStoreMapClick(TObject* Sender);
  void BButClearMapClick(TObject* Sender);
  void BButExitClick(TObject* Sender);
  void BButLoadLMClick(TObject* Sender);
  void BButSaveLMClick(TObject* Sender);
  void CBoxCalibModelChange(TObject* Sender);
  void CBoxMouseActChange(TObject* Sender);
  void RGShowGratClick(TObject* Sender);
  void SBAddCalibClick(TObject* Sender);
  void SBRemoveCalibClick(TObject* Sender);
  void SBMoveCalibPointClick(TObject* Sender);
  void SBOopsClick(TObject* Sender);
  void SBAddLandmarkClick(TObject* Sender);
  void RGLMTypeClick(TObject* Sender);
  void SBarSizeChange(TObject* Sender);
  void SBarHeadChange(TObject* Sender);
  void SBarAngleChange(TObject* Sender);
  void SBZoomInClick(TObject* Sender);
  void SBZoomOutClick(TObject* Sender);
  void NLabMagClick(TObject* Sender);
  void GMZoomPan(TObject* Sender);
  void GMMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void GMMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // What the command line names: a map image (".bmp", ".jpg") or a calibrated map (".xml"),
  // opened as the two load buttons open them.
  void OpenFile(const std::string& FileName);

 private:
  void CreateMap();
  void CreateReadOut();
  void CreateMapButtons();
  void CreateCalibControls();
  void CreateZoomControls();
  void CreateLandmarkControls();
  TNumLab* MakeNumLab(TRect R, const char* LeftText, int Precision, int LabelWidth);
  TLabel* MakeLabel(const char* Caption, TRect R);
  TSpeedButton* MakeSpeedButton(const char* Caption, TRect R, int GroupIndex, TNotifyEvent OnClick);
  TComboBox* MakeList(TRect R, std::initializer_list<const char*> Items, int ItemIndex,
                      TNotifyEvent OnChange);

  void LoadMapImage(const std::string& FileName);
  void LoadCalibratedMap(const std::string& FileName);
  // False when the user keeps an existing file from being overwritten.
  bool KeepSampleBeside(const std::string& CalibFile);
  // The model list names the map's model (none for the two it does not offer).
  void ShowCalibModel();
  // The cross cursor while calibration points are added, the default cursor otherwise.
  void MapCursorFollowsTool();
  void SetMapMagnification(double Value);
  void AddCalibrationPoint(TPoint P);
  void MoveNearestCalibPoint(TPoint P);
  // The position of map-image pixel P; false when the calibration gives none.
  bool PositionAt(TPoint P, double& Lat, double& Long) const;
  static void ShowReading(TNumLab* Lab, double Value, bool Valid);

  std::string sample_file_;  // the sample map written at start, when no file was named
};

}  // namespace quor::mapview_demo
