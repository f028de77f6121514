// The recording canvas of enhanced metafiles: canvas calls become records, with the clip and
// the tools in force written before each operation that uses them, and the picture's bounds
// and frame worked out when the canvas goes.
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Utf8.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/internal/MetafileFormat.h"
#include "platform/graphics/internal/TextLayout.h"

namespace quor {

using namespace emr;
using namespace emf;

namespace {

// Slots in the metafile's handle table. Index 0 belongs to the metafile itself, so pen, brush and
// font take 1 to 3 and the table counts 4. One slot per kind is enough, because the setters below
// delete the old tool before creating the next under the same number.
constexpr uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3, kHandleCount = 4;
// The high bit marks a stock object, which exists without a create record. Selecting one releases
// a slot's own object for deletion.
constexpr uint32_t kStockNullBrush = 0x80000005, kStockBlackPen = 0x80000007;
constexpr uint32_t kStockSystemFont = 0x8000000D;

// Drops the top byte, so that colours differing just there compare equal in the keys and the
// record's reserved byte stays zero.
uint32_t ColorRef(TColor C) { return uint32_t(ColorToRGB(C)) & 0x00FFFFFF; }

// True for an empty list too. One coordinate outside -32768..32767 sends the whole record to the
// 32-bit form, since a record cannot mix the two.
bool FitsInt16(const TPoint* P, int Count) {
  for (int i = 0; i < Count; ++i)
    if (P[i].X < INT16_MIN || P[i].X > INT16_MAX || P[i].Y < INT16_MIN || P[i].Y > INT16_MAX)
      return false;
  return true;
}

// A 24-bit bottom-up DIB of the pixels in R of Source (R inside the surface), or a 32-bit one
// with alpha 0 on the pixels of Key when Masked.
void AppendDib(std::vector<uint8_t>& Out, const TPixelSurface& Source, const TRect& R, bool Masked,
               uint32_t Key) {
  const int w = R.Width(), h = R.Height();
  const int bpp = Masked ? 32 : 24;
  // Rows are padded to four bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) & ~3 gives 16.
  // The record writers work out the same size for their own headers, so a change of the rounding
  // has to be made there as well.
  const uint32_t stride = (uint32_t(w) * bpp / 8 + 3) & ~3u;
  TWriter b{Out};
  b.U32(40);
  b.I32(w);
  b.I32(h);
  b.U16(1);
  b.U16(uint16_t(bpp));
  b.U32(0);  // BI_RGB
  b.U32(stride * uint32_t(h));
  b.I32(3780);  // 96 dpi in pixels per metre
  b.I32(3780);
  b.U32(0);
  b.U32(0);
  // The positive height in the header means that the bottom row comes first.
  for (int y = R.Bottom - 1; y >= R.Top; --y) {
    const uint32_t* row = Source.Row(y);
    const size_t start = Out.size();
    for (int x = R.Left; x < R.Right; ++x) {
      // The top byte is masked off, so Key has to have a zero top byte to match.
      const uint32_t p = row[x] & 0x00FFFFFF;
      if (Masked) {
        const bool clear = p == Key;
        b.U32(clear ? 0 : (p | 0xFF000000u));  // premultiplied: a clear pixel is all zero
      } else {
        b.U8(uint8_t(p));
        b.U8(uint8_t(p >> 8));
        b.U8(uint8_t(p >> 16));
      }
    }
    // The writer b appends to Out, so the padding is measured from this row's first byte. With
    // 32-bit pixels the row is already full and nothing is added.
    Out.resize(start + stride, 0);
  }
}

}  // namespace

// Beside the records this keeps a memory of the state a player would be in after playing them. The
// setters compare the wanted state with that memory and write on a difference. A state record
// added without updating the memory would make later setters skip records that are needed.
struct TMetafileCanvas::Recorder {
  struct PenKey {
    uint32_t Style, Width, Color;
    bool operator==(const PenKey&) const = default;
  };
  struct BrushKey {
    uint32_t Style, Color, Hatch;
    std::vector<uint32_t> Pattern;  // pixels of a pattern brush, Hatch holding its width
    bool operator==(const BrushKey&) const = default;
  };
  struct FontKey {
    TFontSpec Face;
    uint8_t Charset, Pitch;
    // Compares the fields that SetFont writes. A field added to the record has to be added here
    // too, or a change in it alone would go unrecorded.
    bool operator==(const FontKey& O) const {
      return Face.Name == O.Face.Name && Face.Height == O.Face.Height && Face.Bold == O.Face.Bold &&
             Face.Italic == O.Face.Italic && Face.Underline == O.Face.Underline &&
             Face.StrikeOut == O.Face.StrikeOut && Face.Escapement == O.Face.Escapement &&
             Charset == O.Charset && Pitch == O.Pitch;
    }
  };

  TReferenceDevice Reference;
  std::string CreatedBy, Description;
  std::vector<TEmfRecord> Records;
  bool Drawn = false;
  // Kept in 64 bits, so that widening by a pen or stepping past an edge cannot overflow at extreme
  // coordinates; the destructor clamps to 32.
  int64_t L = 0, T = 0, R = -1, B = -1;  // inclusive bounds of what was drawn

  // What the records have selected so far; empty optionals and -1 mean "not yet".
  std::optional<PenKey> Pen;
  std::optional<BrushKey> Brush;
  std::optional<FontKey> Font;
  int Rop2 = -1, BkMode = -1, Stretch = -1;
  // Colours take 64 bits so that -1 cannot equal a 32-bit colour value.
  int64_t BkColor = -1, TextColor = -1;
  bool Clipped = false;
  TRect Clip;

  // The writer refers into the last record, and the next Add may move the vector's elements. Stop
  // using a writer before calling Add or a setter that may call it; for this reason the drawing
  // methods write their state first and their own record last.
  TWriter Add(uint32_t Type) {
    Records.push_back(TEmfRecord{Type, {}});
    return TWriter{Records.back().Params};
  }
  void One(uint32_t Type, uint32_t Value) { Add(Type).U32(Value); }

  void Select(uint32_t Handle) { One(EMR_SELECTOBJECT, Handle); }

  // A pen equal to the selected one writes nothing. The first pen costs two records, create and
  // select. A later change costs four, because a stock pen is selected first: an object in use
  // cannot be deleted, and its slot is needed again.
  void SetPen(TPenStyle Style, int Width, TColor Color) {
    const PenKey k{uint32_t(Style), uint32_t(std::max(0, Width)), ColorRef(Color)};
    if (Pen == k) return;
    if (Pen) {
      Select(kStockBlackPen);
      One(EMR_DELETEOBJECT, kPenHandle);
    }
    TWriter w = Add(EMR_CREATEPEN);
    w.U32(kPenHandle);
    w.U32(k.Style);
    w.U32(k.Width);
    // The record stores the width as a point, of which x alone counts.
    w.U32(0);
    w.U32(k.Color);
    Select(kPenHandle);
    Pen = k;
  }
  void SetPen(const TCanvas& C) { SetPen(C.Pen()->Style(), C.Pen()->Width(), C.Pen()->Color()); }

  // The key is settled in order: clear beats a pattern, a non-empty pattern beats the style, and
  // what is left is hatched or solid. Clear brushes share one key whatever their colour, so
  // recolouring a clear brush writes nothing.
  void SetBrush(TBrushStyle Style, TColor Color, TBitmap* Pattern = nullptr) {
    BrushKey k{BS_SOLID, ColorRef(Color), 0, {}};
    if (Style == bsClear) {
      k = BrushKey{BS_NULL, 0, 0, {}};
    } else if (Pattern && !Pattern->Empty()) {
      k.Style = BS_DIBPATTERNPT;
      k.Hatch = uint32_t(Pattern->Width());
      // The pixels themselves go into the key, because a bitmap may be redrawn between two fills
      // and comparing its address would miss that. The width in Hatch tells a 2 by 8 pattern from
      // a 4 by 4 one, both of 16 pixels.
      for (int y = 0; y < Pattern->Height(); ++y)
        k.Pattern.insert(k.Pattern.end(), Pattern->ScanLine(y),
                         Pattern->ScanLine(y) + Pattern->Width());
    } else if (Style != bsSolid) {
      // The hatch number is the distance from bsHorizontal, which becomes 0, so the enumerators
      // after it have to keep the order of the record's hatch numbers.
      k.Style = BS_HATCHED, k.Hatch = uint32_t(Style - bsHorizontal);
    }
    if (Brush == k) return;
    if (Brush) {
      Select(kStockNullBrush);
      One(EMR_DELETEOBJECT, kBrushHandle);
    }
    if (k.Style == BS_DIBPATTERNPT) {
      TWriter w = Add(EMR_CREATEDIBPATTERNBRUSHPT);
      w.U32(kBrushHandle);
      w.U32(0);  // DIB_RGB_COLORS
      // Offsets count from the start of the record: 8 bytes of type and size and six 32-bit fields
      // make 32, and the 40-byte bitmap header puts the pixels at 72.
      w.U32(32);
      w.U32(40);
      w.U32(72);
      // Has to equal the pixel bytes AppendDib adds: an 8 by 8 pattern gives rows of 24 bytes and
      // 192 in all.
      w.U32(((k.Hatch * 3 + 3) & ~3u) * uint32_t(Pattern->Height()));
      AppendDib(Records.back().Params, Pattern->Surface(),
                TRect{0, 0, Pattern->Width(), Pattern->Height()}, false, 0);
    } else {
      TWriter w = Add(EMR_CREATEBRUSHINDIRECT);
      w.U32(kBrushHandle);
      w.U32(k.Style);
      w.U32(k.Color);
      w.U32(k.Hatch);
    }
    Select(kBrushHandle);
    Brush = std::move(k);
  }
  void SetBrush(const TCanvas& C) {
    SetBrush(C.Brush()->Style(), C.Brush()->Color(), C.Brush()->Bitmap());
  }

  // Works like SetPen, with the stock system font selected while slot 3 changes hands.
  void SetFont(const TFont& F) {
    const FontKey k{F.FontSpec(), F.Charset(), uint8_t(F.Pitch())};
    if (Font == k) return;
    if (Font) {
      Select(kStockSystemFont);
      One(EMR_DELETEOBJECT, kFontHandle);
    }
    TWriter w = Add(EMR_EXTCREATEFONTINDIRECTW);
    w.U32(kFontHandle);
    w.I32(k.Face.Height);
    w.I32(0);
    // Written twice, as the angle of the line and as that of the characters, so the letters turn
    // together with their baseline.
    w.I32(k.Face.Escapement);
    w.I32(k.Face.Escapement);
    w.I32(k.Face.Bold ? 700 : 400);
    w.U8(k.Face.Italic);
    w.U8(k.Face.Underline);
    w.U8(k.Face.StrikeOut);
    w.U8(k.Charset);
    w.U8(0);  // precisions and quality: defaults
    w.U8(0);
    w.U8(0);
    w.U8(k.Pitch == fpFixed ? 1 : k.Pitch == fpVariable ? 2 : 0);
    // The face field holds 32 units including a closing zero, so a longer name is cut to 31 and a
    // shorter one is filled up with zeros.
    std::u16string face = Utf16(k.Face.Name).substr(0, 31);
    face.resize(32, u'\0');
    for (char16_t c : face) w.U16(uint16_t(c));
    // Five 32-bit fields, eight single bytes and 32 two-byte units are 20 + 8 + 64 = 92 bytes; the
    // zeros bring the structure to 320.
    w.Zeros(320 - 92);  // the rest of the extended logical font, unused
    Select(kFontHandle);
    Font = k;
  }

  // Last refers to one of the memory fields above. Its initial -1 makes the first call write a
  // record even for the value 0.
  void SetValue(int& Last, uint32_t Type, int Value) {
    if (Last == Value) return;
    One(Type, uint32_t(Value));
    Last = Value;
  }
  void SetColor(int64_t& Last, uint32_t Type, TColor Color) {
    const uint32_t c = ColorRef(Color);
    if (Last == int64_t(c)) return;
    One(Type, c);
    Last = c;
  }
  // The mask keeps the table index within 0 to 15.
  void SetRop2(TPenMode Mode) { SetValue(Rop2, EMR_SETROP2, kRop2[Mode & 15]); }
  void SetBackground(const TCanvas& C) {
    SetValue(BkMode, EMR_SETBKMODE, C.BkMode());
    SetColor(BkColor, EMR_SETBKCOLOR, C.BkColor());
  }

  // The canvas's clip rectangle, in recorded coordinates, becomes the records' clip.
  void SetClip(const TCanvas& C) {
    const bool has = C.HasClipRect();
    TRect r;
    if (has) {
      const TRect c = C.ClipRect();
      const TPoint o = C.Origin();
      r = TRect{Clamp32(int64_t(c.Left) + o.X), Clamp32(int64_t(c.Top) + o.Y),
                Clamp32(int64_t(c.Right) + o.X), Clamp32(int64_t(c.Bottom) + o.Y)};
    }
    // Nothing is written while neither the presence of a clip nor its recorded rectangle has
    // changed.
    if (has == Clipped && (!has || r == Clip)) return;
    // Intersecting can shrink a clip but not move it, so the old one is lifted first. Going from
    // 0..10 to 20..30 without this would leave an empty clip.
    if (Clipped) {
      TWriter w = Add(EMR_EXTSELECTCLIPRGN);
      w.U32(0);  // no region: back to the whole device
      w.U32(RGN_COPY);
    }
    if (has) Add(EMR_INTERSECTCLIPRECT).Rect(r);
    // AddBounds cuts by Clipped and Clip, so a drawing method has to call SetClip before it adds
    // bounds.
    Clipped = has;
    Clip = r;
  }

  // Adds an inclusive device box to the bounds, cut to the clip.
  void AddBounds(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
    if (X0 > X1) std::swap(X0, X1);
    if (Y0 > Y1) std::swap(Y0, Y1);
    if (Clipped) {
      X0 = std::max<int64_t>(X0, Clip.Left);
      Y0 = std::max<int64_t>(Y0, Clip.Top);
      // The clip's right and bottom are exclusive: a box of 0..99 under a clip of 10..50 becomes
      // 10..49. A box wholly outside leaves the bounds alone.
      X1 = std::min<int64_t>(X1, int64_t(Clip.Right) - 1);
      Y1 = std::min<int64_t>(Y1, int64_t(Clip.Bottom) - 1);
      if (X0 > X1 || Y0 > Y1) return;
    }
    if (!Drawn) {
      // The first box replaces the initial values; merging with them would pull the bounds towards
      // (0, 0).
      L = X0, T = Y0, R = X1, B = Y1;
      Drawn = true;
    } else {
      L = std::min(L, X0), T = std::min(T, Y0), R = std::max(R, X1), B = std::max(B, Y1);
    }
  }
  // A box of points, widened by half a pen on each side.
  void AddPoints(const TPoint* P, int Count, int PenWidth) {
    if (Count <= 0) return;
    int64_t x0 = P[0].X, x1 = P[0].X, y0 = P[0].Y, y1 = P[0].Y;
    for (int i = 1; i < Count; ++i) {
      x0 = std::min<int64_t>(x0, P[i].X), x1 = std::max<int64_t>(x1, P[i].X);
      y0 = std::min<int64_t>(y0, P[i].Y), y1 = std::max<int64_t>(y1, P[i].Y);
    }
    // Widths 0 and 1 add nothing, 3 adds one pixel on each side and 4 adds two.
    const int h = std::max(1, PenWidth) / 2;
    AddBounds(x0 - h, y0 - h, x1 + h, y1 + h);
  }

  // A polyline, polygon or Bézier record, in 16-bit form when the points allow.
  void Poly(uint32_t Type32, uint32_t Type16, const std::vector<TPoint>& P, int PenWidth,
            bool Inked) {
    const int n = int(P.size());
    const bool small = FitsInt16(P.data(), n);
    TWriter w = Add(small ? Type16 : Type32);
    // The record's own box spans the bare points, while the picture's bounds get the pen width
    // through AddPoints. Without points it stays 0, 0, -1, -1, an empty inclusive box.
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    if (n > 0) {
      x0 = x1 = P[0].X, y0 = y1 = P[0].Y;
      for (const TPoint& p : P) {
        x0 = std::min<int64_t>(x0, p.X), x1 = std::max<int64_t>(x1, p.X);
        y0 = std::min<int64_t>(y0, p.Y), y1 = std::max<int64_t>(y1, p.Y);
      }
    }
    w.Rect(TRect{int(x0), int(y0), int(x1), int(y1)});
    w.U32(uint32_t(n));
    for (const TPoint& p : P) {
      if (small) {
        w.U16(uint16_t(int16_t(p.X)));
        w.U16(uint16_t(int16_t(p.Y)));
      } else {
        w.Point(p);
      }
    }
    w.Pad();
    // A line under a clear pen is recorded but must not enlarge the picture.
    if (Inked) AddPoints(P.data(), n, PenWidth);
  }

  // One run of text at device point P; Rcl is the clip or opaque box when Options ask for it.
  void Text(const TFontSpec& Font, TPoint P, const std::string& S, uint32_t Options,
            const TRect& Rcl) {
    const std::u16string u = Utf16(S);
    // Advance of each UTF-16 unit: the second half of a surrogate pair advances nothing. Short
    // texts measure growing prefixes (kerning included); long ones each character, the last
    // advance taking up the difference to the whole width.
    std::vector<int32_t> dx;
    // Measuring growing prefixes takes time that rises with the square of the length, hence the
    // limit of 256 bytes.
    const bool prefixes = S.size() <= 256;
    std::string prefix;
    int before = 0;
    for (size_t i = 0; i < S.size();) {
      const size_t start = i;
      const int c = Utf8DecodeNext(S, i);
      if (prefixes) {
        prefix.append(S, start, i - start);
        // If "A" is 7 wide and "AV" is 12, the advances are 7 and 5, so kerning is contained in
        // them.
        const int now = fontengine::TextWidth(Font, prefix);
        dx.push_back(now - before);
        before = now;
      } else {
        dx.push_back(fontengine::TextWidth(Font, S.substr(start, i - start)));
        before += dx.back();
      }
      // Such a character takes two UTF-16 units, and the record wants an advance for each.
      if (c >= 0x10000) dx.push_back(0);
    }
    // If the single widths add up to 1000 and the whole text measures 990, the last entry loses
    // 10.
    if (!prefixes && !dx.empty()) dx.back() += fontengine::TextWidth(Font, S) - before;
    // The record is read as having one advance per unit, so the array gets that length even where
    // the two conversions of S count differently.
    dx.resize(u.size(), 0);

    TClipBox box = fontengine::TextBounds(Font, S);
    int64_t bx0 = int64_t(P.X) + box.Left, by0 = int64_t(P.Y) + box.Top;
    // The measured box excludes its right and bottom edges; the record's box and the bounds
    // include theirs.
    int64_t bx1 = int64_t(P.X) + box.Right - 1, by1 = int64_t(P.Y) + box.Bottom - 1;
    if (Options & ETO_CLIPPED) {
      bx0 = std::max<int64_t>(bx0, Rcl.Left), by0 = std::max<int64_t>(by0, Rcl.Top);
      bx1 = std::min<int64_t>(bx1, int64_t(Rcl.Right) - 1);
      by1 = std::min<int64_t>(by1, int64_t(Rcl.Bottom) - 1);
    }
    // The opaque box is painted whole, so it joins after the text has been cut: text clipped away
    // entirely still leaves the full box.
    if (Options & ETO_OPAQUE) {
      bx0 = std::min<int64_t>(bx0, Rcl.Left), by0 = std::min<int64_t>(by0, Rcl.Top);
      bx1 = std::max<int64_t>(bx1, int64_t(Rcl.Right) - 1);
      by1 = std::max<int64_t>(by1, int64_t(Rcl.Bottom) - 1);
    }
    // Empty text without an opaque box marks nothing; its record gets an empty box and the bounds
    // stay as they are.
    const bool visible = bx0 <= bx1 && by0 <= by1 && (!S.empty() || (Options & ETO_OPAQUE));
    TWriter w = Add(EMR_EXTTEXTOUTW);
    w.Rect(visible ? TRect{Clamp32(bx0), Clamp32(by0), Clamp32(bx1), Clamp32(by1)}
                   : TRect{0, 0, -1, -1});
    w.U32(1);                                        // GM_COMPATIBLE
    // At 96 pixels per inch this is 2540 / 96, about 26.46.
    w.F32(float(2540.0 / Reference.PixelsPerInch));  // 0.01 mm a pixel
    w.F32(float(2540.0 / Reference.PixelsPerInch));
    // Has to agree with what Pad adds after the string, since the offset of the advances rests on
    // it: 3 units are 6 bytes, padded to 8, and the advances start at 76 + 8 = 84.
    const uint32_t string_bytes = (uint32_t(u.size()) * 2 + 3) & ~3u;
    w.Point(P);
    w.U32(uint32_t(u.size()));
    // Where the string starts in the record: 8 bytes of type and size, 28 of box, mode and scales,
    // and 40 of text fields.
    w.U32(76);
    w.U32(Options);
    w.Rect(Options & (ETO_CLIPPED | ETO_OPAQUE) ? Rcl : TRect{});
    w.U32(u.empty() ? 0 : 76 + string_bytes);
    for (char16_t c : u) w.U16(uint16_t(c));
    w.Pad();
    for (int32_t d : dx) w.I32(d);
    // Here the box is also cut to the canvas's clip, which is separate from Rcl.
    if (visible) AddBounds(bx0, by0, bx1, by1);
  }
};

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, const TReferenceDevice& Reference)
    : TMetafileCanvas(AMetafile, Reference, "", "") {}

// What is drawn collects in rec_ and reaches the metafile when the canvas is destroyed. Reference
// values of zero or less fall back to 96 pixels per inch and the size of the screen, which gives
// the later divisions by PixelsPerInch a positive divisor.
TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, const TReferenceDevice& Reference,
                                 const std::string& CreatedBy, const std::string& Description)
    : TCanvas(ckMetafile), metafile_(AMetafile), rec_(std::make_unique<Recorder>()) {
  rec_->Reference = Reference;
  if (rec_->Reference.PixelsPerInch <= 0) rec_->Reference.PixelsPerInch = 96;
  if (rec_->Reference.Width <= 0) rec_->Reference.Width = Screen().Width();
  if (rec_->Reference.Height <= 0) rec_->Reference.Height = Screen().Height();
  rec_->CreatedBy = CreatedBy;
  rec_->Description = Description;
  // Text is sized for the reference device, as on a printer.
  Font()->SetPixelsPerInch(rec_->Reference.PixelsPerInch);
  Font()->SetSize(8);
  // These two stand ahead of any drawing. Text counts on the first, as it places its box from the
  // top-left point P.
  rec_->One(EMR_SETTEXTALIGN, 0);     // reference point top-left
  rec_->One(EMR_SETPOLYFILLMODE, 1);  // alternate
}

// Without a metafile the recording is dropped. Otherwise the records are moved out, and the header
// values are derived from the bounds and the reference device.
TMetafileCanvas::~TMetafileCanvas() {
  if (!metafile_) return;
  Recorder& r = *rec_;
  TMetafile& m = *metafile_;
  const int ppi = r.Reference.PixelsPerInch;
  m.records_ = std::move(r.Records);
  m.bounds_ =
      r.Drawn ? TRect{Clamp32(r.L), Clamp32(r.T), Clamp32(r.R), Clamp32(r.B)} : TRect{0, 0, -1, -1};
  // A frame the metafile was given beforehand stays; otherwise it is what was drawn.
  if (Width64(m.frame_) <= 0 || Height64(m.frame_) <= 0) {
    // Hundredths of a millimetre, with halves rounded away from zero: 10 pixels at 96 per inch are
    // (25400 + 48) / 96 = 265, from an exact 264.58.
    auto hundredths = [ppi](int64_t px) {
      return Clamp32((px * 2540 + (px >= 0 ? ppi / 2 : -ppi / 2)) / ppi);
    };
    // The bounds include their last pixel while the frame measures an extent, hence the added one:
    // pixels 0..95 at 96 per inch go into FitFrame as 0 to 2540, one inch.
    m.frame_ = r.Drawn ? FitFrame(TRect{hundredths(r.L), hundredths(r.T), hundredths(r.R + 1),
                                        hundredths(r.B + 1)})
                       : TRect{};
  }
  m.device_ = TSize{r.Reference.Width, r.Reference.Height};
  // 25400 micrometres to the inch: 1920 pixels at 96 per inch come to 508000.
  m.micrometers_ = TSize{Clamp32((int64_t(r.Reference.Width) * 25400 + ppi / 2) / ppi),
                         Clamp32((int64_t(r.Reference.Height) * 25400 + ppi / 2) / ppi)};
  m.handles_ = int(kHandleCount);
  m.created_by_ = r.CreatedBy;
  m.description_ = r.Description;
  m.has_picture_ = true;
  // Comes last, so that whoever is told of the change finds the new values in place.
  m.Changed();
}

TReferenceDevice TMetafileCanvas::Reference() const { return rec_->Reference; }

// Adds the canvas origin in 64 bits and clamps, so a sum out of range stops at the limit of int
// and does not wrap round.
TPoint TMetafileCanvas::Device(int X, int Y) const {
  return TPoint{Clamp32(int64_t(X) + Origin().X), Clamp32(int64_t(Y) + Origin().Y)};
}

// The corners keep their order, so a swapped rectangle stays swapped; DrawSurface relies on this
// for mirroring.
TRect TMetafileCanvas::Device(const TRect& R) const {
  const TPoint a = Device(R.Left, R.Top), b = Device(R.Right, R.Bottom);
  return TRect{a.X, a.Y, b.X, b.Y};
}

// State records affect what is played after them, so this has to run before the drawing record is
// added. It also brings the recorder's clip up to date for AddBounds.
void TMetafileCanvas::LineState() {
  rec_->SetClip(*this);
  rec_->SetPen(*this);
  rec_->SetRop2(Pen()->Mode());
  rec_->SetBackground(*this);
}

// A filled shape needs the line state as well, because its outline is drawn with the pen.
void TMetafileCanvas::ShapeState() {
  LineState();
  rec_->SetBrush(*this);
}

// Moves without drawing, so neither Changing nor Changed is called.
void TMetafileCanvas::MoveTo(int X, int Y) {
  TCanvas::MoveTo(X, Y);
  rec_->Add(EMR_MOVETOEX).Point(Device(X, Y));
}

void TMetafileCanvas::LineTo(int X, int Y) {
  Changing();
  LineState();
  // The start is read here because the pen position moves further down.
  const TPoint p[2] = {Device(PenPos().X, PenPos().Y), Device(X, Y)};
  rec_->Add(EMR_LINETO).Point(p[1]);
  // The record is written under a clear pen too, since playing it moves the current position; just
  // the bounds are left alone.
  if (Pen()->Style() != psClear) rec_->AddPoints(p, 2, Pen()->Width());
  // Calls the base method directly: the line record already moves the player's position, and this
  // class's own MoveTo would add another record.
  TCanvas::MoveTo(X, Y);
  Changed();
}

void TMetafileCanvas::PolyRecord(uint32_t Type32, uint32_t Type16, const TPoint* Points, int Count,
                                 bool Filled) {
  // Returns before Changing, so an empty call leaves no records and sends no notification.
  if (!Points || Count <= 0) return;
  Changing();
  if (Filled)
    ShapeState();
  else
    LineState();
  std::vector<TPoint> p(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) p[size_t(i)] = Device(Points[i].X, Points[i].Y);
  // A filled shape counts as inked even under a clear pen.
  rec_->Poly(Type32, Type16, p, Pen()->Width(), Filled || Pen()->Style() != psClear);
  Changed();
}

void TMetafileCanvas::Polyline(const TPoint* Points, int Count) {
  PolyRecord(EMR_POLYLINE, EMR_POLYLINE16, Points, Count, false);
}

void TMetafileCanvas::PolyBezier(const TPoint* Points, int Count) {
  if (Count < 4) return;
  // A curve takes one start point and three more per segment, and leftover points are dropped: 6
  // points give 1 + 5 / 3 * 3 = 4.
  PolyRecord(EMR_POLYBEZIER, EMR_POLYBEZIER16, Points, 1 + (Count - 1) / 3 * 3, false);
}

void TMetafileCanvas::Polygon(const TPoint* Points, int Count) {
  PolyRecord(EMR_POLYGON, EMR_POLYGON16, Points, Count, true);
}

void TMetafileCanvas::BoxRecord(uint32_t Type, int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Changing();
  ShapeState();
  TRect r = Device(TRect{X1, Y1, X2, Y2});
  // Without a pen the records' rule leaves out the last row and column; this canvas fills them.
  if (Type == EMR_RECTANGLE && Pen()->Style() == psClear)
    r.Right = Clamp32(int64_t(r.Right) + 1), r.Bottom = Clamp32(int64_t(r.Bottom) + 1);
  // Rectangle(0, 0, 10, 10) with a clear pen and the origin at 0 is written as 0, 0, 11, 11 and
  // covers pixels 0 to 9.
  rec_->Add(Type).Rect(r);
  // An empty box leaves its record but adds no bounds. The device box is worked out again because
  // r may have been enlarged.
  if (X2 > X1 && Y2 > Y1) {
    const TRect d = Device(TRect{X1, Y1, X2, Y2});
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  }
  Changed();
}

void TMetafileCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  BoxRecord(EMR_RECTANGLE, X1, Y1, X2, Y2);
}

void TMetafileCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  BoxRecord(EMR_ELLIPSE, X1, Y1, X2, Y2);
}

void TMetafileCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Changing();
  ShapeState();
  TWriter w = rec_->Add(EMR_ROUNDRECT);
  const TRect d = Device(TRect{X1, Y1, X2, Y2});
  w.Rect(d);
  // The corner's width and height are sizes and not positions, so the origin is not added.
  w.I32(X3);
  w.I32(Y3);
  if (X2 > X1 && Y2 > Y1)
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  Changed();
}

// Shared by the three arc shapes. An open arc has no interior and leaves the brush alone; the pie
// and the chord are filled and need it.
void TMetafileCanvas::ArcRecord(uint32_t Type, int X1, int Y1, int X2, int Y2, int X3, int Y3,
                                int X4, int Y4) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Changing();
  if (Type == EMR_ARC)
    LineState();
  else
    ShapeState();
  TWriter w = rec_->Add(Type);
  const TRect d = Device(TRect{X1, Y1, X2, Y2});
  w.Rect(d);
  // The two points give the directions in which the arc starts and ends, and need not lie on the
  // ellipse.
  w.Point(Device(X3, Y3));
  w.Point(Device(X4, Y4));
  // The box of the whole ellipse is taken, which may be larger than the part drawn.
  if (X2 > X1 && Y2 > Y1)
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  Changed();
}

void TMetafileCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcRecord(EMR_ARC, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TMetafileCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcRecord(EMR_PIE, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TMetafileCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcRecord(EMR_CHORD, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TMetafileCanvas::FillRect(const TRect& R) {
  const int x1 = std::min(R.Left, R.Right), x2 = std::max(R.Left, R.Right);
  const int y1 = std::min(R.Top, R.Bottom), y2 = std::max(R.Top, R.Bottom);
  Changing();
  rec_->SetClip(*this);
  // The canvas's own pen is not touched. The recorder now remembers the clear pen, so the next
  // LineState sees a difference and writes the canvas's pen again.
  rec_->SetPen(psClear, 1, clBlack);
  rec_->SetBrush(*this);
  rec_->SetRop2(pmCopy);  // a fill always copies
  rec_->SetBackground(*this);
  const TRect d = Device(TRect{x1, y1, x2, y2});
  rec_->Add(EMR_RECTANGLE)
      .Rect(TRect{d.Left, d.Top, Clamp32(int64_t(d.Right) + 1), Clamp32(int64_t(d.Bottom) + 1)});
  if (x2 > x1 && y2 > y1)
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  Changed();
}

// Draws a rectangle's outline with a pen of its own and leaves the background mode alone, on which
// DrawFocusRect depends.
void TMetafileCanvas::FrameRecord(const TRect& R, TPenStyle Style, TColor Color, TPenMode Mode) {
  const int x1 = std::min(R.Left, R.Right), x2 = std::max(R.Left, R.Right);
  const int y1 = std::min(R.Top, R.Bottom), y2 = std::max(R.Top, R.Bottom);
  Changing();
  rec_->SetClip(*this);
  rec_->SetPen(Style, 1, Color);
  // A clear brush keeps the inside of the frame as it was.
  rec_->SetBrush(bsClear, clBlack);
  rec_->SetRop2(Mode);
  const TRect d = Device(TRect{x1, y1, x2, y2});
  rec_->Add(EMR_RECTANGLE).Rect(d);
  if (x2 > x1 && y2 > y1)
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  Changed();
}

void TMetafileCanvas::FrameRect(const TRect& R) {
  FrameRecord(R, psSolid, Brush()->Color(), pmCopy);
}

void TMetafileCanvas::DrawFocusRect(const TRect& R) {
  // Keeps the gaps between the dots unpainted. The next SetBackground finds the changed mode in
  // the recorder and writes the canvas's mode again.
  rec_->SetValue(rec_->BkMode, EMR_SETBKMODE, bkTransparent);
  // pmNot inverts the pixels under the line, so drawing the same frame a second time removes it.
  FrameRecord(R, psDot, clBlack, pmNot);
}

void TMetafileCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  rec_->SetClip(*this);
  rec_->SetBrush(*this);
  TWriter w = rec_->Add(EMR_EXTFLOODFILL);
  const TPoint p = Device(X, Y);
  w.Point(p);
  w.U32(ColorRef(Color));
  // With fsSurface the fill spreads over pixels of Color; otherwise it runs until it meets that
  // colour.
  w.U32(FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  // The filled area is not known without pixels: the clip, or the whole reference device.
  if (rec_->Clipped)
    rec_->AddBounds(rec_->Clip.Left, rec_->Clip.Top, rec_->Clip.Right - 1, rec_->Clip.Bottom - 1);
  else
    rec_->AddBounds(0, 0, rec_->Reference.Width - 1, rec_->Reference.Height - 1);
  Changed();
}

void TMetafileCanvas::SetPixels(int X, int Y, TColor Color) {
  Changing();
  rec_->SetClip(*this);
  // The record carries its own colour, so the clip is all the state it needs.
  TWriter w = rec_->Add(EMR_SETPIXELV);
  const TPoint p = Device(X, Y);
  w.Point(p);
  w.U32(ColorRef(Color));
  rec_->AddBounds(p.X, p.Y, p.X, p.Y);
  Changed();
}

void TMetafileCanvas::DrawSurface(const TRect& Dest, const TPixelSurface& Source,
                                  const TRect& SourceRect, bool Transparent,
                                  TColor TransparentColor) {
  // A mirrored source becomes a mirrored destination, which the records can express.
  TRect dest = Device(Dest), src = SourceRect;
  if (src.Left > src.Right) std::swap(src.Left, src.Right), std::swap(dest.Left, dest.Right);
  if (src.Top > src.Bottom) std::swap(src.Top, src.Bottom), std::swap(dest.Top, dest.Bottom);
  // Only the part of the source inside the surface is stored; the destination shrinks with it.
  const TRect inside{std::max(src.Left, 0), std::max(src.Top, 0), std::min(src.Right, Source.Width),
                     std::min(src.Bottom, Source.Height)};
  if (!Source.Bits || inside.Width() <= 0 || inside.Height() <= 0 || Width64(dest) == 0 ||
      Height64(dest) == 0)
    return;
  // Both spans may reach 2^32, so their product needs more than 64 bits.
  auto along = [](int d0, int d1, int s0, int s1, int v) {
    // Maps v from s0..s1 onto d0..d1: with a source of -10..40 and a destination of 0..100, the
    // surface's edge 0 lands on 100 * 10 / 50 = 20. The divisor is not zero, since inside is not
    // empty by now and lies within the source.
    return Clamp32(int64_t(d0 + (__int128(d1) - d0) * (int64_t(v) - s0) / (int64_t(s1) - s0)));
  };
  const TRect d{along(dest.Left, dest.Right, src.Left, src.Right, inside.Left),
                along(dest.Top, dest.Bottom, src.Top, src.Bottom, inside.Top),
                along(dest.Left, dest.Right, src.Left, src.Right, inside.Right),
                along(dest.Top, dest.Bottom, src.Top, src.Bottom, inside.Bottom)};
  // Rounding can leave nothing to draw: 10 of 100 source columns on 2 destination pixels give 2 *
  // 10 / 100 = 0.
  if (Width64(d) == 0 || Height64(d) == 0) return;

  Changing();
  rec_->SetClip(*this);
  rec_->SetBrush(*this);  // patterns of the ternary operations
  rec_->SetValue(rec_->Stretch, EMR_SETSTRETCHBLTMODE, StretchBltMode());
  // A mirrored d has its edges swapped, so they are sorted before being made inclusive.
  const TRect bounds{std::min(d.Left, d.Right), std::min(d.Top, d.Bottom),
                     std::max(d.Left, d.Right) - 1, std::max(d.Top, d.Bottom) - 1};
  TWriter w = rec_->Add(Transparent ? EMR_ALPHABLEND : EMR_STRETCHDIBITS);
  // The same bytes that w appends to, so AppendDib continues where the fields end. No other record
  // may be added until it has run.
  std::vector<uint8_t>& params = rec_->Records.back().Params;
  w.Rect(bounds);
  if (Transparent) {
    w.I32(d.Left);
    w.I32(d.Top);
    w.I32(Clamp32(Width64(d)));
    w.I32(Clamp32(Height64(d)));
    w.U8(0);  // AC_SRC_OVER
    w.U8(0);
    w.U8(255);  // no constant alpha
    w.U8(1);    // AC_SRC_ALPHA
    w.I32(0);
    w.I32(0);
    // The identity transform for the source.
    for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) w.F32(f);
    w.U32(0);  // background colour
    w.U32(0);  // DIB_RGB_COLORS
    // The fixed part of this record is 108 bytes with type and size, and the 40-byte bitmap header
    // puts the pixels at 148.
    w.U32(108);
    w.U32(40);
    w.U32(148);
    // Rows of 32-bit pixels are multiples of four bytes and need no padding.
    w.U32(uint32_t(inside.Width()) * 4 * uint32_t(inside.Height()));
    w.I32(inside.Width());
    w.I32(inside.Height());
  } else {
    w.I32(d.Left);
    w.I32(d.Top);
    // The stored bitmap holds just the part inside, so reading starts at its corner.
    w.I32(0);
    w.I32(0);
    w.I32(inside.Width());
    w.I32(inside.Height());
    const uint32_t stride = (uint32_t(inside.Width()) * 3 + 3) & ~3u;
    // This record's fixed part is 80 bytes, so its pixels follow the header at 120.
    w.U32(80);
    w.U32(40);
    w.U32(120);
    w.U32(stride * uint32_t(inside.Height()));
    w.U32(0);  // DIB_RGB_COLORS
    w.U32(CopyMode());
    // Negative when the destination is mirrored, which is how the record expresses it.
    w.I32(Clamp32(Width64(d)));
    w.I32(Clamp32(Height64(d)));
  }
  AppendDib(params, Source, inside, Transparent, ColorToPixel(TransparentColor));
  rec_->AddBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  Changed();
}

// Leaves the background to the callers, because the two kinds of boxed and plain text want
// different modes.
void TMetafileCanvas::TextState() {
  rec_->SetClip(*this);
  rec_->SetFont(*Font());
  rec_->SetColor(rec_->TextColor, EMR_SETTEXTCOLOR, Font()->Color());
}

void TMetafileCanvas::TextOut(int X, int Y, const std::string& Text) {
  Changing();
  TextState();
  rec_->SetBackground(*this);
  const TFontSpec font = Font()->FontSpec();
  rec_->Text(font, Device(X, Y), Text, 0, TRect{});
  TCanvas::MoveTo(X + fontengine::TextWidth(font, Text), Y);
  Changed();
}

void TMetafileCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  Changing();
  TextState();
  // The box is filled as the bitmap canvas fills it; the text itself has no cell background.
  uint32_t options = ETO_CLIPPED;
  if (Brush()->Style() != bsClear) {
    options |= ETO_OPAQUE;
    // An opaque box is filled in the background colour and cannot show a hatch, so a brush that is
    // not solid contributes its plain colour.
    rec_->SetColor(rec_->BkColor, EMR_SETBKCOLOR,
                   Brush()->Style() == bsSolid ? BkColor() : Brush()->Color());
  }
  rec_->SetValue(rec_->BkMode, EMR_SETBKMODE, bkTransparent);
  rec_->Text(Font()->FontSpec(), Device(X, Y), Text, options, Device(R));
  Changed();
}

void TMetafileCanvas::TextRect(TRect& R, const std::string& Text, TTextFormat Format) {
  // Measuring is left to the base class, and nothing is recorded.
  if (Format.Contains(tfCalcRect)) {
    TCanvas::TextRect(R, Text, Format);
    return;
  }
  const TFontSpec font = Font()->FontSpec();
  const std::vector<std::string> lines =
      detail::LayoutTextLines(font, Text, Format, int64_t(R.Right) - R.Left);
  // One height from a fixed sample serves for each line, so lines stay evenly spaced whatever
  // letters they hold: 3 lines of 16 make a block of 48.
  const int line_height = fontengine::TextHeight(font, "Wg");
  const int total = line_height * int(lines.size());
  Changing();
  TextState();
  rec_->SetBackground(*this);
  int64_t y = detail::TextBlockTop(R, total, Format);
  const uint32_t options = Format.Contains(tfNoClip) ? 0 : ETO_CLIPPED;
  for (const std::string& line : lines) {
    const int64_t x = detail::TextLineLeft(R, fontengine::TextWidth(font, line), Format);
    // An empty line writes no record but still moves y down.
    if (!line.empty()) rec_->Text(font, Device(Clamp32(x), Clamp32(y)), line, options, Device(R));
    y += line_height;
  }
  Changed();
}

}  // namespace quor
