// Covariance matrices, Jacobi eigenvectors, principal components and the pseudo-inverse
// against numpy; Mahalanobis distance and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/math/Math2Fixture.h"
#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_eigen.h"

namespace quor {
namespace {

using test::Rows;
constexpr auto Fill = test::FillRows;

// Eigenvector k (stored result) equals Ref up to its sign.
void ExpectVector(int k, const std::vector<double>& Ref, double Tol) {
  const double sign = GetEigenResult(k, 1) * Ref[0] < 0 ? -1 : 1;
  for (size_t c = 0; c < Ref.size(); ++c)
    EXPECT_NEAR(sign * GetEigenResult(k, static_cast<int>(c) + 1), Ref[c], Tol) << k;
}

const Rows kData = {{2.5, 2.4, 1.0}, {0.5, 0.7, 2.1}, {2.2, 2.9, 0.3}, {1.9, 2.2, 1.5},
                    {3.1, 3.0, 0.2}, {2.3, 2.7, 1.1}, {2, 1.6, 1.9},   {1, 1.1, 2.5},
                    {1.5, 1.6, 1.2}, {1.1, 0.9, 2.8}};

TEST(Quor_math2_multivar, EigenvectorsOfASymmetricMatrixMatchNumpy) {
  RemoveEigenMatrix();
  EXPECT_EQ(GetEigenResult(1, 0), 0);  // nothing stored
  TMatrix S(nullptr);
  Fill(S, {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}});
  ASSERT_TRUE(CalcEigVec(&S));
  ASSERT_EQ(GetEigenSize(), 3);
  // np.linalg.eigh: values and the columns of v
  const double values[] = {1.854897308799577, 3.476023602918134, 6.669079088282288};
  const Rows vecs = {{-0.6793130619863367, 0.5932333119173847, 0.4319814827585529},
                     {-0.3743619547830716, -0.7864356987513784, 0.4912962635115684},
                     {-0.6311789687764832, -0.1720265367929079, -0.7563200248659909}};
  for (int k = 1; k <= 3; ++k) {
    int ref = 0;
    while (std::fabs(GetEigenResult(k, 0) - values[ref]) > 1e-12) ASSERT_LT(++ref, 3);
    ExpectVector(k, vecs[static_cast<size_t>(ref)], 1e-13);
  }
  EXPECT_EQ(GetEigenResult(4, 0), 0);
  EXPECT_EQ(GetEigenResult(1, 4), 0);

  Fill(S, {{2, 1}, {1, 2}});
  ASSERT_TRUE(CalcEigVec(&S));
  EXPECT_NEAR(GetEigenResult(1, 0), 1, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 0), 3, 1e-15);
  ExpectVector(1, {M_SQRT1_2, -M_SQRT1_2}, 1e-15);
  Fill(S, {{5, 0}, {0, -1}});
  ASSERT_TRUE(CalcEigVec(&S));
  EXPECT_EQ(GetEigenResult(1, 1), 1);
  EXPECT_EQ(GetEigenResult(1, 2), 0);
  RemoveEigenMatrix();
  EXPECT_EQ(GetEigenSize(), 0);
}

TEST(Quor_math2_multivar, ConvergenceInTheLastPassCounts) {
  // A 2 x 2 matrix is diagonal after one rotation: with one pass allowed, that pass converged.
  TMatrix S(nullptr);
  Fill(S, {{2, 1}, {1, 2}});
  EXPECT_TRUE(detail::CalcEigVecPasses(&S, 1));
  EXPECT_NEAR(GetEigenResult(2, 0), 3, 1e-15);
  // Three variables need more than one sweep.
  Fill(S, {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}});
  EXPECT_FALSE(detail::CalcEigVecPasses(&S, 1));
}

TEST(Quor_math2_multivar, PrincipalComponentsMatchNumpy) {
  TMatrix X(nullptr);
  Fill(X, kData);
  // w, v = np.linalg.eigh(np.cov(X, rowvar=False)); w[::-1] / abs(w).sum(), v[:, ::-1]
  struct {
    int mode;
    double values[3];
    Rows vecs;
  } cases[] = {
      {1,
       {0.924479551210916, 0.05999553721680605, 0.01552491157227785},
       {{-0.5336473781424826, -0.5993176649728612, 0.5966898794626327},
        {-0.6779264039470132, -0.11866545105011789, -0.7254890085718347},
        {-0.5056048522642218, 0.7916671315512279, 0.34296776260798223}}},
      // the same on np.corrcoef
      {2,
       {0.9237677194547458, 0.06070258957447708, 0.01552969097077702},
       {{-0.5718347851163117, -0.5914367859821577, 0.5685134182392511},
        {-0.6788006122394429, -0.04804559846407896, -0.7327491721534634},
        {-0.460689382723695, 0.804918721769673, 0.37399350795212544}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.mode);
    ASSERT_TRUE(CalcPrincComp(&X, 0, 0, 0, 0, tc.mode));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(GetEigenResult(k, 0), tc.values[k - 1], 1e-14);
      ExpectVector(k, tc.vecs[static_cast<size_t>(k) - 1], 1e-12);
    }
  }
  // Two perfectly correlated columns: one component carries everything.
  Fill(X, {{1, 2}, {2, 4}, {3, 6}, {5, 10}});
  ASSERT_TRUE(CalcPrincComp(&X, 0, 0, 0, 0, 2));
  EXPECT_NEAR(GetEigenResult(1, 0), 1, 1e-15);
  EXPECT_NEAR(GetEigenResult(2, 0), 0, 1e-15);
}

TEST(Quor_math2_multivar, CovarianceModes) {
  TMatrix X(nullptr), C(nullptr);
  Fill(X, {{1, 5, 2}, {2, 5, 4}, {4, 5, 9}});
  C.Resize(3, 3);
  // Means 7/3, 5, 5; by hand: mode 1 (co)variances, mode 4 mean squared differences
  ASSERT_TRUE(CalcCovar(&X, &C, 0, 0, 0, 0, 1));
  EXPECT_NEAR(C.GetVal(1, 1), 7.0 / 3, 1e-15);
  EXPECT_NEAR(C.GetVal(3, 1), 5.5, 1e-14);
  EXPECT_EQ(C.GetVal(2, 2), 0);
  ASSERT_TRUE(CalcCovar(&X, &C, 0, 0, 0, 0, 2));
  EXPECT_EQ(C.GetVal(2, 2), 1);  // constant column, diagonal still 1
  EXPECT_EQ(C.GetVal(1, 2), 0);
  ASSERT_TRUE(CalcCovar(&X, &C, 1, 3, 0, 0, 4));
  EXPECT_NEAR(C.GetVal(1, 3), (1 + 4 + 25) / 2.0, 1e-14);
  ASSERT_TRUE(CalcCovar(&X, &C, 0, 0, 0, 0, 0));
  EXPECT_NEAR(C.GetVal(1, 1), 21 / 2.0, 1e-14);
  // Too small a result, and a single object row, compute nothing.
  TMatrix small(nullptr);
  small.Resize(2, 2);
  EXPECT_FALSE(CalcCovar(&X, &small, 0, 0, 0, 0, 1));
  EXPECT_FALSE(CalcCovar(&X, &C, 0, 0, 2, 2, 1));
}

TEST(Quor_math2_multivar, PseudoInverseMatchesNumpy) {
  struct {
    Rows a, pinv;
  } cases[] = {
      // np.linalg.pinv(A)
      {{{1, 2}, {3, 4}, {5, 6}},
       {{-1.3333333333333337, -0.33333333333333287, 0.6666666666666665},
        {1.0833333333333335, 0.3333333333333329, -0.4166666666666665}}},
      {{{1, 2, 3}, {2, 4, 6}, {1, 0, 1}},
       {{-0.03333333333333385, -0.06666666666666661, 0.8333333333333339},
        {0.0666666666666671, 0.13333333333333325, -0.666666666666667},
        {0.03333333333333324, 0.06666666666666664, 0.16666666666666682}}},
      {{{1, 2, 3}, {4, 5, 6}},
       {{-0.9444444444444444, 0.4444444444444443},
        {-0.11111111111111108, 0.11111111111111109},
        {0.7222222222222221, -0.22222222222222207}}},
      // an invertible matrix gives its inverse; a zero column a zero row
      {{{2, 0}, {0, 4}}, {{0.5, 0}, {0, 0.25}}},
      {{{1, 0}, {2, 0}}, {{0.2, 0.4}, {0, 0}}},
  };
  for (const auto& tc : cases) {
    TMatrix A(nullptr), P(nullptr);
    Fill(A, tc.a);
    ASSERT_TRUE(PseudoInverse(&A, &P, 0));
    ASSERT_EQ(P.NrOfRows(), A.NrOfColumns());
    ASSERT_EQ(P.NrOfColumns(), A.NrOfRows());
    for (size_t r = 0; r < tc.pinv.size(); ++r)
      for (size_t c = 0; c < tc.pinv[r].size(); ++c)
        EXPECT_NEAR(P.GetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1), tc.pinv[r][c],
                    1e-14);
  }
}

TEST(Quor_math2_multivar, MahalanobisAndFisher) {
  TVector a(nullptr), b(nullptr), c(nullptr);
  a.Resize(2);
  b.Resize(2);
  c.Resize(3);
  a.SetVal(1, 1);
  a.SetVal(2, 2);
  b.SetVal(1, 4);
  b.SetVal(2, 6);
  TMatrix I(nullptr), M(nullptr), bad(nullptr);
  Fill(I, {{1, 0}, {0, 1}});
  EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &I), 5);
  Fill(M, {{2, 0}, {0, 0.5}});
  EXPECT_DOUBLE_EQ(MahalanobisDistance(&a, &b, &M), std::sqrt(2 * 9 + 0.5 * 16));
  auto text = [](auto call) {
    try {
      call();
    } catch (const EQuorVectorError& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(text([&] { MahalanobisDistance(&a, &c, &I); }),
            "MahalanobisDistance: dimensions of vectors do not match");
  Fill(bad, {{1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(text([&] { MahalanobisDistance(&a, &b, &bad); }),
            "MahalanobisDistance: inverse covariance matrix is not quadratric");
  Fill(bad, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  EXPECT_EQ(text([&] { MahalanobisDistance(&a, &b, &bad); }),
            "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not "
            "match");
  Fill(bad, {{-1, 0}, {0, -1}});
  EXPECT_EQ(text([&] { MahalanobisDistance(&a, &b, &bad); }),
            "MahalanobisDistance: the inverse covariance matrix must be symmetric and positive "
            "definite");
  EXPECT_DOUBLE_EQ(CalcFishQ(3, 1, 1, 1), 2);
  EXPECT_DOUBLE_EQ(CalcFishQ(3, 1, 0, 0), 4e6);
}

void AbortAtOnce(double) { AbortMathProc = true; }

TEST(Quor_math2_multivar, AbortGivesFalse) {
  TMatrix X(nullptr), C(nullptr), S(nullptr);
  Fill(X, kData);
  C.Resize(3, 3);
  Fill(S, {{2, 1}, {1, 2}});
  MathFeedBackProc = AbortAtOnce;
  EXPECT_FALSE(CalcCovar(&X, &C, 0, 0, 0, 0, 1));
  EXPECT_FALSE(CalcEigVec(&S));
  EXPECT_FALSE(CalcPrincComp(&X, 0, 0, 0, 0, 1));
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
}

int gFeedbackCalls = 0;
int gAbortAtCall = 0;
void CountCalls(double) {
  if (++gFeedbackCalls == gAbortAtCall) AbortMathProc = true;
}

// One feedback call per object row while the means are formed, then one per entry; an abort
// asked for during the means ends the routine there.
TEST(Quor_math2_multivar, CovarianceFeedbackPerRow) {
  TMatrix X(nullptr), C(nullptr);
  Fill(X, kData);  // 10 rows, 3 columns: 6 entries
  C.Resize(3, 3);
  MathFeedBackProc = CountCalls;
  const struct { int mode, calls; } cases[] = {{0, 6}, {1, 16}, {2, 16}, {4, 16}};
  for (const auto& c : cases) {
    gFeedbackCalls = 0;
    gAbortAtCall = 0;
    EXPECT_TRUE(CalcCovar(&X, &C, 0, 0, 0, 0, c.mode));
    EXPECT_EQ(gFeedbackCalls, c.calls) << c.mode;
  }
  gFeedbackCalls = 0;
  gAbortAtCall = 4;
  EXPECT_FALSE(CalcCovar(&X, &C, 0, 0, 0, 0, 1));
  EXPECT_EQ(gFeedbackCalls, 4);
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
}

// A threshold that is negative or not a number keeps no singular value or all of them; the
// pseudo-inverse refuses it, as it refuses input that is not finite, and leaves OutMat alone.
TEST(Quor_math2_multivar, PseudoInverseRefusesBadThresholdsAndInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    Rows a;
    double threshold;
  } cases[] = {{{{1, 2}, {3, 4}}, -1},  {{{1, 2}, {3, 4}}, NAN}, {{{1, 2}, {3, 4}}, inf},
               {{{1, NAN}, {3, 4}}, 0}, {{{1, 2}, {inf, 4}}, 0}};
  for (const auto& c : cases) {
    TMatrix A(nullptr), P(nullptr);
    Fill(A, c.a);
    Fill(P, {{7}});
    EXPECT_FALSE(PseudoInverse(&A, &P, c.threshold)) << c.threshold;
    EXPECT_EQ(P.NrOfColumns(), 1);
    EXPECT_EQ(P.GetVal(1, 1), 7);
  }
}

}  // namespace
}  // namespace quor
