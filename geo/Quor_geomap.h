// The map control: a raster map image calibrated so that every image pixel has a latitude and
// longitude (six calibration models), with landmarks and their symbols, a zoom history, the map
// image files and generated empty maps. Stands on the geodesy of Quor_geobasics, the least-squares
// solver and curve fit of the math library and the toolkit's windowed control.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "geo/Quor_geobasics.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Controls.h"

namespace quor {

class TMatrix;
class TTextFile;
class TStream;
class TMemoryStream;
class TXmlLineSource;

class EQuorGeoMapError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// Images above this many pixels are refused, before their pixels are decoded.
inline constexpr int64_t MaxMapImagePixels = 3000000;
// A paint draws at most this many parallels and as many meridians (or UTM grid lines of each
// direction); a finer spacing is widened by powers of ten.
inline constexpr int MaxGraticuleLines = 1000;

// ---- landmarks and symbols -------------------------------------------------------------------

enum TLandMarkElement : uint8_t {
  lmPlus, lmSquare, lmTriangle, lmCircle, lmArrowFrom, lmArrowTo, lmCrossBox, lmSpade, lmCross,
  lmUserDef
};
enum TLandMarkAction : uint8_t { lmaAdd, lmaRemove };
enum TLMVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

using TLMIdentifier = std::string;  // at most 15 characters
using TLMText = std::string;        // at most 80 characters

struct TSymbolProperties {
  TLandMarkElement Kind = lmCross;
  int Size = 0;  // half the symbol's extent in pixels
  TColor FGColor = clBlack;
  TColor BGColor = clBlack;
  bool Transparent = false;
  int Direction = 0;  // degrees clockwise from straight up
  int Length = 0;     // arrow length in pixels
};

struct TLMTextProperties {
  TLMText Text;
  int Size = 8;
  std::string FontName;
  TFontStyles FontStyles;
  TColor FGColor = clBlack;
  TColor BGColor = clWhite;
  bool Transparent = true;
  int dx = 0;
  int dy = 0;
  int Direction = 0;
  TAlignment HAlignment = taCenter;
  TLMVerticalAlignment VAlignment = taAlignTop;
};

struct TLandMark {
  double Latitude = 0;
  double Longitude = 0;
  double Altitude = 0;
  uint8_t ClassFlag = 0;
  int Tag = 0;
  TSymbolProperties SymbolProps;
  TLMTextProperties Caption;
  TLMIdentifier Identifier;
  TDateTime Time = 0;
};

struct TSymbol {
  TSymbolProperties Properties;
  std::string Name;  // at most 43 characters
  int Category = 0;
};

using TLandMarkActionEvent = std::function<void(TObject* Sender, bool& Allowed,
                                                TLandMarkAction Action,
                                                const TLandMark& LandMarkData)>;

TSymbol DefaultSymbolRecord();

// Element names as the landmark and symbol files write them; readers compare them ignoring case
// and take lmCross for a name not in the list.
extern const std::array<const char*, 10> LMTypeNames;

// One symbol centred on (X, Y), with the canvas's current pen width and style; the pen colour and
// brush stay as the symbol left them.
void DrawLandMarkSymbolOnCanvas(TCanvas* Canvas, int X, int Y, TLandMarkElement Kind,
                                TColor ColorFG, TColor ColorBG, int Size, int Direction,
                                int Length, bool Transparent);

// A numbered table of named symbol styles, entries 1..NumEntries.
class TSymbolRepository : public TComponent {
 public:
  explicit TSymbolRepository(TComponent* AOwner);

  int NumEntries() const { return num_entries_; }
  void SetNumEntries(int Value);  // negative values are ignored
  TSymbol GetValues(int ix) const;  // DefaultSymbolRecord outside 1..NumEntries
  void SetValues(int ix, const TSymbol& Value);
  TSymbol Symbols(int ix) const { return GetValues(ix); }
  void SetSymbols(int ix, const TSymbol& Value) { SetValues(ix, Value); }
  void Clear();
  void Backup();
  void Restore();

  void Assign(TPersistent* Source) override;

  // The table as one data set of an XML file; readers return false (the table unchanged) when
  // the file cannot be opened or holds no data set DataID ("" takes the first).
  void StoreOnFile(const std::string& FileName, const std::string& DataID);
  bool LoadFromFile(const std::string& FileName, const std::string& DataID);
  bool ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  std::vector<TSymbol> table_;
  std::vector<TSymbol> backup_;
  int num_entries_ = 0;
  int num_backup_ = 0;
};

// ---- calibration records ---------------------------------------------------------------------

struct TCoords {
  double Latit = 0;
  double Longit = 0;
};

struct TgmZoomStackEntry {
  int Left = 0;
  int Top = 0;
  double MagF = 0;
};

enum TCorners : uint8_t { gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight };
using TCornerArray = std::array<TCoords, 4>;

// Under cmUTM, Latitude and Longitude hold northing and easting in metres.
struct TCalQuad {
  double Latitude = 0;
  double Longitude = 0;
  int MapX = 0;
  int MapY = 0;
};

enum TGratLineKind : uint8_t { gtlMeridian, gtlParallel };

inline constexpr int MaxCalLines = 25;
inline constexpr int MaxCalLinePoints = 10;
inline constexpr int MaxCalQuads = 200;

struct TCalibLine {
  TGratLineKind LineType = gtlMeridian;
  double LineValue = 0;
  int NumPoints = 0;
  std::array<TPoint, MaxCalLinePoints> CalPoints{};
};

struct TCalibData {
  std::string MapFName;
  std::string Caption;
  TCornerArray Corners{};
  double Resolution = 0;  // metres per image pixel
  int NumCalLines = 0;
  std::array<TCalibLine, MaxCalLines> CalLines{};
  int NumCalQuads = 0;
  std::array<TCalQuad, MaxCalQuads> CalQuads{};
  int UTMZone = 0;
  bool UTMSouth = false;
  TGeoEllipsoid Ellipsoid = gelWGS84;
};

enum TCalibModel : uint8_t {
  cmParabolicIp, cmBiquadraticPn, cmConicConformal, cmMillerCylindrical, cmEquiRect, cmUTM,
  cmUndefined
};
enum TShowGrat : uint8_t {
  sgNone, sgPoints, sgLines, sgPointsAndLines, sgUTMGrid, sgPointsAndUTMGrid
};

// Inside the quadrilateral of the four corners; a position on an edge is outside.
bool PositionInMap(double Lat, double Long, const TCornerArray& Corners);

// Calibration files: one data set per root element, told apart by its identifier. Numbers are
// always written and read with "." whatever the program's decimal separator.
void WriteRawCalDataToOpenXMLFile(TTextFile& F, bool WithHeader, const std::string& DataID,
                                  const TCalibData& Data, TCalibModel Model);
// True when the data set was found; the record keeps the fields no element sets.
bool ParseCalibData(const std::string& FileName, const std::string& DataID, TCalibData& Data,
                    TCalibModel& Model);
bool ParseCalibData(TMemoryStream* Stream, const std::string& DataID, TCalibData& Data,
                    TCalibModel& Model);

// ---- the map control -------------------------------------------------------------------------

class TGeoMap : public TCustomControl {
 public:
  using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
  using TDrawLandMarkEvent = std::function<void(TObject* Sender, bool& Handled, TCanvas* Canvas,
                                                TPoint APoint, const TLandMark& LandMarkData)>;
  using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;
  using TOnDrawMapDataEvent =
      std::function<void(TObject* Sender, TCanvas* Canvas, double LatLow, double LongLow,
                         double LatHigh, double LongHigh, int Width, int Height)>;
  using TProgressEvent = std::function<void(TObject* Sender, int PercentDone)>;

  explicit TGeoMap(TComponent* AOwner);
  ~TGeoMap() override;

  // -- published properties
  bool AllowPan() const { return mouse_action_ == maPan; }
  void SetAllowPan(bool Value) { mouse_action_ = Value ? maPan : maNone; }
  bool AntiAlias() const { return anti_alias_; }
  void SetAntiAlias(bool Value);
  TCalibModel CalibModel() const { return calib_model_; }
  void SetCalibModel(TCalibModel Value);
  double CacheMagLimit() const { return cache_mag_limit_; }
  void SetCacheMagLimit(double Value);
  TColor ColorBackGnd() const { return color_backgnd_; }
  void SetColorBackGnd(TColor Value);
  TColor ColorGraticule() const { return color_graticule_; }
  void SetColorGraticule(TColor Value);
  TColor ColorCalibPoints() const { return color_calib_points_; }
  void SetColorCalibPoints(TColor Value);
  TColor ColorFrame() const { return color_frame_; }
  void SetColorFrame(TColor Value);
  bool ConfinePanToMapImage() const { return confine_pan_; }
  void SetConfinePanToMapImage(bool Value);
  const std::string& EmptyMsg() const { return empty_msg_; }
  void SetEmptyMsg(const std::string& Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  double GratLineDist() const { return grat_line_dist_; }
  void SetGratLineDist(double Value);
  int UTMGridDist() const { return utm_grid_dist_; }
  void SetUTMGridDist(int Value);
  int UTMZone() const { return calib_.UTMZone; }
  void SetUTMZone(int Value);
  THemisphere UTMHemisphere() const { return calib_.UTMSouth ? hemiSouth : hemiNorth; }
  void SetUTMHemisphere(THemisphere Value) { calib_.UTMSouth = Value == hemiSouth; }
  TMouseActMode MouseAction() const { return mouse_action_; }
  void SetMouseAction(TMouseActMode Value) { mouse_action_ = Value; }
  TShowGrat ShowGraticule() const { return show_graticule_; }
  void SetShowGraticule(TShowGrat Value);

  // -- events
  TOnRubberBandActionEvent OnBeginRubberBand;
  TOnRubberBandActionEvent OnContinueRubberBand;
  TOnRubberBandActionEvent OnEndRubberBand;
  TProgressEvent OnDataLoading;
  TRenderEvent OnDataRendered;
  TRenderEvent OnBeforeRenderData;
  TDrawLandMarkEvent OnDrawLandmark;
  TSelectRectEvent OnSelectRect;
  TMapImgRequestEvent OnMapImageRequest;
  TLandMarkActionEvent OnLandMarkAction;
  TZoomPanEvent OnZoomPan;

  // -- public properties
  const TCalibData& CalibData() const { return calib_; }
  void SetCalibData(const TCalibData& Value) { calib_ = Value; }
  const std::string& CalibDataFile() const { return calib_data_file_; }
  // Loads the first calibration data set of an existing file; a missing file empties the image.
  void SetCalibDataFile(const std::string& FileName);
  const std::string& Caption() const { return calib_.Caption; }
  void SetCaption(const std::string& Value) { calib_.Caption = Value; }
  int HighLightLandMark() const { return highlight_lm_; }
  void SetHighLightLandMark(int Value);
  const TLandMark& LandMarkDefault() const { return lm_default_; }
  void SetLandMarkDefault(const TLandMark& Value) { lm_default_ = Value; }
  double LastClickLatitude() const;
  double LastClickLongitude() const;
  int LastClickPosX() const { return last_click_.X; }
  int LastClickPosY() const { return last_click_.Y; }
  int LastMousePosX() const { return last_mouse_.X; }
  int LastMousePosY() const { return last_mouse_.Y; }
  int LMRandomDisplayThreshold() const { return lm_random_threshold_; }
  void SetLMRandomDisplayThreshold(int Value);
  double Magnification() const { return magnification_; }
  // Values that are not positive and finite are ignored: every pixel conversion divides by it.
  void SetMagnification(double Value);
  const std::string& MapImgFile() const { return map_img_file_; }
  void SetMapImgFile(const std::string& FileName) { SetMapImgName(FileName); }
  int MapImgHeight() const { return map_img_height_; }
  int MapImgWidth() const { return map_img_width_; }
  TBitmap* MapBitmap() const { return map_bitmap_.get(); }
  void SetMapBitmap(TBitmap* Bitmap) { SetMapBitMap(Bitmap); }
  int NumLandMarks() const { return num_lm_; }
  bool SuppressPaint() const { return suppress_paint_; }
  void SetSuppressPaint(bool Value);
  TPoint TopLeft() const { return top_left_; }
  void SetTopLeft(TPoint Value);
  TZoomState ZoomState() const { return zoom_state_; }

  void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);
  bool GetClassVisibility(uint8_t i) const { return class_visible_[i]; }
  void SetClassVisibility(uint8_t i, bool Value);

  void Assign(TPersistent* Source) override;
  void Clear();

  // -- zoom history: a ring of 16 entries
  void ZoomStateOnStack();
  void ZoomHistory(int Index);  // Index -15..0, 0 the most recent
  TgmZoomStackEntry GetZoomStackEntry(int StackIx) const;  // zero entry outside -15..0
  void ClearZoomHistory();
  void DoZoomPanEvent();
  void DoSelectRectEvent(int Layer, double LoX, double LoY, double HiX, double HiY);

  bool IsPositionWithinMap(double Latit, double Longit) const {
    return PositionInMap(Latit, Longit, calib_.Corners);
  }

  // -- calibration, landmark files
  void SaveCalDataAsXML(const std::string& FileName, const std::string& DataID);
  void SaveCalDataAsXML(TStream* Stream, const std::string& DataID);
  void WriteCalDataToOpenXMLFile(TTextFile& F, bool WithHeader, const std::string& DataID);
  // True when the data set was found and applied (whether or not its model could be fitted);
  // false, changing nothing, when the file cannot be opened or holds no such data set.
  bool LoadCalDataFromXML(const std::string& FileName, const std::string& DataID);
  bool LoadCalDataFromXML(TMemoryStream* Stream, const std::string& DataID);
  bool ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& DataID);
  // Replace the landmarks by those of the data set; false, changing nothing, when not found.
  bool LoadLandMarks(const std::string& FileName, const std::string& DataID);
  bool ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& DataID);
  void SaveLandmarks(const std::string& FileName, const std::string& DataID);
  void WriteLandMarksToOpenXMLFile(TTextFile& F, bool WithHeader, const std::string& DataID);

  // -- map image files
  void SetMapImgName(const std::string& FileName);
  void SetMapBitMap(TBitmap* Bitmap);
  // Writes the map bitmap as JPEG beside FileName, named after it, and the calibration as
  // FileName with the extension ".xml" (data set DataID), which names the JPEG.
  void SaveMap(const std::string& FileName, const std::string& DataID);
  bool RenameMapImg(const std::string& Name);
  // Refused (nothing changes) without an image, for a factor that is not positive and finite, or
  // when the result would be empty; a result above the pixel limit raises.
  void ResizeMap(double Magnification);
  void ResizeMap(int LongerEdgeLength);
  // A map of the bounds with its grid, written as FName.bmp with its calibration beside it
  // (FName.xml, data set "Quor_geomap_caldata"), then loaded. Bounds are put in order and equal
  // bounds widened by one grid step; bounds that are not finite are refused (nothing happens).
  void CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow,
                             double LatHigh, double LongHigh, double dLat, double dLong, int Wid,
                             int Hgt, const TOnDrawMapDataEvent& OnDrawMapData);
  // Equal bounds are widened by one grid step.
  void CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh, double LongHigh,
                              double dLat, double dLong, int Wid, int Hgt, bool ShowGrid,
                              const TOnDrawMapDataEvent& OnDrawMapData);
  void CopyToClipboard();
  void CopyEntireMapToClipboard();
  // The picture of a window of Width x Height pixels whose top left shows image pixel TopLeft
  // at MagFact, drawn into DestBmp at (PosHoriz, PosVert) with all overlays. False, drawing
  // nothing, for an empty or oversized window or a magnification that is not positive.
  bool CopyToBMP(TBitmap* DestBmp, TPoint TopLeft, double MagFact, int PosHoriz, int PosVert,
                 int Width, int Height);
  // Printing onto the open printer page; Scale and ScaleF are printer pixels per image pixel
  // and per control pixel. The first form prints the control's window at (x, y) and moves y
  // below it.
  void CopyToOpenPrinter(int& x, int& y, double ScaleF);
  void CopyToOpenPrinter(const TRect& MapWindow, double Scale, int PosHoriz, int PosVert);
  void CopyToOpenPrinter(TPoint TopLeft, double Scale, int PosHoriz, int PosVert, int Width,
                         int Height);
  // The printed size of an image window at Scale.
  void CalcExtentsOfPrint(const TRect& MapWindow, double Scale, int& Width, int& Height) const;
  // One page with the control's window at ScaleF.
  void PrintIt(double ScaleF);

  // -- landmarks
  int LandMarkCapacity() const { return static_cast<int>(lm_.size()); }
  void AddLandMark(double Lat, double Long, double Altitude);
  void AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier,
                   TDateTime Time);
  void AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText,
                   int CaptionSize, TColor CaptionColor);
  void AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier,
                   TDateTime Time, const std::string& CaptionText, int CaptionSize,
                   TColor CaptionColor);
  void AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element,
                   uint8_t ClassFlag, const TLMIdentifier& Identifier, TDateTime Time, int Tag,
                   TColor ColorFG, TColor ColorBG, int Size, bool Transparent, int Direction,
                   int Length);
  int RemoveLandMark(double Lat, double Long, int ClassFlag, double Radius);
  int RemoveLandMark(const TRectDouble& Rect, int ClassFlag);
  // The number the removed landmark had, 0 when none was removed.
  int RemoveLandMark(double Lat, double Long, int ClassFlag);
  int RemoveLandMark(int LmIndex);
  void RemoveLastLandMark();
  void RemoveAllLandMarks(uint8_t ClassFlag);
  void RemoveAllLandMarks();
  int FindLandMark(double Lat, double Long, int ClassFlag) const;
  // Outside 1..NumLandMarks reading gives LandMarkDefault and writing is ignored.
  TLandMark GetLandMarkData(int i) const;
  void SetLandMarkData(int i, const TLandMark& Value);
  TLandMark LandMarkData(int i) const { return GetLandMarkData(i); }

  // -- calibration
  bool AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int PixPosX, int PixPosY);
  bool AddCalibPoint(double Latit, double Longit, int PixPosX, int PixPosY);
  bool AddCalibPoint(double Northing, double Easting, int Zone, THemisphere Hemisphere,
                     int PixPosX, int PixPosY);
  bool RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int PixPosX, int PixPosY);
  bool RemoveCalibPoint(int PixPosX, int PixPosY);
  void RestoreLastDeletedCalPoint();
  void ClearCalibData();
  void RecalcCalibration();
  bool RecalcGratMat();
  void CalcBiquadraticCalibration();
  void CalcConicCalibration();
  void CalcMillerCylCalibration();
  void CalcEquiRectCalibration();
  void CalcExtentsAndResolution();
  void CalibQuality(double& QualX, double& QualY) const;
  // Valid is false while the model is not fitted.
  double CalcLatitude(double x, double y, bool& Valid) const;
  double CalcLongitude(double x, double y, bool& Valid) const;
  double CalcLatitude(TPoint P, bool& Valid) const { return CalcLatitude(P.X, P.Y, Valid); }
  double CalcLongitude(TPoint P, bool& Valid) const { return CalcLongitude(P.X, P.Y, Valid); }
  bool CalcPixelCoords(double Lat, double Long, int& x, int& y) const;
  bool CalcPixelCoordsUTM(double Northing, double Easting, int& x, int& y) const;
  int CalcUTMyFromNorthingX(int x, double Northing) const;
  int CalcUTMxFromEastingY(int y, double Easting) const;
  const TMatrix* GraticuleMatrix() const { return grat_mat_.get(); }

  // -- the picture
  // Builds the whole picture in the work bitmap; Paint copies it to the screen.
  void ConstructInternalMapImg();
  const TBitmap* WorkBitmap() const { return work_bitmap_.get(); }
  // The magnification the reduced copy of the map was built for, 0 while there is none.
  double CacheMagnification() const { return cache_mag_; }
  TPoint ControlToMapImage(TPoint P) const;
  TPoint MapImageToControl(TPoint P) const;

  // -- view and mouse
  // Nothing without an image: the fit divides by the image's size.
  void ZoomFitPage();
  void PanMapToFillWindow();
  void BringMapPixelToCenter(TPoint P);
  void BringLocationToCenter(double Latitude, double Longitude);
  // Lets the user draw a box with the mouse and returns its corners in control pixels, ordered.
  // Waits for messages; ends false on the right button, MouseBoxAbort, the application's end or
  // the control's destruction (the corners then stay as they were).
  bool MouseBox(int& xLo, int& yLo, int& xHi, int& yHi);
  void MouseBoxAbort() { mouse_box_state_ = msNormal; }
  TMouseBoxState MouseBoxState() const { return mouse_box_state_; }

 protected:
  void Paint() override;
  void AssignTo(TPersistent* Dest) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void RequestPaint();
  void EmptyCache();
  int PicW() const { return pic_w_ >= 0 ? pic_w_ : Width(); }
  int PicH() const { return pic_h_ >= 0 ? pic_h_ : Height(); }
  std::string ComponentText(const std::string& Text) const;
  void CheckPixelLimit(int64_t Width, int64_t Height) const;
  void TakeNewBitmap();  // size fields, work bitmap and TopLeft after the map bitmap changed
  void EnsureLandMarkCapacity(int Count);
  void ResetLandMarkCapacity();
  bool LandMarkAllowed(TLandMarkAction Action, const TLandMark& LandMark);
  void AppendLandMark(const TLandMark& LandMark);
  void RemoveMarked(std::vector<bool>& Marked, int NumMarked);
  int NearestLandMark(double Lat, double Long, int ClassFlag) const;
  void FitModel();
  std::string CalDataText(const std::string& DataID, bool WithHeader, bool StreamForm);
  std::string LandMarksText(const std::string& DataID, bool WithHeader) const;
  bool ReadCalData(TXmlLineSource& Src, const std::string& DataID,
                   const std::string& BaseDir);
  bool ReadLandMarks(TXmlLineSource& Src, const std::string& DataID);
  void ZeroModelParameters();
  bool PixelToPosition(double x, double y, double& Lat, double& Long) const;
  bool ParabolicPosition(double x, double y, double& Lat, double& Long) const;
  bool ParabolicPixel(double Lat, double Long, double& x, double& y) const;
  bool ToMapUTM(double Lat, double Long, double& Northing, double& Easting) const;
  TPoint PositionToControl(double Lat, double Long, bool& Valid) const;
  // Background: fill what the map leaves uncovered with the background colour.
  void DrawMapWindow(TCanvas* Canvas, bool Background);
  void DrawCalibMarker(TCanvas* Canvas, TPoint P);
  void DrawGraticule(TCanvas* Canvas);
  void DrawParabolicGraticule(TCanvas* Canvas, bool Lines, bool Points);
  void DrawDegreeGraticule(TCanvas* Canvas);
  void DrawUTMGrid(TCanvas* Canvas);
  void DrawLandMarks(TCanvas* Canvas);
  // Slot: the landmark's index, under which its prepared caption is kept (-1: none).
  void DrawCaption(TCanvas* Canvas, TPoint P, const TLMTextProperties& Caption, int Slot);
  void DrawSymbol(TCanvas* Canvas, TPoint P, const TSymbolProperties& Symbol);
  // What repaints reuse: the landmarks' positions packed tight, symbols and captions ready to
  // copy. Content-keyed, so only the positions need telling when the list changes.
  struct TPaintCaches;
  TPaintCaches& PaintCaches();
  TPaintCaches& PackedLandMarks();  // the caches, with the positions brought up to date
  double SamplingProbability(TPaintCaches& Caches) const;
  void PickLandMarks(TPaintCaches& Caches);
  void LandMarksChanged() { lm_spots_valid_ = false; }
  void DrawHighLight(TCanvas* Canvas);
  void XorRect(TPoint A, TPoint B, bool Dotted);
  void XorLine(TPoint A, TPoint B);
  void PaintGeneratedGrid(TCanvas* Canvas, double LatLow, double LongLow, double LatHigh,
                          double LongHigh, double dLat, double dLong, int Wid, int Hgt);

  std::unique_ptr<TBitmap> map_bitmap_, work_bitmap_, cache_bitmap_;
  double cache_mag_ = 0;
  bool cache_anti_alias_ = true;
  double cache_mag_limit_ = 2.0 / 3.0;

  std::vector<TLandMark> lm_;
  int num_lm_ = 0;
  TLandMark lm_default_;

  TColor color_backgnd_ = clSilver;
  TFrameStyle frame_style_ = fsSimple;
  TColor color_frame_ = clBlack;
  TColor color_graticule_ = clBlue;
  TColor color_calib_points_ = clRed;
  std::string empty_msg_ = "GeoMap: empty";
  std::array<bool, 256> class_visible_{};
  int lm_random_threshold_ = 20000;

  std::string map_img_file_;
  int map_img_width_ = 0;
  int map_img_height_ = 0;
  double magnification_ = 1;
  TZoomState zoom_state_ = zsNormal;
  TMouseBoxState mouse_box_state_ = msNormal;

  TShowGrat show_graticule_ = sgNone;
  TPoint top_left_{0, 0};
  TCalibModel calib_model_ = cmUndefined;

  TCalQuad restore_quad_;
  TCalibLine restore_line_;
  bool restore_quad_ok_ = false;
  bool restore_line_ok_ = false;

  bool suppress_paint_ = false;
  bool confine_pan_ = true;
  TMouseActMode mouse_action_ = maPan;
  bool anti_alias_ = true;
  double grat_line_dist_ = 0;
  int utm_grid_dist_ = 0;

  TCalibData calib_;
  std::unique_ptr<TMatrix> grat_mat_;
  std::vector<bool> grat_fitted_;  // per graticule row: its line had 3 points or more
  std::array<std::array<double, 3>, 2> Q_{}, E_{};
  std::array<std::array<double, 6>, 2> B_{}, S_{};
  std::array<double, 4> M_{};  // M11, M12, M21, M22
  std::array<double, 6> C_{};
  bool fitted_ = false;  // the current model's parameters come from a fit

  int highlight_lm_ = 0;
  TColor highlight_fg_ = clBlue;
  TColor highlight_bg_ = clYellow;
  bool highlight_transparent_ = false;

  std::array<TgmZoomStackEntry, 16> zoom_stack_{};
  int zoom_stack_ptr_ = 1;
  std::string calib_data_file_;
  TPoint last_click_{0, 0};
  TPoint last_mouse_{0, 0};

  int pic_w_ = -1, pic_h_ = -1;  // the picture's size while CopyToBMP builds one
  std::shared_ptr<TPaintCaches> paint_caches_;
  bool lm_spots_valid_ = false;

  // gesture state
  bool left_was_down_ = false;
  TPoint mouse_anchor_{0, 0}, tl_anchor_{0, 0};
  TPoint win_anchor_{0, 0}, prev_corner_{0, 0};
  bool rubber_band_on_ = false, select_rect_on_ = false;
  TPoint rb_anchor_{0, 0}, rb_prev_{0, 0};
  TPoint box_first_{0, 0}, box_prev_{0, 0}, box_second_{0, 0};
  // Cleared by the destructor, so that a waiting MouseBox notices it has lost its control.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quor
