// Enhanced metafiles: the file layout (header, records, end record) with structural checks on
// loading, the recording canvas that turns canvas calls into records, and the player that draws
// the records onto any canvas.
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "platform/core/MathRtl.h"
#include "platform/core/Streams.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TextLayout.h"

namespace quor {

using namespace emr;

namespace {

int Clamp32(int64_t V) { return int(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

[[noreturn]] void Invalid(const char* Why) {
  throw EInvalidGraphic(std::string("Invalid metafile: ") + Why);
}

// Little-endian writer of record fields.
struct TWriter {
  std::vector<uint8_t>& Out;
  void U8(uint8_t V) { Out.push_back(V); }
  void U16(uint16_t V) {
    U8(uint8_t(V));
    U8(uint8_t(V >> 8));
  }
  void U32(uint32_t V) {
    U16(uint16_t(V));
    U16(uint16_t(V >> 16));
  }
  void I32(int32_t V) { U32(uint32_t(V)); }
  void F32(float V) {
    uint32_t u;
    std::memcpy(&u, &V, 4);
    U32(u);
  }
  void Point(TPoint P) {
    I32(P.X);
    I32(P.Y);
  }
  void Rect(const TRect& R) {
    I32(R.Left);
    I32(R.Top);
    I32(R.Right);
    I32(R.Bottom);
  }
  void Zeros(size_t N) { Out.insert(Out.end(), N, 0); }
  void Pad() {
    while (Out.size() % 4) U8(0);
  }
};

// Bounds-checked little-endian reader; a field past the end reads as 0.
struct TReader {
  const uint8_t* Data;
  size_t Size;
  bool Has(size_t Off, size_t Len) const { return Off <= Size && Len <= Size - Off; }
  uint32_t U32(size_t Off) const {
    if (!Has(Off, 4)) return 0;
    return uint32_t(Data[Off]) | uint32_t(Data[Off + 1]) << 8 | uint32_t(Data[Off + 2]) << 16 |
           uint32_t(Data[Off + 3]) << 24;
  }
  uint16_t U16(size_t Off) const {
    if (!Has(Off, 2)) return 0;
    return uint16_t(Data[Off] | Data[Off + 1] << 8);
  }
  uint8_t U8(size_t Off) const { return Has(Off, 1) ? Data[Off] : 0; }
  int32_t I32(size_t Off) const { return int32_t(U32(Off)); }
  int16_t I16(size_t Off) const { return int16_t(U16(Off)); }
  TPoint Point(size_t Off) const { return TPoint{I32(Off), I32(Off + 4)}; }
  TRect Rect(size_t Off) const {
    return TRect{I32(Off), I32(Off + 4), I32(Off + 8), I32(Off + 12)};
  }
};

std::u16string Utf16(const std::string& S) {
  std::u16string r;
  for (size_t i = 0; i < S.size();) {
    int c = Utf8DecodeNext(S, i);
    if (c < 0) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      r += char16_t(0xD800 + (c >> 10));
      r += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      r += char16_t(c);
    }
  }
  return r;
}

std::string Utf8(const std::u16string& S) {
  std::string r;
  for (size_t i = 0; i < S.size(); ++i) {
    uint32_t c = S[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (S[++i] - 0xDC00);
    Utf8Append(r, c);
  }
  return r;
}

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kHeaderSize = 108;        // with the micrometre extension
constexpr uint32_t kMinHeaderSize = 88;      // the first version of the header

// Registers the extensions so that pictures load metafiles by file name.
const bool kRegistered = [] {
  auto factory = [] { return std::unique_ptr<TGraphic>(std::make_unique<TMetafile>()); };
  TPicture::RegisterFileFormat("emf", "Enhanced Metafiles", factory);
  TPicture::RegisterFileFormat("wmf", "Metafiles", factory);
  return true;
}();

// "CreatedBy\0Description\0\0" as the header stores it, or nothing when both are empty.
std::u16string DescriptionText(const std::string& CreatedBy, const std::string& Description) {
  if (CreatedBy.empty() && Description.empty()) return {};
  std::u16string s = Utf16(CreatedBy);
  s += u'\0';
  s += Utf16(Description);
  s += u'\0';
  s += u'\0';
  return s;
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

int TMetafile::Width() const { return MulDiv(MMWidth(), 96, 2540); }
int TMetafile::Height() const { return MulDiv(MMHeight(), 96, 2540); }

void TMetafile::SetWidth(int Value) { SetMMWidth(MulDiv(Value, 2540, 96)); }
void TMetafile::SetHeight(int Value) { SetMMHeight(MulDiv(Value, 2540, 96)); }

void TMetafile::SetMMWidth(int Value) {
  frame_.Right = frame_.Left + std::max(0, Value);
  Changed();
}

void TMetafile::SetMMHeight(int Value) {
  frame_.Bottom = frame_.Top + std::max(0, Value);
  Changed();
}

void TMetafile::Clear() {
  records_.clear();
  bounds_ = TRect{0, 0, -1, -1};
  frame_ = TRect{};
  handles_ = 1;
  created_by_.clear();
  description_.clear();
  has_picture_ = false;
  Changed();
}

void TMetafile::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    if (m == this) return;
    records_ = m->records_;
    bounds_ = m->bounds_;
    frame_ = m->frame_;
    device_ = m->device_;
    micrometers_ = m->micrometers_;
    handles_ = m->handles_;
    created_by_ = m->created_by_;
    description_ = m->description_;
    enhanced_ = m->enhanced_;
    has_picture_ = m->has_picture_;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::AssignTo(TPersistent* Dest) {
  auto* bmp = dynamic_cast<TBitmap*>(Dest);
  if (!bmp) return TGraphic::AssignTo(Dest);
  bmp->SetSize(Width(), Height());
  for (int y = 0; y < bmp->Height(); ++y) std::fill_n(bmp->ScanLine(y), bmp->Width(), 0xFFFFFFu);
  bmp->Canvas()->StretchDraw(TRect{0, 0, bmp->Width(), bmp->Height()}, this);
}

void TMetafile::SaveToStream(TStream& Stream) {
  const std::vector<uint8_t> data = SaveToBuffer();
  Stream.WriteBuffer(data.data(), int64_t(data.size()));
}

std::vector<uint8_t> TMetafile::SaveToBuffer() const {
  const std::u16string text = DescriptionText(created_by_, description_);
  const uint32_t text_bytes = uint32_t(text.size() * 2);
  const uint32_t header_size = kHeaderSize + ((text_bytes + 3) & ~3u);

  uint64_t total = header_size + 20;
  for (const TEmfRecord& r : records_) total += 8 + r.Params.size();

  std::vector<uint8_t> out;
  out.reserve(size_t(total));
  TWriter w{out};
  w.U32(EMR_HEADER);
  w.U32(header_size);
  w.Rect(bounds_);
  w.Rect(frame_);
  w.U32(kSignature);
  w.U32(0x10000);
  w.U32(uint32_t(total));
  w.U32(uint32_t(records_.size() + 2));
  w.U16(uint16_t(std::clamp(handles_, 1, 0xFFFF)));
  w.U16(0);
  w.U32(uint32_t(text.size()));
  w.U32(text.empty() ? 0 : kHeaderSize);
  w.U32(0);  // palette entries
  w.I32(device_.cx);
  w.I32(device_.cy);
  w.I32((micrometers_.cx + 500) / 1000);
  w.I32((micrometers_.cy + 500) / 1000);
  w.U32(0);  // no pixel format
  w.U32(0);
  w.U32(0);  // no OpenGL
  w.I32(micrometers_.cx);
  w.I32(micrometers_.cy);
  for (char16_t c : text) w.U16(uint16_t(c));
  w.Pad();

  for (const TEmfRecord& r : records_) {
    w.U32(r.Type);
    w.U32(uint32_t(8 + r.Params.size()));
    out.insert(out.end(), r.Params.begin(), r.Params.end());
  }
  w.U32(EMR_EOF);
  w.U32(20);
  w.U32(0);   // no palette
  w.U32(16);  // where a palette would start
  w.U32(20);  // size of this record, again
  return out;
}

void TMetafile::LoadFromStream(TStream& Stream) {
  const int64_t n = std::max<int64_t>(0, Stream.Size() - Stream.Position());
  std::vector<uint8_t> data(static_cast<size_t>(n));
  if (n > 0) Stream.ReadBuffer(data.data(), n);
  LoadFromBuffer(data.data(), data.size());
}

void TMetafile::LoadFromBuffer(const uint8_t* Data, size_t Size) {
  const TReader file{Data, Size};
  if (Size < kMinHeaderSize || file.U32(0) != EMR_HEADER) Invalid("no header record");
  const uint32_t header_size = file.U32(4);
  if (header_size < kMinHeaderSize || header_size > Size || header_size % 4 != 0)
    Invalid("bad header size");
  if (file.U32(40) != kSignature) Invalid("no signature");

  // Walk the records first; nothing is replaced until the whole file proved sound.
  std::vector<TEmfRecord> records;
  bool ended = false;
  for (size_t pos = header_size; pos < Size && !ended;) {
    if (Size - pos < 8) Invalid("truncated record");
    const uint32_t type = file.U32(pos), size = file.U32(pos + 4);
    if (size < 8 || size % 4 != 0 || size > Size - pos) Invalid("bad record size");
    if (type == EMR_HEADER) Invalid("second header record");
    if (type == EMR_EOF) {
      ended = true;
    } else {
      records.push_back(TEmfRecord{type, std::vector<uint8_t>(Data + pos + 8, Data + pos + size)});
    }
    pos += size;
  }
  if (!ended) Invalid("no end record");

  TMetafile m;
  m.records_ = std::move(records);
  m.bounds_ = file.Rect(8);
  m.frame_ = file.Rect(24);
  m.handles_ = file.U16(56);
  m.device_ = TSize{file.I32(72), file.I32(76)};
  if (header_size >= kHeaderSize && file.I32(100) > 0 && file.I32(104) > 0)
    m.micrometers_ = TSize{file.I32(100), file.I32(104)};
  else
    m.micrometers_ =
        TSize{Clamp32(int64_t(file.I32(80)) * 1000), Clamp32(int64_t(file.I32(84)) * 1000)};
  if (m.device_.cx <= 0 || m.device_.cy <= 0 || m.micrometers_.cx <= 0 || m.micrometers_.cy <= 0)
    Invalid("no reference device");
  const uint32_t chars = file.U32(60), offset = file.U32(64);
  if (chars > 0 && offset >= kMinHeaderSize && offset <= header_size &&
      (header_size - offset) / 2 >= chars) {
    std::u16string text(chars, u'\0');
    for (uint32_t i = 0; i < chars; ++i) text[i] = char16_t(file.U16(offset + 2 * i));
    const size_t zero = text.find(u'\0');
    m.created_by_ = Utf8(text.substr(0, zero));
    if (zero != std::u16string::npos) {
      const std::u16string rest = text.substr(zero + 1);
      m.description_ = Utf8(rest.substr(0, rest.find(u'\0')));
    }
  }
  m.has_picture_ = true;
  Assign(&m);
}

// ---------------------------------------------------------------------------------------------
// Recording.

namespace {

constexpr uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3, kHandleCount = 4;
constexpr uint32_t kStockNullBrush = 0x80000005, kStockBlackPen = 0x80000007;
constexpr uint32_t kStockSystemFont = 0x8000000D;
constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;
constexpr uint32_t RGN_COPY = 5;
constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_DIBPATTERNPT = 6;
constexpr uint32_t FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1;

// Binary raster operation codes by pen mode, and back.
constexpr uint8_t kRop2[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

uint32_t ColorRef(TColor C) { return uint32_t(ColorToRGB(C)) & 0x00FFFFFF; }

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
  for (int y = R.Bottom - 1; y >= R.Top; --y) {
    const uint32_t* row = Source.Row(y);
    const size_t start = Out.size();
    for (int x = R.Left; x < R.Right; ++x) {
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
    Out.resize(start + stride, 0);
  }
}

}  // namespace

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
  int64_t L = 0, T = 0, R = -1, B = -1;  // inclusive bounds of what was drawn

  // What the records have selected so far; empty optionals and -1 mean "not yet".
  std::optional<PenKey> Pen;
  std::optional<BrushKey> Brush;
  std::optional<FontKey> Font;
  int Rop2 = -1, BkMode = -1, Stretch = -1;
  int64_t BkColor = -1, TextColor = -1;
  bool Clipped = false;
  TRect Clip;

  TWriter Add(uint32_t Type) {
    Records.push_back(TEmfRecord{Type, {}});
    return TWriter{Records.back().Params};
  }
  void One(uint32_t Type, uint32_t Value) { Add(Type).U32(Value); }

  void Select(uint32_t Handle) { One(EMR_SELECTOBJECT, Handle); }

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
    w.U32(0);
    w.U32(k.Color);
    Select(kPenHandle);
    Pen = k;
  }
  void SetPen(const TCanvas& C) { SetPen(C.Pen()->Style(), C.Pen()->Width(), C.Pen()->Color()); }

  void SetBrush(TBrushStyle Style, TColor Color, TBitmap* Pattern = nullptr) {
    BrushKey k{BS_SOLID, ColorRef(Color), 0, {}};
    if (Style == bsClear) {
      k = BrushKey{BS_NULL, 0, 0, {}};
    } else if (Pattern && !Pattern->Empty()) {
      k.Style = BS_DIBPATTERNPT;
      k.Hatch = uint32_t(Pattern->Width());
      for (int y = 0; y < Pattern->Height(); ++y)
        k.Pattern.insert(k.Pattern.end(), Pattern->ScanLine(y),
                         Pattern->ScanLine(y) + Pattern->Width());
    } else if (Style != bsSolid) {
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
      w.U32(32);
      w.U32(40);
      w.U32(72);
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
    std::u16string face = Utf16(k.Face.Name).substr(0, 31);
    face.resize(32, u'\0');
    for (char16_t c : face) w.U16(uint16_t(c));
    w.Zeros(320 - 92);  // the rest of the extended logical font, unused
    Select(kFontHandle);
    Font = k;
  }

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
    if (has == Clipped && (!has || r == Clip)) return;
    if (Clipped) {
      TWriter w = Add(EMR_EXTSELECTCLIPRGN);
      w.U32(0);  // no region: back to the whole device
      w.U32(RGN_COPY);
    }
    if (has) Add(EMR_INTERSECTCLIPRECT).Rect(r);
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
      X1 = std::min<int64_t>(X1, int64_t(Clip.Right) - 1);
      Y1 = std::min<int64_t>(Y1, int64_t(Clip.Bottom) - 1);
      if (X0 > X1 || Y0 > Y1) return;
    }
    if (!Drawn) {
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
    const int h = std::max(1, PenWidth) / 2;
    AddBounds(x0 - h, y0 - h, x1 + h, y1 + h);
  }

  // A polyline, polygon or Bézier record, in 16-bit form when the points allow.
  void Poly(uint32_t Type32, uint32_t Type16, const std::vector<TPoint>& P, int PenWidth,
            bool Inked) {
    const int n = int(P.size());
    const bool small = FitsInt16(P.data(), n);
    TWriter w = Add(small ? Type16 : Type32);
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
    const bool prefixes = S.size() <= 256;
    std::string prefix;
    int before = 0;
    for (size_t i = 0; i < S.size();) {
      const size_t start = i;
      const int c = Utf8DecodeNext(S, i);
      if (prefixes) {
        prefix.append(S, start, i - start);
        const int now = fontengine::TextWidth(Font, prefix);
        dx.push_back(now - before);
        before = now;
      } else {
        dx.push_back(fontengine::TextWidth(Font, S.substr(start, i - start)));
        before += dx.back();
      }
      if (c >= 0x10000) dx.push_back(0);
    }
    if (!prefixes && !dx.empty()) dx.back() += fontengine::TextWidth(Font, S) - before;
    dx.resize(u.size(), 0);

    TClipBox box = fontengine::TextBounds(Font, S);
    int64_t bx0 = int64_t(P.X) + box.Left, by0 = int64_t(P.Y) + box.Top;
    int64_t bx1 = int64_t(P.X) + box.Right - 1, by1 = int64_t(P.Y) + box.Bottom - 1;
    if (Options & ETO_CLIPPED) {
      bx0 = std::max<int64_t>(bx0, Rcl.Left), by0 = std::max<int64_t>(by0, Rcl.Top);
      bx1 = std::min<int64_t>(bx1, int64_t(Rcl.Right) - 1);
      by1 = std::min<int64_t>(by1, int64_t(Rcl.Bottom) - 1);
    }
    if (Options & ETO_OPAQUE) {
      bx0 = std::min<int64_t>(bx0, Rcl.Left), by0 = std::min<int64_t>(by0, Rcl.Top);
      bx1 = std::max<int64_t>(bx1, int64_t(Rcl.Right) - 1);
      by1 = std::max<int64_t>(by1, int64_t(Rcl.Bottom) - 1);
    }
    const bool visible = bx0 <= bx1 && by0 <= by1 && (!S.empty() || (Options & ETO_OPAQUE));
    TWriter w = Add(EMR_EXTTEXTOUTW);
    w.Rect(visible ? TRect{Clamp32(bx0), Clamp32(by0), Clamp32(bx1), Clamp32(by1)}
                   : TRect{0, 0, -1, -1});
    w.U32(1);                                        // GM_COMPATIBLE
    w.F32(float(2540.0 / Reference.PixelsPerInch));  // 0.01 mm a pixel
    w.F32(float(2540.0 / Reference.PixelsPerInch));
    const uint32_t string_bytes = (uint32_t(u.size()) * 2 + 3) & ~3u;
    w.Point(P);
    w.U32(uint32_t(u.size()));
    w.U32(76);
    w.U32(Options);
    w.Rect(Options & (ETO_CLIPPED | ETO_OPAQUE) ? Rcl : TRect{});
    w.U32(u.empty() ? 0 : 76 + string_bytes);
    for (char16_t c : u) w.U16(uint16_t(c));
    w.Pad();
    for (int32_t d : dx) w.I32(d);
    if (visible) AddBounds(bx0, by0, bx1, by1);
  }
};

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, const TReferenceDevice& Reference)
    : TMetafileCanvas(AMetafile, Reference, "", "") {}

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
  rec_->One(EMR_SETTEXTALIGN, 0);     // reference point top-left
  rec_->One(EMR_SETPOLYFILLMODE, 1);  // alternate
}

TMetafileCanvas::~TMetafileCanvas() {
  if (!metafile_) return;
  Recorder& r = *rec_;
  TMetafile& m = *metafile_;
  const int ppi = r.Reference.PixelsPerInch;
  m.records_ = std::move(r.Records);
  m.bounds_ =
      r.Drawn ? TRect{Clamp32(r.L), Clamp32(r.T), Clamp32(r.R), Clamp32(r.B)} : TRect{0, 0, -1, -1};
  // A frame the metafile was given beforehand stays; otherwise it is what was drawn.
  if (m.frame_.Width() <= 0 || m.frame_.Height() <= 0) {
    auto hundredths = [ppi](int64_t px) {
      return Clamp32((px * 2540 + (px >= 0 ? ppi / 2 : -ppi / 2)) / ppi);
    };
    m.frame_ =
        r.Drawn ? TRect{hundredths(r.L), hundredths(r.T), hundredths(r.R + 1), hundredths(r.B + 1)}
                : TRect{};
  }
  m.device_ = TSize{r.Reference.Width, r.Reference.Height};
  m.micrometers_ = TSize{Clamp32((int64_t(r.Reference.Width) * 25400 + ppi / 2) / ppi),
                         Clamp32((int64_t(r.Reference.Height) * 25400 + ppi / 2) / ppi)};
  m.handles_ = int(kHandleCount);
  m.created_by_ = r.CreatedBy;
  m.description_ = r.Description;
  m.has_picture_ = true;
  m.Changed();
}

TReferenceDevice TMetafileCanvas::Reference() const { return rec_->Reference; }

TPoint TMetafileCanvas::Device(int X, int Y) const {
  return TPoint{Clamp32(int64_t(X) + Origin().X), Clamp32(int64_t(Y) + Origin().Y)};
}

TRect TMetafileCanvas::Device(const TRect& R) const {
  const TPoint a = Device(R.Left, R.Top), b = Device(R.Right, R.Bottom);
  return TRect{a.X, a.Y, b.X, b.Y};
}

void TMetafileCanvas::LineState() {
  rec_->SetClip(*this);
  rec_->SetPen(*this);
  rec_->SetRop2(Pen()->Mode());
  rec_->SetBackground(*this);
}

void TMetafileCanvas::ShapeState() {
  LineState();
  rec_->SetBrush(*this);
}

void TMetafileCanvas::MoveTo(int X, int Y) {
  TCanvas::MoveTo(X, Y);
  rec_->Add(EMR_MOVETOEX).Point(Device(X, Y));
}

void TMetafileCanvas::LineTo(int X, int Y) {
  Changing();
  LineState();
  const TPoint p[2] = {Device(PenPos().X, PenPos().Y), Device(X, Y)};
  rec_->Add(EMR_LINETO).Point(p[1]);
  if (Pen()->Style() != psClear) rec_->AddPoints(p, 2, Pen()->Width());
  TCanvas::MoveTo(X, Y);
  Changed();
}

void TMetafileCanvas::PolyRecord(uint32_t Type32, uint32_t Type16, const TPoint* Points, int Count,
                                 bool Filled) {
  if (!Points || Count <= 0) return;
  Changing();
  if (Filled)
    ShapeState();
  else
    LineState();
  std::vector<TPoint> p(static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) p[size_t(i)] = Device(Points[i].X, Points[i].Y);
  rec_->Poly(Type32, Type16, p, Pen()->Width(), Filled || Pen()->Style() != psClear);
  Changed();
}

void TMetafileCanvas::Polyline(const TPoint* Points, int Count) {
  PolyRecord(EMR_POLYLINE, EMR_POLYLINE16, Points, Count, false);
}

void TMetafileCanvas::PolyBezier(const TPoint* Points, int Count) {
  if (Count < 4) return;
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
  rec_->Add(Type).Rect(r);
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
  w.I32(X3);
  w.I32(Y3);
  if (X2 > X1 && Y2 > Y1)
    rec_->AddBounds(d.Left, d.Top, int64_t(d.Right) - 1, int64_t(d.Bottom) - 1);
  Changed();
}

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
  w.Point(Device(X3, Y3));
  w.Point(Device(X4, Y4));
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

void TMetafileCanvas::FrameRecord(const TRect& R, TPenStyle Style, TColor Color, TPenMode Mode) {
  const int x1 = std::min(R.Left, R.Right), x2 = std::max(R.Left, R.Right);
  const int y1 = std::min(R.Top, R.Bottom), y2 = std::max(R.Top, R.Bottom);
  Changing();
  rec_->SetClip(*this);
  rec_->SetPen(Style, 1, Color);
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
  rec_->SetValue(rec_->BkMode, EMR_SETBKMODE, bkTransparent);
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
  if (!Source.Bits || inside.Width() <= 0 || inside.Height() <= 0 || dest.Width() == 0 ||
      dest.Height() == 0)
    return;
  auto along = [](int d0, int d1, int s0, int s1, int v) {
    return Clamp32(d0 + (int64_t(d1) - d0) * (int64_t(v) - s0) / (int64_t(s1) - s0));
  };
  const TRect d{along(dest.Left, dest.Right, src.Left, src.Right, inside.Left),
                along(dest.Top, dest.Bottom, src.Top, src.Bottom, inside.Top),
                along(dest.Left, dest.Right, src.Left, src.Right, inside.Right),
                along(dest.Top, dest.Bottom, src.Top, src.Bottom, inside.Bottom)};
  if (d.Width() == 0 || d.Height() == 0) return;

  Changing();
  rec_->SetClip(*this);
  rec_->SetBrush(*this);  // patterns of the ternary operations
  rec_->SetValue(rec_->Stretch, EMR_SETSTRETCHBLTMODE, StretchBltMode());
  const TRect bounds{std::min(d.Left, d.Right), std::min(d.Top, d.Bottom),
                     std::max(d.Left, d.Right) - 1, std::max(d.Top, d.Bottom) - 1};
  TWriter w = rec_->Add(Transparent ? EMR_ALPHABLEND : EMR_STRETCHDIBITS);
  std::vector<uint8_t>& params = rec_->Records.back().Params;
  w.Rect(bounds);
  if (Transparent) {
    w.I32(d.Left);
    w.I32(d.Top);
    w.I32(d.Width());
    w.I32(d.Height());
    w.U8(0);  // AC_SRC_OVER
    w.U8(0);
    w.U8(255);  // no constant alpha
    w.U8(1);    // AC_SRC_ALPHA
    w.I32(0);
    w.I32(0);
    for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) w.F32(f);
    w.U32(0);  // background colour
    w.U32(0);  // DIB_RGB_COLORS
    w.U32(108);
    w.U32(40);
    w.U32(148);
    w.U32(uint32_t(inside.Width()) * 4 * uint32_t(inside.Height()));
    w.I32(inside.Width());
    w.I32(inside.Height());
  } else {
    w.I32(d.Left);
    w.I32(d.Top);
    w.I32(0);
    w.I32(0);
    w.I32(inside.Width());
    w.I32(inside.Height());
    const uint32_t stride = (uint32_t(inside.Width()) * 3 + 3) & ~3u;
    w.U32(80);
    w.U32(40);
    w.U32(120);
    w.U32(stride * uint32_t(inside.Height()));
    w.U32(0);  // DIB_RGB_COLORS
    w.U32(CopyMode());
    w.I32(d.Width());
    w.I32(d.Height());
  }
  AppendDib(params, Source, inside, Transparent, ColorToPixel(TransparentColor));
  rec_->AddBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  Changed();
}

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
    rec_->SetColor(rec_->BkColor, EMR_SETBKCOLOR,
                   Brush()->Style() == bsSolid ? BkColor() : Brush()->Color());
  }
  rec_->SetValue(rec_->BkMode, EMR_SETBKMODE, bkTransparent);
  rec_->Text(Font()->FontSpec(), Device(X, Y), Text, options, Device(R));
  Changed();
}

void TMetafileCanvas::TextRect(TRect& R, const std::string& Text, TTextFormat Format) {
  if (Format.Contains(tfCalcRect)) {
    TCanvas::TextRect(R, Text, Format);
    return;
  }
  const TFontSpec font = Font()->FontSpec();
  const std::vector<std::string> lines =
      detail::LayoutTextLines(font, Text, Format, int64_t(R.Right) - R.Left);
  const int line_height = fontengine::TextHeight(font, "Wg");
  const int total = line_height * int(lines.size());
  Changing();
  TextState();
  rec_->SetBackground(*this);
  int64_t y = detail::TextBlockTop(R, total, Format);
  const uint32_t options = Format.Contains(tfNoClip) ? 0 : ETO_CLIPPED;
  for (const std::string& line : lines) {
    const int64_t x = detail::TextLineLeft(R, fontengine::TextWidth(font, line), Format);
    if (!line.empty()) rec_->Text(font, Device(Clamp32(x), Clamp32(y)), line, options, Device(R));
    y += line_height;
  }
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Playing.

namespace {

constexpr uint32_t PS_NULL = 5;

struct TPlayPen {
  uint32_t Style = 0;
  int Width = 0;
  uint32_t Color = 0;
};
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
struct TPlayObject {
  enum Kind : uint8_t { kPen, kBrush, kFont } What = kPen;
  TPlayPen Pen;
  TPlayBrush Brush;
  TPlayFont Font;
};

// The device context the records change, saved and restored by SAVEDC and RESTOREDC.
struct TPlayState {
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
  TPixelSurface Surface() { return TPixelSurface{Pixels.data(), Width, Height, Width}; }
};

// A rectangle from a corner and a size read from a file, kept within int.
TRect Span(int64_t X, int64_t Y, int64_t W, int64_t H) {
  return TRect{Clamp32(X), Clamp32(Y), Clamp32(X + W), Clamp32(Y + H)};
}

// Decodes 1-, 4-, 8-, 24- and 32-bit uncompressed bitmaps; false for anything else or for a
// bitmap that does not fit the record.
bool DecodeDib(const TReader& P, uint32_t OffBmi, uint32_t CbBmi, uint32_t OffBits, uint32_t CbBits,
               TDib& Out) {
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
  const int64_t stride = (w * bpp + 31) / 32 * 4;
  if (stride * h > int64_t(CbBits)) return false;
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    uint32_t n = P.U32(bmi + 32);
    if (n == 0 || n > (1u << bpp)) n = 1u << bpp;
    const size_t table = bmi + header + (compression == 3 ? 12 : 0);
    for (uint32_t i = 0; i < n; ++i) palette.push_back(P.U32(table + 4 * i) & 0x00FFFFFF);
  }
  Out.Width = int(w);
  Out.Height = int(h);
  Out.Pixels.assign(size_t(w * h), 0);
  Out.Alpha.assign(size_t(w * h), 255);
  for (int64_t y = 0; y < h; ++y) {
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

class TPlayer {
 public:
  TPlayer(TCanvas& C, double SX0, double SY0, double ScaleX, double ScaleY, TPoint Dest)
      : c_(C), saver_(C), sx0_(SX0), sy0_(SY0), kx_(ScaleX), ky_(ScaleY), dest_(Dest) {
    for (int i = 0; i < 16; ++i) pen_mode_[kRop2[i]] = TPenMode(i);
    if (C.Brush()->Bitmap()) C.Brush()->SetBitmap(nullptr);
  }

  void Play(const TEmfRecord& R);

 private:
  // Target coordinates stay within ±2^30, so that the canvas's own sums cannot overflow.
  static int Limit(double V) {
    return int(std::clamp(std::floor(V + 0.5), -1073741823.0, 1073741823.0));
  }
  int X(int64_t V) const { return Limit(dest_.X + (double(V) - sx0_) * kx_); }
  int Y(int64_t V) const { return Limit(dest_.Y + (double(V) - sy0_) * ky_); }
  TPoint Pt(TPoint P) const { return TPoint{X(P.X), Y(P.Y)}; }
  TRect Box(const TRect& R) const { return TRect{X(R.Left), Y(R.Top), X(R.Right), Y(R.Bottom)}; }
  // A pen width, corner or font size scaled; a hostile file cannot ask for giant ones.
  int Length(int V, double K) const {
    return V == 0 ? 0 : int(std::clamp(std::abs(V * K) + 0.5, 1.0, 8192.0));
  }

  void ApplyClip();
  void ApplyPen();
  void ApplyBrush();
  void SolidBrush(uint32_t Color) {
    if (pattern_) c_.Brush()->SetBitmap(nullptr), pattern_ = nullptr;
    c_.Brush()->SetColor(TColor(Color));
    c_.Brush()->SetStyle(bsSolid);
  }
  void ApplyBackground();
  void ApplyFont();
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
  if (saver_.Clipped() && !IntersectRect(r, r, saver_.Clip())) r = TRect{};
  c_.SetClipRect(r);
}

void TPlayer::ApplyPen() {
  TPen* p = c_.Pen();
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

void TPlayer::ApplyFont() {
  TFont* f = c_.Font();
  f->SetName(s_.Font.Name.empty() ? "Tahoma" : s_.Font.Name);
  const int h = Length(s_.Font.Height, ky_);
  f->SetHeight(s_.Font.Height < 0 ? -h : h == 0 ? -Length(-11, ky_) : h);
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
  size_t at = 24 + size_t(polys) * 4;
  uint64_t used = 0;
  for (uint32_t k = 0; k < polys; ++k) {
    const uint32_t n = P.U32(24 + size_t(k) * 4);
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
  if (options & ETO_OPAQUE) {
    SolidBrush(s_.BkColor);
    c_.FillRect(Box(rcl));
  }
  if (u.empty()) return;
  if (options & ETO_CLIPPED) {
    TRect r = Box(rcl);
    if (c_.HasClipRect() && !IntersectRect(r, r, c_.ClipRect())) r = TRect{};
    c_.SetClipRect(r);
  }
  ApplyFont();
  ApplyBrush();
  ApplyBackground();
  c_.TextOut(X(ref.X), Y(ref.Y), Utf8(u));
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
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_EXTCREATEPEN: {
      TPlayObject o;
      o.What = TPlayObject::kPen;
      o.Pen = TPlayPen{p.U32(20), p.I32(24), p.U32(32) & 0x00FFFFFF};
      if (p.U32(28) == BS_NULL) o.Pen.Style = PS_NULL;
      objects_[p.U32(0)] = o;
      break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      TDib dib;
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
      if (s_.Clipped && !IntersectRect(r, r, s_.Clip)) r = TRect{};
      s_.Clipped = true;
      s_.Clip = r;
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t size = p.U32(0), mode = p.U32(4);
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
  if (frame_.Width() > 0 && frame_.Height() > 0 && micrometers_.cx > 0 && micrometers_.cy > 0) {
    const double kx = device_.cx / (micrometers_.cx / 10.0),
                 ky = device_.cy / (micrometers_.cy / 10.0);
    x0 = frame_.Left * kx, y0 = frame_.Top * ky;
    w = frame_.Width() * kx, h = frame_.Height() * ky;
  } else {
    x0 = bounds_.Left, y0 = bounds_.Top;
    w = double(bounds_.Right) - bounds_.Left + 1, h = double(bounds_.Bottom) - bounds_.Top + 1;
  }
  if (w <= 0 || h <= 0) return;
  TPlayer player(*ACanvas, x0, y0, Rect.Width() / w, Rect.Height() / h, Rect.TopLeft());
  for (const TEmfRecord& r : records_) player.Play(r);
}

}  // namespace quor
