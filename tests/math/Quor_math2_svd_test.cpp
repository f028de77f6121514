// Singular value decomposition and least-squares solver: singular values and factors against
// numpy, the documented small cases, the minimum-norm solution of a rank-deficient system and
// the abort hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "tests/math/Math2Fixture.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "math/internal/Quor_math2_svd.h"

namespace quor {
namespace {

using test::Rows;
constexpr auto Fill = test::FillRows;

std::vector<double> Sorted(const TVector& w) {
  std::vector<double> s;
  for (int j = 1; j <= w.NrOfElem(); ++j) s.push_back(w.GetVal(j));
  std::sort(s.begin(), s.end(), std::greater<>());
  return s;
}

struct SvCase {
  const char* name;
  Rows a;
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

TEST(Quor_math2_svd, SingularValuesAndFactorsMatchNumpy) {
  for (const auto& tc : kSvCases) {
    SCOPED_TRACE(tc.name);
    TMatrix A(nullptr), U(nullptr), V(nullptr);
    TVector w(nullptr);
    Fill(A, tc.a);
    Fill(U, tc.a);
    ASSERT_TRUE(SvdDecompose(&U, &V, &w));
    const int m = A.NrOfRows(), n = A.NrOfColumns();
    ASSERT_EQ(U.NrOfRows(), m);
    ASSERT_EQ(V.NrOfColumns(), n);
    const auto s = Sorted(w);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(s[static_cast<size_t>(j)], tc.sv[static_cast<size_t>(j)], 1e-13 * tc.sv[0]);
    // A = U diag(w) V^T, and V is orthogonal.
    for (int r = 1; r <= m; ++r)
      for (int c = 1; c <= n; ++c) {
        double sum = 0;
        for (int k = 1; k <= n; ++k) sum += U.GetVal(k, r) * w.GetVal(k) * V.GetVal(k, c);
        EXPECT_NEAR(sum, A.GetVal(c, r), 1e-13 * tc.sv[0]);
      }
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double dot = 0;
        for (int k = 1; k <= n; ++k) dot += V.GetVal(i, k) * V.GetVal(j, k);
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14);
      }
  }
}

TEST(Quor_math2_svd, HugeAndTinyEntriesKeepTheirSingularValues) {
  // The 3x2 case of numpy scaled: squares and products of such entries leave the double range.
  for (double f : {1e300, 1e-300, 1e160, 1e-160}) {
    TMatrix U(nullptr), V(nullptr);
    TVector w(nullptr);
    Fill(U, {{1 * f, 2 * f}, {3 * f, 4 * f}, {5 * f, 6 * f}});
    ASSERT_TRUE(SvdDecompose(&U, &V, &w)) << f;
    const auto s = Sorted(w);
    EXPECT_NEAR(s[0] / f, 9.525518091565107, 1e-13) << f;
    EXPECT_NEAR(s[1] / f, 0.5143005806586443, 1e-13) << f;
  }
}

TEST(Quor_math2_svd, SmallDocumentedCases) {
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr);
  Fill(A, {{1, 0}, {0, 1}});
  ASSERT_TRUE(SvdDecompose(&A, &V, &w));
  EXPECT_EQ(w.GetVal(1), 1);
  EXPECT_EQ(w.GetVal(2), 1);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(std::fabs(A.GetVal(c, r)), c == r ? 1.0 : 0.0);
      EXPECT_EQ(A.GetVal(c, r), V.GetVal(c, r));  // paired columns carry the same sign
    }

  Fill(A, {{1, 0}, {0, 2}, {0, 0}});
  ASSERT_TRUE(SvdDecompose(&A, &V, &w));
  for (int j = 1; j <= 2; ++j) {
    // Singular value 1 belongs to e1, 2 to e2, in whatever order they come.
    const int unit = w.GetVal(j) == 1 ? 1 : 2;
    EXPECT_EQ(w.GetVal(j), unit);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(std::fabs(A.GetVal(j, r)), r == unit ? 1.0 : 0.0);
  }
}

TEST(Quor_math2_svd, LeastSquaresFullRankAndMinimumNorm) {
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  b.Resize(3);
  for (int i = 1; i <= 3; ++i) b.SetVal(i, i);
  bool nearSingular = true;
  Fill(A, {{1, 1}, {1, 2}, {1, 3}});
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  EXPECT_FALSE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), 0, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 1, 1e-14);

  // Two equal columns: any x1 + x2 = 1 fits; the minimum-norm one halves it.
  Fill(A, {{1, 1}, {2, 2}, {3, 3}});
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  EXPECT_TRUE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), 0.5, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 0.5, 1e-14);

  // Fewer equations than unknowns: np.linalg.pinv([[1,2,3],[4,5,6]]) @ [1,2]
  // = [-0.05555555555555558, 0.11111111111111113, 0.27777777777777773]
  Fill(A, {{1, 2, 3}, {4, 5, 6}});
  b.Resize(2);
  b.SetVal(1, 1);
  b.SetVal(2, 2);
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, nearSingular));
  EXPECT_TRUE(nearSingular);
  EXPECT_NEAR(x.GetVal(1), -0.05555555555555558, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 0.11111111111111113, 1e-14);
  EXPECT_NEAR(x.GetVal(3), 0.27777777777777773, 1e-14);
}

TEST(Quor_math2_svd, ErrorsAreTheStandardErrorsForUnitVariance) {
  // For A = [[1, 0], [1, 1], [1, 2]], (A^T A)^-1 = [[5/6, -1/2], [-1/2, 1/2]].
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr), e(nullptr);
  Fill(A, {{1, 0}, {1, 1}, {1, 2}});
  b.Resize(3);
  bool ns = false;
  ASSERT_TRUE(SvdSolveLeastSquares(&A, &b, &x, &e, ns));
  EXPECT_NEAR(e.GetVal(1), std::sqrt(5.0 / 6), 1e-14);
  EXPECT_NEAR(e.GetVal(2), std::sqrt(0.5), 1e-14);
}

void AbortAtOnce(double) { AbortMathProc = true; }

TEST(Quor_math2_svd, AbortThroughTheFeedbackGivesFalse) {
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr), b(nullptr), x(nullptr);
  Fill(A, {{1, 2}, {3, 4}, {5, 6}});
  b.Resize(3);
  MathFeedBackProc = AbortAtOnce;
  EXPECT_FALSE(SvdDecompose(&A, &V, &w));
  Fill(A, {{1, 2}, {3, 4}, {5, 6}});
  bool ns = false;
  x.Resize(2);
  x.Fill(7);
  EXPECT_FALSE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns));
  EXPECT_EQ(x.GetVal(1), 7);  // untouched
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
}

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
    b.Resize(static_cast<int>(c.b.size()));
    for (size_t i = 0; i < c.b.size(); ++i) b.SetVal(static_cast<int>(i) + 1, c.b[i]);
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
  std::vector<std::vector<double>> rows;
  std::vector<double> y;
  TDesign() {
    for (int i = 1; i <= 16; ++i) {
      rows.push_back({1, 1 + ((i * 3) % 7) / 100.0, 1946.0 + i, 100000.0 + 3 * i * i + (i * 7) % 5,
                      230000.0 + 15000 * i + 300 * ((i * 7) % 11)});
      y.push_back(60000.0 + 31 * i + 17 * ((i * 5) % 9) - 0.25 * (i % 4));
    }
  }
};
constexpr double kDesignSolution[5] = {-222382.57115826251934, -1777.5595021771014417,
                                       131.8344384660319746, 0.295537118797983943,
                                       -0.0076741338666206288927};

// Digits in common with the exact solution: the worst coefficient's log relative error.
double Digits(const std::vector<double>& x, const std::vector<int>& order) {
  double worst = 16;
  for (size_t j = 0; j < order.size(); ++j) {
    const double e = kDesignSolution[order[j]];
    const double rel = std::fabs(x[j] - e) / std::fabs(e);
    worst = std::min(worst, rel == 0 ? 16.0 : -std::log10(rel));
  }
  return worst;
}

std::vector<double> SolveHere(const TDesign& d, const std::vector<int>& order) {
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  A.Resize(static_cast<int>(order.size()), static_cast<int>(d.rows.size()));
  b.Resize(static_cast<int>(d.rows.size()));
  for (size_t r = 0; r < d.rows.size(); ++r) {
    for (size_t j = 0; j < order.size(); ++j)
      A.SetVal(static_cast<int>(j) + 1, static_cast<int>(r) + 1, d.rows[r][order[j]]);
    b.SetVal(static_cast<int>(r) + 1, d.y[r]);
  }
  bool ns = true;
  EXPECT_TRUE(SvdSolveLeastSquares(&A, &b, &x, nullptr, ns));
  EXPECT_FALSE(ns);
  std::vector<double> out;
  for (int j = 1; j <= x.NrOfElem(); ++j) out.push_back(x.GetVal(j));
  return out;
}

#ifdef QUOR_TEST_HAVE_LAPACK
extern "C" void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda,
                        double* b, const int* ldb, double* s, const double* rcond, int* rank,
                        double* work, const int* lwork, int* iwork, int* info);

std::vector<double> SolveByLapack(const TDesign& d, const std::vector<int>& order) {
  const int m = static_cast<int>(d.rows.size()), n = static_cast<int>(order.size()), one = 1;
  std::vector<double> a(static_cast<size_t>(m) * n), b(d.y), s(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j)
    for (int r = 0; r < m; ++r) a[static_cast<size_t>(j) * m + r] = d.rows[r][order[j]];
  const double rcond = -1;  // machine precision
  int rank = 0, info = 0, query = -1, iw = 0;
  double w = 0;
  dgelsd_(&m, &n, &one, a.data(), &m, b.data(), &m, s.data(), &rcond, &rank, &w, &query, &iw, &info);
  int lwork = static_cast<int>(w);
  std::vector<double> work(static_cast<size_t>(lwork));
  std::vector<int> iwork(static_cast<size_t>(std::max(iw, 1)) * 2);
  dgelsd_(&m, &n, &one, a.data(), &m, b.data(), &m, s.data(), &rcond, &rank, work.data(), &lwork,
          iwork.data(), &info);
  EXPECT_EQ(info, 0);
  b.resize(static_cast<size_t>(n));
  return b;
}
#endif

TEST(Quor_math2_svd, IllScaledRegressionKeepsTheDigitsOfLapack) {
#ifndef QUOR_TEST_HAVE_LAPACK
  GTEST_SKIP() << "built without LAPACK";
#else
  const TDesign d;
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}}) {
    const double here = Digits(SolveHere(d, order), order);
    const double lapack = Digits(SolveByLapack(d, order), order);
    EXPECT_GE(here, lapack - 1) << "constant at " << (order[0] == 0 ? "first" : "last");
    EXPECT_GE(here, 8) << "constant at " << (order[0] == 0 ? "first" : "last");
    std::printf("[ LRE      ] constant %s: solver %.1f, dgelsd %.1f\n",
                order[0] == 0 ? "first" : "last ", here, lapack);
  }
#endif
}

}  // namespace
}  // namespace quor
