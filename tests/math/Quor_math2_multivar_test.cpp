// Covariance matrices, Jacobi eigenvectors, principal components and the pseudo-inverse
// against numpy; Mahalanobis distance and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/math/Math2Fixture.h"
#include "math/Quor_math2.h"
#include "math/internal/Quor_kernels.h"
#include "math/internal/Quor_math2_eigen.h"
#include "platform/core/Random.h"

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

// A symmetric matrix of n rows with entries uniform in [-1, 1) from the suite's generator.
void FillSymmetric(TMatrix& S, int n, uint32_t Seed) {
  S.Resize(n, n);
  RandSeed = Seed;
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      const double v = 2 * Random() - 1;
      S.SetVal(i, j, v);
      S.SetVal(j, i, v);
    }
}

// Objects in rows, each variable leaning half on the one before it.
void FillCorrelated(TMatrix& X, int Vars, int Objects, uint32_t Seed) {
  X.Resize(Vars, Objects);
  RandSeed = Seed;
  for (int r = 1; r <= Objects; ++r)
    for (int c = 1; c <= Vars; ++c)
      X.SetVal(c, r, 2 * Random() - 1 + (c > 1 ? 0.5 * X.GetVal(c - 1, r) : 0));
}

const Rows kHand = {{4, -2, 1, 0.5, 3}, {-2, 6, 0, 1, -1}, {1, 0, 3, -1.5, 2}, {0.5, 1, -1.5, 5, 0},
                    {3, -1, 2, 0, 7}};

int gSteps = 0;
void CountSteps(double) { ++gSteps; }

// The step counter is shared by the whole process; the tests below add about a million steps,
// which would coarsen the fractional steps other tests add after them, so they put it back.
struct TKeepProcStat {
  double saved = ProcStat.load();
  ~TKeepProcStat() { ProcStat = saved; }
};

// The rotations are applied in blocks, V and the rows already passed after each sweep, on every
// instruction path: the eigenvalues, the vectors, and the number of passes and pairs (one
// feedback call each) stay those of the plain pair-by-pair sweep they replaced, recorded here
// from it. 37 rows leave partial blocks, lanes and row chunks everywhere.
TEST(Quor_math2_multivar, EigenResultsOfThePlainSweepOnEveryPath) {
  TKeepProcStat keep;
  struct {
    int n, steps;
    std::vector<double> values;
    std::vector<int> which;  // eigenvectors recorded
    Rows vecs;
  } cases[] = {
      {5, 67,
       {1.2307709120732002, 10.435859854342082, 1.8527659035512929, 5.3916154462065737,
        6.0889878838268485},
       {1, 2, 3, 4, 5},
       {{0.53435130642533513, 0.31321039031164655, -0.66430974709539303, -0.41834832199990329,
        0.0067211692646377708},
       {-0.4921378329111652, 0.40591335437937742, -0.27859518038725245, 0.10628257975473471,
        -0.71001650745574685},
       {0.63655976871828035, 0.1528096991692536, 0.51752146555751777, 0.096971691795108936,
        -0.54241025097865292},
       {0.23365609579275151, -0.57390216567607788, -0.46040413831088411, 0.59633012933671981,
        -0.22013527523470508},
       {0.11164911323990775, 0.62001540320335424, -0.035733002846959031, 0.66983248842989762,
        0.39136040327896582}}},
      {37, 6004,
       {5.7725182490433422, -6.8739576399529927, 4.8373507170183858, -4.7456043542126407,
        -5.2573981419039821, -6.191718566355763, -2.761085287283918, -3.5521762825645986,
        5.3100948462461073, -3.9690619124945545, 6.1261552470009137, 4.2641603128640702,
        2.2553550619996297, -1.5828362511102456, -4.3429998908448786, -3.5833271269405711,
        3.0366949241679131, -0.25255024291168104, 3.156386379351551, 4.5486625168686716,
        3.5409530652725154, -2.0372926483841751, 1.8494706447325799, -1.4459465127729696,
        -1.2586908720614161, -2.4867458325030518, -2.979638884440055, 1.7978069591834585,
        1.4858742942198424, 0.99316657944429287, 2.7083687084558137, 0.96338578262971997,
        0.58166525606416009, -0.55253420600181913, -1.7124720030568574, -0.36808370321212291,
        -0.91868351556434602},
       {1, 19, 37},
       {{-0.10016734770407255, 0.19950831855842627, 0.056291257744938088, 0.13264323479457754,
        0.10878653604035968, -0.35542730323463634, 0.1463459885362193, 0.073006802129685869,
        -0.1924367348995305, -0.11848388543499812, -0.2792853366450766, -0.11828756614282668,
        0.09838023459965356, 0.109879045626392, -0.1248840675384153, 0.17614611359091556,
        -0.16615095944086294, -0.063306900838426008, 0.046836811489567788, -0.25598928707316132,
        0.24728690822807461, -0.20524479128552492, 0.095536908280989277, -0.15740769218239162,
        -0.12320163473326295, -0.15757274179731229, -0.013476047516464256, -0.18458394474439321,
        0.096936907022893273, 0.093754192893077154, -0.13069146967499862, 0.17495981483038991,
        -0.30338283357916651, 0.18773374169688933, 0.13714878628887439, -0.074088978925086937,
        -0.15751282788371887},
       {-0.11745914579370778, 0.0080323161538297799, 0.079212129603880022, 0.22874861647260059,
        -0.12721042920249051, -0.02071571019903071, -0.036468778204279295, -0.010903940869388843,
        0.08815999204228625, -0.28036198421085007, 0.052142035461504421, 0.3885709835331021,
        -0.04040281331821783, -0.048212402666192797, 0.24732737217842693, -0.090603062954457636,
        -0.012335856781445073, 0.010856975515227841, 0.078871154483583672, -0.060688733532915796,
        0.10914284720738819, 0.23271939415890333, 0.13750823136988341, 0.04698607388664245,
        -0.076926369372115, -0.12370157984559323, -0.11204964688103135, -0.050902923229265318,
        0.033520102211211822, 0.4942411866170674, -0.073302053589793179, -0.33900895842491369,
        -0.19821854409071007, 0.032628568868639969, -0.06953383071326627, 0.0218808668788175,
        0.22575739433032793},
       {-0.25627240074653662, -0.092002242536659812, 0.00078537285124031804, 0.052484679703617046,
        0.34478749954053844, 0.039151099321657154, -0.092464416769486468, -0.39103386918405286,
        -0.039379831450472975, -0.3906586853803749, -0.016262779689432461, -0.058131988536166308,
        -0.15771616723484966, -0.078049594951463089, -0.16711418009305662, -0.028077165336397224,
        -0.034147043656939442, 0.15951595349912959, 0.085185231876402062, -0.046382605084583695,
        -0.18927684845454235, -0.19698872013098453, -0.19799927239222631, -0.21563053269365565,
        0.077238335406247943, 0.10366174981177191, 0.20490031300242076, 0.042457489187444221,
        0.02459458604157868, 0.02181099688195506, -0.17280315217228595, 0.041063193247823628,
        0.0080521071727158774, -0.11177138922107921, 0.069768023250791164, 0.049260691410489915,
        0.33825783807414439}}},
  };
  for (int path = 0; path <= static_cast<int>(detail::WidestKernelPath()); ++path) {
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    for (const auto& tc : cases) {
      SCOPED_TRACE("path " + std::to_string(path) + " n=" + std::to_string(tc.n));
      double scale = 0;
      for (double v : tc.values) scale = std::max(scale, std::fabs(v));
      TMatrix S(nullptr);
      const auto fill = [&] {
        if (tc.n == 5) {
          Fill(S, kHand);
        } else {
          FillSymmetric(S, tc.n, 2024);
        }
      };
      fill();
      gSteps = 0;
      MathFeedBackProc = CountSteps;
      ASSERT_TRUE(CalcEigVec(&S));
      MathFeedBackProc = nullptr;
      EXPECT_EQ(gSteps, tc.steps);
      for (int k = 1; k <= tc.n; ++k)
        EXPECT_NEAR(GetEigenResult(k, 0), tc.values[static_cast<size_t>(k) - 1], 1e-14 * scale)
            << k;
      for (size_t w = 0; w < tc.which.size(); ++w)
        for (int c = 1; c <= tc.n; ++c)
          EXPECT_NEAR(GetEigenResult(tc.which[w], c), tc.vecs[w][static_cast<size_t>(c) - 1],
                      1e-14)
              << tc.which[w] << " " << c;
      // Without a feedback procedure the steps reach ProcStat a round at a time: the same
      // count and the same bits.
      std::vector<double> values;
      for (int k = 1; k <= tc.n; ++k) values.push_back(GetEigenResult(k, 0));
      ProcStat = 0;
      fill();
      ASSERT_TRUE(CalcEigVec(&S));
      EXPECT_EQ(ProcStat.load(), tc.steps);
      for (int k = 1; k <= tc.n; ++k) EXPECT_EQ(GetEigenResult(k, 0), values[k - 1u]) << k;
    }
    detail::LimitKernelPath(before);
  }
}

// An abort asked for from another thread, with no feedback procedure set, still ends the sweep
// at the next pair; the pairs done so far are in ProcStat.
TEST(Quor_math2_multivar, AbortFromAnotherThreadWithoutFeedback) {
  TKeepProcStat keep;
  TMatrix S(nullptr);
  FillSymmetric(S, 400, 77);
  ProcStat = 0;
  std::thread stopper([] {
    while (ProcStat.load() < 2000) std::this_thread::yield();
    AbortMathProc = true;
  });
  const bool finished = CalcEigVec(&S);
  stopper.join();
  AbortMathProc = false;
  EXPECT_FALSE(finished);
  const double steps = ProcStat.load();
  EXPECT_GE(steps, 2000);
  EXPECT_LT(steps, 400.0 * 399 / 2 * 3);  // well short of the sweeps a full run takes
  EXPECT_EQ(steps, std::floor(steps));
}

// The cyclic Jacobi method written out pair by pair, with the C library's hypot, as the
// reference for the blocked sweep: the same diagonal, V and upper triangle, bit for bit, after a
// full run and after an abort at any feedback call (AbortAt counts them: one per pass, one per
// pair; 0 never aborts).
struct TPlainJacobi {
  int n;
  std::vector<double> a, v, d;  // a and v column-major n x n
  double& A(int i, int j) { return a[static_cast<size_t>(j) * n + i]; }
  double& Vc(int i, int j) { return v[static_cast<size_t>(j) * n + i]; }
  static void Rot(double& g, double& h, double s, double tau) {
    const double gg = g, hh = h;
    g = gg - s * (hh + gg * tau);
    h = hh + s * (gg - hh * tau);
  }
  TPlainJacobi(const TMatrix& S, int AbortAt) : n(S.NrOfColumns()) {
    a.resize(static_cast<size_t>(n) * n);
    v.assign(static_cast<size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) A(i, j) = S.GetVal(i + 1, j + 1);
    for (int i = 0; i < n; ++i) Vc(i, i) = 1;
    for (int i = 0; i < n; ++i) d.push_back(A(i, i));
    std::vector<double> b = d, z(static_cast<size_t>(n), 0.0);
    int calls = 0;
    for (int pass = 1; pass <= 100; ++pass) {
      if (++calls == AbortAt) return;
      double sum = 0;
      for (int q = 1; q < n; ++q)
        for (int i = 0; i < q; ++i) sum += std::fabs(A(i, q));
      if (sum == 0) return;
      const double threshold = pass <= 3 ? 0.2 * sum / (static_cast<double>(n) * n) : 0;
      for (int p = 0; p < n - 1; ++p)
        for (int q = p + 1; q < n; ++q) {
          if (++calls == AbortAt) return;
          const double g = 200 * std::fabs(A(p, q));
          if (pass > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
              std::fabs(d[q]) + g == std::fabs(d[q])) {
            A(p, q) = 0;
            continue;
          }
          if (!(std::fabs(A(p, q)) > threshold)) continue;
          double h = d[q] - d[p], t;
          if (std::fabs(h) + g == std::fabs(h)) {
            t = A(p, q) / h;
          } else {
            const double theta = h / (2 * A(p, q));
            t = 1 / (std::fabs(theta) + std::hypot(theta, 1.0));
            if (theta < 0) t = -t;
          }
          const double c = 1 / std::hypot(t, 1.0), s = t * c, tau = s / (1 + c);
          h = t * A(p, q);
          z[p] -= h;
          z[q] += h;
          d[p] -= h;
          d[q] += h;
          A(p, q) = 0;
          for (int j = 0; j < p; ++j) Rot(A(j, p), A(j, q), s, tau);
          for (int j = p + 1; j < q; ++j) Rot(A(p, j), A(j, q), s, tau);
          for (int j = q + 1; j < n; ++j) Rot(A(p, j), A(q, j), s, tau);
          for (int j = 0; j < n; ++j) Rot(Vc(j, p), Vc(j, q), s, tau);
        }
      for (int i = 0; i < n; ++i) {
        b[i] += z[i];
        d[i] = b[i];
        z[i] = 0;
      }
    }
  }
};

int gAbortEigenAt = 0, gEigenCalls = 0;
void AbortEigenAt(double) {
  if (++gEigenCalls == gAbortEigenAt) AbortMathProc = true;
}

TEST(Quor_math2_multivar, BlockedSweepMatchesThePlainOneBitForBitAlsoWhenAborted) {
  TKeepProcStat keep;
  // 37 rows: 666 pairs a pass, so the aborts fall in the first pair, inside a block of four,
  // at a block's end, in passes 1, 2 and 5, and in the last passes where pairs are only skipped.
  const int aborts[] = {0, 2, 3, 7, 9, 100, 668, 700, 1500, 3001, 3337, 5800};
  for (int path = 0; path <= static_cast<int>(detail::WidestKernelPath()); ++path) {
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    for (int at : aborts) {
      SCOPED_TRACE("path " + std::to_string(path) + " abort at call " + std::to_string(at));
      TMatrix S(nullptr);
      FillSymmetric(S, 37, 2024);
      const TPlainJacobi ref(S, at);
      gAbortEigenAt = at;
      gEigenCalls = 0;
      MathFeedBackProc = AbortEigenAt;
      const bool ok = CalcEigVec(&S);
      MathFeedBackProc = nullptr;
      AbortMathProc = false;
      EXPECT_EQ(ok, at == 0);
      const int n = ref.n;
      for (int k = 1; k <= n; ++k) {
        ASSERT_EQ(GetEigenResult(k, 0), ref.d[k - 1u]) << k;
        for (int c = 1; c <= n; ++c)
          ASSERT_EQ(GetEigenResult(k, c), ref.v[(k - 1u) * n + c - 1]) << k << " " << c;
      }
      for (int j = 2; j <= n; ++j)  // column j, row i above the diagonal
        for (int i = 1; i < j; ++i)
          ASSERT_EQ(S.GetVal(j, i), ref.a[(j - 1u) * n + i - 1]) << i << " " << j;
    }
    detail::LimitKernelPath(before);
  }
}

TEST(Quor_math2_multivar, EigenvaluesMatchNumpy) {
  // np.linalg.eigh(A)[0] of the two matrices above
  const struct {
    int n;
    std::vector<double> values;
  } cases[] = {
      {5, {1.230770912073199, 1.852765903551294, 5.391615446206574, 6.08898788382685,
            10.43585985434208}},
      {37, {-6.873957639952996, -6.191718566355766, -5.257398141903985, -4.7456043542126425,
            -4.342999890844876, -3.969061912494555, -3.583327126940572, -3.5521762825645964,
            -2.979638884440056, -2.761085287283919, -2.486745832503052, -2.0372926483841765,
            -1.7124720030568572, -1.5828362511102456, -1.44594651277297, -1.2586908720614165,
            -0.9186835155643465, -0.552534206001819, -0.3680837032121234, -0.2525502429116811,
            0.5816652560641596, 0.9633857826297206, 0.9931665794442942, 1.4858742942198435,
            1.7978069591834591, 1.8494706447325797, 2.2553550619996297, 2.708368708455813,
            3.036694924167914, 3.1563863793515523, 3.5409530652725136, 4.264160312864071,
            4.548662516868672, 4.837350717018385, 5.310094846246109, 5.772518249043345,
            6.126155247000917}},
  };
  for (const auto& tc : cases) {
    TMatrix S(nullptr);
    if (tc.n == 5) {
      Fill(S, kHand);
    } else {
      FillSymmetric(S, tc.n, 2024);
    }
    ASSERT_TRUE(CalcEigVec(&S));
    std::vector<double> got;
    for (int k = 1; k <= tc.n; ++k) got.push_back(GetEigenResult(k, 0));
    std::sort(got.begin(), got.end());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], tc.values[k], 1e-13) << k;
  }
}

// The sums of each entry run over the objects in order on every path, lanes holding neighbouring
// variables: the entries and the components stay those of the plain entry-by-entry loops,
// recorded from them; the components' eigenvalues also match numpy.
TEST(Quor_math2_multivar, CovarianceAndComponentsOfThePlainLoopsOnEveryPath) {
  TKeepProcStat keep;
  TMatrix X(nullptr), C(nullptr);
  FillCorrelated(X, 37, 61, 77);
  C.Resize(37, 37);
  // entries (1, 1), (1, 37), (17, 23), (36, 37) of modes 0 to 4
  const double entries[5][4] = {
      {0.3646624912778918, -0.036427683179213195, -0.11700435155816882, 0.26819013915984891},
      {0.32360241529301598, -0.027932373401792113, -0.11870588834479624, 0.26285555554739209},
      {1, -0.067935740772864323, -0.31488978449438126, 0.48929063176250676},
      {1, 0.0046152648743578197, 0.099155576378917878, 0.23940532233055298},
      {0, 0.96168049476819439, 0.9967415753082004, 0.55642325344424248}};
  // np.linalg.eigh(np.cov(X, rowvar=False))[0][::-1], divided by the sum of their magnitudes
  const double numpy[] = {
      0.11020421594097529, 0.10141578426211542, 0.09293963721727574, 0.08861863958985156,
      0.0709379799579678, 0.05793357687127169, 0.057805635644322846, 0.047738929279905966,
      0.03726627873060536, 0.034646893630298936, 0.03403511602145595, 0.02837281315978684,
      0.023925659002725523, 0.02309601665031456, 0.019646438687703167, 0.018175473458621357,
      0.017941346299088695, 0.015201497892590208, 0.01462207634927562, 0.012192515307873217,
      0.011748476458981789, 0.011208388086853002, 0.009974760561051534, 0.008663970924223644,
      0.007881989117904178, 0.006950825573911793, 0.005972361718470267, 0.005433067983292203,
      0.004942549678141336, 0.004350261003403154, 0.004000361048470437, 0.0029194321609911267,
      0.0026938437080179754, 0.0022094700420711207, 0.001802400847633116, 0.0014477208474802622,
      0.001083596285077264};
  const double values[] = {
      0.11020421594097528, 0.10141578426211541, 0.092939637217275772, 0.088618639589851514,
      0.070937979957967773, 0.057933576871271708, 0.057805635644322832, 0.047738929279905966,
      0.037266278730605375, 0.034646893630298936, 0.034035116021455959, 0.028372813159786844,
      0.023925659002725516, 0.023096016650314553, 0.019646438687703164, 0.018175473458621357,
      0.017941346299088692, 0.015201497892590201, 0.014622076349275643, 0.012192515307873224,
      0.0117484764589818, 0.011208388086852983, 0.0099747605610515308, 0.0086639709242236681,
      0.0078819891179041698, 0.006950825573911793, 0.005972361718470277, 0.0054330679832922122,
      0.0049425496781413183, 0.0043502610034031478, 0.0040003610484704456, 0.0029194321609911267,
      0.0026938437080179798, 0.0022094700420711281, 0.0018024008476331184, 0.0014477208474802641,
      0.0010835962850772674};
  const double vector1[] = {
      0.0019223913410558577, 0.10657800880690449, 0.16990057419885554, 0.19755671440892467,
      0.26363437741357593, 0.24643778366228636, 0.11463596388274155, 0.15985418030546455,
      0.086003685026717, 0.072387232523982728, -0.0016045148859447356, 0.022528334523398245,
      -0.13596031638110551, -0.18657876517225061, -0.1414523995713238, -0.056298861011796764,
      0.006402175874392413, 0.072940894791491795, 0.18843928763571838, 0.22024486236599414,
      0.37618213158785996, 0.35453747707732386, 0.067539894745752657, -0.029662333527765566,
      -0.14714857656871133, -0.15901026961671505, -0.12975616782676677, -0.10942903777510103,
      -0.080034711869963776, -0.079581895152036564, -0.056177961328845526, -0.042061420863503382,
      0.11155932176760266, 0.16061267373244234, 0.20288327437087983, 0.33908725943277673,
      0.11120009778428272};
  for (int path = 0; path <= static_cast<int>(detail::WidestKernelPath()); ++path) {
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    SCOPED_TRACE("path " + std::to_string(path));
    for (int mode = 0; mode <= 4; ++mode) {
      ASSERT_TRUE(CalcCovar(&X, &C, 0, 0, 0, 0, mode));
      const int at[4][2] = {{1, 1}, {37, 1}, {23, 17}, {37, 36}};
      for (int e = 0; e < 4; ++e) {
        const double want = entries[mode][e];
        EXPECT_NEAR(C.GetVal(at[e][0], at[e][1]), want, 1e-14 * std::fabs(want))
            << mode << " " << e;
        EXPECT_EQ(C.GetVal(at[e][0], at[e][1]), C.GetVal(at[e][1], at[e][0]));
      }
    }
    ASSERT_TRUE(CalcPrincComp(&X, 0, 0, 0, 0, 1));
    for (int k = 1; k <= 37; ++k) {
      EXPECT_NEAR(GetEigenResult(k, 0), values[k - 1], 1e-14 * values[0]) << k;
      EXPECT_NEAR(GetEigenResult(k, 0), numpy[k - 1], 1e-13 * numpy[0]) << k;
      EXPECT_NEAR(GetEigenResult(1, k), vector1[k - 1], 1e-14) << k;
    }
    detail::LimitKernelPath(before);
  }
}

// One rotation settles a 2 x 2 matrix [a b; b c], so its results are the rotation's own numbers;
// written out here with the C library's hypot, they pin the bits of the rotation's planning,
// including the far ranges (angles near 0, huge, and the case that skips the square roots).
TEST(Quor_math2_multivar, TwoByTwoRotationMatchesTheLibraryHypot) {
  const struct {
    double a, b, c;
  } cases[] = {
      {1, 0.5, 2},                             // theta 1
      {2, 0.5, 1},                             // theta -1
      {2, 1, 2 + 2 * 1.7320508075688772},      // |theta| near sqrt(3), where hypot's step turns
      {3, -0.7, 1.2},                          // negative element
      {1, 1, 1},                               // equal diagonal: theta 0
      {1, 4, 1 + 0x1p-52},                     // theta 2^-55
      {0, 1e-17, 1},                           // theta 5e16: both hypot arguments far apart
      {0, 1e-19, 1},                           // t = b / h without square roots
      {1e-300, 3e-301, 2e-300},                // tiny magnitudes
      {1e300, -2e299, -5e299},                 // huge magnitudes
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.a) + " " + std::to_string(tc.b) + " " + std::to_string(tc.c));
    TMatrix S(nullptr);
    Fill(S, {{tc.a, tc.b}, {tc.b, tc.c}});
    ASSERT_TRUE(CalcEigVec(&S));
    const double h = tc.c - tc.a, g = 200 * std::fabs(tc.b);
    double t;
    if (std::fabs(h) + g == std::fabs(h)) {
      t = tc.b / h;
    } else {
      const double theta = h / (2 * tc.b);
      t = 1 / (std::fabs(theta) + std::hypot(theta, 1.0));
      if (theta < 0) t = -t;
    }
    const double cs = 1 / std::hypot(t, 1.0), s = t * cs, tau = s / (1 + cs);
    EXPECT_EQ(GetEigenResult(1, 0), tc.a - t * tc.b);
    EXPECT_EQ(GetEigenResult(2, 0), tc.c + t * tc.b);
    EXPECT_EQ(GetEigenResult(1, 1), 1 - s * tau);
    EXPECT_EQ(GetEigenResult(1, 2), -s);
    EXPECT_EQ(GetEigenResult(2, 1), s);
    EXPECT_EQ(GetEigenResult(2, 2), 1 - s * tau);
  }
}

}  // namespace
}  // namespace quor
