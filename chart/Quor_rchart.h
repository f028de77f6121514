// The two-dimensional chart: TCustomRChart holds drawing items of 16 layers, each with its own
// axes, renders them through off-screen images, pans and zooms with the mouse and shares its
// items with other charts; TRChart is the component placed on forms. Also the per-axis settings
// (TScaleProps), the background picture and area band (TBakGndImg) and the layer joins.
// Stands on the axis engine, the base labels and marks, and the platform's controls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "base/Quor_quorbase_labels.h"
#include "chart/Quor_Scale.h"
#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Theme.h"

namespace quor {

enum TScaleLocationHoriz : uint8_t { slTop, slBottom };
enum TScaleLocationVert : uint8_t { slLeft, slRight };

enum TBGAreaMode : uint8_t {
  bamNone, bamLeft, bamRight, bamTop, bamBottom, bamVStripe, bamHStripe, bamRect, bamRectInv,
  bamVStripeInv, bamHStripeInv
};
inline constexpr TXmlNames<11> xmlBGAreaMode{
    "bamNone",    "bamLeft", "bamRight",   "bamTop",        "bamBottom",    "bamVStripe",
    "bamHStripe", "bamRect", "bamRectInv", "bamVStripeInv", "bamHStripeInv"};

// ---------------------------------------------------------------------------------------------
// Settings of one chart axis. Every setter raises OnChange unless its comment says otherwise.

class TScaleProps : public TPersistent {
 public:
  TScaleProps();
  ~TScaleProps() override;

  void Assign(TPersistent* Source) override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  int CaptionPosX() const { return caption_pos_x_; }
  void SetCaptionPosX(int Value);
  int CaptionPosY() const { return caption_pos_y_; }
  void SetCaptionPosY(int Value);
  TAlignment CaptionAlignment() const { return caption_alignment_; }
  void SetCaptionAlignment(TAlignment Value);
  TScaleUnitAnchor CaptionAnchor() const { return caption_anchor_; }
  void SetCaptionAnchor(TScaleUnitAnchor Value);
  TColor ColorScale() const { return color_scale_; }
  void SetColorScale(TColor Value);
  // Owned; the setter copies the given settings. Changes of its own settings notify too.
  TDTLabel* DateFormat() const { return date_format_.get(); }
  void SetDateFormat(TDTLabel* Value);
  int DecPlaces() const { return dec_places_; }
  void SetDecPlaces(int Value);  // clamped into -3..12
  bool Logarithmic() const { return logarithmic_; }
  // True is taken while loading, else only for ends >= 1e-100 on a non-calendar axis.
  void SetLogarithmic(bool Value);
  TFigType LabelType() const { return label_type_; }
  void SetLabelType(TFigType Value);
  // Owned; the setter copies the given font. Changes of the font notify too.
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value);
  int MinTicks() const { return min_ticks_; }
  void SetMinTicks(int Value);
  bool Loading() const { return loading_; }
  void SetLoading(bool Value) { loading_ = Value; }  // no notification: the chart's own state
  double RangeLow() const { return range_low_; }
  double RangeHigh() const { return range_high_; }
  // A window narrower than MinRange is widened from the end just set; ends that meet exactly
  // are pulled apart by the value's own magnitude (twofold on a logarithmic axis; MinRange at
  // zero), so that any magnitude keeps a window that maps and labels. NaN and infinities are
  // ignored without a notification.
  void SetRangeLow(double Value);
  void SetRangeHigh(double Value);
  bool ShortTicks() const { return short_ticks_; }
  void SetShortTicks(bool Value);
  const std::string& ScaleInscript() const { return scale_inscript_; }
  void SetScaleInscript(const std::string& Value);
  TScaleType ScaleType() const { return scale_type_; }
  void SetScaleType(TScaleType Value);
  // PosVert for vertical scale types, PosHoriz for horizontal ones.
  int ScalePos() const;
  void SetScalePos(int Value);
  int PosVert() const { return pos_vert_; }
  int PosHoriz() const { return pos_horiz_; }
  double MinRange() const { return min_range_; }
  // Values <= 1e-100 are ignored; notifies only when the window had to be widened.
  void SetMinRange(double Value);
  const std::string& UserTickText() const { return user_tick_text_; }
  void SetUserTickText(const std::string& Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Changed();

 private:
  void LinkOwned();

  std::string caption_;
  int caption_pos_x_ = 0, caption_pos_y_ = 0;
  TAlignment caption_alignment_ = taCenter;
  TScaleUnitAnchor caption_anchor_ = uaSclTopLft;
  TColor color_scale_ = clBlack;
  std::unique_ptr<TDTLabel> date_format_;
  int dec_places_ = -2;
  bool logarithmic_ = false;
  TFigType label_type_ = ftNum;
  std::unique_ptr<TFont> font_;
  int min_ticks_ = 3;
  bool loading_ = true;
  double range_low_ = 0, range_high_ = 1;
  bool short_ticks_ = true;
  std::string scale_inscript_;
  TScaleType scale_type_ = sctXT;
  int pos_vert_ = 0, pos_horiz_ = 0;
  double min_range_ = 1e-10;
  std::string user_tick_text_;
  bool visible_ = false;
};

class TScalePropsHoriz : public TScaleProps {
 public:
  TScaleLocationHoriz ScaleLocation() const { return location_; }
  // slTop draws the axis above the plot area (sctXB), slBottom below it (sctXT).
  void SetScaleLocation(TScaleLocationHoriz Value);
  void Assign(TPersistent* Source) override;

 private:
  TScaleLocationHoriz location_ = slBottom;
};

class TScalePropsVert : public TScaleProps {
 public:
  TScaleLocationVert ScaleLocation() const { return location_; }
  // slLeft draws the axis left of the plot area (sctYR), slRight right of it (sctYL).
  void SetScaleLocation(TScaleLocationVert Value);
  void Assign(TPersistent* Source) override;

 private:
  TScaleLocationVert location_ = slLeft;
};

// Where a chart's axes lie: its size, margins and shadow, which ApplyScaleProps turns into the
// engine's margins.
struct TChartAxisFrame {
  int Width = 0;
  int Height = 0;
  int MarginLeft = 0;
  int MarginRight = 0;
  int MarginTop = 0;
  int MarginBottom = 0;
  int ShadowWidth = 0;
};

// Hands the settings to an axis engine: scale type, the margin that places it ScalePos pixels
// outward from the plot area, window, visibility, caption, colour, labels, ticks, font and
// date format. Paints once at the end unless the engine's painting is suppressed.
void ApplyScaleProps(TScale* Axis, TScaleProps* Props, const TChartAxisFrame& Chart);

// ---------------------------------------------------------------------------------------------
// Background picture and area band of the plot area. Every setter raises OnChange.

class TBakGndImg : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return name_; }
  // Without IncludePath only the file name part is kept.
  void SetName(const std::string& Value);
  bool IncludePath() const { return include_path_; }
  // Switching it off removes the path from the current Name.
  void SetIncludePath(bool Value);
  TBkgFill FillMode() const { return fill_mode_; }
  void SetFillMode(TBkgFill Value);
  TBGAreaMode AreaMode() const { return area_mode_; }
  void SetAreaMode(TBGAreaMode Value);
  TColor AreaColor() const { return area_color_; }
  void SetAreaColor(TColor Value);
  // Corners of the area band in data coordinates of the chart's DataLayer.
  double AreaLeft() const { return area_left_; }
  void SetAreaLeft(double Value);
  double AreaRight() const { return area_right_; }
  void SetAreaRight(double Value);
  double AreaTop() const { return area_top_; }
  void SetAreaTop(double Value);
  double AreaBottom() const { return area_bottom_; }
  void SetAreaBottom(double Value);

  TNotifyEvent OnChange;

 private:
  void Changed();

  std::string name_;
  bool include_path_ = false;
  TBkgFill fill_mode_ = bfStretch;
  TBGAreaMode area_mode_ = bamNone;
  TColor area_color_ = 0xDDDDDD;
  double area_left_ = -1, area_right_ = 1, area_top_ = 1, area_bottom_ = -1;
};

// ---------------------------------------------------------------------------------------------
// The chart

QUOR_DECLARE_EXCEPTION(EQuorRChartError, EQuorError);

class TCustomRChart;

constexpr int MaxChartLayers = 16;
constexpr int MaxCrossHairs = 4;
constexpr int MaxTextLabels = 30;
constexpr int MaxDataSharers = 4;
constexpr int HistoryDepth = 16;

// Kinds of drawing items. ikAny and ikAnyButMoveTo are never stored: they select in searches.
enum : uint8_t {
  ikNone, ikMark, ikLine, ikLineTo, ikRect, ikBar, ikBar3D, ikText, ikMoveTo, ikEllipse, ikAny,
  ikAnyButMoveTo, ikMoveRelPix, ikLineRelPix, ikArrow, ikTextOffs, ikBoxPix, ikErrorBar
};
constexpr int NumItemKinds = 18;

// A text of at most 15 characters, length first (Windows-1252 bytes, as the record keeps it).
struct TItemText {
  uint8_t Length = 0;
  char Chars[15] = {};
  std::string Str() const;       // as UTF-8
  void Set(const std::string& Value);  // UTF-8, cut to its first 15 characters
};

// One drawing item of the store; see the item kinds for the meaning of each field.
struct TChartItem {
  double X = 0;
  double Y = 0;
  double X2 = 0;
  double Y2 = 0;
  TColor Color = 0;
  TColor FillColor = 0;
  TColor HiColor = 0;
  TColor LoColor = 0;
  TPenStyle PenStyle = psSolid;
  int Tag = 0;
  int LineWidth = 0;
  uint8_t ItemClass = 0;
  uint8_t Kind = ikNone;
  int Layer = 0;
  bool Transparent = false;
  uint8_t FrameStyle = 0;
  TItemText Text;
  int Size = 0;
  int Depth = 0;
  uint8_t MarkType = 0;
};

enum GridStyleType : uint8_t {
  gsNone, gsPoints, gsVertLines, gsHorizLines, gsLines, gsHorizDotLines, gsVertDotLines,
  gsDotLines
};
enum TCaptionAnchorHoriz : uint8_t {
  cahControlLeft, cahChartLeft, cahChartCenter, cahChartRight, cahControlRight
};
enum TCaptionAnchorVert : uint8_t {
  cavControlTop, cavChartTop, cavChartCenter, cavChartBottom, cavControlBottom
};
enum TTextBkg : uint8_t { tbClear, tbSolid };
enum TrcLayout : uint8_t {
  rcl_X1Bottom_Y1Left, rcl_X1Bottom_Y2Left, rcl_X1Bottom_Y3Left, rcl_X1Bottom_Y4Left,
  rcl_X1Bottom_Y2Both, rcl_X2Bottom_Y2Left, rcl_X2Both_Y2Both
};

// The chart's text labels add nothing to the base label.
class TTextLabel : public TCustomTextLabel {};

using TMouseMoveInChartEvent = std::function<void(TObject* Sender, bool InChart,
                                                  TShiftState Shift, double rMousePosX,
                                                  double rMousePosY)>;
using TZoomPanEvent = TNotifyEvent;
using TSelectRectEvent = std::function<void(TObject* Sender, int Layer, double LoX, double LoY,
                                            double HiX, double HiY)>;
// Top and Left are what to subtract from control pixels to reach the canvas's pixels.
using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int Top, int Left)>;
using TCrossHairMoveEvent = std::function<void(TObject* Sender, TCrossHair* WhichCrossHair)>;
using TTextLabelMoveEvent = std::function<void(TObject* Sender, TTextLabel* WhichTextLabel)>;

// Which layer's x and y window each layer follows; a layer that follows itself is free.
class TJointLayers : public TPersistent {
 public:
  explicit TJointLayers(TCustomRChart* Owner = nullptr);
  void Assign(TPersistent* Source) override;

  int XControlledBy(int Layer) const;  // 0 outside 1..16
  int YControlledBy(int Layer) const;
  // Layer N follows layer D; EQuorRChartError for a destination out of range, one that follows
  // another layer itself, or a layer that others follow. D = N releases the join silently.
  void SetXControlledBy(int N, int D);
  void SetYControlledBy(int N, int D);
  // The same under the published names, one per layer and axis.
  int L01xControlledBy() const { return XControlledBy(1); }
  void SetL01xControlledBy(int D) { SetXControlledBy(1, D); }
  int L02xControlledBy() const { return XControlledBy(2); }
  void SetL02xControlledBy(int D) { SetXControlledBy(2, D); }
  int L03xControlledBy() const { return XControlledBy(3); }
  void SetL03xControlledBy(int D) { SetXControlledBy(3, D); }
  int L04xControlledBy() const { return XControlledBy(4); }
  void SetL04xControlledBy(int D) { SetXControlledBy(4, D); }
  int L05xControlledBy() const { return XControlledBy(5); }
  void SetL05xControlledBy(int D) { SetXControlledBy(5, D); }
  int L06xControlledBy() const { return XControlledBy(6); }
  void SetL06xControlledBy(int D) { SetXControlledBy(6, D); }
  int L07xControlledBy() const { return XControlledBy(7); }
  void SetL07xControlledBy(int D) { SetXControlledBy(7, D); }
  int L08xControlledBy() const { return XControlledBy(8); }
  void SetL08xControlledBy(int D) { SetXControlledBy(8, D); }
  int L09xControlledBy() const { return XControlledBy(9); }
  void SetL09xControlledBy(int D) { SetXControlledBy(9, D); }
  int L10xControlledBy() const { return XControlledBy(10); }
  void SetL10xControlledBy(int D) { SetXControlledBy(10, D); }
  int L11xControlledBy() const { return XControlledBy(11); }
  void SetL11xControlledBy(int D) { SetXControlledBy(11, D); }
  int L12xControlledBy() const { return XControlledBy(12); }
  void SetL12xControlledBy(int D) { SetXControlledBy(12, D); }
  int L13xControlledBy() const { return XControlledBy(13); }
  void SetL13xControlledBy(int D) { SetXControlledBy(13, D); }
  int L14xControlledBy() const { return XControlledBy(14); }
  void SetL14xControlledBy(int D) { SetXControlledBy(14, D); }
  int L15xControlledBy() const { return XControlledBy(15); }
  void SetL15xControlledBy(int D) { SetXControlledBy(15, D); }
  int L16xControlledBy() const { return XControlledBy(16); }
  void SetL16xControlledBy(int D) { SetXControlledBy(16, D); }
  int L01yControlledBy() const { return YControlledBy(1); }
  void SetL01yControlledBy(int D) { SetYControlledBy(1, D); }
  int L02yControlledBy() const { return YControlledBy(2); }
  void SetL02yControlledBy(int D) { SetYControlledBy(2, D); }
  int L03yControlledBy() const { return YControlledBy(3); }
  void SetL03yControlledBy(int D) { SetYControlledBy(3, D); }
  int L04yControlledBy() const { return YControlledBy(4); }
  void SetL04yControlledBy(int D) { SetYControlledBy(4, D); }
  int L05yControlledBy() const { return YControlledBy(5); }
  void SetL05yControlledBy(int D) { SetYControlledBy(5, D); }
  int L06yControlledBy() const { return YControlledBy(6); }
  void SetL06yControlledBy(int D) { SetYControlledBy(6, D); }
  int L07yControlledBy() const { return YControlledBy(7); }
  void SetL07yControlledBy(int D) { SetYControlledBy(7, D); }
  int L08yControlledBy() const { return YControlledBy(8); }
  void SetL08yControlledBy(int D) { SetYControlledBy(8, D); }
  int L09yControlledBy() const { return YControlledBy(9); }
  void SetL09yControlledBy(int D) { SetYControlledBy(9, D); }
  int L10yControlledBy() const { return YControlledBy(10); }
  void SetL10yControlledBy(int D) { SetYControlledBy(10, D); }
  int L11yControlledBy() const { return YControlledBy(11); }
  void SetL11yControlledBy(int D) { SetYControlledBy(11, D); }
  int L12yControlledBy() const { return YControlledBy(12); }
  void SetL12yControlledBy(int D) { SetYControlledBy(12, D); }
  int L13yControlledBy() const { return YControlledBy(13); }
  void SetL13yControlledBy(int D) { SetYControlledBy(13, D); }
  int L14yControlledBy() const { return YControlledBy(14); }
  void SetL14yControlledBy(int D) { SetYControlledBy(14, D); }
  int L15yControlledBy() const { return YControlledBy(15); }
  void SetL15yControlledBy(int D) { SetYControlledBy(15, D); }
  int L16yControlledBy() const { return YControlledBy(16); }
  void SetL16yControlledBy(int D) { SetYControlledBy(16, D); }

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void SetControl(std::array<int, MaxChartLayers + 1>& Table, bool X, int N, int D);

  std::array<int, MaxChartLayers + 1> x_ctrl_{};
  std::array<int, MaxChartLayers + 1> y_ctrl_{};
  TCustomRChart* owner_ = nullptr;
};

class TCustomRChart : public TCustomControl {
 public:
  explicit TCustomRChart(TComponent* AOwner);
  ~TCustomRChart() override;

  void Assign(TPersistent* Source) override;
  void Loaded() override;
  // Keeps a plot area of at least 80 x 20 pixels and resizes the axes with the control.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- item store
  int ItemCount() const { return item_count_; }
  int Capacity() const;
  int AllocSize() const { return alloc_size_; }
  void SetAllocSize(int Value);  // 1..1000000, other values are ignored
  int KindCount(int Kind) const;
  void AddMark(double X, double Y, uint8_t MarkType);
  void AddLine(double X1, double Y1, double X2, double Y2);
  void AddLineTo(double X, double Y);
  void AddRectangle(double X1, double Y1, double X2, double Y2);
  // A bar filled in FillColor; FrameStyle 2..5 adds a 3-D frame in HiColor and LoColor.
  void AddBar(double X1, double Y1, double X2, double Y2, uint8_t FrameStyle = 0,
              TColor HiColor = clWhite, TColor LoColor = clGray);
  // A bar with a top and a side face receding by Depth pixels at Angle degrees.
  void AddBar3D(double X1, double Y1, double X2, double Y2, int Angle, int Depth);
  void AddText(double X, double Y, int Size, const std::string& Text);
  void AddMoveTo(double X, double Y);
  void AddEllipse(double X, double Y, double RadiusX, double RadiusY);
  void AddMoveRelPix(double DX, double DY);
  void AddLineRelPix(double DX, double DY);
  void AddArrow(double X1, double Y1, double X2, double Y2, int HeadSize);
  void AddTextOffs(double X, double Y, double DX, double DY, int Size, const std::string& Text);
  void AddBoxPix(double X, double Y, double HalfWidth, double HalfHeight);
  // Errors below and above (X, Y); Horizontal bars run along x, the others along y.
  void AddErrorBar(double X, double Y, double ErrLow, double ErrHigh, bool Horizontal,
                   uint8_t MarkType);
  void ClearItems();
  int RemoveItemsOfClass(uint8_t ItemClass);
  void RemoveLastItem();
  // Index 0-based; outside the store GetItem gives Kind 0 and SetItem does nothing.
  void GetItem(int Index, TChartItem& Item) const;
  void SetItem(int Index, const TChartItem& Item);
  // The nearest item of Kind (ikAny, ikAnyButMoveTo or one kind) and class (255: any), in
  // pixels of each item's own layer; -1 and Distance 1.7e308's root when none.
  int FindNearestItem(double X, double Y, uint8_t Kind, uint8_t ItemClass,
                      double& Distance) const;

  // --- pen defaults of new items
  TColor DataColor() const { return data_color_; }
  void SetDataColor(TColor Value) { data_color_ = Value; }
  TColor FillColor() const { return fill_color_; }
  void SetFillColor(TColor Value) { fill_color_ = Value; }
  TPenStyle PenStyle() const { return pen_style_; }
  void SetPenStyle(TPenStyle Value) { pen_style_ = Value; }
  int LineWidth() const { return line_width_; }
  void SetLineWidth(int Value) { line_width_ = std::clamp(Value, 0, 255); }
  uint8_t ClassDefault() const { return class_default_; }
  void SetClassDefault(uint8_t Value);  // 255 is refused
  int ItemTag() const { return item_tag_; }
  void SetItemTag(int Value) { item_tag_ = Value; }
  bool FillTransparent() const { return fill_transparent_; }
  void SetFillTransparent(bool Value) { fill_transparent_ = Value; }
  TAlignment TextAlignment() const { return text_alignment_; }
  void SetTextAlignment(TAlignment Value);
  int DataLayer() const { return data_layer_; }
  void SetDataLayer(int Layer);  // 1..16 only

  // --- visibility
  bool ClassVisible(uint8_t Class) const { return class_visible_[Class]; }
  void SetClassVisible(uint8_t Class, bool Value);
  bool LayerVisible(int Layer) const;
  void SetLayerVisible(int Layer, bool Value);
  bool MouseAffectsLayer(int Layer) const;
  void SetMouseAffectsLayer(int Layer, bool Value);

  // --- cross-hairs, text labels, background, joins
  TCrossHair* CrossHair(int Index) const;  // 1..4, else nullptr
  // 1..30; other indices raise EQuorRChartError.
  TTextLabel* TextLabels(int Index) const;
  // The same labels under their indexed name; the writer copies the settings into label Index
  // (which keeps repainting this chart) and paints by rule R.
  TTextLabel* TextLabel(int Index) const { return TextLabels(Index); }
  void SetTextLabel(int Index, TTextLabel* Value);
  // The first free label set up at (X, Y) of DataLayer, from Template (1..30) or the defaults;
  // 0 when all 30 are in use.
  int AddTextLabel(double X, double Y, const std::string& Caption, TColor Color, int Template);
  TBakGndImg* BackGroundImg() const { return back_img_.get(); }
  void SetBackGroundImg(TBakGndImg* Value);
  TJointLayers* JointLayers() const { return joints_.get(); }
  void SetJointLayers(TJointLayers* Value);

  // --- data sharing
  TCustomRChart* UseDataOf() const { return source_; }
  // Shows S's items (nullptr keeps the present source); refusals show an information box.
  void SetUseDataOf(TCustomRChart* S);
  // The chart whose items this chart shows, or nullptr. Writing a chart shares its items as
  // UseDataOf does; writing nullptr leaves the source, keeping the items shown as an own copy.
  TCustomRChart* DataSource() const { return source_; }
  void SetDataSource(TCustomRChart* S);
  int SharerCount() const { return sharer_count_; }
  TCustomRChart* Sharers(int Index) const;  // 1..4

  // --- layers: scaling, ranges, history (Quor_rchart_layers.cpp)
  TScalePropsHoriz* ScalePropsX(int Layer) const;  // layer 1's for other indices
  TScalePropsVert* ScalePropsY(int Layer) const;
  TScale* AxisX(int Layer) const;
  TScale* AxisY(int Layer) const;
  virtual void RecalcScaling();
  void DataToPixel(int Layer, double X, double Y, int& PX, int& PY) const;
  void PixelToData(int Layer, int PX, int PY, double& X, double& Y) const;
  long double KX(int Layer) const { return kx_[ClampLayer(Layer)]; }
  long double DX(int Layer) const { return dx_[ClampLayer(Layer)]; }
  long double KY(int Layer) const { return ky_[ClampLayer(Layer)]; }
  long double DY(int Layer) const { return dy_[ClampLayer(Layer)]; }
  // A layer shows the window 0..1 on both axes until SetRange sets it or AutoRange fits it to
  // the layer's items (with a margin in percent of the span).
  void SetRange(int Layer, double XLow, double YLow, double XHigh, double YHigh);
  void AutoRange(int Layer, double MinSpanPercent, double MarginPercent);
  void AutoRange(int Layer, double MarginPercent) { AutoRange(Layer, 0, MarginPercent); }
  void AutoRangeY(int Layer, double MinSpanPercent, double MarginPercent);
  void AutoRangeY(int Layer, double MarginPercent) { AutoRangeY(Layer, 0, MarginPercent); }
  // Pan and zoom limits of the mouse; a pair of zeros leaves its axis free.
  void SetPanZoomLimits(double XLow, double YLow, double XHigh, double YHigh);
  long double LimitXLow() const { return limit_x_low_; }
  long double LimitYLow() const { return limit_y_low_; }
  long double LimitXHigh() const { return limit_x_high_; }
  long double LimitYHigh() const { return limit_y_high_; }
  // Steps through the recorded windows of all layers; false when there is no step to take.
  bool ZoomHistoryBack();
  bool ZoomHistoryForward();
  void ResetZoomHistory();
  int HistoryIndex() const { return history_index_; }
  bool Isometric() const { return isometric_; }
  void SetIsometric(bool Value);
  int AspectX() const { return aspect_x_; }
  int AspectY() const { return aspect_y_; }

  // --- geometry and frame
  int MarginLeft() const { return margin_left_; }
  int MarginRight() const { return margin_right_; }
  int MarginTop() const { return margin_top_; }
  int MarginBottom() const { return margin_bottom_; }
  void SetMarginLeft(int Value);
  void SetMarginRight(int Value);
  void SetMarginTop(int Value);
  void SetMarginBottom(int Value);
  int ShadowWidth() const { return shadow_width_; }
  void SetShadowWidth(int Value);  // limited to 0..32
  // Plot area size for scaling; the plot-area image is one pixel larger each way.
  int PlotWidth() const { return std::max(0, Width() - margin_left_ - margin_right_ - shadow_width_); }
  int PlotHeight() const { return std::max(0, Height() - margin_top_ - margin_bottom_ - shadow_width_); }
  bool InPlotArea(int X, int Y) const;

  // --- rendering (Quor_rchart_render.cpp, Quor_rchart_items.cpp)
  bool SuppressPaint() const { return suppress_paint_; }
  virtual void SetSuppressPaint(bool Value);
  bool AutoRedraw() const { return auto_redraw_; }
  void SetAutoRedraw(bool Value) { auto_redraw_ = Value; }
  void ShowItems();
  void DrawFrameAndScales(TCanvas* Canvas);
  virtual void DrawChartArea(TCanvas* Canvas, int X, int Y);
  virtual void DrawChartItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool NoGrid,
                              bool Monochrome);
  void DrawCrossHairs(int OffsetX, int OffsetY, TBitmap* Bitmap);
  void DrawOverlayAndShow(int X, int Y, TCanvas* Canvas, TBitmap* Bitmap);
  // The chart's picture: the whole control as a bitmap, and as a metafile of drawing records.
  void CopyToClipboard(bool Monochrome) { CopyToClipboardEx(Monochrome, false); }
  void CopyToClipboardEx(bool Monochrome, bool WithCrossHairs);
  void CopyToClipboardAsMetafile(bool Monochrome);
  // Renders the chart as a bitmap (what the clipboard receives).
  std::unique_ptr<TBitmap> RenderToBitmap(bool Monochrome, bool WithCrossHairs);
  // Prints the chart on the printer's current page at (X, Y) in printer pixels, at the size it
  // has on the screen (Width inches * printer resolution / 96).
  void PrintChart(int X, int Y);
  // The composed full image and the plot-area image of the last paint.
  TBitmap* FullImage() { return &full_; }
  TBitmap* PlotImage() { return &plot_; }

  // --- chart look; the setters paint when AutoRedraw is on (rule R)
  TColor ChartColor() const { return chart_color_; }
  void SetChartColor(TColor Value);
  TColor ChartFrameColor() const { return chart_frame_color_; }
  void SetChartFrameColor(TColor Value);
  TColor WindColor() const { return wind_color_; }
  void SetWindColor(TColor Value);
  TColor GridColor() const { return grid_color_; }
  void SetGridColor(TColor Value);
  GridStyleType GridStyle() const { return grid_style_; }
  void SetGridStyle(GridStyleType Value);
  double GridDx() const { return grid_dx_; }
  double GridDy() const { return grid_dy_; }
  void SetGridDx(double Value);  // below -3 refused
  void SetGridDy(double Value);
  TShadowStyle ShadowStyle() const { return shadow_style_; }
  void SetShadowStyle(TShadowStyle Value);
  TColor ShadowColor() const { return shadow_color_; }
  void SetShadowColor(TColor Value);
  TColor ShadowBakColor() const { return shadow_bak_color_; }
  void SetShadowBakColor(TColor Value);
  int CaptionPosX() const { return caption_pos_x_; }
  void SetCaptionPosX(int Value);
  int CaptionPosY() const { return caption_pos_y_; }
  void SetCaptionPosY(int Value);
  TAlignment CaptionAlignment() const { return caption_alignment_; }
  void SetCaptionAlignment(TAlignment Value);
  TCaptionAnchorHoriz CaptionAnchorHoriz() const { return caption_anchor_h_; }
  void SetCaptionAnchorHoriz(TCaptionAnchorHoriz Value);
  TCaptionAnchorVert CaptionAnchorVert() const { return caption_anchor_v_; }
  void SetCaptionAnchorVert(TCaptionAnchorVert Value);
  TFontStyles TextFontStyle() const { return text_font_style_; }
  void SetTextFontStyle(TFontStyles Value);
  TTextBkg TextBkStyle() const { return text_bk_style_; }
  void SetTextBkStyle(TTextBkg Value);
  TColor TextBkColor() const { return text_bk_color_; }
  void SetTextBkColor(TColor Value);
  bool AvoidDuplicateMarks() const { return avoid_dup_marks_; }
  void SetAvoidDuplicateMarks(bool Value);
  int MinDupMarkDist() const { return min_dup_mark_dist_; }
  void SetMinDupMarkDist(int Value);  // limited to 1..3

  // --- mouse (Quor_rchart_mouse.cpp)
  TMouseActMode MouseAction() const { return mouse_action_; }
  void SetMouseAction(TMouseActMode Value) { mouse_action_ = Value; }
  bool MouseCursorFixed() const { return mouse_cursor_fixed_; }
  void SetMouseCursorFixed(bool Value) { mouse_cursor_fixed_ = Value; }
  double PanGridDx() const { return pan_grid_dx_; }
  void SetPanGridDx(double Value) { pan_grid_dx_ = Value; }
  double PanGridDy() const { return pan_grid_dy_; }
  void SetPanGridDy(double Value) { pan_grid_dy_ = Value; }
  double MousePosX() const { return mouse_pos_x_; }
  double MousePosY() const { return mouse_pos_y_; }
  // Rectangle query: arming puts it in state 1; the next press starts it, the release ends it
  // in state 3 with the corners in control pixels (QueryState 0 idle, 2 dragging).
  void StartRectQuery() { query_state_ = 1; }
  void CancelRectQuery() { query_state_ = 0; }
  int QueryState() const { return query_state_; }
  TRect QueryRect() const { return Rect(qx0_, qy0_, qx1_, qy1_); }

  // Events.
  TMouseMoveInChartEvent OnMouseMoveInChart;
  TZoomPanEvent OnZoomPan;
  TSelectRectEvent OnSelectRect;
  TSelectRectEvent OnRubberBand;
  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;
  TRenderEvent OnBeforeRenderData;
  TRenderEvent OnDataRendered;
  TRenderEvent OnScalesRendered;
  TCrossHairMoveEvent OnCrossHairMove;
  TTextLabelMoveEvent OnTextLabelMove;

 protected:
  void Paint() override;
  void CreateWnd() override;
  void PaintBackground(TCanvas*) override {}
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;
  void AssignTo(TPersistent* Dest) override;
  void FontChanged() override { RedrawIfAuto(); }
  void TextChanged() override { RedrawIfAuto(); }

  // Rule R: paints when AutoRedraw is on or the component is being designed.
  void RedrawIfAuto();
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  static int ClampLayer(int Layer) { return std::clamp(Layer, 1, MaxChartLayers); }
  // The frame the axis engines are placed in.
  TChartAxisFrame AxisFrame() const;
  // Hands layer L's settings, the control's size and the margins to both axis engines.
  void ApplyLayerScales(int L);
  void ApplyAllScales();
  void ResizePlotImage();

  // The range steps (Quor_rchart_layers.cpp).
  void WideningRangeStep(int L, double XLow, double YLow, double XHigh, double YHigh,
                         bool History, bool Limits);
  void JoinedRangeStep(int L, double XLow, double YLow, double XHigh, double YHigh,
                       bool History, bool Limits);
  void PlainRangeStep(int L, double XLow, double YLow, double XHigh, double YHigh,
                      bool History, bool Limits);
  void RecordHistory();
  void RecentreIsometric(double XLow, double XHigh, double& YLow, double& YHigh) const;
  // Recentres layer L's y window through the setters of its settings.
  void RecentreLayer(int L);
  void ScalePropsChanged();
  // Layer N's x (or y) window takes layer D's, as a new join asks.
  void FollowJoin(int N, int D, bool X);
  void MarginsChanged();
  // While positive, changes of the scale settings are the chart's own and start no update.
  int quiet_props_ = 0;

  int margin_left_ = 50, margin_right_ = 10, margin_top_ = 16, margin_bottom_ = 32;
  int shadow_width_ = 0;
  int caption_pos_x_ = 0, caption_pos_y_ = -15;

 private:
  friend class TJointLayers;
  struct TItemBuffer;
  struct TExtent {
    double XLo = 0, XHi = 0, YLo = 0, YHi = 0;
    bool Any = false;
  };

  void CreateLayer(int L);
  void CopySettings(const TCustomRChart& S);
  void CopyContents(const TCustomRChart& S);

  // Store internals (Quor_rchart_items.cpp).
  void NewStore();
  void CopyStore(const TCustomRChart& S);  // an own copy of S's items
  void AdoptCopy(const TItemBuffer& From, int Count, const std::array<int, NumItemKinds>& Kinds);
  TChartItem& NewItem(uint8_t Kind);
  void SyncShared();
  void AdoptBuffer(const std::shared_ptr<TItemBuffer>& Buffer, int Count,
                   const std::array<int, NumItemKinds>& Kinds);
  void LeaveSource();
  void ShareError(const char* Message);
  TChartItem* Items() const;

  // Scaling internals.
  void ScaleAxis(bool Horiz, int L);
  TExtent LayerExtent(int L) const;
  // The margin and the minimum span, both in percent.
  void FinishExtent(TExtent& E, int L, double MinSpanPercent, double MarginPercent) const;
  void ApplyHistorySlot(int Slot);
  std::array<TExtent, MaxChartLayers + 1> JoinedExtents(bool WithX, double MinSpanPercent,
                                                        double MarginPercent) const;

  // Rendering internals.
  void DrawCaption(TCanvas* C);
  void DrawShadow(TCanvas* C);
  void DrawAreaBand(TCanvas* C, int X, int Y);
  bool DrawBackgroundPicture(TCanvas* C, int X, int Y);
  void DrawGrid(TCanvas* C, int OffsetX, int OffsetY);
  void DrawLabels(TCanvas* C, int OffsetX, int OffsetY);
  TPoint LabelAnchor(const TTextLabel* L) const;
  struct TColourSet;
  TColourSet TakeColours() const;
  void PutColours(const TColourSet& S);
  template <class F>
  void WithColours(bool Monochrome, F Draw);
  void RenderChart(bool Monochrome, bool WithCrossHairs);
  // DrawChartItems onto any canvas: grid, items, labels and the plot frame.
  void RenderItems(TCanvas* C, int OffsetX, int OffsetY, bool NoGrid, bool Monochrome);

  // Mouse internals.
  void RecordPanStart(int X, int Y);
  void PanLayers(int X, int Y);
  void ZoomDragLayers(int X, int Y);
  void DragCrossHair(bool First, int X, int Y);
  void DragTextLabel(bool First, int X, int Y);
  void XorFigure(int X0, int Y0, int X1, int Y1, bool Line);
  void FinishBand(TMouseButton Button);
  void UpdateCursor(int X, int Y);
  TPoint ClampToPlot(int X, int Y) const;

  // item store, shared with the charts of the data-sharing group
  std::shared_ptr<TItemBuffer> buffer_;
  int item_count_ = 0;
  int alloc_size_ = 1000;
  std::array<int, NumItemKinds> kind_count_{};
  TCustomRChart* source_ = nullptr;
  std::array<TCustomRChart*, MaxDataSharers + 1> sharers_{};
  int sharer_count_ = 0;

  TColor data_color_ = clBlack, fill_color_ = 0xC0C0C0;
  TPenStyle pen_style_ = psSolid;
  int line_width_ = 1;
  uint8_t class_default_ = 0;
  int item_tag_ = 0;
  bool fill_transparent_ = false;
  TAlignment text_alignment_ = taCenter;
  int data_layer_ = 1;
  std::array<bool, 256> class_visible_{};
  std::array<bool, MaxChartLayers + 1> layer_visible_{};
  std::array<bool, MaxChartLayers + 1> mouse_affects_{};

  std::array<std::unique_ptr<TCrossHair>, MaxCrossHairs + 1> cross_hairs_;
  std::array<std::unique_ptr<TTextLabel>, MaxTextLabels + 1> labels_;
  std::unique_ptr<TBakGndImg> back_img_;
  std::unique_ptr<TJointLayers> joints_;

  std::array<std::unique_ptr<TScalePropsHoriz>, MaxChartLayers + 1> props_x_;
  std::array<std::unique_ptr<TScalePropsVert>, MaxChartLayers + 1> props_y_;
  std::array<TScale*, MaxChartLayers + 1> axis_x_{};
  std::array<TScale*, MaxChartLayers + 1> axis_y_{};
  std::array<long double, MaxChartLayers + 1> kx_{}, dx_{}, ky_{}, dy_{};

  // zoom history: per slot and layer (x low, y high, x high, y low)
  std::array<std::array<std::array<double, 4>, MaxChartLayers + 1>, HistoryDepth + 1> history_{};
  int history_index_ = 1;
  int history_behind_ = 0;  // recorded slots before history_index_ (the newest is current)
  int history_ahead_ = 0;   // slots after it that a step back left
  long double limit_x_low_ = 0, limit_y_low_ = 0, limit_x_high_ = 0, limit_y_high_ = 0;
  bool isometric_ = false;
  int aspect_x_ = 36, aspect_y_ = 36;

  bool suppress_paint_ = true;
  bool auto_redraw_ = false;
  TBitmap full_;
  TBitmap plot_;
  TBitmap background_;

  TColor chart_color_ = clWhite, chart_frame_color_ = clBlack, wind_color_ = clBtnFace;
  TColor grid_color_ = 0;
  GridStyleType grid_style_ = gsNone;
  double grid_dx_ = 0, grid_dy_ = 0;
  TShadowStyle shadow_style_ = ssFlying;
  TColor shadow_color_ = clGrayText, shadow_bak_color_ = clBtnFace;
  TAlignment caption_alignment_ = taRightJustify;
  TCaptionAnchorHoriz caption_anchor_h_ = cahChartRight;
  TCaptionAnchorVert caption_anchor_v_ = cavChartTop;
  TFontStyles text_font_style_;
  TTextBkg text_bk_style_ = tbClear;
  TColor text_bk_color_ = clWhite;
  bool avoid_dup_marks_ = false;
  int min_dup_mark_dist_ = 1;

  // mouse state
  TMouseActMode mouse_action_ = maNone;
  bool mouse_cursor_fixed_ = true;
  double pan_grid_dx_ = 0, pan_grid_dy_ = 0;
  double mouse_pos_x_ = 0, mouse_pos_y_ = 0;
  bool skip_next_click_ = false;
  bool drag_started_ = false;
  std::array<int, MaxChartLayers + 1> start_x_{}, start_y_{};
  std::array<std::array<double, 4>, MaxChartLayers + 1> start_win_{};  // xlo, ylo, xhi, yhi
  bool band_active_ = false;
  int bx0_ = 0, by0_ = 0, bx1_ = 0, by1_ = 0;
  int query_state_ = 0;
  int qx0_ = 0, qy0_ = 0, qxc_ = 0, qyc_ = 0, qx1_ = 0, qy1_ = 0;
  int dragged_cross_hair_ = 1;
  int dragged_label_ = 1;
};

// The chart component placed on forms: the core with the default layout applied, a minimum
// size, isometric resizing and the standard layouts.
class TRChart : public TCustomRChart {
 public:
  explicit TRChart(TComponent* AOwner);

  TrcLayout StandardLayout() const { return layout_; }
  void SetStandardLayout(TrcLayout Layout);

  // The axis settings of layers 1..4 under their published names.
  TScalePropsHoriz* Scale1X() const { return ScalePropsX(1); }
  TScalePropsHoriz* Scale2X() const { return ScalePropsX(2); }
  TScalePropsHoriz* Scale3X() const { return ScalePropsX(3); }
  TScalePropsHoriz* Scale4X() const { return ScalePropsX(4); }
  TScalePropsVert* Scale1Y() const { return ScalePropsY(1); }
  TScalePropsVert* Scale2Y() const { return ScalePropsY(2); }
  TScalePropsVert* Scale3Y() const { return ScalePropsY(3); }
  TScalePropsVert* Scale4Y() const { return ScalePropsY(4); }
  // Copies the settings into layer Layer's (paints only while designing).
  void SetScaleX(int Layer, TScalePropsHoriz* Value);
  void SetScaleY(int Layer, TScalePropsVert* Value);
  TCrossHair* CrossHair1() const { return CrossHair(1); }
  TCrossHair* CrossHair2() const { return CrossHair(2); }
  TCrossHair* CrossHair3() const { return CrossHair(3); }
  TCrossHair* CrossHair4() const { return CrossHair(4); }
  void SetCrossHair(int Index, TCrossHair* Value);

  // The margins under their short names.
  int LRim() const { return MarginLeft(); }
  int RRim() const { return MarginRight(); }
  int TRim() const { return MarginTop(); }
  int BRim() const { return MarginBottom(); }
  void SetLRim(int V) { SetMarginLeft(V); }
  void SetRRim(int V) { SetMarginRight(V); }
  void SetTRim(int V) { SetMarginTop(V); }
  void SetBRim(int V) { SetMarginBottom(V); }

 private:
  void CopyScale(int Layer, TScaleProps* Target, TScaleProps* Value);
  TrcLayout layout_ = rcl_X1Bottom_Y1Left;
};

}  // namespace quor
