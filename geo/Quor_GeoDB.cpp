// The geographic database: record images, opening with index checks, adding, replacing,
// deleting and retrieving entries, the sorted indexes and their lookups.
#include "geo/Quor_GeoDB.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <system_error>
#include <type_traits>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Quor_filesys.h"
#include "base/Quor_stringl.h"
#include "math/Quor_math1.h"
#include "platform/core/Codepage.h"
#include "platform/core/FileUtils.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SafeSave.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Keeps a geographic database as a file of fixed-size summary records, a data file with a system
// record and appended polygon or BLOB blocks, and five sorted index files. Opening loads the
// records and indexes into memory; blocks stay on disk and are read on request. A change goes to
// the data file first, then to the summary record, then to the indexes, which can be rebuilt from
// the records and may be saved late under lazy writing. Callers count entries from 1, while index
// rows and record positions count from 0.
constexpr int kCopyBlock = 16384;
// A text field gives one byte to its length, so the 60-byte name field keeps 59 characters and the
// 128-byte path field keeps 127. The description stops at 60 characters although its 64-byte field
// has room for 63.
constexpr int kNameChars = 59;
constexpr int kDescriptionChars = 60;
constexpr int kFilePathChars = 127;
// Data blocks are addressed by a signed 32-bit offset.
constexpr int64_t kMaxBlobOffset = std::numeric_limits<int32_t>::max();
// Summary records from this size on are read beside the indexes (some 8700 entries).
constexpr int64_t kParallelRecordBytes = int64_t{1} << 20;

// The place in this list is the index number used throughout: 0 for identifiers, then 1 to 4 for
// low latitude, high latitude, low longitude and high longitude. The coordinate indexes sit in
// ix_ll_ one place lower, at number - 1.
constexpr std::array<const char*, 5> kIndexExt{".quorgi0", ".quorgi1", ".quorgi2", ".quorgi3",
                                               ".quorgi4"};

// ---- little-endian fields ----

template <typename T>
void Put(uint8_t* p, T v) {
  // Goes through a byte array and memcpy, so p needs no alignment; on a big-endian machine the
  // bytes are turned round, which keeps the files the same everywhere.
  auto raw = std::bit_cast<std::array<uint8_t, sizeof(T)>>(v);
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
  std::memcpy(p, raw.data(), sizeof(T));
}

// The counterpart of Put, with the same freedom of alignment. T must be named by the caller, as it
// cannot be deduced from the bytes.
template <typename T>
T Get(const uint8_t* p) {
  std::array<uint8_t, sizeof(T)> raw;
  std::memcpy(raw.data(), p, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
  return std::bit_cast<T>(raw);
}

// The text as Windows-1252, cut to MaxChars, and back: what a field of that size keeps.
std::string CutTo8Bit(const std::string& Utf8, size_t MaxChars) {
  // Converting comes before cutting, so the limit counts characters and no UTF-8 sequence is
  // split: a name with one umlaut takes two bytes for it in UTF-8 but one here.
  std::string s = Utf8ToCp1252(Utf8);
  if (s.size() > MaxChars) s.resize(MaxChars);
  return s;
}

// Gives the text as it would come back from the file. SearchData relies on this to compare a
// wanted name with stored ones, and SetDescription to hold in memory what a later opening would
// read.
std::string KeptText(const std::string& Utf8, size_t MaxChars) {
  return Cp1252ToUtf8(CutTo8Bit(Utf8, MaxChars));
}

// A short string field of FieldSize bytes: a length byte, the characters, then Filler.
void PutShortString(uint8_t* p, size_t FieldSize, const std::string& Utf8, uint8_t Filler) {
  // FieldSize may be 256 at most, since the length has to fit the first byte. The whole field is
  // filled before the text is laid over it, so no earlier content shows behind a short text.
  const std::string s = CutTo8Bit(Utf8, FieldSize - 1);
  std::memset(p, Filler, FieldSize);
  p[0] = static_cast<uint8_t>(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// The length byte is bounded by the field, so a damaged record cannot read past it.
std::string GetShortString(const uint8_t* p, size_t FieldSize) {
  const size_t n = std::min<size_t>(p[0], FieldSize - 1);
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), n));
}

// Leans on the order of TgdbItem: the kinds up to gitRoute own a list of points, except gitTown,
// which is a single location. A kind inserted before gitRoute would count as a polygon, and
// WriteBlock and BlockInside would treat its block as one.
bool IsPolygonKind(TgdbItem k) { return k <= gitRoute && k != gitTown; }

// Order of coordinate values for rebuilding and checking an index: NaN after every number, so
// that garbage values still give a strict weak order.
bool LLLess(float a, float b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  // With a NaN on either side the answer comes from the NaN flags alone: 3 is less than NaN, NaN
  // is not less than 3, and two NaNs count as equal.
  if (na || nb) return !na && nb;
  return a < b;
}

// Opens the file, creating it empty when it cannot be opened; true when it was created.
bool OpenOrCreate(const std::string& Name) {
  // The test is for existence alone, so a file that is there is left untouched even if it cannot
  // be opened; fmCreate would empty it. A created file is closed again on return.
  if (FileExists(Name)) return false;
  TFileStream f(Name, fmCreate);
  return true;
}

// Byte offset of each index's key within a summary record, by index number. It has to match the
// layout written by GdbDataToBytes.
constexpr std::array<int, 5> kFieldOffset{0, 92, 96, 100, 104};

// Checks index rows as they are read, while they are still in the cache: every entry 0..n-1
// exactly once, values ascending. The values are not compared with the records, which would
// take a second pass over all of them at every opening. A bit per entry keeps the seen set
// eight times smaller than bytes would, in the first-level cache up to some 3*10^5 entries;
// n rows, none out of range, marking all n bits mean each entry once. No early exits: a damaged
// index is rare, and the loops stay short.
template <typename Row>
class TIndexCheck {
 public:
  // One word more than n / 64 leaves room for the spare bit n even when n is a multiple of 64: n =
  // 128 gets three words, the last of them for bit 128 alone.
  explicit TIndexCheck(uint32_t n) : n_(n), words_(n / 64 + 1, 0) {}

  // Takes the rows in file order, one chunk per call, and gathers the findings in the members;
  // Valid gives the verdict once the last chunk is in. Marking an entry twice goes unnoticed here,
  // but then some other bit stays clear and Valid sees that.
  void Rows(const Row* p, size_t count) {
    uint64_t* const seen = words_.data();
    const uint32_t n = n_;
    uint32_t bad = 0;
    if (IsRun(p, count)) {
      // Rows in entry order, as the identifier index mostly is: whole words at a time.
      const uint32_t first = static_cast<uint32_t>(p[0].index), end = first + static_cast<uint32_t>(count);
      // Single bits up to a word boundary, whole words from there, then single bits for the rest:
      // a run of 130 rows from 0 sets two words and then bits 128 and 129. Overwriting a word is
      // harmless, as all its bits are set anyway.
      for (uint32_t k = first; k < end;) {
        if ((k & 63) == 0 && end - k >= 64) {
          seen[k >> 6] = ~uint64_t{0};
          k += 64;
        } else {
          seen[k >> 6] |= uint64_t{1} << (k & 63);
          ++k;
        }
      }
    } else {
      // The bit comes from a table: a shift by a register count is slow on many processors.
      for (size_t r = 0; r < count; ++r) {
        const uint32_t u = static_cast<uint32_t>(p[r].index);
        const uint32_t k = u < n ? u : n;  // out of range (negative too) marks the spare bit n
        seen[k >> 6] |= kBits.v[k & 63];
      }
    }
    if (count > 0) {
      // The last row of the chunk before is compared with the first of this one; without that, a
      // descent exactly at a chunk border would be missed.
      if (have_prev_) bad |= Less(p[0], prev_);
      bad |= Descents(p, count);
      prev_ = p[count - 1];
      have_prev_ = true;
    }
    bad_ |= bad != 0;
  }
  // For n = 130 the first two words must be full and the third must equal (1 << 2) - 1 = 3:
  // entries 128 and 129 seen, spare bit 130 clear. For n = 0 the one word must be zero. Rows is
  // the number of rows in the file, so a file with too many or too few rows fails at once.
  bool Valid(size_t Rows) const {
    if (bad_ || Rows != n_) return false;
    // The last word holds entries n & ~63 .. n-1 and the spare bit n, which must be clear.
    uint64_t all = ~uint64_t{0};
    for (size_t w = 0; w < n_ / 64; ++w) all &= words_[w];
    return all == ~uint64_t{0} && words_[n_ / 64] == (uint64_t{1} << (n_ & 63)) - 1;
  }

 private:
  struct TBits {
    uint64_t v[64];
    constexpr TBits() : v() {
      for (int i = 0; i < 64; ++i) v[i] = uint64_t{1} << i;
    }
  };
  static constexpr TBits kBits{};

  // True when the rows name entries first, first+1, ... within 0..n-1. The ends are looked at
  // first, so that shuffled rows cost next to nothing here.
  bool IsRun(const Row* p, size_t count) const {
    if (count == 0) return false;
    // The sum is formed in 64 bits, so that an index near the top of the 32-bit range cannot
    // overflow and pass for a small one.
    const int64_t first = p[0].index;
    if (first < 0 || first + static_cast<int64_t>(count) > n_ || p[count - 1].index != first + static_cast<int64_t>(count) - 1)
      return false;
    // Differences are collected with XOR and OR instead of leaving at the first one, which keeps
    // the loop free of branches.
    uint32_t off = 0;
    for (size_t r = 0; r < count; ++r)
      off |= static_cast<uint32_t>(p[r].index) ^ static_cast<uint32_t>(first + static_cast<int64_t>(r));
    return off == 0;
  }
  static uint32_t Less(const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; }
  // NaN after every number; written without branches or calls.
  static uint32_t Less(const TIxLLRec& a, const TIxLLRec& b) {
    const float x = a.LLValue, y = b.LLValue;
    // A comparison with NaN is false, so x < y covers plain numbers alone; y != y holds for NaN
    // only, and the second part therefore adds the case of a number before a NaN.
    return static_cast<uint32_t>(x < y) | (static_cast<uint32_t>(y != y) & static_cast<uint32_t>(x == x));
  }
  // Nonzero when a row is less than the one before it, four rows at a time where the vector
  // unit allows (the compiler does not vectorise the strided compare by itself).
  static uint32_t Descents(const Row* p, size_t count) {
    uint32_t bad = 0;
    size_t r = 1;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    // Begins at row 1, so reading two floats back from row r stays within the rows, and goes on
    // while four whole rows are left.
    for (; r + 4 <= count; r += 4) {
      const float* f = reinterpret_cast<const float*>(p + r);
      // Keys of rows r..r+3 and of rows r-1..r+2.
      const __m128 cur = _mm_shuffle_ps(_mm_loadu_ps(f), _mm_loadu_ps(f + 4), _MM_SHUFFLE(2, 0, 2, 0));
      const __m128 prev = _mm_shuffle_ps(_mm_loadu_ps(f - 2), _mm_loadu_ps(f + 2), _MM_SHUFFLE(2, 0, 2, 0));
      // Identifiers travel through the float registers as bare bits and are compared as signed
      // integers; comparing them as floats would give a wrong order.
      if constexpr (std::is_same_v<Row, TIxItemIDRec>) {
        acc = _mm_or_si128(acc, _mm_cmplt_epi32(_mm_castps_si128(cur), _mm_castps_si128(prev)));
      } else {
        // A NaN followed by a number is a descent too, since NaN sorts last, but the plain
        // less-than misses it.
        const __m128 nanAfter = _mm_and_ps(_mm_cmpunord_ps(prev, prev), _mm_cmpord_ps(cur, cur));
        acc = _mm_or_si128(acc, _mm_castps_si128(_mm_or_ps(_mm_cmplt_ps(cur, prev), nanAfter)));
      }
    }
    bad |= static_cast<uint32_t>(_mm_movemask_epi8(acc));
#endif
    // Does the up to three rows left over by the vector loop, or the whole chunk where there is no
    // such loop.
    for (; r < count; ++r) bad |= Less(p[r], p[r - 1]);
    return bad;
  }

  uint32_t n_;
  std::vector<uint64_t> words_;
  // Once set, bad_ stays set, so a fault in an early chunk is not forgotten.
  bool bad_ = false, have_prev_ = false;
  Row prev_{};
};

// Reads an index file into Rows, checking them against n entries on the way; false when the
// file is damaged or stale (a partial row, a short read, rows that do not number the entries).
template <typename Row>
bool ReadIndex(const std::string& Name, detail::TIndexRows<Row>& Rows, uint32_t n) {
  constexpr size_t kChunkRows = 16384;  // 128 KiB: checked while in the cache
  TFileStream f(Name, fmOpenRead);
  const int64_t size = std::max<int64_t>(0, f.Size());
  const size_t total = static_cast<size_t>(size / kGdbIndexRecSize);
  // Sized by the file and not by n: surplus or missing rows are read as they are and then refused
  // by Valid.
  Rows.resize(total);
  TIndexCheck<Row> check(n);
  for (size_t r0 = 0; r0 < total; r0 += kChunkRows) {
    const size_t count = std::min(kChunkRows, total - r0);
    Row* p = Rows.data() + r0;
    const int64_t bytes = static_cast<int64_t>(count) * kGdbIndexRecSize;
    // The bytes go straight into the row array, so TIxItemIDRec and TIxLLRec must have the layout
    // of the file, key first and entry number second.
    if (f.Read(p, bytes) != bytes) {
      Rows.resize(r0);
      return false;
    }
    // On a big-endian machine the rows are decoded in place before they are checked, as the check
    // works on native values.
    if constexpr (std::endian::native == std::endian::big)
      for (size_t r = 0; r < count; ++r) {
        const auto* b = reinterpret_cast<const uint8_t*>(p + r);
        if constexpr (std::is_same_v<Row, TIxItemIDRec>) p[r] = {Get<int32_t>(b), Get<int32_t>(b + 4)};
        else p[r] = {Get<float>(b), Get<int32_t>(b + 4)};
      }
    check.Rows(p, count);
  }
  // A remainder means the file ends within a row, which counts as damage even if the whole rows
  // are in order.
  return size % kGdbIndexRecSize == 0 && check.Valid(total);
}

// Count bytes at Offset of an open file into Dest, with no file position to share between
// threads; false when the file ends first or cannot be read.
bool ReadAt(int Handle, uint8_t* Dest, int64_t Offset, int64_t Count) {
  // A read may deliver less than was asked for, so the loop goes on from where it stopped; an
  // interrupted call is repeated. One request is held to 1 GiB. A count of zero succeeds without
  // reading, which Open uses when there is nothing to split.
  while (Count > 0) {
    const ssize_t n = ::pread(Handle, Dest, static_cast<size_t>(std::min<int64_t>(Count, int64_t{1} << 30)), Offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Dest += n;
    Offset += n;
    Count -= n;
  }
  return true;
}

// Thrown inside a saver's writer when the data file ends early, so that the save is dropped.
struct TShortBlock {};

}  // namespace

// ---- record images ---------------------------------------------------------------------------

void GdbDataToBytes(const TgdbData& D, uint8_t* b) {
  // Clearing first gives the gaps in the layout, such as bytes 69 to 71 after the class and 109 to
  // 111 after the kind, a fixed value instead of stray memory. The offsets are the file format:
  // GdbDataFromBytes, kFieldOffset and IdAt depend on them.
  std::memset(b, 0, kGdbDataRecSize);
  Put<int32_t>(b + 0, D.ItemId);
  PutShortString(b + 4, 60, D.Name, ' ');
  Put<float>(b + 64, D.Altitude);
  b[68] = D.ClassFlag;
  Put<int32_t>(b + 72, D.Tag);
  Put<int32_t>(b + 76, D.BlobOffset);
  Put<double>(b + 80, D.Date);
  Put<int32_t>(b + 88, D.StateFlag);
  Put<float>(b + 92, D.LatLow);
  Put<float>(b + 96, D.LatHigh);
  Put<float>(b + 100, D.LongLow);
  Put<float>(b + 104, D.LongHigh);
  b[108] = D.ItemKind;
  Put<int32_t>(b + 112, D.NumPoints);
  b[116] = D.Closed ? 1 : 0;
}

TgdbData GdbDataFromBytes(const uint8_t* b) {
  TgdbData D;
  D.ItemId = Get<int32_t>(b + 0);
  D.Name = GetShortString(b + 4, 60);
  D.Altitude = Get<float>(b + 64);
  D.ClassFlag = b[68];
  D.Tag = Get<int32_t>(b + 72);
  D.BlobOffset = Get<int32_t>(b + 76);
  D.Date = Get<double>(b + 80);
  D.StateFlag = Get<int32_t>(b + 88);
  D.LatLow = Get<float>(b + 92);
  D.LatHigh = Get<float>(b + 96);
  D.LongLow = Get<float>(b + 100);
  D.LongHigh = Get<float>(b + 104);
  // A kind number beyond the known ones becomes gitUndefined, so that code which uses the kind as
  // an array index, as ExportDataDebug does, stays within the array.
  D.ItemKind = b[108] <= gitUndefined ? static_cast<TgdbItem>(b[108]) : gitUndefined;
  D.NumPoints = Get<int32_t>(b + 112);
  D.Closed = b[116] != 0;
  return D;
}

void GdbSystemDataToBytes(const TgdbSystemData& S, uint8_t* b) {
  std::memset(b, 0, kGdbSystemRecSize);
  Put<int32_t>(b + 0, S.HighestID);
  Put<int32_t>(b + 4, S.DBVersion);
  PutShortString(b + 8, 64, KeptText(S.Description, kDescriptionChars), 0);
  Put<int32_t>(b + 72, S.Revision);
  // The reserved bytes are carried along unchanged, so that rewriting the system record keeps what
  // they held.
  std::memcpy(b + 76, S.Reserved.data(), S.Reserved.size());
}

TgdbSystemData GdbSystemDataFromBytes(const uint8_t* b) {
  TgdbSystemData S;
  S.HighestID = Get<int32_t>(b + 0);
  S.DBVersion = Get<int32_t>(b + 4);
  S.Description = GetShortString(b + 8, 64);
  S.Revision = Get<int32_t>(b + 72);
  std::memcpy(S.Reserved.data(), b + 76, S.Reserved.size());
  return S;
}

void MetaInfoToBytes(const TMetaInfo& M, uint8_t* b) {
  // The five fields adjoin, from byte 0 to byte 1023, and PutShortString fills its field to the
  // end, so the buffer needs no clearing beforehand.
  PutShortString(b + 0, 256, M.Keywords, 0);
  PutShortString(b + 256, 128, M.Caption, 0);
  PutShortString(b + 384, 128, M.FilePath, 0);
  PutShortString(b + 512, 256, M.Descriptor, 0);
  PutShortString(b + 768, 256, M.Comment, 0);
}

TMetaInfo MetaInfoFromBytes(const uint8_t* b) {
  TMetaInfo M;
  M.Keywords = GetShortString(b + 0, 256);
  M.Caption = GetShortString(b + 256, 128);
  M.FilePath = GetShortString(b + 384, 128);
  M.Descriptor = GetShortString(b + 512, 256);
  M.Comment = GetShortString(b + 768, 256);
  return M;
}

// ---- unit functions --------------------------------------------------------------------------

TSCoords ExtractLocation(const TgdbData& D) { return {D.LatLow, D.LongLow}; }

void ClearMetaInfo(TMetaInfo& M) { M = TMetaInfo{}; }

// Besides emptying the record, stamps it with the present time; a default TgdbData would not carry
// that date.
void ClearGdbData(TgdbData& D) {
  D = TgdbData{};
  D.Date = Now();
}

// The sign becomes a letter: -12.5 is written as 12.5 degrees with S. Zero counts as north, and
// values beyond a pole are pulled back, so 95 is shown as 90 N.
std::string GeoLatitude(double Latitude, TDegreeFormat Format, int Decimals) {
  const double v = std::clamp(Latitude, -90.0, 90.0);
  return DegreeToStr(std::fabs(v), Format, Decimals) + (v < 0 ? " S" : " N");
}

// Clamps to 180 degrees instead of wrapping round: 190 is shown as 180 E and not as 170 W.
std::string GeoLongitude(double Longitude, TDegreeFormat Format, int Decimals) {
  const double v = std::clamp(Longitude, -180.0, 180.0);
  return DegreeToStr(std::fabs(v), Format, Decimals) + (v < 0 ? " W" : " E");
}

// Reads the system record without opening the database. The extension of FileName does not matter,
// as it is replaced. A file that is missing or too short for the record is reported as
// EQuorGeoDBError.
TgdbSystemData ReadSystemInformation(const std::string& FileName) {
  const std::string name = StripExtension(FileName) + ".quorgdd";
  uint8_t b[kGdbSystemRecSize];
  try {
    TFileStream f(name, fmOpenRead);
    if (f.Read(b, kGdbSystemRecSize) != kGdbSystemRecSize)
      throw EQuorGeoDBError("ReadSystemInformation: \"" + name + "\" holds no system record.");
  } catch (const EFOpenError&) {
    throw EQuorGeoDBError("ReadSystemInformation: cannot open \"" + name + "\".");
  }
  return GdbSystemDataFromBytes(b);
}

// ---- the component: lifecycle ------------------------------------------------------------------

TGeoDB::TGeoDB(TComponent* AOwner) : TComponent(AOwner) {}

TGeoDB::~TGeoDB() {
  // Under lazy writing the indexes are the one thing still unsaved; records and blocks were
  // written when they changed.
  if (lazy_write_ && !base_.empty()) {
    try {
      SaveAllIndexes();
    } catch (...) {
      // A destructor cannot report; the summary records still allow RecalcIndexes later.
    }
  }
}

// Puts the component's name before the text and throws, so the code after a call of Fail is not
// reached.
void TGeoDB::Fail(const std::string& Text) const {
  throw EQuorGeoDBError("Component \"" + Name() + "\": " + Text);
}

void TGeoDB::ReportPercent(int Percent) {
  if (OnPercentDone && perc_done_enabled_) OnPercentDone(this, Percent);
}

// The old database is closed before the new one is tried. If Open then throws while reading the
// files, no database is open, because base_ is set only after that.
void TGeoDB::SetDBName(const std::string& Value) {
  Close();
  if (!Value.empty()) Open(Value);
}

void TGeoDB::Close() {
  // Must come before base_ is cleared, because SaveIndex does nothing without a base name. If
  // saving throws, the database stays open with its indexes in memory.
  if (!base_.empty() && lazy_write_) SaveAllIndexes();
  lazy_write_ = false;
  sys_ = TgdbSystemData{};
  base_.clear();
  for (auto& n : index_files_) n.clear();
  data_rec_file_.clear();
  data_file_.clear();
  recs_.clear();
  // clear alone would keep the memory of a large database reserved.
  recs_.shrink_to_fit();
  ix_id_.clear();
  for (auto& ix : ix_ll_) ix.clear();
  rec_stream_.reset();
  data_stream_.reset();
  writable_ = false;
}

void TGeoDB::Open(const std::string& Name) {
  const std::string base = StripExtension(Name);
  std::array<std::string, 5> ixNames;
  for (int i = 0; i < 5; ++i) ixNames[i] = base + kIndexExt[i];
  const std::string recName = base + ".quorgds", dataName = base + ".quorgdd";
  // A missing index is created empty. With no records that is already a valid index; otherwise it
  // fails the check below and is rebuilt from the records.
  for (int i : {1, 2, 3, 4, 0}) OpenOrCreate(ixNames[i]);
  OpenOrCreate(recName);
  // Remembered because a new data file needs its system record written and its highest identifier
  // worked out from the records.
  const bool dataCreated = OpenOrCreate(dataName);

  // Read everything first; the component takes it over only once all of it is sound. The
  // indexes are checked against the number of summary records as they come in.
  TFileStream recStream(recName, fmOpenRead);
  // Counts whole records, so a partial one at the end of the file is ignored. The upper limit
  // keeps the size of the record image within a signed 32-bit number.
  const int64_t numRecs = std::min<int64_t>(std::max<int64_t>(0, recStream.Size()) / kGdbDataRecSize,
                                            std::numeric_limits<int32_t>::max() / kGdbDataRecSize);
  const int64_t recBytes = numRecs * kGdbDataRecSize;
  decltype(recs_) records(static_cast<size_t>(recBytes));
  // Both threads may run this at once: they fill separate parts of the image, and ReadAt moves no
  // common file position.
  const auto readPart = [&](int64_t From, int64_t To) {
    return ReadAt(recStream.Handle(), records.data() + From, From, To - From);
  };
  // The records are most of the bytes: in a large database a second thread reads the first
  // two thirds of them while this one reads and checks the indexes, then reads the rest.
  // Declared after what it uses, the future waits for its read before those go, also when an
  // index read throws.
  const int64_t split = recBytes >= kParallelRecordBytes ? recBytes / 3 * 2 : 0;
  std::future<bool> headRead;
  if (split > 0) {
    try {
      headRead = std::async(std::launch::async, readPart, 0, split);
    } catch (const std::system_error&) {
      // No thread to be had: this one reads it all.
    }
  }
  detail::TIndexRows<TIxItemIDRec> ixId;
  std::array<detail::TIndexRows<TIxLLRec>, 4> ixLL;
  std::array<bool, 5> valid{};
  // The result is noted and not acted upon yet, since a rebuild needs the records, which may still
  // be arriving.
  valid[0] = ReadIndex(ixNames[0], ixId, static_cast<uint32_t>(numRecs));
  for (int i = 1; i < 5; ++i) valid[i] = ReadIndex(ixNames[i], ixLL[i - 1], static_cast<uint32_t>(numRecs));
  // Without a split this reads all records, and the head part is then empty and succeeds at once.
  // If the thread could not be started, the next line reads the head here.
  const bool tail = readPart(split, recBytes);
  const bool head = headRead.valid() ? headRead.get() : readPart(0, split);
  if (!head || !tail) Fail("cannot read the summary records of \"" + recName + "\".");
  TgdbSystemData sys;
  uint8_t sysBytes[kGdbSystemRecSize];
  // A new data file begins with a default system record; blocks are appended behind it, so it has
  // to be there before the first one.
  if (dataCreated) {
    GdbSystemDataToBytes(sys, sysBytes);
    TFileStream(dataName, fmOpenWrite).WriteBuffer(sysBytes, kGdbSystemRecSize);
  } else {
    if (TFileStream(dataName, fmOpenRead).Read(sysBytes, kGdbSystemRecSize) != kGdbSystemRecSize)
      Fail("cannot read the system record of \"" + dataName + "\".");
    sys = GdbSystemDataFromBytes(sysBytes);
  }

  // Keep the files open for the many small writes; a read-only database still reads.
  writable_ = true;
  // Either both files are open for writing or both are reopened for reading, so that writable_
  // speaks for the pair. The writing methods ask it before they touch a file.
  try {
    rec_stream_ = std::make_unique<TFileStream>(recName, fmOpenReadWrite);
    data_stream_ = std::make_unique<TFileStream>(dataName, fmOpenReadWrite);
  } catch (const EFOpenError&) {
    writable_ = false;
    rec_stream_ = std::make_unique<TFileStream>(recName, fmOpenRead);
    data_stream_ = std::make_unique<TFileStream>(dataName, fmOpenRead);
  }

  base_ = base;
  index_files_ = ixNames;
  data_rec_file_ = recName;
  data_file_ = dataName;
  recs_ = std::move(records);
  ix_id_ = std::move(ixId);
  ix_ll_ = std::move(ixLL);
  sys_ = sys;
  // A stale or damaged index would send lookups past the entries: rebuild it from the records.
  for (int w = 0; w < 5; ++w) {
    if (valid[w]) continue;
    // Has to wait until recs_ holds the new records, from which the keys are taken, and until
    // base_ and the file names are set, which SaveIndex needs.
    RebuildIndex(w);
    try {
      SaveIndex(w);
    } catch (const Exception&) {
      // A read-only database keeps the rebuilt index in memory.
    }
  }
  // Identifiers stay unique even when the data file was lost (a new one starts from 0): the
  // records say which are in use.
  if (dataCreated)
    for (int e = 0; e < NumEntries(); ++e) sys_.HighestID = std::max(sys_.HighestID, IdAt(e));
  // The identifier index ascends, so its last row holds the largest identifier. This covers a
  // system record that lags behind the summary records; the next entry then gets a number above
  // those in use.
  if (!ix_id_.empty()) sys_.HighestID = std::max(sys_.HighestID, ix_id_.back().ItemID);
}

// Fills index w with one row per record and sorts it. Equal keys are ordered by entry position, so
// the same records give the same index each time, which std::sort alone would not promise.
void TGeoDB::RebuildIndex(int w) {
  const int32_t n = NumEntries();
  if (w == 0) {
    ix_id_.resize(n);
    for (int32_t i = 0; i < n; ++i) ix_id_[i] = {IdAt(i), i};
    std::sort(ix_id_.data(), ix_id_.data() + n, [](const TIxItemIDRec& a, const TIxItemIDRec& b) {
      return a.ItemID != b.ItemID ? a.ItemID < b.ItemID : a.index < b.index;
    });
    return;
  }
  auto& ix = ix_ll_[w - 1];
  ix.resize(n);
  for (int32_t i = 0; i < n; ++i) ix[i] = {FieldAt(i, w), i};
  std::sort(ix.data(), ix.data() + n, [](const TIxLLRec& a, const TIxLLRec& b) {
    // LLLess is asked in both directions before falling back on the position; plain < would give
    // no consistent order once a NaN is among the values, and std::sort must have one.
    if (LLLess(a.LLValue, b.LLValue)) return true;
    if (LLLess(b.LLValue, a.LLValue)) return false;
    return a.index < b.index;
  });
}

void TGeoDB::RecalcIndexes() {
  if (base_.empty()) return;
  for (int w = 0; w < 5; ++w) RebuildIndex(w);
  // Under lazy writing the rebuilt indexes stay in memory until the database is closed or lazy
  // writing is turned off.
  if (!lazy_write_) SaveAllIndexes();
}

void TGeoDB::SetLazyWrite(bool Value) {
  if (Value == lazy_write_) return;
  lazy_write_ = Value;
  // Turning lazy writing off saves at once what was put off until then.
  if (!Value) SaveAllIndexes();
}

void TGeoDB::SaveIndex(int IndexNumber) {
  if (base_.empty() || IndexNumber < 0 || IndexNumber > 4) return;
  // Saving turns the rings back, so that the lookups after it search a plain array.
  const auto save = [&](auto& Index) {
    using Row = typename std::remove_reference_t<decltype(Index)>::value_type;
    const size_t rows = Index.size();
    // Data is asked for only when there are rows; an empty index is saved as an empty file.
    const Row* p = rows > 0 ? Index.data() : nullptr;
    std::vector<uint8_t> swapped;
    const void* bytes = p;
    // The swapped bytes go into a copy, because the rows in memory are still needed in native
    // order.
    if constexpr (std::endian::native == std::endian::big) {
      swapped.resize(rows * kGdbIndexRecSize);
      for (size_t r = 0; r < rows; ++r) {
        uint8_t* q = swapped.data() + r * kGdbIndexRecSize;
        if constexpr (std::is_same_v<Row, TIxItemIDRec>) Put<int32_t>(q, p[r].ItemID);
        else Put<float>(q, p[r].LLValue);
        Put<int32_t>(q + 4, p[r].index);
      }
      bytes = swapped.data();
    }
    // Written through SaveFileSafely and not over the old file directly, as the whole index is
    // replaced at each save.
    SaveFileSafely(index_files_[IndexNumber], [&](TStream& S) {
      if (rows > 0) S.WriteBuffer(bytes, static_cast<int64_t>(rows * kGdbIndexRecSize));
    });
  };
  if (IndexNumber == 0) save(ix_id_);
  else save(ix_ll_[IndexNumber - 1]);
}

void TGeoDB::SaveAllIndexes() {
  for (int i = 0; i < 5; ++i) SaveIndex(i);
}

// ---- system record and description -------------------------------------------------------------

void TGeoDB::WriteSystemRecord(const char* Operation) {
  uint8_t b[kGdbSystemRecSize];
  GdbSystemDataToBytes(sys_, b);
  // Writes at offset 0 with pwrite, so the position of data_stream_, which appending and reading
  // blocks rely on, is not moved. A read-only database or a short write ends in an exception that
  // names the operation.
  if (!writable_ || ::pwrite(data_stream_->Handle(), b, kGdbSystemRecSize, 0) != kGdbSystemRecSize)
    Fail(std::string(Operation) + ": cannot open database.");
}

void TGeoDB::SetDescription(const std::string& Value) {
  if (base_.empty()) return;
  sys_.Description = KeptText(Value, kDescriptionChars);
  WriteSystemRecord("SetDescription");
}

void TGeoDB::SetRevision(int Value) {
  if (base_.empty()) return;
  sys_.Revision = Value;
  WriteSystemRecord("SetRevision");
}

// ---- indexed properties ------------------------------------------------------------------------

int TGeoDB::EntryOf(int ix) const { return std::clamp(ix, 1, std::max(1, NumEntries())) - 1; }

// A number out of range is drawn to the nearest entry: with five entries, 0 gives the first and 9
// the fifth. Without entries a default record is returned.
TgdbData TGeoDB::Data(int ix) const {
  if (recs_.empty()) return TgdbData{};
  return Rec(EntryOf(ix));
}

// Here ix is the row in sorted order and not an entry number. The row is copied, so raising its
// index to the caller's counting from 1 leaves the stored row alone.
TIxItemIDRec TGeoDB::IxItemID(int ix) const {
  if (ix_id_.empty() || recs_.empty()) return {};
  TIxItemIDRec r = ix_id_[std::min<size_t>(EntryOf(ix), ix_id_.size() - 1)];
  ++r.index;
  return r;
}

// Makes the same accessor for a coordinate index. W is the place in ix_ll_, from 0 to 3, and thus
// one less than the index number used for files and rebuilding.
#define QUOR_GEODB_LL_ROW(Fn, W)                  \
  TIxLLRec TGeoDB::Fn(int ix) const {             \
    if (ix_ll_[W].empty() || recs_.empty()) return {}; \
    TIxLLRec r = ix_ll_[W][std::min<size_t>(EntryOf(ix), ix_ll_[W].size() - 1)]; \
    ++r.index;                                    \
    return r;                                     \
  }
QUOR_GEODB_LL_ROW(IxLatLow, 0)
QUOR_GEODB_LL_ROW(IxLatHigh, 1)
QUOR_GEODB_LL_ROW(IxLongLow, 2)
QUOR_GEODB_LL_ROW(IxLongHigh, 3)
#undef QUOR_GEODB_LL_ROW

// ---- sorted indexes ----------------------------------------------------------------------------

namespace {

// The binary search shared by insertion and lookup over rows 0..High: the row it ends on,
// one further when Value is greater than that row's. Rows that compare equal, or a NaN, make
// the row depend on the exact steps, so every caller takes these.
template <typename Array, typename Key, typename Row>
size_t SearchRow(const Array& Index, size_t Rows, Key Value, Key (*KeyOf)(const Row&)) {
  // Trace for keys 10, 20, 30, 40 and Value 25: mid 1 (20) moves lo to 2, mid 2 (30) moves hi to
  // 1, the loop ends and the result is 2, where 25 belongs. Value 50 ends on row 3 and gives 4,
  // one past the end; Value 5 gives 0. No rows give 0 as well.
  if (Rows == 0) return 0;
  size_t lo = 0, hi = Rows - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const Key k = KeyOf(Index[mid]);
    if (Value > k) {
      lo = mid + 1;
    } else if (Value < k) {
      // The indexes are unsigned: taking 1 from 0 would wrap round to a huge number and the loop
      // would read far outside the rows.
      if (mid == 0) break;
      hi = mid - 1;
    } else {
      // Reached on an equal key, and also at once when either side is NaN, because both
      // comparisons are then false.
      break;
    }
  }
  return mid + (Value > KeyOf(Index[mid]) ? 1 : 0);
}

// An index searches its plain array when its rings are unturned, as after opening or saving.
template <typename Key, typename Row>
size_t SearchRow(const detail::TIndexRows<Row>& Index, size_t Rows, Key Value, Key (*KeyOf)(const Row&)) {
  if (const Row* flat = Index.Flat()) return SearchRow(flat, Rows, Value, KeyOf);
  // The three template arguments are spelled out to choose the general version above; a plain call
  // could come back to this overload without end.
  return SearchRow<detail::TIndexRows<Row>, Key, Row>(Index, Rows, Value, KeyOf);
}

// SearchRow gets its key through a function such as this, so one search serves both kinds of row.
float LLKey(const TIxLLRec& r) { return r.LLValue; }
int32_t IDKey(const TIxItemIDRec& r) { return r.ItemID; }

}  // namespace

// Expects an array whose last slot is free, since its content is lost. For 10, 20, 30 and a free
// slot, the value 25 goes to place 2, 30 moves to the end and the array stays sorted.
void TGeoDB::SortIxInto(TIxLLRecArray& Index, TIxLLRec Row) {
  if (Index.empty()) return;
  const size_t high = Index.size() - 1;
  const size_t pos = SearchRow(Index, high, Row.LLValue, &LLKey);
  // Source and target overlap, with the target further on, so the rows have to be moved from the
  // back.
  std::move_backward(Index.begin() + pos, Index.begin() + high, Index.end());
  Index[pos] = Row;
}

// The same for the identifier index: the last slot must be free and is not part of the search.
void TGeoDB::SortIxItemIDInto(TIxItemIDRecArray& Index, TIxItemIDRec Row) {
  if (Index.empty()) return;
  const size_t high = Index.size() - 1;
  const size_t pos = SearchRow(Index, high, Row.ItemID, &IDKey);
  std::move_backward(Index.begin() + pos, Index.begin() + high, Index.end());
  Index[pos] = Row;
}

// The rows go where SortIxInto and SortIxItemIDInto would put them.
void TGeoDB::InsertIntoIndex(int DBEntry, const TgdbData& D) {
  // Rows hold the position counted from 0. The entry gets one row in each of the five indexes,
  // with keys taken from D, so D has to equal the stored record.
  const int32_t e = DBEntry - 1;
  ix_id_.insert(SearchRow(ix_id_, ix_id_.size(), D.ItemId, &IDKey), {D.ItemId, e});
  const float v[4] = {D.LatLow, D.LatHigh, D.LongLow, D.LongHigh};
  for (int w = 0; w < 4; ++w)
    ix_ll_[w].insert(SearchRow(ix_ll_[w], ix_ll_[w].size(), v[w], &LLKey), {v[w], e});
}

// Looks through the rows for the entry number instead of searching by key, because callers have
// overwritten the record by then and its old key is gone. The numbers in the other rows are left
// as they are.
void TGeoDB::RemoveIndexEntries(int DBEntry) {
  // An index without the entry (it cannot be, once checked on opening) gives up its last row,
  // so that the rows still number the entries.
  const auto remove = [&](auto& Index) {
    if (Index.empty()) return;
    for (size_t r = 0; r < Index.size(); ++r)
      if (Index[r].index + 1 == DBEntry) {
        Index.erase(r);
        return;
      }
    Index.erase(Index.size() - 1);
  };
  remove(ix_id_);
  for (auto& ix : ix_ll_) remove(ix);
}

// Returns a row number for IxItemID, counted from 1, and not an entry number. If ItemID is greater
// than all stored ones, the result is one more than the number of rows.
int TGeoDB::GetClosestItemIDIx(int ItemID) const {
  return static_cast<int>(SearchRow(ix_id_, ix_id_.size(), ItemID, &IDKey)) + 1;
}

// Coordinates are compared as they are stored, in single precision, so that a value put in is
// found again.
int TGeoDB::GetClosestLatLowIx(double Lat) const {
  return static_cast<int>(SearchRow(ix_ll_[0], ix_ll_[0].size(), static_cast<float>(Lat), &LLKey)) + 1;
}
int TGeoDB::GetClosestLatHighIx(double Lat) const {
  return static_cast<int>(SearchRow(ix_ll_[1], ix_ll_[1].size(), static_cast<float>(Lat), &LLKey)) + 1;
}
int TGeoDB::GetClosestLongLowIx(double Long) const {
  return static_cast<int>(SearchRow(ix_ll_[2], ix_ll_[2].size(), static_cast<float>(Long), &LLKey)) + 1;
}
int TGeoDB::GetClosestLongHighIx(double Long) const {
  return static_cast<int>(SearchRow(ix_ll_[3], ix_ll_[3].size(), static_cast<float>(Long), &LLKey)) + 1;
}

// Unlike the closest-row lookups this wants an exact match and returns the entry number, or 0 if
// there is none. The first test is needed because the search may end one row past the last.
int TGeoDB::SearchForItemID(int ItemID) const {
  const size_t row = SearchRow(ix_id_, ix_id_.size(), ItemID, &IDKey);
  if (row >= ix_id_.size() || ix_id_[row].ItemID != ItemID) return 0;
  return ix_id_[row].index + 1;
}

// ---- adding and replacing ----------------------------------------------------------------------

TgdbData TGeoDB::BuildRecord(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                             TDateTime Date, int StateFlag, float LatLow, float LatHigh,
                             float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                             int UserTag, TgdbItem ItemKind) const {
  TgdbData r;
  r.Name = KeptText(Name, kNameChars);
  r.Altitude = Altitude;
  r.ClassFlag = ClassNumber;
  r.Tag = UserTag;
  // Marks the entry as having no block; WriteBlock replaces it for polygons and BLOBs. ItemId is
  // left for the caller, as AddData takes a new one and ReplaceData keeps the old.
  r.BlobOffset = -1;
  r.Date = Date;
  r.StateFlag = StateFlag;
  r.ItemKind = ItemKind;
  if (IsPolygonKind(ItemKind)) {
    // For polygon kinds the limits passed in are ignored and the box is taken from the points. It
    // starts inside out, so the first point sets all four sides: (47, 15) and (48, 16.5) give
    // latitudes 47 to 48 and longitudes 15 to 16.5. Without points it stays at 90 to -90 and 180
    // to -180. A NaN coordinate does not alter the box, since its comparisons fail.
    r.LatLow = 90;
    r.LatHigh = -90;
    r.LongLow = 180;
    r.LongHigh = -180;
    for (const TSCoords& p : Polygon) {
      r.LatLow = std::min(r.LatLow, p.Latit);
      r.LatHigh = std::max(r.LatHigh, p.Latit);
      r.LongLow = std::min(r.LongLow, p.Longit);
      r.LongHigh = std::max(r.LongHigh, p.Longit);
    }
    r.Closed = ClosedLine;
  } else {
    r.LatLow = LatLow;
    r.LatHigh = LatHigh;
    r.LongLow = LongLow;
    r.LongHigh = LongHigh;
  }
  return r;
}

// Appends the entry's block at the end of the data file, setting BlobOffset and NumPoints.
void TGeoDB::WriteBlock(const char* Operation, TgdbData& Rec, const TgdbPolygon& Polygon,
                        const TMetaInfo& MInfo, const void* PBLOBData, int64_t SizeOfBLOB,
                        TStream* Source) {
  // Towns and undefined items have no block, and their BlobOffset stays at -1.
  if (!IsPolygonKind(Rec.ItemKind) && Rec.ItemKind != gitBLOB) return;
  // The seek finds the offset of the new block and also places the stream for the writes that
  // follow. The offset is 32 bits wide, so a block may start at the limit at the latest, though it
  // may reach beyond it.
  const int64_t end = data_stream_->Seek(0, soEnd);
  if (end > kMaxBlobOffset)
    Fail(std::string(Operation) + ": data file has reached 2 GiB, no block can be added.");
  Rec.BlobOffset = static_cast<int32_t>(end);
  if (IsPolygonKind(Rec.ItemKind)) {
    const size_t n = Polygon.size();
    // A point takes 8 bytes, latitude first, both as little-endian floats; RetrievePolygon and
    // BlockInside count on this size.
    std::vector<uint8_t> bytes(n * 8);
    for (size_t j = 0; j < n; ++j) {
      Put<float>(bytes.data() + j * 8, Polygon[j].Latit);
      Put<float>(bytes.data() + j * 8 + 4, Polygon[j].Longit);
    }
    if (!bytes.empty()) data_stream_->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    Rec.NumPoints = static_cast<int32_t>(n);
    // Asked once before the loop, so that a long polygon is not walked through when nobody
    // listens.
    if (OnPercentDone && perc_done_enabled_)
      for (size_t j = 0; j < n; ++j) ReportPercent(static_cast<int>(Round(j * 100.0L / n)));
    return;
  }
  TMetaInfo meta = MInfo;
  meta.FilePath = KeptText(meta.FilePath, kFilePathChars);
  uint8_t m[kGdbMetaInfoSize];
  MetaInfoToBytes(meta, m);
  // A BLOB block is the fixed-size meta information followed by the content. The fixed size lets
  // UpdateMetaInfo overwrite it in place later.
  data_stream_->WriteBuffer(m, kGdbMetaInfoSize);
  std::vector<uint8_t> buf(kCopyBlock);
  int64_t copied = 0;
  if (Source != nullptr) {
    const int64_t total = Source->Size();
    for (int64_t k = 1;; ++k) {
      const int64_t n = Source->Read(buf.data(), kCopyBlock);
      if (n <= 0) break;
      data_stream_->WriteBuffer(buf.data(), n);
      // The size is counted from the bytes really read and not taken from the stream's Size, so
      // the record describes what is in the file.
      copied += n;
      if (total > 0) ReportPercent(static_cast<int>(Round(k * kCopyBlock * 100.0L / total)));
      if (n < kCopyBlock) break;
    }
  } else {
    const auto* p = static_cast<const uint8_t*>(PBLOBData);
    // Copies from memory in the same steps: 40000 bytes go as 16384, 16384 and 7232, with 41 and
    // 82 percent reported after the two full ones. A size of zero writes nothing, so a null
    // pointer is not touched.
    for (int64_t k = 1; copied < SizeOfBLOB; ++k) {
      const int64_t n = std::min<int64_t>(kCopyBlock, SizeOfBLOB - copied);
      data_stream_->WriteBuffer(p + copied, n);
      copied += n;
      if (n == kCopyBlock) ReportPercent(static_cast<int>(Round(k * kCopyBlock * 100.0L / SizeOfBLOB)));
    }
  }
  // For a BLOB, NumPoints holds the number of content bytes, without the meta information; for a
  // polygon it is the number of points.
  Rec.NumPoints = static_cast<int32_t>(std::min<int64_t>(copied, std::numeric_limits<int32_t>::max()));
}

int TGeoDB::AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                    TDateTime Date, int StateFlag, float LatLow, float LatHigh, float LongLow,
                    float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
                    TgdbItem ItemKind, const TMetaInfo& MInfo, const void* PBLOBData,
                    int64_t SizeOfBLOB, bool FromFile) {
  // Without an open database nothing happens and -1 is returned, while a stored entry returns its
  // number from 1 on.
  if (base_.empty()) return -1;
  ReportPercent(0);
  TgdbData rec = BuildRecord(Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow,
                             LongHigh, Altitude, ClassNumber, UserTag, ItemKind);
  // The source and the room for a block are settled before anything is written.
  std::unique_ptr<TFileStream> source;
  if (ItemKind == gitBLOB && FromFile) {
    // A BLOB read from a file takes the date of that file instead of the Date passed in. The path
    // comes from MInfo.FilePath, which the calling overloads set for this.
    if (FileExists(MInfo.FilePath)) rec.Date = FileAge(MInfo.FilePath);
    source = std::make_unique<TFileStream>(MInfo.FilePath, fmOpenRead);
  }
  // WriteBlock makes the same test, but by then an identifier would have been used up. A read-only
  // database passes here and is refused by WriteSystemRecord.
  if ((ItemKind == gitBLOB || IsPolygonKind(ItemKind)) && writable_ &&
      data_stream_->Seek(0, soEnd) > kMaxBlobOffset)
    Fail("AddData: data file has reached 2 GiB, no block can be added.");
  // The size field holds 32 bits.
  if (ItemKind == gitBLOB && (source ? source->Size() : SizeOfBLOB) > std::numeric_limits<int32_t>::max())
    Fail("AddData: BLOB larger than 2 GiB.");

  // A damaged system record may hold the last identifier there is.
  if (sys_.HighestID == std::numeric_limits<int32_t>::max()) Fail("AddData: no item identifier left.");
  ++sys_.HighestID;
  try {
    // The raised identifier is on disk before anything uses it, so a failure further on may leave
    // a gap in the numbers but does not hand one out twice. If this write itself fails, the count
    // is taken back.
    WriteSystemRecord("AddData");
  } catch (...) {
    --sys_.HighestID;
    throw;
  }
  rec.ItemId = sys_.HighestID;
  // The block is written before the summary record that points to it. If the record then fails,
  // the data file merely has unused bytes at its end, which GarbageCollection drops.
  WriteBlock("AddData", rec, Polygon, MInfo, PBLOBData, SizeOfBLOB, source.get());

  const int n = NumEntries() + 1;
  // The image grows first, since WriteDataRecord writes from it; if the write fails it is cut
  // back, so memory does not list an entry the file lacks.
  recs_.resize(recs_.size() + kGdbDataRecSize);
  SetRec(n - 1, rec);
  try {
    WriteDataRecord(n - 1);
  } catch (...) {
    recs_.resize(recs_.size() - kGdbDataRecSize);
    throw;
  }
  // The indexes follow last, when the record is stored. Should saving them fail, they can be
  // rebuilt from the records.
  InsertIntoIndex(n, rec);
  if (!lazy_write_) SaveAllIndexes();
  ReportPercent(100);
  return n;
}

// The stored bytes of record Position written in place, in one call.
void TGeoDB::WriteDataRecord(int Position) {
  // Multiplied in 64 bits and used twice, as the place in the memory image and in the file, since
  // the two have the same layout.
  const int64_t at = int64_t{Position} * kGdbDataRecSize;
  if (!writable_ || ::pwrite(rec_stream_->Handle(), recs_.data() + at, kGdbDataRecSize, at) !=
                        kGdbDataRecSize)
    throw EWriteError("Stream write error");
}

// Decodes the record anew from its stored bytes at each call. The result is a copy; a change takes
// effect only through SetRec and WriteDataRecord.
TgdbData TGeoDB::Rec(int Position) const {
  return GdbDataFromBytes(recs_.data() + static_cast<size_t>(Position) * kGdbDataRecSize);
}

void TGeoDB::SetRec(int Position, const TgdbData& R) {
  GdbDataToBytes(R, recs_.data() + static_cast<size_t>(Position) * kGdbDataRecSize);
}

// Reads the identifier alone from the start of the record, which spares a rebuild the conversion
// of names it has no use for.
int32_t TGeoDB::IdAt(int Position) const {
  return Get<int32_t>(recs_.data() + static_cast<size_t>(Position) * kGdbDataRecSize);
}

// Which is an index number from 1 to 4. Number 0 is the identifier, an integer, and has to be read
// with IdAt.
float TGeoDB::FieldAt(int Position, int Which) const {
  return Get<float>(recs_.data() + static_cast<size_t>(Position) * kGdbDataRecSize + kFieldOffset[Which]);
}

void TGeoDB::ReplaceData(int DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon,
                         bool ClosedLine, TDateTime Date, int StateFlag, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, float Altitude,
                         uint8_t ClassNumber, int UserTag, TgdbItem ItemKind,
                         const TMetaInfo& MInfo, const void* PBLOBData, int64_t SizeOfBLOB,
                         bool FromFile) {
  // An entry number out of range is passed over silently, in contrast to a read-only database,
  // which raises an error further down.
  if (base_.empty() || DBEntry < 1 || DBEntry > NumEntries()) return;
  ReportPercent(0);
  TgdbData rec = BuildRecord(Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow,
                             LongHigh, Altitude, ClassNumber, UserTag, ItemKind);
  // The entry keeps its identifier, so references to it by identifier remain good after the
  // replacement.
  rec.ItemId = IdAt(DBEntry - 1);
  std::unique_ptr<TFileStream> source;
  if (ItemKind == gitBLOB && FromFile) {
    if (FileExists(MInfo.FilePath)) rec.Date = FileAge(MInfo.FilePath);
    source = std::make_unique<TFileStream>(MInfo.FilePath, fmOpenRead);
  }
  if (ItemKind == gitBLOB && (source ? source->Size() : SizeOfBLOB) > std::numeric_limits<int32_t>::max())
    Fail("ReplaceData: BLOB larger than 2 GiB.");
  if (!writable_) Fail("ReplaceData: cannot open database.");
  // The new block is appended even if it is smaller than the old one. The old block stays in the
  // file as unused bytes until GarbageCollection runs.
  WriteBlock("ReplaceData", rec, Polygon, MInfo, PBLOBData, SizeOfBLOB, source.get());
  SetRec(DBEntry - 1, rec);
  WriteDataRecord(DBEntry - 1);
  // The old rows go before the new ones come; otherwise the entry would stand twice in an index,
  // once under its former key. Both are needed because the coordinates may have changed.
  RemoveIndexEntries(DBEntry);
  InsertIntoIndex(DBEntry, rec);
  if (!lazy_write_) SaveAllIndexes();
  ReportPercent(100);
}

// ---- the typed add and replace operations ------------------------------------------------------

int TGeoDB::AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                      TDateTime Date, int StateFlag, float LatLow, float LatHigh, float LongLow,
                      float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag) {
  // The typed operations fix the kind and what goes with it and leave the work to AddData. The
  // limits are passed on here, but BuildRecord replaces them by the box around the points.
  return AddData(Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitBorder, {}, nullptr, 0, false);
}

int TGeoDB::AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                    TDateTime Date, int StateFlag, float LatLow, float LatHigh, float LongLow,
                    float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag) {
  return AddData(Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitCity, {}, nullptr, 0, false);
}

int TGeoDB::AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int UserTag) {
  // A lake is stored as a closed line without asking the caller; rivers, roads and routes are
  // stored as open ones.
  return AddData(Name, Polygon, true, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitLake, {}, nullptr, 0, false);
}

int TGeoDB::AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                     int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int UserTag) {
  return AddData(Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitRiver, {}, nullptr, 0, false);
}

int TGeoDB::AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int UserTag) {
  return AddData(Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitRoad, {}, nullptr, 0, false);
}

int TGeoDB::AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                     int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int UserTag) {
  return AddData(Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, gitRoute, {}, nullptr, 0, false);
}

int TGeoDB::AddTown(const TgdbName& Name, TDateTime Date, int StateFlag, TSCoords Location,
                    float Altitude, uint8_t ClassNumber, int UserTag) {
  // A town is a box without extent: low and high limits are both the location, so ExtractLocation,
  // which takes the low ones, gives it back.
  return AddData(Name, {}, false, Date, StateFlag, Location.Latit, Location.Latit,
                 Location.Longit, Location.Longit, Altitude, ClassNumber, UserTag, gitTown, {},
                 nullptr, 0, false);
}

int TGeoDB::AddBLOB(const std::string& Name, TDateTime Date, int StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo,
                    const void* PBLOBData, int SizeOfBLOBData) {
  // A null pointer or a negative size becomes an empty BLOB, which still stores its meta
  // information.
  return AddData(Name, {}, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude,
                 ClassNumber, UserTag, gitBLOB, MInfo, PBLOBData,
                 PBLOBData != nullptr ? std::max(0, SizeOfBLOBData) : 0, false);
}

int TGeoDB::AddBLOB(const std::string& Name, TDateTime Date, int StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo,
                    TMemoryStream& Data) {
  return AddData(Name, {}, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh, Altitude,
                 ClassNumber, UserTag, gitBLOB, MInfo, Data.Memory(), Data.Size(), false);
}

int TGeoDB::AddBLOB(const std::string& FileName, TDateTime Date, int StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo) {
  // The file name serves both as the source and, without its path, as the name of the entry.
  return AddBLOB(FileName, FileName, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                 Altitude, ClassNumber, UserTag, MInfo);
}

int TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB, TDateTime Date,
                    int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float Altitude, uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo) {
  TMetaInfo meta = MInfo;
  // Overrides a path given in MInfo, because AddData opens its source by this field.
  meta.FilePath = FileName;
  return AddData(StripPath(FNameInDB), {}, false, Date, StateFlag, LatLow, LatHigh, LongLow,
                 LongHigh, Altitude, ClassNumber, UserTag, gitBLOB, meta, nullptr, 0, true);
}

int TGeoDB::AddBLOB(const std::string& FileName, const std::string& FNameInDB,
                    const std::string& OrgFilePath, TDateTime Date, int StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo) {
  // The block is first stored with the path that was read from, and then the original path is
  // written over it. This works in place because the meta information has a fixed size.
  const int n = AddBLOB(FileName, FNameInDB, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
                        Altitude, ClassNumber, UserTag, MInfo);
  TMetaInfo meta;
  // Without an open database n is -1 and there is nothing to update.
  if (n > 0 && GetMetaInfo(n, meta)) {
    meta.FilePath = KeptText(OrgFilePath, kFilePathChars);
    UpdateMetaInfo(n, meta);
  }
  return n;
}

void TGeoDB::ReplaceBorder(int DBEntry, const TgdbName& Name, bool ClosedLine, TDateTime Date,
                           int StateFlag, float LatLow, float LatHigh, float LongLow,
                           float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
                           const TgdbPolygon& Polygon) {
  // The replace operations mirror the add operations: same kinds, same closed or open lines, with
  // ReplaceData doing the work. The kind may differ from what the entry was before.
  ReplaceData(DBEntry, Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, ClassNumber, UserTag, gitBorder, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceCity(int DBEntry, const TgdbName& Name, bool ClosedLine, TDateTime Date,
                         int StateFlag, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
                         const TgdbPolygon& Polygon) {
  ReplaceData(DBEntry, Name, Polygon, ClosedLine, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, ClassNumber, UserTag, gitCity, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceLake(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, uint8_t ClassNumber, int UserTag,
                         const TgdbPolygon& Polygon) {
  ReplaceData(DBEntry, Name, Polygon, true, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitLake, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceRiver(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                          float LatLow, float LatHigh, float LongLow, float LongHigh,
                          float Altitude, uint8_t ClassNumber, int UserTag,
                          const TgdbPolygon& Polygon) {
  ReplaceData(DBEntry, Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitRiver, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceRoad(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, uint8_t ClassNumber, int UserTag,
                         const TgdbPolygon& Polygon) {
  ReplaceData(DBEntry, Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitRoad, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceRoute(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                          float LatLow, float LatHigh, float LongLow, float LongHigh,
                          float Altitude, uint8_t ClassNumber, int UserTag,
                          const TgdbPolygon& Polygon) {
  ReplaceData(DBEntry, Name, Polygon, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitRoute, {}, nullptr, 0, false);
}

void TGeoDB::ReplaceTown(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                         TSCoords Location, float Altitude, uint8_t ClassNumber, int UserTag) {
  // As in AddTown, the location fills both ends of the limits. An entry that had a block loses its
  // reference to it, as a town has none.
  ReplaceData(DBEntry, Name, {}, false, Date, StateFlag, Location.Latit, Location.Latit,
              Location.Longit, Location.Longit, Altitude, ClassNumber, UserTag, gitTown, {},
              nullptr, 0, false);
}

void TGeoDB::ReplaceBLOB(int DBEntry, const std::string& Name, TDateTime Date, int StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo,
                         const void* PBLOBData, int SizeOfBLOBData) {
  // Null data and negative sizes are treated as in AddBLOB and give an empty BLOB.
  ReplaceData(DBEntry, Name, {}, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitBLOB, MInfo, PBLOBData,
              PBLOBData != nullptr ? std::max(0, SizeOfBLOBData) : 0, false);
}

void TGeoDB::ReplaceBLOB(int DBEntry, const std::string& Name, TDateTime Date, int StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo,
                         TMemoryStream& Data) {
  ReplaceData(DBEntry, Name, {}, false, Date, StateFlag, LatLow, LatHigh, LongLow, LongHigh,
              Altitude, ClassNumber, UserTag, gitBLOB, MInfo, Data.Memory(), Data.Size(), false);
}

void TGeoDB::ReplaceBLOB(int DBEntry, const std::string& FileName, TDateTime Date, int StateFlag,
                         float LatLow, float LatHigh, float LongLow, float LongHigh,
                         float Altitude, uint8_t ClassNumber, int UserTag,
                         const TMetaInfo& MInfo) {
  TMetaInfo meta = MInfo;
  // ReplaceData opens the source through this field, so it must hold the path to read; StripPath
  // makes the entry's name from it.
  meta.FilePath = FileName;
  ReplaceData(DBEntry, StripPath(FileName), {}, false, Date, StateFlag, LatLow, LatHigh, LongLow,
              LongHigh, Altitude, ClassNumber, UserTag, gitBLOB, meta, nullptr, 0, true);
}

// ---- deleting ----------------------------------------------------------------------------------

void TGeoDB::DeleteData(int DBEntry) {
  if (base_.empty() || DBEntry < 1 || DBEntry > NumEntries()) return;
  if (!writable_) Fail("DeleteData: cannot open database.");
  const int last = NumEntries() - 1;
  // The copy is made in memory and written to disk before the file is shortened, so the last
  // record is not lost if the write fails.
  std::memcpy(recs_.data() + static_cast<size_t>(DBEntry - 1) * kGdbDataRecSize,
              recs_.data() + static_cast<size_t>(last) * kGdbDataRecSize, kGdbDataRecSize);
  WriteDataRecord(DBEntry - 1);
  rec_stream_->SetSize(int64_t{last} * kGdbDataRecSize);
  // Must come before the renumbering: afterwards two rows would carry the same number, and the
  // wrong one might be removed.
  RemoveIndexEntries(DBEntry);
  // The moved record's rows still name its old position; in the example above, 4 becomes 1. The
  // keys are unchanged, so the rows stay where they are. When the last entry itself was deleted,
  // no row matches and nothing happens.
  const auto renumber = [&](auto& Index) {
    for (size_t r = 0; r < static_cast<size_t>(last) && r < Index.size(); ++r)
      if (Index[r].index == last) {
        Index[r].index = DBEntry - 1;
        return;
      }
  };
  renumber(ix_id_);
  for (auto& ix : ix_ll_) renumber(ix);
  recs_.resize(recs_.size() - kGdbDataRecSize);
  // Holds the indexes to one row per entry, now that recs_ has been shortened. The deleted entry's
  // block stays in the data file.
  ix_id_.resize(NumEntries());
  for (auto& ix : ix_ll_) ix.resize(NumEntries());
  if (!lazy_write_) SaveAllIndexes();
}

// ---- retrieving --------------------------------------------------------------------------------

// Sizes are bounded by their field and by the data file before anything is allocated.
bool TGeoDB::BlockInside(const TgdbData& Rec) const {
  // An offset of -1 means that there is no block; a negative count can come from a damaged record.
  if (Rec.BlobOffset < 0 || Rec.NumPoints < 0) return false;
  // Reckoned in 64 bits, so a huge count cannot overflow into a small length. A polygon of 100
  // points at offset 500 needs 800 bytes and a file of at least 1300.
  const int64_t len = Rec.ItemKind == gitBLOB ? int64_t{kGdbMetaInfoSize} + Rec.NumPoints
                                              : int64_t{Rec.NumPoints} * 8;
  return int64_t{Rec.BlobOffset} + len <= data_stream_->Size();
}

// An entry number below 1 is taken as 1. Polygon is changed only once the whole block has been
// read, so on a result of false it keeps its former points; 100 percent is reported in either
// case.
bool TGeoDB::RetrievePolygon(int DBEntry, TgdbPolygon& Polygon) {
  if (base_.empty()) return false;
  ReportPercent(0);
  DBEntry = std::max(DBEntry, 1);
  bool ok = false;
  if (DBEntry <= NumEntries()) {
    const TgdbData rec = Rec(DBEntry - 1);
    if (IsPolygonKind(rec.ItemKind) && BlockInside(rec)) {
      const int32_t n = rec.NumPoints;
      std::vector<uint8_t> bytes(static_cast<size_t>(n) * 8);
      if (data_stream_->Seek(rec.BlobOffset, soBeginning) == rec.BlobOffset &&
          data_stream_->Read(bytes.data(), static_cast<int64_t>(bytes.size())) ==
              static_cast<int64_t>(bytes.size())) {
        Polygon.resize(static_cast<size_t>(n));
        // Holds the reports below a hundred or so: 250 points give a step of 3 and thus 83
        // reports, while 50 points give a step of 1.
        const int32_t every = n / 100 + 1;
        for (int32_t i = 0; i < n; ++i) {
          Polygon[i] = {Get<float>(bytes.data() + i * 8), Get<float>(bytes.data() + i * 8 + 4)};
          if ((i + 1) % every == 0) ReportPercent(static_cast<int>(Round((i + 1) * 100.0L / n)));
        }
        ok = true;
      }
    }
  }
  ReportPercent(100);
  return ok;
}

// Copies the content of a valid BLOB block in blocks of 16384 bytes; false when the data file
// ends early (a read that gives no bytes ends the copy rather than spinning on it).
bool TGeoDB::CopyBlobContent(const TgdbData& Rec,
                             const std::function<void(const uint8_t*, int64_t, int64_t)>& Sink) {
  const int64_t size = Rec.NumPoints;
  // The content begins behind the meta information. The stream is placed once and then read on, so
  // Sink must not move data_stream_.
  const int64_t start = int64_t{Rec.BlobOffset} + kGdbMetaInfoSize;
  if (data_stream_->Seek(start, soBeginning) != start) return false;
  // A small BLOB gets a buffer of its own size; an empty one gets none, and the loop below is not
  // entered.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(kCopyBlock, size)));
  int64_t remaining = size;
  while (remaining > 0) {
    const int64_t want = std::min<int64_t>(kCopyBlock, remaining);
    const int64_t got = data_stream_->Read(buf.data(), want);
    if (got <= 0) return false;
    // Sink receives the bytes, their place within the content and their number. The number may be
    // less than asked for, and the loop then simply asks for the rest.
    Sink(buf.data(), size - remaining, got);
    remaining -= got;
    ReportPercent(static_cast<int>(std::max<int64_t>(0, Round((size - remaining) * 100.0L / size))));
  }
  return true;
}

// Takes no number below 1, unlike the retrieving methods, which raise it to 1 before they call
// this. MetaInfo is left as it was when the result is false.
bool TGeoDB::GetMetaInfo(int DBEntry, TMetaInfo& MetaInfo) {
  if (base_.empty() || DBEntry < 1 || DBEntry > NumEntries()) return false;
  const TgdbData rec = Rec(DBEntry - 1);
  if (rec.ItemKind != gitBLOB || !BlockInside(rec)) return false;
  uint8_t m[kGdbMetaInfoSize];
  if (data_stream_->Seek(rec.BlobOffset, soBeginning) != rec.BlobOffset ||
      data_stream_->Read(m, kGdbMetaInfoSize) != kGdbMetaInfoSize)
    return false;
  MetaInfo = MetaInfoFromBytes(m);
  return true;
}

// Overwrites the fixed-size head of the block where it stands, so neither the content nor the
// summary record is touched. A read-only database gives false here and not an exception.
bool TGeoDB::UpdateMetaInfo(int DBEntry, const TMetaInfo& MetaInfo) {
  if (base_.empty() || !writable_ || DBEntry < 1 || DBEntry > NumEntries()) return false;
  const TgdbData rec = Rec(DBEntry - 1);
  if (rec.ItemKind != gitBLOB || !BlockInside(rec)) return false;
  uint8_t m[kGdbMetaInfoSize];
  MetaInfoToBytes(MetaInfo, m);
  return data_stream_->Seek(rec.BlobOffset, soBeginning) == rec.BlobOffset &&
         data_stream_->Write(m, kGdbMetaInfoSize) == kGdbMetaInfoSize;
}

bool TGeoDB::RetrieveBLOB(int DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo) {
  if (base_.empty()) return false;
  DBEntry = std::max(DBEntry, 1);
  if (DBEntry > NumEntries()) return false;
  const TgdbData rec = Rec(DBEntry - 1);
  if (rec.ItemKind != gitBLOB) return false;
  ReportPercent(0);
  if (!GetMetaInfo(DBEntry, MetaInfo)) return false;
  std::string path = Filepath;
  // An empty path or one ending in a separator names a folder at most, so the entry's name,
  // reduced to plain file name characters, is added.
  if (path.empty() || path.back() == '\\' || path.back() == '/')
    path += ReduceStringToFN83CompliantChars(rec.Name);
  if (path.empty()) Fail("RetrieveBLOB: invalid filename.");
  try {
    SaveFileSafely(path, [&](TStream& S) {
      // Returning normally would let the save complete with a truncated file; the exception leaves
      // SaveFileSafely early and is turned into false below.
      if (!CopyBlobContent(rec, [&](const uint8_t* p, int64_t, int64_t n) { S.WriteBuffer(p, n); }))
        throw TShortBlock{};
    });
  } catch (const TShortBlock&) {
    return false;
  }
  ReportPercent(100);
  return true;
}

bool TGeoDB::RetrieveBLOB(int DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, int SizeOfBLOBData) {
  if (base_.empty()) return false;
  DBEntry = std::max(DBEntry, 1);
  if (DBEntry > NumEntries()) return false;
  const TgdbData rec = Rec(DBEntry - 1);
  if (rec.ItemKind != gitBLOB) return false;
  ReportPercent(0);
  if (!GetMetaInfo(DBEntry, MetaInfo)) return false;
  // Checked before the first byte is copied, as CopyBlobContent knows nothing of the caller's
  // buffer. MetaInfo is already filled at this point.
  if (SizeOfBLOBData < rec.NumPoints)
    Fail("RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  auto* out = static_cast<uint8_t*>(PBLOBData);
  // The second argument is the offset within the content, so each piece lands behind the one
  // before.
  if (!CopyBlobContent(rec, [&](const uint8_t* p, int64_t at, int64_t n) { std::memcpy(out + at, p, n); }))
    return false;
  ReportPercent(100);
  return true;
}

bool TGeoDB::RetrieveBLOB(int DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream) {
  if (base_.empty()) return false;
  DBEntry = std::max(DBEntry, 1);
  if (DBEntry > NumEntries()) return false;
  const TgdbData rec = Rec(DBEntry - 1);
  if (rec.ItemKind != gitBLOB) return false;
  ReportPercent(0);
  if (!GetMetaInfo(DBEntry, MetaInfo)) return false;
  // The full size is set beforehand, so the stream need not grow piece by piece; writing then
  // starts at its beginning and replaces what it held. After a failure it may be filled in part.
  BlobStream.SetSize(rec.NumPoints);
  BlobStream.SetPosition(0);
  if (!CopyBlobContent(rec, [&](const uint8_t* p, int64_t, int64_t n) { BlobStream.WriteBuffer(p, n); }))
    return false;
  ReportPercent(100);
  return true;
}

// ---- searching and maintenance -----------------------------------------------------------------

int TGeoDB::SearchData(const TgdbName& Name, TgdbItem ItemType, int StartEntry,
                       uint8_t ClassNumber) const {
  // The wanted name is cut and converted like a stored one, so a name of more than 59 characters
  // still finds its entry. Case is ignored on both sides.
  const std::string want = AnsiLowerCase(KeptText(Name, kNameChars));
  // Entries are tried in order and the first match wins; calling again with the result plus 1 as
  // StartEntry finds the next. gitUndefined and class 0 stand for no restriction.
  for (int e = std::max(StartEntry, 1); e <= NumEntries(); ++e) {
    const TgdbData d = Rec(e - 1);
    if (ItemType != gitUndefined && d.ItemKind != ItemType) continue;
    if (ClassNumber != 0 && d.ClassFlag != ClassNumber) continue;
    if (AnsiLowerCase(d.Name) == want) return e;
  }
  return 0;
}

int TGeoDB::SearchData(const TgdbName& Name) const { return SearchData(Name, gitUndefined, 1, 0); }

bool TGeoDB::UpdateBasicData(int DBEntry, const TgdbData& Data) {
  if (base_.empty() || DBEntry < 1 || DBEntry > NumEntries()) return false;
  if (!writable_) Fail("UpdateBasicData: cannot open database.");
  // Starts from the stored record, so that ItemId, ItemKind, BlobOffset and NumPoints survive:
  // they belong to the entry's block, which is not rewritten here. The limits are taken from Data
  // as given and not worked out from the points.
  TgdbData rec = Rec(DBEntry - 1);
  rec.Name = KeptText(Data.Name, kNameChars);
  rec.Altitude = Data.Altitude;
  rec.ClassFlag = Data.ClassFlag;
  rec.Tag = Data.Tag;
  rec.Date = Data.Date;
  rec.StateFlag = Data.StateFlag;
  rec.LatLow = Data.LatLow;
  rec.LatHigh = Data.LatHigh;
  rec.LongLow = Data.LongLow;
  rec.LongHigh = Data.LongHigh;
  rec.Closed = Data.Closed;
  SetRec(DBEntry - 1, rec);
  WriteDataRecord(DBEntry - 1);
  // The limits are index keys, so the entry's rows are taken out and put in again at their new
  // places.
  RemoveIndexEntries(DBEntry);
  InsertIntoIndex(DBEntry, rec);
  if (!lazy_write_) SaveAllIndexes();
  return true;
}

// Copies the blocks still referred to into a new data file and returns the number of bytes gained.
// Entry order and keys stay the same, so the indexes need no change.
int64_t TGeoDB::GarbageCollection() {
  if (base_.empty()) return 0;
  if (!writable_) Fail("GarbageCollection: cannot open database.");
  const int64_t oldSize = data_stream_->Size();
  std::vector<TgdbData> moved;
  // The new offsets are entered in copies. If writing the new data file fails, the records in
  // memory still point into the old one.
  for (int e = 0; e < NumEntries(); ++e) moved.push_back(Rec(e));
  int64_t at = kGdbSystemRecSize;
  // The old file is read through data_stream_, still open, while its replacement is being written.
  SaveFileSafely(data_file_, [&](TStream& S) {
    uint8_t b[kGdbSystemRecSize];
    GdbSystemDataToBytes(sys_, b);
    S.WriteBuffer(b, kGdbSystemRecSize);
    std::vector<uint8_t> buf(kCopyBlock);
    for (TgdbData& d : moved) {
      if (d.ItemKind != gitBLOB && !IsPolygonKind(d.ItemKind)) continue;
      if (!BlockInside(d)) {
        // A block the file never held cannot be kept; the entry loses it.
        d.BlobOffset = -1;
        continue;
      }
      int64_t len = d.ItemKind == gitBLOB ? int64_t{kGdbMetaInfoSize} + d.NumPoints
                                          : int64_t{d.NumPoints} * 8;
      // The old offset is needed for this seek and is overwritten on the next line, so the two
      // must not change places.
      data_stream_->Seek(d.BlobOffset, soBeginning);
      d.BlobOffset = static_cast<int32_t>(at);
      at += len;
      while (len > 0) {
        const int64_t n = data_stream_->Read(buf.data(), std::min<int64_t>(kCopyBlock, len));
        // Ends the save with an exception, so that a data file with a truncated block does not
        // replace the old one.
        if (n <= 0) throw EReadError("Stream read error");
        S.WriteBuffer(buf.data(), n);
        len -= n;
      }
    }
  });
  std::vector<uint8_t> recs(moved.size() * kGdbDataRecSize);
  for (size_t i = 0; i < moved.size(); ++i) GdbDataToBytes(moved[i], recs.data() + i * kGdbDataRecSize);
  // The record file follows the data file, since its offsets are those of the new data file. The
  // memory image is updated after both have been saved.
  SaveFileSafely(data_rec_file_, [&](TStream& S) {
    if (!recs.empty()) S.WriteBuffer(recs.data(), static_cast<int64_t>(recs.size()));
  });
  for (size_t i = 0; i < moved.size(); ++i) SetRec(static_cast<int>(i), moved[i]);
  // Both files were replaced: reopen them.
  rec_stream_ = std::make_unique<TFileStream>(data_rec_file_, fmOpenReadWrite);
  // The old streams would go on reading the files that were replaced, and the size asked for next
  // has to be that of the new one.
  data_stream_ = std::make_unique<TFileStream>(data_file_, fmOpenReadWrite);
  return oldSize - data_stream_->Size();
}

void TGeoDB::ExportDataDebug(const std::string& FileName) {
  std::string t;
  t += "Database: " + base_ + "\r\n";
  t += "HighestID: " + std::to_string(sys_.HighestID) + "\r\nDBVersion: " +
       std::to_string(sys_.DBVersion) + "\r\nDescription: " + sys_.Description +
       "\r\nRevision: " + std::to_string(sys_.Revision) + "\r\nEntries: " +
       std::to_string(NumEntries()) + "\r\n";
  for (int e = 1; e <= NumEntries(); ++e) {
    const TgdbData d = Rec(e - 1);
    // Entry numbers are printed from 1, as callers use them. For a BLOB the count is labelled as a
    // size, because NumPoints then holds bytes.
    t += Format("%d: id %d, %s \"%s\", lat %g..%g, long %g..%g, alt %g, class %d, tag %d, "
                "state %d, offset %d, %s %d, closed %d, date %.6f\r\n",
                {e, d.ItemId, GDB_ITEMNAMES[d.ItemKind], d.Name, d.LatLow, d.LatHigh, d.LongLow,
                 d.LongHigh, d.Altitude, d.ClassFlag, d.Tag, d.StateFlag, d.BlobOffset,
                 d.ItemKind == gitBLOB ? "size" : "points", d.NumPoints, d.Closed ? 1 : 0,
                 d.Date});
  }
  static constexpr std::array<const char*, 5> names{"ItemID", "LatLow", "LatHigh", "LongLow",
                                                    "LongHigh"};
  // Lists each index in sorted order as key and entry number, so a row out of order or pointing to
  // a wrong entry can be seen by comparing it with the entries above.
  for (int w = 0; w < 5; ++w) {
    t += std::string("Index ") + names[w] + ":\r\n";
    const size_t rows = w == 0 ? ix_id_.size() : ix_ll_[w - 1].size();
    for (size_t r = 0; r < rows; ++r) {
      if (w == 0) t += Format("  %d -> %d\r\n", {ix_id_[r].ItemID, ix_id_[r].index + 1});
      else t += Format("  %g -> %d\r\n", {ix_ll_[w - 1][r].LLValue, ix_ll_[w - 1][r].index + 1});
    }
  }
  SaveFileSafely(FileName, [&](TStream& S) { S.WriteBuffer(t.data(), static_cast<int64_t>(t.size())); });
}

}  // namespace quor
