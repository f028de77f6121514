// Tests of the vector stream records and text files: byte layouts, range rules, loads with and
// without resizing, truncated and forged input, and text round trips in every value layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "math/Quor_vector.h"
#include "platform/core/Extended.h"
#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/System.h"

namespace quor {
namespace {

using Vec = std::vector<double>;
using IVec = std::vector<int>;

// Fixture for tests that need both vectors and files. Path and dir_ come from the temporary folder
// of the base class; the vectors belong to owner_, so no test deletes them. Their OnChange
// handlers all feed one counter, which each Make or MakeInt call sets back to 0. A test that
// builds several vectors therefore counts from the last one built.
class VectorIo : public test::TempFolderTest {
 protected:
  VectorIo() : TempFolderTest("quor-vecio") {}

  // The default name is the same for each call, so a table of cases overwrites one file again and
  // again. A test that needs two input files at a time has to name the second, as "absurd.txt"
  // does.
  std::string WriteFile(const std::string& Bytes, const std::string& Name = "in.txt") const {
    const std::string name = Path(Name);
    test::WriteFileBytes(name, Bytes);
    return name;
  }

  // Vectors with these values whose OnChange calls are counted in `changes`.
  TVector* Make(const Vec& Values) {
    auto* v = new TVector(&owner_);
    // Resize comes before the writes because SetVal drops writes beyond the end. Empty Values ask
    // for size 0, which Resize refuses, so the vector then keeps its single zero.
    v->Resize(static_cast<int>(Values.size()));
    for (size_t i = 0; i < Values.size(); ++i) v->SetVal(static_cast<int>(i) + 1, Values[i]);
    // The handler is attached after the values are written, so filling raises no counted event.
    // The lambda holds the fixture's address and must not be called once the fixture is gone.
    v->OnChange = [this](TObject*) { ++changes; };
    changes = 0;
    return v;
  }
  TIntVector* MakeInt(const IVec& Values) {
    auto* v = new TIntVector(&owner_);
    v->Resize(static_cast<int>(Values.size()));
    for (size_t i = 0; i < Values.size(); ++i) v->SetVal(static_cast<int>(i) + 1, Values[i]);
    v->OnChange = [this](TObject*) { ++changes; };
    changes = 0;
    return v;
  }
  // Reads as many elements as the vector reports, so comparing the result with a literal checks
  // the size along with the contents.
  static Vec Values(const TVector* V) {
    Vec r;
    for (int i = 1; i <= V->NrOfElem(); ++i) r.push_back(V->GetVal(i));
    return r;
  }
  static IVec Values(const TIntVector* V) {
    IVec r;
    for (int i = 1; i <= V->NrOfElem(); ++i) r.push_back(V->GetVal(i));
    return r;
  }

  TComponent owner_{nullptr};
  int changes = 0;
};

// Dumps the whole stream from its first byte, whatever its position is, and leaves that position
// alone. Bytes are separated by one blank with none at the end, so 1 and 255 give "01 FF" and an
// empty stream gives an empty string.
std::string Hex(TMemoryStream& S) {
  std::string r;
  const auto* p = static_cast<const uint8_t*>(S.Memory());
  char b[4];
  for (int64_t i = 0; i < S.Size(); ++i) {
    std::snprintf(b, sizeof b, "%02X", p[i]);
    if (!r.empty()) r += ' ';
    r += b;
  }
  return r;
}

// A stream record built by hand: extended bounds and values, cut to Keep bytes when given.
std::unique_ptr<TMemoryStream> ExtRecord(long double Lo, long double Hi, const Vec& Values,
                                         int64_t Keep = -1) {
  // The bounds are written as given and are not checked against the number of values. That
  // independence lets a caller forge a header that claims more elements than the record holds.
  auto s = std::make_unique<TMemoryStream>();
  uint8_t b[10];
  for (long double x : {Lo, Hi}) {
    EncodeExtended(x, b);
    s->WriteBuffer(b, 10);
  }
  for (double x : Values) {
    EncodeExtended(x, b);
    s->WriteBuffer(b, 10);
  }
  // Cutting happens after the full record is written, so it can end inside a field. Keep = 20 + 25
  // leaves both bounds, two whole values and half of the third.
  if (Keep >= 0) s->SetSize(Keep);
  // Writing leaves the position at the end, and the loaders read from the current position, so
  // without this rewind they would find nothing.
  s->SetPosition(0);
  return s;
}

// Builds an integer record: the first two fields are LowElem and HighElem, the rest are the
// values. The same Keep rule applies, here with 4 bytes per field.
std::unique_ptr<TMemoryStream> IntRecord(const IVec& Fields, int64_t Keep = -1) {
  auto s = std::make_unique<TMemoryStream>();
  for (int n : Fields) {
    // The conversion to unsigned wraps modulo 2^32, and the shifts then put the low byte first on
    // any host. For example, -5 becomes FB FF FF FF.
    const auto u = static_cast<uint32_t>(n);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    s->WriteBuffer(b, 4);
  }
  if (Keep >= 0) s->SetSize(Keep);
  s->SetPosition(0);
  return s;
}

// ---- stream records -------------------------------------------------------------------------

TEST_F(VectorIo, StreamRecordOfFourDoublesIsByteExact) {
  TVector* v = Make({1.0, -2.0, 0.1, 0.0});
  TMemoryStream* s = nullptr;
  // A null TMemoryStream pointer asks SaveToStream to create the stream and hand it back through
  // the reference. The caller owns it, hence the unique_ptr right after the call and before an
  // assertion can leave the test. The range 0, 0 stands for the whole vector.
  v->SaveToStream(s, 0, 0);
  std::unique_ptr<TMemoryStream> own(s);
  ASSERT_NE(s, nullptr);
  // Two bounds and four values at 10 bytes each make 60.
  EXPECT_EQ(s->Size(), 60);
  EXPECT_EQ(Hex(*s),
            "00 00 00 00 00 00 00 80 FF 3F "   // LowElem 1
            "00 00 00 00 00 00 00 80 01 40 "   // HighElem 4
            "00 00 00 00 00 00 00 80 FF 3F "   // 1.0
            "00 00 00 00 00 00 00 80 00 C0 "   // -2.0
            "00 D0 CC CC CC CC CC CC FB 3F "   // 0.1 as the nearest double
            "00 00 00 00 00 00 00 00 00 00");  // 0.0
}

TEST_F(VectorIo, StreamRecordOfIntVectorIsByteExact) {
  TIntVector* v = MakeInt({1, -1, 256, std::numeric_limits<int>::max()});
  TMemoryStream* s = nullptr;
  v->SaveToStream(s, 0, 0);
  std::unique_ptr<TMemoryStream> own(s);
  // Two bounds and four values at 4 bytes each make 24. The value 256 shows the byte order, as it
  // is stored as 00 01 00 00.
  EXPECT_EQ(s->Size(), 24);
  EXPECT_EQ(Hex(*s),
            "01 00 00 00 04 00 00 00 01 00 00 00 FF FF FF FF 00 01 00 00 FF FF FF 7F");
}

TEST_F(VectorIo, SaveToStreamNormalisesTheRangeAndAppendsAtThePosition) {
  TVector* v = Make({10, 20, 30, 40});
  TIntVector* iv = MakeInt({1, 2, 3, 4});
  TMemoryStream s;
  s.WriteBuffer("ab", 2);  // the record goes behind what is already there
  TMemoryStream* ps = &s;
  v->SaveToStream(ps, 9, 2);   // clamped to 2..4
  iv->SaveToStream(ps, 3, 3);  // a single element
  EXPECT_EQ(ps, &s);
  // The summands are the "ab" prefix, two extended bounds, the three values of elements 2..4, two
  // integer bounds and one integer: 64 bytes in all.
  EXPECT_EQ(s.Size(), 2 + 20 + 3 * 10 + 8 + 4);

  TVector* a = Make({0, 0, 0, 0});
  TIntVector* b = MakeInt({0, 0, 0});
  // Steps over the "ab" prefix to the first record. The loads must follow the order of the saves,
  // because each one stops right behind its own record, where the next begins.
  s.SetPosition(2);
  EXPECT_TRUE(a->LoadFromStream(&s, false));
  EXPECT_TRUE(b->LoadFromStream(&s, false));
  // Element 1 keeps its 0 since the record covers 2..4. A load replaces the stored range, not the
  // whole vector.
  EXPECT_EQ(Values(a), (Vec{0, 20, 30, 40}));
  EXPECT_EQ(Values(b), (IVec{0, 0, 3}));
  EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(VectorIo, FileStreamRecordRoundTripsSpecialValuesBitForBit) {
  const Vec values = {-0.0,
                      std::numeric_limits<double>::denorm_min(),
                      std::numeric_limits<double>::max(),
                      -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN(),
                      1.0 / 3.0};
  TVector* v = Make(values);
  TIntVector* iv = MakeInt({std::numeric_limits<int>::min(), -1, 0});
  const std::string name = Path("rec.bin");
  {
    auto* f = new TFileStream(name, fmCreate);
    v->SaveToStream(f, 0, 0);
    iv->SaveToStream(f, 0, 0);
    // The writer has to be closed before the same file is opened for reading below.
    delete f;
    TFileStream* none = nullptr;
    v->SaveToStream(none, 0, 0);  // no stream to write to: nothing happens
    EXPECT_EQ(none, nullptr);
  }
  TVector* back = Make({0});
  TIntVector* iback = MakeInt({0});
  TFileStream in(name, fmOpenRead);
  // Both targets start with one element, so the resizing load has to grow them to 6 and 3
  // elements.
  EXPECT_TRUE(back->LoadFromStream(&in, true));
  EXPECT_TRUE(iback->LoadFromStream(&in, true));
  ASSERT_EQ(back->NrOfElem(), 6);
  for (int i = 1; i <= 6; ++i) {
    // The bit patterns are compared instead of the doubles, because NaN differs from itself under
    // == and -0.0 equals 0.0. EXPECT_EQ on the values would fail for the first and miss a lost
    // sign on the second.
    uint64_t x, y;
    const double a = values[i - 1], b = back->GetVal(i);
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    EXPECT_EQ(x, y) << "element " << i;
  }
  EXPECT_EQ(Values(iback), (IVec{std::numeric_limits<int>::min(), -1, 0}));

  // A stream that refuses the bytes raises its own error.
  auto* ro = new TFileStream(name, fmOpenRead);
  std::unique_ptr<TFileStream> own(ro);
  EXPECT_THROW(v->SaveToStream(ro, 0, 0), EWriteError);
  EXPECT_THROW(iv->SaveToStream(ro, 0, 0), EWriteError);
}

// Loads of hand-made TVector records into vectors of given contents.
struct StreamLoadCase {
  const char* what;
  long double lo, hi;
  Vec stored;
  int64_t keep;  // bytes of the record kept, -1 for all
  bool adjust;
  Vec before, after;
  // The two flags are independent. A truncated record gives result false but still raises
  // OnChange, while bounds that cannot be read give false with no event.
  bool result, changed;
};

TEST_F(VectorIo, LoadFromStreamCases) {
  // 2e9 still fits in an int, so such a header gets past the bound check that stops -1e30. The
  // table shows the difference in its last column: an event for the former, none for the latter.
  const long double big = 2e9L;
  // Values are counted from LowElem even where no element exists: with bounds -1..2 and values 5,
  // 6, 7, 8, the first two belong to elements -1 and 0 and are dropped, and 7 and 8 land in 1 and
  // 2. Bounds 1.5 and 2.5 both round to 2, so the one value goes to element 2. A record cut to 45
  // bytes stores 7 and 8 in a vector that is large enough, but with resizing asked for it leaves
  // the vector as it was.
  const StreamLoadCase cases[] = {
      {"grows to HighElem, not to the count", 3, 5, {7, 8, 9}, -1, true, {4}, {4, 0, 7, 8, 9},
       true, true},
      {"too small without resizing", 3, 5, {7, 8, 9}, -1, false, {1, 2, 3, 4}, {1, 2, 3, 4},
       false, true},
      {"fits without resizing", 3, 5, {7, 8, 9}, -1, false, {1, 2, 3, 4, 5, 6},
       {1, 2, 7, 8, 9, 6}, true, true},
      {"shrinks to HighElem", 1, 2, {7, 8}, -1, true, {1, 2, 3, 4}, {7, 8}, true, true},
      {"HighElem 0 keeps the size", 1, 0, {}, -1, true, {1, 2}, {1, 2}, true, true},
      {"numbers below 1 are read and skipped", -1, 2, {5, 6, 7, 8}, -1, false, {0, 0},
       {7, 8}, true, true},
      {"bounds take the nearest integer, halves to even", 1.5L, 2.5L, {7}, -1, true, {0},
       {0, 7}, true, true},
      {"truncated value keeps the rest", 1, 4, {7, 8, 9, 10}, 20 + 25, false, {1, 2, 3, 4},
       {7, 8, 3, 4}, false, true},
      {"truncated record is not resized for", 1, 4, {7, 8, 9, 10}, 20 + 25, true, {1},
       {1}, false, true},
      {"HighElem 2e9 from 30 bytes", 1, big, {7}, -1, true, {1, 2}, {1, 2}, false, true},
      {"range far beyond the zeros it may fill", big - 1, big, {7, 8}, -1, true, {1}, {1},
       false, true},
      {"HighElem missing", 1, 4, {}, 15, true, {1, 2}, {1, 2}, false, false},
      {"empty stream", 1, 4, {}, 0, false, {1, 2}, {1, 2}, false, false},
      {"bound is no number", 1, std::numeric_limits<long double>::quiet_NaN(), {7}, -1, true,
       {1, 2}, {1, 2}, false, false},
      {"bound beyond int", -1e30L, 1, {7}, -1, false, {1, 2}, {1, 2}, false, false},
  };
  for (const StreamLoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new vector per case also restarts the change counter, so the check below sees this load
    // alone.
    TVector* v = Make(c.before);
    auto s = ExtRecord(c.lo, c.hi, c.stored, c.keep);
    EXPECT_EQ(v->LoadFromStream(s.get(), c.adjust), c.result);
    EXPECT_EQ(Values(v), c.after);
    EXPECT_EQ(changes > 0, c.changed);
  }
  TVector* v = Make({1});
  EXPECT_FALSE(v->LoadFromStream(nullptr, true));
  EXPECT_EQ(changes, 0);
}

TEST_F(VectorIo, IntLoadFromStreamCases) {
  struct Case {
    const char* what;
    IVec fields;
    int64_t keep;
    bool adjust;
    IVec before, after;
    bool result;
  };
  const int big = 2000000000;
  // A cut at 18 bytes leaves the 8 bytes of bounds, two values and half of the third, so -5 and 6
  // are stored when no resizing is wanted. Bounds 3..2 hold no value, yet the load succeeds and
  // still resizes to HighElem, which drops the third element.
  const Case cases[] = {
      {"grows to HighElem", {2, 3, -5, 6}, -1, true, {9}, {9, -5, 6}, true},
      {"too small", {2, 3, -5, 6}, -1, false, {9, 9}, {9, 9}, false},
      {"truncated without resizing", {1, 3, -5, 6, 7}, 18, false, {9, 9, 9}, {-5, 6, 9}, false},
      {"truncated with resizing", {1, 3, -5, 6, 7}, 18, true, {9}, {9}, false},
      {"HighElem 2e9 from 12 bytes", {1, big, 5}, -1, true, {9}, {9}, false},
      {"reversed bounds hold no value", {3, 2}, -1, true, {9, 9, 9}, {9, 9}, true},
      {"LowElem missing bytes", {1}, 3, true, {9}, {9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIntVector* v = MakeInt(c.before);
    auto s = IntRecord(c.fields, c.keep);
    EXPECT_EQ(v->LoadFromStream(s.get(), c.adjust), c.result);
    EXPECT_EQ(Values(v), c.after);
  }
}

TEST_F(VectorIo, ForgedLowElemCostsNoMoreThanTheStream) {
  // -2e9..2 claims four billion values; the read stops where the 3 stored ones end.
  TVector* v = Make({1, 2});
  auto s = ExtRecord(-2e9L, 2, {7, 8, 9});
  // The three stored values belong to the elements numbered from -2e9 upwards, all below 1, so
  // none reaches the vector. The data end long before element 1, which makes the load fail.
  EXPECT_FALSE(v->LoadFromStream(s.get(), false));
  EXPECT_EQ(Values(v), (Vec{1, 2}));
  TIntVector* iv = MakeInt({1, 2});
  auto is = IntRecord({-2000000000, 2, 7, 8, 9});
  EXPECT_FALSE(iv->LoadFromStream(is.get(), false));
  EXPECT_EQ(Values(iv), (IVec{1, 2}));
}

// Whether Line is a value in the layout of Precision P: fixed with exactly P decimals and no
// blanks, or the 13- or 26-character scientific field.
bool HasLayout(const std::string& Line, int P) {
  size_t i = 0;
  // Positions past the end read as NUL, which matches none of the expected characters. A line that
  // is too short therefore fails a comparison instead of being indexed out of range.
  auto at = [&](size_t k) { return k < Line.size() ? Line[k] : '\0'; };
  // Takes the whole run of digits and moves the shared index i past it. A run longer than n fails
  // too, so "1.234" does not pass for two decimals.
  auto digits = [&](size_t n) {  // exactly n digits, or at least one when n is 0
    size_t k = 0;
    while (at(i) >= '0' && at(i) <= '9') ++i, ++k;
    return n == 0 ? k > 0 : k == n;
  };
  if (P >= 0) {
    if (at(i) == '-') ++i;
    if (!digits(0)) return false;
    // With P = 0 the point is not looked for, so "12." fails at the final length check. With P =
    // 2, "-0.20" passes.
    if (P > 0 && (at(i++) != '.' || !digits(static_cast<size_t>(P)))) return false;
    return i == Line.size();
  }
  // Sign, leading digit, point, E, exponent sign and four exponent digits take 9 characters
  // besides the decimals, which gives 13 for P = -1 and 26 for P = -2.
  const size_t decimals = P == -1 ? 4 : 17;
  if (Line.size() != decimals + 9 || (at(0) != ' ' && at(0) != '-')) return false;
  i = 1;
  if (!digits(1) || at(i++) != '.' || !digits(decimals) || at(i++) != 'E') return false;
  if (at(i) != '+' && at(i) != '-') return false;
  ++i;
  return digits(4) && i == Line.size();
}

// ---- text files -----------------------------------------------------------------------------

TEST_F(VectorIo, StoreOnFileWritesTheDocumentedLines) {
  struct Case {
    const char* what;
    Vec values;
    int first, last, precision;
    const char* text;
  };
  // The range rule differs from the one for streams: 0, 0 is not the whole vector. Reversed ends
  // are exchanged, then the first is raised to at least 1 and the last lowered to at most the
  // size. So 99, -5 on three elements gives 1..3, 0, 0 gives the empty range "1 0", and 5, 7 gives
  // "5 3".
  const Case cases[] = {
      {"two decimals", {1, 2.5, -0.2}, 1, 3, 2, "1 3\r\n1.00\r\n2.50\r\n-0.20\r\n"},
      {"no decimals", {12.4, -3.14159}, 1, 2, 0, "1 2\r\n12\r\n-3\r\n"},
      {"range reversed and clamped", {1, 2, 3}, 99, -5, 1, "1 3\r\n1.0\r\n2.0\r\n3.0\r\n"},
      {"(0, 0) stores no value", {1, 2, 3}, 0, 0, 2, "1 0\r\n"},
      {"a range past the end stores none", {1, 2, 3}, 5, 7, 2, "5 3\r\n"},
      {"precision above 20 is 20", {0.5}, 1, 1, 25, "1 1\r\n0.50000000000000000000\r\n"},
      {"precision below -2 is 2", {-3.14159}, 1, 1, -7, "1 1\r\n-3.14\r\n"},
      {"short scientific", {1234.5678, -0.5}, 1, 2, -1,
       "1 2\r\n 1.2346E+0003\r\n-5.0000E-0001\r\n"},
      {"long scientific", {-0.5}, 1, 1, -2, "1 1\r\n-5.00000000000000000E-0001\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVector* v = Make(c.values);
    // Each case writes to the same name, so the comparison also shows that a store replaces the
    // former contents.
    const std::string name = Path("out.txt");
    EXPECT_TRUE(v->StoreOnFile(c.first, c.last, c.precision, name));
    EXPECT_EQ(Contents(name), c.text);
  }
  TVector* v = Make({1});
  // A missing folder and a folder in place of the file are both reported by the result, not by an
  // exception.
  EXPECT_FALSE(v->StoreOnFile(1, 1, 2, Path("no/such/dir/out.txt")));
  EXPECT_FALSE(v->StoreOnFile(1, 1, 2, dir_));
}

TEST_F(VectorIo, TextRoundTripInEveryPrecision) {
  const Vec values = {0, 1.5, -3.25, 1234.5678, -0.001953125, 98765.4321, 1e-7};
  std::vector<int> precisions = {-1, -2};
  for (int p = 0; p <= 20; ++p) precisions.push_back(p);
  for (int p : precisions) {
    SCOPED_TRACE("precision " + std::to_string(p));
    TVector* v = Make(values);
    const std::string name = Path("round.txt");
    // The range 0..99 is clamped to 1..7, which is what the header line checked below must say.
    ASSERT_TRUE(v->StoreOnFile(0, 99, p, name));

    // Each value line has the layout of its precision.
    const std::string text = Contents(name);
    size_t at = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(0, at), "1 7\r\n");
    // Steps from one line end to the next. The index reaches text.size() only if the last line is
    // terminated as well, which the check after the loop relies on.
    for (size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
      EXPECT_TRUE(HasLayout(text.substr(at, next - at), p)) << text.substr(at, next - at);
    EXPECT_EQ(at, text.size());

    TVector* back = Make({0});
    ASSERT_TRUE(back->LoadFromFile(name, true));
    ASSERT_EQ(back->NrOfElem(), 7);
    for (int i = 1; i <= 7; ++i) {
      const double want = values[i - 1], got = back->GetVal(i);
      // The tolerance follows from the digits written. Layout -2 keeps 18 significant digits,
      // enough to get a double back exactly. Layout -1 keeps 5, a relative error of at most 5e-5.
      // Fixed layouts lose up to half a unit of the last decimal, plus a little relative rounding
      // that matters once many decimals are written.
      if (p == -2)
        EXPECT_EQ(got, want);
      else if (p == -1)
        EXPECT_NEAR(got, want, std::fabs(want) * 5e-5);
      else
        EXPECT_NEAR(got, want, 0.5 * std::pow(10.0, -p) + std::fabs(want) * 1e-15);
    }
  }
}

// Loads of header files into vectors of given contents.
struct FileLoadCase {
  const char* what;
  const char* text;
  bool adjust;
  Vec before, after;
  // Unlike a stream load, a text load still succeeds when tokens are invalid or numbers run out.
  // It fails on a bad header or on a range that does not fit a vector that may not be resized.
  bool result, changed;
};

TEST_F(VectorIo, LoadFromFileCases) {
  // The first two tokens are the range and the remaining ones are values, wherever the lines
  // break. An invalid token uses up its element: in "1 3\n1\nabc\n3\n", element 2 keeps 9 and the
  // 3 still goes to element 3. Elements of the range beyond the last token become 0.
  const FileLoadCase cases[] = {
      {"documented file", "1 3\r\n1.00\r\n2.50\r\n-0.20\r\n", true, {0}, {1, 2.5, -0.2}, true,
       true},
      {"grows to LastElem", "3 5\r\n7\r\n8\r\n9\r\n", true, {0}, {0, 0, 7, 8, 9}, true, true},
      {"too small without resizing", "3 5\r\n7\r\n8\r\n9\r\n", false, {1, 2, 3, 4},
       {1, 2, 3, 4}, false, true},
      {"layout of lines is free", "1 4 1.5\t2e1\n\n  -3 5E-1", false, {0, 0, 0, 0},
       {1.5, 20, -3, 0.5}, true, true},
      {"invalid token keeps the element", "1 3\n1\nabc\n3\n", false, {9, 9, 9}, {1, 9, 3}, true,
       true},
      {"past the end reads 0", "1 3\n5\n", false, {9, 9, 9}, {5, 0, 0}, true, true},
      {"header alone grows to zeros", "1 5", true, {9}, {0, 0, 0, 0, 0}, true, true},
      {"numbers below 1 are skipped", "-1 2\n5 6 7 8", false, {9, 9}, {7, 8}, true, true},
      {"LF and lone CR line ends", "1 3\r1\n2\r3", false, {0, 0, 0}, {1, 2, 3}, true, true},
      {"first not an integer", "1.5 3\n1\n2\n3", true, {9}, {9}, false, false},
      {"last not a number", "1 x\n1", true, {9}, {9}, false, false},
      {"last beyond int", "1 99999999999\n1", true, {9}, {9}, false, false},
      {"only one token", "1", true, {9}, {9}, false, false},
      {"empty file", "", true, {9}, {9}, false, false},
  };
  for (const FileLoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TVector* v = Make(c.before);
    const std::string name = WriteFile(c.text);
    EXPECT_EQ(v->LoadFromFile(name, c.adjust), c.result);
    // Passing false explicitly must match the default of the third argument. This second load
    // works on the vector the first one left, so the expected contents must also be stable under
    // repetition.
    EXPECT_EQ(v->LoadFromFile(name, c.adjust, false), c.result);
    EXPECT_EQ(Values(v), c.after);
    EXPECT_EQ(changes > 0, c.changed);
  }
  TVector* v = Make({9});
  EXPECT_FALSE(v->LoadFromFile(Path("missing.txt"), true));
  // A folder can be named but not read as text; the load fails with header and with automatic
  // detection alike, and without an event.
  EXPECT_FALSE(v->LoadFromFile(dir_, true));
  EXPECT_FALSE(v->LoadFromFile(dir_, true, true));
  EXPECT_EQ(changes, 0);
}

TEST_F(VectorIo, ForgedFirstElemCostsNoMoreThanTheFile) {
  // Four billion numbers claimed, two present: the rest are the zeros past the end.
  TVector* v = Make({9, 9});
  // The numbers 1 and 2 belong to elements far below 1 and are skipped. Elements 1 and 2 lie past
  // the end of the text and so become 0, and the load succeeds where the matching stream load
  // fails.
  EXPECT_TRUE(v->LoadFromFile(WriteFile("-2000000000 2\n1 2"), false));
  EXPECT_EQ(Values(v), (Vec{0, 0}));
}

TEST_F(VectorIo, AutoDetectCountsLinesWithDigits) {
  struct Case {
    const char* what;
    const char* text;
    bool adjust;
    Vec before, after;
  };
  // Without a header the values start at element 1, and the number of lines with a digit sets the
  // size if resizing is allowed. "1 2 3" is one such line, so one element remains. Without
  // resizing, all elements are visited: "abc" leaves element 2 at 9, 2e3 goes to element 3 and
  // element 4 becomes 0.
  const Case cases[] = {
      // Two lines count; "abc" is read into element 2 and skipped; 2e3 is never reached.
      {"documented file", "1.5\r\n\r\nabc\r\n2e3\r\n", true, {7, 7, 7}, {1.5, 7}},
      {"without resizing", "1.5\r\n\r\nabc\r\n2e3\r\n", false, {9, 9, 9, 9}, {1.5, 9, 2000, 0}},
      {"several numbers on one line", "1 2 3\n", true, {9, 9, 9}, {1}},
      {"lone CR line ends", "1\r2\r3", true, {9}, {1, 2, 3}},
      {"no digit keeps the size", "\n\nabc\n", true, {9, 9}, {9, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVector* v = Make(c.before);
    EXPECT_TRUE(v->LoadFromFile(WriteFile(c.text), c.adjust, true));
    EXPECT_EQ(Values(v), c.after);
    EXPECT_GT(changes, 0);
  }
  TVector* v = Make({9});
  EXPECT_FALSE(v->LoadFromFile(Path("missing.txt"), true, true));
}

TEST_F(VectorIo, IntVectorTextFiles) {
  TIntVector* v = MakeInt({-7, 0, std::numeric_limits<int>::max()});
  const std::string name = Path("int.txt");
  EXPECT_TRUE(v->StoreOnFile(0, 0, name));
  EXPECT_EQ(Contents(name), "1 0\r\n");
  EXPECT_TRUE(v->StoreOnFile(-4, 8, name));
  EXPECT_EQ(Contents(name), "1 3\r\n-7\r\n0\r\n2147483647\r\n");
  EXPECT_TRUE(v->StoreOnFile(3, 2, name));
  EXPECT_EQ(Contents(name), "2 3\r\n0\r\n2147483647\r\n");
  EXPECT_FALSE(v->StoreOnFile(1, 1, Path("no/such/dir/int.txt")));

  TIntVector* back = MakeInt({5});
  // The file written last holds the range 2..3, so the vector grows to 3 elements and its own
  // element 1 survives.
  EXPECT_TRUE(back->LoadFromFile(name, true));
  EXPECT_EQ(Values(back), (IVec{5, 0, 2147483647}));

  struct Case {
    const char* what;
    const char* text;
    bool adjust;
    IVec before, after;
    bool result;
  };
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 1e10 is a number
  // but no int, so it is treated like the invalid token "x" and its element stays 9, while the
  // lowest int is still accepted.
  const Case cases[] = {
      {"nearest integer, halves to even", "1 5\n2.5\n3.5\n-2.5\n1.7e1\n-0.4", false,
       {9, 9, 9, 9, 9}, {2, 4, -2, 17, 0}, true},
      {"beyond int and invalid tokens skipped", "1 3\n1e10\nx\n-2147483648", false, {9, 9, 9},
       {9, 9, std::numeric_limits<int>::min()}, true},
      {"too small", "1 3\n1\n2\n3", false, {9, 9}, {9, 9}, false},
      {"header not integers", "a b\n1", true, {9}, {9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIntVector* iv = MakeInt(c.before);
    EXPECT_EQ(iv->LoadFromFile(WriteFile(c.text), c.adjust), c.result);
    EXPECT_EQ(Values(iv), c.after);
  }
}

// Saves that fail midway, as on a full disk: the result says so and the old file stays whole.
TEST_F(VectorIo, StoreOnFileFailingMidwayKeepsTheOldFile) {
  // 5000 elements make both files exceed the largest limit below: about 30000 bytes for the lines
  // "1.25" and about 15000 for the lines "7".
  TVector* v = Make(Vec(5000, 1.25));
  TIntVector* iv = MakeInt(IVec(5000, 7));
  const std::string name = Path("kept.txt");
  test::WriteFileBytes(name, "1 1\r\n3\r\n");
  // The limits stop the save before the first byte, inside the header line, and after a good part
  // of the values.
  for (const int64_t limit : {0, 3, 4096}) {
    SCOPED_TRACE(limit);
    // Lives for one pass of the loop, so the store after the loop runs without a limit.
    TSaveByteLimit full(limit);
    EXPECT_FALSE(v->StoreOnFile(1, 5000, 2, name));
    EXPECT_FALSE(iv->StoreOnFile(1, 5000, name));
  }
  EXPECT_EQ(Contents(name), "1 1\r\n3\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 1);  // no partial file left
  EXPECT_TRUE(iv->StoreOnFile(1, 2, name));
  EXPECT_EQ(Contents(name), "1 2\r\n7\r\n7\r\n");
}

// Bytes a load of N elements of Size bytes needs, and whether this machine's guard refuses it
// (a quarter of the physical memory).
bool GuardRefuses(int64_t N, int64_t Size) {
  // The cast comes first so that the product of page count and page size is formed in 64 bits.
  const int64_t phys = static_cast<int64_t>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
  return N * Size > phys / 4;
}

// A short file may name a large vector: the guard is what the machine can hold, not the file.
TEST_F(VectorIo, GrowthIsBoundByTheMachineNotByTheFile) {
  const std::string big = WriteFile("2000000 2000000\r\n5\r\n");  // 16 MB of elements
  TVector* v = Make({9});
  ASSERT_TRUE(v->LoadFromFile(big, true));
  EXPECT_EQ(v->NrOfElem(), 2000000);
  // The value stands in the last element, so reading it back shows that the vector really reaches
  // that far.
  EXPECT_EQ(v->GetVal(2000000), 5);
  EXPECT_EQ(v->GetVal(1), 9);  // before the stored range: kept
  EXPECT_EQ(v->GetVal(2), 0);
  TIntVector* iv = MakeInt({9});
  ASSERT_TRUE(iv->LoadFromFile(big, true));
  EXPECT_EQ(iv->NrOfElem(), 2000000);
  EXPECT_EQ(iv->GetVal(2000000), 5);
  // The same size from a stream record holding one value.
  auto rec = IntRecord({2000000, 2000000, 5});
  TIntVector* sv = MakeInt({9});
  ASSERT_TRUE(sv->LoadFromStream(rec.get(), true));
  EXPECT_EQ(sv->NrOfElem(), 2000000);

  // 2^31 - 1 elements are 16 GiB of doubles and 8 GiB of integers: refused, vector unchanged.
  const std::string absurd = WriteFile("2147483647 2147483647\r\n5\r\n", "absurd.txt");
  // Asking about 4-byte elements is enough: where the integers are refused, doubles of twice the
  // size are too. The skip leaves the test here, after the checks of moderate growth have run.
  if (!GuardRefuses(2147483647, 4)) GTEST_SKIP() << "this machine could hold 8 GiB vectors";
  TVector* a = Make({9});
  EXPECT_FALSE(a->LoadFromFile(absurd, true));
  EXPECT_EQ(Values(a), (Vec{9}));
  TIntVector* ia = MakeInt({9});
  EXPECT_FALSE(ia->LoadFromFile(absurd, true));
  EXPECT_EQ(Values(ia), (IVec{9}));
  // The range covers two elements and both values are present, so the refusal comes from the size
  // alone and not from a truncated record.
  auto forged = IntRecord({2147483646, 2147483647, 5, 6});
  EXPECT_FALSE(ia->LoadFromStream(forged.get(), true));
  EXPECT_EQ(Values(ia), (IVec{9}));
}

// Endless input (a device such as /dev/zero, whose NULs separate tokens) fails each text
// loader within a memory and time limit instead of growing or scanning for ever.
TEST_F(VectorIo, EndlessInputFailsTheTextLoaders) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  const std::string zero = "/dev/zero";
  // Each callable turns the load's result into 1 or 0, and 0, a failed load, is the outcome
  // wanted. The vector is local to the callable and has no owner.
  test::ExpectBounded([&] { TVector v(nullptr); return v.LoadFromFile(zero, true) ? 1 : 0; }, 0);
  test::ExpectBounded(
      [&] { TVector v(nullptr); return v.LoadFromFile(zero, true, true) ? 1 : 0; }, 0);
  test::ExpectBounded([&] { TIntVector v(nullptr); return v.LoadFromFile(zero, true) ? 1 : 0; },
                      0);
  // A token too long to be a number fails a load from an ordinary file too.
  TVector* v = Make({9, 9});
  // The second token has 2097152 digits. Element 1 has already been stored when it is met, so a
  // failed text load may leave the vector partly changed.
  EXPECT_FALSE(v->LoadFromFile(WriteFile("1 2\n1 " + std::string(2 << 20, '7')), false));
  EXPECT_EQ(v->GetVal(1), 1);
}

}  // namespace
}  // namespace quor
