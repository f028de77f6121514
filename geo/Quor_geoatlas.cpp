// The map atlas: the registered maps and their list, zooming between them, the outlines of the
// other maps over the shown one, and the glyphs and cursors of its buttons, drawn here.
#include "geo/Quor_geoatlas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

namespace {

constexpr TColor kGlyphKey = clFuchsia;  // the glyphs' transparent colour
constexpr int kGlyphSize = 20;

// A strip of two glyph pictures, up and disabled, each drawn by Draw in its ink colour at an
// offset.
template <class TDraw>
std::unique_ptr<TBitmap> GlyphStrip(TDraw Draw) {
  auto b = std::make_unique<TBitmap>(2 * kGlyphSize, kGlyphSize);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(kGlyphKey);
  c->FillRect(Rect(0, 0, 2 * kGlyphSize, kGlyphSize));
  Draw(c, 0, clBlack, clWhite);
  Draw(c, kGlyphSize, clGray, clSilver);
  return b;
}

// "POINTR": the arrow of the pointer mode.
void DrawPointer(TCanvas* C, int X, TColor Ink, TColor Fill) {
  C->Pen()->SetColor(Ink);
  C->Brush()->SetColor(Fill);
  C->Polygon({{X + 5, 2}, {X + 5, 16}, {X + 8, 13}, {X + 11, 18}, {X + 13, 17}, {X + 10, 12},
              {X + 14, 12}});
}

// "ZOOMIN": a magnifying glass with a plus.
void DrawZoomIn(TCanvas* C, int X, TColor Ink, TColor Fill) {
  C->Pen()->SetColor(Ink);
  C->Brush()->SetColor(Fill);
  C->Ellipse(X + 2, 2, X + 14, 14);
  C->MoveTo(X + 5, 8);
  C->LineTo(X + 11, 8);
  C->MoveTo(X + 8, 5);
  C->LineTo(X + 8, 11);
  C->Pen()->SetWidth(3);
  C->MoveTo(X + 13, 13);
  C->LineTo(X + 17, 17);
  C->Pen()->SetWidth(1);
}

// A cursor from a 32 x 32 drawing on the key colour: black and white pixels paint, the rest
// leaves the screen as it is.
template <class TDraw>
HCURSOR DrawnCursor(int HotX, int HotY, TDraw Draw) {
  constexpr int n = 32;
  TBitmap b(n, n);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(kGlyphKey);
  c->FillRect(Rect(0, 0, n, n));
  Draw(c);
  auto s = std::make_shared<TCursorShape>();
  s->Width = s->Height = n;
  s->HotSpotX = HotX;
  s->HotSpotY = HotY;
  s->AndMask.assign(n * n, 1);
  s->XorMask.assign(n * n, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const TColor p = c->Pixels(x, y);
      if (p != clBlack && p != clWhite) continue;
      s->AndMask[size_t(y * n + x)] = 0;
      s->XorMask[size_t(y * n + x)] = p == clWhite ? 1 : 0;
    }
  return s;
}

// "CURGEOZOOM": the magnifier of the zoom mode, its hot spot in the lens.
HCURSOR ZoomCursor() {
  return DrawnCursor(9, 9, [](TCanvas* c) {
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Ellipse(2, 2, 17, 17);
    c->MoveTo(6, 9);
    c->LineTo(13, 9);
    c->MoveTo(9, 6);
    c->LineTo(9, 13);
    c->Pen()->SetWidth(3);
    c->MoveTo(16, 16);
    c->LineTo(23, 23);
  });
}

// "CURGEOHAND": a flat hand, its hot spot in the palm.
HCURSOR HandCursor() {
  return DrawnCursor(12, 14, [](TCanvas* c) {
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    for (int f = 0; f < 4; ++f) c->RoundRect(5 + 4 * f, 3 + (f == 0 || f == 3 ? 3 : 0),
                                             10 + 4 * f, 16, 4, 4);
    c->RoundRect(1, 11, 7, 17, 4, 4);  // the thumb
    c->RoundRect(4, 12, 22, 24, 6, 6);
  });
}

// A program may register cursors of its own under the resource names; otherwise ours are used.
void FillCursorSlot(TCursor Slot, const char* Name, HCURSOR (*Drawn)()) {
  HCURSOR c = Screen().CursorResource(Name);
  Screen().SetCursors(Slot, c ? c : Drawn());
}

// The last part of a path; calibration files may name Windows paths.
std::string NamePart(const std::string& Path) {
  const size_t p = Path.find_last_of("/\\");
  return p == std::string::npos ? Path : Path.substr(p + 1);
}
std::string FolderPart(const std::string& Path) {
  const size_t p = Path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : Path.substr(0, p + 1);
}

}  // namespace

TGeoAtlas::TGeoAtlas(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() - csAcceptsControls - csSetCaption + csFramed + csOpaque);
  SetBounds(100, 50, 480, 320);

  panel_ = new TPanel(this);
  panel_->SetParent(this);
  panel_->SetHeight(33);
  panel_->SetAlign(alTop);

  auto make_button = [this](int Left, std::unique_ptr<TBitmap> Glyph, bool ZoomButton) {
    auto* b = new TSpeedButton(this);
    b->SetParent(panel_);
    b->SetBounds(Left, 3, 26, 26);
    b->SetFlat(true);
    b->SetGroupIndex(999);
    b->SetGlyph(Glyph.get());
    b->SetNumGlyphs(2);
    b->OnClick = [this, ZoomButton](TObject*) { ButtonClicked(ZoomButton); };
    return b;
  };
  pointer_btn_ = make_button(3, GlyphStrip(DrawPointer), false);
  pointer_btn_->SetDown(true);
  zoom_btn_ = make_button(pointer_btn_->Left() + pointer_btn_->Width() + 3, GlyphStrip(DrawZoomIn),
                          true);

  combo_ = new TComboBox(this);
  combo_->SetParent(panel_);
  combo_->SetBounds(zoom_btn_->Left() + zoom_btn_->Width() + 10, 5, 300, combo_->Height());
  combo_->SetStyle(csDropDownList);
  combo_->OnChange = [this](TObject*) { MapListChanged(); };

  map_ = new TGeoMap(this);
  map_->SetParent(this);
  map_->SetAlign(alClient);
  map_->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
    MapMouseDown(B, S, X, Y);
  };
  map_->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
    TCustomControl::MouseUp(B, S, X, Y);
  };
  map_->OnMouseMove = [this](TObject*, TShiftState S, int X, int Y) {
    TCustomControl::MouseMove(S, X, Y);
  };
  map_->OnClick = [this](TObject*) { Click(); };
  map_->OnDblClick = [this](TObject*) { DblClick(); };
  map_->OnDataRendered = [this](TObject*, TCanvas* C) { DrawOutlines(C); };
  map_->OnMapImageRequest = [this](TObject*, std::string& Name) { MapImageRequest(Name); };

  FillCursorSlot(crGeoZoom, "CURGEOZOOM", ZoomCursor);
  FillCursorSlot(crGeoHand, "CURGEOHAND", HandCursor);
}

TGeoAtlas::~TGeoAtlas() {
  // The map first: its handlers reach into the atlas.
  delete map_;
  delete zoom_btn_;
  delete combo_;
  delete panel_;
}

void TGeoAtlas::CreateWnd() {
  TCustomControl::CreateWnd();
  map_->SetEmptyMsg("TGeoAtlas: Empty");
}

// ---- properties ------------------------------------------------------------------------------

bool TGeoAtlas::CmdPanelVisible() const { return panel_->Visible(); }
void TGeoAtlas::SetCmdPanelVisible(bool Value) { panel_->SetVisible(Value); }

void TGeoAtlas::SetMapOutlineColor(TColor Value) {
  if (Value == outline_color_) return;
  outline_color_ = Value;
  map_->Invalidate();
}

void TGeoAtlas::SetMapOutlineVisible(bool Value) {
  if (Value == outline_visible_) return;
  outline_visible_ = Value;
  map_->Invalidate();
}

TMapDefinition TGeoAtlas::Maps(int ix) const {
  if (ix < 1 || ix > MaxAtlasMaps) return {};
  return maps_[size_t(ix - 1)];
}

// ---- the registered maps ---------------------------------------------------------------------

int TGeoAtlas::FindMap(const std::string& MapFName) const {
  for (int i = 1; i <= num_maps_; ++i)
    if (AnsiSameText(maps_[size_t(i - 1)].MapFName, MapFName)) return i;
  return 0;
}

void TGeoAtlas::FillMapList() {
  TStrings* items = combo_->Items();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < num_maps_; ++i) {
    const TMapDefinition& d = maps_[size_t(i)];
    items->Add(d.Caption.empty() ? d.MapFName : d.Caption);
  }
  items->EndUpdate();
  combo_->SetItemIndex(-1);
}

bool TGeoAtlas::RegisterMap(const std::string& MapFName) {
  // Opened by the name as given: on a case-sensitive file system another case is another file.
  TCalibData data;
  TCalibModel model = cmBiquadraticPn;
  if (!ParseCalibData(MapFName, "", data, model)) return false;
  int ix = FindMap(MapFName);
  if (ix == 0) {
    if (num_maps_ >= MaxAtlasMaps) return false;
    ix = ++num_maps_;
  }
  TMapDefinition& d = maps_[size_t(ix - 1)];
  d.MapFName = MapFName;
  d.Caption = data.Caption;
  d.Resolution = data.Resolution;
  d.Corners = data.Corners;
  FillMapList();
  return true;
}

void TGeoAtlas::UnregisterMap(int index) {
  if (index < 1 || index > num_maps_) return;
  std::move(maps_.begin() + index, maps_.begin() + num_maps_, maps_.begin() + index - 1);
  maps_[size_t(num_maps_ - 1)] = TMapDefinition{};
  --num_maps_;
  // The current number follows its map, so that image requests look beside the right file.
  if (current_ == index) current_ = 0;
  else if (current_ > index) --current_;
  const int selected = combo_->ItemIndex();
  FillMapList();
  if (index == selected + 1) SelectMap(index);
  else map_->Invalidate();
}

// The number is set first: the image the calibration names is requested during the load.
bool TGeoAtlas::LoadEntry(int Index) {
  const int before = current_;
  current_ = Index;
  const bool ok = map_->LoadCalDataFromXML(maps_[size_t(Index - 1)].MapFName, "");
  if (!ok) current_ = before;  // nothing was loaded: the map still shows the former one
  return ok;
}

bool TGeoAtlas::SelectMap(int Index) {
  if (Index < 1 || Index > num_maps_) return false;
  const bool ok = LoadEntry(Index);
  if (ok) combo_->SetItemIndex(Index - 1);
  return ok;
}

void TGeoAtlas::MapListChanged() {
  const int ix = combo_->ItemIndex() + 1;
  if (ix >= 1 && ix <= num_maps_) LoadEntry(ix);
  if (OnCBoxMapsChange) OnCBoxMapsChange(this);
}

// ---- zooming between maps --------------------------------------------------------------------

bool TGeoAtlas::ShowChosen(int Index, double Lat, double Long) {
  if (Index == 0 || !SelectMap(Index)) return false;
  map_->BringLocationToCenter(Lat, Long);
  return true;
}

bool TGeoAtlas::ZoomIn(double CurrentLat, double CurrentLong, double CurrentResolution) {
  // The relative step divides by the current resolution.
  if (!(CurrentResolution > 0) || !std::isfinite(CurrentResolution)) return false;
  int chosen = 0;
  double best = 0;
  for (int i = 1; i <= num_maps_; ++i) {
    const TMapDefinition& d = maps_[size_t(i - 1)];
    if (!PositionInMap(CurrentLat, CurrentLong, d.Corners)) continue;
    const double r = d.Resolution;
    if ((CurrentResolution - r) / CurrentResolution > min_res_diff_ / 100 && r > best) {
      best = r;
      chosen = i;
    }
  }
  return ShowChosen(chosen, CurrentLat, CurrentLong);
}

bool TGeoAtlas::ZoomOut(double CurrentLat, double CurrentLong, double CurrentResolution) {
  int chosen = 0;
  double best = 1e10;
  for (int i = 1; i <= num_maps_; ++i) {
    const TMapDefinition& d = maps_[size_t(i - 1)];
    if (!PositionInMap(CurrentLat, CurrentLong, d.Corners)) continue;
    const double r = d.Resolution;
    if (r > CurrentResolution && r < best) {
      best = r;
      chosen = i;
    }
  }
  return ShowChosen(chosen, CurrentLat, CurrentLong);
}

// ---- handlers --------------------------------------------------------------------------------

void TGeoAtlas::ButtonClicked(bool ZoomButton) {
  if (zoom_btn_->Down()) {
    SetCursor(crGeoZoom);
    map_->SetAllowPan(false);
  } else {
    SetCursor(crHandPoint);
    map_->SetAllowPan(true);
  }
  Click();
  const TNotifyEvent& event = ZoomButton ? OnZoomButClick : OnPointerButClick;
  if (event) event(this);
}

void TGeoAtlas::MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!zoom_btn_->Down()) return;
  const double lat = map_->LastClickLatitude(), lon = map_->LastClickLongitude();
  const double res = map_->CalibData().Resolution;
  if (Button == mbLeft) ZoomIn(lat, lon, res);
  else ZoomOut(lat, lon, res);
}

void TGeoAtlas::MapImageRequest(std::string& FileName) const {
  if (current_ < 1 || current_ > num_maps_) return;
  FileName = FolderPart(maps_[size_t(current_ - 1)].MapFName) + NamePart(FileName);
}

void TGeoAtlas::DrawOutlines(TCanvas* Canvas) const {
  if (!outline_visible_) return;
  TPen* pen = Canvas->Pen();
  pen->SetColor(outline_color_);
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetMode(pmCopy);
  const int shown = combo_->ItemIndex() + 1;
  static constexpr TCorners kOrder[] = {gcoTopRight, gcoTopLeft, gcoBottomLeft, gcoBottomRight,
                                        gcoTopRight};
  for (int i = 1; i <= num_maps_; ++i) {
    if (i == shown) continue;
    const TCornerArray& corners = maps_[size_t(i - 1)].Corners;
    // A corner the current calibration cannot place is left out; the outline starts at the
    // first one it can, never at wherever the pen was left.
    bool started = false;
    for (TCorners k : kOrder) {
      int x = 0, y = 0;
      if (!map_->CalcPixelCoords(corners[k].Latit, corners[k].Longit, x, y)) continue;
      const TPoint p = map_->MapImageToControl({x, y});
      if (started) {
        Canvas->LineTo(p.X, p.Y);
      } else {
        Canvas->MoveTo(p.X, p.Y);
        started = true;
      }
    }
  }
}

}  // namespace quor
