// Binary stream records and text files of TVector and TIntVector. A record is LowElem, HighElem
// and the values in between (10-byte extended numbers for TVector, 32-bit integers for
// TIntVector, little-endian); a text file holds "FirstElem LastElem" and then one value a line.
//
// Loaders take their input as untrusted. A record whose values are missing from the stream, or
// a range that would grow the vector beyond a quarter of the machine's physical memory, is
// refused before resizing and the load fails with the vector as it was. Reads stop at the end
// of the input, so a forged range costs no more time than the input is long. Endless input
// (a device such as /dev/zero) fails the text loaders: a number token may hold at most 1 MiB,
// at most 1 MiB of separators may stand before it, and a line of a bare-numbers file at most
// 16 MiB. Savers write the whole file or keep the old one, and report failure by their result.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/Quor_streams.h"
#include "math/Quor_vector.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Extended.h"
#include "platform/core/FileUtils.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Values encoded or decoded per block transfer.
constexpr int64_t kChunkElems = 4096;

// ---- the two element kinds ------------------------------------------------------------------

// Nearest int of X (halves to even); false for a NaN, an infinity or a value outside int.
bool NearestInt(long double X, int& Out) {
  if (!(X > -2147483648.5L && X < 2147483647.5L)) return false;
  Out = static_cast<int>(Round(X));
  return true;
}

struct TDoubleKind {
  using Vector = TVector;
  static constexpr int64_t Size = 10;

  static void WriteBound(TStream* S, int N) { WriteExtendedToStream(S, N); }
  static bool ReadBound(TStream* S, int& N) {
    bool failed = false;
    const long double x = ReadExtendedFromStream(S, failed);
    return !failed && NearestInt(x, N);
  }
  static void Encode(const TVector& V, int Elem, uint8_t* Out) {
    EncodeExtended(V.GetVal(Elem), Out);
  }
  static void Decode(TVector& V, int Elem, const uint8_t* In) {
    V.SetVal(Elem, static_cast<double>(DecodeExtended(In)));
  }
};

struct TIntKind {
  using Vector = TIntVector;
  static constexpr int64_t Size = 4;

  static void WriteBound(TStream* S, int N) { WriteLongintToStream(S, N); }
  static bool ReadBound(TStream* S, int& N) {
    bool failed = false;
    N = ReadLongintFromStream(S, failed);
    return !failed;
  }
  static void Encode(const TIntVector& V, int Elem, uint8_t* Out) {
    const auto u = static_cast<uint32_t>(V.GetVal(Elem));
    for (int k = 0; k < 4; ++k) Out[k] = static_cast<uint8_t>(u >> (8 * k));
  }
  static void Decode(TIntVector& V, int Elem, const uint8_t* In) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(In[k]) << (8 * k);
    V.SetVal(Elem, static_cast<int>(u));
  }
};

// The most elements of ElemSize bytes a load may grow a vector to: a quarter of the physical
// memory. Far beyond any file a person means to load, and a forged size cannot swap the
// machine to a halt.
int64_t MaxLoadElems(int64_t ElemSize) {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return std::numeric_limits<int>::max();
  return static_cast<int64_t>(pages) / 4 * page / ElemSize;
}

template <typename V>
int64_t MaxLoadElems() {
  return MaxLoadElems(static_cast<int64_t>(sizeof(decltype(std::declval<V&>().GetVal(1)))));
}

// Resizes V to Target for a load. A Target of 0 or less keeps the size, as Resize does. False,
// with V unchanged, when the growth is beyond what the machine can hold or memory runs out.
template <typename V>
bool ResizeForLoad(V& Vec, int Target) {
  if (Target <= 0) return true;
  if (Target > Vec.NrOfElem() && Target > MaxLoadElems<V>()) return false;
  try {
    Vec.Resize(Target);
  } catch (const EQuorError&) {
    return false;
  }
  return true;
}

// ---- stream records -------------------------------------------------------------------------

template <typename K>
void SaveRecord(const typename K::Vector& Vec, TStream* Out, int LowElem, int HighElem) {
  Vec.MakeValidElemRange(LowElem, HighElem);
  K::WriteBound(Out, LowElem);
  K::WriteBound(Out, HighElem);
  std::vector<uint8_t> buf(static_cast<size_t>(kChunkElems * K::Size));
  for (int64_t i = LowElem; i <= HighElem; i += kChunkElems) {
    const int64_t n = std::min<int64_t>(kChunkElems, HighElem - i + 1);
    for (int64_t k = 0; k < n; ++k)
      K::Encode(Vec, static_cast<int>(i + k), buf.data() + k * K::Size);
    Out->WriteBuffer(buf.data(), n * K::Size);
  }
}

// Reads Count values into the elements from LowElem on; false when the stream runs out first.
template <typename K>
bool ReadRecordValues(typename K::Vector& Vec, TStream* In, int LowElem, int64_t Count) {
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(Count, kChunkElems) * K::Size));
  for (int64_t i = LowElem, left = Count; left > 0;) {
    const int64_t n = std::min(left, kChunkElems);
    const int64_t got = std::max<int64_t>(In->Read(buf.data(), n * K::Size), 0);
    const int64_t whole = got / K::Size;
    for (int64_t k = 0; k < whole; ++k)
      K::Decode(Vec, static_cast<int>(i + k), buf.data() + k * K::Size);
    if (whole < n) return false;
    i += n;
    left -= n;
  }
  return true;
}

template <typename K>
bool LoadRecord(typename K::Vector& Vec, TStream* In, bool AdjustVectorSize) {
  if (In == nullptr) return false;
  int lo = 0, hi = 0;
  if (!K::ReadBound(In, lo) || !K::ReadBound(In, hi)) return false;
  const int64_t count = std::max<int64_t>(int64_t{hi} - lo + 1, 0);
  bool ok = true;
  if (AdjustVectorSize) {
    const int64_t left = std::max<int64_t>(In->Size() - In->Position(), 0);
    ok = count <= left / K::Size && ResizeForLoad(Vec, hi);
  }
  if (ok && Vec.NrOfElem() < hi) ok = false;
  if (ok) ok = ReadRecordValues<K>(Vec, In, lo, count);
  Vec.Changed();
  return ok;
}

// ---- text files -----------------------------------------------------------------------------

// Block size of the text readers.
constexpr size_t kTextBlock = 65536;
// Far beyond any number token, any run of blank lines and any line of a bare-numbers file.
constexpr size_t kMaxTextToken = size_t{1} << 20;
constexpr int64_t kMaxBareLine = int64_t{1} << 24;

// A text file of the loaders; null for a folder or a file that cannot be opened.
std::unique_ptr<TFileStream> OpenText(const std::string& FileName) {
  if (DirectoryExists(FileName)) return nullptr;
  try {
    return std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
  } catch (const Exception&) {
    return nullptr;
  }
}

// Lines holding at least one digit 0..9, from the position on. Lines end at LF, CR or both.
// -1 once there are more than MaxLines of them or a line is longer than kMaxBareLine.
int64_t CountDigitLines(TStream* In, int64_t MaxLines) {
  TStreamByteReader r(In, false, kTextBlock);
  int64_t lines = 0;
  int64_t length = 0;
  bool digit = false;
  for (std::span<const uint8_t> a = r.Ahead(); !a.empty(); r.Skip(a.size()), a = r.Ahead()) {
    for (const uint8_t c : a) {
      if (c == '\r' || c == '\n') {
        lines += digit;
        digit = false;
        length = 0;
      } else if (c >= '0' && c <= '9') {
        digit = true;
      }
      ++length;
    }
    if (lines > MaxLines || length > kMaxBareLine) return -1;
  }
  lines += digit;
  return lines > MaxLines ? -1 : lines;
}

// Text of one value; the layouts of TVector by Precision, the plain integer for TIntVector.
std::string ValueText(double X, int Precision) {
  switch (Precision) {
    case -1:
      return StrE(X, 13);
    case -2:
      return StrE(X, 26);
    default:
      return StrF(X, 0, Precision);
  }
}

bool ParseValue(const std::string& Token, double& X) {
  int code = 0;
  Val(Token, X, code);
  return code == 0;
}

// Integer elements take the nearest integer of any number, halves to even.
bool ParseValue(const std::string& Token, int& N) {
  double x = 0;
  return ParseValue(Token, x) && NearestInt(x, N);
}

// Line 1 "FirstElem LastElem", then the values. False when the file could not be written
// whole; the old file then stays as it was.
template <typename V, typename F>
bool StoreText(const V& Vec, int FirstElem, int LastElem, const std::string& FileName,
               F FormatValue) {
  if (LastElem < FirstElem) std::swap(FirstElem, LastElem);
  FirstElem = std::max(FirstElem, 1);
  LastElem = std::min(LastElem, Vec.NrOfElem());
  try {
    SaveFileSafely(FileName, [&](TStream& Out) {
      std::string text = IntToStr(FirstElem) + " " + IntToStr(LastElem) + "\r\n";
      for (int64_t i = FirstElem; i <= LastElem; ++i) {
        text += FormatValue(Vec.GetVal(static_cast<int>(i)));
        text += "\r\n";
        if (text.size() >= 65536) {
          Out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
          text.clear();
        }
      }
      Out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    });
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// Reads one token into each element FirstElem..LastElem. An invalid token leaves its element
// as it was; past the end of the file the elements get 0.
template <typename V>
void ReadTextValues(V& Vec, TStreamTokenReader& R, int64_t FirstElem, int64_t LastElem) {
  decltype(Vec.GetVal(1)) value{};
  std::string token;
  for (int64_t i = FirstElem; i <= LastElem; ++i) {
    if (!R.Token(token)) {
      const int64_t hi = std::min<int64_t>(LastElem, Vec.NrOfElem());
      for (int64_t j = std::max<int64_t>(i, 1); j <= hi; ++j) Vec.SetVal(static_cast<int>(j), 0);
      return;
    }
    if (ParseValue(token, value)) Vec.SetVal(static_cast<int>(i), value);
  }
}

template <typename V>
bool LoadText(V& Vec, const std::string& FileName, bool AdjustVectorSize) {
  const std::unique_ptr<TFileStream> f = OpenText(FileName);
  if (!f) return false;
  TStreamTokenReader r(f.get(), false, kTextBlock, kMaxTextToken, kMaxTextToken);
  std::string token;
  int first = 0, last = 0, code = 0;
  if (!r.Token(token)) return false;
  Val(token, first, code);
  if (code != 0 || !r.Token(token)) return false;
  Val(token, last, code);
  if (code != 0) return false;
  uint8_t separator = 0;
  r.Next(separator);  // it belongs to no value
  bool ok = true;
  if (AdjustVectorSize) ok = ResizeForLoad(Vec, last);
  if (ok && Vec.NrOfElem() < last) ok = false;
  if (ok) ReadTextValues(Vec, r, first, last);
  // Endless input ends in an overlong token, which fails the load.
  ok = ok && !r.Failed();
  Vec.Changed();
  return ok;
}

// A file of bare numbers: as many elements as lines with a digit.
bool LoadBareNumbers(TVector& Vec, const std::string& FileName, bool AdjustVectorSize) {
  const std::unique_ptr<TFileStream> f = OpenText(FileName);
  if (!f) return false;
  const int64_t most = std::min<int64_t>(MaxLoadElems<TVector>(), std::numeric_limits<int>::max());
  const int64_t ne = CountDigitLines(f.get(), most);
  if (ne < 0) return false;
  f->SetPosition(0);
  TStreamTokenReader r(f.get(), false, kTextBlock, kMaxTextToken, kMaxTextToken);
  bool ok = true;
  if (AdjustVectorSize) ok = ResizeForLoad(Vec, static_cast<int>(ne));
  if (ok) ReadTextValues(Vec, r, 1, Vec.NrOfElem());
  ok = ok && !r.Failed();
  Vec.Changed();
  return ok;
}

}  // namespace

// ---- TVector --------------------------------------------------------------------------------

void TVector::SaveToStream(TMemoryStream*& OutStream, int LowElem, int HighElem) const {
  if (OutStream == nullptr) OutStream = new TMemoryStream();
  SaveRecord<TDoubleKind>(*this, OutStream, LowElem, HighElem);
}

void TVector::SaveToStream(TFileStream*& OutStream, int LowElem, int HighElem) const {
  if (OutStream == nullptr) return;  // a file stream cannot be made up without a name
  SaveRecord<TDoubleKind>(*this, OutStream, LowElem, HighElem);
}

bool TVector::LoadFromStream(TStream* InStream, bool AdjustVectorSize) {
  return LoadRecord<TDoubleKind>(*this, InStream, AdjustVectorSize);
}

bool TVector::StoreOnFile(int FirstElem, int LastElem, int Precision,
                          const std::string& FileName) const {
  if (Precision < -2) Precision = 2;
  if (Precision > 20) Precision = 20;
  return StoreText(*this, FirstElem, LastElem, FileName,
                   [Precision](double x) { return ValueText(x, Precision); });
}

bool TVector::LoadFromFile(const std::string& FileName, bool AdjustVectorSize) {
  return LoadText(*this, FileName, AdjustVectorSize);
}

bool TVector::LoadFromFile(const std::string& FileName, bool AdjustVectorSize, bool AutoDetect) {
  if (!AutoDetect) return LoadText(*this, FileName, AdjustVectorSize);
  return LoadBareNumbers(*this, FileName, AdjustVectorSize);
}

// ---- TIntVector -----------------------------------------------------------------------------

void TIntVector::SaveToStream(TMemoryStream*& OutStream, int LowElem, int HighElem) const {
  if (OutStream == nullptr) OutStream = new TMemoryStream();
  SaveRecord<TIntKind>(*this, OutStream, LowElem, HighElem);
}

void TIntVector::SaveToStream(TFileStream*& OutStream, int LowElem, int HighElem) const {
  if (OutStream == nullptr) return;
  SaveRecord<TIntKind>(*this, OutStream, LowElem, HighElem);
}

bool TIntVector::LoadFromStream(TStream* InStream, bool AdjustVectorSize) {
  return LoadRecord<TIntKind>(*this, InStream, AdjustVectorSize);
}

bool TIntVector::StoreOnFile(int FirstElem, int LastElem, const std::string& FileName) const {
  return StoreText(*this, FirstElem, LastElem, FileName, [](int n) { return IntToStr(n); });
}

bool TIntVector::LoadFromFile(const std::string& FileName, bool AdjustVectorSize) {
  return LoadText(*this, FileName, AdjustVectorSize);
}

}  // namespace quor
