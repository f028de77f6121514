// The map control's model: construction, properties and their clamps, copying, the zoom
// history, the map image files, the generated empty maps and the picture on the screen.
#include "geo/Quor_geomap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stdlib.h>
#include <unistd.h>

#include "base/Quor_filesys.h"
#include "base/Quor_quorbase_draw.h"
#include "base/Quor_stringl.h"
#include "math/Quor_math1.h"
#include "math/Quor_matrix.h"
#include "platform/core/FileUtils.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SafeSave.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/SysUtils.h"
#include "platform/core/System.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/Picture.h"

namespace quor {

namespace {

// Marker lengths and sizes in a JPEG are stored high byte first, so bytes 01 2C read as 300.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int32_t Le32(const uint8_t* p) {
  // Each byte is widened to uint32_t before its shift, since a top byte of 0x80 or more would not
  // fit a signed int. The final cast brings back the sign that BMP sizes can carry.
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

// The image size from a JPEG or BMP header, so that an oversized map is refused before any
// pixel is decoded. False when the header gives no size; the decoder then reports the fault.
bool ImageHeaderSize(const std::vector<uint8_t>& Data, int64_t& Width, int64_t& Height) {
  const size_t n = Data.size();
  const uint8_t* d = Data.data();
  // 26 bytes cover the furthest read below, the height at offsets 22 to 25.
  if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
    const int32_t header = Le32(d + 14);
    // A 12-byte header is the old core form with 16-bit sizes; the other forms hold 32-bit sizes
    // at offsets 18 and 22.
    if (header == 12) {
      Width = static_cast<int16_t>(d[18] | d[19] << 8);
      Height = static_cast<int16_t>(d[20] | d[21] << 8);
    } else {
      Width = Le32(d + 18);
      Height = Le32(d + 22);
    }
    // A negative BMP height marks rows stored top down and is no size by itself. The values are
    // already 64-bit here, so even the lowest 32-bit number has an absolute value.
    Width = std::llabs(Width);
    Height = std::llabs(Height);
    return true;
  }
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  // The walk goes from marker to marker, starting behind the two-byte start marker, until a frame
  // header gives the size. A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
  size_t p = 2;
  while (p + 4 <= n) {
    if (d[p] != 0xFF) return false;
    const uint8_t code = d[p + 1];
    if (code == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    // These markers stand alone without a length field, so reading one would take the bytes of the
    // next marker for a length.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
      p += 2;
      continue;
    }
    const size_t len = Be16(d + p + 2);
    // C4, C8 and CC lie within the range of the frame headers but mean Huffman tables, a reserved
    // code and arithmetic coding conditions; their bytes hold no image size.
    const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (sof) {
      if (p + 9 > n) return false;
      Height = Be16(d + p + 5);
      Width = Be16(d + p + 7);
      return true;
    }
    // Compressed data follows the scan marker, so no frame header can be looked for beyond it. A
    // length counts its own two bytes, which makes anything below 2 malformed.
    if (code == 0xDA || len < 2) return false;
    p += 2 + len;
  }
  return false;
}

std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The lambda gives the side of the edge P-Q on which the position lies, as a sign. The position is
// inside when all four edges agree, so the corners may run either way round. With corners (1,0),
// (0,0), (0,1), (1,1), the position (0.5,0.5) gives -0.5 four times, while (0.5,2) gives -2 for
// the left edge and +1 for the right one.
bool PositionInMap(double Lat, double Long, const TCornerArray& Corners) {
  auto s = [&](const TCoords& P, const TCoords& Q) {
    return (Q.Longit - Long) * (P.Latit - Q.Latit) + (P.Longit - Q.Longit) * (Lat - Q.Latit);
  };
  // The closing edge from the last corner to the first sets the sign the other three must share.
  // If it is 0, as with four equal corners, every product is 0 and the answer is false; NaN fails
  // the comparison as well.
  const double ref = s(Corners[3], Corners[0]);
  for (int i = 0; i < 3; ++i)
    if (!(ref * s(Corners[size_t(i)], Corners[size_t(i) + 1]) > 0)) return false;
  return true;
}

// ---- construction ----------------------------------------------------------------------------

TGeoMap::TGeoMap(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 500, 400);
  try {
    // Storage is made ahead in blocks of 1000 records, so the size of lm_ is the capacity and
    // num_lm_ tells how many records are in use.
    lm_.resize(1000);
  } catch (const std::bad_alloc&) {
    throw EQuorGeoMapError(ComponentText("insufficient memory"));
  }
  class_visible_.fill(true);
  TLandMark& d = lm_default_;
  d.SymbolProps = {lmCross, 7, clBlue, clWhite, false, 0, 10};
  d.Caption.Size = 8;
  d.Caption.FontName = "MS Sans Serif";
  d.Caption.FGColor = clBlack;
  d.Caption.BGColor = clWhite;
  d.Caption.Transparent = true;
  d.Caption.dy = 8;
  d.Caption.HAlignment = taCenter;
  d.Caption.VAlignment = taAlignTop;
  // Puts the starting view, top left (0, 0) at magnification 1, into the history as its first
  // entry, unless the component is still loading.
  ClearZoomHistory();
  // The work bitmap and the cache keep the toolkit's 32-bit pixels: a narrower format would
  // only save memory and cost a conversion on every paint.
  map_bitmap_ = std::make_unique<TBitmap>();
  work_bitmap_ = std::make_unique<TBitmap>();
  cache_bitmap_ = std::make_unique<TBitmap>();
  cache_anti_alias_ = anti_alias_;
  grat_mat_ = std::make_unique<TMatrix>(nullptr);
  grat_mat_->Resize(5, 1);
  grat_mat_->Fill(0);
}

TGeoMap::~TGeoMap() { *alive_ = false; }

std::string TGeoMap::ComponentText(const std::string& Text) const {
  return "Component \"" + Name() + "\": " + Text;
}

void TGeoMap::RequestPaint() {
  // The setters ask for their repaint through this one gate. Requests made while painting is
  // suppressed are dropped, not queued; SetSuppressPaint(false) makes up for them with a single
  // one.
  if (!suppress_paint_) Invalidate();
}

// Resetting the magnification is enough to disown the reduced copy, because SetMagnification
// accepts no 0 that could match it. The old pixels stay in the bitmap.
void TGeoMap::EmptyCache() { cache_mag_ = 0; }

// ---- properties ------------------------------------------------------------------------------

void TGeoMap::SetAntiAlias(bool Value) {
  anti_alias_ = Value;
  RequestPaint();
}

void TGeoMap::SetCalibModel(TCalibModel Value) {
  calib_model_ = Value;
  RecalcCalibration();
}

void TGeoMap::SetCacheMagLimit(double Value) {
  // NaN has to be caught first: it compares false with both bounds, so clamp would hand it back
  // unchanged.
  if (std::isnan(Value)) return;
  cache_mag_limit_ = std::clamp(Value, 0.0, 2.0 / 3.0);
  // No limit stored here exceeds 2/3, so a view at 2/3 or above lies beyond the old limit and the
  // new one alike.
  if (magnification_ < 2.0 / 3.0) RequestPaint();
}

void TGeoMap::SetColorBackGnd(TColor Value) {
  color_backgnd_ = Value;
  RequestPaint();
}
void TGeoMap::SetColorGraticule(TColor Value) {
  color_graticule_ = Value;
  RequestPaint();
}
void TGeoMap::SetColorCalibPoints(TColor Value) {
  color_calib_points_ = Value;
  RequestPaint();
}
void TGeoMap::SetColorFrame(TColor Value) {
  color_frame_ = Value;
  RequestPaint();
}

void TGeoMap::SetEmptyMsg(const std::string& Value) {
  empty_msg_ = Value;
  RequestPaint();
}

void TGeoMap::SetFrameStyle(TFrameStyle Value) {
  if (Value == frame_style_) return;
  frame_style_ = Value;
  RequestPaint();
}

void TGeoMap::SetGratLineDist(double Value) {
  if (std::isnan(Value)) return;
  grat_line_dist_ = std::clamp(Value, 0.0, 60.0);
  RequestPaint();
}

void TGeoMap::SetUTMGridDist(int Value) {
  utm_grid_dist_ = std::clamp(Value, 0, 10000000);
  RequestPaint();
}

void TGeoMap::SetUTMZone(int Value) {
  // A zone outside 1 to 60 is ignored rather than clamped, since the nearest valid zone would be a
  // different part of the earth.
  if (Value >= 1 && Value <= 60) calib_.UTMZone = Value;
}

void TGeoMap::SetShowGraticule(TShowGrat Value) {
  if (Value == show_graticule_) return;
  show_graticule_ = Value;
  RequestPaint();
}

void TGeoMap::SetHighLightLandMark(int Value) {
  // Landmarks are numbered from 1, which leaves 0 free to mean that none is highlighted; numbers
  // out of range end there too.
  if (Value < 0 || Value > num_lm_) Value = 0;
  if (Value == highlight_lm_) return;
  highlight_lm_ = Value;
  RequestPaint();
}

double TGeoMap::LastClickLatitude() const {
  bool valid = false;
  // The click is kept as a pixel and converted on each call, so the result follows a later
  // recalibration. A result of 0 can mean the equator or a position that could not be calculated.
  const double v = CalcLatitude(last_click_.X, last_click_.Y, valid);
  return valid ? v : 0;
}

double TGeoMap::LastClickLongitude() const {
  bool valid = false;
  const double v = CalcLongitude(last_click_.X, last_click_.Y, valid);
  return valid ? v : 0;
}

void TGeoMap::SetLMRandomDisplayThreshold(int Value) {
  if (Value <= 1000 || Value == lm_random_threshold_) return;
  lm_random_threshold_ = Value;
  RequestPaint();
}

void TGeoMap::SetMagnification(double Value) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // values.
  if (!(Value > 0) || !std::isfinite(Value)) return;
  magnification_ = Value;
  RequestPaint();
}

void TGeoMap::SetSuppressPaint(bool Value) {
  // The flag changes before the request, which RequestPaint would otherwise still drop.
  suppress_paint_ = Value;
  if (!Value) RequestPaint();
}

void TGeoMap::SetTopLeft(TPoint Value) {
  top_left_ = Value;
  RequestPaint();
}

void TGeoMap::SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent) {
  highlight_fg_ = ColorFG;
  highlight_bg_ = ColorBG;
  highlight_transparent_ = Transparent;
  RequestPaint();
}

void TGeoMap::SetClassVisibility(uint8_t i, bool Value) {
  // The index type ends at 255 and the array has 256 entries, so no range check is needed.
  class_visible_[i] = Value;
  RequestPaint();
}

// ---- copying ---------------------------------------------------------------------------------

void TGeoMap::Assign(TPersistent* Source) {
  // Copies the model member by member from another map; other sources go to the base class. The
  // event handlers, the gesture anchors, the paint caches and alive_ stay this control's own:
  // sharing alive_ would tie a waiting MouseBox to the other control's lifetime. A new field that
  // belongs to the model needs a line here.
  auto* src = dynamic_cast<TGeoMap*>(Source);
  if (src == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  if (src == this) return;
  map_bitmap_->Assign(src->map_bitmap_.get());
  work_bitmap_->Assign(src->work_bitmap_.get());
  cache_bitmap_->Assign(src->cache_bitmap_.get());
  cache_mag_ = src->cache_mag_;
  cache_anti_alias_ = src->cache_anti_alias_;
  cache_mag_limit_ = src->cache_mag_limit_;
  // The packed positions describe the old list, so they are declared out of date along with its
  // replacement.
  LandMarksChanged();
  num_lm_ = src->num_lm_;
  lm_.assign(src->lm_.begin(), src->lm_.begin() + num_lm_);
  // Only the records in use were copied; the capacity is then rounded up to whole blocks of 1000,
  // with one block as the minimum. 1500 landmarks give 2499 / 1000 = 2 blocks, thus 2000 records.
  lm_.resize(std::max<size_t>(1000, (size_t(num_lm_) + 999) / 1000 * 1000));
  lm_default_ = src->lm_default_;
  color_backgnd_ = src->color_backgnd_;
  frame_style_ = src->frame_style_;
  color_frame_ = src->color_frame_;
  color_graticule_ = src->color_graticule_;
  color_calib_points_ = src->color_calib_points_;
  empty_msg_ = src->empty_msg_;
  class_visible_ = src->class_visible_;
  lm_random_threshold_ = src->lm_random_threshold_;
  map_img_file_ = src->map_img_file_;
  map_img_width_ = src->map_img_width_;
  map_img_height_ = src->map_img_height_;
  magnification_ = src->magnification_;
  zoom_state_ = src->zoom_state_;
  mouse_box_state_ = src->mouse_box_state_;
  show_graticule_ = src->show_graticule_;
  top_left_ = src->top_left_;
  calib_model_ = src->calib_model_;
  restore_quad_ = src->restore_quad_;
  restore_line_ = src->restore_line_;
  restore_quad_ok_ = src->restore_quad_ok_;
  restore_line_ok_ = src->restore_line_ok_;
  suppress_paint_ = src->suppress_paint_;
  confine_pan_ = src->confine_pan_;
  mouse_action_ = src->mouse_action_;
  anti_alias_ = src->anti_alias_;
  grat_line_dist_ = src->grat_line_dist_;
  utm_grid_dist_ = src->utm_grid_dist_;
  calib_ = src->calib_;
  grat_mat_->Assign(src->grat_mat_.get());
  grat_fitted_ = src->grat_fitted_;
  Q_ = src->Q_;
  E_ = src->E_;
  B_ = src->B_;
  S_ = src->S_;
  M_ = src->M_;
  C_ = src->C_;
  fitted_ = src->fitted_;
  highlight_lm_ = src->highlight_lm_;
  highlight_fg_ = src->highlight_fg_;
  highlight_bg_ = src->highlight_bg_;
  highlight_transparent_ = src->highlight_transparent_;
  zoom_stack_ = src->zoom_stack_;
  zoom_stack_ptr_ = src->zoom_stack_ptr_;
  calib_data_file_ = src->calib_data_file_;
  last_click_ = src->last_click_;
  last_mouse_ = src->last_mouse_;
  // The suppression flag was copied above, so a source with painting suppressed leaves this
  // control without a repaint too.
  RequestPaint();
}

void TGeoMap::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TGeoMap*>(Dest)) {
    // Assign recognises this object as a map, so both directions of copying share one list of
    // members.
    d->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

void TGeoMap::Clear() {
  ClearCalibData();
  calib_model_ = cmUndefined;
  fitted_ = false;
  calib_.MapFName.clear();
  calib_.Caption.clear();
  map_img_file_.clear();
  // With the size at 0 both forms of ResizeMap return without doing anything.
  map_img_width_ = 0;
  map_img_height_ = 0;
  RequestPaint();
}

// ---- zoom history ----------------------------------------------------------------------------

void TGeoMap::ZoomStateOnStack() {
  if (ComponentState().Contains(csLoading)) return;
  // zoom_stack_ptr_ counts from 1 and names the slot to be written next. After slot 16 it goes
  // back to 1, so the seventeenth entry replaces the oldest.
  zoom_stack_[size_t(zoom_stack_ptr_) - 1] = {top_left_.X, top_left_.Y, magnification_};
  zoom_stack_ptr_ = zoom_stack_ptr_ >= 16 ? 1 : zoom_stack_ptr_ + 1;
}

void TGeoMap::ClearZoomHistory() {
  zoom_stack_.fill({});
  zoom_stack_ptr_ = 1;
  ZoomStateOnStack();
}

TgmZoomStackEntry TGeoMap::GetZoomStackEntry(int StackIx) const {
  if (StackIx < -15 || StackIx > 0) return {};
  // The latest entry lies one slot before the write position, and older ones further back around
  // the ring. With the pointer at 3, index 0 gives slot 2 and index -5 gives -3 + 16 = 13; with
  // the pointer at 1, index 0 gives slot 16.
  int k = zoom_stack_ptr_ + StackIx - 1;
  if (k < 1) k += 16;
  return zoom_stack_[size_t(k) - 1];
}

void TGeoMap::ZoomHistory(int Index) {
  if (Index < -15 || Index > 0) return;
  const TgmZoomStackEntry e = GetZoomStackEntry(Index);
  // An all-zero entry is a slot not written since the history was cleared. A stored view at (0, 0)
  // still differs from it by its magnification.
  if (e.Left == 0 && e.Top == 0 && e.MagF == 0) return;
  // Going back neither stores the view being left nor moves the write position, so the same index
  // keeps naming the same entry until a new one is stored.
  top_left_ = {e.Left, e.Top};
  if (e.MagF > 0) magnification_ = e.MagF;
  RequestPaint();
}

void TGeoMap::DoZoomPanEvent() {
  if (OnZoomPan) OnZoomPan(this);
}

void TGeoMap::DoSelectRectEvent(int Layer, double LoX, double LoY, double HiX, double HiY) {
  if (OnSelectRect) OnSelectRect(this, Layer, LoX, LoY, HiX, HiY);
}

// ---- map image files -------------------------------------------------------------------------

void TGeoMap::CheckPixelLimit(int64_t Width, int64_t Height) const {
  // The product is formed in 64 bits: two sides of 2^31 from a BMP header make 2^62, which still
  // fits. Exactly 3000000 pixels, such as 2000 x 1500, are accepted. The message spells the limit
  // out and has to change together with the constant.
  if (Width * Height <= MaxMapImagePixels) return;
  throw EQuorGeoMapError(ComponentText(
      "Cannot use map image, maximum of 3000000 pixels exceeded (size of map is " +
      std::to_string(Width) + " x " + std::to_string(Height) + ")"));
}

void TGeoMap::TakeNewBitmap() {
  map_img_width_ = map_bitmap_->Width();
  map_img_height_ = map_bitmap_->Height();
  // The work bitmap must hold the larger of image and control in each direction. An 800 x 300
  // image in a 500 x 400 control needs 800 x 400.
  work_bitmap_->SetSize(std::max(map_img_width_, Width()), std::max(map_img_height_, Height()));
  top_left_ = {0, 0};
}

void TGeoMap::SetMapImgName(const std::string& FileName) {
  std::string name = FileName;
  // The handler may put another file name into name, for instance that of a local copy. The image
  // is read from there, while map_img_file_ keeps the name the caller gave.
  if (OnMapImageRequest) OnMapImageRequest(this, name);
  EmptyCache();
  if (FileExists(name)) {
    const std::string ext = LowerCase(ExtractFileExt(name));
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    if (jpeg || ext == ".bmp") {
      if (OnDataLoading) OnDataLoading(this, 0);
      const std::vector<uint8_t> data = ReadWholeFile(name);
      int64_t w = 0, h = 0;
      // The first check spares the decoding of an oversized image. The one after decoding covers
      // files whose header gave no size.
      if (ImageHeaderSize(data, w, h)) CheckPixelLimit(w, h);
      // Decoding goes into a temporary, so a damaged or oversized file raises while the current
      // map bitmap is still intact.
      TBitmap loaded;
      loaded.LoadFromBuffer(data.data(), data.size());
      CheckPixelLimit(loaded.Width(), loaded.Height());
      map_bitmap_->Assign(&loaded);
      if (OnDataLoading) OnDataLoading(this, 100);
    }
    map_img_file_ = FileName;
    TakeNewBitmap();
  } else {
    // A file that does not exist raises nothing: the name and the size fields are emptied and the
    // view position stays.
    map_img_file_.clear();
    map_img_width_ = 0;
    map_img_height_ = 0;
  }
  RequestPaint();
}

void TGeoMap::SetMapBitMap(TBitmap* Bitmap) {
  EmptyCache();
  if (Bitmap != nullptr) CheckPixelLimit(Bitmap->Width(), Bitmap->Height());
  map_bitmap_->Assign(Bitmap);
  // A bitmap handed over in memory has no file; CreateEmptyMapInMemory puts the same marker into
  // its calibration.
  map_img_file_ = "$unknown$";
  TakeNewBitmap();
  RequestPaint();
}

void TGeoMap::SaveMap(const std::string& FileName, const std::string& DataID) {
  // For "maps/a.map" this gives "a.jpg", and the files written are "maps/a.xml" and "maps/a.jpg".
  // The name is set before the calibration is written.
  map_img_file_ = StripPath(StripExtension(FileName)) + ".jpg";
  // The calibration names the image by its bare name; a reader finds it beside the file.
  SaveCalDataAsXML(ChangeFileExt(FileName, ".xml"), DataID);
  TJPEGImage jpeg;
  jpeg.Assign(map_bitmap_.get());
  if (OnDataLoading) OnDataLoading(this, 0);
  jpeg.SaveToFile(ExtractFilePath(FileName) + map_img_file_);
  if (OnDataLoading) OnDataLoading(this, 100);
}

bool TGeoMap::RenameMapImg(const std::string& Name) {
  // Folder and extension of the new name are dropped: the image stays in its folder and keeps the
  // extension that fits its format. "maps/a.jpg" renamed to "b.bmp" becomes "maps/b.jpg".
  const std::string part = StripExtension(StripPath(ReduceStringToFN83CompliantChars(Name)));
  if (map_img_file_.empty() || part.empty() || !FileExists(map_img_file_)) return false;
  const std::string target =
      ExtractFilePath(map_img_file_) + part + ExtractFileExt(map_img_file_);
  if (!RenameFile(map_img_file_, target)) return false;
  map_img_file_ = target;
  return true;
}

void TGeoMap::ResizeMap(double Magnification) {
  if (map_img_width_ < 1 || map_img_height_ < 1) return;
  if (!(Magnification > 0) || !std::isfinite(Magnification)) return;
  const double w = std::nearbyint(map_img_width_ * Magnification);
  const double h = std::nearbyint(map_img_height_ * Magnification);
  // A side can round to nothing, as 3 pixels at 0.1 do. Every refusal comes before the cache is
  // emptied, so a refused call changes nothing.
  if (w < 1 || h < 1) return;
  CheckPixelLimit(static_cast<int64_t>(w), static_cast<int64_t>(h));
  EmptyCache();
  TBitmap scaled(static_cast<int>(w), static_cast<int>(h));
  scaled.Canvas()->SetStretchBltMode(anti_alias_ ? sbmHalftone : sbmColorOnColor);
  scaled.Canvas()->StretchDraw(Rect(0, 0, scaled.Width(), scaled.Height()), map_bitmap_.get());
  map_bitmap_->Assign(&scaled);
  // The calibration points are tied to image pixels and have to move by the same factor, or the
  // fit would put the old positions on the new image. At 0.5 a point at (300, 200) goes to (150,
  // 100).
  auto scale = [&](int v) { return static_cast<int>(Round(v * static_cast<long double>(Magnification))); };
  for (int i = 0; i < calib_.NumCalLines; ++i) {
    TCalibLine& line = calib_.CalLines[size_t(i)];
    for (int k = 0; k < line.NumPoints; ++k) {
      line.CalPoints[size_t(k)].X = scale(line.CalPoints[size_t(k)].X);
      line.CalPoints[size_t(k)].Y = scale(line.CalPoints[size_t(k)].Y);
    }
  }
  for (int i = 0; i < calib_.NumCalQuads; ++i) {
    calib_.CalQuads[size_t(i)].MapX = scale(calib_.CalQuads[size_t(i)].MapX);
    calib_.CalQuads[size_t(i)].MapY = scale(calib_.CalQuads[size_t(i)].MapY);
  }
  map_img_width_ = map_bitmap_->Width();
  map_img_height_ = map_bitmap_->Height();
  // The new size and all scaled points must be in place before the refit. TakeNewBitmap then
  // adapts the work bitmap and moves the view to the origin.
  RecalcCalibration();
  TakeNewBitmap();
  RequestPaint();
}

void TGeoMap::ResizeMap(int LongerEdgeLength) {
  const int longer = std::max(map_img_width_, map_img_height_);
  if (longer < 1) return;
  // A longer edge of 1000 resized to 400 gives the factor 0.4. Without the cast the quotient would
  // be an int and select this same overload again. A length of zero or less gives a factor the
  // other form refuses.
  ResizeMap(static_cast<double>(LongerEdgeLength) / longer);
}

// ---- generated empty maps --------------------------------------------------------------------

void TGeoMap::PaintGeneratedGrid(TCanvas* Canvas, double LatLow, double LongLow, double LatHigh,
                                 double LongHigh, double dLat, double dLong, int Wid, int Hgt) {
  // The bounds lie on a frame 30 pixels inside the image; EmptyMapCalibration places its inset
  // points by the same margin, so the two must change together. The steps must be positive and the
  // bounds distinct, which TidyEmptyMapArgs sees to.
  Canvas->Brush()->SetColor(clWhite);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Rectangle(30, 30, Wid - 30, Hgt - 30);
  Canvas->Pen()->SetStyle(psDot);
  Canvas->Rectangle(26, 26, Wid - 26, Hgt - 26);
  Canvas->Pen()->SetColor(clSilver);
  Canvas->Pen()->SetStyle(psDash);
  Canvas->Font()->SetColor(clBlack);
  // Labels show just the parts the step needs: a step of 0.05 gives seconds, 0.5 minutes and 2
  // whole degrees.
  auto format = [](double step) {
    if (step <= 0.06) return dfDegMinSec;
    return step != std::floor(step) ? dfDegMin : dfDeg;
  };
  const TDegreeFormat flat = format(dLat), flong = format(dLong);
  // Starts at a multiple of the step so that the lines fall on round values. Truncation goes
  // towards zero: from 2.5 with step 1 it starts at 2, below the bound, and the pixel test drops
  // that line; from -2.5 it starts at -2.
  for (double lat = std::trunc(LatLow / dLat) * dLat; lat < LatHigh; lat += dLat) {
    // Pixel rows count downwards, latitudes upwards. At a height of 400 the low bound lands on row
    // 370 and the high one on row 30; lines on the frame itself are skipped.
    const int y = Hgt - static_cast<int>(Round((lat - LatLow) / (LatHigh - LatLow) * (Hgt - 60))) - 30;
    if (y <= 30 || y >= Hgt - 30) continue;
    Canvas->MoveTo(30, y);
    Canvas->LineTo(Wid - 30, y);
    const std::string text = " " + DegreeToStr(std::fabs(lat), flat, 0) + (lat < 0 ? " S " : " N ");
    const int th = Canvas->TextHeight(text);
    Canvas->TextOut(36, y - th / 2, text);
    Canvas->TextOut(Wid - Canvas->TextWidth(text) - 36, y - th / 2, text);
  }
  for (double lon = std::trunc(LongLow / dLong) * dLong; lon < LongHigh; lon += dLong) {
    const int x = static_cast<int>(Round((lon - LongLow) / (LongHigh - LongLow) * (Wid - 60))) + 30;
    if (x <= 30 || x >= Wid - 30) continue;
    Canvas->MoveTo(x, 30);
    Canvas->LineTo(x, Hgt - 30);
    const std::string text = " " + DegreeToStr(std::fabs(lon), flong, 0) + (lon < 0 ? " W " : " E ");
    const int tw = Canvas->TextWidth(text);
    Canvas->TextOut(x - tw / 2, 24 - Canvas->TextHeight(text), text);
    Canvas->TextOut(x - tw / 2, Hgt - 24, text);
  }
  // The dashed style is taken back because a drawing handler may use the same canvas next.
  Canvas->Pen()->SetStyle(psSolid);
}

namespace {

// The bounds in order, the steps positive and the size at least 100 x 100; equal bounds, which
// would make every pixel position a division by zero, widened by one step. False for bounds
// that are not finite.
bool TidyEmptyMapArgs(double& LatLow, double& LongLow, double& LatHigh, double& LongHigh,
                      double& dLat, double& dLong, int& Wid, int& Hgt) {
  if (!std::isfinite(LatLow) || !std::isfinite(LongLow) || !std::isfinite(LatHigh) ||
      !std::isfinite(LongHigh))
    return false;
  if (LatHigh < LatLow) std::swap(LatHigh, LatLow);
  if (LongHigh < LongLow) std::swap(LongHigh, LongLow);
  // The steps are repaired before they serve to widen equal bounds: 50 to 50 with a step of 0
  // becomes 50 to 51.
  if (!(dLat > 0) || !std::isfinite(dLat)) dLat = 1;
  if (!(dLong > 0) || !std::isfinite(dLong)) dLong = 1;
  if (LatHigh == LatLow) LatHigh = LatLow + dLat;
  if (LongHigh == LongLow) LongHigh = LongLow + dLong;
  // At least 100 pixels leave 40 between the two margins, so the scale of the grid stays positive.
  Wid = std::max(Wid, 100);
  Hgt = std::max(Hgt, 100);
  return true;
}

// The calibration of a generated map: its bounds as corners and nine points on a 3 x 3 grid,
// inside the 30-pixel margin when the grid is drawn, else on the image's edges and middle.
TCalibData EmptyMapCalibration(const std::string& MapFName, double LatLow, double LongLow,
                               double LatHigh, double LongHigh, int Wid, int Hgt, bool Inset) {
  TCalibData cd;
  cd.MapFName = MapFName;
  cd.Caption = "Map generated by TGeoMap";
  cd.Corners[gcoTopLeft] = {LatHigh, LongLow};
  cd.Corners[gcoBottomLeft] = {LatLow, LongLow};
  cd.Corners[gcoBottomRight] = {LatLow, LongHigh};
  cd.Corners[gcoTopRight] = {LatHigh, LongHigh};
  cd.NumCalQuads = 9;
  // i runs from the low to the high latitude and j from the low to the high longitude. For a 400 x
  // 400 image the inset points use columns 30, 200, 370 and rows 370, 200, 30; without inset they
  // use 0, 200, 400 and 400, 200, 0. Three different values per axis are enough to determine a
  // second-degree fit.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      TCalQuad& q = cd.CalQuads[size_t((i - 1) * 3 + j - 1)];
      q.Latitude = LatLow + (i - 1) * (LatHigh - LatLow) / 2;
      q.Longitude = LongLow + (j - 1) * (LongHigh - LongLow) / 2;
      if (Inset) {
        q.MapX = static_cast<int>(Round((j - 1) * (Wid - 60) / 2.0L + 30));
        q.MapY = static_cast<int>(Round(Hgt - 30 - (Hgt - 60) * (i - 1) / 2.0L));
      } else {
        q.MapX = static_cast<int>(Round((j - 1) * Wid / 2.0L));
        q.MapY = static_cast<int>(Round(Hgt - Hgt * (i - 1) / 2.0L));
      }
    }
  return cd;
}

}  // namespace

void TGeoMap::CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow,
                                    double LatHigh, double LongHigh, double dLat, double dLong,
                                    int Wid, int Hgt, const TOnDrawMapDataEvent& OnDrawMapData) {
  if (!TidyEmptyMapArgs(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt)) return;
  // A map this control would refuse to load is not written either.
  CheckPixelLimit(Wid, Hgt);
  TBitmap bmp(Wid, Hgt);
  bmp.SetPixelFormat(pf4bit);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, Wid, Hgt));
  PaintGeneratedGrid(bmp.Canvas(), LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt);
  // The handler draws after the grid, so its output lies on top, and before the file is saved, so
  // it becomes part of the image.
  if (OnDrawMapData) OnDrawMapData(this, bmp.Canvas(), LatLow, LongLow, LatHigh, LongHigh, Wid, Hgt);
  const std::string bmpName = ChangeFileExt(FName, ".bmp");
  bmp.SaveToFile(bmpName);
  ClearCalibData();
  const TCalibData cd =
      EmptyMapCalibration(bmpName, LatLow, LongLow, LatHigh, LongHigh, Wid, Hgt, true);
  const std::string xmlName = ChangeFileExt(FName, ".xml");
  // The text writer works on an open file, so the data set goes to a private temporary first
  // and reaches its place whole, through the safe save.
  std::string tmp = GetTempDir() + "quor_geomap_XXXXXX";
  // mkstemp replaces the X characters in tmp itself and creates the file, which reserves the name.
  // The text writer opens it by name, so the descriptor can be closed at once.
  const int fd = mkstemp(tmp.data());
  if (fd < 0) throw EFCreateError("Cannot create a temporary file for \"" + xmlName + "\"");
  close(fd);
  // Removes the temporary on every way out of the function, including an exception from writing,
  // saving or loading.
  const TScopeExit removeTmp([&] { DeleteFile(tmp); });
  {
    TTextFile F;
    AssignFile(F, tmp);
    Rewrite(F);
    WriteRawCalDataToOpenXMLFile(F, true, "Quor_geomap_caldata", cd, cmBiquadraticPn);
    // The file has to be closed before it is read back below, so that buffered text has reached
    // it.
    CloseFile(F);
  }
  const std::vector<uint8_t> text = ReadWholeFile(tmp);
  SaveFileSafely(xmlName, [&](TStream& S) { S.WriteBuffer(text.data(), int64_t(text.size())); });
  // The identifier must equal the one written above, or the data set would not be found. Loading
  // from the saved file gives the control the state a later load of the same file starts from.
  LoadCalDataFromXML(xmlName, "Quor_geomap_caldata");
  RequestPaint();
}

void TGeoMap::CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh,
                                     double LongHigh, double dLat, double dLong, int Wid,
                                     int Hgt, bool ShowGrid,
                                     const TOnDrawMapDataEvent& OnDrawMapData) {
  if (!TidyEmptyMapArgs(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt)) return;
  CheckPixelLimit(Wid, Hgt);
  TBitmap bmp(Wid, Hgt);
  bmp.SetPixelFormat(pf24bit);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, Wid, Hgt));
  if (ShowGrid)
    PaintGeneratedGrid(bmp.Canvas(), LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt);
  if (OnDrawMapData) OnDrawMapData(this, bmp.Canvas(), LatLow, LongLow, LatHigh, LongHigh, Wid, Hgt);
  // The image goes in first, as this sets the size fields before the calibration is fitted at the
  // end.
  SetMapBitMap(&bmp);
  ClearCalibData();
  TCalibData cd =
      EmptyMapCalibration("$unknown$", LatLow, LongLow, LatHigh, LongHigh, Wid, Hgt, ShowGrid);
  // The whole record is replaced below, so the zone, hemisphere and ellipsoid are carried over;
  // otherwise they would fall back to zone 0, north and WGS84.
  cd.UTMZone = calib_.UTMZone;
  cd.UTMSouth = calib_.UTMSouth;
  cd.Ellipsoid = calib_.Ellipsoid;
  // Pixels run linearly with latitude and longitude here, which is what this model describes. The
  // field is set directly because SetCalibModel would refit before the new points are in place.
  calib_model_ = cmEquiRect;
  calib_ = cd;
  RecalcCalibration();
}

// ---- clipboard -------------------------------------------------------------------------------

void TGeoMap::CopyToClipboard() {
  const int w = Width(), h = Height();
  TBitmap bmp(w, h);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  // Builds the picture anew, so the copy shows the current state even if no paint has happened
  // since the last change.
  ConstructInternalMapImg();
  // Source and target use the same rectangle, so nothing shifts. The two pixels left free around
  // it take the black frame; the clear brush keeps that frame from filling over the picture.
  const TRect inner = Rect(2, 2, w - 2, h - 2);
  bmp.Canvas()->CopyRect(inner, work_bitmap_->Canvas(), inner);
  bmp.Canvas()->Brush()->SetStyle(bsClear);
  bmp.Canvas()->Pen()->SetColor(clBlack);
  bmp.Canvas()->Rectangle(1, 1, w - 2, h - 2);
  Clipboard().Assign(&bmp);
}

void TGeoMap::CopyEntireMapToClipboard() {
  if (map_bitmap_->Empty()) return;
  // Takes the map bitmap and not the work bitmap: the full image at its own size, independent of
  // view and magnification and without the overlays.
  Clipboard().Assign(map_bitmap_.get());
}

}  // namespace quor
