// TCurveFit: moments, rank statistics against scipy, fits with their errors, the analysis of
// variance, the ASC file, and accuracy on the certified linear regression sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "math/Quor_math1.h"
#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_svd.h"
#include "tests/TestSupport.h"

namespace quor {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

// The owner is declared before the fit because members are initialised in that order and the fit
// takes its address. The fit is not deleted here; its lifetime is left to the owner.
struct Fit {
  TComponent owner{nullptr};
  TCurveFit* cf = new TCurveFit(&owner);
  explicit Fit(const Pairs& p = {}) {
    for (auto [x, y] : p) cf->EnterStatValue(x, y);
  }
};

// Correct significant digits of c against the certified t, capped at 15.
double LRE(double c, double t) {
  // Equality is handled first, as it would lead to the logarithm of zero. Otherwise t must not be
  // 0. As an example, 1.001 against 1 gives 3 digits.
  if (c == t) return 15;
  return std::min(15.0, -std::log10(std::fabs(c - t) / std::fabs(t)));
}

TEST(Quor_math2_curvefit, DocumentedLineCircleAndSmallCounts) {
  Fit f({{1, 2}, {2, 4}, {3, 6}});
  double k, d, q, p;
  // The slope comes back first, then the intercept, then the quality of the fit, which is 1 for
  // points exactly on a line.
  f.cf->CalcLinFit(k, d, q);
  EXPECT_DOUBLE_EQ(k, 2);
  EXPECT_NEAR(d, 0, 1e-15);
  EXPECT_DOUBLE_EQ(q, 1);
  EXPECT_DOUBLE_EQ(f.cf->CorrCoeff(), 1);
  EXPECT_DOUBLE_EQ(f.cf->KendallsTau(p), 1);
  f.cf->Init();
  EXPECT_EQ(f.cf->KendallsTau(p), 0);  // the cached counts went with the data
  EXPECT_EQ(f.cf->MeanX(), 0);
  f.cf->EnterStatValue(1, 1);
  f.cf->EnterStatValue(2, 5);
  // Two values count as too few for a deviation: the result is 0, not the 0.707 that 1 and 5 minus
  // their spread, or rather 1 and 2 with divisor n - 1, would give.
  EXPECT_EQ(f.cf->StdDevX(), 0);

  Fit c;
  // Twelve points, 30 degrees apart, on the circle of radius 2 about (1, 1).
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    c.cf->EnterStatValue(1 + 2 * std::cos(a), 1 + 2 * std::sin(a));
  }
  double r, dx, dy;
  c.cf->CalcCircleFit(r, dx, dy);
  EXPECT_NEAR(dx, 1, 1e-13);
  EXPECT_NEAR(dy, 1, 1e-13);
  EXPECT_NEAR(r, 2, 1e-13);
}

TEST(Quor_math2_curvefit, FitErrorsCarryTheirTexts) {
  // Both returns must deduce the same type, hence the explicit std::string. Another kind of
  // exception passes through and fails the test.
  auto text = [](auto call) {
    try {
      call();
    } catch (const EQuorMath2Error& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  double a, b, c, d;
  Fit one({{1, 1}});
  // With one x for all points the slope has no finite value; in the next set the points are
  // collinear, so no finite circle passes through them. Both have enough points to get past the
  // count check.
  Fit vertical({{2, 1}, {2, 3}, {2, 5}});
  Fit line({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(text([&] { one.cf->CalcLinFit(a, b, c); }), "CalcLinFit: not enough data points");
  EXPECT_EQ(text([&] { vertical.cf->CalcLinFit(a, b, c); }), "CalcLinFit: slope is infinite");
  EXPECT_EQ(text([&] { one.cf->CalcParabolFit(a, b, c, d); }),
            "CalcParabolFit: not enough data points");
  EXPECT_EQ(text([&] { one.cf->CalcCircleFit(a, b, c); }), "CalcCircleFit: not enough data points");
  EXPECT_EQ(text([&] { line.cf->CalcCircleFit(a, b, c); }), "CalcCircleFit: radius is infinite");
}

TEST(Quor_math2_curvefit, RemoveKeepsOrderAndSums) {
  Fit f, g;
  for (int i = 1; i <= 300; ++i) f.cf->EnterStatValue(i, i * i % 17);
  // The reference is built without the first pair, so it shows what the sums should be once that
  // pair has been removed.
  for (int i = 2; i <= 300; ++i) g.cf->EnterStatValue(i, i * i % 17);
  f.cf->RemoveStatValue(1);
  f.cf->RemoveStatValue(0);  // outside: nothing
  ASSERT_EQ(f.cf->NumData(), 299);
  // Later pairs move down by one. Filling the gap with the last pair would keep the sums right but
  // break this order.
  for (int i = 1; i <= 299; ++i) ASSERT_EQ(f.cf->GetDataX(i), i + 1);
  // Reading past the end gives 0, not an exception.
  EXPECT_EQ(f.cf->GetDataX(300), 0);
  EXPECT_DOUBLE_EQ(f.cf->MeanY(), g.cf->MeanY());
  // A tolerance is needed because taking a pair out of a running sum can round differently from
  // not having added it.
  EXPECT_NEAR(f.cf->StdDevY(), g.cf->StdDevY(), 1e-12);
  EXPECT_NEAR(f.cf->CorrCoeff(), g.cf->CorrCoeff(), 1e-12);
  f.cf->FlipXY();
  EXPECT_DOUBLE_EQ(f.cf->MeanX(), g.cf->MeanY());
  // After the flip the first y is the former first x, which is 2 since the pair with x = 1 is
  // gone.
  EXPECT_EQ(f.cf->GetDataY(1), 2);
}

TEST(Quor_math2_curvefit, RankStatisticsWithTiesMatchScipy) {
  // Ten points form 45 pairs, of which 6 are tied in x or y, leaving 38 + 1. Gamma is 37 / 39. Tau
  // corrects for 4 ties in x and 3 in y: 37 / sqrt(41 * 42) = 0.8916.
  Fit f({{1, 2}, {2, 1}, {2, 3}, {3, 3}, {4, 5}, {4, 4}, {4, 4}, {5, 6}, {6, 6}, {7, 8}});
  double p = 0;
  // scipy.stats.kendalltau(x, y).statistic, spearmanr(x, y).statistic; gamma = (C - D) / (C + D)
  // with C = 38, D = 1 counted by a loop; p = erfc(|z| / sqrt(2)), z = tau / sqrt((4n + 10) /
  // (9n(n - 1))) by scipy.special.erfc
  EXPECT_NEAR(f.cf->KendallsTau(p), 0.8916309815169777, 1e-15);
  EXPECT_NEAR(p, 0.0003322730420129232, 1e-16);
  EXPECT_NEAR(f.cf->SpearmanRankCorr(), 0.9596458403436596, 1e-15);
  EXPECT_NEAR(f.cf->KruskalGamma(), 0.9487179487179487, 1e-15);
  // np.corrcoef, np.std(ddof=1)
  EXPECT_NEAR(f.cf->CorrCoeff(), 0.9441811647442552, 1e-15);
  EXPECT_NEAR(f.cf->StdDevX(), 1.8737959096740262, 1e-15);
  EXPECT_NEAR(f.cf->StdDevY(), 2.0976176963403033, 1e-15);

  // Differences whose product underflows still have signs.
  Fit tiny({{1e-200, 3e-200}, {2e-200, 4e-200}, {3e-200, 5e-200}});
  // 1e-200 times 1e-200 is 0 in a double and would look like a tie, so the signs of the two
  // differences have to be judged separately.
  EXPECT_EQ(tiny.cf->KendallsTau(p), 1);
  EXPECT_EQ(tiny.cf->KruskalGamma(), 1);
}

TEST(Quor_math2_curvefit, MeanAngleWrapsAround) {
  Fit a({{350, 170}, {20, 190}});
  // The arithmetic mean of 350 and 20 would be 185, on the opposite side of the circle. Angles are
  // in degrees.
  EXPECT_NEAR(a.cf->MeanAngleX(), 5, 1e-12);
  EXPECT_NEAR(a.cf->MeanAngleY(), 180, 1e-12);
  Fit none;
  EXPECT_EQ(none.cf->MeanAngleX(), 0);
}

TEST(Quor_math2_curvefit, ParabolaAndPolynomialsOnExactData) {
  Fit f;
  // The x values are not symmetric about 0: their mean is 1.5, which is the shift expected from
  // the centred fit below.
  for (int i = -3; i <= 6; ++i) f.cf->EnterStatValue(i, 1 - 2 * i + 0.5 * i * i);
  double k0, k1, k2, q;
  f.cf->CalcParabolFit(k0, k1, k2, q);
  EXPECT_NEAR(k0, 1, 1e-13);
  EXPECT_NEAR(k1, -2, 1e-13);
  EXPECT_NEAR(k2, 0.5, 1e-13);
  EXPECT_NEAR(q, 1, 1e-13);
  TDoubleArray c(1);  // too short: lengthened
  // Starting from true shows that the fit itself clears the flag.
  bool ns = true;
  ASSERT_TRUE(f.cf->CalcPolyFit(2, c, q, ns));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_FALSE(ns);
  EXPECT_NEAR(c[0], 1, 1e-13);
  EXPECT_NEAR(c[1], -2, 1e-13);
  EXPECT_NEAR(c[2], 0.5, 1e-13);
  EXPECT_NEAR(q, 1, 1e-13);
  double shift = 0;
  ASSERT_TRUE(f.cf->CalcCenteredPolyFit(2, c, shift, q, ns));
  EXPECT_DOUBLE_EQ(shift, 1.5);
  // The evaluation takes the original x and applies the shift itself. The coefficients belong to
  // powers of x - 1.5 and differ from 1, -2 and 0.5.
  for (double x : {-3.0, 0.25, 6.0})
    EXPECT_NEAR(CenteredPolynomial(c, 2, shift, x), 1 - 2 * x + 0.5 * x * x, 1e-12);
  Fit empty;
  // No data is reported by the return value here, unlike the line, parabola and circle fits, which
  // throw when points are too few.
  EXPECT_FALSE(empty.cf->CalcPolyFit(2, c, q, ns));
}

TEST(Quor_math2_curvefit, AnovaByHandAndWithoutDegreesOfFreedom) {
  // observed x, fitted y: SSE = 0.1, SSR = 4.5, SST = 5 about the mean 2.5
  Fit f({{1, 1.1}, {2, 1.9}, {3, 3.2}, {4, 3.8}});
  int dfreg, dfres, dftot;
  double sse, ssr, sst, mse, msr, F;
  // The residuals give 0.01 + 0.01 + 0.04 + 0.04 = 0.1, and F = 4.5 / 0.05 = 90. These fitted
  // values are not a least-squares fit, so 0.1 + 4.5 is not 5 and the total has to be summed on
  // its own.
  f.cf->CalcAnovaReg(1, true, dfreg, dfres, dftot, sse, ssr, sst, mse, msr, F);
  EXPECT_EQ(dfreg, 1);
  EXPECT_EQ(dfres, 2);
  EXPECT_EQ(dftot, 3);
  EXPECT_NEAR(sse, 0.1, 1e-15);
  EXPECT_NEAR(ssr, 4.5, 1e-14);
  EXPECT_NEAR(sst, 5, 1e-14);
  EXPECT_NEAR(mse, 0.05, 1e-15);
  EXPECT_NEAR(F, 90, 1e-12);
  // One pair and one variable leave no residual degrees of freedom: nothing divides by zero.
  Fit one({{2, 2.5}});
  one.cf->CalcAnovaReg(1, true, dfreg, dfres, dftot, sse, ssr, sst, mse, msr, F);
  // 1 pair - 1 variable - 1 intercept = -1. The count is passed on as it is, while the mean square
  // falls back to 0.
  EXPECT_EQ(dfres, -1);
  EXPECT_EQ(mse, 0);
  EXPECT_TRUE(std::isfinite(F));
  one.cf->CalcAnovaReg(0, false, dfreg, dfres, dftot, sse, ssr, sst, mse, msr, F);
  EXPECT_EQ(msr, 0);
  EXPECT_EQ(F, 0);
}

// TEST_F takes the suite name from the fixture class, so an empty subclass is enough to give these
// tests their own name.
class Quor_math2_curvefit_asc : public test::TempFolderTest {};

TEST_F(Quor_math2_curvefit_asc, ExportImportRoundTripReplacesData) {
  Fit f({{1.5, -2}, {3, 4.25}, {1e3, 7}});
  const std::string name = Path("pairs.asc");
  // Success is an empty string; a failure returns a text, as the missing folder at the end of this
  // test shows. With an empty comment the first line of the file is a default text containing the
  // file name.
  ASSERT_EQ(f.cf->ExportAsASC(name, "", 3), "");
  const std::string text = Contents(name);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Exported by Quor TCurveFit component: " + name);
  Fit g({{100, 100}, {200, 300}});  // old pairs and sums must not survive the import
  ASSERT_EQ(g.cf->ImportASC(name), 0);
  ASSERT_EQ(g.cf->NumData(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(g.cf->GetDataX(i), f.cf->GetDataX(i));
    EXPECT_EQ(g.cf->GetDataY(i), f.cf->GetDataY(i));
  }
  EXPECT_DOUBLE_EQ(g.cf->MeanX(), f.cf->MeanX());
  EXPECT_DOUBLE_EQ(g.cf->StdDevY(), f.cf->StdDevY());
  EXPECT_DOUBLE_EQ(g.cf->CorrCoeff(), f.cf->CorrCoeff());
  EXPECT_NE(f.cf->ExportAsASC(Path("no/such/dir/x.asc"), "c", 2), "");
}

TEST_F(Quor_math2_curvefit_asc, ReadsEveryLineEnd) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const std::string e = end;
    // The layout is a comment line, the column count, the row count, a line of flags, then the
    // column names and the rows. Here the second flag announces column names and the third row
    // names. Quoted names may contain blanks.
    test::WriteFileBytes(Path("ends.asc"), "comment" + e + "2" + e + "2" + e + "FALSE TRUE TRUE" + e +
                                               "\"first x\" y" + e + "\"row one\" 1.5 2" + e +
                                               "r2 -3 4e1" + e);
    Fit g;
    // For the one-character line ends the second number printed is the terminating 0.
    ASSERT_EQ(g.cf->ImportASC(Path("ends.asc")), 0) << int(end[0]) << int(end[1]);
    ASSERT_EQ(g.cf->NumData(), 2);
    EXPECT_EQ(g.cf->GetDataX(1), 1.5);
    EXPECT_EQ(g.cf->GetDataY(2), 40);
  }
}

TEST_F(Quor_math2_curvefit_asc, BadFilesLeaveTheDataAlone) {
  struct Case {
    const char* body;
    int code;
  };
  // The head announces two columns and three rows. Text after the number on a count line is
  // ignored.
  const std::string head = "c\r\n2\t;c\r\n3\t;r\r\n";
  const Case cases[] = {
      {"TRUE FALSE FALSE\r\nx 1 2\r\n", -5},             // attribute not a number
      {"FALSE TRUE FALSE\r\nx y\r\n1 2\r\n3 4\r\n", -6},  // ends early
      {"FALSE TRUE FALSE\r\nx y\r\n1 2\r\n3 z\r\n5 6\r\n", -6},
      {"FALSE FALSE FALSE TRUE\r\n1 2\r\n3 4\r\n5 6\r\n", -7},
      {"FALSE MAYBE FALSE\r\n", -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    test::WriteFileBytes(Path("bad.asc"), head + c.body);
    // The pair (9, 8) is there before the import. A failed import must leave both the pair and its
    // sums in place, so a file has to be read completely before the old data is replaced.
    Fit g({{9, 8}});
    EXPECT_EQ(g.cf->ImportASC(Path("bad.asc")), c.code);
    ASSERT_EQ(g.cf->NumData(), 1);
    EXPECT_EQ(g.cf->MeanX(), 9);
  }
  test::WriteFileBytes(Path("three.asc"), "c\r\n3\t;c\r\n1\t;r\r\nFALSE FALSE FALSE\r\n1 2 3\r\n");
  Fit g;
  // A wrong column count is reported by an exception, not by one of the negative codes.
  try {
    g.cf->ImportASC(Path("three.asc"));
    ADD_FAILURE() << "no error";
  } catch (const EQuorMath2Error& e) {
    EXPECT_EQ(e.Message(), "TCurveFit.ImportASC: number of columns must be 2 (is actually 3).");
  }
  // A row count far beyond what the file holds allocates no more than the file and ends early.
  test::WriteFileBytes(Path("huge.asc"), "c\r\n2\t;c\r\n2000000000\t;r\r\nFALSE FALSE FALSE\r\n1 2\r\n");
  EXPECT_EQ(g.cf->ImportASC(Path("huge.asc")), -6);
  // A readable row count the file falls short of is a file that ends early, not a bad count.
  test::WriteFileBytes(Path("short.asc"), "c\r\n2\t;c\r\n1000\t;r\r\nFALSE FALSE FALSE\r\n1 2\r\n3 4\r\n");
  Fit h({{9, 8}});
  EXPECT_EQ(h.cf->ImportASC(Path("short.asc")), -6);
  EXPECT_EQ(h.cf->NumData(), 1);
}

// ---- accuracy on the certified linear regression sets (x, y as in the files)

const Pairs kNorris = {
    {0.2, 0.1},     {337.4, 338.8}, {118.2, 118.1}, {884.6, 888.0}, {10.1, 9.2},
    {226.5, 228.1}, {666.3, 668.5}, {996.3, 998.5}, {448.6, 449.1}, {777.0, 778.9},
    {558.2, 559.2}, {0.4, 0.3},     {0.6, 0.1},     {775.5, 778.1}, {666.9, 668.8},
    {338.0, 339.3}, {447.5, 448.9}, {11.6, 10.8},   {556.0, 557.7}, {228.1, 228.3},
    {995.8, 998.0}, {887.6, 888.8}, {120.2, 119.6}, {0.3, 0.3},     {0.3, 0.6},
    {556.8, 557.6}, {339.1, 339.3}, {887.2, 888.0}, {999.0, 998.5}, {779.0, 778.9},
    {11.1, 10.2},   {118.3, 117.6}, {229.2, 228.9}, {669.1, 668.4}, {448.9, 449.2},
    {0.5, 0.2}};
const Pairs kNoInt1 = {{60, 130}, {61, 131}, {62, 132}, {63, 133}, {64, 134}, {65, 135},
                       {66, 136}, {67, 137}, {68, 138}, {69, 139}, {70, 140}};
// Through the origin the slope is sum(xy) / sum(xx) = (12 + 20 + 24) / (16 + 25 + 36) = 56 / 77 =
// 0.7272...
const Pairs kNoInt2 = {{4, 3}, {5, 4}, {6, 4}};
constexpr double kNorrisB0 = -0.262323073774029, kNorrisB1 = 1.00211681802045;
constexpr double kNorrisSdB0 = 0.232818234301152;

// Least squares through the solver on the columns (1, x) or (x).
std::vector<double> SolveLinear(const Pairs& P, bool Intercept, double* SdFirst = nullptr) {
  // The error of the first coefficient can be requested for the line with intercept, since its
  // calculation reads r[1] and divides by n - 2. It therefore needs more than two points.
  const int n = static_cast<int>(P.size()), cols = Intercept ? 2 : 1;
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr), e(nullptr);
  A.Resize(cols, n);
  b.Resize(n);
  for (int i = 1; i <= n; ++i) {
    if (Intercept) A.SetVal(1, i, 1);
    // The last column holds x in both designs: column 2 beside the ones, or column 1 alone.
    A.SetVal(cols, i, P[static_cast<size_t>(i) - 1].first);
    b.SetVal(i, P[static_cast<size_t>(i) - 1].second);
  }
  bool ns = true;
  EXPECT_TRUE(SvdSolveLeastSquares(&A, &b, &x, &e, ns));
  EXPECT_FALSE(ns);
  std::vector<double> r;
  for (int j = 1; j <= cols; ++j) r.push_back(x.GetVal(j));
  if (SdFirst != nullptr) {
    // The solver's errors are not yet scaled by the scatter of the data, so the residual standard
    // deviation is worked out here and multiplied in.
    double rss = 0;
    for (const auto& [px, py] : P) rss += std::pow(py - (r[0] + r[1] * px), 2);
    *SdFirst = e.GetVal(1) * std::sqrt(rss / (n - 2));
  }
  return r;
}

TEST(Quor_math2_curvefit, CertifiedRegressionDigits) {
  Fit f(kNorris);
  double k, d, q;
  f.cf->CalcLinFit(k, d, q);
  TDoubleArray c;
  bool ns = true;
  ASSERT_TRUE(f.cf->CalcPolyFit(1, c, q, ns));
  EXPECT_FALSE(ns);
  double sd = 0;
  const auto s = SolveLinear(kNorris, true, &sd);
  const auto n1 = SolveLinear(kNoInt1, false), n2 = SolveLinear(kNoInt2, false);
  const struct {
    const char* what;
    double got, certified;
  } rows[] = {
      {"Norris B0 CalcLinFit", d, kNorrisB0},   {"Norris B1 CalcLinFit", k, kNorrisB1},
      {"Norris B0 CalcPolyFit", c[0], kNorrisB0}, {"Norris B1 CalcPolyFit", c[1], kNorrisB1},
      {"Norris B0 solver", s[0], kNorrisB0},     {"Norris B1 solver", s[1], kNorrisB1},
      {"Norris sd(B0) solver", sd, kNorrisSdB0}, {"NoInt1 B1 solver", n1[0], 2.07438016528926},
      {"NoInt2 B1 solver", n2[0], 0.727272727272727},
  };
  for (const auto& r : rows) {
    const double digits = LRE(r.got, r.certified);
    // The digits are printed for passing rows too, so a loss of accuracy that stays above the
    // limit of 12 can be seen.
    std::printf("[ LRE      ] %-24s %.1f\n", r.what, digits);
    EXPECT_GE(digits, 12) << r.what;
  }
}

TEST(Quor_math2_curvefit, DegreeNinePolynomialThroughExactData) {
  // y = 1 + x + ... + x^9 at x = 0..20 (exact in doubles). Condition of the plain Vandermonde
  // design 4.1e12, of the standardised one 2.1e3 (np.linalg.cond).
  Fit f;
  for (int x = 0; x <= 20; ++x) {
    double y = 0, p = 1;
    // The power is advanced after it is added, so the sum starts with x^0 = 1, also at x = 0. The
    // largest value stays far below 2^53, which keeps the sums exact.
    for (int j = 0; j <= 9; ++j, p *= x) y += p;
    f.cf->EnterStatValue(x, y);
  }
  TDoubleArray plain, centred;
  double q, shift = 0;
  bool ns1 = true, ns2 = true;
  ASSERT_TRUE(f.cf->CalcPolyFit(9, plain, q, ns1));
  ASSERT_TRUE(f.cf->CalcCenteredPolyFit(9, centred, shift, q, ns2));
  EXPECT_FALSE(ns1);
  EXPECT_FALSE(ns2);
  // The centred curve about x = 10: q(u) = p(u + 10), coefficients sum_j C(j, k) 10^(j - k)
  // by exact integer arithmetic (math.comb).
  const double exactCentred[10] = {1111111111, 987654321, 390260631, 89971041, 13336551,
                                   1318161,    86871,     3681,      91,       1};
  // 15 is the cap of LRE, so each minimum ends as the digits of the worst coefficient or point.
  double plainCoeff = 15, centredCoeff = 15, plainFit = 15, centredFit = 15;
  for (size_t j = 0; j <= 9; ++j) {
    plainCoeff = std::min(plainCoeff, LRE(plain[j], 1));
    centredCoeff = std::min(centredCoeff, LRE(centred[j], exactCentred[j]));
  }
  // Fitted values: error against the largest value, the scale a least-squares error lives on.
  const double ymax = f.cf->MaxY();
  for (int i = 1; i <= 21; ++i) {
    const double x = f.cf->GetDataX(i), y = f.cf->GetDataY(i);
    // Adding ymax to the deviation and comparing with ymax turns the measure into |fit - y| /
    // ymax. Near x = 0, where y is 1 and ymax is above 5e11, an error relative to y itself would
    // be far stricter.
    plainFit = std::min(plainFit, LRE(ymax + Polynomial(plain, 9, x) - y, ymax));
    centredFit =
        std::min(centredFit, LRE(ymax + CenteredPolynomial(centred, 9, shift, x) - y, ymax));
  }
  EXPECT_DOUBLE_EQ(shift, 10);
  std::printf("[ LRE      ] degree 9: coefficients plain %.1f, centred %.1f; fitted values "
              "(relative to the largest) plain %.1f, centred %.1f\n",
              plainCoeff, centredCoeff, plainFit, centredFit);
  // A condition near 4e12 uses up about 12 of the roughly 16 digits of a double, so the plain
  // coefficients get a low limit. The fitted values do not suffer in the same way and must reach
  // 12 digits in both forms.
  EXPECT_GE(plainCoeff, 3);
  EXPECT_GE(centredCoeff, 11);
  EXPECT_GE(plainFit, 12);
  EXPECT_GE(centredFit, 12);
}

}  // namespace
}  // namespace quor
