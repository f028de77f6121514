// The chart's life cycle (construction, loading, copying, destruction), its settings with their
// repaint rule, the margins and bounds, the layer joins and the TRChart component with its
// standard layouts.
#include <cmath>

#include "chart/Quor_rchart.h"
#include "platform/graphics/Printer.h"
#include "platform/graphics/Screen.h"

namespace quor {

namespace {

// Axis colours of layers 1..16.
constexpr TColor kLayerColors[MaxChartLayers] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy,  clPurple, clTeal, clGray,
    clSilver, clRed,   clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// Cursor slots 1..4 of the chart's mouse modes, taken from the program's registered cursors.
constexpr const char* kCursorNames[4] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};

}  // namespace

// The steps depend on each other: the layers must exist before the scales are applied, and the
// bounds must be set before the plot image is sized from them. auto_redraw_ is set at the end,
// when all that a repaint needs has been built.
TCustomRChart::TCustomRChart(TComponent* AOwner) : TCustomControl(AOwner) {
  NewStore();
  class_visible_.fill(true);
  layer_visible_.fill(true);
  mouse_affects_[1] = true;
  auto repaint = [this](TObject*) { RedrawIfAuto(); };
  // Slots count from 1, and cross hair i starts out on layer i. The handler is attached after the
  // setters, so these first values cannot set off a repaint. The labels below follow the same
  // order.
  for (int i = 1; i <= MaxCrossHairs; ++i) {
    auto& c = cross_hairs_[i] = std::make_unique<TCrossHair>();
    c->SetLayer(i);
    c->SetLineWid(1);
    c->OnChange = repaint;
  }
  for (int i = 1; i <= MaxTextLabels; ++i) {
    auto& l = labels_[i] = std::make_unique<TTextLabel>();
    l->SetPosX(0);
    l->SetPosY(0);
    l->SetAttachToData(tlamBoth);
    l->SetColorBkg(clWhite);
    l->SetShadowDx(3);
    l->SetShadowDy(3);
    l->SetFont(Font());
    l->SetVisible(false);
    l->SetMode(tlOff);
    l->OnChange = repaint;
  }
  back_img_ = std::make_unique<TBakGndImg>();
  back_img_->OnChange = repaint;
  joints_ = std::make_unique<TJointLayers>(this);
  joints_->OnChange = repaint;
  // Slots 1 to 4 take names 0 to 3. A name with no registered cursor leaves its slot as it was.
  for (int i = 0; i < 4; ++i)
    if (HCURSOR c = Screen().CursorResource(kCursorNames[i])) Screen().SetCursors(TCursor(i + 1), c);
  // The small bitmap only serves to ask for the screen resolution. The floor of 1 keeps a reported
  // 0 out of later ratios.
  TBitmap probe(10, 10);
  aspect_x_ = std::max(1, GetDeviceCaps(probe.Canvas(), LOGPIXELSY));
  aspect_y_ = std::max(1, GetDeviceCaps(probe.Canvas(), LOGPIXELSX));
  background_.SetSize(10, 10);
  plot_.SetPixelFormat(pf32bit);
  for (int L = 1; L <= MaxChartLayers; ++L) CreateLayer(L);
  // The base class version is called on purpose: it skips the minimum size and the work per layer,
  // which the next lines do once for all layers.
  TCustomControl::SetBounds(Left(), Top(), 280, 200);
  ResizePlotImage();
  ApplyAllScales();
  RecalcScaling();
  ResetZoomHistory();
  auto_redraw_ = true;
}

// The settings and both axis engines of one layer.
void TCustomRChart::CreateLayer(int L) {
  // While the owner is still being read from its stream, the settings are marked as loading.
  // Loaded() takes the mark off again.
  const bool loading = Owner() != nullptr && Owner()->ComponentState().Contains(csLoading);
  auto& px = props_x_[L] = std::make_unique<TScalePropsHoriz>();
  auto& py = props_y_[L] = std::make_unique<TScalePropsVert>();
  for (TScaleProps* p : {static_cast<TScaleProps*>(px.get()), static_cast<TScaleProps*>(py.get())}) {
    p->SetLoading(loading);
    p->SetColorScale(kLayerColors[L - 1]);
    p->Font()->SetColor(kLayerColors[L - 1]);
  }
  // Odd layers go to the bottom and left, even ones to the top and right, and each pair moves
  // further out. Layers 1 and 2 sit at position 0; layer 5 gets (5 - 1) / 2 = 2, so 60 for its X
  // axis at the bottom and 100 for its Y axis at the left.
  px->SetScaleLocation(L % 2 == 1 ? slBottom : slTop);
  px->SetScalePos(((L - 1) / 2) * 30);
  py->SetScaleLocation(L % 2 == 1 ? slLeft : slRight);
  py->SetScalePos(((L - 1) / 2) * 50);
  // Attached after the defaults are in place, so setting them does not report a change to a layer
  // whose engines do not exist yet.
  px->OnChange = py->OnChange = [this](TObject*) { ScalePropsChanged(); };
  for (bool horiz : {true, false}) {
    // The chart is the engine's owner; axis_x_ and axis_y_ hold plain pointers and must not delete
    // what they point to.
    auto* a = new TScale(this);
    a->SetName(std::string(horiz ? "RC_FScale_X_" : "RC_FScale_Y_") + std::to_string(L));
    a->SetSuppressPaint(true);
    a->SetEmbedded(true);
    a->SetTransparent(true);
    a->SetFrameStyle(fsNone);
    a->SetColorBackGnd(wind_color_);
    // The engine does no painting on its own window: it draws into the chart's full_ image, at
    // offset 0, 0.
    a->SetExternalCanvas(full_.Canvas(), 0, 0);
    // The chart's event is looked up at each call, so a handler assigned or removed later takes
    // effect at once. The handler gets the chart as sender, not the inner engine.
    a->OnScaleTickDrawn = [this](TObject*, TCanvas* C, TScaleType T, double V, int X, int Y) {
      if (OnScaleTickDrawn) OnScaleTickDrawn(this, C, T, V, X, Y);
    };
    a->OnBeforeTickLabel = [this](TObject*, TScaleType T, double V, std::string& Text) {
      if (OnBeforeTickLabel) OnBeforeTickLabel(this, T, V, Text);
    };
    (horiz ? axis_x_ : axis_y_)[L] = a;
  }
}

// The count is read once and the list is walked from its end, so a sharer that drops out does not
// shift the entries still to be visited.
TCustomRChart::~TCustomRChart() {
  // Charts showing this one's items keep them as their own; the source forgets this chart.
  for (int i = sharer_count_; i >= 1; --i) sharers_[i]->LeaveSource();
  // Only after its own sharers are cut loose does the chart give up the source it may be showing
  // items of itself.
  LeaveSource();
}

// Suppression set before the window exists ends here, whoever set it. Code that needs it after
// this point has to set it again.
void TCustomRChart::CreateWnd() {
  TCustomControl::CreateWnd();
  suppress_paint_ = false;
}

// The loading marks go first, then the engines take the settings just read. Paint is called
// directly, so the chart appears even with auto_redraw_ off.
void TCustomRChart::Loaded() {
  TCustomControl::Loaded();
  for (int L = 1; L <= MaxChartLayers; ++L) {
    props_x_[L]->SetLoading(false);
    props_y_[L]->SetLoading(false);
  }
  ApplyAllScales();
  RecalcScaling();
  Paint();
}

// A dialog normally uses the arrow keys and Tab to move the focus. This answer asks for them to be
// sent to the chart as ordinary keys, and the base class is not consulted.
void TCustomRChart::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
    return;
  }
  TCustomControl::WndProc(Message);
}

// The repaint rule for the setters: with auto_redraw_ off, a change at run time stays unseen until
// something calls Paint, while the designer shows it at once.
void TCustomRChart::RedrawIfAuto() {
  if (auto_redraw_ || Designing()) Paint();
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool TCustomRChart::InPlotArea(int X, int Y) const {
  // Both edges count as inside. With a width of 280, margins of 50 and 20 and no shadow, X runs
  // from 50 to 260. The shadow takes room at the right and bottom only.
  return X >= margin_left_ && X <= Width() - margin_right_ - shadow_width_ && Y >= margin_top_ &&
         Y <= Height() - margin_bottom_ - shadow_width_;
}

TChartAxisFrame TCustomRChart::AxisFrame() const {
  return {Width(), Height(), margin_left_, margin_right_, margin_top_, margin_bottom_,
          shadow_width_};
}

// Brings both engines of a layer in line with the control: bounds first, then margins, then the
// layer's settings, which also get the frame. It has to run after any change of size, margins,
// shadow or settings, as the engines hold their own copies.
void TCustomRChart::ApplyLayerScales(int L) {
  const TChartAxisFrame f = AxisFrame();
  TScale* x = axis_x_[L];
  TScale* y = axis_y_[L];
  if (x == nullptr || y == nullptr) return;
  x->SetBounds(0, 0, Width(), Height());
  y->SetBounds(0, 0, Width(), Height());
  x->SetMarginLeft(margin_left_);
  // The engine's far margin takes in the shadow and is one pixel smaller: a margin of 20 with a
  // shadow of 4 gives 23. The bottom margin is worked out the same way.
  x->SetMarginRight(margin_right_ + shadow_width_ - 1);
  y->SetMarginTop(margin_top_);
  y->SetMarginBottom(margin_bottom_ + shadow_width_ - 1);
  ApplyScaleProps(x, props_x_[L].get(), f);
  ApplyScaleProps(y, props_y_[L].get(), f);
}

void TCustomRChart::ApplyAllScales() {
  for (int L = 1; L <= MaxChartLayers; ++L) ApplyLayerScales(L);
}

// One pixel more each way than the plot's width and height, because InPlotArea counts both edge
// lines as part of the plot.
void TCustomRChart::ResizePlotImage() {
  plot_.SetSize(PlotWidth() + 1, PlotHeight() + 1);
}

// The size is raised until the plot keeps 80 pixels across and 20 down beside margins and shadow.
// Margins of 50, 20, 20 and 40 without a shadow allow no less than 150 by 80.
void TCustomRChart::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  AHeight = std::max(AHeight, margin_top_ + margin_bottom_ + shadow_width_ + 20);
  AWidth = std::max(AWidth, margin_left_ + margin_right_ + shadow_width_ + 80);
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Without layers there are no engines to fit, so only the control's own bounds change.
  if (axis_x_[1] != nullptr) {
    for (int L = 1; L <= MaxChartLayers; ++L) {
      // An isometric layer is re-centred for the new size before its engine takes the settings
      // over; the other way round the engine would be set up from the old window.
      if (isometric_) RecentreLayer(L);
      ApplyLayerScales(L);
    }
    ResizePlotImage();
    RecalcScaling();
  }
  // The former state comes back rather than false, so a caller that had painting suppressed keeps
  // it so.
  suppress_paint_ = saved;
}

// Margins and shadow: the plot image, the isometric windows, the engines and the scaling follow.
void TCustomRChart::MarginsChanged() {
  ResizePlotImage();
  for (int L = 1; L <= MaxChartLayers; ++L) {
    if (isometric_) RecentreLayer(L);
    ApplyLayerScales(L);
  }
  RecalcScaling();
  RedrawIfAuto();
}

// A negative margin would put the plot area's edge outside the control.
void TCustomRChart::SetMarginLeft(int Value) { margin_left_ = std::max(Value, 0); MarginsChanged(); }
void TCustomRChart::SetMarginRight(int Value) { margin_right_ = std::max(Value, 0); MarginsChanged(); }
void TCustomRChart::SetMarginTop(int Value) { margin_top_ = std::max(Value, 0); MarginsChanged(); }
void TCustomRChart::SetMarginBottom(int Value) { margin_bottom_ = std::max(Value, 0); MarginsChanged(); }

void TCustomRChart::SetShadowWidth(int Value) {
  // Held within 0 to 32: -5 becomes 0 and 40 becomes 32. The shadow takes its width from the plot
  // area, so it needs the same follow-up as a margin.
  shadow_width_ = std::clamp(Value, 0, 32);
  MarginsChanged();
}

// Turning it off only clears the flag: the ranges stay as they are and nothing is repainted.
// Turning it on re-centres every layer first and then records the history once for all of them.
void TCustomRChart::SetIsometric(bool Value) {
  isometric_ = Value;
  if (!Value) return;
  for (int L = 1; L <= MaxChartLayers; ++L) RecentreLayer(L);
  RecordHistory();
  RedrawIfAuto();
}

// ---------------------------------------------------------------------------------------------
// Settings with the repaint rule

void TCustomRChart::SetChartColor(TColor Value) { chart_color_ = Value; RedrawIfAuto(); }
// These plain setters do not compare with the old value, so setting the same value again still
// asks for a repaint.
void TCustomRChart::SetChartFrameColor(TColor Value) { chart_frame_color_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetGridColor(TColor Value) { grid_color_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetGridStyle(GridStyleType Value) { grid_style_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetShadowStyle(TShadowStyle Value) { shadow_style_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetShadowColor(TColor Value) { shadow_color_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetShadowBakColor(TColor Value) { shadow_bak_color_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetCaptionPosX(int Value) { caption_pos_x_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetCaptionPosY(int Value) { caption_pos_y_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetCaptionAlignment(TAlignment Value) { caption_alignment_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetCaptionAnchorHoriz(TCaptionAnchorHoriz Value) { caption_anchor_h_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetCaptionAnchorVert(TCaptionAnchorVert Value) { caption_anchor_v_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetTextFontStyle(TFontStyles Value) { text_font_style_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetTextBkStyle(TTextBkg Value) { text_bk_style_ = Value; RedrawIfAuto(); }
void TCustomRChart::SetTextBkColor(TColor Value) { text_bk_color_ = Value; RedrawIfAuto(); }

// Each engine holds its own copy of the background colour, handed over in CreateLayer, so a change
// has to be passed on to all of them.
void TCustomRChart::SetWindColor(TColor Value) {
  wind_color_ = Value;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    axis_x_[L]->SetColorBackGnd(Value);
    axis_y_[L]->SetColorBackGnd(Value);
  }
  RedrawIfAuto();
}

void TCustomRChart::SetGridDx(double Value) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused along
  // with values below -3; the second test stops infinity. -3 itself is accepted. A refused value
  // leaves the old one in place without a repaint.
  if (!(Value >= -3) || !std::isfinite(Value)) return;
  grid_dx_ = Value;
  RedrawIfAuto();
}

void TCustomRChart::SetGridDy(double Value) {
  if (!(Value >= -3) || !std::isfinite(Value)) return;
  grid_dy_ = Value;
  RedrawIfAuto();
}

void TCustomRChart::SetAvoidDuplicateMarks(bool Value) {
  if (Value == avoid_dup_marks_) return;
  avoid_dup_marks_ = Value;
  RedrawIfAuto();
}

void TCustomRChart::SetMinDupMarkDist(int Value) {
  // Limited before the comparison: with 3 already set, a request for 7 becomes 3 and returns
  // without a repaint.
  Value = std::clamp(Value, 1, 3);
  if (Value == min_dup_mark_dist_) return;
  min_dup_mark_dist_ = Value;
  RedrawIfAuto();
}

void TCustomRChart::SetBackGroundImg(TBakGndImg* Value) {
  // The chart's handler is put back after the copy, so the image goes on reporting to this chart
  // whatever Assign brings along.
  TNotifyEvent keep = back_img_->OnChange;
  back_img_->Assign(Value);
  back_img_->OnChange = std::move(keep);
  RedrawIfAuto();
}

void TCustomRChart::SetJointLayers(TJointLayers* Value) {
  // TJointLayers::Assign takes over the source's OnChange as well, and in another chart that
  // handler repaints the other chart. It is therefore saved here and restored.
  TNotifyEvent keep = joints_->OnChange;
  joints_->Assign(Value);
  joints_->OnChange = std::move(keep);
  RedrawIfAuto();
}

// ---------------------------------------------------------------------------------------------
// Copying

void TCustomRChart::Assign(TPersistent* Source) {
  // The cast also gives null for a null source or a different class, and the base class then deals
  // with it.
  auto* s = dynamic_cast<TCustomRChart*>(Source);
  if (s == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  // The setters used while copying would repaint a half-copied chart. Painting stays off until
  // contents, engines and scaling agree; the old state returns before Paint, which is then called
  // whatever auto_redraw_ says.
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  CopySettings(*s);
  CopyContents(*s);
  ApplyAllScales();
  RecalcScaling();
  suppress_paint_ = saved;
  Paint();
}

void TCustomRChart::CopySettings(const TCustomRChart& s) {
  margin_left_ = s.margin_left_; margin_right_ = s.margin_right_;
  margin_top_ = s.margin_top_; margin_bottom_ = s.margin_bottom_;
  shadow_width_ = s.shadow_width_; shadow_style_ = s.shadow_style_;
  shadow_color_ = s.shadow_color_; shadow_bak_color_ = s.shadow_bak_color_;
  caption_pos_x_ = s.caption_pos_x_; caption_pos_y_ = s.caption_pos_y_;
  caption_alignment_ = s.caption_alignment_;
  caption_anchor_h_ = s.caption_anchor_h_; caption_anchor_v_ = s.caption_anchor_v_;
  SetCaption(s.Caption());
  alloc_size_ = s.alloc_size_;
  data_color_ = s.data_color_; fill_color_ = s.fill_color_; pen_style_ = s.pen_style_;
  line_width_ = s.line_width_; class_default_ = s.class_default_; item_tag_ = s.item_tag_;
  fill_transparent_ = s.fill_transparent_; text_alignment_ = s.text_alignment_;
  data_layer_ = s.data_layer_;
  chart_color_ = s.chart_color_; chart_frame_color_ = s.chart_frame_color_;
  wind_color_ = s.wind_color_; grid_color_ = s.grid_color_; grid_style_ = s.grid_style_;
  grid_dx_ = s.grid_dx_; grid_dy_ = s.grid_dy_;
  text_font_style_ = s.text_font_style_; text_bk_style_ = s.text_bk_style_;
  text_bk_color_ = s.text_bk_color_;
  avoid_dup_marks_ = s.avoid_dup_marks_; min_dup_mark_dist_ = s.min_dup_mark_dist_;
  isometric_ = s.isometric_; auto_redraw_ = s.auto_redraw_;
  mouse_action_ = s.mouse_action_; mouse_cursor_fixed_ = s.mouse_cursor_fixed_;
  pan_grid_dx_ = s.pan_grid_dx_; pan_grid_dy_ = s.pan_grid_dy_;
  // The handlers are copied too, so afterwards both charts call the same program code.
  OnMouseMoveInChart = s.OnMouseMoveInChart; OnZoomPan = s.OnZoomPan;
  OnSelectRect = s.OnSelectRect; OnRubberBand = s.OnRubberBand;
  OnScaleTickDrawn = s.OnScaleTickDrawn; OnBeforeTickLabel = s.OnBeforeTickLabel;
  OnBeforeRenderData = s.OnBeforeRenderData; OnDataRendered = s.OnDataRendered;
  OnScalesRendered = s.OnScalesRendered; OnCrossHairMove = s.OnCrossHairMove;
  OnTextLabelMove = s.OnTextLabelMove;
  // The chart takes the source's size but keeps its own position. The base class version leaves
  // the engines alone, since their settings are not copied yet; Assign applies them at the end.
  // The plot image therefore needs its own resize here.
  TCustomControl::SetBounds(Left(), Top(), s.Width(), s.Height());
  ResizePlotImage();
}

// Items as an own copy: the source's sharing links stay with it, since the lists of the other
// charts know nothing of this one.
void TCustomRChart::CopyContents(const TCustomRChart& s) {
  CopyStore(s);
  class_visible_ = s.class_visible_;
  layer_visible_ = s.layer_visible_;
  mouse_affects_ = s.mouse_affects_;
  kx_ = s.kx_; dx_ = s.dx_; ky_ = s.ky_; dy_ = s.dy_;
  history_ = s.history_; history_index_ = s.history_index_;
  history_behind_ = s.history_behind_; history_ahead_ = s.history_ahead_;
  limit_x_low_ = s.limit_x_low_; limit_y_low_ = s.limit_y_low_;
  limit_x_high_ = s.limit_x_high_; limit_y_high_ = s.limit_y_high_;
  start_x_ = s.start_x_; start_y_ = s.start_y_; start_win_ = s.start_win_;
  // Each handler repaints the chart that built it, so every item keeps its own across the copy.
  for (int i = 1; i <= MaxCrossHairs; ++i) {
    TNotifyEvent keep = cross_hairs_[i]->OnChange;
    cross_hairs_[i]->Assign(s.cross_hairs_[i].get());
    cross_hairs_[i]->OnChange = std::move(keep);
  }
  for (int i = 1; i <= MaxTextLabels; ++i) {
    TNotifyEvent keep = labels_[i]->OnChange;
    labels_[i]->Assign(s.labels_[i].get());
    labels_[i]->OnChange = std::move(keep);
  }
  SetBackGroundImg(s.back_img_.get());
  SetJointLayers(s.joints_.get());
  // A counter rather than a flag, so one quiet stretch can lie within another. Each increment
  // needs its decrement, here and in SetStandardLayout.
  ++quiet_props_;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    TNotifyEvent kx = props_x_[L]->OnChange, ky = props_y_[L]->OnChange;
    props_x_[L]->Assign(s.props_x_[L].get());
    props_y_[L]->Assign(s.props_y_[L].get());
    props_x_[L]->OnChange = std::move(kx);
    props_y_[L]->OnChange = std::move(ky);
    // The engines stay bound to this chart's full_ image, not the source's. They get the copied
    // settings later, from ApplyAllScales in Assign.
    axis_x_[L]->SetExternalCanvas(full_.Canvas(), 0, 0);
    axis_y_[L]->SetExternalCanvas(full_.Canvas(), 0, 0);
  }
  --quiet_props_;
}

// The target does the copying through its own Assign, so the rules for handlers and painting are
// kept in one place.
void TCustomRChart::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TCustomRChart*>(Dest)) {
    d->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Layer joins

TJointLayers::TJointLayers(TCustomRChart* Owner) : owner_(Owner) {
  // An entry holding its own number means the layer is free. SetControl relies on this to tell
  // joined layers from free ones.
  for (int L = 0; L <= MaxChartLayers; ++L) x_ctrl_[L] = y_ctrl_[L] = L;
}

// Layers count from 1, so 0 can stand for a number out of range.
int TJointLayers::XControlledBy(int Layer) const {
  return Layer >= 1 && Layer <= MaxChartLayers ? x_ctrl_[Layer] : 0;
}

int TJointLayers::YControlledBy(int Layer) const {
  return Layer >= 1 && Layer <= MaxChartLayers ? y_ctrl_[Layer] : 0;
}

void TJointLayers::SetXControlledBy(int N, int D) { SetControl(x_ctrl_, true, N, D); }
void TJointLayers::SetYControlledBy(int N, int D) { SetControl(y_ctrl_, false, N, D); }

// Joins are one step deep: a layer that follows another cannot be followed itself, which rules out
// chains and loops. With 2 joined to 1, joining 3 to 1 works, 3 to 2 is refused because 2 is
// joined, and 1 to 3 is refused because 2 follows 1. All checks come before the write, so an
// exception leaves the table unchanged.
void TJointLayers::SetControl(std::array<int, MaxChartLayers + 1>& T, bool X, int N, int D) {
  if (N < 1 || N > MaxChartLayers) return;
  // Must come before T[D] is read, as it is what keeps the index within the array. A bad N is
  // ignored silently, a bad D is an error.
  if (D < 1 || D > MaxChartLayers)
    throw EQuorRChartError("Destination layer " + std::to_string(D) + " is out of range");
  // Joining a layer to itself releases it. Its range stays as it was, and neither FollowJoin nor
  // OnChange is called.
  if (D == N) {
    T[N] = N;
    return;
  }
  if (T[D] != D)
    throw EQuorRChartError("Destination layer " + std::to_string(D) + " is already joined");
  // Gathers the followers of N for the message, for example "2, 5"; an empty string means that N
  // may be joined. N itself is left out, so a layer already joined can move straight to another
  // one.
  std::string others;
  for (int K = 1; K <= MaxChartLayers; ++K)
    if (K != N && T[K] == N) others += (others.empty() ? "" : ", ") + std::to_string(K);
  if (!others.empty())
    throw EQuorRChartError("Layer " + std::to_string(N) + " is joined by other layers (" +
                           others + ")");
  // The table is updated before the chart is told, so FollowJoin and the handler both see the new
  // join.
  T[N] = D;
  if (owner_ != nullptr) owner_->FollowJoin(N, D, X);
  if (OnChange) OnChange(this);
}

void TJointLayers::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TJointLayers*>(Source);
  if (s == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // The tables are taken whole, without SetControl's checks or FollowJoin: they already keep its
  // rules in the source, and the ranges are not adjusted here.
  x_ctrl_ = s->x_ctrl_;
  y_ctrl_ = s->y_ctrl_;
  OnChange = s->OnChange;
  owner_ = s->owner_;
}

void TJointLayers::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TJointLayers*>(Dest)) {
    d->Assign(this);
    return;
  }
  TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// TRChart

TRChart::TRChart(TComponent* AOwner) : TCustomRChart(AOwner) {
  // Runs when the base class has built all layers, which the layout needs in order to place and
  // hide their axes.
  SetStandardLayout(rcl_X1Bottom_Y1Left);
}

// The settings are copied; the handler that keeps the chart in step stays the chart's own.
void TRChart::CopyScale(int Layer, TScaleProps* Target, TScaleProps* Value) {
  if (Layer < 1 || Layer > MaxChartLayers || Value == nullptr) return;
  TNotifyEvent keep = Target->OnChange;
  Target->Assign(Value);
  Target->OnChange = std::move(keep);
  // Only this layer's engines need the new settings, but the scaling is worked out afresh. The
  // repaint asked for here is for the designer alone; auto_redraw_ is not consulted.
  ApplyLayerScales(Layer);
  RecalcScaling();
  if (Designing()) Paint();
}

void TRChart::SetScaleX(int Layer, TScalePropsHoriz* Value) {
  CopyScale(Layer, ScalePropsX(Layer), Value);
}

void TRChart::SetScaleY(int Layer, TScalePropsVert* Value) {
  CopyScale(Layer, ScalePropsY(Layer), Value);
}

void TRChart::SetCrossHair(int Index, TCrossHair* Value) {
  TCrossHair* c = CrossHair(Index);
  // A missing cross hair or a null value leaves everything as it is, without a repaint.
  if (c == nullptr || Value == nullptr) return;
  TNotifyEvent keep = c->OnChange;
  c->Assign(Value);
  c->OnChange = std::move(keep);
  RedrawIfAuto();
}

namespace {

// Filled by position in the tables below, so the order of the fields must not change without them.
struct TAxisPlace {
  int Layer;
  bool Horiz;
  int Location;  // 0 bottom or left, 1 top or right, -1 unchanged
  int CaptionPosX, CaptionPosY;
  TAlignment Alignment;
  TScaleUnitAnchor Anchor;
  int ScalePos;
  bool Visible;
};

// Also filled by position: 50, 20, 24, 40 means left 50, right 20, top 24 and bottom 40.
struct TLayoutDef {
  int Left, Right, Top, Bottom;
  int CaptionPosX, CaptionPosY;
  TAlignment Alignment;
  TCaptionAnchorHoriz AnchorH;
  std::vector<TAxisPlace> Axes;  // the visible axes; the others take the hidden values
};

constexpr TAxisPlace X1{1, true, 0, 0, 22, taCenter, uaSclCenter, 0, true};
// A visible axis at the left for layer L, moved out by Pos. The defaults suit layouts with several
// Y axes; a single one passes its own caption place.
TAxisPlace YL(int L, int Pos, int CapY = -23, TAlignment A = taRightJustify) {
  return {L, false, 0, 0, CapY, A, uaSclTopLft, Pos, true};
}

TLayoutDef LayoutOf(TrcLayout Layout) {
  // The bottom axis for layouts with two X axes: its caption is right-justified, where X1 has it
  // centred.
  const TAxisPlace xb1{1, true, 0, -20, 7, taRightJustify, uaSclTopLft, 0, true};
  switch (Layout) {
    case rcl_X1Bottom_Y1Left:
      return {50, 20, 20, 40, 0, -16, taRightJustify, cahChartRight,
              {X1, YL(1, 0, -16, taLeftJustify)}};
    case rcl_X1Bottom_Y2Left:
      return {100, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, {X1, YL(1, 0), YL(2, 50)}};
    // The left margin grows by 50 for each Y axis there, matching the steps in position: three
    // axes at 0, 50 and 100 need 150.
    case rcl_X1Bottom_Y3Left:
      return {150, 20, 24, 40, 0, -16, taRightJustify, cahChartRight,
              {X1, YL(1, 0), YL(2, 50), YL(3, 100)}};
    case rcl_X1Bottom_Y4Left:
      return {200, 20, 24, 40, 0, -16, taRightJustify, cahChartRight,
              {X1, YL(1, 0), YL(2, 50), YL(3, 100), YL(4, 150)}};
    case rcl_X1Bottom_Y2Both:
      return {50, 50, 24, 40, 0, -20, taCenter, cahChartCenter,
              {X1, YL(1, 0), {2, false, 1, 0, -23, taLeftJustify, uaSclTopLft, 0, true}}};
    // The second X axis lies 30 further down, so the bottom margin is 70 instead of 40.
    case rcl_X2Bottom_Y2Left: {
      TAxisPlace xb2 = xb1;
      xb2.Layer = 2;
      xb2.ScalePos = 30;
      return {100, 20, 24, 70, 0, -16, taRightJustify, cahChartRight,
              {xb1, xb2, YL(1, 0), YL(2, 50)}};
    }
    case rcl_X2Both_Y2Both:
      return {50, 50, 48, 40, 0, -46, taCenter, cahChartCenter,
              {xb1, {2, true, 1, -20, -24, taRightJustify, uaSclTopLft, 0, true},
               YL(1, 0, -40), {2, false, 1, 0, -40, taLeftJustify, uaSclTopLft, 0, true}}};
  }
  // Reached only with a value outside the listed layouts. The call ends at once, since the first
  // case returns directly.
  return LayoutOf(rcl_X1Bottom_Y1Left);
}

// The casts are not checked at run time: A.Horiz must match the real class of P, so X settings go
// with horizontal places and Y settings with vertical ones.
void PlaceAxisProps(TScaleProps* P, const TAxisPlace& A) {
  if (A.Location >= 0) {
    if (A.Horiz)
      static_cast<TScalePropsHoriz*>(P)->SetScaleLocation(A.Location == 0 ? slBottom : slTop);
    else
      static_cast<TScalePropsVert*>(P)->SetScaleLocation(A.Location == 0 ? slLeft : slRight);
  }
  P->SetCaptionPosX(A.CaptionPosX);
  P->SetCaptionPosY(A.CaptionPosY);
  P->SetCaptionAlignment(A.Alignment);
  P->SetCaptionAnchor(A.Anchor);
  P->SetScalePos(A.ScalePos);
  P->SetVisible(A.Visible);
}

}  // namespace

void TRChart::SetStandardLayout(TrcLayout Layout) {
  // Every setter below would otherwise ask for a repaint with the layout half changed.
  const bool saved = SuppressPaint();
  SetSuppressPaint(true);
  layout_ = Layout;
  const TLayoutDef d = LayoutOf(Layout);
  SetMarginLeft(d.Left);
  SetMarginRight(d.Right);
  SetMarginTop(d.Top);
  SetMarginBottom(d.Bottom);
  SetCaptionPosX(d.CaptionPosX);
  SetCaptionPosY(d.CaptionPosY);
  SetCaptionAlignment(d.Alignment);
  SetCaptionAnchorHoriz(d.AnchorH);
  SetCaptionAnchorVert(cavChartTop);
  ++quiet_props_;
  // Each of the first four layers starts from hidden places, which the layout's own axes then
  // replace, so nothing of an earlier layout remains. For rcl_X1Bottom_Y2Left, layer 2 gets its Y
  // axis from the table while its X axis stays hidden.
  for (int L = 1; L <= 4; ++L) {
    const bool y34 = Layout == rcl_X2Both_Y2Both && L >= 3;
    TAxisPlace hx{L, true, 0, 10, 100, taCenter, uaSclCenter, 0, false};
    TAxisPlace hy{L, false, 0, y34 ? 0 : 10, y34 ? -23 : 100, taRightJustify, uaSclTopLft, 0,
                  false};
    for (const TAxisPlace& a : d.Axes)
      if (a.Layer == L) (a.Horiz ? hx : hy) = a;
    PlaceAxisProps(ScalePropsX(L), hx);
    PlaceAxisProps(ScalePropsY(L), hy);
  }
  // No layout uses these layers. They are only hidden and keep their position and caption
  // settings.
  for (int L = 5; L <= MaxChartLayers; ++L) {
    ScalePropsX(L)->SetVisible(false);
    ScalePropsY(L)->SetVisible(false);
  }
  --quiet_props_;
  // The margin setters applied the engines while the axis settings were still the old ones, so all
  // are applied again now that both are in place.
  ApplyAllScales();
  SetSuppressPaint(saved);
}

}  // namespace quor
