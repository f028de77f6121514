// Tests of TIntMatrix: both forms and their conversion, the sparse list's rules, wrapping
// arithmetic and products, statistics that agree between the forms, sorting and copying, and
// TMatrix.CopyFrom from an integer matrix.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "VectorFixture.h"
#include "math/Quor_matrix.h"

namespace quor {
namespace {

using IntCols = std::vector<std::vector<int>>;  // column by column

class IntMatrixTest : public test::ComponentTest {
 protected:
  TIntMatrix* Array(const IntCols& cols) {
    auto* m = new TIntMatrix(&owner_);
    m->Resize(static_cast<int>(cols.size()), cols.empty() ? 0 : static_cast<int>(cols[0].size()));
    for (size_t c = 0; c < cols.size(); ++c)
      for (size_t r = 0; r < cols[c].size(); ++r)
        m->SetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1, cols[c][r]);
    return m;
  }
  // The same matrix in the sparse form, built by SetVal of its non-zero elements.
  TIntMatrix* Sparse(const IntCols& cols) {
    auto* m = TIntMatrix::CreateSparse(&owner_, 2);
    for (size_t c = 0; c < cols.size(); ++c)
      for (size_t r = 0; r < cols[c].size(); ++r)
        if (cols[c][r] != 0)
          m->SetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1, cols[c][r]);
    m->Resize(static_cast<int>(cols.size()), static_cast<int>(cols[0].size()));
    return m;
  }
  static IntCols Values(const TIntMatrix* m) {
    IntCols cols(static_cast<size_t>(m->NrOfColumns()));
    for (int c = 1; c <= m->NrOfColumns(); ++c)
      for (int r = 1; r <= m->NrOfRows(); ++r)
        cols[static_cast<size_t>(c) - 1].push_back(m->GetVal(c, r));
    return cols;
  }
  static std::vector<int> List(const TIntMatrix* m) {
    std::vector<int> l;
    for (const TSpMatElemInt& e : m->SparseElems())
      l.insert(l.end(), {e.colidx, e.rowidx, e.value});
    return l;
  }
};

// 4 columns of 3 rows, zeros in most places, one empty column.
const IntCols kMixed = {{1, 0, -2}, {0, 0, 0}, {3, 0, 7}, {0, 5, 0}};

TEST_F(IntMatrixTest, SparseListStaysSortedAndKeepsItsBoundingBox) {
  auto* m = TIntMatrix::CreateSparse(&owner_, 0);  // growth step raised to 1
  EXPECT_TRUE(m->IsSparse());
  EXPECT_EQ(m->NrOfColumns(), 0);
  EXPECT_EQ(m->GetVal(5, 5), 0);
  m->SetVal(3, 2, 7);
  m->SetVal(1, 4, 9);
  EXPECT_EQ(List(m), (std::vector<int>{1, 4, 9, 3, 2, 7}));
  EXPECT_EQ(m->NrOfColumns(), 3);
  EXPECT_EQ(m->NrOfRows(), 4);
  EXPECT_EQ(m->SparseNumAllocated(), 2);
  m->SetVal(3, 2, 0);  // a stored element stays, at 0
  EXPECT_EQ(m->SparseNumElem(), 2);
  m->SetVal(0, 1, 5);  // no column 0
  EXPECT_EQ(m->SparseNumElem(), 2);
  EXPECT_EQ(m->GetVal(1, 4), 9);
  EXPECT_EQ(m->GetVal(2, 4), 0);
}

// An insertion once shrank the dimensions back to the bounding box of the stored elements,
// losing what Resize had set; and a changing Resize of the sparse form reported false.
TEST_F(IntMatrixTest, SparseResizeIsKeptByLaterInsertionsAndConversion) {
  auto* m = TIntMatrix::CreateSparse(&owner_, 4);
  m->SetVal(3, 2, 7);
  m->SetVal(1, 4, 9);
  EXPECT_TRUE(m->Resize(2, 10));
  EXPECT_EQ(List(m), (std::vector<int>{1, 4, 9}));
  EXPECT_EQ(m->NrOfColumns(), 2);
  EXPECT_EQ(m->NrOfRows(), 10);
  EXPECT_FALSE(m->Resize(2, 10));
  m->SetVal(1, 1, 5);
  EXPECT_EQ(m->NrOfColumns(), 2);
  EXPECT_EQ(m->NrOfRows(), 10);
  m->SparseToArray();
  EXPECT_FALSE(m->IsSparse());
  EXPECT_EQ(m->NrOfRows(), 10);
  EXPECT_EQ(m->GetVal(1, 4), 9);
  EXPECT_EQ(m->GetVal(1, 1), 5);
  EXPECT_EQ(m->GetVal(2, 10), 0);
}

TEST_F(IntMatrixTest, ResizeReportsWhetherTheDimensionsChanged) {
  auto* m = Array({{1, 2}, {3, 4}});
  int events = 0;
  m->OnChange = [&](TObject*) { ++events; };
  EXPECT_FALSE(m->Resize(2, 2));
  EXPECT_FALSE(m->ResizeAndClear(2, 2));
  EXPECT_EQ(m->GetVal(2, 2), 4);  // not cleared
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(m->Resize(3, 1));
  EXPECT_EQ(Values(m), (IntCols{{1}, {3}, {0}}));
  EXPECT_TRUE(m->ResizeAndClear(2, 2));
  EXPECT_EQ(Values(m), (IntCols{{0, 0}, {0, 0}}));
}

TEST_F(IntMatrixTest, FormsConvertBothWays) {
  auto* m = Array({{0, 5}, {0, 0}});
  int events = 0;
  m->OnChange = [&](TObject*) { ++events; };
  m->ArrayToSparse(3);
  EXPECT_TRUE(m->IsSparse());
  EXPECT_EQ(List(m), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(m->NrOfColumns(), 2);
  EXPECT_EQ(m->NrOfRows(), 2);
  m->SparseToArray();
  EXPECT_EQ(Values(m), (IntCols{{0, 5}, {0, 0}}));
  EXPECT_EQ(events, 0);
}

TEST_F(IntMatrixTest, SparseFillAndTranspose) {
  auto* m = TIntMatrix::CreateSparse(&owner_, 1);
  m->SetVal(1, 4, 9);
  m->SetVal(2, 1, 3);
  m->Fill(4);
  EXPECT_EQ(List(m), (std::vector<int>{1, 4, 4, 2, 1, 4}));
  EXPECT_TRUE(m->Transpose());
  EXPECT_EQ(List(m), (std::vector<int>{1, 2, 4, 4, 1, 4}));
  EXPECT_EQ(m->NrOfColumns(), 4);
  EXPECT_EQ(m->NrOfRows(), 2);
  EXPECT_EQ(m->GetVal(4, 1), 4);
  m->Fill(0);
  EXPECT_EQ(m->SparseNumElem(), 0);
  EXPECT_EQ(m->GetVal(4, 1), 0);
}

// Every reading operation gives the same answer on both forms of one matrix.
TEST_F(IntMatrixTest, SparseAndArrayFormsAgree) {
  auto* a = Array(kMixed);
  auto* s = Sparse(kMixed);
  ASSERT_EQ(Values(s), kMixed);
  using Query = std::function<std::vector<double>(const TIntMatrix*)>;
  const std::vector<std::pair<const char*, Query>> queries = {
      {"Sum",
       [](const TIntMatrix* m) {
         return std::vector<double>{double(m->Sum(0, 0, 0, 0)), double(m->Sum(2, 1, 3, 3))};
       }},
      {"MeanVar",
       [](const TIntMatrix* m) {
         double mean, var;
         m->MeanVar(0, 0, 0, 0, mean, var);
         return std::vector<double>{mean, var};
       }},
      {"SkewKurt",
       [](const TIntMatrix* m) {
         double g, k, gs, ks;
         m->SkewKurt(0, 0, 0, 0, g, k);
         m->SkewKurtSample(0, 0, 0, 0, gs, ks);
         return std::vector<double>{g, k, gs, ks};
       }},
      {"Quartiles",
       [](const TIntMatrix* m) {
         double q1, q2, q3;
         m->Quartiles(0, 0, 0, 0, q1, q2, q3);
         return std::vector<double>{q1, q2, q3};
       }},
      {"Percentile",
       [](const TIntMatrix* m) {
         return std::vector<double>{m->Percentile(0, 0, 0, 0, 0), m->Percentile(50, 0, 0, 0, 0),
                                    m->Percentile(100, 0, 0, 0, 0), m->Percentile(90, 3, 1, 4, 3)};
       }},
      {"GeometricMean",
       [](const TIntMatrix* m) {
         return std::vector<double>{m->GeometricMean(3, 1, 3, 1), m->GeometricMean(2, 1, 2, 3)};
       }},
      {"CountValues",
       [](const TIntMatrix* m) {
         return std::vector<double>{double(m->CountValues(0, 0, 0, 0, 0, 3)),
                                    double(m->CountMaskedZeros(0, 0, 0, 0, 1))};
       }},
      {"Find",
       [](const TIntMatrix* m) {
         int c, r;
         m->Find(0, 0, 0, 0, 6, c, r);
         return std::vector<double>{double(c), double(r)};
       }},
      {"MeanVec",
       [](const TIntMatrix* m) {
         TVector v(nullptr);
         m->MeanVec(dimY, &v);
         return std::vector<double>{v.GetVal(1), v.GetVal(2), v.GetVal(3)};
       }},
      {"EdgeVector",
       [](const TIntMatrix* m) {
         TVector v(nullptr);
         m->EdgeVector(orHoriz, eopMax, &v);
         return std::vector<double>{v.GetVal(1), v.GetVal(2), v.GetVal(3), v.GetVal(4)};
       }},
      {"CopyColToVec",
       [](const TIntMatrix* m) {
         TIntVector v(nullptr);
         v.Resize(3);
         m->CopyColToVec(&v, 3, 0, 0);
         return std::vector<double>{double(v.GetVal(1)), double(v.GetVal(3))};
       }},
      {"FindInSortedColumn",
       [](const TIntMatrix* m) {
         return std::vector<double>{double(m->FindInSortedColumn(3, true, 6))};
       }},
  };
  for (const auto& [name, query] : queries) EXPECT_EQ(query(a), query(s)) << name;
  EXPECT_EQ(a->CRCofData(), s->CRCofData());
  // The four registers take byte j of each element's little-endian image (zlib.crc32 of those
  // byte strings for the values 1, -2, 3, 0, 70000, 5).
  EXPECT_EQ(Array({{1, -2}, {3, 0}, {70000, 5}})->CRCofData(), "C07ABEAD287F453F62BD576E7BA6662F");
}

// One stored element at (1e5, 1e5) spans a block of 10^10 elements: the statistics work over
// the stored ones and count the implicit zeros instead of asking for the dense 80 GB copy.
TEST_F(IntMatrixTest, SparseStatisticsCountTheImplicitZeros) {
  auto* s = TIntMatrix::CreateSparse(&owner_, 1);
  s->SetVal(100000, 100000, 7);
  s->SetVal(1, 1, -3);
  const struct { double prob, v; } pc[] = {{0, -3}, {1e-9, -3}, {50, 0}, {100, 7}};
  for (const auto& c : pc) EXPECT_EQ(s->Percentile(c.prob, 0, 0, 0, 0), c.v) << c.prob;
  double q1 = -1, q2 = -1, q3 = -1;
  ASSERT_TRUE(s->Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_EQ(q1, 0);
  EXPECT_EQ(q2, 0);
  EXPECT_EQ(q3, 0);
  // Values -3, 7 and 10^10 - 2 zeros: mean 4e-10, variance (9 + 49 - N mean^2) / (N - 1).
  double mean = 0, var = 0;
  s->MeanVar(0, 0, 0, 0, mean, var);
  const double n = 1e10;
  EXPECT_NEAR(mean, 4 / n, 1e-24);
  EXPECT_NEAR(var, (58 - 16 / n) / (n - 1), 1e-22);
  // A block holding only the stored element at the far corner.
  s->MeanVar(99999, 99999, 100000, 100000, mean, var);
  EXPECT_EQ(mean, 7.0 / 4);
  EXPECT_NEAR(var, (3 * 49.0 / 16 + 21 * 21.0 / 16) / 3, 1e-14);
  EXPECT_EQ(s->Percentile(100, 99999, 99999, 100000, 100000), 7);
}

TEST_F(IntMatrixTest, SparseMinMaxTakesOnlyStoredElements) {
  auto* s = TIntMatrix::CreateSparse(&owner_, 1);
  s->SetVal(2, 2, 5);
  int lo, hi;
  s->MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 5);
  double mean, var;
  s->MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_DOUBLE_EQ(mean, 1.25);
}

// Start values of the integer range's own extremes; -2147483647 once hid the smallest integer.
TEST_F(IntMatrixTest, MinMaxCoversTheWholeIntegerRange) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  int lo, hi;
  Array({{kMin}})->MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, kMin);
  EXPECT_EQ(hi, kMin);
  Array({{kMax, -3}})->MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, kMax);
}

// A distance of opposite signs overflowed 32 bits and made the farthest element the nearest.
TEST_F(IntMatrixTest, FindMeasuresDistancesWithoutOverflow) {
  int c, r;
  Array({{std::numeric_limits<int>::max()}, {100}})
      ->Find(0, 0, 0, 0, std::numeric_limits<int>::min(), c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
}

// The sparse trace followed the bounding box instead of the dimensions.
TEST_F(IntMatrixTest, SparseTraceFollowsTheDimensions) {
  auto* s = TIntMatrix::CreateSparse(&owner_, 1);
  s->SetVal(1, 1, 5);
  s->SetVal(2, 3, 1);
  s->Resize(3, 3);
  EXPECT_EQ(s->Trace(), 5);
  EXPECT_EQ(Array({{5, 0, 0}, {0, 0, 0}, {0, 1, 0}})->Trace(), 5);
}

TEST_F(IntMatrixTest, ArithmeticWrapsAroundIn32Bits) {
  auto* m = Array({{65536, 2147483647}});
  m->SMult(65536);
  EXPECT_EQ(Values(m), (IntCols{{0, -65536}}));
  m->SAdd(-2147483647 - 1);
  EXPECT_EQ(m->GetVal(1, 2), 2147418112);  // -65536 - 2^31 + 2^32
  auto* a = Array({{1, 3}, {2, 4}});       // rows (1, 2) and (3, 4)
  auto* b = TIntMatrix::CreateSparse(&owner_, 1);
  b->SetVal(2, 2, 10);
  EXPECT_TRUE(a->Add(b));
  EXPECT_EQ(Values(a), (IntCols{{1, 3}, {2, 14}}));
  EXPECT_FALSE(b->Add(a));  // a sparse receiver
  b->SetVal(3, 1, 1);
  EXPECT_FALSE(a->Add(b));  // b reaches beyond a
  EXPECT_TRUE(a->Subtract(Array({{1, 1}, {1, 1}})));
  EXPECT_EQ(Values(a), (IntCols{{0, 2}, {1, 13}}));
}

TEST_F(IntMatrixTest, ProductsOfKnownMatrices) {
  auto* a = Array({{1, 3}, {2, 4}});  // rows (1, 2) and (3, 4)
  auto* res = new TIntMatrix(&owner_);
  EXPECT_TRUE(a->Multiply(a, res));
  EXPECT_EQ(Values(res), (IntCols{{7, 15}, {10, 22}}));
  EXPECT_TRUE(a->MultiplyTransposed(a, res));  // A A^T
  EXPECT_EQ(Values(res), (IntCols{{5, 11}, {11, 25}}));
  EXPECT_TRUE(a->TransposeAndMultiply(a, res));  // A^T A
  EXPECT_EQ(Values(res), (IntCols{{10, 14}, {14, 20}}));
  EXPECT_FALSE(a->Multiply(Array({{1, 2, 3}}), res));
  TIntVector b(nullptr), r(nullptr);
  b.Resize(2);
  b.Fill(1);
  EXPECT_TRUE(a->Multiply(&b, &r));
  EXPECT_EQ(r.GetVal(1), 3);
  EXPECT_EQ(r.GetVal(2), 7);
  EXPECT_EQ(b.GetVal(2), 1);
  EXPECT_TRUE(a->TransposeAndMultiply(&b, &r));
  EXPECT_EQ(r.GetVal(1), 4);
  EXPECT_EQ(r.GetVal(2), 6);
  auto* big = Array({{65536}});
  EXPECT_TRUE(big->Multiply(big, res));
  EXPECT_EQ(res->GetVal(1, 1), 0);  // 2^32 wraps to 0
}

TEST_F(IntMatrixTest, ReorderingWithExchangeEvents) {
  auto* m = Array({{3, 1, 2}, {30, 10, 20}});
  std::vector<int> exchanges;
  m->OnSortExchange = [&](TObject*, uint8_t what, int i, int j, int, int) {
    exchanges.insert(exchanges.end(), {what, i, j});
  };
  m->SortRows(1, true, 0, 0, 0, 0);
  EXPECT_EQ(Values(m), (IntCols{{1, 2, 3}, {10, 20, 30}}));
  EXPECT_FALSE(exchanges.empty());
  m->MirrorRows();
  EXPECT_EQ(Values(m), (IntCols{{3, 2, 1}, {30, 20, 10}}));
  m->ExchangeRows(1, 2);
  EXPECT_EQ(Values(m), (IntCols{{2, 3, 1}, {20, 30, 10}}));
  m->MirrorColumns();
  EXPECT_EQ(Values(m), (IntCols{{20, 30, 10}, {2, 3, 1}}));
  m->SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(Values(m), (IntCols{{2, 3, 1}, {20, 30, 10}}));
}

TEST_F(IntMatrixTest, CopyFromWorksAcrossForms) {
  auto* s = Sparse(kMixed);
  auto* a = new TIntMatrix(&owner_);
  a->Resize(3, 3);
  a->CopyFrom(s, 3, 1, 4, 2, 2, 2);  // columns 3..4, rows 1..2 to (2, 2)
  EXPECT_EQ(Values(a), (IntCols{{0, 0, 0}, {0, 3, 0}, {0, 0, 5}}));
  auto* t = TIntMatrix::CreateSparse(&owner_, 1);
  t->CopyFrom(a, 0, 0, 0, 0, 1, 1);  // only (1, 1): bounds 0 become 1
  EXPECT_EQ(t->SparseNumElem(), 1);
  t->CopyFrom(a, 1, 1, 3, 3, 1, 1);
  EXPECT_EQ(Values(t), Values(a));
  a->Clone(s);  // the other form: nothing
  EXPECT_EQ(a->NrOfColumns(), 3);
}

TEST_F(IntMatrixTest, DoubleMatrixCopiesFromIntegerMatrix) {
  auto* s = Sparse(kMixed);
  auto* d = new TMatrix(&owner_);
  d->Resize(2, 2);
  d->CopyFrom(s, 3, 1, 3, 3, 1, 0);  // column 3, rows 1..3, to (1, 0): row 0 is skipped
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{0, 7}, {0, 0}}));
  d->CopyFrom(Array(kMixed), 1, 1, 2, 2, 1, 1);
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{1, 0}, {0, 0}}));
}

TEST_F(IntMatrixTest, MeansRaiseOnInvalidElements) {
  auto* m = Array({{2, -1}});
  EXPECT_THROW(m->GeometricMean(0, 0, 0, 0), EQuorMatrixError);
  EXPECT_THROW(m->HarmonicMean(0, 0, 0, 0), EQuorMatrixError);
  EXPECT_DOUBLE_EQ(Array({{1, 4}})->GeometricMean(0, 0, 0, 0), 2);
  EXPECT_DOUBLE_EQ(Array({{1, 4}})->HarmonicMean(0, 0, 0, 0), 1.6);
}

}  // namespace
}  // namespace quor
