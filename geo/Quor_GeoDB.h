// TGeoDB: a geographic database on disk. Borders, towns, cities, lakes, rivers, roads, routes and
// BLOBs are entries with a 120-byte summary record; polygons and BLOB contents are blocks of a
// separate data file, and five sorted index files give lookups by item identifier and by the
// edges of the bounding box. Stands on the base library (strings, file names, angle texts), the
// numerics' angle formatting and the platform's files and saver.
//
// Files of a database with base path B (little-endian, short strings in Windows-1252):
//   B.quorgi0          item-identifier index, 8-byte rows (ItemID, 0-based entry)
//   B.quorgi1 .. 4     LatLow, LatHigh, LongLow, LongHigh indexes, 8-byte rows (float32, entry)
//   B.quorgds          summary records, 120 bytes each
//   B.quorgdd          260-byte system record, then the data blocks
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/DateTime.h"
#include "platform/core/Object.h"
#include "platform/core/Streams.h"

namespace quor {

class EQuorGeoDBError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// A point of a polygon as stored: 8 bytes.
struct TSCoords {
  float Latit = 0;
  float Longit = 0;
};
using TgdbPolygon = std::vector<TSCoords>;

struct TPositionData {
  double Latit = 0;
  double Longit = 0;
  double Height = 0;
};

// At most 59 characters of Windows-1252 on disk.
using TgdbName = std::string;

enum TgdbItem : uint8_t {
  gitBorder, gitTown, gitCity, gitLake, gitRiver, gitRoad, gitRoute, gitBLOB, gitUndefined
};
inline constexpr std::array<const char*, 9> GDB_ITEMNAMES{
    "Border", "Town", "City", "Lake", "River", "Road", "Route", "BLOB", "Undefined"};

namespace detail {
// Leaves new elements uninitialised: records and index rows are read straight into them.
template <typename T>
struct TNoInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TNoInitAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
}  // namespace detail

// Index rows are plain 8-byte records, as in the files; TIxLLRec{} is a zero row.
struct TIxItemIDRec {
  int32_t ItemID;
  int32_t index;  // 0-based in the file, 1-based where the public accessors return it
};
struct TIxLLRec {
  float LLValue;
  int32_t index;
};
static_assert(sizeof(TIxItemIDRec) == 8 && sizeof(TIxLLRec) == 8);
// Growing one leaves its new rows uninitialised, for the rows to be read into.
using TIxItemIDRecArray = std::vector<TIxItemIDRec, detail::TNoInitAllocator<TIxItemIDRec>>;
using TIxLLRecArray = std::vector<TIxLLRec, detail::TNoInitAllocator<TIxLLRec>>;

namespace detail {
// The rows of one index in blocks of kBlock rows, each block a ring: an insertion shifts rows
// inside one block and passes one row along each later block (a turn of its ring), so adding
// to a large index moves a few kilobytes instead of half the index. Every block but the last
// is full, so row i lies in block i / kBlock. With every ring unturned the rows lie in order in
// one array (Flat), as the files hold them and the searches like them.
template <typename Row>
class TIndexRows {
 public:
  using value_type = Row;
  static constexpr size_t kShift = 9, kBlock = size_t{1} << kShift, kMask = kBlock - 1;

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  Row& operator[](size_t i) { return buf_[Slot(i)]; }
  const Row& operator[](size_t i) const { return buf_[Slot(i)]; }
  const Row& back() const { return (*this)[n_ - 1]; }
  // The rows in order in one array, or nullptr while some ring is turned.
  const Row* Flat() const { return flat_ ? buf_.data() : nullptr; }
  // The rows in order in one array, turning the rings back first.
  Row* data() {
    Unturn();
    return buf_.data();
  }
  void clear() {
    buf_.clear();
    buf_.shrink_to_fit();
    head_.clear();
    n_ = 0;
    flat_ = true;
  }
  // Keeps the first rows; new rows are uninitialised.
  void resize(size_t n) {
    if (n == n_) return;
    Unturn();
    const size_t blocks = (n + kMask) >> kShift;
    if (blocks > head_.size()) {
      buf_.resize(blocks << kShift);
      head_.resize(blocks, 0);
    }
    n_ = n;
  }
  void insert(size_t pos, Row r) {
    if (n_ == buf_.size()) {
      buf_.resize(buf_.size() + kBlock);
      head_.push_back(0);
    }
    const size_t b = pos >> kShift, last = n_ >> kShift;
    const size_t off = pos & kMask;
    if (b == last) {
      ShiftUp(b, off, n_ - (last << kShift));
      buf_[Slot(pos)] = r;
    } else {
      // Block b is full: its last row goes on to the next block.
      Row carry = At(b, kBlock - 1);
      ShiftUp(b, off, kBlock - 1);
      At(b, off) = r;
      for (size_t j = b + 1; j <= last; ++j) {
        // Turning the ring back by one makes its last row (or a free slot) its first.
        head_[j] = static_cast<uint32_t>((head_[j] - 1) & kMask);
        std::swap(carry, At(j, 0));
      }
      flat_ = false;
    }
    ++n_;
  }
  void erase(size_t pos) {
    const size_t b = pos >> kShift, last = (n_ - 1) >> kShift;
    const size_t off = pos & kMask;
    if (b == last) {
      ShiftDown(b, off + 1, n_ - (last << kShift));
    } else {
      ShiftDown(b, off + 1, kBlock);
      for (size_t j = b + 1; j <= last; ++j) {
        At(j - 1, kBlock - 1) = At(j, 0);
        head_[j] = static_cast<uint32_t>((head_[j] + 1) & kMask);
      }
      flat_ = false;
    }
    --n_;
  }

 private:
  size_t Slot(size_t i) const {
    const size_t b = i >> kShift;
    return (b << kShift) | ((head_[b] + i) & kMask);
  }
  Row& At(size_t b, size_t k) { return buf_[(b << kShift) | ((head_[b] + k) & kMask)]; }
  // Rows From .. To-1 of block b one place on (To < kBlock); the ring may wrap inside the range.
  void ShiftUp(size_t b, size_t From, size_t To) {
    Row* base = buf_.data() + (b << kShift);
    const size_t start = (head_[b] + From) & kMask, len = To - From;
    if (start + len < kBlock) {
      std::memmove(base + start + 1, base + start, len * sizeof(Row));
      return;
    }
    const size_t tail = kBlock - 1 - start;
    std::memmove(base + 1, base, (len - tail - 1) * sizeof(Row));
    base[0] = base[kBlock - 1];
    std::memmove(base + start + 1, base + start, tail * sizeof(Row));
  }
  // Rows From .. To-1 of block b one place back (From >= 1).
  void ShiftDown(size_t b, size_t From, size_t To) {
    Row* base = buf_.data() + (b << kShift);
    const size_t start = (head_[b] + From - 1) & kMask, len = To - From;
    if (start + len < kBlock) {
      std::memmove(base + start, base + start + 1, len * sizeof(Row));
      return;
    }
    const size_t tail = kBlock - 1 - start;
    std::memmove(base + start, base + start + 1, tail * sizeof(Row));
    base[kBlock - 1] = base[0];
    std::memmove(base, base + 1, (len - tail - 1) * sizeof(Row));
  }
  void Unturn() {
    if (flat_) return;
    for (size_t b = 0; b < head_.size(); ++b) {
      if (head_[b] == 0) continue;
      Row* base = buf_.data() + (b << kShift);
      std::rotate(base, base + head_[b], base + kBlock);
      head_[b] = 0;
    }
    flat_ = true;
  }

  std::vector<Row, TNoInitAllocator<Row>> buf_;  // whole blocks
  std::vector<uint32_t> head_;                   // the slot of each block's first row
  size_t n_ = 0;
  bool flat_ = true;
};
}  // namespace detail

// The summary record of one entry. Name is kept as UTF-8 in memory.
struct TgdbData {
  int32_t ItemId = 0;
  TgdbName Name;
  float Altitude = 0;
  uint8_t ClassFlag = 0;
  int32_t Tag = 0;
  int32_t BlobOffset = -1;
  TDateTime Date = 0;
  int32_t StateFlag = 0;
  float LatLow = 0, LatHigh = 0, LongLow = 0, LongHigh = 0;
  TgdbItem ItemKind = gitUndefined;
  int32_t NumPoints = 0;  // points of a polygon, or bytes of a BLOB
  bool Closed = false;
};

struct TgdbSystemData {
  int32_t HighestID = 0;
  int32_t DBVersion = 4;
  std::string Description;  // at most 60 characters are stored
  int32_t Revision = 0;
  std::array<uint8_t, 184> Reserved{};
};

enum TMetaItem : uint8_t { miKwd, miCaption, miFilePath, miDescriptor, miComment };

// Meta information of a BLOB, 1024 bytes on disk.
struct TMetaInfo {
  std::string Keywords;    // 255 characters
  std::string Caption;     // 127
  std::string FilePath;    // 127
  std::string Descriptor;  // 255
  std::string Comment;     // 255
};

// Sizes of the records on disk.
inline constexpr int kGdbIndexRecSize = 8;
inline constexpr int kGdbDataRecSize = 120;
inline constexpr int kGdbSystemRecSize = 260;
inline constexpr int kGdbMetaInfoSize = 1024;
inline constexpr int kGdbDBVersion = 4;

// The byte images of the records, and back. Decoding bounds every length byte by its field and
// maps an unknown kind to gitUndefined, so any 120, 260 or 1024 bytes give a usable record.
void GdbDataToBytes(const TgdbData& D, uint8_t* Bytes);
TgdbData GdbDataFromBytes(const uint8_t* Bytes);
void GdbSystemDataToBytes(const TgdbSystemData& S, uint8_t* Bytes);
TgdbSystemData GdbSystemDataFromBytes(const uint8_t* Bytes);
void MetaInfoToBytes(const TMetaInfo& M, uint8_t* Bytes);
TMetaInfo MetaInfoFromBytes(const uint8_t* Bytes);

// (LatLow, LongLow): where a town is.
TSCoords ExtractLocation(const TgdbData& D);
void ClearMetaInfo(TMetaInfo& M);
// Empty name, BlobOffset -1, numbers 0, kind gitUndefined, Date now.
void ClearGdbData(TgdbData& D);
// "47° 30' 0.0\" N" and the like; the angle is clamped to its range first.
std::string GeoLatitude(double Latitude, TDegreeFormat Format, int Decimals);
std::string GeoLongitude(double Longitude, TDegreeFormat Format, int Decimals);
// The system record of a database's data file; FileName may name any file of the database or
// its base path. EQuorGeoDBError when the file is missing or shorter than the record.
TgdbSystemData ReadSystemInformation(const std::string& FileName);


class TGeoDB : public TComponent {
 public:
  explicit TGeoDB(TComponent* AOwner);
  ~TGeoDB() override;

  // Reading gives the base path; writing a name opens (creating missing files), "" closes.
  const std::string& DBName() const { return base_; }
  void SetDBName(const std::string& Value);
  bool LazyWrite() const { return lazy_write_; }
  void SetLazyWrite(bool Value);
  int NumEntries() const { return static_cast<int>(recs_.size() / kGdbDataRecSize); }
  bool OnPercDoneEnabled() const { return perc_done_enabled_; }
  void SetOnPercDoneEnabled(bool Value) { perc_done_enabled_ = Value; }
  TOnPercentDoneEvent OnPercentDone;

  std::string Description() const { return sys_.Description; }
  void SetDescription(const std::string& Value);
  int Revision() const { return sys_.Revision; }
  void SetRevision(int Value);
  int DBVersion() const { return sys_.DBVersion; }

  // ix is clamped to 1..NumEntries; the index rows give 1-based entry numbers. With no entries
  // Data gives a cleared record (dated 0) and the rows give zeros.
  TgdbData Data(int ix) const;
  TIxItemIDRec IxItemID(int ix) const;
  TIxLLRec IxLatLow(int ix) const;
  TIxLLRec IxLatHigh(int ix) const;
  TIxLLRec IxLongLow(int ix) const;
  TIxLLRec IxLongHigh(int ix) const;

  // ---- adding: the new entry's number, or -1 when no database is open ----
  int AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
                int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                float Altitude, uint8_t ClassNumber, int UserTag);
  int AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
              int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
              float Altitude, uint8_t ClassNumber, int UserTag);
  int AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int StateFlag,
              float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
              uint8_t ClassNumber, int UserTag);
  int AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int StateFlag,
               float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
               uint8_t ClassNumber, int UserTag);
  int AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int StateFlag,
              float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
              uint8_t ClassNumber, int UserTag);
  int AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int StateFlag,
               float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
               uint8_t ClassNumber, int UserTag);
  int AddTown(const TgdbName& Name, TDateTime Date, int StateFlag, TSCoords Location,
              float Altitude, uint8_t ClassNumber, int UserTag);
  // Content from memory.
  int AddBLOB(const std::string& Name, TDateTime Date, int StateFlag, float LatLow, float LatHigh,
              float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
              const TMetaInfo& MInfo, const void* PBLOBData, int SizeOfBLOBData);
  // Content = the stream's whole memory.
  int AddBLOB(const std::string& Name, TDateTime Date, int StateFlag, float LatLow, float LatHigh,
              float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
              const TMetaInfo& MInfo, TMemoryStream& Data);
  // Content from a file, named after its file-name part (or FNameInDB's); the entry's Date and
  // Size are the file's. The source file is opened before anything is written, so a missing
  // file raises the platform's error and leaves the database unchanged.
  int AddBLOB(const std::string& FileName, TDateTime Date, int StateFlag, float LatLow,
              float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
              int UserTag, const TMetaInfo& MInfo);
  int AddBLOB(const std::string& FileName, const std::string& FNameInDB, TDateTime Date,
              int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
              float Altitude, uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo);
  // As above; afterwards the stored FilePath meta item is OrgFilePath.
  int AddBLOB(const std::string& FileName, const std::string& FNameInDB,
              const std::string& OrgFilePath, TDateTime Date, int StateFlag, float LatLow,
              float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
              int UserTag, const TMetaInfo& MInfo);

  // ---- replacing: keep the entry's number and ItemId; ignored outside 1..NumEntries ----
  void ReplaceBorder(int DBEntry, const TgdbName& Name, bool ClosedLine, TDateTime Date,
                     int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                     float Altitude, uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceCity(int DBEntry, const TgdbName& Name, bool ClosedLine, TDateTime Date,
                   int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                   float Altitude, uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceLake(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude,
                   uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceRiver(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                    float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceRoad(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude,
                   uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceRoute(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                    float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int UserTag, const TgdbPolygon& Polygon);
  void ReplaceTown(int DBEntry, const TgdbName& Name, TDateTime Date, int StateFlag,
                   TSCoords Location, float Altitude, uint8_t ClassNumber, int UserTag);
  void ReplaceBLOB(int DBEntry, const std::string& Name, TDateTime Date, int StateFlag,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                   uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo,
                   const void* PBLOBData, int SizeOfBLOBData);
  void ReplaceBLOB(int DBEntry, const std::string& Name, TDateTime Date, int StateFlag,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                   uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo, TMemoryStream& Data);
  void ReplaceBLOB(int DBEntry, const std::string& FileName, TDateTime Date, int StateFlag,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                   uint8_t ClassNumber, int UserTag, const TMetaInfo& MInfo);

  // The last entry takes the deleted one's number; the data file keeps the old block.
  void DeleteData(int DBEntry);

  // ---- retrieving: false for a closed database, a missing entry, another kind, or a block
  // that does not lie whole inside the data file ----
  bool RetrievePolygon(int DBEntry, TgdbPolygon& Polygon);
  // A path that is empty or ends in "\" or "/" gets the entry's name, reduced to file-name
  // characters, appended. The file is written whole or not at all.
  bool RetrieveBLOB(int DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo);
  bool RetrieveBLOB(int DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, int SizeOfBLOBData);
  bool RetrieveBLOB(int DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream);

  // ---- index lookups ----
  // Entry number of the identifier, 0 when there is none.
  int SearchForItemID(int ItemID) const;
  // 1-based index rows: the row the binary search ends on, one further when the value sought
  // is greater; 1 for an empty index.
  int GetClosestItemIDIx(int ItemID) const;
  int GetClosestLatLowIx(double Lat) const;
  int GetClosestLatHighIx(double Lat) const;
  int GetClosestLongLowIx(double Long) const;
  int GetClosestLongHighIx(double Long) const;

  // First entry from StartEntry on whose name equals Name (letter case ignored) and, unless
  // ItemType is gitUndefined, of that kind and, unless ClassNumber is 0, of that class;
  // 0 when none.
  int SearchData(const TgdbName& Name, TgdbItem ItemType, int StartEntry, uint8_t ClassNumber) const;
  int SearchData(const TgdbName& Name) const;
  // Meta information of a BLOB entry, read and written in place.
  bool GetMetaInfo(int DBEntry, TMetaInfo& MetaInfo);
  bool UpdateMetaInfo(int DBEntry, const TMetaInfo& MetaInfo);
  // Replaces the descriptive fields of a summary record (name, date, state, box, altitude,
  // class, tag, closed); the fields that tie it to its data block and identity stay. False
  // outside 1..NumEntries.
  bool UpdateBasicData(int DBEntry, const TgdbData& Data);
  // Rebuilds the five indexes from the summary records.
  void RecalcIndexes();
  // Rewrites the data file with only the blocks entries refer to; the bytes reclaimed.
  int64_t GarbageCollection();
  // The system record, the entries and the indexes as text.
  void ExportDataDebug(const std::string& FileName);

  // ---- lower-level operations ----
  // The common body of the add operations: the box is computed from Polygon for polygon kinds;
  // for a BLOB the content is PBLOBData[0 .. SizeOfBLOB) or, with FromFile, MInfo.FilePath.
  int AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, TDateTime Date,
              int StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
              float Altitude, uint8_t ClassNumber, int UserTag, TgdbItem ItemKind,
              const TMetaInfo& MInfo, const void* PBLOBData, int64_t SizeOfBLOB, bool FromFile);
  void ReplaceData(int DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                   TDateTime Date, int StateFlag, float LatLow, float LatHigh, float LongLow,
                   float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
                   TgdbItem ItemKind, const TMetaInfo& MInfo, const void* PBLOBData,
                   int64_t SizeOfBLOB, bool FromFile);
  // 0 identifier index, 1..4 LatLow, LatHigh, LongLow, LongHigh.
  void SaveIndex(int IndexNumber);
  // Puts the entry's rows into the five indexes, one row more in each.
  void InsertIntoIndex(int DBEntry, const TgdbData& Data);
  // Takes the entry's rows out of the five indexes, one row fewer in each; InsertIntoIndex
  // puts them back.
  void RemoveIndexEntries(int DBEntry);
  static void SortIxInto(TIxLLRecArray& Index, TIxLLRec Row);
  static void SortIxItemIDInto(TIxItemIDRecArray& Index, TIxItemIDRec Row);

 private:
  void Open(const std::string& Name);
  void Close();
  void SaveAllIndexes();
  void ReportPercent(int Percent);
  [[noreturn]] void Fail(const std::string& Text) const;
  void WriteSystemRecord(const char* Operation);
  void WriteDataRecord(int Position);
  TgdbData Rec(int Position) const;
  void SetRec(int Position, const TgdbData& Rec);
  int32_t IdAt(int Position) const;
  float FieldAt(int Position, int Which) const;
  void RebuildIndex(int Which);
  TgdbData BuildRecord(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                       TDateTime Date, int StateFlag, float LatLow, float LatHigh, float LongLow,
                       float LongHigh, float Altitude, uint8_t ClassNumber, int UserTag,
                       TgdbItem ItemKind) const;
  void WriteBlock(const char* Operation, TgdbData& Rec, const TgdbPolygon& Polygon,
                  const TMetaInfo& MInfo, const void* PBLOBData, int64_t SizeOfBLOB,
                  TStream* Source);
  bool BlockInside(const TgdbData& Rec) const;
  bool CopyBlobContent(const TgdbData& Rec, const std::function<void(const uint8_t*, int64_t, int64_t)>& Sink);
  int EntryOf(int DBEntry) const;

  std::string base_;
  std::unique_ptr<TFileStream> rec_stream_;   // B.quorgds, kept open while the database is
  std::unique_ptr<TFileStream> data_stream_;  // B.quorgdd
  bool writable_ = false;
  std::array<std::string, 5> index_files_;
  std::string data_rec_file_;  // B.quorgds
  std::string data_file_;      // B.quorgdd
  // The summary records as stored, 120 bytes each: opening copies the file, no more.
  std::vector<uint8_t, detail::TNoInitAllocator<uint8_t>> recs_;
  detail::TIndexRows<TIxItemIDRec> ix_id_;
  std::array<detail::TIndexRows<TIxLLRec>, 4> ix_ll_;
  TgdbSystemData sys_;
  bool lazy_write_ = false;
  bool perc_done_enabled_ = true;
};

}  // namespace quor
