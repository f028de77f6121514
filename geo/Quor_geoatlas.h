// The map atlas: a set of calibrated maps of different scales, shown one at a time in an embedded
// map control, with a command panel (pointer and zoom buttons, the list of maps), zooming to the
// next finer or coarser map that covers a clicked position, and the outlines of the other maps.
// Stands on the map control and its calibration files, and the toolkit's panel, buttons and list.
#pragma once

#include <array>
#include <string>

#include "geo/Quor_geomap.h"
#include "platform/ui/Controls.h"

namespace quor {

class TPanel;
class TSpeedButton;
class TComboBox;

// One registered map, as its calibration file describes it.
struct TMapDefinition {
  std::string MapFName;  // the calibration file, by the name it was registered under
  std::string Caption;
  double Resolution = 0;  // metres per image pixel
  TCornerArray Corners{};
};

inline constexpr int MaxAtlasMaps = 200;

// Cursor slots the atlas fills in the application's cursor table.
inline constexpr TCursor crGeoZoom = 1000;
inline constexpr TCursor crGeoHand = 1001;

class TGeoAtlas : public TCustomControl {
 public:
  explicit TGeoAtlas(TComponent* AOwner);
  ~TGeoAtlas() override;

  // -- published properties
  bool CmdPanelVisible() const;
  void SetCmdPanelVisible(bool Value);
  TColor MapOutlineColor() const { return outline_color_; }
  void SetMapOutlineColor(TColor Value);
  bool MapOutlineVisible() const { return outline_visible_; }
  void SetMapOutlineVisible(bool Value);
  // Percent by which a finer map's resolution must undercut the current one for ZoomIn.
  double MinResDiff() const { return min_res_diff_; }
  void SetMinResDiff(double Value) { min_res_diff_ = Value; }

  TNotifyEvent OnZoomButClick;
  TNotifyEvent OnPointerButClick;
  TNotifyEvent OnCBoxMapsChange;

  // -- public properties
  TPanel* CmdPanel() const { return panel_; }
  TGeoMap* CurrentMap() const { return map_; }
  TComboBox* MapSelector() const { return combo_; }
  TSpeedButton* PointerButton() const { return pointer_btn_; }
  TSpeedButton* ZoomButton() const { return zoom_btn_; }
  int NumRegMaps() const { return num_maps_; }
  // An empty definition outside 1..MaxAtlasMaps.
  TMapDefinition Maps(int ix) const;

  // Adds the map of a calibration file, or updates the entry of the same name (letter case
  // ignored). False, changing nothing, when the file holds no calibration data set or the
  // table is full.
  bool RegisterMap(const std::string& MapFName);
  // Removes entry index; the entries behind it move down. Ignored outside 1..NumRegMaps.
  void UnregisterMap(int index);
  // Shows map Index; false when it is out of range or its calibration cannot be loaded.
  bool SelectMap(int Index);
  // Show the coarsest registered map covering the position that is finer than
  // CurrentResolution by more than MinResDiff percent (ZoomIn), or the finest one coarser than
  // it (ZoomOut), centred on the position. False when none qualifies or it cannot be loaded.
  bool ZoomIn(double CurrentLat, double CurrentLong, double CurrentResolution);
  bool ZoomOut(double CurrentLat, double CurrentLong, double CurrentResolution);

 protected:
  void CreateWnd() override;

 private:
  int FindMap(const std::string& MapFName) const;
  void FillMapList();
  bool LoadEntry(int Index);
  bool ShowChosen(int Index, double Lat, double Long);
  void ButtonClicked(bool ZoomButton);
  void MapListChanged();
  void MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MapImageRequest(std::string& FileName) const;
  void DrawOutlines(TCanvas* Canvas) const;

  TGeoMap* map_ = nullptr;
  TPanel* panel_ = nullptr;
  TSpeedButton* zoom_btn_ = nullptr;
  TSpeedButton* pointer_btn_ = nullptr;
  TComboBox* combo_ = nullptr;
  TColor outline_color_ = clBlue;
  bool outline_visible_ = true;
  double min_res_diff_ = 10;
  int num_maps_ = 0;
  std::array<TMapDefinition, MaxAtlasMaps> maps_{};
  int current_ = 0;  // the entry the map control shows, 0 for none
};

}  // namespace quor
