// The player of enhanced metafiles: draws the records onto any canvas, scaled from the
// picture's frame into a rectangle, with every field read out of a record cut to range.
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/internal/MetafileFormat.h"

namespace quor {

using namespace emr;
using namespace emf;

namespace {

// Playback turns each record of a picture into calls on a canvas, and keeps a device context of
// its own in between. Records that set colours, modes, clip or tools only change that context; a
// drawing record first pushes the parts it needs onto the canvas, then draws with its coordinates
// mapped from the picture's frame to the target rectangle. Bitmaps inside records are decoded to
// pixel buffers before use. The player takes a copy of the canvas's tools and settings before it
// changes anything and puts them back when it is destroyed, so the records must be played in file
// order through one player.
constexpr uint32_t PS_NULL = 5;

struct TPlayPen {
  uint32_t Style = 0;
  int Width = 0;
  uint32_t Color = 0;
};
// Pattern is shared, so the copies held by the object table, the current state and the saved
// states all refer to one bitmap, and it outlives the record that deletes its handle.
struct TPlayBrush {
  uint32_t Style = BS_SOLID;
  uint32_t Color = 0xFFFFFF;
  uint32_t Hatch = 0;
  std::shared_ptr<TBitmap> Pattern;
};
struct TPlayFont {
  int Height = -11;
  int Escapement = 0;
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  std::string Name = "Tahoma";
};
// What tells which of the three tools counts; the other two keep their defaults.
struct TPlayObject {
  enum Kind : uint8_t { kPen, kBrush, kFont } What = kPen;
  TPlayPen Pen;
  TPlayBrush Brush;
  TPlayFont Font;
};

// The device context the records change, saved and restored by SAVEDC and RESTOREDC.
struct TPlayState {
  // The initial values hold until a record changes them. Clip and Pos stay in the picture's own
  // coordinates and are scaled at each use, so rounding does not build up from record to record.
  TPlayPen Pen;
  TPlayBrush Brush;
  TPlayFont Font;
  int Rop2 = 13;
  int BkMode = 2;
  uint32_t BkColor = 0xFFFFFF, TextColor = 0;
  int Stretch = sbmColorOnColor;
  bool Clipped = false;
  TRect Clip;
  TPoint Pos;
};

// A pixel buffer decoded from a device-independent bitmap, row 0 at the top.
struct TDib {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  std::vector<uint8_t> Alpha;
  // The surface points into Pixels, so it is valid only while this object lives and Pixels is not
  // resized.
  TPixelSurface Surface() { return TPixelSurface{Pixels.data(), Width, Height, Width}; }
};

// A rectangle from a corner and a size read from a file, kept within int.
TRect Span(int64_t X, int64_t Y, int64_t W, int64_t H) {
  // The sums are made in 64 bits before the cut: X = 2147483000 with W = 1000 gives 2147484000,
  // which would overflow an int. A negative size leaves Right below Left or Bottom below Top.
  return TRect{Clamp32(X), Clamp32(Y), Clamp32(X + W), Clamp32(Y + H)};
}

// Decodes 1-, 4-, 8-, 24- and 32-bit uncompressed bitmaps; false for anything else or for a
// bitmap that does not fit the record.
bool DecodeDib(const TReader& P, uint32_t OffBmi, uint32_t CbBmi, uint32_t OffBits, uint32_t CbBits,
               TDib& Out) {
  // Offsets in a record count from its start, while Params begins after the 8 bytes of type and
  // size. An offset below 8 would wrap round in the subtraction that follows.
  if (OffBmi < 8 || OffBits < 8) return false;
  const size_t bmi = OffBmi - 8, bits = OffBits - 8;
  if (CbBmi < 40 || !P.Has(bmi, CbBmi) || !P.Has(bits, CbBits)) return false;
  const int64_t w = P.I32(bmi + 4), h0 = P.I32(bmi + 8);
  const int bpp = P.U16(bmi + 14);
  const uint32_t compression = P.U32(bmi + 16);
  const uint32_t header = P.U32(bmi);
  if (w <= 0 || h0 == 0 || h0 == INT32_MIN || header < 40 || header > CbBmi) return false;
  if (!(compression == 0 || (compression == 3 && bpp == 32))) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  const int64_t h = h0 < 0 ? -h0 : h0;
  if (w > ImageLimits.MaxWidth || h > ImageLimits.MaxHeight || w * h > ImageLimits.MaxPixels)
    return false;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes. Comparing all rows with CbBits before anything is allocated keeps a short
  // record from claiming a large bitmap.
  const int64_t stride = (w * bpp + 31) / 32 * 4;
  if (stride * h > int64_t(CbBits)) return false;
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    uint32_t n = P.U32(bmi + 32);
    // A count of 0 means the full palette of the bit depth, and a larger count is cut to it. With
    // fewer entries, a pixel whose index lies beyond them becomes black.
    if (n == 0 || n > (1u << bpp)) n = 1u << bpp;
    const size_t table = bmi + header + (compression == 3 ? 12 : 0);
    for (uint32_t i = 0; i < n; ++i) palette.push_back(P.U32(table + 4 * i) & 0x00FFFFFF);
  }
  Out.Width = int(w);
  Out.Height = int(h);
  Out.Pixels.assign(size_t(w * h), 0);
  Out.Alpha.assign(size_t(w * h), 255);
  for (int64_t y = 0; y < h; ++y) {
    // A positive height means the rows are stored bottom-up: of 3 rows, output row 0 comes from
    // stored row 2. A negative height means they are already top-down.
    const size_t row = bits + size_t((h0 > 0 ? h - 1 - y : y) * stride);
    for (int64_t x = 0; x < w; ++x) {
      uint32_t p = 0;
      uint8_t a = 255;
      switch (bpp) {
        case 32: {
          const uint32_t v = P.U32(row + size_t(x) * 4);
          p = v & 0x00FFFFFF;
          a = uint8_t(v >> 24);
          break;
        }
        case 24:
          p = P.U8(row + size_t(x) * 3) | P.U8(row + size_t(x) * 3 + 1) << 8 |
              uint32_t(P.U8(row + size_t(x) * 3 + 2)) << 16;
          break;
        default: {
          const int64_t bit = x * bpp;
          const uint8_t byte = P.U8(row + size_t(bit / 8));
          // The leftmost pixel sits in the high bits of a byte. At 4 bits, x = 2 starts at bit 8
          // and is shifted by 4, the high half of byte 1; x = 3 starts at bit 12 and is shifted by
          // 0, the low half.
          const int index = (byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
          p = size_t(index) < palette.size() ? palette[size_t(index)] : 0;
        }
      }
      Out.Pixels[size_t(y * w + x)] = p;
      Out.Alpha[size_t(y * w + x)] = a;
    }
  }
  return true;
}

// Keeps a canvas's tools and settings across a playback.
class TCanvasStateSaver {
 public:
  // The tools are copied by value, because playback goes on to change the canvas's own pen, brush
  // and font objects in place.
  explicit TCanvasStateSaver(TCanvas& C)
      : c_(C),
        pos_(C.PenPos()),
        bk_mode_(C.BkMode()),
        bk_color_(C.BkColor()),
        copy_mode_(C.CopyMode()),
        stretch_(C.StretchBltMode()),
        clipped_(C.HasClipRect()),
        clip_(C.ClipRect()) {
    pen_.Assign(C.Pen());
    brush_.Assign(C.Brush());
    font_.SetPixelsPerInch(C.Font()->PixelsPerInch());
    font_.Assign(C.Font());
  }
  ~TCanvasStateSaver() {
    c_.SetPen(&pen_);
    c_.SetBrush(&brush_);
    c_.SetFont(&font_);
    c_.SetBkMode(bk_mode_);
    c_.SetBkColor(bk_color_);
    c_.SetCopyMode(copy_mode_);
    c_.SetStretchBltMode(stretch_);
    RestoreClip();
    if (!(c_.PenPos() == pos_)) c_.MoveTo(pos_.X, pos_.Y);
  }
  bool Clipped() const { return clipped_; }
  const TRect& Clip() const { return clip_; }
  // Also called during playback, when the records have no clip of their own: the caller's clip
  // must still hold then, so it is put back rather than just removed.
  void RestoreClip() {
    if (clipped_)
      c_.SetClipRect(clip_);
    else
      c_.ResetClipRect();
  }

 private:
  TCanvas& c_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint pos_;
  TBkMode bk_mode_;
  TColor bk_color_;
  TCopyMode copy_mode_;
  TStretchBltMode stretch_;
  bool clipped_;
  TRect clip_;
};

// saver_ is declared before the playing state and is initialised before the constructor's body
// runs, so it sees the canvas untouched. The body then takes away a pattern brush, which makes the
// canvas agree with pattern_ starting as nullptr.
class TPlayer {
 public:
  TPlayer(TCanvas& C, double SX0, double SY0, double ScaleX, double ScaleY, TPoint Dest)
      : c_(C), saver_(C), sx0_(SX0), sy0_(SY0), kx_(ScaleX), ky_(ScaleY), dest_(Dest) {
    // kRop2 gives the raster operation of each pen mode; this builds the reverse table. Operations
    // run from 1 to 16, hence the 17 entries of pen_mode_, with entry 0 unused.
    for (int i = 0; i < 16; ++i) pen_mode_[kRop2[i]] = TPenMode(i);
    if (C.Brush()->Bitmap()) C.Brush()->SetBitmap(nullptr);
  }

  void Play(const TEmfRecord& R);

 private:
  // Target coordinates stay within ±2^30, so that the canvas's own sums cannot overflow.
  static int Limit(double V) {
    return int(std::clamp(std::floor(V + 0.5), -1073741823.0, 1073741823.0));
  }
  // Subtract the frame's origin, scale, then add the target's corner: with sx0_ = 100, kx_ = 0.5
  // and dest_.X = 10, a V of 140 becomes 10 + 40 * 0.5 = 30.
  int X(int64_t V) const { return Limit(dest_.X + (double(V) - sx0_) * kx_); }
  int Y(int64_t V) const { return Limit(dest_.Y + (double(V) - sy0_) * ky_); }
  TPoint Pt(TPoint P) const { return TPoint{X(P.X), Y(P.Y)}; }
  // Each edge is scaled by itself, not corner plus size, so boxes that touch in the picture still
  // touch after rounding. At scale 1.5 from origin 0 the edges 0, 1, 2 become 0, 2, 3.
  TRect Box(const TRect& R) const { return TRect{X(R.Left), Y(R.Top), X(R.Right), Y(R.Bottom)}; }
  // A pen width, corner or font size scaled; a hostile file cannot ask for giant ones.
  int Length(int V, double K) const {
    // The sign is dropped and anything but 0 stays at least 1, so a thin pen does not vanish when
    // shrunk: 3 * 0.1 + 0.5 = 0.8 becomes 1. A 0 is passed on as 0.
    return V == 0 ? 0 : int(std::clamp(std::abs(V * K) + 0.5, 1.0, 8192.0));
  }

  void ApplyClip();
  void ApplyPen();
  void ApplyBrush();
  // Draws with a colour that is not the selected brush's. Clearing pattern_ along with the
  // canvas's bitmap makes the next ApplyBrush hand a selected pattern over again.
  void SolidBrush(uint32_t Color) {
    if (pattern_) c_.Brush()->SetBitmap(nullptr), pattern_ = nullptr;
    c_.Brush()->SetColor(TColor(Color));
    c_.Brush()->SetStyle(bsSolid);
  }
  void ApplyBackground();
  void ApplyFont();
  int FontPixels() const;
  bool TextCanShow(TPoint At, size_t Chars) const;
  void ApplyShape() {
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    ApplyBackground();
  }
  void SelectObject(uint32_t Handle);
  void Poly(const TReader& P, uint32_t Type, bool Small);
  void PolyPoly(const TReader& P, bool Polygon);
  void Text(const TReader& P);
  void Bitmap(const TReader& P, bool Masked);
  void Pixel(TPoint At, uint32_t Color);

  TCanvas& c_;
  TCanvasStateSaver saver_;
  double sx0_, sy0_, kx_, ky_;
  TPoint dest_;
  TPenMode pen_mode_[17] = {};
  TPlayState s_;
  std::vector<TPlayState> saved_;
  std::map<uint32_t, TPlayObject> objects_;
  const TBitmap* pattern_ = nullptr;  // the pattern the canvas's brush holds
};

void TPlayer::ApplyClip() {
  if (!s_.Clipped) {
    saver_.RestoreClip();
    return;
  }
  TRect r = Box(s_.Clip);
  // The picture's clip can only narrow the caller's. When the two do not meet, an empty rectangle
  // is set; dropping the clip instead would let the drawing out everywhere.
  if (saver_.Clipped() && !IntersectRect(r, r, saver_.Clip())) r = TRect{};
  c_.SetClipRect(r);
}

void TPlayer::ApplyPen() {
  TPen* p = c_.Pen();
  // Only the low four bits hold the line style; the bits above carry other pen attributes. Styles
  // beyond 6 are drawn solid, and a raster operation outside 1 to 16 falls back to plain copying.
  const uint32_t style = s_.Pen.Style & 0xF;
  p->SetStyle(style <= 6 ? TPenStyle(style) : psSolid);
  p->SetWidth(Length(s_.Pen.Width, kx_));
  p->SetColor(TColor(s_.Pen.Color));
  p->SetMode(s_.Rop2 >= 1 && s_.Rop2 <= 16 ? pen_mode_[s_.Rop2] : pmCopy);
}

void TPlayer::ApplyBrush() {
  TBrush* b = c_.Brush();
  // The canvas copies a pattern; it is handed over again only when another one is selected.
  const TBitmap* pattern = s_.Brush.Style == BS_NULL ? nullptr : s_.Brush.Pattern.get();
  if (pattern != pattern_) {
    b->SetBitmap(const_cast<TBitmap*>(pattern));
    pattern_ = pattern;
  }
  // An empty brush returns before the colour is set, so its bsClear style is the last thing
  // written. A hatch number above 5 falls through to a solid fill.
  if (s_.Brush.Style == BS_NULL) {
    b->SetStyle(bsClear);
    return;
  }
  b->SetColor(TColor(s_.Brush.Color));
  if (s_.Brush.Style == BS_HATCHED && s_.Brush.Hatch <= 5)
    b->SetStyle(TBrushStyle(bsHorizontal + s_.Brush.Hatch));
  else
    b->SetStyle(bsSolid);
}

void TPlayer::ApplyBackground() {
  c_.SetBkMode(s_.BkMode == 1 ? bkTransparent : bkOpaque);
  c_.SetBkColor(TColor(s_.BkColor));
}

// A glyph taller than twice what a pixel target shows adds nothing but the time and memory to
// render it, so on a bitmap the height stops there.
int TPlayer::FontPixels() const {
  int h = Length(s_.Font.Height, ky_);
  // A height of 0 asks for a default, here the same 11 units that TPlayFont starts with, scaled
  // like any other height.
  if (h == 0) h = Length(-11, ky_);
  if (c_.HasTarget()) h = std::min(h, 2 * std::max(c_.Target().Width, c_.Target().Height) + 16);
  return h;
}

void TPlayer::ApplyFont() {
  TFont* f = c_.Font();
  f->SetName(s_.Font.Name.empty() ? "Tahoma" : s_.Font.Name);
  const int h = FontPixels();
  // Length has dropped the sign, so it is put back here: a negative height measures the
  // characters, a positive one the whole cell. Height 0 counts as negative, matching the default.
  f->SetHeight(s_.Font.Height <= 0 ? -h : h);
  TFontStyles st;
  if (s_.Font.Weight >= 600) st.Include(fsBold);
  if (s_.Font.Italic) st.Include(fsItalic);
  if (s_.Font.Underline) st.Include(fsUnderline);
  if (s_.Font.StrikeOut) st.Include(fsStrikeOut);
  f->SetStyle(st);
  f->SetOrientation(s_.Font.Escapement);
  f->SetColor(TColor(s_.TextColor));
}

void TPlayer::SelectObject(uint32_t Handle) {
  // The high bit marks a stock object, which exists without a create record and is never looked up
  // in objects_. Stock fonts 10 to 17 all become the default font; other numbers not listed change
  // nothing.
  if (Handle & 0x80000000u) {
    switch (Handle & 0x7FFFFFFF) {
      case 0:
        s_.Brush = TPlayBrush{BS_SOLID, 0xFFFFFF, 0, {}};
        break;
      case 1:
        s_.Brush = TPlayBrush{BS_SOLID, 0xC0C0C0, 0, {}};
        break;
      case 2:
        s_.Brush = TPlayBrush{BS_SOLID, 0x808080, 0, {}};
        break;
      case 3:
        s_.Brush = TPlayBrush{BS_SOLID, 0x404040, 0, {}};
        break;
      case 4:
        s_.Brush = TPlayBrush{BS_SOLID, 0, 0, {}};
        break;
      case 5:
        s_.Brush = TPlayBrush{BS_NULL, 0, 0, {}};
        break;
      case 6:
        s_.Pen = TPlayPen{0, 0, 0xFFFFFF};
        break;
      case 7:
        s_.Pen = TPlayPen{0, 0, 0};
        break;
      case 8:
        s_.Pen = TPlayPen{PS_NULL, 0, 0};
        break;
      default:
        if ((Handle & 0x7FFFFFFF) >= 10 && (Handle & 0x7FFFFFFF) <= 17) s_.Font = TPlayFont{};
    }
    return;
  }
  const auto it = objects_.find(Handle);
  // An unknown handle leaves the current tools in force. A known one is copied into the state, so
  // deleting or replacing the object later does not alter what is selected.
  if (it == objects_.end()) return;
  switch (it->second.What) {
    case TPlayObject::kPen:
      s_.Pen = it->second.Pen;
      break;
    case TPlayObject::kBrush:
      s_.Brush = it->second.Brush;
      break;
    case TPlayObject::kFont:
      s_.Font = it->second.Font;
      break;
  }
}

void TPlayer::Poly(const TReader& P, uint32_t Type, bool Small) {
  const uint32_t n = P.U32(16);
  const size_t each = Small ? 4 : 8;
  // The first 16 bytes are the record's bounds, which are not needed. The count is checked against
  // the bytes present before it sizes the vector, so a false count cannot demand memory.
  if (n == 0 || !P.Has(20, size_t(n) * each)) return;
  std::vector<TPoint> pts(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t o = 20 + i * each;
    pts[i] = Pt(Small ? TPoint{P.I16(o), P.I16(o + 2)} : P.Point(o));
  }
  ApplyShape();
  if (Type == EMR_POLYGON || Type == EMR_POLYGON16)
    c_.Polygon(pts.data(), int(n));
  else if (Type == EMR_POLYBEZIER || Type == EMR_POLYBEZIER16)
    c_.PolyBezier(pts.data(), int(n));
  else
    c_.Polyline(pts.data(), int(n));
}

void TPlayer::PolyPoly(const TReader& P, bool Polygon) {
  const uint32_t polys = P.U32(16), total = P.U32(20);
  if (!P.Has(24, size_t(polys) * 4 + size_t(total) * 4)) return;
  ApplyShape();
  // All the point counts come first and the points of all figures follow in one run, so at moves
  // on across figures and is not reset for each.
  size_t at = 24 + size_t(polys) * 4;
  uint64_t used = 0;
  for (uint32_t k = 0; k < polys; ++k) {
    const uint32_t n = P.U32(24 + size_t(k) * 4);
    // The total was checked against the record, so keeping the running sum within it keeps every
    // point read inside too. Figures before a count that exceeds the total have already been
    // drawn.
    if (used + n > total) return;
    used += n;
    std::vector<TPoint> pts(n);
    for (uint32_t i = 0; i < n; ++i, at += 4) pts[i] = Pt(TPoint{P.I16(at), P.I16(at + 2)});
    if (Polygon)
      c_.Polygon(pts.data(), int(n));
    else
      c_.Polyline(pts.data(), int(n));
  }
}

void TPlayer::Pixel(TPoint At, uint32_t Color) {
  const int x0 = X(At.X), x1 = X(int64_t(At.X) + 1), y0 = Y(At.Y), y1 = Y(int64_t(At.Y) + 1);
  ApplyClip();
  // Both edges are scaled to find what the pixel covers: at scale 3 it is a block of 3 by 3, at
  // scale 0.5 at most one pixel each way, which SetPixels draws without touching the brush.
  if (x1 - x0 <= 1 && y1 - y0 <= 1) {
    c_.SetPixels(x0, y0, TColor(Color));
    return;
  }
  // A pixel of a magnified picture covers a block.
  SolidBrush(Color);
  c_.FillRect(TRect{x0, y0, x1, y1});
}

void TPlayer::Text(const TReader& P) {
  const TPoint ref = P.Point(28);
  const uint32_t n = P.U32(36), off = P.U32(40), options = P.U32(44);
  const TRect rcl = P.Rect(48);
  if (off < 8 || !P.Has(off - 8, size_t(n) * 2)) return;
  std::u16string u(n, u'\0');
  for (uint32_t i = 0; i < n; ++i) u[i] = char16_t(P.U16(off - 8 + 2 * i));
  ApplyClip();
  // The background is filled before the clip is narrowed and before the test for empty text,
  // because a record without characters may be there just to fill its rectangle.
  if (options & ETO_OPAQUE) {
    SolidBrush(s_.BkColor);
    c_.FillRect(Box(rcl));
  }
  if (u.empty()) return;
  if (options & ETO_CLIPPED) {
    TRect r = Box(rcl);
    if (c_.HasClipRect() && !IntersectRect(r, r, c_.ClipRect())) r = TRect{};
    // This clip goes to the canvas only, not into s_, so the next record's ApplyClip removes it
    // again.
    c_.SetClipRect(r);
  }
  const TPoint at{X(ref.X), Y(ref.Y)};
  if (!TextCanShow(at, u.size())) return;
  ApplyFont();
  ApplyBrush();
  ApplyBackground();
  c_.TextOut(at.X, at.Y, Utf8(u));
}

// Whether a text at At can reach the visible part of a pixel target: turned any way about its
// reference point, no glyph reaches further than two of its heights a character. Laying out a
// text that cannot show costs as much as drawing it, so it is left out.
bool TPlayer::TextCanShow(TPoint At, size_t Chars) const {
  if (!c_.HasTarget()) return true;
  const TRect v = c_.ClipRect();
  if (v.Right <= v.Left || v.Bottom <= v.Top) return false;
  // For 10 characters at 20 pixels the reach is 11 * 2 * 20 = 440 pixels. FontPixels works from
  // the state, so this can be asked before ApplyFont, but the canvas must already have the text's
  // clip.
  const double reach = (double(Chars) + 1) * 2.0 * FontPixels();
  const double dx = std::max({0.0, double(v.Left) - At.X, double(At.X) - v.Right});
  const double dy = std::max({0.0, double(v.Top) - At.Y, double(At.Y) - v.Bottom});
  return dx * dx + dy * dy <= reach * reach;
}

void TPlayer::Bitmap(const TReader& P, bool Masked) {
  TDib dib;
  TRect dest, src;
  TCopyMode rop = cmSrcCopy;
  if (Masked) {
    if (!DecodeDib(P, P.U32(76), P.U32(80), P.U32(84), P.U32(88), dib)) return;
    dest = Span(P.I32(16), P.I32(20), P.I32(24), P.I32(28));
    src = Span(P.I32(36), P.I32(40), P.I32(92), P.I32(96));
  } else {
    if (!DecodeDib(P, P.U32(40), P.U32(44), P.U32(48), P.U32(52), dib)) return;
    dest = Span(P.I32(16), P.I32(20), P.I32(64), P.I32(68));
    // The source origin of a bottom-up bitmap is its bottom-left corner.
    const int cy = P.I32(36), y = P.I32(28);
    // The decoded rows run top-down, so the origin is flipped: in a bitmap 100 high, y = 0 with cy
    // = 30 starts at row 100 - 0 - 30 = 70.
    src = Span(P.I32(24), int64_t(dib.Height) - y - cy, P.I32(32), cy);
    rop = P.U32(60);
  }
  ApplyClip();
  ApplyBrush();
  c_.SetStretchBltMode(s_.Stretch >= 1 && s_.Stretch <= 4 ? TStretchBltMode(s_.Stretch)
                                                          : sbmColorOnColor);
  bool transparent = false;
  uint32_t key = 0;
  if (Masked) {
    // Clear pixels get a colour no opaque pixel has, which DrawSurface then leaves out.
    std::vector<uint32_t> used;
    for (size_t i = 0; i < dib.Pixels.size(); ++i)
      if (dib.Alpha[i] >= 128) used.push_back(dib.Pixels[i]);
    std::sort(used.begin(), used.end());
    // The step is odd, so the search visits each of the 2^24 colours before it repeats one. The
    // list has to be sorted for binary_search.
    key = 0x00FF00FF;
    while (std::binary_search(used.begin(), used.end(), key)) key = (key + 0x010203) & 0x00FFFFFF;
    for (size_t i = 0; i < dib.Pixels.size(); ++i)
      if (dib.Alpha[i] < 128) dib.Pixels[i] = key, transparent = true;
  }
  c_.SetCopyMode(rop);
  c_.DrawSurface(Box(dest), dib.Surface(), src, transparent, PixelToColor(key));
}

void TPlayer::Play(const TEmfRecord& Rec) {
  const TReader p{Rec.Params.data(), Rec.Params.size()};
  switch (Rec.Type) {
    case EMR_SETBKMODE:
      s_.BkMode = int(p.U32(0));
      break;
    case EMR_SETROP2:
      s_.Rop2 = int(p.U32(0));
      break;
    case EMR_SETSTRETCHBLTMODE:
      s_.Stretch = int(p.U32(0));
      break;
    case EMR_SETTEXTCOLOR:
      s_.TextColor = p.U32(0) & 0x00FFFFFF;
      break;
    case EMR_SETBKCOLOR:
      s_.BkColor = p.U32(0) & 0x00FFFFFF;
      break;
    case EMR_MOVETOEX:
      s_.Pos = p.Point(0);
      break;
    case EMR_LINETO: {
      ApplyClip();
      ApplyPen();
      ApplyBackground();
      const TPoint from = Pt(s_.Pos);
      // Other operations may have left the canvas's pen elsewhere, so the start comes from s_.Pos.
      // Storing the end point there lets the next line go on from it.
      if (!(c_.PenPos() == from)) c_.MoveTo(from.X, from.Y);
      s_.Pos = p.Point(0);
      c_.LineTo(X(s_.Pos.X), Y(s_.Pos.Y));
      break;
    }
    case EMR_POLYLINE:
    case EMR_POLYGON:
    case EMR_POLYBEZIER:
      Poly(p, Rec.Type, false);
      break;
    case EMR_POLYLINE16:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER16:
      Poly(p, Rec.Type, true);
      break;
    case EMR_POLYPOLYLINE16:
      PolyPoly(p, false);
      break;
    case EMR_POLYPOLYGON16:
      PolyPoly(p, true);
      break;
    case EMR_RECTANGLE: {
      TRect r = p.Rect(0);
      ApplyShape();
      // Without a pen the interior ends one pixel before the right and bottom edges.
      if ((s_.Pen.Style & 0xF) == PS_NULL)
        r.Right = Clamp32(int64_t(r.Right) - 1), r.Bottom = Clamp32(int64_t(r.Bottom) - 1);
      c_.Rectangle(Box(r));
      break;
    }
    case EMR_ELLIPSE:
      ApplyShape();
      c_.Ellipse(Box(p.Rect(0)));
      break;
    case EMR_ROUNDRECT: {
      const TRect r = Box(p.Rect(0));
      ApplyShape();
      c_.RoundRect(r.Left, r.Top, r.Right, r.Bottom, Length(p.I32(16), kx_),
                   Length(p.I32(20), ky_));
      break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
      const TRect r = Box(p.Rect(0));
      const TPoint a = Pt(p.Point(16)), b = Pt(p.Point(24));
      ApplyShape();
      if (Rec.Type == EMR_ARC)
        c_.Arc(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y);
      else if (Rec.Type == EMR_PIE)
        c_.Pie(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y);
      else
        c_.Chord(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y);
      break;
    }
    case EMR_EXTFLOODFILL: {
      const TPoint at = Pt(p.Point(0));
      ApplyClip();
      ApplyBrush();
      c_.FloodFill(at.X, at.Y, TColor(p.U32(8) & 0x00FFFFFF),
                   p.U32(12) == FLOODFILLSURFACE ? fsSurface : fsBorder);
      break;
    }
    case EMR_SETPIXELV:
      Pixel(p.Point(0), p.U32(8) & 0x00FFFFFF);
      break;
    case EMR_SELECTOBJECT:
      SelectObject(p.U32(0));
      break;
    case EMR_DELETEOBJECT:
      objects_.erase(p.U32(0));
      break;
    case EMR_CREATEPEN: {
      TPlayObject o;
      o.What = TPlayObject::kPen;
      o.Pen = TPlayPen{p.U32(4), p.I32(8), p.U32(16) & 0x00FFFFFF};
      // Creating an object under a handle already in the table replaces the old one.
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_EXTCREATEPEN: {
      TPlayObject o;
      o.What = TPlayObject::kPen;
      o.Pen = TPlayPen{p.U32(20), p.I32(24), p.U32(32) & 0x00FFFFFF};
      // An extended pen can also be made invisible through its brush style; it is turned into the
      // null pen style, which the rectangle case tests for.
      if (p.U32(28) == BS_NULL) o.Pen.Style = PS_NULL;
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      TDib dib;
      // A bitmap that cannot be decoded adds no object, so selecting a handle that was never
      // filled keeps the brush in force.
      if (!DecodeDib(p, p.U32(8), p.U32(12), p.U32(16), p.U32(20), dib)) break;
      TPlayObject o;
      o.What = TPlayObject::kBrush;
      o.Brush.Pattern = std::make_shared<TBitmap>(dib.Width, dib.Height);
      for (int y = 0; y < dib.Height; ++y)
        std::copy_n(dib.Pixels.data() + size_t(y) * dib.Width, dib.Width,
                    o.Brush.Pattern->ScanLine(y));
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      TPlayObject o;
      o.What = TPlayObject::kBrush;
      o.Brush = TPlayBrush{p.U32(4), p.U32(8) & 0x00FFFFFF, p.U32(12), {}};
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      TPlayObject o;
      o.What = TPlayObject::kFont;
      o.Font.Height = p.I32(4);
      o.Font.Escapement = p.I32(12);
      o.Font.Weight = p.I32(20);
      o.Font.Italic = p.U8(24) != 0;
      o.Font.Underline = p.U8(25) != 0;
      o.Font.StrikeOut = p.U8(26) != 0;
      std::u16string face;
      // The face name holds at most 32 UTF-16 units and need not end in a zero, so the loop also
      // stops at the 32nd unit and at the end of the record.
      for (size_t i = 0; i < 32 && p.Has(32 + 2 * i, 2) && p.U16(32 + 2 * i); ++i)
        face += char16_t(p.U16(32 + 2 * i));
      o.Font.Name = Utf8(face);
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_SAVEDC:
      saved_.push_back(s_);
      break;
    case EMR_RESTOREDC: {
      // A negative count goes back that many saves; a positive one to that save.
      const int n = p.I32(0);
      // With three saves, -1 gives target 2, the latest, and 2 gives target 1. A negative count
      // that goes too far takes the first save. The restored save and all later ones are dropped;
      // a positive count beyond the saves does nothing.
      const size_t target = n < 0 ? (size_t(-int64_t(n)) <= saved_.size() ? saved_.size() + n : 0)
                                  : size_t(std::max(1, n)) - 1;
      if (target < saved_.size()) {
        s_ = saved_[target];
        saved_.resize(target);
      }
      break;
    }
    case EMR_INTERSECTCLIPRECT: {
      TRect r = p.Rect(0);
      // An empty result keeps Clipped set, so nothing shows until the clip is changed or restored.
      if (s_.Clipped && !IntersectRect(r, r, s_.Clip)) r = TRect{};
      s_.Clipped = true;
      s_.Clip = r;
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t size = p.U32(0), mode = p.U32(4);
      // Without region data, copy mode removes the picture's clip and other modes are ignored.
      // With data, only intersecting and replacing are carried out; other modes leave the clip as
      // it is.
      if (size == 0) {
        if (mode == RGN_COPY) s_.Clipped = false;
      } else if (size >= 32 && p.Has(8, 32)) {
        // The region's bounding box stands for the region.
        TRect r = p.Rect(24);
        if (mode == 1 /* RGN_AND */ && s_.Clipped && !IntersectRect(r, r, s_.Clip)) r = TRect{};
        if (mode == 1 || mode == RGN_COPY) {
          s_.Clipped = true;
          s_.Clip = r;
        }
      }
      break;
    }
    case EMR_EXTTEXTOUTW:
      Text(p);
      break;
    case EMR_STRETCHDIBITS:
      Bitmap(p, false);
      break;
    case EMR_ALPHABLEND:
      Bitmap(p, true);
      break;
    default:
      break;  // records this player does not draw
  }
}

}  // namespace

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || !has_picture_ || records_.empty()) return;
  // The picture's frame in reference pixels is what fills Rect.
  double x0, y0, w, h;
  if (Width64(frame_) > 0 && Height64(frame_) > 0 && micrometers_.cx > 0 && micrometers_.cy > 0) {
    // Micrometers divided by 10 are the frame's 0.01 mm. With the default device, 1920 pixels over
    // 50800 units, a frame 25400 wide is 960 pixels; drawn into a Rect 480 wide, the scale is 0.5.
    const double kx = device_.cx / (micrometers_.cx / 10.0),
                 ky = device_.cy / (micrometers_.cy / 10.0);
    x0 = frame_.Left * kx, y0 = frame_.Top * ky;
    w = double(Width64(frame_)) * kx, h = double(Height64(frame_)) * ky;
  } else {
    // Without a usable frame or device size the drawn bounds fill Rect. They are inclusive, so 0
    // to 9 is 10 pixels, and the bounds of an empty drawing give 0, which returns before the
    // division.
    x0 = bounds_.Left, y0 = bounds_.Top;
    w = double(bounds_.Right) - bounds_.Left + 1, h = double(bounds_.Bottom) - bounds_.Top + 1;
  }
  if (w <= 0 || h <= 0) return;
  TPlayer player(*ACanvas, x0, y0, double(Width64(Rect)) / w, double(Height64(Rect)) / h,
                 Rect.TopLeft());
  for (const TEmfRecord& r : records_) player.Play(r);
}

}  // namespace quor
