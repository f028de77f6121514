// The surface plot: shows the values of a matrix as a rotatable, colour-coded surface inside a
// shaded cube with three labelled axes, turned, shifted and zoomed with the mouse. Stands on
// TMatrix and TIntMatrix, the colour arrays, the frame and font helpers and the tick spacing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "base/Quor_quorcolors.h"
#include "math/Quor_matrix.h"
#include "platform/ui/Controls.h"

namespace quor {

enum TColorCodingMode : uint8_t { ccmTwoColors, ccmThreeColors, ccmColorArray };
inline constexpr TXmlNames<3> xmlColorCodingMode{"ccmTwoColors", "ccmThreeColors",
                                                 "ccmColorArray"};

enum TMeshKind : uint8_t { mkMesh, mkWaterfallHorz, mkWaterfallVert, mkWaterfallDiag, mkGrid };
inline constexpr TXmlNames<5> xmlMeshKind{"mkMesh", "mkWaterfallHorz", "mkWaterfallVert",
                                          "mkWaterfallDiag", "mkGrid"};

// The axis a tick label belongs to.
enum TP3ScaleKind : uint8_t { p3skX, p3skY, p3skZ };

// Centre, angles and magnification come in as the plot's own and go back into it.
using TMouseActionEvent =
    std::function<void(TObject* Sender, int& CenterX, int& CenterY, double& RotXAngle,
                       double& RotZAngle, double& Magnification, TShiftState Shift)>;
// Before each cell is drawn; Handled skips it (the handler drew it or leaves a hole).
using TBeforeRenderPolygonEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, bool& Handled, int CellX, int CellY,
                       TQuad quad, TColor& color)>;
using Tp3BeforeDrawScaleLabelEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TP3ScaleKind ScaleType,
                       std::string& CurrentTickLabel, int ChartX, int ChartY)>;
// MouseCellX, MouseCellY are 0 when the pointer is over no cell.
using TMouseMoveOverPlotEvent = std::function<void(TObject* Sender, bool OverPlot,
                                                   TShiftState Shift, int MouseCellX,
                                                   int MouseCellY)>;

class TPlot3D : public TCustomControl {
 public:
  // The plot's own render event: sender and the off-screen canvas. It is scoped in the class
  // because the chart's render event of the same name also passes the plot offsets.
  using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

  static constexpr double MinMagnification = 0.1;
  static constexpr double MaxMagnification = 5.0;

  explicit TPlot3D(TComponent* AOwner);
  ~TPlot3D() override;


  // --- data: the application resizes and fills the grid (column = x, row = y, value = z)
  TMatrix* GridMat() const { return grid_mat_.get(); }
  TColorArray* ColorArray() const { return color_array_.get(); }

  // --- published settings; non-finite numbers are refused
  bool AutoCenter() const { return auto_center_; }
  void SetAutoCenter(bool Value);
  TBoundingBox BoundBoxStyle() const { return bound_box_style_; }
  void SetBoundBoxStyle(TBoundingBox Value);
  const std::string& CaptionX() const { return caption_[0]; }
  void SetCaptionX(const std::string& Value) { SetAxisCaption(0, Value); }
  const std::string& CaptionY() const { return caption_[1]; }
  void SetCaptionY(const std::string& Value) { SetAxisCaption(1, Value); }
  const std::string& CaptionZ() const { return caption_[2]; }
  void SetCaptionZ(const std::string& Value) { SetAxisCaption(2, Value); }
  int CentX() const { return cent_x_; }
  void SetCentX(int Value);
  int CentY() const { return cent_y_; }
  void SetCentY(int Value);
  TColor ColorFrame() const { return color_frame_; }
  void SetColorFrame(TColor Value) { StoreColor(color_frame_, Value); }
  TColor ColorBakGnd() const { return color_bak_gnd_; }
  void SetColorBakGnd(TColor Value) { StoreColor(color_bak_gnd_, Value); }
  bool ColorCodeAvg() const { return color_code_avg_; }
  void SetColorCodeAvg(bool Value) { SetFlag(color_code_avg_, Value); }
  TColor ColorCubeFrame() const { return color_cube_frame_; }
  void SetColorCubeFrame(TColor Value) { StoreColor(color_cube_frame_, Value); }
  TColor ColorCubeHidLin() const { return color_cube_hid_lin_; }
  void SetColorCubeHidLin(TColor Value) { StoreColor(color_cube_hid_lin_, Value); }
  TColor ColorCubeFaceLow() const { return color_cube_face_low_; }
  void SetColorCubeFaceLow(TColor Value) { StoreColor(color_cube_face_low_, Value); }
  TColor ColorCubeFaceHigh() const { return color_cube_face_high_; }
  void SetColorCubeFaceHigh(TColor Value) { StoreColor(color_cube_face_high_, Value); }
  TColor ColorXCoords() const { return color_coords_[0]; }
  void SetColorXCoords(TColor Value) { StoreColor(color_coords_[0], Value); }
  TColor ColorYCoords() const { return color_coords_[1]; }
  void SetColorYCoords(TColor Value) { StoreColor(color_coords_[1], Value); }
  TColor ColorZCoords() const { return color_coords_[2]; }
  void SetColorZCoords(TColor Value) { StoreColor(color_coords_[2], Value); }
  TColor ColorMesh() const { return color_mesh_; }
  void SetColorMesh(TColor Value) { StoreColor(color_mesh_, Value); }
  TColor ColorHigh() const { return color_high_; }
  void SetColorHigh(TColor Value) { StoreColor(color_high_, Value); }
  TColor ColorMid() const { return color_mid_; }
  void SetColorMid(TColor Value) { StoreColor(color_mid_, Value); }
  TColor ColorLow() const { return color_low_; }
  void SetColorLow(TColor Value) { StoreColor(color_low_, Value); }
  // Each end is taken only while it stays on its side of the other.
  double ColorScaleHigh() const { return color_scale_high_; }
  void SetColorScaleHigh(double Value);
  double ColorScaleLow() const { return color_scale_low_; }
  void SetColorScaleLow(double Value);
  TColorCodingMode ColorCodingMode() const { return color_coding_mode_; }
  void SetColorCodingMode(TColorCodingMode Value);
  TColorScheme ColorScheme() const { return color_scheme_; }
  void SetColorScheme(TColorScheme Value);
  // -2 chooses by the range, -1 exponent notation, 0..12 fixed decimals.
  int DecPlaceX() const { return dec_place_[0]; }
  void SetDecPlaceX(int Value) { SetDecPlace(0, Value); }
  int DecPlaceY() const { return dec_place_[1]; }
  void SetDecPlaceY(int Value) { SetDecPlace(1, Value); }
  int DecPlaceZ() const { return dec_place_[2]; }
  void SetDecPlaceZ(int Value) { SetDecPlace(2, Value); }
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);
  // Pixels between an axis and its caption.
  int LabDistX() const { return lab_dist_[0]; }
  void SetLabDistX(int Value) { SetLabDist(0, Value); }
  int LabDistY() const { return lab_dist_[1]; }
  void SetLabDistY(int Value) { SetLabDist(1, Value); }
  int LabDistZ() const { return lab_dist_[2]; }
  void SetLabDistZ(int Value) { SetLabDist(2, Value); }
  bool MeshVisible() const { return mesh_visible_; }
  void SetMeshVisible(bool Value) { SetFlag(mesh_visible_, Value); }
  TMeshKind MeshKind() const { return mesh_kind_; }
  void SetMeshKind(TMeshKind Value);
  double Magnification() const { return magnification_; }
  void SetMagnification(double Value);
  TMouseActMode MouseAction() const { return mouse_action_; }
  void SetMouseAction(TMouseActMode Value) { mouse_action_ = Value; }
  int MinTickX() const { return min_tick_[0]; }
  void SetMinTickX(int Value) { SetMinTick(0, Value); }
  int MinTickY() const { return min_tick_[1]; }
  void SetMinTickY(int Value) { SetMinTick(1, Value); }
  int MinTickZ() const { return min_tick_[2]; }
  void SetMinTickZ(int Value) { SetMinTick(2, Value); }
  // Each end moves one unit away from an equal opposite end.
  double RangeXLow() const { return range_low_[0]; }
  void SetRangeXLow(double Value) { SetRangeEnd(0, false, Value); }
  double RangeXHigh() const { return range_high_[0]; }
  void SetRangeXHigh(double Value) { SetRangeEnd(0, true, Value); }
  double RangeYLow() const { return range_low_[1]; }
  void SetRangeYLow(double Value) { SetRangeEnd(1, false, Value); }
  double RangeYHigh() const { return range_high_[1]; }
  void SetRangeYHigh(double Value) { SetRangeEnd(1, true, Value); }
  double RangeZLow() const { return range_low_[2]; }
  void SetRangeZLow(double Value) { SetRangeEnd(2, false, Value); }
  double RangeZHigh() const { return range_high_[2]; }
  void SetRangeZHigh(double Value) { SetRangeEnd(2, true, Value); }
  double ScaleFactX() const { return scale_fact_[0]; }
  void SetScaleFactX(double Value) { SetScaleFact(0, Value); }
  double ScaleFactY() const { return scale_fact_[1]; }
  void SetScaleFactY(double Value) { SetScaleFact(1, Value); }
  double ScaleFactZ() const { return scale_fact_[2]; }
  void SetScaleFactZ(double Value) { SetScaleFact(2, Value); }
  // Degrees, kept in 0..360.
  double ViewAngleX() const { return view_angle_x_; }
  void SetViewAngleX(double Value);
  double ViewAngleZ() const { return view_angle_z_; }
  void SetViewAngleZ(double Value);
  bool VisibleXCoords() const { return visible_coords_[0]; }
  void SetVisibleXCoords(bool Value) { SetFlag(visible_coords_[0], Value, true); }
  bool VisibleYCoords() const { return visible_coords_[1]; }
  void SetVisibleYCoords(bool Value) { SetFlag(visible_coords_[1], Value, true); }
  bool VisibleZCoords() const { return visible_coords_[2]; }
  void SetVisibleZCoords(bool Value) { SetFlag(visible_coords_[2], Value, true); }

  // --- operations
  // While set, grid changes are not taken in and nothing is drawn; clearing it takes in the
  // grid and draws once.
  bool SuppressPaint() const { return suppress_paint_; }
  void SetSuppressPaint(bool Value);
  // All six ends at once (equal ends become value -+ 0.5); a low end above the high end turns
  // that axis round. One repaint.
  void SetRange(double XLow, double XHigh, double YLow, double YHigh, double ZLow, double ZHigh);
  // Centre, unit scale factors, angles 66 and 135, magnification 1.
  void ResetView();

  // Draws a frame now.
  void Repaint() override { Paint(); }

  // --- the last frame, as drawn into the off-screen image
  const TBitmap& Image() const { return bitmap_; }
  // Row k (0..2) of the rotation matrix.
  const std::array<double, 3>& RotationRow(int k) const { return rot_[size_t(k)]; }
  // Screen positions and drawing-order numbers of the grid nodes of the last frame.
  const TIntMatrix* NodeScreenX() const { return node_x_.get(); }
  const TIntMatrix* NodeScreenY() const { return node_y_.get(); }
  const TIntMatrix* NodeOrder() const { return node_order_.get(); }
  // Extremes of the grid as last taken in (computed when first asked for after a change).
  double DataMin() const;
  double DataMax() const;
  // The cell whose drawn quad holds (X, Y), the latest drawn where cells overlap; false (and
  // 0, 0) when there is none.
  bool CellAt(int X, int Y, int& CellX, int& CellY) const;

  TRenderEvent OnDataRendered;
  TMouseActionEvent OnMouseAction;
  TBeforeRenderPolygonEvent OnBeforeRenderPolygon;
  Tp3BeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
  TMouseMoveOverPlotEvent OnMouseMoveOverPlot;
  TZoomPanEvent OnZoomPan;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Resize() override;

 private:
  // Settings helpers: store and repaint (when changed, where the flag says so).
  void StoreColor(TColor& Field, TColor Value);
  void SetFlag(bool& Field, bool Value, bool Always = false);
  void SetAxisCaption(int Axis, const std::string& Value);
  void SetDecPlace(int Axis, int Value);
  void SetLabDist(int Axis, int Value);
  void SetMinTick(int Axis, int Value);
  void SetRangeEnd(int Axis, bool High, double Value);
  void SetScaleFact(int Axis, double Value);
  void GridChanged();
  void CalcZMapping();
  void CalcRotMat();
  void CenterControl();

  // One frame (Quor_plot3d_render.cpp).
  struct TFrame;
  void DrawPlot(TCanvas* C);
  void DrawCubeFaces(TCanvas* C, const TFrame& F);
  void DrawSurface(TCanvas* C);
  void DrawCell(TCanvas* C, int I, int J, int V, int W);
  void StoreOrders();
  void DrawAxes(TCanvas* C, const TFrame& F);
  void DrawAxis(TCanvas* C, TP3ScaleKind Kind, TPoint P1, TPoint P2, double Low, double High);
  void DrawAxisCaption(TCanvas* C, TP3ScaleKind Kind, TPoint P1, TPoint P2);
  void ProjectNodes();
  TColor CellColor(double Value) const;
  TPoint ProjectCorner(int K) const;
  double CornerDepth(int K) const;

  // Mouse (Quor_plot3d_mouse.cpp).
  void MouseViewChange(TShiftState Shift, int X, int Y);
  void MouseRotate(TShiftState Shift, double AngleX, double AngleZ);
  void MouseZoom(TShiftState Shift, int Y);
  void RaiseMouseAction(TShiftState Shift);

  std::unique_ptr<TColorArray> color_array_;
  TBitmap bitmap_;
  std::unique_ptr<TMatrix> grid_mat_;
  std::unique_ptr<TIntMatrix> node_x_, node_y_, node_order_;
  // Whether each node (column-major, like the matrices) projected to a finite point.
  std::vector<uint8_t> node_ok_;
  // The nodes again row by row, as the cells are visited, so that drawing reads them in order;
  // the order numbers are gathered the same way and handed to node_order_ after the surface.
  // Value is NaN where the node cannot be drawn.
  struct TNodeCopy {
    double Value;
    int X, Y;
  };
  std::vector<TNodeCopy> row_nodes_;
  std::vector<int> row_orders_;
  // The visiting order of the last frame's cells.
  bool drawn_rows_up_ = true, drawn_cols_up_ = true;

  bool auto_center_ = true;
  TBoundingBox bound_box_style_ = bbFaces;
  std::array<std::string, 3> caption_{"X", "Y", "Z"};
  int cent_x_ = 0, cent_y_ = 0;
  TColor color_frame_ = clBlack;
  TColor color_bak_gnd_ = clWhite;
  bool color_code_avg_ = false;
  TColor color_cube_frame_ = 0x404040;
  TColor color_cube_hid_lin_ = 0xB0B0B0;
  TColor color_cube_face_low_ = 0xC0C0C0;
  TColor color_cube_face_high_ = 0xFEEEEE;
  std::array<TColor, 3> color_coords_{clRed, clBlue, clBlack};
  TColor color_mesh_ = clBlack;
  TColor color_high_ = 0x00FFFF, color_mid_ = 0xFF0000, color_low_ = clBlack;
  double color_scale_high_ = 100, color_scale_low_ = 0;
  TColorCodingMode color_coding_mode_ = ccmTwoColors;
  TColorScheme color_scheme_ = csSystem;
  TColor shade_dark_ = clBtnShadow, shade_light_ = clBtnHighlight;
  std::array<int, 3> dec_place_{1, 1, 2};
  TFrameStyle frame_style_ = fsLowered;
  std::array<int, 3> lab_dist_{40, 40, 20};
  bool mesh_visible_ = true;
  TMeshKind mesh_kind_ = mkMesh;
  double magnification_ = 1.0;
  TMouseActMode mouse_action_ = maRotate;
  std::array<int, 3> min_tick_{3, 3, 3};
  std::array<double, 3> range_low_{-1, -1, -1}, range_high_{1, 1, 1};
  std::array<double, 3> scale_fact_{1, 1, 1};
  double view_angle_x_ = 60, view_angle_z_ = 15;
  std::array<bool, 3> visible_coords_{true, true, true};
  bool suppress_paint_ = true;  // until the constructor is done

  std::array<std::array<double, 3>, 3> rot_{};
  double z_fact_ = 150, z_off_ = 0;
  mutable double data_min_ = 0, data_max_ = 0;
  mutable bool data_range_stale_ = false;

  // The view when the pointer last moved with neither the left nor the right button held.
  struct TAnchor {
    int X = 0, Y = 0, CentX = 0, CentY = 0;
    double Magnification = 1, ViewAngleX = 60, ViewAngleZ = 15;
  } anchor_;
};

}  // namespace quor
