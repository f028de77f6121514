// The map's view calls (fit, confinement, centring) and its mouse gestures: pan, rubber band,
// zoom window, zoom drag, select rectangle and the modal mouse box. Rubber-band figures are XOR
// drawings on the control's canvas, so that drawing one twice removes it.
#include <algorithm>
#include <cmath>

#include "geo/Quor_geomap.h"
#include "platform/core/MathRtl.h"
#include "platform/ui/Application.h"

namespace quor {

namespace {

// The limits keep the value within int, where the cast would otherwise be undefined: 5e9 becomes
// 2000000000.
int RoundI(double v) { return static_cast<int>(Round(std::clamp(v, -2.0e9, 2.0e9))); }

bool Inside(int X, int Y, int W, int H) { return X >= 0 && X <= W && Y >= 0 && Y <= H; }

}  // namespace

// ---- view ------------------------------------------------------------------------------------

void TGeoMap::ZoomFitPage() {
  if (map_img_width_ < 1 || map_img_height_ < 1) return;
  // The smaller ratio makes the whole image visible: an 800 x 600 control and a 1600 x 900 image
  // give 0.5 and not 0.67. A control without area gives 0, and the old magnification stays, since
  // other methods divide by it.
  const double m = std::min(double(Height()) / map_img_height_, double(Width()) / map_img_width_);
  if (m > 0) magnification_ = m;
  top_left_ = {0, 0};
  RequestPaint();
}

void TGeoMap::PanMapToFillWindow() {
  // The furthest left edge at which the image still reaches the right side, in image pixels. An
  // image 1000 wide in a control 400 wide at magnification 2 shows 200 pixels, so the limit is
  // 800.
  const double maxX = map_img_width_ - Width() / magnification_;
  const double maxY = map_img_height_ - Height() / magnification_;
  if (top_left_.X > maxX) top_left_.X = RoundI(maxX);
  if (top_left_.Y > maxY) top_left_.Y = RoundI(maxY);
  // Must come last: an image smaller than the view has a negative limit, and this puts it back at
  // 0.
  top_left_.X = std::max(top_left_.X, 0);
  top_left_.Y = std::max(top_left_.Y, 0);
}

void TGeoMap::SetConfinePanToMapImage(bool Value) {
  confine_pan_ = Value;
  if (Value) PanMapToFillWindow();
}

// P is in image pixels, so half the control is divided by the magnification. The view is held to
// the image here whether or not confine_pan_ is set.
void TGeoMap::BringMapPixelToCenter(TPoint P) {
  top_left_ = {P.X - RoundI(Width() / magnification_ / 2), P.Y - RoundI(Height() / magnification_ / 2)};
  PanMapToFillWindow();
  RequestPaint();
}

void TGeoMap::BringLocationToCenter(double Latitude, double Longitude) {
  int x = 0, y = 0;
  // A position that has no pixel leaves the view as it is.
  if (!CalcPixelCoords(Latitude, Longitude, x, y)) return;
  const int a = RoundI(Width() / magnification_ / 2), b = RoundI(Height() / magnification_ / 2);
  // 2 * a is about the visible width in image pixels, so the view stops at the right edge of the
  // bitmap. The later max with 0 wins when the bitmap is smaller than the view.
  const int c = std::min(x - a, map_bitmap_->Width() - 2 * a);
  const int d = std::min(y - b, map_bitmap_->Height() - 2 * b);
  top_left_ = {std::max(c, 0), std::max(d, 0)};
  RequestPaint();
}

// ---- XOR figures -----------------------------------------------------------------------------

void TGeoMap::XorRect(TPoint A, TPoint B, bool Dotted) {
  TCanvas* c = Canvas();
  // XOR with white inverts what is there, so a figure goes away only if it is repeated with the
  // same points and the same Dotted value. The pen and brush modes are put back for other drawing
  // on this canvas.
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->Pen()->SetStyle(Dotted ? psDot : psSolid);
  c->Brush()->SetStyle(bsClear);
  c->Polyline({A, {B.X, A.Y}, B, {A.X, B.Y}, A});
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsSolid);
}

// Does not set a pen style; it relies on the solid one that both XOR methods leave behind.
void TGeoMap::XorLine(TPoint A, TPoint B) {
  TCanvas* c = Canvas();
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->Brush()->SetStyle(bsClear);
  c->MoveTo(A.X, A.Y);
  c->LineTo(B.X, B.Y);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsSolid);
}

// ---- gestures --------------------------------------------------------------------------------

void TGeoMap::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  last_click_ = ControlToMapImage({X, Y});
  if (mouse_box_state_ == msFirstCorner) {
    if (Button == mbRight) {
      mouse_box_state_ = msNormal;
    } else {
      // Both corners start at the press, so the first move has only a collapsed rectangle to
      // erase.
      box_first_ = box_prev_ = {X, Y};
      mouse_box_state_ = msRectDraw;
    }
  }
  const bool left = Button == mbLeft;
  // A press starts a new drag: its first move takes the anchors.
  if (left) left_was_down_ = false;
  if (mouse_action_ == maZoomWind && zoom_state_ == zsNormal && left &&
      Inside(X, Y, Width(), Height())) {
    zoom_state_ = zsDrawWin;
    win_anchor_ = prev_corner_ = {X, Y};
  }
  if (mouse_action_ == maSelectRect && left) {
    win_anchor_ = prev_corner_ = {X, Y};
    select_rect_on_ = true;
    // The select rectangle shares the rubber band's begin event; its end is reported through
    // DoSelectRectEvent in MouseUp.
    if (OnBeginRubberBand) OnBeginRubberBand(this, ControlToMapImage({X, Y}));
  }
  if (mouse_action_ == maRubberBand && left) {
    // The band runs from press to press, with no button held between. The first press starts it, a
    // press with Ctrl adds a corner and a plain one ends it.
    if (Shift.Contains(ssCtrl) && rubber_band_on_) {
      if (OnContinueRubberBand) OnContinueRubberBand(this, ControlToMapImage({X, Y}));
      // The segment drawn so far is not erased and stays visible. The next move draws from the new
      // anchor.
      rb_anchor_ = {X, Y};
    } else if (rubber_band_on_) {
      rubber_band_on_ = false;
      XorLine(rb_anchor_, rb_prev_);
      if (OnEndRubberBand) OnEndRubberBand(this, ControlToMapImage({X, Y}));
    } else {
      rubber_band_on_ = true;
      if (OnBeginRubberBand) OnBeginRubberBand(this, ControlToMapImage({X, Y}));
      rb_anchor_ = rb_prev_ = {X, Y};
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TGeoMap::MouseMove(TShiftState Shift, int X, int Y) {
  last_mouse_ = ControlToMapImage({X, Y});
  const int w = Width(), h = Height();
  if (mouse_box_state_ == msRectDraw) {
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    const TPoint p{std::clamp(X, 1, std::max(1, w)), std::clamp(Y, 1, std::max(1, h))};
    // Erase the old figure, draw the new one, then remember it; box_prev_ must always name the
    // rectangle now on screen. The other XOR figures below follow the same order.
    XorRect(box_first_, box_prev_, false);
    XorRect(box_first_, p, false);
    box_prev_ = p;
  }
  const bool left = Shift.Contains(ssLeft);
  // The button may be held outside the control, so the corner is kept at its edge.
  const TPoint held{std::clamp(X, 0, w), std::clamp(Y, 0, h)};
  switch (mouse_action_) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
      if (!left) {
        left_was_down_ = false;
        break;
      }
      // Each step is worked out from these anchors and not from the previous step, so rounding
      // errors do not add up. At magnification 2, dragging 30 pixels left moves the view 15 image
      // pixels right.
      if (!left_was_down_) {
        mouse_anchor_ = {X, Y};
        tl_anchor_ = top_left_;
        left_was_down_ = true;
      } else if (Inside(X, Y, w, h)) {
        if (mouse_action_ != maPanVert)
          top_left_.X = tl_anchor_.X + RoundI((mouse_anchor_.X - X) / magnification_);
        if (mouse_action_ != maPanHoriz)
          top_left_.Y = tl_anchor_.Y + RoundI((mouse_anchor_.Y - Y) / magnification_);
        if (confine_pan_) PanMapToFillWindow();
        RequestPaint();
        DoZoomPanEvent();
      }
      break;
    case maRubberBand:
      if (rubber_band_on_) {
        XorLine(rb_anchor_, rb_prev_);
        XorLine(rb_anchor_, {X, Y});
        rb_prev_ = {X, Y};
      }
      break;
    case maZoomWind:
      if (zoom_state_ == zsDrawWin) {
        XorRect(win_anchor_, prev_corner_, false);
        XorRect(win_anchor_, held, false);
        prev_corner_ = held;
      }
      break;
    case maZoomDrag:
      if (!left) {
        left_was_down_ = false;
        break;
      }
      if (!left_was_down_) {
        mouse_anchor_ = {X, Y};
        tl_anchor_ = top_left_;
        left_was_down_ = true;
      } else if (Inside(X, Y, w, h) && w > 0 && h > 0) {
        // Vertical movement does most of the work: 100 pixels up in a height of 400 adds 0.25,
        // while the full width to the right adds only 0.05. The factor is measured from the anchor
        // but applied to the current magnification, so successive moves compound.
        const double factor = 1 - 0.05 * (mouse_anchor_.X - X) / w + double(mouse_anchor_.Y - Y) / h;
        const double m = magnification_ * factor;
        // A drag near the bottom edge can drive the factor to zero or below: such steps are
        // left out, so the magnification stays positive.
        if (!(m >= 1e-6) || !std::isfinite(m)) break;
        // Half the view before the change minus half after it keeps the centre in place, so this
        // must be read before magnification_ is set. With a width of 400, going from 1 to 2 gives
        // 200 - 100, and the left edge moves by 100.
        const int c = RoundI(w / magnification_ / 2), d = RoundI(h / magnification_ / 2);
        magnification_ = m;
        top_left_.X += c - RoundI(w / m / 2);
        top_left_.Y += d - RoundI(h / m / 2);
        RequestPaint();
        DoZoomPanEvent();
      }
      break;
    case maSelectRect:
      if (select_rect_on_ && left) {
        XorRect(win_anchor_, prev_corner_, true);
        XorRect(win_anchor_, held, true);
        prev_corner_ = held;
      }
      break;
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TGeoMap::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (mouse_box_state_ == msRectDraw) {
    if (Button == mbRight) {
      mouse_box_state_ = msNormal;
    } else {
      box_second_ = {X, Y};
      mouse_box_state_ = msFinished;
    }
    // Needed on both outcomes, since a cancelled box is still on screen.
    XorRect(box_first_, box_prev_, false);
  }
  const bool left = Button == mbLeft;
  if (mouse_action_ == maSelectRect && left) {
    select_rect_on_ = false;
    XorRect(win_anchor_, prev_corner_, true);
    const TPoint p1 = ControlToMapImage(win_anchor_), p2 = ControlToMapImage({X, Y});
    bool v1 = false, v2 = false, v3 = false, v4 = false;
    const double lat1 = CalcLatitude(p1.X, p1.Y, v1), lon1 = CalcLongitude(p1.X, p1.Y, v2);
    const double lat2 = CalcLatitude(p2.X, p2.Y, v3), lon2 = CalcLongitude(p2.X, p2.Y, v4);
    // The first argument tells the units: 1 for longitude and latitude, 0 for image pixels. A
    // single corner that cannot be converted switches both to pixels. Either way the horizontal
    // value comes first.
    if (v1 && v2 && v3 && v4) DoSelectRectEvent(1, lon1, lat1, lon2, lat2);
    else DoSelectRectEvent(0, p1.X, p1.Y, p2.X, p2.Y);
  }
  if (mouse_action_ == maZoomWind && zoom_state_ == zsDrawWin) {
    XorRect(win_anchor_, prev_corner_, false);
    // Another button or a rectangle without area only ends the gesture and leaves the view alone.
    if (left && win_anchor_.X != prev_corner_.X && win_anchor_.Y != prev_corner_.Y) {
      const TPoint a{std::min(win_anchor_.X, prev_corner_.X), std::min(win_anchor_.Y, prev_corner_.Y)};
      const TPoint b{std::max(win_anchor_.X, prev_corner_.X), std::max(win_anchor_.Y, prev_corner_.Y)};
      const TPoint p1 = ControlToMapImage(a), p2 = ControlToMapImage(b);
      // Different control pixels can fall on the same image pixel at high magnification; without
      // this test the division below could be by zero.
      if (p1.X != p2.X && p1.Y != p2.Y) {
        const int dx = std::abs(p2.X - p1.X), dy = std::abs(p2.Y - p1.Y);
        // The longer side is fitted to the control and the rectangle is centred. In an 800 x 600
        // control, 200 x 100 image pixels give magnification 4; 150 rows are visible, so the top
        // lies 25 above the rectangle.
        magnification_ = dy < dx ? double(Width()) / dx : double(Height()) / dy;
        top_left_ = {p1.X + RoundI((dx - Width() / magnification_) / 2),
                     p1.Y + RoundI((dy - Height() / magnification_) / 2)};
        RequestPaint();
        DoZoomPanEvent();
      }
    }
    zoom_state_ = zsNormal;
  }
  // Done once at release and not for each move of the drag.
  if (mouse_action_ == maPan || mouse_action_ == maPanHoriz || mouse_action_ == maPanVert ||
      mouse_action_ == maZoomDrag)
    ZoomStateOnStack();
}

// Blocks until the user has drawn a box, while MouseDown, MouseMove and MouseUp advance
// mouse_box_state_ from inside HandleMessage. On false the four outputs are left untouched. The
// corners are in control pixels, not image pixels.
bool TGeoMap::MouseBox(int& xLo, int& yLo, int& xHi, int& yHi) {
  const TMouseActMode saved = mouse_action_;
  // Keeps the pan, zoom and selection gestures from reacting to the same presses.
  mouse_action_ = maNone;
  mouse_box_state_ = msFirstCorner;
  // The copied pointer outlives the control, so the flag can still be read after a message has
  // destroyed it. It must be tested before a member is used again.
  const std::shared_ptr<bool> alive = alive_;
  while (mouse_box_state_ == msFirstCorner || mouse_box_state_ == msRectDraw) {
    if (Application().Terminated()) break;
    Application().HandleMessage();
    if (!*alive) return false;  // the control went away while we waited
  }
  const bool finished = mouse_box_state_ == msFinished;
  if (finished) {
    // The user may drag in either direction, so the corners are sorted.
    xLo = std::min(box_first_.X, box_second_.X);
    xHi = std::max(box_first_.X, box_second_.X);
    yLo = std::min(box_first_.Y, box_second_.Y);
    yHi = std::max(box_first_.Y, box_second_.Y);
  }
  mouse_box_state_ = msNormal;
  mouse_action_ = saved;
  return finished;
}

}  // namespace quor
