// The rotatable scatter plot: a cloud of 3-D marks, lines and character marks inside an optional
// bounding cube with three axes, centred and scaled into an integer display list and turned by
// an integer fixed-point rotation; mouse rotation, zoom and pan, picking and exports to bitmap
// files, enhanced metafiles, the clipboard and the printer. Stands on the toolkit's custom
// control, the canvas and the base drawing helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

namespace quor {

class EQuorRot3DError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

enum TAxDir : uint8_t { adLeftHanded, adRightHanded };

// One data item. Kind: 1 mark, 2 line to this point, 3 segment from the first to the second
// point, 4 move to this point, 0 unused; 5 means any kind in NearestItem. Style: the mark code
// (kind 1) or the pen width (kinds 2 and 3).
struct TRot3DItem {
  double X = 0, Y = 0, Z = 0;
  TColor Color = clBlack;
  int32_t Tag = 0;
  uint8_t Kind = 0;
  double X2 = 0, Y2 = 0, Z2 = 0;
  uint8_t Style = 0;
};

// obj: the entry's position in the display list; the handler fills LblText and may move it.
// VAlign vaBottom lifts the text by half its height, vaCenter by all of it, vaTop not at all.
using TLblRequestEvent =
    std::function<void(TObject* Sender, int obj, std::string& LblText, int& dx, int& dy,
                       TAlignment& HAlign, TVerticalAlignment& VAlign, TFont* LblFont)>;

// One display-list entry as the rebuild made it. OpColor: bits 5-7 the operation (1 move to,
// 2 line to, 3 mark, 0 nothing), bits 0-4 the palette index.
struct TRot3DEntry {
  int64_t X = 0, Y = 0, Z = 0;
  int Item = 0;
  uint8_t OpColor = 0;
  uint8_t Mark = 0;
  uint8_t Width = 0;
};

class TRot3D : public TCustomControl {
 public:
  // The plot's own render event: the canvas drawn on, at the start and the end of each frame.
  using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

  explicit TRot3D(TComponent* AOwner);
  ~TRot3D() override;

  // --- published settings (setters repaint, rebuild or only store as noted)
  int AllocSize() const { return alloc_size_; }
  void SetAllocSize(int Value);  // 1 .. 1000000, other values ignored
  int CentX() const { return cent_x_; }
  void SetCentX(int Value);  // clamped to 0 .. Width
  int CentY() const { return cent_y_; }
  void SetCentY(int Value);  // clamped to 0 .. Height
  TColor ColorFrame() const { return color_frame_; }
  void SetColorFrame(TColor Value);
  TColor ColorChart() const { return color_chart_; }
  void SetColorChart(TColor Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  TColor ColorCubeFrame() const { return color_cube_frame_; }
  void SetColorCubeFrame(TColor Value);
  TColor ColorCubeHidLin() const { return color_cube_hid_lin_; }
  void SetColorCubeHidLin(TColor Value);
  TColor ColorCubeFaceLow() const { return color_cube_face_low_; }
  void SetColorCubeFaceLow(TColor Value);
  TColor ColorCubeFaceHigh() const { return color_cube_face_high_; }
  void SetColorCubeFaceHigh(TColor Value);
  bool IsoMetric() const { return iso_metric_; }
  void SetIsoMetric(bool Value);
  bool AutoOrigin() const { return auto_origin_; }
  void SetAutoOrigin(bool Value);
  bool AutoScale() const { return auto_scale_; }
  void SetAutoScale(bool Value);
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  // 4000 / view distance; set values are clamped to 0.1 .. 5.0 and rounded through the
  // distance. NaN and infinities are refused.
  double Magnification() const { return 4000.0 / view_dist_; }
  void SetMagnification(double Value);
  TMouseActMode MouseAction() const { return mouse_action_; }
  void SetMouseAction(TMouseActMode Value) { mouse_action_ = Value; }
  bool MouseRot3Axes() const { return mouse_rot_3axes_; }
  void SetMouseRot3Axes(bool Value);
  TBoundingBox BoundBoxStyle() const { return bound_box_style_; }
  void SetBoundBoxStyle(TBoundingBox Value);
  int BoundBoxSize() const { return 2 * half_size_; }
  void SetBoundBoxSize(int Value);  // clamped to 0 .. 4000, stored as an even size
  TAxDir AxDir() const { return ax_dir_; }
  void SetAxDir(TAxDir Value);
  int AxSize() const { return ax_size_; }
  void SetAxSize(int Value);  // clamped to 0 .. 4000
  const std::string& AxNameX() const { return ax_name_[0]; }
  void SetAxNameX(const std::string& Value) { SetAxName(0, Value); }
  const std::string& AxNameY() const { return ax_name_[1]; }
  void SetAxNameY(const std::string& Value) { SetAxName(1, Value); }
  const std::string& AxNameZ() const { return ax_name_[2]; }
  void SetAxNameZ(const std::string& Value) { SetAxName(2, Value); }
  bool ShowAxes() const { return show_axes_; }
  void SetShowAxes(bool Value);
  TFontStyles TextFontStyle() const { return text_font_style_; }
  void SetTextFontStyle(TFontStyles Value);
  uint8_t TextMarkSize() const { return text_mark_size_; }
  void SetTextMarkSize(uint8_t Value);
  // Degrees, not normalised; NaN and infinities are refused.
  double ViewAngleX() const { return angle_[0]; }
  void SetViewAngleX(double Value) { SetViewAngle(0, Value); }
  double ViewAngleY() const { return angle_[1]; }
  void SetViewAngleY(double Value) { SetViewAngle(1, Value); }
  double ViewAngleZ() const { return angle_[2]; }
  void SetViewAngleZ(double Value) { SetViewAngle(2, Value); }
  // Used by the next rebuild while AutoOrigin is off; NaN and infinities are refused.
  double OriginX() const { return origin_[0]; }
  void SetOriginX(double Value) { SetOrigin(0, Value); }
  double OriginY() const { return origin_[1]; }
  void SetOriginY(double Value) { SetOrigin(1, Value); }
  double OriginZ() const { return origin_[2]; }
  void SetOriginZ(double Value) { SetOrigin(2, Value); }
  // Data units to display units, used while AutoScale is off (a rebuild with AutoScale on
  // stores the factors it computed). NaN and infinities are refused.
  double ScaleFactX() const { return scale_[0]; }
  void SetScaleFactX(double Value) { SetScaleFact(0, Value); }
  double ScaleFactY() const { return scale_[1]; }
  void SetScaleFactY(double Value) { SetScaleFact(1, Value); }
  double ScaleFactZ() const { return scale_[2]; }
  void SetScaleFactZ(double Value) { SetScaleFact(2, Value); }

  // --- the item store
  TColor DataColor() const { return data_color_; }
  void SetDataColor(TColor Value) { data_color_ = Value; }
  int NumItems() const { return static_cast<int>(count_); }
  int Capacity() const { return static_cast<int>(items_.size()); }
  // Appends a mark in DataColor; a non-finite coordinate is refused. Nothing is redrawn.
  void PlaceMark(double X, double Y, double Z, uint8_t MarkType);
  // Empties the store and the bitmap; the display list (and so the picture and NearestItem)
  // keeps the former items until the next ShowItems.
  void ClearItems();
  // Both return false and change nothing for an index outside the store. SetItemRecord also
  // refuses the kinds 0 and 5 and non-finite coordinates.
  bool GetItemRecord(int Index, TRot3DItem& Item) const;
  bool SetItemRecord(int Index, const TRot3DItem& Item);
  // Centres and scales the items into the display list and repaints.
  void ShowItems();
  void SetViewAngles(double AngleX, double AngleY, double AngleZ);

  // --- picking and exports
  // The item whose display point lies nearest to (X, Y), of the given kind (5: any); -1 when
  // none, or when the nearest entry's item was cleared. Dist: the distance in pixels.
  int NearestItem(int X, int Y, uint8_t Kind, double& Dist) const;
  // FileName's folder + its name up to the first "." + ".bmp".
  void CopyToBMP(const std::string& FileName, bool IncludeFrame);
  void CopyToClipboard(bool IncludeFrame);
  // An enhanced metafile under FileName's folder + its name up to the first "." + ".wmf".
  void CopyToWMF(const std::string& FileName, bool IncludeFrame);
  // One page on the printer; Scale: printed size of a screen pixel relative to its screen size.
  void PrintIt(bool BlackWhite, bool IncludeFrame, double Scale);

  // --- read-only views for callers that inspect the picture
  // The off-screen picture of the last frame (or export).
  const TBitmap* Image() const { return &image_; }
  // Rotation matrix, 1000 = 1.0, [row][column].
  int RotMat(int Row, int Column) const { return rot_[Row][Column]; }
  int ViewDistance() const { return view_dist_; }
  int DisplayListLength() const { return static_cast<int>(list_item_.size()); }
  TRot3DEntry DisplayEntry(int Entry) const;
  TColor PaletteColor(int Index) const { return palette_[Index & 31]; }
  // Screen point of a display-list entry, unclamped (64 bits: far points may lie beyond int).
  void ProjectEntry(int Entry, int64_t& X, int64_t& Y) const;
  // The shade pair of ColorScheme (kept for callers; the drawing does not use it).
  TColor ShadeDark() const { return shade_dark_; }
  TColor ShadeLight() const { return shade_light_; }

  // Draws one frame onto Canvas (the background is the caller's); BlackWhite draws every entry
  // black.
  void RenderFrame(TCanvas* Canvas, bool BlackWhite);

  TRenderEvent OnBeforeRenderData;
  TRenderEvent OnDataRendered;
  TLblRequestEvent OnLblRequest;

 protected:
  virtual void CalcRotMat2Axes();
  virtual void CalcRotMat3Axes();
  void Paint() override;
  void PaintBackground(TCanvas*) override {}  // Paint covers every pixel
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  enum TOperation : uint8_t { opNone = 0, opMoveTo = 1, opLineTo = 2, opMark = 3 };
  void SetAxName(int Axis, const std::string& Value);
  void SetViewAngle(int Axis, double Value);
  void SetOrigin(int Axis, double Value);
  void SetScaleFact(int Axis, double Value);
  void CalcRotMat();
  void CalcCorners();
  void Append(const TRot3DItem& Item);
  int PaletteIndex(TColor Color, int& FillMark);
  void ClearDisplayList();
  // Frame steps (Quor_Rot3D_draw.cpp).
  // N div view distance, truncating toward zero. Fast: N fits in 32 bits, whose division is
  // much quicker than a 64-bit one on many processors.
  int64_t DivView(int64_t N, bool Fast) const {
    return Fast ? static_cast<int32_t>(N) / view_dist_ : N / view_dist_;
  }
  // Whether every projection numerator of the display list fits in 32 bits (always so for
  // automatically scaled items, which stay within +-1000).
  bool FastProjection() const { return list_max_abs_ < (int64_t(1) << 31) / 3000; }
  int64_t Coord(int Axis, size_t Entry) const {
    return wide_ ? list64_[Axis][Entry] : list32_[Axis][Entry];
  }
  void ProjectPoint(int64_t X, int64_t Y, int64_t Z, bool Fast, int64_t& PX, int64_t& PY) const {
    PX = DivView(X * rot_[0][0] + Y * rot_[0][1] + Z * rot_[0][2], Fast) + cent_x_;
    PY = DivView(X * rot_[1][0] + Y * rot_[1][1] + Z * rot_[1][2], Fast) + cent_y_;
  }
  void SetViewDistance(int D) { view_dist_ = D; }
  // A point of the cube or the axes (small coordinates) on the screen.
  TPoint Project(int X, int Y, int Z) const;
  void DrawBackground(TCanvas* Canvas, int Width, int Height, bool BlackWhite) const;
  void DrawFaces(TCanvas* Canvas, int Front) const;
  void DrawAxes(TCanvas* Canvas) const;
  void DrawEntries(TCanvas* Canvas, bool BlackWhite);
  void DrawLabel(TCanvas* Canvas, int Entry, int X, int Y);
  void DrawAxisNames(TCanvas* Canvas) const;
  void SetFrameFont(TCanvas* Canvas, TFontStyles Style, int Size) const;
  void DrawOuterFrame(TCanvas* Canvas, int Right, int Bottom, TColor Frame) const;
  // Mouse (Quor_Rot3D_mouse.cpp).
  void MouseRotate(int X, int Y);
  void MouseZoom(int Y);

  int alloc_size_ = 1000;
  int cent_x_ = 0, cent_y_ = 0;
  TColor color_frame_ = clBlack;
  TColor color_chart_ = 0xFFFFFF;
  TColorScheme color_scheme_ = csSystem;
  TColor color_cube_frame_ = 0x404040;
  TColor color_cube_hid_lin_ = 0xB0B0B0;
  TColor color_cube_face_low_ = 0xC0C0C0;
  TColor color_cube_face_high_ = 0xEEEEEE;
  bool iso_metric_ = false;
  bool auto_origin_ = true;
  bool auto_scale_ = true;
  TFrameStyle frame_style_ = fsLowered;
  int view_dist_ = 5000;
  TMouseActMode mouse_action_ = maRotate;
  bool mouse_rot_3axes_ = false;
  TBoundingBox bound_box_style_ = bbFaces;
  int half_size_ = 400;
  TAxDir ax_dir_ = adLeftHanded;
  int ax_size_ = 700;
  std::string ax_name_[3] = {"X", "Y", "Z"};
  bool show_axes_ = true;
  TFontStyles text_font_style_;
  uint8_t text_mark_size_ = 8;
  double angle_[3] = {110, 150, 210};
  double ref_angle_[3] = {110, 150, 210};  // drag reference copies
  double origin_[3] = {0, 0, 0};
  double scale_[3] = {1, 1, 1};
  TColor data_color_ = clBlack;
  TColor shade_dark_ = clBtnShadow, shade_light_ = clBtnHighlight;

  int rot_[3][3] = {};
  int corner_[8][3] = {};

  // Item store: capacity = items_.size(), grown by alloc_size_.
  std::vector<TRot3DItem> items_;
  size_t count_ = 0;

  // Display list, parallel arrays. Coordinates take 32 bits while all of them fit (automatic
  // scaling keeps them within +-1000, and picking reads half the memory), 64 bits otherwise, so
  // that scale factors set by hand cannot wrap them.
  std::vector<int32_t> list32_[3];
  std::vector<int64_t> list64_[3];
  bool wide_ = false;
  std::vector<int> list_item_;
  std::vector<uint8_t> list_op_;  // bits 5-7 operation, bits 0-4 palette index
  std::vector<uint8_t> list_mark_;
  std::vector<uint8_t> list_width_;
  int64_t list_max_abs_ = 0;  // largest |coordinate| of the list, to pick the fast projection
  TColor palette_[32] = {};

  // Drag anchor.
  int anchor_x_ = 0, anchor_y_ = 0;
  int anchor_cx_ = 0, anchor_cy_ = 0;
  double anchor_mag_ = 0.8;

  TBitmap image_;
};

}  // namespace quor
