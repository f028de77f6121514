// Singular value decomposition and least-squares solver: singular values and factors against
// numpy, the documented small cases, the minimum-norm solution of a rank-deficient system, the
// abort hook, the results recorded from the unbatched loops and the sameness of the kernel paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "tests/math/Math2Fixture.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "math/internal/Quor_kernels.h"
#include "math/internal/Quor_math2_svd.h"

namespace quor {
namespace {

using test::Rows;
// The outer list holds matrix rows, while the matrix calls below take the column first. The same
// matrix is refilled with other shapes, such as 2 x 2 and then 3 x 2, so each call also sets the
// size.
constexpr auto Fill = test::FillRows;

// The decomposition gives its singular values in the order the columns happen to end up, while
// numpy lists them in descending order. The 9 x 6 case recorded below starts 248.3, 51.8, 100.5,
// so a comparison by index needs this sort first. Vector elements count from 1, the returned copy
// from 0.
std::vector<double> Sorted(const TVector& w) {
  std::vector<double> s;
  for (int j = 1; j <= w.NrOfElem(); ++j) s.push_back(w.GetVal(j));
  std::sort(s.begin(), s.end(), std::greater<>());
  return s;
}

// One expected value per column of the matrix, because the test indexes sv up to the column count.
// The 2 x 3 case therefore carries a third value of 0, although numpy returns just two for that
// shape.
struct SvCase {
  const char* name;
  Rows a;
  // The first entry is also the scale of the tolerances, so it has to be the largest.
  std::vector<double> sv;  // descending
};

// np.linalg.svd(A, compute_uv=False) for each A
const SvCase kSvCases[] = {
    {"3x2", {{1, 2}, {3, 4}, {5, 6}}, {9.525518091565107, 0.5143005806586443}},
    {"4x3", {{2, -1, 0}, {4, 3, 1}, {0, 5, -2}, {1, 1, 1}},
     {6.48626999424756, 4.36643536792514, 1.364750431198393}},
    {"rank2", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, {8.435448515787048, 0.9182637624920782, 0}},
    {"wide2x3", {{1, 2, 3}, {4, 5, 6}}, {9.508032000695724, 0.7728696356734843, 0}},
};

// Checks the factors by what they must satisfy rather than entry by entry, since the sign and
// order of the columns are free: the values after sorting, the product that rebuilds the input,
// and the orthogonality of V.
TEST(Quor_math2_svd, SingularValuesAndFactorsMatchNumpy) {
  for (const auto& tc : kSvCases) {
    SCOPED_TRACE(tc.name);
    // U goes in as the matrix and comes back as the left factor. A is a second copy of the same
    // rows that the call does not see, kept for the rebuild further down.
    TMatrix A(nullptr), U(nullptr), V(nullptr);
    TVector w(nullptr);
    Fill(A, tc.a);
    Fill(U, tc.a);
    ASSERT_TRUE(SvdDecompose(&U, &V, &w));
    const int m = A.NrOfRows(), n = A.NrOfColumns();
    ASSERT_EQ(U.NrOfRows(), m);
    ASSERT_EQ(V.NrOfColumns(), n);
    const auto s = Sorted(w);
    // The bound is relative to the largest value, so for rank2 the expected 0 may come out as
    // anything up to about 8.4e-13. A bound relative to the value itself would demand an exact
    // zero there.
    for (int j = 0; j < n; ++j) EXPECT_NEAR(s[static_cast<size_t>(j)], tc.sv[static_cast<size_t>(j)], 1e-13 * tc.sv[0]);
    // A = U diag(w) V^T, and V is orthogonal.
    for (int r = 1; r <= m; ++r)
      for (int c = 1; c <= n; ++c) {
        // Entry (r, c) of the product, summed over the singular values. GetVal takes column then
        // row, so U.GetVal(k, r) is row r of the k-th left vector, and V.GetVal(k, c) reads V
        // transposed without forming it. For 3x2, r = 3 and c = 1 must give back 5.
        double sum = 0;
        for (int k = 1; k <= n; ++k) sum += U.GetVal(k, r) * w.GetVal(k) * V.GetVal(k, c);
        EXPECT_NEAR(sum, A.GetVal(c, r), 1e-13 * tc.sv[0]);
      }
    // Dot products of the columns of V, including each with itself: 1 on the diagonal, 0
    // elsewhere. Entries of an orthogonal matrix are at most 1 in size, so a fixed 1e-14 fits here
    // without a scale. In the 2 x 3 case V is still 3 x 3.
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double dot = 0;
        for (int k = 1; k <= n; ++k) dot += V.GetVal(i, k) * V.GetVal(j, k);
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14);
      }
  }
}

// Singular values scale linearly with the matrix, so dividing the result by f must give the
// unscaled values again. That fails if a column norm is formed from plain squares.
TEST(Quor_math2_svd, HugeAndTinyEntriesKeepTheirSingularValues) {
  // The 3x2 case of numpy scaled: squares and products of such entries leave the double range.
  for (double f : {1e300, 1e-300, 1e160, 1e-160}) {
    TMatrix U(nullptr), V(nullptr);
    TVector w(nullptr);
    // The largest entry, 6e300, is itself well inside the double range, but its square is not. At
    // 1e-300 the squares underflow to 0, and at 1e-160 they land near 1e-320, where doubles have
    // lost most of their digits.
    Fill(U, {{1 * f, 2 * f}, {3 * f, 4 * f}, {5 * f, 6 * f}});
    ASSERT_TRUE(SvdDecompose(&U, &V, &w)) << f;
    const auto s = Sorted(w);
    // Divided by f first, so that one absolute tolerance serves for all four scales.
    EXPECT_NEAR(s[0] / f, 9.525518091565107, 1e-13) << f;
    EXPECT_NEAR(s[1] / f, 0.5143005806586443, 1e-13) << f;
  }
}

// Matrices whose columns are already orthogonal, so values and vectors are expected exactly and
// compared without a tolerance.
TEST(Quor_math2_svd, SmallDocumentedCases) {
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr);
  Fill(A, {{1, 0}, {0, 1}});
  ASSERT_TRUE(SvdDecompose(&A, &V, &w));
  EXPECT_EQ(w.GetVal(1), 1);
  EXPECT_EQ(w.GetVal(2), 1);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) {
      // A now holds U. The sign of a singular vector is free, hence the absolute value: 1 on the
      // diagonal, 0 off it.
      EXPECT_EQ(std::fabs(A.GetVal(c, r)), c == r ? 1.0 : 0.0);
      // Flipping a column in both factors leaves the product unchanged, flipping it in one does
      // not. With both singular values 1, a column that was -e1 in U and +e1 in V would rebuild -1
      // instead of 1.
      EXPECT_EQ(A.GetVal(c, r), V.GetVal(c, r));  // paired columns carry the same sign
    }

  // The same objects are used again with another row count, so the results of the 2 x 2 case must
  // not linger in A, V or w.
  Fill(A, {{1, 0}, {0, 2}, {0, 0}});
  ASSERT_TRUE(SvdDecompose(&A, &V, &w));
  for (int j = 1; j <= 2; ++j) {
    // Singular value 1 belongs to e1, 2 to e2, in whatever order they come.
    const int unit = w.GetVal(j) == 1 ? 1 : 2;
    // Says something for the second branch: a value other than 1 was taken as 2 above and is held
    // to it here.
    EXPECT_EQ(w.GetVal(j), unit);
    // The column of U has to be the unit vector of the row its singular value came from. Row 3 of
    // the input is zero and never equals unit, so that entry must be 0.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(std::fabs(A.GetVal(j, r)), r == unit ? 1.0 : 0.0);
  }
}

// Three systems share b, x and nearSingular. The flag goes in with the opposite of the expected
// value for the first two systems, which shows that the call writes it in both directions.
TEST(Quor_math2_svd, LeastSquaresFullRankAndMinimumNorm) {
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  b.Resize(3);
  for (int i = 1; i <= 3; ++i) b.SetVal(i, i);
  bool nearSingular = true;
  // The columns are 1 and t for t = 1, 2, 3, and b equals t, so the line through the points has
  // intercept 0 and slope 1 and fits without a residual.
  Fill(A, {{1, 1}, {1, 2}, {1, 3}});
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  EXPECT_FALSE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), 0, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 1, 1e-14);

  // Two equal columns: any x1 + x2 = 1 fits; the minimum-norm one halves it.
  Fill(A, {{1, 1}, {2, 2}, {3, 3}});
  // b equals each of the two columns, so the matrix has rank 1. Of the exact fits, (1, 0) has norm
  // 1 and (0.5, 0.5) has norm 0.707, and the solver has to return the shorter one.
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  EXPECT_TRUE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), 0.5, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 0.5, 1e-14);

  // Fewer equations than unknowns: np.linalg.pinv([[1,2,3],[4,5,6]]) @ [1,2]
  // = [-0.05555555555555558, 0.11111111111111113, 0.27777777777777773]
  Fill(A, {{1, 2, 3}, {4, 5, 6}});
  // The length of b has to follow the row count, now 2, or the solver refuses the system.
  b.Resize(2);
  b.SetVal(1, 1);
  b.SetVal(2, 2);
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  // Two equations cannot fix three unknowns: at least one singular value is zero, so the system is
  // reported as near singular even though its rows are independent.
  EXPECT_TRUE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), -0.05555555555555558, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 0.11111111111111113, 1e-14);
  // x held two elements after the previous solve, so the solver must have given it the new length
  // itself.
  EXPECT_NEAR(x.GetVal(3), 0.27777777777777773, 1e-14);
}

// The fourth argument receives, for each unknown, the square root of the matching diagonal element
// of the inverse of A^T A. Here A^T A = [[3, 3], [3, 5]] with determinant 6, which gives 5/6 and
// 3/6 on the diagonal.
TEST(Quor_math2_svd, ErrorsAreTheStandardErrorsForUnitVariance) {
  // For A = [[1, 0], [1, 1], [1, 2]], (A^T A)^-1 = [[5/6, -1/2], [-1/2, 1/2]].
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr), e(nullptr);
  Fill(A, {{1, 0}, {1, 1}, {1, 2}});
  // The expected errors contain the matrix alone, so b is given a length that matches the rows and
  // no particular values.
  b.Resize(3);
  bool ns = false;
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, &e, ns));
  EXPECT_NEAR(e.GetVal(1), std::sqrt(5.0 / 6), 1e-14);
  EXPECT_NEAR(e.GetVal(2), std::sqrt(0.5), 1e-14);
}

// The feedback routine cannot stop the calculation by itself. It raises the global flag, and the
// routine that called it has to look at the flag and return.
void AbortAtOnce(double) { AbortMathProc = true; }

// Both entry points must report the abort through their return value, and the solver must not hand
// out a half-made solution.
TEST(Quor_math2_svd, AbortThroughTheFeedbackGivesFalse) {
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr), b(nullptr), x(nullptr);
  Fill(A, {{1, 2}, {3, 4}, {5, 6}});
  b.Resize(3);
  MathFeedBackProc = AbortAtOnce;
  EXPECT_FALSE(SvdDecompose(&A, &V, &w));
  // The decomposition works in its argument, so what the aborted call left in A is no longer the
  // input and has to be written again.
  Fill(A, {{1, 2}, {3, 4}, {5, 6}});
  bool ns = false;
  x.Resize(2);
  // A value the solution would not contain by chance, so that a write to x shows.
  x.Fill(7);
  EXPECT_FALSE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns));
  EXPECT_EQ(x.GetVal(1), 7);  // untouched
  // Hook and flag are globals shared by all tests in the program. Left set, they would abort later
  // decompositions that expect success.
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
}

// Comparisons with NaN are false, so a search that waits for an element to become small enough
// never finds one. The decomposition has to end by itself and report failure.
TEST(Quor_math2_svd, NaNInputFailsWithoutReadingOutside) {
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr);
  Fill(A, {{1, NAN}, {3, 4}, {5, 6}});
  EXPECT_FALSE(SvdDecompose(&A, &V, &w));
}

// Input the solver cannot honour is refused, x untouched: values that are not finite, and a
// right-hand side whose length is not the row count.
TEST(Quor_math2_svd, LeastSquaresRefusesNonFiniteAndMismatchedInput) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each case departs in one respect from a system that would be solved: rows (1, 1), (1, 2), (1,
  // 3) with b = (1, 2, 3). A refusal can therefore be put down to that one change.
  struct TCase {
    const char* name;
    Rows a;
    std::vector<double> b;
  } cases[] = {{"NaN in A", {{1, 1}, {1, NAN}, {1, 3}}, {1, 2, 3}},
               {"inf in A", {{1, 1}, {1, inf}, {1, 3}}, {1, 2, 3}},
               {"NaN in b", {{1, 1}, {1, 2}, {1, 3}}, {1, NAN, 3}},
               {"b too short", {{1, 1}, {1, 2}, {1, 3}}, {1, 2}},
               {"b too long", {{1, 1}, {1, 2}, {1, 3}}, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    TMatrix A(nullptr);
    TVector b(nullptr), x(nullptr);
    Fill(A, c.a);
    // The length comes from the case, not from the matrix, so the last two cases really pass 2 and
    // 4 values for 3 rows.
    b.Resize(static_cast<int>(c.b.size()));
    for (size_t i = 0; i < c.b.size(); ++i) b.SetVal(static_cast<int>(i) + 1, c.b[i]);
    // x already has the length a solution would have, so the 7 would be overwritten, not just lost
    // by resizing, if the solver wrote a result.
    x.Resize(2);
    x.Fill(7);
    bool ns = false;
    EXPECT_FALSE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns)) << c.name;
    EXPECT_EQ(x.GetVal(1), 7) << c.name;
  }
}

// An ill-conditioned regression (condition 1.3e10) with columns of magnitude 1 to 3e5: the
// constant, a rate near 1, years, a population near 1e5 and a product near 3e5. The exact solution comes from mpmath at 80 digits: lu_solve(A.T*A, A.T*b). The
// solver keeps about as many digits as LAPACK's dgelsd, whichever end the constant is at.
struct TDesign {
  // Sixteen observations made by formula, so no data file is needed. For i = 1 the row is 1, 1.03,
  // 1947, 100005, 247100 and y is 60115.75.
  std::vector<std::vector<double>> rows;
  std::vector<double> y;
  TDesign() {
    for (int i = 1; i <= 16; ++i) {
      // The remainders add a small repeatable scatter. Without them the last column would be an
      // exact linear function of the year and the constant, and the matrix would be singular
      // instead of ill-conditioned.
      rows.push_back({1, 1 + ((i * 3) % 7) / 100.0, 1946.0 + i, 100000.0 + 3 * i * i + (i * 7) % 5,
                      230000.0 + 15000 * i + 300 * ((i * 7) % 11)});
      y.push_back(60000.0 + 31 * i + 17 * ((i * 5) % 9) - 0.25 * (i % 4));
    }
  }
};
// Indexed by the column number in TDesign, not by the position a column takes in a solve. A change
// to the formulas in TDesign makes these values invalid.
constexpr double kDesignSolution[5] = {-222382.57115826251934, -1777.5595021771014417,
                                       131.8344384660319746, 0.295537118797983943,
                                       -0.0076741338666206288927};

// Digits in common with the exact solution: the worst coefficient's log relative error.
double Digits(const std::vector<double>& x, const std::vector<int>& order) {
  // Starts at 16, about the number of decimal digits in a double, and this also caps the result. A
  // relative error of 1e-9 counts as 9 digits, and the lowest count among the coefficients is
  // returned.
  double worst = 16;
  for (size_t j = 0; j < order.size(); ++j) {
    // x comes in the order of the solve, so order maps it back: for {1, 2, 3, 4, 0}, x[0] is
    // compared with the rate's coefficient and x[4] with the constant's. None of the reference
    // values is 0, so the division below is defined.
    const double e = kDesignSolution[order[j]];
    const double rel = std::fabs(x[j] - e) / std::fabs(e);
    worst = std::min(worst, rel == 0 ? 16.0 : -std::log10(rel));
  }
  // An exact match has no finite logarithm, which is why it was replaced by 16 above.
  return worst;
}

// Solves the design with its columns arranged as order says and returns the coefficients in that
// same arrangement, as Digits expects them.
std::vector<double> SolveHere(const TDesign& d, const std::vector<int>& order) {
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  // Columns first, then rows, like the index order of SetVal.
  A.Resize(static_cast<int>(order.size()), static_cast<int>(d.rows.size()));
  b.Resize(static_cast<int>(d.rows.size()));
  for (size_t r = 0; r < d.rows.size(); ++r) {
    for (size_t j = 0; j < order.size(); ++j)
      A.SetVal(static_cast<int>(j) + 1, static_cast<int>(r) + 1, d.rows[r][order[j]]);
    b.SetVal(static_cast<int>(r) + 1, d.y[r]);
  }
  // Starts as true so that the solver has to clear it. A condition of 1.3e10 is bad but must not
  // count as near singular, or the solver would drop a direction and give a different,
  // minimum-norm solution.
  bool ns = true;
  EXPECT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns));
  EXPECT_FALSE(ns);
  std::vector<double> out;
  for (int j = 1; j <= x.NrOfElem(); ++j) out.push_back(x.GetVal(j));
  return out;
}

#ifdef QUOR_TEST_HAVE_LAPACK
// The Fortran routine, declared by hand: each argument is a pointer, even the sizes, and matrices
// are stored column by column. The trailing underscore is part of the symbol name the linker looks
// for.
extern "C" void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda,
                        double* b, const int* ldb, double* s, const double* rcond, int* rank,
                        double* work, const int* lwork, int* iwork, int* info);

// Reference solution for the same column arrangement. The routine overwrites its matrix and
// right-hand side, so both are local copies and the design stays usable for the next order.
std::vector<double> SolveByLapack(const TDesign& d, const std::vector<int>& order) {
  const int m = static_cast<int>(d.rows.size()), n = static_cast<int>(order.size()), one = 1;
  // b goes in with m values and comes back with the solution, so it needs room for max(m, n) of
  // them. With 16 rows and 5 columns, m is enough for that and serves as the leading dimension
  // too.
  std::vector<double> a(static_cast<size_t>(m) * n), b(d.y), s(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j)
    for (int r = 0; r < m; ++r) a[static_cast<size_t>(j) * m + r] = d.rows[r][order[j]];
  const double rcond = -1;  // machine precision
  // A work length of -1 asks for sizes instead of a solution: the first call puts the wanted
  // length of work into w and that of iwork into iw.
  int rank = 0, info = 0, query = -1, iw = 0;
  double w = 0;
  dgelsd_(&m, &n, &one, a.data(), &m, b.data(), &m, s.data(), &rcond, &rank, &w, &query, &iw, &info);
  int lwork = static_cast<int>(w);
  std::vector<double> work(static_cast<size_t>(lwork));
  // At least one unit even if the query gave 0, then doubled, so the array is never empty.
  std::vector<int> iwork(static_cast<size_t>(std::max(iw, 1)) * 2);
  dgelsd_(&m, &n, &one, a.data(), &m, b.data(), &m, s.data(), &rcond, &rank, work.data(), &lwork,
          iwork.data(), &info);
  EXPECT_EQ(info, 0);
  // Only the first n entries are the solution; what follows them belongs to the residual and would
  // not match a coefficient.
  b.resize(static_cast<size_t>(n));
  return b;
}
#endif

// Compares accuracy, not values: both solvers are measured against the high-precision solution, as
// the two need not round alike.
TEST(Quor_math2_svd, IllScaledRegressionKeepsTheDigitsOfLapack) {
#ifndef QUOR_TEST_HAVE_LAPACK
  GTEST_SKIP() << "built without LAPACK";
#else
  const TDesign d;
  // The second arrangement moves the constant from the first column to the last. The order of the
  // columns changes which of them is reduced first and so how rounding errors build up.
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}}) {
    const double here = Digits(SolveHere(d, order), order);
    const double lapack = Digits(SolveByLapack(d, order), order);
    // One digit of slack against the library, since the worst coefficient's last digits are partly
    // chance. The fixed floor of 8 digits below holds whatever the library build reaches.
    EXPECT_GE(here, lapack - 1) << "constant at " << (order[0] == 0 ? "first" : "last");
    EXPECT_GE(here, 8) << "constant at " << (order[0] == 0 ? "first" : "last");
    std::printf("[ LRE      ] constant %s: solver %.1f, dgelsd %.1f\n",
                order[0] == 0 ? "first" : "last ", here, lapack);
  }
#endif
}


// ---- results kept from the column-by-column loops the decomposition started from

// Integer entries in -100..100 from the classic 32-bit linear congruential generator, row by
// row: exact in any language, so numpy saw the same matrices.
void FillLcg(TMatrix& A, int m, int n) {
  // The seed is set anew on each call, so every matrix starts with the same sequence. The unsigned
  // product wraps modulo 2^32 by definition. The first x is 3554416254, its upper half is 54236,
  // 54236 mod 201 is 167, and the first entry becomes 67.
  uint32_t x = 12345u;
  // The generator runs along the rows, so n is part of what fixes the values: the same numbers
  // fall on other places when the width changes.
  A.Resize(n, m);
  for (int r = 1; r <= m; ++r)
    for (int c = 1; c <= n; ++c) {
      x = x * 1103515245u + 12345u;
      // Taken from the upper 16 bits, because the low bits of a generator with a power-of-two
      // modulus repeat after short periods.
      A.SetVal(c, r, static_cast<int>((x >> 16) % 201) - 100);
    }
}

// The caller chooses the scale: the value itself for a relative check of each element, or the
// largest component where small ones carry an absolute error. A NaN makes the comparison false and
// so fails. As a function of three arguments it suits EXPECT_PRED3, which prints them on failure.
bool Near(double got, double want, double scale) {
  return std::fabs(got - want) <= 1e-14 * scale;
}

// w, U's first row and V's last row as the unblocked loops gave them, in their order; 150 x 90
// makes more rotations than are kept before they are applied, so they are applied in several
// rounds.
struct TRecordedSvd {
  // m counts rows and n columns, the reverse of the order Resize takes them in.
  int m, n;
  // Each list has n entries, one per singular value, and the same position in the three lists
  // belongs to the same value.
  std::vector<double> w, uRow1, vRowN;
};
// The order and the signs are recorded as they came, not normalised. A change that merely permutes
// the singular values or flips a pair of vectors is still valid mathematics but breaks this table.
const TRecordedSvd kRecordedSvd[] = {
    {9, 6,
     {248.33842456595903, 51.765969112165394, 100.45584781694173, 193.30832474408081,
         174.65975174855913, 165.0054443620694},
     {-0.44742889032923594, -0.22177478771928985, -0.3198052690922692, 0.085211228038836059,
         -0.20125636581253581, 0.49133710296543703},
     {-0.29554262527473879, 0.061105772401791471, -0.73008604599140126, -0.32989581480070868,
         0.37337616502185722, 0.35728699590677065}},
    {60, 36,
     {769.86871209077981, 731.73933261137006, 696.91566966021344, 652.31473128808261,
         646.95250016826674, 619.34818354354502, 588.067806953841, 559.1924337082429,
         546.64948021561099, 550.68021986522933, 528.0752844210208, 498.99651717930709,
         474.99944076603458, 465.66503793203799, 460.57577458704264, 435.53026163440745,
         125.26230375042228, 134.12780092910646, 415.12533092996449, 163.82336434024901,
         176.61215720532741, 200.36174976071462, 210.54448116369497, 217.8128901506179,
         246.18962950343496, 258.54393052640819, 268.3026120823194, 392.16572660711091,
         382.74383075079334, 291.36956588427421, 306.99171943911733, 363.58465458654905,
         325.22812268008391, 335.22603665959934, 347.9333447716474, 343.25173273376242},
     {-0.27670139258469989, -0.01700362503353452, 0.037070492360430168, 0.056688955765642729,
         -0.12588864811007364, 0.086835661332118397, -0.076216379217838318,
         0.051894993226804784, 0.18389944415269091, -0.088661790848009792,
         0.0067904704882859228, -0.057339375620456955, -0.16896107078529771,
         0.12509004386540623, -0.18419683384749699, 0.15777494250418894,
         0.06562319999291083, -0.12981623104600193, -0.081819602308017089,
         -0.12955017024553883, -0.0039295931386918734, 0.15518502150073238,
         0.0016793009766630604, -0.034531837249848561, 0.050015359103484772,
         0.062007637868605692, -0.1709159587198176, -0.18741044451404373,
         0.10917442494780429, -0.054504673439251194, 0.048246511871861207,
         -0.14807550164020486, 0.052634511243991329, 0.052122458727625331,
         -0.062676884660852666, -0.20519793282988072},
     {0.27175489063540365, -0.03063314568957904, -0.11969389533648074, -0.1741153255986603,
         -0.053117234772303616, -0.010002914159292088, -0.13976508183335123,
         0.055836368507112273, -0.17043665975052211, -0.085820559498989618,
         -0.24769194223403299, -0.1638608270431407, 0.098749318750868814,
         -0.26129675037673411, 0.20831434873081431, -0.11977949978670861,
         0.08610737052765291, -0.11329425116103359, -0.36035227995295455,
         -0.15220259633515656, -0.055557827676681909, 0.030071924816284235,
         -0.35328169112677016, 0.033358370985888661, -0.19589440891372928,
         0.25787054272131582, -0.13332581289800746, -0.11264490025752623,
         -0.22476655023108824, 0.046402999119761229, 0.056561111985755301,
         0.15751036256315698, -0.16843119555015384, -0.0073367033895615757,
         -0.21450707875774444, 0.031208354293567168}},
    {150, 90,
     {1212.5252685975545, 1189.2731123951157, 1180.4480058432532, 1140.4692053227534,
         1115.8047525091374, 1111.0801928692754, 1103.794660538927, 1067.2643876687177,
         1057.9324129269432, 1051.7714471069901, 1019.9038531129399, 1008.2545642601677,
         999.99928113706881, 983.7468001221697, 964.73195617032889, 961.79367776554864,
         946.54163662224414, 938.65582588907716, 916.93915822138206, 902.21420898659494,
         882.1062850572348, 878.33705963654211, 859.40003524986355, 851.5809942156327,
         844.42276701997309, 841.01788782478957, 828.30910043229358, 818.88463987178693,
         814.75435163515226, 798.85042608603283, 780.84492122214078, 771.8612362717638,
         764.23190268084386, 751.60489499259211, 727.5102582193864, 719.19866513450575,
         702.40557527021963, 700.062834958591, 698.00831617701522, 684.35816479823848,
         678.57130550453348, 670.19833722942838, 662.28051469214756, 650.43710765033825,
         644.50335704112933, 634.41805110675909, 157.532348737067, 613.94800266784239,
         187.64276178973071, 196.39765218793164, 200.36466197773584, 220.03878985429913,
         223.78979542234842, 238.23143860913885, 603.1768403459937, 591.77372857081491,
         585.16961430418769, 578.38228874468052, 564.91185064104093, 560.32329882493423,
         266.81216127539727, 544.54064222625152, 545.56970176572054, 528.98445130627192,
         275.24895486824363, 521.95728476779675, 288.14765191934742, 294.16824284125914,
         304.82850299539444, 310.61964801055507, 322.25092326330423, 340.04559801114175,
         333.9599504291582, 333.43655188105714, 505.99382422886737, 498.55241935122478,
         490.98527888934206, 484.47720588816213, 365.11927579025411, 466.83359463950546,
         384.11474532990167, 395.06115146810095, 392.09009346265952, 409.70023039454372,
         448.72276085425432, 449.44571676540846, 416.32780661269908, 436.19761052181724,
         427.71678942354191, 429.61797626332896},
     {0.016471217519482988, 0.17858480498545481, -0.071481916587366287, -0.093193595394612125,
         0.0030478990378964314, -0.006703642273110118, -0.047234087473754356,
         -0.088621217569907706, 0.16748320788701715, 0.067241632983851496,
         0.0034238267286422559, -0.086651062856362038, -0.073046038781714909,
         0.01752661054133255, 0.019688344039821018, 0.025515098526343968,
         -0.099256856057580861, -0.022760854634469006, -0.045876938361852915,
         0.088915792351702258, 0.06282580777731292, 0.025947531565882299,
         -0.041674510202625241, 0.016677906389294471, -0.14254681858691451,
         -0.018437418595849967, 0.02020192708714973, -0.19553847957481582,
         -0.035932401438348353, 0.11740275724960436, -0.026554697046144615,
         -0.10712941009421575, -0.041492184972976763, 0.00050783242994913277,
         -0.023819177272666733, 0.12923331937144222, -0.0050131990945730997,
         -0.0088019102481239689, -0.015465249835853912, 0.11342527274469795,
         -0.074186924340094967, -0.20741198851334786, 0.047539031396699995,
         0.078716223524894047, -0.03979008832033501, 0.054197904684852985,
         -0.090592942421819131, -0.13890177665223777, 0.039433165276994385,
         0.032948342705964619, 0.027548065777777929, 0.15224469759593554,
         -0.033810430487683084, -0.064454925874307636, -0.080078298987082797,
         -0.11905560506043404, -0.042755704534866629, 0.040651478631777323,
         0.038528037036254639, 0.1116487548951651, 0.01007921108424027,
         0.1198538526798261, -0.081939583570971572, 0.16463729785881787,
         0.055539353735488038, 0.08303984215359328, 0.073825117913516328,
         0.049610003306964828, 0.070167618274919144, -0.011720916491447311,
         0.10839608511718653, 0.067698485329396624, -0.043996507140121918,
         0.12317413697217883, 0.018065729237138412, 0.10349635851259939,
         0.011966995148480496, 0.1671744420498924, 0.0087520207544704645,
         -0.05433320311973544, 0.029908242663551694, -0.01532350385047977,
         0.0090584516025928423, 0.04467058718177775, 0.031516917638218248,
         -0.042787567941820544, -0.048902747334207824, -0.086612756984314254,
         0.057429547286407534, 0.016755490257646027},
     {-0.016685929374642371, -0.095165295633524549, 0.033247922794454716,
         -0.013739973970959211, 0.0065782299362890494, 0.09284012072140313,
         0.073156691459437012, 0.060804943687548456, 0.020485141933228583,
         -0.005874684993864965, 0.26087457498737959, -0.022299845596080736,
         -0.11516122373547638, 0.0012542941587560578, -0.10711135759024286,
         -0.076153919175620366, 0.07334644442114191, 0.015510395482353523,
         -0.13779936915813554, -0.047130673553308883, -0.0092916901621938087,
         0.027450969401043638, -0.026726717551972538, -0.15478053026501018,
         0.00040022158778032336, 0.15817317204180065, -0.07874810104712493,
         0.13053230236145877, -0.095084519360064609, -0.013296963702361371,
         0.24010477280036072, 0.0098724313876091142, -0.1441313317777019,
         -0.06938511578429378, -0.10355710418798568, -0.12834290122167549,
         0.01176106542170831, 0.023890737571452544, -0.14626771400687338,
         0.11842269855141328, 0.080250821858570034, -0.028233330940910264,
         -0.022796615484934762, 0.13636298630837285, 0.067743818341797338,
         -0.041964383840941553, -0.10664370808686334, -0.032635316362488585,
         0.077202421122934808, -0.021824394703193927, -0.072927586018020019,
         0.064773124025832796, 0.11696716519857561, -0.035126615561918331,
         0.26243103458985889, 0.1538228279666192, -0.04812536593635388,
         -0.14975586243472924, 0.12602250707206797, 0.1739123409406641,
         0.04401252520646072, -0.13191276395848958, -0.00092992404990084566,
         -0.1108955463336742, 0.061182232718100617, -0.10685039281826805,
         0.1828543949667254, 0.19745515255093163, 0.13548547878085751,
         -0.14930813055951012, 0.1019578627500583, 0.086061538077744179,
         -0.017821816061580894, 0.12889408470424576, 0.047348159195281084,
         -0.098333401156019545, 0.052783734159619858, -0.19916741480000086,
         -0.064318968548178632, 0.089952870659511089, 0.16470192374155831,
         -0.07798781324085742, -0.033103920118239337, 0.035212068852129068,
         -0.21541021638472752, -0.12903858609443805, -0.092041420558951828,
         0.042851116933872453, 0.076937555043331579, -0.014490180139741172}}
};

// Pins the rounding as well as the result: each number may differ from the record by 1e-14 of its
// own size, so a small entry of U such as 0.0005 gets no more room than a large one in relative
// terms.
TEST(Quor_math2_svd, DecompositionKeepsTheRecordedResults) {
  for (const auto& rc : kRecordedSvd) {
    SCOPED_TRACE(testing::Message() << rc.m << " x " << rc.n);
    TMatrix A(nullptr), V(nullptr);
    TVector w(nullptr);
    FillLcg(A, rc.m, rc.n);
    // A is replaced by U here, so the loop reads the left vectors from A.
    ASSERT_TRUE(SvdDecompose(&A, &V, &w));
    for (int j = 1; j <= rc.n; ++j) {
      const size_t k = static_cast<size_t>(j) - 1;
      EXPECT_PRED3(Near, w.GetVal(j), rc.w[k], std::fabs(rc.w[k])) << "w " << j;
      EXPECT_PRED3(Near, A.GetVal(j, 1), rc.uRow1[k], std::fabs(rc.uRow1[k])) << "U " << j;
      EXPECT_PRED3(Near, V.GetVal(j, rc.n), rc.vRowN[k], std::fabs(rc.vRowN[k])) << "V " << j;
    }
  }
}

// np.linalg.svd(A, compute_uv=False) of the first two recorded matrices.
TEST(Quor_math2_svd, RecordedMatricesMatchNumpy) {
  // Entry c belongs to kRecordedSvd[c]; the two lists are tied by position alone, so the recorded
  // cases have to keep their order.
  const std::vector<std::vector<double>> numpy = {
      {248.338424565959, 193.30832474408072, 174.65975174855922, 165.00544436206934,
       100.45584781694171, 51.76596911216542},
      {769.86871209078, 731.7393326113689, 696.9156696602136, 652.3147312880828,
       646.9525001682667, 619.348183543546, 588.0678069538405, 559.1924337082424,
       550.6802198652291, 546.6494802156113, 528.0752844210203, 498.99651717930675,
       474.9994407660344, 465.6650379320376, 460.5757745870424, 435.5302616344073,
       415.1253309299649, 392.165726607111, 382.74383075079305, 363.5846545865491,
       347.93334477164734, 343.25173273376237, 335.22603665959934, 325.228122680084,
       306.99171943911733, 291.36956588427415, 268.30261208231974, 258.54393052640836,
       246.1896295034349, 217.81289015061776, 210.54448116369502, 200.36174976071447,
       176.61215720532707, 163.82336434024907, 134.12780092910626, 125.26230375042206}};
  // Runs over this shorter list, which leaves the 150 x 90 case to the recorded values.
  for (size_t c = 0; c < numpy.size(); ++c) {
    const auto& rc = kRecordedSvd[c];
    TMatrix A(nullptr), V(nullptr);
    TVector w(nullptr);
    FillLcg(A, rc.m, rc.n);
    ASSERT_TRUE(SvdDecompose(&A, &V, &w));
    // Sorting takes away the order that the previous test pins, so this check still holds if the
    // order changes. What remains is a bound of 1e-13 of the largest value, about 2.5e-11 for the
    // 9 x 6 matrix.
    const auto s = Sorted(w);
    for (size_t j = 0; j < s.size(); ++j)
      EXPECT_NEAR(s[j], numpy[c][j], 1e-13 * numpy[c][0]) << rc.m << " x " << rc.n << ", " << j;
  }
}

// The solver forms U^T b from the transformations themselves instead of from U, which rounds
// differently: its solutions are held to 1e-14 of their largest component (components much
// smaller than that carry that absolute error already in the recorded values); the errors come
// from V and w alone and stay as recorded.
struct TRecordedSolve {
  // Shape as in TRecordedSvd. Both lists have n entries, one per unknown.
  int m, n;
  std::vector<double> x, errors;
};
const TRecordedSolve kRecordedSolve[] = {
    {9, 6,
     {0.048875888699649095, -0.021896024262880502, 0.047480716354681159, -0.01907136378960772,
         -0.013415124931933382, -0.021941902570928457},
     {0.013467593944473555, 0.011420244593212635, 0.010609924282565693, 0.0064544566061345999,
         0.0071361007730848169, 0.0082341035178389536}},
    {60, 36,
     {-0.00026842784927834384, -0.0095385005406316108, -0.011555725843711874,
         0.016809344767956244, -0.0039181843650444251, -0.0090632197391861628,
         -0.00269582575508274, -0.0014489729889652389, 0.0064939858348809854,
         0.0061350766196524992, -0.00075380947302719492, -0.008911127795028945,
         -0.0082513139361751787, 0.0038540520289666647, 0.033672698920906213,
         0.0074532102478289813, -0.019419238734060092, 0.0044607376488699328,
         -0.0014653487414112859, -0.013645165521232676, -0.0058141709939815208,
         5.1922123844496516e-05, 0.011906182902623522, 0.00088813092494478938,
         0.0032085997976304564, -0.0059342790110191411, 0.011861093369601106,
         0.030518261728545836, 0.0059316080189138146, 0.0016390296819855238,
         -0.0052960628959703585, -0.0071523518615660897, -0.0018912163128592045,
         0.005541312927907471, 0.0085740644340853642, 0.0038723383628207412},
     {0.0028611066665535675, 0.0030088936587906881, 0.0032612725893664584,
         0.0034273728287898199, 0.0044924953268311862, 0.0036137520001362122,
         0.0042836056575878663, 0.0038619774190925796, 0.0037041362275335396,
         0.0034475347051846471, 0.0032678012000871225, 0.0035997652943526373,
         0.0027956858257824541, 0.0032272075203784905, 0.0032943744720120328,
         0.0036934176722654526, 0.003569687071483257, 0.0035825449600869206,
         0.003288157797375315, 0.0030249421852779792, 0.0046457185920099411,
         0.0030299677958870478, 0.0038261974563843265, 0.0033944324539347151,
         0.0032095717428328595, 0.0038039257407686618, 0.0033226646135899327,
         0.0030601245679545488, 0.0033076879991659875, 0.0039633745295873336,
         0.0027046364532365085, 0.0032458494947899923, 0.0037032618123152344,
         0.0032561907489208719, 0.003759851549948815, 0.0032183202551758811}}
};

// b_r = (5 r mod 11) - 5.
void FillRhs(TVector& b, int m) {
  // Small integers from -5 to 5 that repeat every 11 rows and are exact in a double: the first
  // three are 0, 5 and -1.
  b.Resize(m);
  for (int r = 1; r <= m; ++r) b.SetVal(r, (r * 5) % 11 - 5);
}

// The matrices are those of FillLcg again, with full column rank, so the solution is unique and
// the flag must come back false.
TEST(Quor_math2_svd, LeastSquaresKeepsTheRecordedSolutions) {
  for (const auto& rc : kRecordedSolve) {
    SCOPED_TRACE(testing::Message() << rc.m << " x " << rc.n);
    TMatrix A(nullptr);
    TVector b(nullptr), x(nullptr), e(nullptr);
    FillLcg(A, rc.m, rc.n);
    FillRhs(b, rc.m);
    bool ns = true;
    ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, &e, ns));
    EXPECT_FALSE(ns);
    // For 60 x 36 the largest component is about 0.034, so each one may be off by 3.4e-16. The
    // component of 5.2e-05 is thereby held to fewer digits of its own than the large ones.
    double big = 0;
    for (double v : rc.x) big = std::max(big, std::fabs(v));
    for (int j = 1; j <= rc.n; ++j) {
      const size_t k = static_cast<size_t>(j) - 1;
      EXPECT_PRED3(Near, x.GetVal(j), rc.x[k], big) << "x " << j;
      // Standard errors are positive, so the value can serve as its own scale without fabs.
      EXPECT_PRED3(Near, e.GetVal(j), rc.errors[k], rc.errors[k]) << "error " << j;
    }
  }
}

// Two callers that build on the decomposition are held to recorded numbers: the pseudo-inverse of
// the 9 x 6 matrix and polynomial fits of two degrees.
TEST(Quor_math2_svd, PseudoInverseAndPolynomialFitKeepTheRecordedResults) {
  const std::vector<double> row1 = {-0.0019125479424609666, 0.0042670727709490722, -0.00097999273429112774,
         0.0053029386517501401, 0.003350850652773026, -0.0040717814181532889,
         -0.0029007379401377476, -0.006547742314875051, -0.0071647734682387049};
  const std::vector<double> rowN = {0.003083188628274682, -0.00097826867225613923, 0.0036714678810649132,
         0.00070205459630164155, -0.0014687780673081499, -0.0044022202986031145,
         -0.0031187722982000776, -0.0021178404450940764, 0.0027597102392521119};
  TMatrix A(nullptr), P(nullptr);
  FillLcg(A, 9, 6);
  ASSERT_TRUE(PseudoInverse(&A, &P, 0));
  // The shape is that of the transpose: 9 columns and 6 rows for an input of 9 rows and 6 columns.
  ASSERT_EQ(P.NrOfColumns(), 9);
  ASSERT_EQ(P.NrOfRows(), 6);
  for (int c = 1; c <= 9; ++c) {
    const size_t k = static_cast<size_t>(c) - 1;
    EXPECT_PRED3(Near, P.GetVal(c, 1), row1[k], std::fabs(row1[k])) << c;
    EXPECT_PRED3(Near, P.GetVal(c, 6), rowN[k], std::fabs(rowN[k])) << c;
  }

  // 61 points x = -3, -2.9, ..., 3 with integer y from the generator seeded 777.
  const struct {
    // A fit of this order has order + 1 coefficients, which is the length of k below.
    int order;
    double fitQual;
    std::vector<double> k;
  } fits[] = {
      {3, 0.026973172070559822, {17.947670649254427, -5.5098460150890611, -2.5743411401613945, 0.45981415758074817}},
      {6, 0.0759013666417996, {3.5212302831314108, -12.461775697339096, 28.581794023237066, 3.9551359666565111,
         -9.8058519409530387, -0.33880340637245082, 0.76145431624564686}},
  };
  for (const auto& f : fits) {
    // A new object for each order, so the points entered for the first fit are not counted again
    // in the second.
    TCurveFit fit(nullptr);
    uint32_t x = 777u;
    // The abscissa is computed from an integer counter, so no rounding error adds up over the 61
    // points and the last one is exactly 3.
    for (int i = 0; i <= 60; ++i) {
      x = x * 1103515245u + 12345u;
      fit.EnterStatValue(i / 10.0 - 3, static_cast<int>((x >> 16) % 201) - 100);
    }
    // Given its full length before the call, as the fit receives it as an array to fill.
    TDoubleArray k(static_cast<size_t>(f.order) + 1);
    double q = 0;
    bool ns = true;
    ASSERT_TRUE(fit.CalcPolyFit(static_cast<uint8_t>(f.order), k, q, ns)) << f.order;
    EXPECT_FALSE(ns);
    EXPECT_PRED3(Near, q, f.fitQual, f.fitQual) << f.order;
    // The scale is the largest coefficient, 28.6 for order 6, since the coefficients differ in
    // size by a factor of about 80 and share one absolute error.
    double big = 0;
    for (double v : f.k) big = std::max(big, std::fabs(v));
    for (size_t j = 0; j < f.k.size(); ++j) EXPECT_PRED3(Near, k[j], f.k[j], big) << f.order << ": " << j;
  }
}

// The kernels vectorise across columns or rows without reordering a sum; odd sizes leave
// remainders in every loop, the wide case goes through the padding.
TEST(Quor_math2_svd, EveryKernelPathGivesTheSameBits) {
  // Two tall shapes and a wide one. The results of the two paths are compared with each other, not
  // with recorded numbers, so a change of the algorithm that affects both alike passes here.
  for (auto [m, n] : {std::pair{37, 23}, std::pair{150, 90}, std::pair{23, 37}}) {
    SCOPED_TRACE(testing::Message() << m << " x " << n);
    // Index 0 keeps the results of the portable path, index 1 those of the run that admits avx512.
    TMatrix U[2] = {TMatrix(nullptr), TMatrix(nullptr)}, V[2] = {TMatrix(nullptr), TMatrix(nullptr)};
    TVector w[2] = {TVector(nullptr), TVector(nullptr)}, x[2] = {TVector(nullptr), TVector(nullptr)};
    for (int path = 0; path < 2; ++path) {
      // The call returns the setting it replaces. That value is put back at the end of the pass,
      // as the setting outlives the test.
      const auto previous = detail::LimitKernelPath(path == 0 ? detail::TKernelPath::portable
                                                              : detail::TKernelPath::avx512);
      FillLcg(U[path], m, n);
      ASSERT_TRUE(SvdDecompose(&U[path], &V[path], &w[path]));
      // The solver needs the original matrix, and U[path] has been overwritten by the
      // decomposition just made.
      TMatrix A(nullptr);
      TVector b(nullptr);
      FillLcg(A, m, n);
      FillRhs(b, m);
      bool ns = false;
      ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x[path], nullptr, ns));
      detail::LimitKernelPath(previous);
    }
    for (int j = 1; j <= n; ++j) {
      // Exact comparison on purpose: a kernel that adds the terms of a sum in another order would
      // still be accurate, but would show up here.
      EXPECT_EQ(w[0].GetVal(j), w[1].GetVal(j)) << j;
      EXPECT_EQ(x[0].GetVal(j), x[1].GetVal(j)) << j;
      // V is compared over rows 1 to min(m, n), which is all 37 or fewer rows for the tall shapes
      // and 23 for the wide one; U below over all m.
      for (int r = 1; r <= std::min(m, n); ++r) EXPECT_EQ(V[0].GetVal(j, r), V[1].GetVal(j, r)) << j << ", " << r;
      for (int r = 1; r <= m; ++r) EXPECT_EQ(U[0].GetVal(j, r), U[1].GetVal(j, r)) << j << ", " << r;
    }
  }
}

// The hook is a plain function without an argument for context, so its counter and its target live
// in globals. A test sets both before each run it counts.
int gCalls = 0, gAbortAt = 0;
void CountAndAbortAt(double) {
  // Equality fires during exactly one call, the gAbortAt-th, as the counter is raised first. With
  // a target of -1 the counter never meets it and the hook just counts.
  if (++gCalls == gAbortAt) AbortMathProc = true;
}

// One progress step per column in each of the four phases, also for the solver, which forms
// no U. An abort during the diagonalisation stops it at once, with the rotations made until
// then applied to U and V as the unbatched loops left them.
TEST(Quor_math2_svd, ProgressStepsAndAbortInTheDiagonalisation) {
  // Four phases of 36 steps make 144 calls for a complete run.
  const int m = 60, n = 36;
  MathFeedBackProc = CountAndAbortAt;
  // The flag is cleared explicitly, so that the count does not depend on what ran before.
  AbortMathProc = false;
  {
    TMatrix A(nullptr), V(nullptr);
    TVector w(nullptr), b(nullptr), x(nullptr);
    FillLcg(A, m, n);
    gCalls = 0;
    gAbortAt = -1;
    ASSERT_TRUE(SvdDecompose(&A, &V, &w));
    EXPECT_EQ(gCalls, 4 * n);
    // A holds U after the first run, so the solver gets a fresh copy of the same matrix.
    FillLcg(A, m, n);
    FillRhs(b, m);
    gCalls = 0;
    bool ns = false;
    ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns));
    EXPECT_EQ(gCalls, 4 * n);
  }
  // The state in the middle of the diagonalisation. The last three values equal the final ones of
  // the 60 x 36 record, while the 33rd is still 325.255 against 325.228: the phase settles the
  // columns from the right.
  const std::vector<double> w0 = {766.80530910500192, 693.78563526956896, 686.22523951274684, 670.93044062931961,
     591.66772402495837, 574.0532373828994, 271.73258320832042, 326.35226637971715,
     541.10553764330189, 368.00084144624793, 268.99797437212993, 480.14661342866361,
     316.13664381219684, 294.88141027141955, 397.84837438149236, 206.37565451136726,
     370.75381642193298, 309.49774014806354, 444.28359721039328, 241.27746339046482,
     363.89800387527953, 335.08599788230384, 336.66500485562079, 302.34235915682262,
     302.89449457584834, 367.90243482574931, 259.11779987722059, 255.96264053387083,
     288.34331438965796, 348.37390199043205, 306.81760488432525, 363.45169421978375,
     325.25534827459489, 335.22603665959934, 347.9333447716474, 343.25173273376242};
  const std::vector<double> u0 = {-0.27059279526831725, -0.0094504498399373572, -0.14108716318819042, 0.072762477091839806,
     0.027162178999703503, -0.1422253597159602, -0.025842016082564437, 0.13944980241087529,
     -0.038102482308495285, -0.09076609935901514, 0.11174320890948847, 0.14980144155587929,
     -0.033032824477713607, -0.13446655835222493, 0.2100335843419443, -0.021399684807383822,
     -0.052695871316794901, -0.049408962082877067, -0.083788693590758329,
     -0.036608887125088599, -0.17247032553350469, -0.20026338821446288, 0.11674940854504827,
     0.072179349864336079, 0.09106886595337875, -0.18064232875762926, 0.031900991033367992,
     -0.081835271358755804, 0.0022403787165767679, 0.13211329706925642,
     -0.062818253767391544, -0.14578506037442435, 0.048647699950008949,
     0.052122458727625331, -0.062676884660852666, -0.20519793282988072};
  const std::vector<double> v0 = {0.26593718448793519, 0.044901801354519988, 0.057810373261203828, 0.013041502470083358,
     -0.28937303166011996, 0.010019909869744242, -0.14569813115855568,
     -0.061851685828564935, -0.05597327247760947, -0.11811140559589674, 0.15573842416743461,
     -0.38630957794744603, -0.046965015509813357, 0.25903152977418231, 0.13744373449156366,
     -0.11941309726690386, 0.1457215271976316, -0.14746619903243263, -0.051278064048444399,
     0.099029628699112665, -0.2890155773585566, 0.090986895389594008, 0.1975015745332748,
     -0.13618373347170823, -0.078234682391092519, -0.30803664349698562, 0.11318157385902899,
     0.062712239367225558, -0.276630631405831, -0.1276357863377868, -0.078329451198145952,
     0.16256192206540035, -0.16396610200497941, -0.0073367033895615757,
     -0.21450707875774444, 0.031208354293567168};
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr);
  FillLcg(A, m, n);
  gCalls = 0;
  // Step 111: the first three phases take 108 calls, so this is the third call of the last phase.
  gAbortAt = 3 * n + 3;
  EXPECT_FALSE(SvdDecompose(&A, &V, &w));
  // No further call may follow the one that raised the flag; a routine that finished its phase
  // first would have counted on.
  EXPECT_EQ(gCalls, 3 * n + 3);
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  for (int j = 1; j <= n; ++j) {
    const size_t k = static_cast<size_t>(j) - 1;
    // An aborted call returns false, yet its outputs are still compared. Rotations that are
    // collected and applied later must be applied before the return, or U and V would lag behind
    // w.
    EXPECT_PRED3(Near, w.GetVal(j), w0[k], std::fabs(w0[k])) << "w " << j;
    EXPECT_PRED3(Near, A.GetVal(j, 1), u0[k], std::fabs(u0[k])) << "U " << j;
    EXPECT_PRED3(Near, V.GetVal(j, n), v0[k], std::fabs(v0[k])) << "V " << j;
  }
}

// An abort inside a block of the left accumulation leaves U as the column-by-column loop left it:
// the block's reflections already made still reach the columns to its right. Row 60 of U after
// aborts at the second step of a block (2n + 6) and near the end (2n + 35), recorded from that
// loop.
TEST(Quor_math2_svd, AbortInsideTheLeftAccumulationBlockKeepsTheColumnLoopsState) {
  const int m = 60, n = 36;
  // Step 78 is the sixth of the third phase, and step 107 the last but one. The phase works from
  // the last column to the first: in the first list the six rightmost entries are already below 1
  // in size, in the second all but the first, which is still -49.
  const struct {
    int at;
    std::vector<double> row60;
  } cases[] = {
    {2 * n + 6, {
     -49, 49.547591799160891, 7.142143010973526, 25.739047857111885, 20.389691865813738,
     3.2019807329985719, -30.487313704050358, -83.590310176915651, 68.071415933366438,
     -8.8874117574881595, 46.680017788778024, 63.671982564710852, 43.511789501300726,
     -31.426480729139328, -60.468672435460533, -130.96681717065917, 126.1913892604742,
     -7.686131229045623, 46.574483427906152, -20.530779336608205, 32.169821114308462,
     -13.07249602717647, -47.88539308391811, -53.478593639097689, 26.046367629279644,
     77.963078777965563, 41.967502204820647, 7.5691535650152417, -53.344785283625761,
     32.676393706703031, 0.036993000251557842, -0.1219051238279963, -0.043059763207710197,
     0.35658884519356354, -0.030753964028272334, 0.016982371524642322}},
    {2 * n + 35, {
     -49, -0.11857493790095734, -0.024355853414477713, 0.049967715236695721, -0.034554635140177356,
     -0.023986164194147078, -0.070222547969656407, 0.2338369126729975, -0.12507237265531831,
     -0.055535409286410715, 0.13403791485051841, 0.10985429568487873, -0.053837526046611482,
     -0.050665874094553823, -0.22053831309621888, -0.29870242348217996, -0.13153219569150607,
     0.00046400073865726144, -0.29125370165252029, -0.073333964017932213, 0.055163225057434213,
     0.031662288880459286, -0.14421212832025554, -0.014720052054809283, -0.02144854293121231,
     -0.11559662624930829, 0.11345296529714839, 0.006669170842678894, -0.11346999133865195,
     0.07229637355699231, 0.18653262012342331, -0.092775186676433835, -0.070331656826495406,
     0.031981679717688893, -0.081849173048792592, -0.072909234352650926}},
  };
  // Stays installed for both cases; only the counter, the target and the flag are set again for
  // each.
  MathFeedBackProc = CountAndAbortAt;
  for (const auto& tc : cases) {
    // The case before ended with the flag raised, which would otherwise carry over into this run.
    AbortMathProc = false;
    TMatrix A(nullptr), V(nullptr);
    TVector w(nullptr);
    FillLcg(A, m, n);
    gCalls = 0;
    gAbortAt = tc.at;
    EXPECT_FALSE(SvdDecompose(&A, &V, &w));
    EXPECT_EQ(gCalls, tc.at);
    // Column j of the bottom row, compared exactly rather than within 1e-14. Work done in blocks
    // must therefore keep the order of the additions of the column loop, even for columns an abort
    // leaves unfinished.
    for (int j = 1; j <= n; ++j)
      EXPECT_EQ(A.GetVal(j, m), tc.row60[static_cast<size_t>(j) - 1]) << tc.at << " column " << j;
  }
  // Put back for the tests that follow, which run without a hook.
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
}

}  // namespace
}  // namespace quor
