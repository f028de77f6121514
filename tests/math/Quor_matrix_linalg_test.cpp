// Products, the cross-product matrix on worker threads, LU and Cholesky decompositions, the
// determinant, inversion, balancing and norms of TMatrix.
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "VectorFixture.h"
#include "base/Quor_quorbase.h"
#include "math/Quor_matrix.h"
#include "math/internal/Quor_kernels.h"
#include "KernelPaths.h"

namespace quor::test {
namespace {

// Rows as written on paper, turned into the matrix's column-first layout.
Cols FromRows(const std::vector<std::vector<double>>& rows) {
  Cols cols(rows.empty() ? 0 : rows[0].size());
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) cols[c].push_back(row[c]);
  return cols;
}

void ExpectNear(const Cols& actual, const Cols& expected, double tol) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t c = 0; c < actual.size(); ++c) {
    ASSERT_EQ(actual[c].size(), expected[c].size());
    for (size_t r = 0; r < actual[c].size(); ++r)
      EXPECT_NEAR(actual[c][r], expected[c][r], tol) << "column " << c + 1 << " row " << r + 1;
  }
}

// Restores the process-wide hooks whatever a test did to them.
class LinalgTest : public ComponentTest {
 protected:
  void TearDown() override {
    AbortMathProc = false;
    MathFeedBackProc = nullptr;
  }
};

TEST_F(LinalgTest, ProductsOfKnownMatrices) {
  TMatrix* a = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "A");          // 2 x 3
  TMatrix* b = MakeMatrix(FromRows({{1, 0}, {2, 1}, {0, 3}}), "B");        // 3 x 2
  TMatrix* c = MakeMatrix(FromRows({{1, 1, 0}, {0, 1, 1}}), "C");          // 2 x 3
  TMatrix* res = MakeMatrix(Cols{{9}}, "Res");
  int resChanges = 0;
  res->OnChange = [&](TObject*) { ++resChanges; };
  CountChanges(a);

  ASSERT_TRUE(a->Multiply(b, res));
  EXPECT_EQ(ColumnsOf(res), FromRows({{5, 11}, {14, 23}}));
  EXPECT_EQ(changes, 1);     // the receiver reports once
  EXPECT_GE(resChanges, 4);  // every element went through SetVal

  ASSERT_TRUE(a->MultiplyTransposed(c, res));  // A * C^T
  EXPECT_EQ(ColumnsOf(res), FromRows({{3, 5}, {9, 11}}));

  ASSERT_TRUE(a->TransposeAndMultiply(c, res));  // A^T * C: 3 x 3
  EXPECT_EQ(ColumnsOf(res), FromRows({{1, 5, 4}, {2, 7, 5}, {3, 9, 6}}));
}

TEST_F(LinalgTest, ProductsRefuseUnfittingSizes) {
  TMatrix* a = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "A");
  TMatrix* col = MakeMatrix(FromRows({{1}, {1}, {1}}), "Col");
  TMatrix* sq = MakeMatrix(FromRows({{1, 2}, {3, 4}}), "Sq");
  TMatrix* res = MakeMatrix(Cols{{7, 8}}, "Res");
  res->OnChange = nullptr;

  ASSERT_TRUE(a->Multiply(col, res));
  EXPECT_EQ(ColumnsOf(res), FromRows({{6}, {15}}));

  CountChanges(a);
  res->Resize(1, 1);
  res->SetVal(1, 1, 42);
  EXPECT_FALSE(a->Multiply(sq, res));
  EXPECT_FALSE(a->MultiplyTransposed(sq, res));
  EXPECT_TRUE(a->TransposeAndMultiply(sq, res));  // rows fit: A^T (3 x 2) * Sq (2 x 2)
  res->Resize(1, 1);
  res->SetVal(1, 1, 42);
  EXPECT_FALSE(a->TransposeAndMultiply(col, res));
  EXPECT_FALSE(a->Multiply(static_cast<const TMatrix*>(nullptr), res));
  EXPECT_FALSE(a->Multiply(sq, static_cast<TMatrix*>(nullptr)));
  EXPECT_EQ(ColumnsOf(res), Cols{{42}});
  EXPECT_EQ(changes, 1);  // only the one product that fitted
}

TEST_F(LinalgTest, ProductIntoAnOperand) {
  TMatrix* a = MakeMatrix(FromRows({{1, 2}, {3, 4}}), "A");
  TMatrix* b = MakeMatrix(FromRows({{0, 1}, {1, 0}}), "B");
  ASSERT_TRUE(a->Multiply(b, a));
  EXPECT_EQ(ColumnsOf(a), FromRows({{2, 1}, {4, 3}}));
  ASSERT_TRUE(a->TransposeAndMultiply(a, a));
  EXPECT_EQ(ColumnsOf(a), FromRows({{20, 14}, {14, 10}}));
}

TEST_F(LinalgTest, MatrixVectorProducts) {
  TMatrix* a = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "A");
  auto* v3 = MakeVector<TVector>(std::vector<double>{1, 0, -1}, "V3");
  auto* v2 = MakeVector<TVector>(std::vector<double>{1, 2}, "V2");
  auto* res = MakeVector<TVector>(std::vector<double>{5}, "Res");

  ASSERT_TRUE(a->Multiply(v3, res));
  EXPECT_EQ(ValuesOf(res), (std::vector<double>{-2, -2}));
  ASSERT_TRUE(a->TransposeAndMultiply(v2, res));
  EXPECT_EQ(ValuesOf(res), (std::vector<double>{9, 12, 15}));

  EXPECT_FALSE(a->Multiply(v2, res));
  EXPECT_FALSE(a->TransposeAndMultiply(v3, res));
  EXPECT_FALSE(a->Multiply(v3, static_cast<TVector*>(nullptr)));
  EXPECT_EQ(ValuesOf(res), (std::vector<double>{9, 12, 15}));

  // The result vector may be the operand.
  TMatrix* sq = MakeMatrix(FromRows({{0, 1}, {1, 1}}), "Sq");
  ASSERT_TRUE(sq->Multiply(v2, v2));
  EXPECT_EQ(ValuesOf(v2), (std::vector<double>{2, 3}));
}

using test::ForEachKernelPath;

// Values of mixed sign and size, with zeros of both signs among them (a sum started anywhere
// but at +0, or taken in another order, shows in the bits).
Cols Scrambled(int nCols, int nRows, double seed) {
  Cols m(static_cast<size_t>(nCols));
  for (int c = 0; c < nCols; ++c)
    for (int r = 0; r < nRows; ++r) {
      const double v = std::sin(seed + 1.37 * c + 0.731 * r) * std::exp(std::cos(3.1 * r - c));
      m[static_cast<size_t>(c)].push_back((c + r) % 11 == 3 ? -0.0 : v * 1e3);
    }
  return m;
}

void ExpectSameBits(const Cols& actual, const Cols& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t c = 0; c < actual.size(); ++c) {
    ASSERT_EQ(actual[c].size(), expected[c].size());
    ASSERT_EQ(std::memcmp(actual[c].data(), expected[c].data(), actual[c].size() * sizeof(double)),
              0)
        << "column " << c + 1;
  }
}

// The products by their definition: element (r, c) summed from 0 in increasing order of i.
Cols PlainProduct(const Cols& a, const Cols& b, bool transA, bool transB) {
  auto at = [](const Cols& m, bool t, size_t r, size_t c) { return t ? m[r][c] : m[c][r]; };
  const size_t rows = transA ? a.size() : a[0].size(), inner = transA ? a[0].size() : a.size();
  const size_t cols = transB ? b[0].size() : b.size();
  Cols res(cols, std::vector<double>(rows));
  for (size_t c = 0; c < cols; ++c)
    for (size_t r = 0; r < rows; ++r) {
      double s = 0.0;
      for (size_t i = 0; i < inner; ++i) s += at(a, transA, r, i) * at(b, transB, i, c);
      res[c][r] = s;
    }
  return res;
}

// Odd sizes, sizes that are no multiple of any vector width or tile, a summation longer than
// one cache block, and single rows, columns and elements.
TEST_F(LinalgTest, ProductsOnEveryInstructionPathMatchThePlainLoopsBitForBit) {
  struct Size {
    int rows, inner, cols;
  };
  ForEachKernelPath([&] {
    for (const Size& z : {Size{1, 1, 1}, Size{7, 33, 5}, Size{33, 7, 257}, Size{257, 300, 9},
                          Size{1, 513, 3}, Size{25, 1, 17}}) {
      SCOPED_TRACE(testing::Message() << z.rows << " x " << z.inner << " x " << z.cols);
      const Cols a = Scrambled(z.inner, z.rows, 0.1);   // rows x inner
      const Cols b = Scrambled(z.cols, z.inner, 0.7);   // inner x cols
      const Cols bt = Scrambled(z.inner, z.cols, 1.3);  // cols x inner
      const Cols at = Scrambled(z.rows, z.inner, 2.9);  // inner x rows
      // A result with an OnChange handler takes every element through SetVal, one without
      // gets its columns written directly.
      for (bool watched : {true, false}) {
        TMatrix* res = MakeMatrix(Cols{{0}}, "");
        if (!watched) res->OnChange = nullptr;
        ASSERT_TRUE(MakeMatrix(a, "")->Multiply(MakeMatrix(b, ""), res));
        ExpectSameBits(ColumnsOf(res), PlainProduct(a, b, false, false));
        ASSERT_TRUE(MakeMatrix(a, "")->MultiplyTransposed(MakeMatrix(bt, ""), res));
        ExpectSameBits(ColumnsOf(res), PlainProduct(a, bt, false, true));
        ASSERT_TRUE(MakeMatrix(at, "")->TransposeAndMultiply(MakeMatrix(b, ""), res));
        ExpectSameBits(ColumnsOf(res), PlainProduct(at, b, true, false));
      }

      // Matrix times vector: the vector as a one-column matrix.
      const Cols x = Scrambled(1, z.inner, 4.1), y = Scrambled(1, z.rows, 5.3);
      TVector* v = MakeVector<TVector>(x[0], "");
      TVector* out = MakeVector<TVector>(std::vector<double>{0}, "");
      ASSERT_TRUE(MakeMatrix(a, "")->Multiply(v, out));
      ExpectSameBits(Cols{ValuesOf(out)}, PlainProduct(a, x, false, false));
      ASSERT_TRUE(MakeMatrix(a, "")->TransposeAndMultiply(MakeVector<TVector>(y[0], ""), out));
      ExpectSameBits(Cols{ValuesOf(out)}, PlainProduct(a, y, true, false));
    }
  });
}

TEST_F(LinalgTest, SquareOnWorkersMatchesTheCallersThreadBitForBit) {
  struct Case {
    int cols, rows, threads;
  };
  for (const Case& k : {Case{2, 5, 4}, Case{7, 9, 3}, Case{13, 40, 8}, Case{1, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << k.cols << " x " << k.rows << " on " << k.threads);
    Cols data(static_cast<size_t>(k.cols));
    for (int c = 0; c < k.cols; ++c)
      for (int r = 0; r < k.rows; ++r)
        data[static_cast<size_t>(c)].push_back(std::sin(1.7 * c + 0.31 * r) * 1e3 / (r + 1));
    TMatrix* a = MakeMatrix(data, "");
    TMatrix* single = MakeMatrix(Cols{{0}}, "");
    TMatrix* multi = MakeMatrix(Cols{{0}}, "");
    const double before = ProcStat.load();
    ASSERT_TRUE(a->Square(single, 3.0, 1));
    ASSERT_TRUE(a->Square(multi, 3.0, k.threads));
    EXPECT_EQ(ProcStat.load() - before, 2.0 * k.cols);  // one step per column each way
    EXPECT_EQ(ColumnsOf(single), ColumnsOf(multi));
    // A few elements against the definition.
    for (int i = 1; i <= k.cols; ++i) {
      double s = 0;
      for (int r = 1; r <= k.rows; ++r) s += a->GetVal(i, r) * a->GetVal(k.cols, r);
      EXPECT_DOUBLE_EQ(multi->GetVal(i, k.cols), s / 3.0);
      EXPECT_EQ(multi->GetVal(i, k.cols), multi->GetVal(k.cols, i));
    }
  }
}

// A^T A / Norm by its definition, on one thread and on workers, on every path. The sizes
// reach over several blocks of columns on one thread and over blocks of summation indices, and
// put the workers' blocks off the tiles' rows.
TEST_F(LinalgTest, SquareOnEveryInstructionPathMatchesThePlainLoopBitForBit) {
  ForEachKernelPath([&] {
    for (auto [nCols, nRows] : {std::pair{1, 1}, std::pair{7, 9}, std::pair{33, 5},
                                std::pair{70, 257}, std::pair{203, 300}}) {
      SCOPED_TRACE(testing::Message() << nCols << " x " << nRows);
      const Cols a = Scrambled(nCols, nRows, 0.4);
      Cols want(static_cast<size_t>(nCols), std::vector<double>(static_cast<size_t>(nCols)));
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i; j < a.size(); ++j) {
          double s = 0.0;
          for (size_t r = 0; r < a[0].size(); ++r) s += a[i][r] * a[j][r];
          want[i][j] = want[j][i] = s / 7.0;
        }
      TMatrix* m = MakeMatrix(a, "");
      TMatrix* res = MakeMatrix(Cols{{0}}, "");
      for (int threads : {1, 3}) {
        ASSERT_TRUE(m->Square(res, 7.0, threads));
        ExpectSameBits(ColumnsOf(res), want);
      }
    }
  });
}

TEST_F(LinalgTest, SquareEdgeCases) {
  TMatrix* a = MakeMatrix(FromRows({{1, 2}, {3, 4}}), "A");
  EXPECT_FALSE(a->Square(nullptr, 1.0, 2));

  // The default spreads over the machine's processors; fewer than 1 thread means the caller's.
  TMatrix* res = MakeMatrix(Cols{{0}}, "Res");
  ASSERT_TRUE(a->Square(res, 1.0));
  EXPECT_EQ(ColumnsOf(res), FromRows({{10, 14}, {14, 20}}));
  ASSERT_TRUE(a->Square(res, 2.0, 0));
  EXPECT_EQ(ColumnsOf(res), FromRows({{5, 7}, {7, 10}}));

  // Squaring into the receiver works from the original values.
  ASSERT_TRUE(a->Square(a, 1.0, 2));
  EXPECT_EQ(ColumnsOf(a), FromRows({{10, 14}, {14, 20}}));

  // Progress is reported from the caller's thread only, the last report after all columns.
  static std::thread::id caller;
  static bool foreignReport;
  static double lastReport;
  caller = std::this_thread::get_id();
  foreignReport = false;
  MathFeedBackProc = [](double n) {
    foreignReport = foreignReport || std::this_thread::get_id() != caller;
    lastReport = n;
  };
  TMatrix* wide = MakeMatrix(Cols(9, std::vector<double>(30, 1.5)), "Wide");
  const double before = ProcStat.load();
  ASSERT_TRUE(wide->Square(res, 1.0, 3));
  EXPECT_FALSE(foreignReport);
  EXPECT_EQ(lastReport, before + 9);
  EXPECT_EQ(res->GetVal(9, 1), 30 * 1.5 * 1.5);
  MathFeedBackProc = nullptr;

  // Only the caller's-thread form honours the abort flag.
  AbortMathProc = true;
  EXPECT_FALSE(a->Square(res, 1.0, 1));
  EXPECT_TRUE(a->Square(res, 1.0, 2));
}

// The columns are summed in blocks, but an abort raised from the feedback of column 6 still
// lets column 6 be stored and stops before column 7, in the middle of a block.
TEST_F(LinalgTest, SquareAbortedFromTheFeedbackStopsAtTheNextColumn) {
  TMatrix* a = MakeMatrix(Cols(11, std::vector<double>(5, 2.0)), "A");
  TMatrix* res = MakeMatrix(Cols{{0}}, "Res");
  static int calls;
  calls = 0;
  MathFeedBackProc = [](double) {
    if (++calls == 6) AbortMathProc = true;
  };
  EXPECT_FALSE(a->Square(res, 1.0, 1));
  EXPECT_EQ(calls, 6);
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 11; ++j)
      EXPECT_EQ(res->GetVal(i, j), std::min(i, j) <= 6 ? 20.0 : 0.0) << i << " " << j;
}

TEST_F(LinalgTest, LUdecompositionOfAPermutationMatrix) {
  TMatrix* a = MakeMatrix(FromRows({{0, 1}, {1, 0}}), "A");
  TMatrix* l = MakeMatrix(Cols{{5}}, "L");
  TMatrix* u = MakeMatrix(Cols{{5}}, "U");
  int numPerm = 0;
  ASSERT_TRUE(a->LUdecomposition(l, u, numPerm));
  EXPECT_EQ(numPerm, -1);
  EXPECT_EQ(ColumnsOf(l), FromRows({{1, 0}, {0, 1}}));
  EXPECT_EQ(ColumnsOf(u), FromRows({{1, 0}, {0, 1}}));
  EXPECT_EQ(ColumnsOf(a), FromRows({{0, 1}, {1, 0}}));
  EXPECT_EQ(a->Determinant(), -1.0);
}

TEST_F(LinalgTest, LUFactorsReproduceThePermutedRows) {
  const std::vector<std::vector<double>> rows{{2, -1, 0, 3}, {4, 1, -2, 0}, {-6, 3, 5, 1},
                                              {1, 8, 2, -4}};
  TMatrix* a = MakeMatrix(FromRows(rows), "A");
  TMatrix* l = MakeMatrix(Cols{{0}}, "L");
  TMatrix* u = MakeMatrix(Cols{{0}}, "U");
  TMatrix* lu = MakeMatrix(Cols{{0}}, "LU");
  int numPerm = 0;
  ASSERT_TRUE(a->LUdecomposition(l, u, numPerm));
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 4; ++r) {
      if (r < c) {
        EXPECT_EQ(l->GetVal(c, r), 0.0);
      } else if (r > c) {
        EXPECT_EQ(u->GetVal(c, r), 0.0);
      } else {
        EXPECT_EQ(l->GetVal(c, r), 1.0);
      }
    }
  ASSERT_TRUE(l->Multiply(u, lu));
  // Each row of L*U is a distinct row of A; count the exchanges to check NumPerm's sign.
  std::vector<int> perm;
  for (int r = 1; r <= 4; ++r) {
    int found = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      bool same = true;
      for (int c = 1; c <= 4; ++c)
        same = same && std::fabs(lu->GetVal(c, r) - rows[i][static_cast<size_t>(c) - 1]) < 1e-12;
      if (same) found = static_cast<int>(i) + 1;
    }
    ASSERT_NE(found, 0) << "row " << r;
    perm.push_back(found);
  }
  int inversions = 0;
  for (size_t i = 0; i < perm.size(); ++i)
    for (size_t j = i + 1; j < perm.size(); ++j) inversions += perm[i] > perm[j];
  EXPECT_EQ(numPerm, inversions % 2 == 0 ? 1 : -1);
}

TEST_F(LinalgTest, LUdecompositionFailures) {
  TMatrix* l = MakeMatrix(Cols{{0}}, "L");
  TMatrix* u = MakeMatrix(Cols{{0}}, "U");
  int numPerm = 0;
  TMatrix* rect = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "R");
  EXPECT_FALSE(rect->LUdecomposition(l, u, numPerm));
  EXPECT_EQ(numPerm, 1);
  EXPECT_EQ(ColumnsOf(u), Cols{{0}});  // nothing written
  TMatrix* sq = MakeMatrix(FromRows({{1, 2}, {3, 4}}), "Sq");
  EXPECT_FALSE(sq->LUdecomposition(nullptr, u, numPerm));
  TMatrix* zeroRow = MakeMatrix(FromRows({{1, 2}, {0, 0}}), "Z");
  EXPECT_FALSE(zeroRow->LUdecomposition(l, u, numPerm));
  TMatrix* equalRows = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}), "E");
  EXPECT_FALSE(equalRows->LUdecomposition(l, u, numPerm));
}

TEST_F(LinalgTest, Determinants) {
  struct Case {
    std::vector<std::vector<double>> rows;
    double det;
  };
  const Case cases[] = {
      {{{4, 7}, {2, 6}}, 10},
      {{{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}, 6},
      {{{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}, -306},
      {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, 0},  // two equal rows: the pivot falls below 1E-100
      {{{1, 2}, {2, 4}}, 0},
      {{{1, 2, 3}, {4, 5, 6}}, 0},  // not square
  };
  for (const Case& k : cases) {
    TMatrix* a = MakeMatrix(FromRows(k.rows), "");
    EXPECT_NEAR(a->Determinant(), k.det, 1e-12 * std::max(1.0, std::fabs(k.det)));
  }
}

TEST_F(LinalgTest, CholeskyOfKnownMatrix) {
  TMatrix* a = MakeMatrix(FromRows({{4, 2}, {2, 3}}), "A");
  TMatrix* l = MakeMatrix(Cols{{0}}, "L");
  l->OnChange = nullptr;
  CountChanges(a);
  ASSERT_TRUE(a->CholeskyDecomp(l));
  ExpectNear(ColumnsOf(l), FromRows({{2, 0}, {1, std::sqrt(2.0)}}), 1e-15);
  EXPECT_EQ(changes, 0);
  // The diagonal and below are kept; above it the factor's values, transposed.
  EXPECT_EQ(ColumnsOf(a), FromRows({{4, 1}, {2, 3}}));
}

TEST_F(LinalgTest, CholeskyFactorReproducesTheMatrix) {
  const Cols spd = FromRows({{25, 15, -5, 1}, {15, 18, 0, 2}, {-5, 0, 11, 3}, {1, 2, 3, 9}});
  TMatrix* a = MakeMatrix(spd, "A");
  TMatrix* l = MakeMatrix(Cols{{0}}, "L");
  TMatrix* llt = MakeMatrix(Cols{{0}}, "LLt");
  ASSERT_TRUE(a->CholeskyDecomp(l));
  ASSERT_TRUE(l->MultiplyTransposed(l, llt));
  ExpectNear(ColumnsOf(llt), spd, 1e-12);
  for (int c = 1; c <= 4; ++c)
    for (int r = c; r <= 4; ++r)
      EXPECT_EQ(a->GetVal(c, r), spd[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]);
}

TEST_F(LinalgTest, CholeskyRefusals) {
  TMatrix* l = MakeMatrix(Cols{{7}}, "L");
  TMatrix* rect = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "R");
  EXPECT_FALSE(rect->CholeskyDecomp(l));
  TMatrix* indefinite = MakeMatrix(FromRows({{1, 2}, {2, 1}}), "I");
  EXPECT_FALSE(indefinite->CholeskyDecomp(l));
  TMatrix* negative = MakeMatrix(FromRows({{-1, 0}, {0, 1}}), "N");
  EXPECT_FALSE(negative->CholeskyDecomp(l));
  EXPECT_FALSE(negative->CholeskyDecomp(nullptr));
  EXPECT_EQ(ColumnsOf(l), Cols{{7}});
}

TEST_F(LinalgTest, InvertKnownMatrix) {
  TMatrix* a = MakeMatrix(FromRows({{4, 7}, {2, 6}}), "A");
  ASSERT_TRUE(a->Invert());
  ExpectNear(ColumnsOf(a), FromRows({{0.6, -0.7}, {-0.2, 0.4}}), 1e-15);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(a->Invert());
  ExpectNear(ColumnsOf(a), FromRows({{4, 7}, {2, 6}}), 1e-14);
}

TEST_F(LinalgTest, InverseTimesMatrixIsTheIdentity) {
  const Cols m = FromRows({{2, -1, 0, 3, 1}, {4, 1, -2, 0, 0}, {-6, 3, 5, 1, 2},
                           {1, 8, 2, -4, 1}, {0, 1, 0, 1, 7}});
  TMatrix* a = MakeMatrix(m, "A");
  TMatrix* orig = MakeMatrix(m, "Orig");
  TMatrix* prod = MakeMatrix(Cols{{0}}, "P");
  ASSERT_TRUE(a->Invert());
  ASSERT_TRUE(orig->Multiply(a, prod));
  Cols identity(5, std::vector<double>(5, 0.0));
  for (size_t i = 0; i < 5; ++i) identity[i][i] = 1;
  ExpectNear(ColumnsOf(prod), identity, 1e-13);
}

TEST_F(LinalgTest, InvertRefusals) {
  TMatrix* rect = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "R");
  EXPECT_FALSE(rect->Invert());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(ColumnsOf(rect), FromRows({{1, 2, 3}, {4, 5, 6}}));

  TMatrix* empty = MakeMatrix(Cols{}, "E");
  EXPECT_FALSE(empty->Invert());
  EXPECT_EQ(changes, 0);

  // Singular: refused, the matrix kept as it was, and still a change reported.
  TMatrix* singular = MakeMatrix(FromRows({{1, 2}, {2, 4}}), "S");
  EXPECT_FALSE(singular->Invert());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ColumnsOf(singular), FromRows({{1, 2}, {2, 4}}));
  const Cols big = Scrambled(40, 40, 0.2);
  Cols twoEqual = big;
  for (auto& col : twoEqual) col[31] = col[7];
  TMatrix* larger = MakeMatrix(twoEqual, "L");
  EXPECT_FALSE(larger->Invert());
  ExpectSameBits(ColumnsOf(larger), twoEqual);
  TMatrix* zeroRow = MakeMatrix(FromRows({{1, 2}, {0, 0}}), "Z");
  EXPECT_FALSE(zeroRow->Invert());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ColumnsOf(zeroRow), FromRows({{1, 2}, {0, 0}}));

  AbortMathProc = true;
  TMatrix* a = MakeMatrix(FromRows({{4, 7}, {2, 6}}), "A");
  EXPECT_FALSE(a->Invert());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ColumnsOf(a), FromRows({{4, 7}, {2, 6}}));
}

// Crout's elimination and the substitutions of the inversion, written as plainly as they read:
// element by element, each sum from the element's value in increasing order of k.
struct PlainLU {
  Cols u;  // the factors in place, column by column
  std::vector<int> perm;
  int numPerm = 1;
  bool ok = true;

  explicit PlainLU(const Cols& a) : u(a), perm(a.size()) {
    const int n = static_cast<int>(a.size());
    auto at = [this](int r, int c) -> double& { return u[size_t(c)][size_t(r)]; };
    std::vector<double> v(a.size());
    for (int i = 0; i < n; ++i) {
      double big = 0;
      for (int c = 0; c < n; ++c) big = std::max(big, std::fabs(at(i, c)));
      if (big == 0) {
        ok = false;
        return;
      }
      v[size_t(i)] = 1 / big;
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < j; ++i) {
        double s = at(i, j);
        for (int k = 0; k < i; ++k) s -= at(i, k) * at(k, j);
        at(i, j) = s;
      }
      double big = 0;
      int p = j;
      for (int i = j; i < n; ++i) {
        double s = at(i, j);
        for (int k = 0; k < j; ++k) s -= at(i, k) * at(k, j);
        at(i, j) = s;
        if (v[size_t(i)] * std::fabs(s) >= big) {
          big = v[size_t(i)] * std::fabs(s);
          p = i;
        }
      }
      if (p != j) {
        for (int c = 0; c < n; ++c) std::swap(at(p, c), at(j, c));
        numPerm = -numPerm;
        v[size_t(p)] = v[size_t(j)];
      }
      perm[size_t(j)] = p;
      if (std::fabs(at(j, j)) < 1e-100) {
        at(j, j) = 1e-100;
        ok = false;
      }
      for (int i = j + 1; i < n; ++i) at(i, j) /= at(j, j);
    }
  }

  Cols Inverse() {
    const int n = static_cast<int>(u.size());
    auto at = [this](int r, int c) { return u[size_t(c)][size_t(r)]; };
    Cols inv(u.size());
    for (int i = 0; i < n; ++i) {
      std::vector<double> w(u.size(), 0.0);
      w[size_t(i)] = 1;
      int f = -1;
      for (int j = 0; j < n; ++j) {
        double t = w[size_t(perm[size_t(j)])];
        w[size_t(perm[size_t(j)])] = w[size_t(j)];
        if (f >= 0)
          for (int k = f; k < j; ++k) t -= at(j, k) * w[size_t(k)];
        else if (t != 0)
          f = j;
        w[size_t(j)] = t;
      }
      for (int j = n - 1; j >= 0; --j) {
        double t = w[size_t(j)];
        for (int k = j + 1; k < n; ++k) t -= at(j, k) * w[size_t(k)];
        w[size_t(j)] = t / at(j, j);
      }
      inv[size_t(i)] = w;
    }
    return inv;
  }
};

// The factors, the determinant and the inverse on every instruction path, bit for bit as the
// plain loops give them, at sizes around the vector widths and the column groups; one matrix
// holds an infinity, whose NaNs must spread as the plain loops spread them.
TEST_F(LinalgTest, DecompositionsOnEveryInstructionPathMatchThePlainLoopsBitForBit) {
  ForEachKernelPath([&] {
    for (int n : {1, 2, 7, 9, 33, 100}) {
      for (bool withInfinity : {false, true}) {
        if (withInfinity && n < 7) continue;
        SCOPED_TRACE(testing::Message() << n << (withInfinity ? " with infinity" : ""));
        Cols a = Scrambled(n, n, 0.9);
        if (withInfinity) a[3][5] = std::numeric_limits<double>::infinity();
        PlainLU plain(a);
        TMatrix* m = MakeMatrix(a, "");
        TMatrix* l = MakeMatrix(Cols{{0}}, "");
        TMatrix* u = MakeMatrix(Cols{{0}}, "");
        int numPerm = 0;
        EXPECT_EQ(m->LUdecomposition(l, u, numPerm), plain.ok);
        if (!plain.ok) continue;
        EXPECT_EQ(numPerm, plain.numPerm);
        Cols wantL(a.size(), std::vector<double>(a.size(), 0.0)), wantU = plain.u;
        for (size_t c = 0; c < a.size(); ++c) {
          wantL[c][c] = 1;
          for (size_t r = c + 1; r < a.size(); ++r) {
            wantL[c][r] = plain.u[c][r];
            wantU[c][r] = 0;
          }
        }
        ExpectSameBits(ColumnsOf(l), wantL);
        ExpectSameBits(ColumnsOf(u), wantU);
        double det = plain.numPerm;
        for (size_t i = 0; i < a.size(); ++i) det *= plain.u[i][i];
        const double got = m->Determinant();
        EXPECT_EQ(std::memcmp(&got, &det, sizeof det), 0);
        ASSERT_TRUE(m->Invert());
        ExpectSameBits(ColumnsOf(m), plain.Inverse());
      }
    }
  });
}

TEST_F(LinalgTest, InvertReportsProgressPerColumn) {
  static double lastReport;
  lastReport = -1;
  MathFeedBackProc = [](double n) { lastReport = n; };
  TMatrix* a = MakeMatrix(FromRows({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}), "A");
  const double before = ProcStat.load();
  ASSERT_TRUE(a->Invert());
  EXPECT_EQ(ProcStat.load() - before, 6.0);  // decomposition and substitution, 3 columns each
  EXPECT_EQ(lastReport, ProcStat.load());
}

TEST_F(LinalgTest, BalanceEqualisesRowsAndColumns) {
  TMatrix* a = MakeMatrix(FromRows({{1, 100}, {0.01, 1}}), "A");
  CountChanges(a);
  EXPECT_TRUE(a->Balance());
  ExpectNear(ColumnsOf(a), FromRows({{1, 1}, {1, 1}}), 1e-12);
  EXPECT_EQ(changes, 0);

  TMatrix* b = MakeMatrix(FromRows({{1, 1e4, 0}, {1, 2, 1e-4}, {3, 1e3, 5}}), "B");
  const double traceBefore = b->Trace();
  EXPECT_TRUE(b->Balance());
  EXPECT_EQ(b->Trace(), traceBefore);
  for (int i = 1; i <= 3; ++i) {
    double R = 0, C = 0;
    for (int j = 1; j <= 3; ++j)
      if (j != i) {
        R += std::fabs(b->GetVal(j, i));
        C += std::fabs(b->GetVal(i, j));
      }
    EXPECT_NEAR(R / C, 1.0, 0.25) << "row/column " << i;
  }
}

TEST_F(LinalgTest, BalanceEdgeCases) {
  TMatrix* rect = MakeMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}), "R");
  EXPECT_FALSE(rect->Balance());
  EXPECT_EQ(ColumnsOf(rect), FromRows({{1, 2, 3}, {4, 5, 6}}));
  // A row with nothing off the diagonal would give a factor of 0: it is left alone.
  TMatrix* tri = MakeMatrix(FromRows({{1, 1}, {0, 1}}), "T");
  EXPECT_TRUE(tri->Balance());
  EXPECT_EQ(ColumnsOf(tri), FromRows({{1, 1}, {0, 1}}));
  // An infinite element turns the factors into NaN; the sweeps must still end.
  TMatrix* inf = MakeMatrix(FromRows({{1, INFINITY, 1}, {1, 1, 2}, {3, 1, 1}}), "Inf");
  EXPECT_TRUE(inf->Balance());
}

TEST_F(LinalgTest, NormsOfSmallMatrices) {
  struct Case {
    std::vector<std::vector<double>> rows;
    TNormType nt;
    double norm;
  };
  const Case cases[] = {
      {{{3, 0}, {0, 4}}, ntFrobenius, 5},
      {{{3, 0}, {0, 4}}, ntSpectral, 4},
      {{{1, -2}, {3, 4}}, ntColwise, 6},
      {{{1, -2}, {3, 4}}, ntRowwise, 7},
      {{{1, 2}, {3, 4}}, ntSpectral, std::sqrt(15 + std::sqrt(221.0))},
      // 3 x 2 and 2 x 3: A^T A = [[2, 1], [1, 2]] resp. A A^T, largest eigenvalue 3
      {{{1, 0}, {1, 1}, {0, 1}}, ntSpectral, std::sqrt(3.0)},
      {{{1, 1, 0}, {0, 1, 1}}, ntSpectral, std::sqrt(3.0)},
      {{{0, 0}, {0, 0}}, ntSpectral, 0},
      {{{-7}}, ntSpectral, 7},
      {{{1, 2}, {3, 4}}, static_cast<TNormType>(9), 0},
  };
  for (const Case& k : cases) {
    TMatrix* a = MakeMatrix(FromRows(k.rows), "");
    SCOPED_TRACE(testing::Message() << "norm type " << int(k.nt) << " of " << a->NrOfRows()
                                    << " x " << a->NrOfColumns());
    EXPECT_NEAR(a->Norm(k.nt), k.norm, 1e-13);
  }
  // Far from 1 the squares of the entries overflow or vanish; the norms must not.
  for (const double scale : {1e200, 1e-200, 1e300, 1e-300}) {
    TMatrix* a = MakeMatrix(FromRows({{3 * scale, 0}, {0, 4 * scale}}), "");
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    EXPECT_NEAR(a->Norm(ntFrobenius) / scale, 5, 1e-13);
    EXPECT_NEAR(a->Norm(ntSpectral) / scale, 4, 1e-13);
  }
}

TEST_F(LinalgTest, SpectralNormOfARankOneMatrixAndItsAbort) {
  // u v^T has the single singular value |u| |v|.
  const std::vector<double> u{1, 2, 2}, v{3, 4, 0, 0};
  Cols cols(4);
  for (size_t c = 0; c < 4; ++c)
    for (double x : u) cols[c].push_back(x * v[c]);
  TMatrix* a = MakeMatrix(cols, "A");
  EXPECT_NEAR(a->Norm(ntSpectral), 15.0, 1e-12);
  EXPECT_EQ(ColumnsOf(a), cols);

  AbortMathProc = true;
  EXPECT_EQ(MessageOfError<EQuorMatrixError>([&] { a->Norm(ntSpectral); }),
            "near singular covariance matrix");
}

}  // namespace
}  // namespace quor::test
