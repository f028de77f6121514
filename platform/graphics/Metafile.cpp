// Enhanced metafiles: the file layout (header, records, end record) with structural checks on
// loading. The recording canvas is in MetafileRecorder.cpp, the player in MetafilePlayer.cpp.
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathRtl.h"
#include "platform/core/Streams.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/internal/MetafileFormat.h"

namespace quor {

namespace emf {

// A malformed sequence, reported as a negative code, becomes U+FFFD, so bad input never fails.
// Codes from 0x10000 up are split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
// 0xD83D and 0xDE00.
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

// Reverses Utf16: a high surrogate followed by a low one is joined, and the extra step of i
// consumes the second half. An unpaired surrogate is handed to Utf8Append as it stands.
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

}  // namespace emf

using namespace emr;
using namespace emf;

namespace {

[[noreturn]] void Invalid(const char* Why) {
  throw EInvalidGraphic(std::string("Invalid metafile: ") + Why);
}

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kHeaderSize = 108;        // with the micrometre extension
// The header fields that LoadFromBuffer reads without a further length check all end by byte 88;
// those at 100 and 104 need kHeaderSize.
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
  // With only a description set, the text still starts with a zero, so the loader's split at the
  // first zero finds an empty creator and the right description.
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

// Frame units are hundredths of a millimetre, 2540 to the inch, and pixels are counted at 96 per
// inch: a frame 2540 wide is 96 pixels.
int TMetafile::Width() const { return MulDiv(MMWidth(), 96, 2540); }
int TMetafile::Height() const { return MulDiv(MMHeight(), 96, 2540); }

void TMetafile::SetWidth(int Value) { SetMMWidth(MulDiv(Value, 2540, 96)); }
void TMetafile::SetHeight(int Value) { SetMMHeight(MulDiv(Value, 2540, 96)); }

// Only the right edge moves; Left and the records stay. A negative width counts as 0, and the sum
// is made in 64 bits and clamped so that it cannot wrap.
void TMetafile::SetMMWidth(int Value) {
  frame_.Right = Clamp32(int64_t(frame_.Left) + std::max(0, Value));
  Changed();
}

void TMetafile::SetMMHeight(int Value) {
  frame_.Bottom = Clamp32(int64_t(frame_.Top) + std::max(0, Value));
  Changed();
}

// Bounds in this format include their right and bottom edges, so -1 there means empty, where 0
// would mean one pixel. The handle count starts at 1 because index 0 is reserved for the metafile
// itself. The reference device sizes are kept.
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

// Null clears the picture, and assigning an object to itself returns without a notification.
// Otherwise everything is copied before the single Changed.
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
  // The records may leave parts of the picture undrawn, so the bitmap is made white before they
  // are played onto it.
  for (int y = 0; y < bmp->Height(); ++y) std::fill_n(bmp->ScanLine(y), bmp->Width(), 0xFFFFFFu);
  bmp->Canvas()->StretchDraw(TRect{0, 0, bmp->Width(), bmp->Height()}, this);
}

void TMetafile::SaveToStream(TStream& Stream) {
  const std::vector<uint8_t> data = SaveToBuffer();
  Stream.WriteBuffer(data.data(), int64_t(data.size()));
}

// The header stands first but holds the total size and the record count, so both are worked out
// before anything is written. The sums here must match the bytes written below.
std::vector<uint8_t> TMetafile::SaveToBuffer() const {
  const std::u16string text = DescriptionText(created_by_, description_);
  const uint32_t text_bytes = uint32_t(text.size() * 2);
  // Rounds the text up to a multiple of 4, which the loader demands of the header: 5 characters
  // are 10 bytes, padded to 12, for a header of 120.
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
  // The two extra records are the header and the end record, which records_ does not hold.
  w.U32(uint32_t(records_.size() + 2));
  w.U16(uint16_t(std::clamp(handles_, 1, 0xFFFF)));
  w.U16(0);
  w.U32(uint32_t(text.size()));
  w.U32(text.empty() ? 0 : kHeaderSize);
  w.U32(0);  // palette entries
  w.I32(device_.cx);
  w.I32(device_.cy);
  // Rounds micrometres to the nearest millimetre: 320500 gives 321. The exact figures follow at
  // the end of the fixed header, and the loader prefers them.
  w.I32(Clamp32((int64_t(micrometers_.cx) + 500) / 1000));
  w.I32(Clamp32((int64_t(micrometers_.cy) + 500) / 1000));
  w.U32(0);  // no pixel format
  w.U32(0);
  w.U32(0);  // no OpenGL
  w.I32(micrometers_.cx);
  w.I32(micrometers_.cy);
  for (char16_t c : text) w.U16(uint16_t(c));
  w.Pad();

  // Params excludes the 8 bytes of type and size, so they are added back here. No padding is
  // written, so Params must be a multiple of 4 bytes long or the loader will reject the file.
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

// Takes everything from the current position to the end of the stream as the metafile. With
// nothing left, the empty buffer is refused for having no header.
void TMetafile::LoadFromStream(TStream& Stream) {
  const int64_t n = std::max<int64_t>(0, Stream.Size() - Stream.Position());
  std::vector<uint8_t> data(static_cast<size_t>(n));
  if (n > 0) Stream.ReadBuffer(data.data(), n);
  LoadFromBuffer(data.data(), data.size());
}

// Parses into local objects and replaces this picture only in the final Assign, so a file that
// raises EInvalidGraphic leaves the old contents intact and a good one causes one notification.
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
    // A size below 8 could stop the walk from advancing. Comparing with the bytes left, instead of
    // adding size to pos, avoids overflow.
    if (size < 8 || size % 4 != 0 || size > Size - pos) Invalid("bad record size");
    if (type == EMR_HEADER) Invalid("second header record");
    if (type == EMR_EOF) {
      // The walk stops here, so bytes after the end record are ignored. The record itself is not
      // stored, since saving writes a new one.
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
  m.frame_ = FitFrame(file.Rect(24));
  m.handles_ = file.U16(56);
  m.device_ = TSize{file.I32(72), file.I32(76)};
  // Older, shorter headers lack the micrometre fields, and some hold zeros there; the millimetre
  // fields then serve, so 320 becomes 320000.
  if (header_size >= kHeaderSize && file.I32(100) > 0 && file.I32(104) > 0)
    m.micrometers_ = TSize{file.I32(100), file.I32(104)};
  else
    m.micrometers_ =
        TSize{Clamp32(int64_t(file.I32(80)) * 1000), Clamp32(int64_t(file.I32(84)) * 1000)};
  if (m.device_.cx <= 0 || m.device_.cy <= 0 || m.micrometers_.cx <= 0 || m.micrometers_.cy <= 0)
    Invalid("no reference device");
  const uint32_t chars = file.U32(60), offset = file.U32(64);
  // The text must lie wholly inside the header; otherwise it is skipped and the picture still
  // loads. Halving the space left, instead of doubling chars, keeps a huge count from overflowing:
  // header 120 and offset 108 leave room for 6 characters.
  if (chars > 0 && offset >= kMinHeaderSize && offset <= header_size &&
      (header_size - offset) / 2 >= chars) {
    std::u16string text(chars, u'\0');
    for (uint32_t i = 0; i < chars; ++i) text[i] = char16_t(file.U16(offset + 2 * i));
    const size_t zero = text.find(u'\0');
    // Without a zero, substr takes the whole text as the creator and the description stays empty.
    m.created_by_ = Utf8(text.substr(0, zero));
    if (zero != std::u16string::npos) {
      const std::u16string rest = text.substr(zero + 1);
      m.description_ = Utf8(rest.substr(0, rest.find(u'\0')));
    }
  }
  m.has_picture_ = true;
  Assign(&m);
}

}  // namespace quor
