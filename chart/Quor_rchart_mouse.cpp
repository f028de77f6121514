// The chart's mouse: panning and zooming the affected layers, rubber bands and rectangles drawn
// in XOR and reported or zoomed to, dragging cross-hairs and text labels, the rectangle query,
// the reported mouse position and the cursor.
#include <cmath>

#include "chart/Quor_rchart.h"
#include "platform/graphics/Screen.h"

namespace quor {

namespace {

// These modes share one drag path: MouseMove hands them to PanLayers once a start is recorded, and
// MouseUp adds the resulting windows to the zoom history.
bool IsPanMode(TMouseActMode M) {
  return M == maPan || M == maPanHoriz || M == maPanVert || M == maPanGrid;
}

bool IsBandMode(TMouseActMode M) {
  return M == maRubberBand || M == maZoomWind || M == maZoomWindPos || M == maSelectRect;
}

// Truncation towards zero onto the pan grid; no grid for a step <= 0.
double Snap(double V, double Step) { return Step > 0 ? std::trunc(V / Step) * Step : V; }

}  // namespace

// The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
// requires. With a left margin of 40 and a right plot edge of 25 in a very narrow control, both
// bounds become 40 and every X yields 40.
TPoint TCustomRChart::ClampToPlot(int X, int Y) const {
  return Point(std::clamp(X, margin_left_, std::max(margin_left_, Width() - margin_right_ - shadow_width_)),
               std::clamp(Y, margin_top_, std::max(margin_top_, Height() - margin_bottom_ - shadow_width_)));
}

// A band starts as a point, which is never drawn; so a point figure is neither drawn nor erased.
void TCustomRChart::XorFigure(int X0, int Y0, int X1, int Y1, bool Line) {
  if (X0 == X1 && Y0 == Y1) return;
  TCanvas* c = Canvas();
  // Drawing the same figure twice in XOR restores the pixels beneath it. Callers therefore erase
  // by repeating the exact corners and Line value of the last drawing, with no paint of the plot
  // in between.
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  // A filled rectangle would invert its interior as well as its outline.
  c->Brush()->SetStyle(bsClear);
  if (Line) {
    c->MoveTo(X0, Y0);
    c->LineTo(X1, Y1);
  } else {
    c->Rectangle(X0, Y0, X1, Y1);
  }
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);
}

void TCustomRChart::DblClick() {
  // Whichever of MouseDown and MouseUp comes next clears this flag and returns at once, before the
  // inherited handler, the query and the band see the event.
  skip_next_click_ = true;
  TCustomControl::DblClick();
}

void TCustomRChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (skip_next_click_) {
    skip_next_click_ = false;
    return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // query_state_ goes from 1 (waiting for a press) to 2 (dragging) to 3 (finished, corners
  // stored); the right button drops it to 0 on press or release.
  if (query_state_ == 1) {
    if (Button == mbRight) {
      query_state_ = 0;
    } else {
      // Both corners start at the press, so the first erase in MouseMove meets a point figure and
      // draws nothing.
      qx0_ = qxc_ = X;
      qy0_ = qyc_ = Y;
      query_state_ = 2;
    }
  }
  // The test of band_active_ stops a second press from moving the start corner while a figure is
  // on screen, which could then no longer be erased.
  if (IsBandMode(mouse_action_) && !band_active_ && Button == mbLeft && InPlotArea(X, Y)) {
    band_active_ = true;
    bx0_ = bx1_ = X;
    by0_ = by1_ = Y;
  }
}

void TCustomRChart::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (query_state_ == 2) {
    const TPoint p = ClampToPlot(X, Y);
    XorFigure(qx0_, qy0_, qxc_, qyc_, false);
    XorFigure(qx0_, qy0_, p.X, p.Y, false);
    qxc_ = p.X;
    qyc_ = p.Y;
  }
  const bool left = Shift.Contains(ssLeft);
  const TMouseActMode m = mouse_action_;
  if (IsPanMode(m) || m == maZoomDrag || m == maDragCrossH || m == maDragLabel) {
    if (!left) {
      // Moving without the left button ends the drag here, so the next one records a fresh start
      // instead of continuing from old windows.
      drag_started_ = false;
    } else if (!drag_started_) {
      // The first move with the button held only records the start or picks the object; nothing
      // shifts until the second move.
      RecordPanStart(X, Y);
      if (m == maDragCrossH) DragCrossHair(true, X, Y);
      if (m == maDragLabel) DragTextLabel(true, X, Y);
      drag_started_ = true;
    } else if (m == maDragCrossH) {
      DragCrossHair(false, X, Y);
    } else if (m == maDragLabel) {
      DragTextLabel(false, X, Y);
    } else if (InPlotArea(X, Y)) {
      if (m == maZoomDrag)
        ZoomDragLayers(X, Y);
      else
        PanLayers(X, Y);
    }
  } else if (IsBandMode(m) && band_active_) {
    TPoint p = ClampToPlot(X, Y);
    if (m != maRubberBand && isometric_ && (m == maZoomWind || m == maZoomWindPos)) {
      const int dx = p.X - bx0_;
      // The band becomes a square in pixels: its height takes the width, on the side of the start
      // where the pointer lies. From (100, 100) to (130, 80), dx is 30 and the product negative,
      // so p.Y is 100 - 30 = 70. The second clamp may shorten it at the plot's edge.
      p.Y = (Y - by0_) * dx >= 1 ? by0_ + dx : by0_ - dx;
      p = ClampToPlot(p.X, p.Y);
    }
    XorFigure(bx0_, by0_, bx1_, by1_, m == maRubberBand);
    XorFigure(bx0_, by0_, p.X, p.Y, m == maRubberBand);
    bx1_ = p.X;
    by1_ = p.Y;
  }
  double x, y;
  PixelToData(data_layer_, X, Y, x, y);
  const bool inChart = InPlotArea(X, Y);
  // The stored position keeps the last point inside the plot, while the event below also receives
  // positions outside it, marked by inChart.
  if (inChart) {
    mouse_pos_x_ = x;
    mouse_pos_y_ = y;
  }
  UpdateCursor(X, Y);
  if (OnMouseMoveInChart) OnMouseMoveInChart(this, inChart, Shift, x, y);
}

void TCustomRChart::UpdateCursor(int X, int Y) {
  TCursor c = crDefault;
  if (InPlotArea(X, Y) && !mouse_cursor_fixed_) {
    switch (mouse_action_) {
      case maNone: c = crCross; break;
      case maPan: case maPanHoriz: case maPanVert: case maPanGrid: c = 1; break;
      case maZoomWind: c = 2; break;
      case maZoomDrag: c = 3; break;
      case maZoomWindPos: c = 4; break;
      // These modes leave the present cursor untouched, unlike the default case, which sets
      // crDefault.
      case maZoom: case maRotate: case maRotAndZoom: case maRotXOnly: case maRotZOnly: return;
      default: break;
    }
  }
  Screen().SetCursor(c);
}

void TCustomRChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (skip_next_click_) {
    skip_next_click_ = false;
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (query_state_ == 2) {
    XorFigure(qx0_, qy0_, qxc_, qyc_, false);
    if (Button == mbRight) {
      query_state_ = 0;
    } else {
      qx1_ = X;
      qy1_ = Y;
      query_state_ = 3;
    }
  }
  if (IsBandMode(mouse_action_) && band_active_) FinishBand(Button);
  // PanLayers and ZoomDragLayers pass History as false, so the drag enters the history here, once,
  // with its final windows.
  if (IsPanMode(mouse_action_) || mouse_action_ == maZoomDrag) RecordHistory();
}

// The figure goes whatever the button; only a left release of a band with extent acts. A line
// has extent when its ends differ, a rectangle when it is neither flat nor thin.
void TCustomRChart::FinishBand(TMouseButton Button) {
  const TMouseActMode m = mouse_action_;
  band_active_ = false;
  // The figure must go before any zoom repaints the plot, or this XOR would draw it anew instead
  // of erasing it.
  XorFigure(bx0_, by0_, bx1_, by1_, m == maRubberBand);
  const bool extent = m == maRubberBand ? (bx0_ != bx1_ || by0_ != by1_)
                                        : (bx0_ != bx1_ && by0_ != by1_);
  if (Button != mbLeft || !extent) return;
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    if (!mouse_affects_[L]) continue;
    double x1, y1, x2, y2;
    PixelToData(L, bx0_, by0_, x1, y1);
    PixelToData(L, bx1_, by1_, x2, y2);
    if (m == maZoomWindPos || m == maSelectRect) {
      const TScaleProps* px = props_x_[L].get();
      const TScaleProps* py = props_y_[L].get();
      // The corners are put in the order of the axis, so a reversed axis stays reversed: with a
      // window of 10 .. 0, corners 3 and 7 become 7 and 3. maZoomWind skips this and passes the
      // corners in the order they were dragged.
      if ((px->RangeLow() <= px->RangeHigh()) ? x2 < x1 : x2 > x1) std::swap(x1, x2);
      if ((py->RangeLow() <= py->RangeHigh()) ? y2 < y1 : y2 > y1) std::swap(y1, y2);
    }
    if (m == maRubberBand) {
      if (OnRubberBand) OnRubberBand(this, L, x1, y1, x2, y2);
    } else if (m == maSelectRect) {
      if (OnSelectRect) OnSelectRect(this, L, x1, y1, x2, y2);
    } else {
      JoinedRangeStep(L, x1, y1, x2, y2, true, false);
    }
  }
  if (OnZoomPan) OnZoomPan(this);
  // Putting the saved value back, rather than false, keeps a caller's own suppression in force.
  SetSuppressPaint(saved);
}

// ---------------------------------------------------------------------------------------------
// Panning and zooming by dragging

void TCustomRChart::RecordPanStart(int X, int Y) {
  // The order is low x, low y, high x, high y. PanLayers and ZoomDragLayers work out each window
  // from this start and the total distance dragged, so rounding and clamping at limits don't build
  // up from move to move.
  for (int L = 1; L <= MaxChartLayers; ++L) {
    start_x_[L] = X;
    start_y_[L] = Y;
    start_win_[L] = {props_x_[L]->RangeLow(), props_y_[L]->RangeLow(), props_x_[L]->RangeHigh(),
                     props_y_[L]->RangeHigh()};
  }
}

void TCustomRChart::PanLayers(int X, int Y) {
  const int pw = PlotWidth(), ph = PlotHeight();
  if (pw <= 0 || ph <= 0) return;
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  const TMouseActMode m = mouse_action_;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    if (!mouse_affects_[L]) continue;
    const TScaleProps* px = props_x_[L].get();
    const TScaleProps* py = props_y_[L].get();
    const auto& s = start_win_[L];
    double xl = s[0], yl = s[1], xh = s[2], yh = s[3];
    if (px->Logarithmic()) {
      // On a logarithmic axis a shift is a factor, which preserves the ratio of the ends. Dragging
      // 250 pixels left on a plot 500 wide turns 1 .. 100 into 10 .. 1000, since f is exp(ln(100)
      // / 2) = 10.
      const double f =
          std::exp(std::log(px->RangeHigh() / px->RangeLow()) * (start_x_[L] - X) / pw);
      xl *= f;
      xh *= f;
    } else {
      // The data follow the pointer: 50 pixels to the right on a plot 500 wide turn 0 .. 100 into
      // -10 .. 90.
      const double l = (px->RangeHigh() - px->RangeLow()) * (X - start_x_[L]) / pw;
      xl -= l;
      xh -= l;
    }
    if (py->Logarithmic()) {
      const double f =
          std::exp(std::log(py->RangeHigh() / py->RangeLow()) * (Y - start_y_[L]) / ph);
      yl *= f;
      yh *= f;
    } else {
      const double u = (py->RangeHigh() - py->RangeLow()) * (Y - start_y_[L]) / ph;
      // Pixel rows grow downwards, hence the opposite sign to x: dragging down raises the window.
      yl += u;
      yh += u;
    }
    if (m == maPanHoriz) {
      yl = py->RangeLow();
      yh = py->RangeHigh();
    }
    if (m == maPanVert) {
      xl = px->RangeLow();
      xh = px->RangeHigh();
    }
    if (m == maPanGrid) {
      if (px->Logarithmic() || py->Logarithmic()) continue;
      // The low end snaps to the grid and the high end moves by the same amount, so the width
      // stays. With a step of 5, 12 .. 32 becomes 10 .. 30.
      const double wx = Snap(xl, pan_grid_dx_), wy = Snap(yl, pan_grid_dy_);
      xh -= xl - wx;
      xl = wx;
      yh -= yl - wy;
      yl = wy;
    }
    // For a layer joined to another, JoinedRangeStep replaces the followed axis with its present
    // range, so that axis moves only through its controller.
    JoinedRangeStep(L, xl, yl, xh, yh, false, true);
  }
  SetSuppressPaint(saved);
  if (OnZoomPan) OnZoomPan(this);
}

void TCustomRChart::ZoomDragLayers(int X, int Y) {
  if (Width() <= 0 || Height() <= 0) return;
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    if (!mouse_affects_[L]) continue;
    const auto& s = start_win_[L];
    // Dragging right or up narrows the window about its centre. 100 pixels right in a control 400
    // wide give g = 0.75, and 0 .. 100 becomes 12.5 .. 87.5. An isometric chart uses g for both
    // axes, so their proportion holds.
    const double g = 1 - double(X - start_x_[L]) / Width();
    const double d = isometric_ ? g : 1 + double(Y - start_y_[L]) / Height();
    const double cx = (s[0] + s[2]) / 2, hx = (s[2] - s[0]) * g / 2;
    const double cy = (s[1] + s[3]) / 2, hy = (s[3] - s[1]) * d / 2;
    JoinedRangeStep(L, cx - hx, cy - hy, cx + hx, cy + hy, false, true);
  }
  SetSuppressPaint(saved);
  if (OnZoomPan) OnZoomPan(this);
}

// ---------------------------------------------------------------------------------------------
// Dragging cross-hairs and text labels

void TCustomRChart::DragCrossHair(bool First, int X, int Y) {
  if (First) {
    int pick = 1;
    double best = 1.7e308;
    // Each line is measured across its own direction: vertical ones by x, horizontal ones by y.
    // With the pointer at (100, 100), a vertical line at x 110 scores 100 and a horizontal one at
    // y 103 scores 9, so the latter is picked. If no cross-hair qualifies, the first is taken.
    for (bool vertical : {true, false})
      for (int i = 1; i <= MaxCrossHairs; ++i) {
        const TCrossHair* c = cross_hairs_[i].get();
        const TCrossHMode md = c->Mode();
        const bool along = md == chBoth || md == chCrossBox || md == chBox ||
                           md == (vertical ? chVert : chHoriz);
        if (!along) continue;
        int px, py;
        DataToPixel(c->Layer(), c->PosX(), c->PosY(), px, py);
        const double d = vertical ? double(px - X) : double(py - Y);
        if (d * d < best) {
          best = d * d;
          pick = i;
        }
      }
    dragged_cross_hair_ = pick;
    return;
  }
  TCrossHair* c = cross_hairs_[dragged_cross_hair_].get();
  double x, y;
  PixelToData(c->Layer(), X, Y, x, y);
  TNotifyEvent keep = std::move(c->OnChange);  // one paint below, not one per coordinate
  c->SetPos(x, y);
  c->OnChange = std::move(keep);
  Paint();
  if (OnCrossHairMove) OnCrossHairMove(this, c);
}

void TCustomRChart::DragTextLabel(bool First, int X, int Y) {
  if (First) {
    int pick = 1;
    double best = 1.7e308;
    for (int i = 1; i <= MaxTextLabels; ++i) {
      const TTextLabel* t = labels_[i].get();
      // Labels that are off or hidden can't be grabbed; if none remains, pick stays at 1.
      if (t->Mode() == tlOff || !t->Visible()) continue;
      const TPoint a = LabelAnchor(t);
      const double dx = a.X - X, dy = a.Y - Y;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        pick = i;
      }
    }
    dragged_label_ = pick;
    return;
  }
  TTextLabel* t = labels_[dragged_label_].get();
  double x, y;
  PixelToData(t->Layer(), X, Y, x, y);
  const TTxtLblAttachMode a = t->AttachToData();
  TNotifyEvent keep = std::move(t->OnChange);
  // An attached coordinate is stored in data units of the label's layer, a free one in pixels, so
  // each takes the matching form of the pointer position.
  t->SetPosX(a == tlamXOnly || a == tlamBoth ? x : X);
  t->SetPosY(a == tlamYOnly || a == tlamBoth ? y : Y);
  t->OnChange = std::move(keep);
  Paint();
  if (OnTextLabelMove) OnTextLabelMove(this, t);
}

}  // namespace quor
