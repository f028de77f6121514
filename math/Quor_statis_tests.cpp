// Statistical tests of the statistics unit: outliers after Dean-Dixon and Grubbs, the
// Kolmogorov-Smirnov and Lilliefors normality tests, Wilcoxon's signed-rank quantiles, the
// runs test and the one-way analysis of variance.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/Quor_dstruct.h"
#include "base/Quor_univconst.h"
#include "math/Quor_math2.h"
#include "math/Quor_statis.h"
#include "math/internal/Quor_statis_impl.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

// Reduces a sample to a test statistic and compares it with a critical value or turns it into a
// p-value. The outlier tests look for the suspect in the data and return its 1-based element
// number, or 0 for none. The normality tests return a distance D; separate functions turn D and
// the sample size into probabilities, and KSQuantile inverts KSPValue by iteration. No state is
// kept between calls, but the normality tests may sort or standardize the caller's vector in
// place. Several functions answer arguments outside their range with -1, whereas the outlier tests
// throw.
TDoubleArray SortedValues(const TVector* Data) {
  TDoubleArray x(static_cast<size_t>(Data->NrOfElem()));
  for (size_t i = 0; i < x.size(); ++i) x[i] = Data->Elem(static_cast<int>(i) + 1);
  std::sort(x.begin(), x.end());
  return x;
}

// A zero denominator means that the values spanned are all equal; a ratio of 0 then marks no
// outlier and avoids 0/0.
double Ratio(double num, double den) { return den == 0 ? 0 : num / den; }

// Dixon's ratios of the low and the high end for the N sorted values x (1-based in the text).
void DixonRatios(const TDoubleArray& v, double& L, double& H) {
  const int N = static_cast<int>(v.size());
  const auto x = [&](int i) { return v[static_cast<size_t>(i) - 1]; };
  // For 1, 2, 3, 4, 10 the low ratio is (2 - 1) / 9 = 0.11 and the high ratio (10 - 4) / 9 = 0.67,
  // so the high end is the suspect.
  if (N <= 7) {
    L = Ratio(x(2) - x(1), x(N) - x(1));
    H = Ratio(x(N) - x(N - 1), x(N) - x(1));
  } else if (N <= 10) {
    // From 8 values on, the denominator leaves out the extreme at the opposite end, so a second
    // outlier there cannot hide the first by widening the range.
    L = Ratio(x(2) - x(1), x(N - 1) - x(1));
    H = Ratio(x(N) - x(N - 1), x(N) - x(2));
  } else if (N <= 13) {
    L = Ratio(x(3) - x(1), x(N - 1) - x(1));
    H = Ratio(x(N) - x(N - 2), x(N) - x(2));
  } else {
    L = Ratio(x(3) - x(1), x(N - 2) - x(1));
    H = Ratio(x(N) - x(N - 2), x(N) - x(3));
  }
}

// Exact comparison works because Value was copied from an element of Data. Among duplicates the
// lowest element number wins.
int FirstPosition(const TVector* Data, double Value) {
  for (int i = 1; i <= Data->NrOfElem(); ++i)
    if (Data->Elem(i) == Value) return i;
  return 0;
}

// Largest distance between the empirical distribution of the sorted Data and Phi.
double KSDistanceToNormal(const TVector* Data) {
  const int N = Data->NrOfElem();
  double D = 0;
  for (int i = 1; i <= N; ++i) {
    const double F = nDistriIntegral(Data->Elem(i));
    // The empirical distribution jumps from (i-1)/N to i/N at element i, so the largest gap may
    // lie on either side of the step. Ascending order is required, as i serves as the rank.
    D = std::max({D, std::fabs(double(i) / N - F), std::fabs(double(i - 1) / N - F)});
  }
  return D;
}

// At this limit the tail formula in KSPValue leaves n*d below 194, so the matrix has at most 387
// rows.
constexpr int kExactKSLimit = 10000;

// ---- the exact Kolmogorov distribution (Marsaglia, Tsang and Wang)

struct TScaledMatrix {
  std::unique_ptr<TMatrix> M;
  int e = 0;  // decimal exponent: the value is M * 10^e
};

// The factors passed by Power are powers of one matrix and commute, so the operand order does not
// affect the result.
std::unique_ptr<TMatrix> Product(TMatrix& A, TMatrix& B) {
  auto R = std::make_unique<TMatrix>(nullptr);
  A.Multiply(&B, R.get());
  return R;
}

void Rescale(TScaledMatrix& V, int m) {
  // The central element stands in for the size of the whole matrix. Moving 140 decimal digits into
  // e leaves the value represented unchanged and keeps the next squaring from overflowing.
  if (V.M->Elem(m / 2, m / 2) <= 1e140) return;
  for (int c = 1; c <= m; ++c)
    for (int r = 1; r <= m; ++r) V.M->SetElem(c, r, V.M->Elem(c, r) * 1e-140);
  V.e += 140;
}

TScaledMatrix Power(TMatrix& A, int n, int m) {
  // The recursion ends here, so n must be at least 1. A copy is returned because the result owns
  // its matrix while A stays with the caller.
  if (n == 1) {
    auto C = std::make_unique<TMatrix>(nullptr);
    C->Assign(&A);
    return {std::move(C), 0};
  }
  // Repeated squaring: n = 13 goes down through 6 and 3 to 1, then builds A^3, A^6 and A^13, with
  // one extra factor A wherever n is odd.
  TScaledMatrix V = Power(A, n / 2, m);
  // Squaring M * 10^e doubles the exponent; the extra factor A below has exponent 0 and leaves it
  // alone.
  TScaledMatrix B{Product(*V.M, *V.M), 2 * V.e};
  if (n % 2 == 1) V = {Product(A, *B.M), B.e};
  else V = std::move(B);
  Rescale(V, m);
  return V;
}

std::unique_ptr<TMatrix> KolmogorovMatrix(int m, double h) {
  auto H = std::make_unique<TMatrix>(nullptr);
  H->Resize(m, m);
  // SetElem takes the column first. The ones fill the lower triangle and the diagonal just above
  // it.
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) H->SetElem(j, i, i - j + 1 >= 0 ? 1 : 0);
  for (int i = 1; i <= m; ++i) {
    // The first column and the bottom row lose powers of h. The corner they share loses h^m twice,
    // which the term in 2h - 1 corrects when it is positive.
    H->SetElem(1, i, H->Elem(1, i) - std::pow(h, i));
    H->SetElem(i, m, H->Elem(i, m) - std::pow(h, m - i + 1));
  }
  if (2 * h - 1 > 0) H->SetElem(1, m, H->Elem(1, m) + std::pow(2 * h - 1, m));
  // Element (row i, column j) is divided by (i-j+1)!, as tgamma(x + 1) = x!; row 4, column 2 is
  // divided by tgamma(4) = 6. This must follow the corrections above, which are divided too.
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j)
      if (i - j + 1 > 0) H->SetElem(j, i, H->Elem(j, i) / std::tgamma(i - j + 2.0));
  return H;
}

double CoeffL(int n, int k) { return static_cast<double>(BinomCoeff(n, k)); }

// P(D >= d) for large n by the Pelz-Good expansion of the distribution of sqrt(n) D to the
// terms in 1/n; beyond the exact method's limit it is good to 1e-7, so the p-value stays
// continuous where the method changes.
double PelzGoodTail(int n, double d) {
  const double x = std::sqrt(double(n)) * d, x2 = x * x, pi2 = M_PI * M_PI;
  double k0 = 0, s1 = 0, s2 = 0, s3 = 0;
  // KSPValue calls this only with x2 up to 3.76, where the last exponential is about e^-499, so 20
  // terms are ample.
  for (int k = 0; k < 20; ++k) {
    const double h = (k + 0.5) * (k + 0.5), e = std::exp(-pi2 * h / (2 * x2));
    k0 += e;
    s1 += (pi2 * h - x2) * e;
    s2 += ((6 * x2 * x2 * x2 + 2 * x2 * x2) + pi2 * (2 * x2 * x2 - 5 * x2) * h +
           pi2 * pi2 * (1 - 2 * x2) * h * h) * e;
    s3 += pi2 * (k + 1) * (k + 1) * std::exp(-pi2 * (k + 1) * (k + 1) / (2 * x2));
  }
  const double c = std::sqrt(M_PI / 2);
  const double K0 = std::sqrt(2 * M_PI) / x * k0;
  // The half-integer series runs over all integers and is symmetric, so the sum over k >= 0 is
  // doubled; the same holds for s2 and s3 below.
  const double K1 = c / (6 * x2 * x2) * 2 * s1;
  const double K2 = c / (72 * x2 * x2 * x2 * x) * 2 * s2 - c / (36 * x2 * x) * 2 * s3;
  return 1 - (K0 + K1 / std::sqrt(double(n)) + K2 / n);
}

}  // namespace

// ---- outliers

double DeanDixonCriticalValues(int n, TSignifLevelEx Level) {
  if (n < 3 || n > 100 || Level > Dot500) return -1;
  // The table starts at n = 3, so n = 3 reads row 0.
  return detail::DeanDixonTable[n - 3][Level];
}

int DeanDixonTest(const TVector* Data, TSignifLevelEx Level, double& Q) {
  Q = 0;
  const int N = Data->NrOfElem();
  if (N <= 2) throw EQuorStatisError("DeanDixonTest: number of data points is too low");
  if (N >= 101) throw EQuorStatisError("DeanDixonTest: number of data points is too high");
  const TDoubleArray x = SortedValues(Data);
  double L, H;
  DixonRatios(x, L, H);
  Q = L;
  double candidate = x.front();
  // On a tie the low end stays the candidate.
  if (H > L) Q = H, candidate = x.back();
  // The position refers to the caller's order, not to the sorted copy, hence the search in Data.
  return Q > DeanDixonCriticalValues(N, Level) ? FirstPosition(Data, candidate) : 0;
}

double GrubbsCriticalValues(int n, double alpha, bool TwoSided) {
  // Written as a negation so that a NaN alpha is refused too; n = 2 would leave no degrees of
  // freedom.
  if (!(alpha > 0 && alpha < 1) || n <= 2) return -1;
  // The lower quantile, whose square is the same: 1 - alpha / (2 n) would round to 1.
  const double t = tDistriQuantile(alpha / ((TwoSided ? 2 : 1) * double(n)), n - 2);
  return (n - 1) / std::sqrt(double(n)) * std::sqrt(t * t / (n - 2 + t * t));
}

int GrubbsTest(const TVector* Data, double alpha, double& G) {
  G = 0;
  if (!(alpha > 0 && alpha < 1))
    throw EQuorStatisError("GrubbsTest: invalid level of significance");
  const int N = Data->NrOfElem();
  if (N <= 3) throw EQuorStatisError("GrubbsTest: number of data points is too low");
  double m, v;
  Data->MeanVar(0, 0, m, v);
  const double s = std::sqrt(v);
  // Constant data have no spread to measure against, so there is no outlier and G stays 0.
  if (!(s > 0)) return 0;
  int candidate = 0;
  for (int i = 1; i <= N; ++i) {
    const double g = std::fabs(Data->Elem(i) - m) / s;
    // The strict comparison keeps the first of equally distant values.
    if (g > G) G = g, candidate = i;
  }
  return G > GrubbsCriticalValues(N, alpha, true) ? candidate : 0;
}

// ---- Kolmogorov-Smirnov and Lilliefors

double KolmogSmir1SampleTestStat(int n, TSignifLevel Level) {
  static constexpr double c[5] = {1.073, 1.138, 1.224, 1.358, 1.628};
  if (n <= 0 || Level > Dot01) return -1;
  if (n <= 20) return detail::KSTable[n - 1][Level];
  // Beyond the table the critical value shrinks with sqrt(n): a coefficient of 1.358 at n = 100
  // gives 0.1358.
  return c[Level] / std::sqrt(double(n));
}

double KSPValue(int n, double d) {
  if (n <= 0 || std::isnan(d)) return -1;
  if (d <= 0) return 1;
  double s = d * d * n;
  // Far in the tail a closed formula suffices: n = 100 and d = 0.2 give s = 4 and p of about
  // 0.00055. It also bounds n*d, and with it the matrix built below.
  if (s > 7.24 || (s > 3.76 && n >= 100))
    return 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(double(n)) + 1.409 / n) * s);
  // The exact method powers a matrix of about 4 sqrt(n) rows, which grows out of reach; beyond
  // 10^4 values the asymptotic expansion takes over.
  if (n > kExactKSLimit) return PelzGoodTail(n, d);
  // Splits n*d into k - h with 0 < h <= 1: n = 10 and d = 0.25 give n*d = 2.5, k = 3, m = 5 and h
  // = 0.5.
  const int k = static_cast<int>(Trunc(n * d)) + 1;
  const int m = 2 * k - 1;
  const double h = k - n * d;
  const auto H = KolmogorovMatrix(m, h);
  TScaledMatrix Q = Power(*H, n, m);
  s = Q.M->Elem(k, k);
  int e = Q.e;
  // Multiplies by n!/n^n one factor at a time, since n! alone would overflow a double from n = 171
  // on. Small intermediate values are scaled up, with the exponent kept in e.
  for (int i = 1; i <= n; ++i) {
    s = s * i / n;
    if (s < 1e-140) s *= 1e140, e -= 140;
  }
  // For n = 1 and d = 0.8 the matrix is the single element 1 - 0.2 - 0.2 = 0.6, so p = 0.4.
  return 1 - s * std::pow(10.0, e);
}

double KSQuantile(int n, TSignifLevel Level) {
  if (n <= 0 || Level > Dot01) return -1;
  double d = KolmogSmir1SampleTestStat(n, Level);
  // The iteration settles within a few dozen steps; the limit only guards odd arguments.
  for (int i = 0; i < 1000; ++i) {
    const double v = KSPValue(n, d) - SignifLevelValue[Level];
    if (std::fabs(v) <= 1e-4) break;
    // The p-value falls as d grows, so an excess pushes d up: p = 0.06 against a level of 0.05
    // multiplies d by 1.01. The loop stops on closeness in p, not in d.
    d *= v + 1;
  }
  return d;
}

double PerformKSNormalityTest(TVector* Data, bool IsSorted) {
  // This reorders the caller's vector. No mean or deviation is removed, so the values must already
  // be on the standard normal scale.
  if (!IsSorted) Data->SortElems(true, 0, 0);
  return KSDistanceToNormal(Data);
}

double PerformLillieforsTest(TVector* Data, bool IsSorted) {
  if (!IsSorted) Data->SortElems(true, 0, 0);
  double mean, sd;
  // Standardizing after sorting is fine, because a shift and a positive scale keep the order. The
  // caller's values are replaced, and the mean and deviation are dropped.
  Data->Standardize(mean, sd);
  return KSDistanceToNormal(Data);
}

double LillieforsPValue(int n, double D) {
  if (n < 6) return -1;
  if (n > 100) {
    // Larger samples are mapped to n = 100 by stretching D: for n = 400 the factor is 4^0.49,
    // about 1.97.
    D *= std::pow(n / 100.0, 0.49);
    n = 100;
  }
  const double n1 = n + 2.78019;
  const double e = -7.01256 * D * D * n1 + 2.99587 * D * std::sqrt(n1) - 0.122119 +
                   0.974598 / std::sqrt(double(n)) + 1.67997 / n;
  // The fitted exponent can turn positive for small D, where the probability is capped at 1.
  return e <= 0 ? std::exp(e) : 1;
}

double LillieforsQuantile(int n, double alpha) {
  static constexpr double P1[7] = {6.32207539843126,  -17.1398870006148, 38.42812675101057,
                                   -45.93241384693391, 7.88697700041829, 29.79317711037858,
                                   -18.48090137098585};
  static constexpr double P2[7] = {12.940399038404,   -53.458334259532, 186.923866119699,
                                   -410.582178349305, 517.377862566267, -343.581476222384,
                                   92.123451358715};
  const double y = 1 - alpha;
  double p1 = 0, p2 = 0;
  // Horner's scheme from the highest power down. For alpha = 0.05 it gives p1 of about 1.23 and p2
  // of about 2.10, so n = 100 yields a quantile near 0.089.
  for (int i = 6; i >= 0; --i) p1 = p1 * y + P1[i], p2 = p2 * y + P2[i];
  return 1 / std::sqrt(n * p1 + p2);
}

// ---- ranks and runs

int64_t WilcoxonSRQuantile(int n, double alpha, bool TwoSided) {
  static constexpr double levels[5] = {0.1, 0.05, 0.02, 0.01, 0.001};
  if (n <= 7 || n > 1000000 || alpha < 0.000499999 || alpha > 0.20000001) return -1;
  if (n <= 100) {
    TCurveFit fit(nullptr);
    // The smallest samples use fewer table columns; three points are the least that determine a
    // parabola.
    const int used = n == 8 ? 3 : (n <= 10 ? 4 : 5);
    for (int j = 0; j < used; ++j)
      fit.EnterStatValue(std::log(levels[j]), detail::WilcoxonTable[n - 8][j]);
    double k0, k1, k2, quality;
    fit.CalcParabolFit(k0, k1, k2, quality);
    // The fit is over the logarithms of two-sided levels, so a one-sided 0.025 is looked up as
    // 0.05.
    const double la = std::log(TwoSided ? alpha : 2 * alpha);
    return std::max<int64_t>(0, static_cast<int64_t>(Round(k0 + k1 * la + k2 * la * la)));
  }
  // Normal approximation with mean n(n+1)/4: n = 200 at a two-sided 0.05 gives 10050 - 1.96 *
  // 819.6, rounded to 8444. The products are formed in double because they exceed the int range.
  const double z = -nDistriQuantile(TwoSided ? alpha / 2 : alpha);
  const double nn = n;
  return static_cast<int64_t>(
      Round(nn * (nn + 1) / 4 - z * std::sqrt(nn * (nn + 1) * (2 * nn + 1) / 24)));
}

// Gives the probability of at most r runs among u and v symbols of two kinds. For u = v = 2 and r
// = 2 the sum is 2 and the total 6, hence 1/3.
double ExactRunsTest(int u, int v, int r) {
  if (u > v) std::swap(u, v);
  if (u < 0) return 0;
  // Exact integer coefficients while C(u + v, u) fits 64 bits, logarithms beyond; counts are
  // 64-bit, as u + v passes the 32-bit range.
  const bool exact = int64_t(u) + v <= 66;
  const auto C = [exact](int64_t n, int64_t k) -> long double {
    // Impossible arrangements count as 0, so the sum below needs no bounds checks of its own.
    if (n < 0 || k < 0 || n < k) return 0.0L;
    if (exact) return CoeffL(static_cast<int>(n), static_cast<int>(k));
    if (n <= std::numeric_limits<int>::max())
      return std::exp(static_cast<long double>(
          LnBinomCoeff(static_cast<int>(n), static_cast<int>(k))));
    return std::exp(std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) - std::lgamma(n - k + 1.0L));
  };
  // There are at most 2 u + 1 runs; beyond them every term is 0.
  const int64_t last = std::min<int64_t>(r, 2 * int64_t(u) + 1);
  long double sum = 0;
  for (int64_t i = 2; i <= last; ++i) {
    if (i % 2 == 0) {
      // With an even number of runs each kind has i/2 of them, and either kind may come first,
      // hence the factor 2.
      sum += 2 * C(u - 1, i / 2 - 1) * C(v - 1, i / 2 - 1);
    } else {
      // With an odd number the kind that starts also ends and has one run more, j against j - 1;
      // both assignments are added.
      const int64_t j = (i + 1) / 2;
      sum += C(u - 1, j - 1) * C(v - 1, j - 2) + C(u - 1, j - 2) * C(v - 1, j - 1);
    }
  }
  const long double total = C(int64_t(u) + v, u);
  return total > 0 ? static_cast<double>(sum / total) : 0.0;
}

bool RunsTest(const TBitFld* Bits, double& p) {
  int s = 0, runs = 1;
  // Size() is the highest bit index, so there are Size() + 1 bits.
  for (int i = 0; i <= Bits->Size(); ++i) {
    s += Bits->Bit(i);
    if (i > 0 && Bits->Bit(i) != Bits->Bit(i - 1)) ++runs;
  }
  const int c = Bits->Size() + 1 - s;
  if (s > 25 || c > 25) {
    const double n = s + c, sc2 = 2.0 * s * c;
    const double mu = sc2 / n + 1;
    const double sigma = std::sqrt(sc2 * (sc2 - n) / (n * n * (n - 1)));
    // Sigma vanishes when all bits are equal; this is reported as significant with p = 0 instead
    // of dividing by zero.
    if (!(sigma > 0)) {
      p = 0;
      return true;
    }
    const double z = (runs - mu) / sigma;
    // Takes the tail on the side where the run count lies, so too many runs count as well as too
    // few.
    p = z > 0 ? 1 - nDistriIntegral(z) : nDistriIntegral(z);
  } else {
    p = ExactRunsTest(s, c, runs);
  }
  return p < 0.05;
}

bool RunsTestSerial(const TVector* Data, double& p) {
  p = -1;
  const int N = Data->NrOfElem();
  // A bit field holds at least two bits, so a single value has no sequence to test.
  double q1, median, q3;
  if (N < 2 || !Data->Quartiles(0, 0, q1, median, q3)) return false;
  TBitFld bits(nullptr);
  bits.SetSize(N - 1);
  // Values equal to the median count as not above it: 1, 2, 9 give the bits 0, 0, 1 and two runs.
  for (int i = 1; i <= N; ++i) bits.SetBit(i - 1, Data->Elem(i) > median);
  return RunsTest(&bits, p);
}

// ---- one-way analysis of variance

double Anova1F(const TVector* Data, const TIntVector* Groups, double& SSBetween,
               double& SSWithin, double& SSTotal, int& DFBetween, int& DFWithin, int& DFTotal,
               double& F) {
  const int N = Data->NrOfElem();
  // Sums of x - x1 keep the digits of data with a large common offset.
  const long double x0 = N > 0 ? Data->Elem(1) : 0;
  std::vector<int> labels;
  std::vector<long double> sums;
  std::vector<int> counts;
  long double S = 0, Q = 0;
  for (int i = 1; i <= N; ++i) {
    const long double x = Data->Elem(i) - x0;
    const int label = Groups->Elem(i);
    // Groups are numbered in order of first appearance, so labels may be any integers. If Groups
    // is shorter than Data, the missing labels read as 0.
    const size_t g = static_cast<size_t>(std::find(labels.begin(), labels.end(), label) -
                                         labels.begin());
    if (g == labels.size()) labels.push_back(label), sums.push_back(0), counts.push_back(0);
    sums[g] += x;
    counts[g] += 1;
    S += x;
    Q += x * x;
  }
  const int k = static_cast<int>(labels.size());
  // The negative results -1 (a single group or no data) and -2 (no group repeats) leave the output
  // arguments untouched.
  if (k <= 1) return -1;
  if (k >= N) return -2;
  long double B = 0;
  for (int g = 0; g < k; ++g) B += sums[g] * sums[g] / counts[g];
  const long double C = S * S / N;
  SSBetween = static_cast<double>(B - C);
  // Rounding can push Q - B slightly below zero, which a sum of squares must not be.
  SSWithin = static_cast<double>(std::max(Q - B, 0.0L));
  SSTotal = static_cast<double>(Q - C);
  DFBetween = k - 1;
  DFWithin = N - k;
  DFTotal = N - 1;
  const double MSb = SSBetween / DFBetween, MSw = SSWithin / DFWithin;
  if (MSw != 0) {
    // Values 1, 2 and 3, 4 in two groups give SSBetween = 4, SSWithin = 1 and F = 4 / 0.5 = 8.
    F = MSb / MSw;
    const long double u = static_cast<long double>(DFBetween) * F, s = u + DFWithin;
    // Both u/s and its complement are passed, so the smaller one keeps its digits instead of being
    // formed as 1 - x.
    return static_cast<double>(
        detail::IncBeta(u / s, DFWithin / s, DFBetween / 2.0L, DFWithin / 2.0L).J);
  }
  if (MSb != 0) {
    // Without variation inside the groups F would be infinite; the largest real stands in for it
    // and p is 0.
    F = static_cast<double>(uc_MaxReal);
    return 0;
  }
  F = 0;
  return -3;
}

}  // namespace quor
