// The binary file of TMat4D: records of 4096 bytes, record 0 the header (X, Y, Z, T as 32-bit
// integers, a length byte and 255 bytes of DataID in Windows-1252, zeros), then the elements as
// little-endian doubles, 512 to a record, time slot, layer, row, column from the outside in.
// That is the matrix's own storage order, so whole runs move between memory and file at once.
// Offsets are 64-bit; the header's 32-bit counts are the only limit of the layout. A save
// replaces the file whole or not at all (SaveFileSafely); an append works in place, data first.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "platform/core/Codepage.h"
#include "platform/core/SafeSave.h"
#include "platform/core/TextFile.h"

namespace quor {

static_assert(std::endian::native == std::endian::little,
              "the file holds little-endian doubles; other processors need byte swapping here");

namespace {

constexpr int64_t kRecord = 4096;
constexpr int64_t kValuesPerRecord = kRecord / 8;
constexpr size_t kChunk = 1 << 17;  // values moved per read or write call (1 MiB)

struct THeader {
  int32_t X = 0, Y = 0, Z = 0, T = 0;
  std::string Id;  // the stored bytes, Windows-1252
};

// ---- plain file access with the platform's I/O errors

[[noreturn]] void IoFail(const std::string& FName, const std::string& What, int Code) {
  throw EInOutError(FName + ": " + What, Code);
}

int OpenErrorCode(int err) {
  if (err == ENOENT) return ioFileNotFound;
  if (err == ENOTDIR) return ioPathNotFound;
  return ioAccessDenied;
}

class TFileHandle {
 public:
  TFileHandle(const std::string& FName, const char* Mode) : name_(FName) {
    f_ = std::fopen(FName.c_str(), Mode);
    if (f_ == nullptr) IoFail(FName, std::strerror(errno), OpenErrorCode(errno));
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() {
    if (f_ != nullptr) std::fclose(f_);
  }

  int64_t Size() const {
    struct stat st {};
    if (::fstat(::fileno(f_), &st) != 0) IoFail(name_, std::strerror(errno), ioAccessDenied);
    return st.st_size;
  }
  void Seek(int64_t Offset) {
    if (::fseeko(f_, static_cast<off_t>(Offset), SEEK_SET) != 0)
      IoFail(name_, "seek failed", ioReadBeyondEnd);
  }
  void Read(void* Buf, size_t Bytes) {
    if (std::fread(Buf, 1, Bytes, f_) != Bytes)
      IoFail(name_, std::ferror(f_) ? "read error" : "read beyond end of file", ioReadBeyondEnd);
  }
  void Write(const void* Buf, size_t Bytes) {
    if (std::fwrite(Buf, 1, Bytes, f_) != Bytes) IoFail(name_, "write error", ioDiskWrite);
  }
  void Flush() {
    if (std::fflush(f_) != 0) IoFail(name_, "write error", ioDiskWrite);
  }
  void Truncate(int64_t Size) {
    if (std::fflush(f_) != 0 || ::ftruncate(::fileno(f_), static_cast<off_t>(Size)) != 0)
      IoFail(name_, "write error", ioDiskWrite);
  }
  void Close() {
    FILE* f = f_;
    f_ = nullptr;
    if (std::fclose(f) != 0) IoFail(name_, "write error", ioDiskWrite);
  }
  FILE* Get() const { return f_; }

 private:
  std::string name_;
  FILE* f_ = nullptr;
};

// ---- the header record

void PutInt32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
int32_t GetInt32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void EncodeHeader(const THeader& h, uint8_t* rec) {
  std::memset(rec, 0, kRecord);
  PutInt32(rec, h.X);
  PutInt32(rec + 4, h.Y);
  PutInt32(rec + 8, h.Z);
  PutInt32(rec + 12, h.T);
  const size_t n = std::min<size_t>(h.Id.size(), 255);
  rec[16] = static_cast<uint8_t>(n);
  std::memcpy(rec + 17, h.Id.data(), n);
}

THeader DecodeHeader(const uint8_t* rec) {
  THeader h;
  h.X = GetInt32(rec);
  h.Y = GetInt32(rec + 4);
  h.Z = GetInt32(rec + 8);
  h.T = GetInt32(rec + 12);
  h.Id.assign(reinterpret_cast<const char*>(rec + 17), rec[16]);
  return h;
}

THeader ReadHeader(TFileHandle& f, uint8_t* rec) {
  f.Seek(0);
  f.Read(rec, kRecord);
  return DecodeHeader(rec);
}

// Voxels of a header whose dimensions were checked against the file's size or the matrix.
int64_t VoxelsOf(const THeader& h) { return int64_t{h.X} * h.Y * h.Z; }

unsigned __int128 VoxelsOfWide(const THeader& h) {
  return static_cast<unsigned __int128>(static_cast<uint32_t>(h.X)) * static_cast<uint32_t>(h.Y) *
         static_cast<uint32_t>(h.Z);
}

// Writes n values from p and reports percent progress through Advance(done) per chunk.
template <typename Advance>
void WriteValues(TFileHandle& f, const double* p, int64_t n, Advance advance) {
  for (int64_t done = 0; done < n;) {
    const int64_t k = std::min<int64_t>(n - done, kChunk);
    f.Write(p + done, static_cast<size_t>(k) * 8);
    done += k;
    advance(done);
  }
}

int64_t DataOffset(int64_t Element) { return kRecord + Element * 8; }

// The file's size when it holds Values elements: whole records.
int64_t PaddedEnd(int64_t Values) {
  return kRecord * (1 + (Values + kValuesPerRecord - 1) / kValuesPerRecord);
}

// Zeros from the byte after Values elements to the end of their last record.
void PadRecord(TFileHandle& f, int64_t Values) {
  static const uint8_t zeros[kRecord] = {};
  f.Write(zeros, static_cast<size_t>(PaddedEnd(Values) - DataOffset(Values)));
}

}  // namespace

// ---- time slot ranges and header checks

namespace {

// S..E of a request against T time slots: all of them when either bound is below 1. False when
// TSlotStart lies beyond T (checked first) or the range holds no time slot.
bool ResolveSlots(int T, int TSlotStart, int TSlotEnd, int& S, int& E) {
  if (TSlotStart > T) return false;
  if (TSlotStart < 1 || TSlotEnd < 1) {
    S = 1;
    E = T;
  } else {
    S = TSlotStart;
    E = std::min(TSlotEnd, T);
  }
  return S <= T && S <= E;
}

}  // namespace

// The header read from an outside file, checked against what the file holds up to the end of
// time slot LastSlot: a dimension below 1 is refused, and so is a header that announces more
// elements than the file's size can hold, before anything is allocated.
static void CheckStoredData(const std::string& FName, const THeader& h, int LastSlot,
                            int64_t FileSize, const std::function<void(const char*)>& Refuse) {
  if (h.X < 1 || h.Y < 1 || h.Z < 1 || h.T < 0) Refuse(": invalid dimensions in file header");
  // Four 31-bit factors need up to 124 bits.
  const unsigned __int128 announced = static_cast<unsigned __int128>(VoxelsOfWide(h)) *
                                      static_cast<unsigned>(std::max(LastSlot, 0));
  if (announced > static_cast<unsigned __int128>(std::max<int64_t>(FileSize - kRecord, 0) / 8))
    IoFail(FName, "file ends before the data its header announces", ioReadBeyondEnd);
}

void TMat4D::SaveBinary(const std::string& FName, int TSlotStart, int TSlotEnd) {
  int S, E;
  if (!ResolveSlots(FNumT, TSlotStart, TSlotEnd, S, E))
    Error(": specified time slot beyond data range");
  const THeader h{FNumX, FNumY, FNumZ, E - S + 1, Utf8ToCp1252(FDataID)};
  const int64_t count = VoxelsOf(h) * h.T;
  const double* first = &Mat[Index(1, 1, 1, S)];
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(count, report);
  SaveFileSafely(FName, [&](TStream& Out) {
    uint8_t rec[kRecord];
    EncodeHeader(h, rec);
    Out.WriteBuffer(rec, kRecord);
    for (int64_t done = 0; done < count;) {
      const int64_t k = std::min<int64_t>(count - done, kChunk);
      Out.WriteBuffer(first + done, k * 8);
      done += k;
      percent.Advance(done);
    }
    static const uint8_t zeros[kRecord] = {};
    Out.WriteBuffer(zeros, PaddedEnd(count) - DataOffset(count));
  });
}

void TMat4D::AppendToBinaryFile(const std::string& FName, int TSlotStart, int TSlotEnd) {
  TFileHandle f(FName, "r+b");
  uint8_t rec[kRecord];
  THeader h = ReadHeader(f, rec);
  if (h.X != FNumX || h.Y != FNumY || h.Z != FNumZ) Error(": X,Y,Z of matrices do not match");
  int S, E;
  if (!ResolveSlots(FNumT, TSlotStart, TSlotEnd, S, E))
    Error(": specified time slot beyond data range");
  const int n = E - S + 1;
  // The header counts time slots in 32 bits.
  if (h.T < 0 || h.T > std::numeric_limits<int32_t>::max() - n)
    Error(": too many time slots for the file format");
  CheckStoredData(FName, h, h.T, f.Size(), [this](const char* tail) { Error(tail); });
  const int64_t stored = VoxelsOf(h) * h.T, added = VoxelsOf(h) * n;
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(added, report);
  // New data first, header last: a failure on the way leaves a file that still reads as before,
  // once the padding the new data overwrote is put back and the file cut to its old length.
  const int64_t oldSize = f.Size(), padFrom = DataOffset(stored);
  std::vector<uint8_t> oldPad(static_cast<size_t>(std::max<int64_t>(
      0, std::min(oldSize, PaddedEnd(stored)) - padFrom)));
  f.Seek(padFrom);
  f.Read(oldPad.data(), oldPad.size());
  try {
    f.Seek(padFrom);
    WriteValues(f, &Mat[Index(1, 1, 1, S)], added, [&](int64_t done) { percent.Advance(done); });
    PadRecord(f, stored + added);
    f.Truncate(PaddedEnd(stored + added));
    h.T += n;
    PutInt32(rec + 12, h.T);
    f.Seek(0);
    f.Write(rec, kRecord);
    f.Flush();
  } catch (...) {
    try {
      std::clearerr(f.Get());
      f.Seek(padFrom);
      f.Write(oldPad.data(), oldPad.size());
      f.Truncate(oldSize);
    } catch (const EInOutError&) {
      // The first failure is the one to report.
    }
    throw;
  }
  f.Close();
}

void TMat4D::LoadBinary(const std::string& FName, int TSlotStart, int TSlotEnd) {
  TFileHandle f(FName, "rb");
  uint8_t rec[kRecord];
  const THeader h = ReadHeader(f, rec);
  int S, E;
  if (!ResolveSlots(h.T, TSlotStart, TSlotEnd, S, E))
    Error(": specified time slot beyond data range");
  CheckStoredData(FName, h, E, f.Size(), [this](const char* tail) { Error(tail); });
  const int64_t voxels = VoxelsOf(h), count = voxels * (E - S + 1);
  TDoubleArray m;
  try {
    if (static_cast<uint64_t>(count) > m.max_size()) throw std::bad_alloc();
    m.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    Error(": cannot resize, memory low");
  } catch (const std::length_error&) {
    Error(": cannot resize, memory low");
  }
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(count, report);
  f.Seek(DataOffset(voxels * (S - 1)));
  for (int64_t done = 0; done < count;) {
    const int64_t k = std::min<int64_t>(count - done, kChunk);
    f.Read(m.data() + done, static_cast<size_t>(k) * 8);
    done += k;
    percent.Advance(done);
  }
  // Only a complete read replaces the matrix.
  TakeStorage(m, h.X, h.Y, h.Z, E - S + 1);
  FDataID = Cp1252ToUtf8(h.Id);
}

bool TMat4D::ReadBinaryHeader(const std::string& FName, int& NrColumns, int& NrRows, int& NrLayers,
                              int& NrTimeSlots, std::string& DataID) {
  TFileHandle f(FName, "rb");
  uint8_t rec[kRecord];
  const THeader h = ReadHeader(f, rec);
  NrColumns = h.X;
  NrRows = h.Y;
  NrLayers = h.Z;
  NrTimeSlots = h.T;
  DataID = Cp1252ToUtf8(h.Id);
  return NrLayers > 0 && NrTimeSlots > 0;
}

void TMat4D::ReadBinary(const std::string& FName, int TSlotStart, int TSlotEnd) {
  TFileHandle f(FName, "rb");
  uint8_t rec[kRecord];
  const THeader h = ReadHeader(f, rec);
  int S, E;
  if (!ResolveSlots(h.T, TSlotStart, TSlotEnd, S, E))
    Error(": specified time slot beyond data range");
  CheckStoredData(FName, h, E, f.Size(), [this](const char* tail) { Error(tail); });
  const int64_t voxels = VoxelsOf(h), count = voxels * (E - S + 1);
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(count, report);
  f.Seek(DataOffset(voxels * (S - 1)));
  TDoubleArray buf(static_cast<size_t>(std::min<int64_t>(count, kChunk)));
  int x = 1, y = 1, z = 1, t = 1;
  for (int64_t done = 0; done < count;) {
    const int64_t k = std::min<int64_t>(count - done, kChunk);
    f.Read(buf.data(), static_cast<size_t>(k) * 8);
    for (int64_t i = 0; i < k; ++i) {
      ReadElement(this, x, y, z, t, buf[static_cast<size_t>(i)]);
      percent.Advance(done + i + 1);
      if (++x <= h.X) continue;
      x = 1;
      if (++y <= h.Y) continue;
      y = 1;
      if (++z <= h.Z) continue;
      z = 1;
      ++t;
    }
    done += k;
  }
}

// Runs an allocation; running out of memory becomes the matrix's error, as LoadBinary's does.
template <typename Alloc>
static void AllocateOrRefuse(const std::function<void(const char*)>& Refuse, Alloc alloc) {
  try {
    alloc();
  } catch (const std::bad_alloc&) {
    Refuse(": cannot resize, memory low");
  } catch (const std::length_error&) {
    Refuse(": cannot resize, memory low");
  }
}

// Reads layer Layer of time slot TSlot of the file, row by row, handing each row of X values
// to Store(y, row); percent over the X * Y elements.
template <typename Store>
static void ReadFileLayer(TMat4D& m, const std::string& FName, int Layer, int TSlot,
                          const std::function<void(const char*)>& Refuse,
                          const std::function<void(const THeader&)>& Check, Store store) {
  TFileHandle f(FName, "rb");
  uint8_t rec[kRecord];
  const THeader h = ReadHeader(f, rec);
  if (TSlot < 1 || TSlot > h.T) Refuse(": specified time slot beyond data range");
  if (Layer < 1 || Layer > h.Z) Refuse(": specified layer beyond data range");
  CheckStoredData(FName, h, TSlot, f.Size(), Refuse);
  Check(h);
  const int64_t plane = int64_t{h.X} * h.Y;
  auto report = [&m](int p) { m.PercDone(&m, p); };
  detail::TPercentCounter<decltype(report)> percent(plane, report);
  f.Seek(DataOffset((int64_t{TSlot - 1} * h.Z + (Layer - 1)) * plane));
  TDoubleArray row;
  AllocateOrRefuse(Refuse, [&] { row.resize(static_cast<size_t>(h.X)); });
  for (int y = 1; y <= h.Y; ++y) {
    f.Read(row.data(), row.size() * 8);
    store(h, y, row.data());
    percent.Advance(int64_t{y} * h.X);
  }
}

void TMat4D::ReadLayer(const std::string& FName, int Layer, int TSlot) {
  auto refuse = [this](const char* tail) { Error(tail); };
  ReadFileLayer(
      *this, FName, Layer, TSlot, refuse,
      [&](const THeader& h) {
        // The layer goes to the same place here without resizing: it must fit.
        if (Layer > FNumZ) Error(": specified layer beyond data range");
        if (TSlot > FNumT) Error(": specified time slot beyond data range");
        if (h.X > FNumX || h.Y > FNumY) Error(": X,Y,Z of matrices do not match");
      },
      [&](const THeader& h, int y, const double* row) {
        std::copy_n(row, h.X, &Mat[Index(1, y, Layer, TSlot)]);
      });
}

void TMat4D::ReadLayer(const std::string& FName, int Layer, int TSlot, TDouble2DArray& Data) {
  auto refuse = [this](const char* tail) { Error(tail); };
  TDouble2DArray result;
  ReadFileLayer(
      *this, FName, Layer, TSlot, refuse,
      [&](const THeader& h) {
        AllocateOrRefuse(refuse, [&] {
          result.assign(static_cast<size_t>(h.X), TDoubleArray(static_cast<size_t>(h.Y)));
        });
      },
      [&](const THeader& h, int y, const double* row) {
        for (int x = 0; x < h.X; ++x)
          result[static_cast<size_t>(x)][static_cast<size_t>(y) - 1] = row[x];
      });
  Data.swap(result);
}

}  // namespace quor
