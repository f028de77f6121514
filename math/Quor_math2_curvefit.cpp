// TCurveFit: running sums of the pairs for the moments, the stored pairs for rank statistics
// and fits. The fits centre the data first; the polynomial fits go through the singular value
// solver rather than the normal equations.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_svd.h"

namespace quor {

namespace {

// Pairs enter one at a time, updating extended-precision sums and extremes as well as two matrix
// columns, x first and y second, of which only the first FNumData rows count. Means, deviations,
// correlation, circle fit and regression table come from the sums alone, while quartiles, rank
// statistics and the other fits go back to the stored rows. Whatever changes the pairs must
// therefore change sums and columns together and drop the cached rank counts. Indices in the
// public calls are 1-based, those into the columns 0-based.
constexpr int kCapacityStep = 1000;

// Fewer than three values give 0. The absolute value keeps the root real when rounding, or sums
// left over after removals, push a near-zero variance slightly below zero.
double SampleStdDev(long double Sum, long double SumSq, int n) {
  if (n < 3) return 0;
  return static_cast<double>(std::sqrt(std::fabs((SumSq - Sum * Sum / n) / (n - 1))));
}

int SignOf(double v) { return (v > 0) - (v < 0); }

// Mid-ranks of Values (1-based ranks, ties get the mean of their places) and the tie term
// sum (t^3 - t) / 12 over the runs of equal values.
std::vector<double> MidRanks(const std::vector<double>& Values, double& TieTerm) {
  const size_t n = Values.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Values[a] < Values[b]; });
  std::vector<double> rank(n);
  TieTerm = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && Values[order[j]] == Values[order[i]]) ++j;
    // Here i is the 0-based start of the run and j the place after its end, so the run covers the
    // 1-based ranks i + 1 to j.
    const double mean = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
    for (size_t k = i; k < j; ++k) rank[order[k]] = mean;
    const double t = static_cast<double>(j - i);
    TieTerm += (t * t * t - t) / 12;
    i = j;
  }
  return rank;
}

}  // namespace

TCurveFit::TCurveFit(TComponent* AOwner) : TComponent(AOwner), FData(new TMatrix(this)) {
  FData->Resize(2, kCapacityStep);
  Init();
}

TCurveFit::~TCurveFit() = default;

// Keeps the allocated rows and only clears them. The extremes start at the opposite ends of the
// range, so that the first pair entered replaces all four.
void TCurveFit::Init() {
  sumx = sumy = sumxq = sumyq = sumDiff = SumDiffq = sumxy = 0;
  sumx2y = sumxy2 = sumx3 = sumy3 = 0;
  FNumData = 0;
  FMinX = FMinY = static_cast<double>(uc_MaxDouble);
  FMaxX = FMaxY = -static_cast<double>(uc_MaxDouble);
  FData->Fill(0);
  FKendallValid = false;
}

// Sign is 1 to enter a pair and -1 to take it out again. Both directions go through the same
// terms, so a sum added here is automatically undone on removal.
void TCurveFit::AddToSums(double x, double y, int Sign) {
  const long double lx = x, ly = y, d = lx - ly;
  sumx += Sign * lx;
  sumy += Sign * ly;
  sumxq += Sign * lx * lx;
  sumyq += Sign * ly * ly;
  sumDiff += Sign * d;
  SumDiffq += Sign * d * d;
  sumxy += Sign * lx * ly;
  sumx2y += Sign * lx * lx * ly;
  sumxy2 += Sign * lx * ly * ly;
  sumx3 += Sign * lx * lx * lx;
  sumy3 += Sign * ly * ly * ly;
}

// Returns the new number of pairs, which is also the 1-based index of the pair just entered.
int TCurveFit::EnterStatValue(double x, double y) {
  if (x < FMinX) FMinX = x;
  if (x > FMaxX) FMaxX = x;
  if (y < FMinY) FMinY = y;
  if (y > FMaxY) FMaxY = y;
  AddToSums(x, y, 1);
  ++FNumData;
  // Grows by a fixed step instead of one row per pair. It has to run before the writes below,
  // which index the columns directly.
  if (FData->NrOfRows() < FNumData) FData->Resize(2, FData->NrOfRows() + kCapacityStep);
  const size_t r = static_cast<size_t>(FNumData) - 1;
  FData->Mat[0][r] = x;
  FData->Mat[1][r] = y;
  FKendallValid = false;
  return FNumData;
}

// An index outside 1..FNumData leaves the pairs alone. With four pairs and ix = 2, rows 3 and 4
// move up to 2 and 3, and row 4 is zeroed.
void TCurveFit::RemoveStatValue(int ix) {
  FKendallValid = false;
  if (ix < 1 || ix > FNumData) return;
  // The sums must be reduced before the rows move, because the pair's values are read from its old
  // place. FNumData likewise drops only at the end, since the getters and the shift rely on the
  // old count.
  AddToSums(GetDataX(ix), GetDataY(ix), -1);
  for (auto& col : FData->Mat) {
    auto first = col.begin() + (ix - 1);
    std::copy(first + 1, col.begin() + FNumData, first);
    col[static_cast<size_t>(FNumData) - 1] = 0;
  }
  --FNumData;
}

// Exchanges the roles of x and y without going through the pairs again. SumDiffq and sumxy need no
// change, being the same either way round, whereas sumDiff changes sign.
void TCurveFit::FlipXY() {
  std::swap(FMinX, FMinY);
  std::swap(FMaxX, FMaxY);
  std::swap(sumx, sumy);
  std::swap(sumxq, sumyq);
  std::swap(sumx2y, sumxy2);
  std::swap(sumx3, sumy3);
  sumDiff = -sumDiff;
  std::swap(FData->Mat[0], FData->Mat[1]);
  // The concordant and discordant counts would survive the exchange, but the two tie counts trade
  // places.
  FKendallValid = false;
}

double TCurveFit::GetDataX(int ix) const {
  return ix >= 1 && ix <= FNumData ? FData->Mat[0][static_cast<size_t>(ix) - 1] : 0.0;
}

double TCurveFit::GetDataY(int ix) const {
  return ix >= 1 && ix <= FNumData ? FData->Mat[1][static_cast<size_t>(ix) - 1] : 0.0;
}

// ---- moments from the sums

double TCurveFit::MeanX() const { return FNumData > 0 ? static_cast<double>(sumx / FNumData) : 0; }
double TCurveFit::MeanY() const { return FNumData > 0 ? static_cast<double>(sumy / FNumData) : 0; }
double TCurveFit::MeanDiff() const {
  return FNumData > 0 ? static_cast<double>(sumDiff / FNumData) : 0;
}
double TCurveFit::StdDevX() const { return SampleStdDev(sumx, sumxq, FNumData); }
double TCurveFit::StdDevY() const { return SampleStdDev(sumy, sumyq, FNumData); }
double TCurveFit::StdDevDiff() const { return SampleStdDev(sumDiff, SumDiffq, FNumData); }

double TCurveFit::CorrCoeff() const {
  int n = 0;
  double mx, my, sx, sy, md, sd, r;
  CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  return r;
}

// The parameters hide the methods of the same name, hence the calls through this. rxy stays 0 with
// fewer than three pairs or when either column has no spread.
void TCurveFit::CalcStatistics(int& NumData, double& MeanX, double& MeanY, double& StdevX,
                               double& StdevY, double& MeanDiff, double& StdevDiff,
                               double& rxy) const {
  NumData = FNumData;
  MeanX = this->MeanX();
  MeanY = this->MeanY();
  MeanDiff = this->MeanDiff();
  StdevX = StdDevX();
  StdevY = StdDevY();
  StdevDiff = StdDevDiff();
  rxy = 0;
  if (FNumData < 3) return;
  const int n = FNumData;
  // These are sums of squares about the mean. For (1,2), (2,4), (3,6) they are 14 - 12 = 2 and 56
  // - 48 = 8, the cross term is 28 - 24 = 4, and rxy is 4 / sqrt(16) = 1.
  const long double sxx = sumxq - sumx * sumx / n, syy = sumyq - sumy * sumy / n;
  if (sumxq > 0 && sumyq > 0 && sxx != 0 && syy != 0)
    rxy = static_cast<double>((sumxy - sumx * sumy / n) / std::sqrt(std::fabs(sxx * syy)));
}

// Col is 1-based. Ending the range at FNumData keeps the spare rows of the matrix out of the
// result.
void TCurveFit::MeanVarOfColumn(int Col, double& Mean, double& Variance) const {
  FData->MeanVar(Col, 1, Col, FNumData, Mean, Variance);
}

double TCurveFit::SkewKurtOfColumn(int Col, bool Kurtosis) const {
  double s = 0, k = 0;
  FData->SkewKurtSample(Col, 1, Col, FNumData, s, k);
  return Kurtosis ? k : s;
}

double TCurveFit::SkewnessX() const { return SkewKurtOfColumn(1, false); }
double TCurveFit::SkewnessY() const { return SkewKurtOfColumn(2, false); }
double TCurveFit::KurtosisX() const { return SkewKurtOfColumn(1, true); }
double TCurveFit::KurtosisY() const { return SkewKurtOfColumn(2, true); }

bool TCurveFit::QuartilesX(double& q1, double& q2, double& q3) const {
  return FData->Quartiles(1, 1, 1, FNumData, q1, q2, q3);
}
bool TCurveFit::QuartilesY(double& q1, double& q2, double& q3) const {
  return FData->Quartiles(2, 1, 2, FNumData, q1, q2, q3);
}

// Averages directions in degrees by adding unit vectors, so the jump from 360 to 0 does no harm:
// 350 and 30 give 10, where the plain mean would be 190. Negative results of atan2 are moved up by
// 360.
double TCurveFit::MeanAngle(int Col) const {
  double s = 0, c = 0;
  const TDoubleArray& v = FData->Mat[static_cast<size_t>(Col) - 1];
  for (int i = 0; i < FNumData; ++i) {
    const double a = v[static_cast<size_t>(i)] * std::numbers::pi / 180;
    s += std::sin(a);
    c += std::cos(a);
  }
  // With no pairs, or vectors that cancel exactly, there is no direction and 0 is returned.
  if (s == 0 && c == 0) return 0;
  const double a = std::atan2(s, c) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

double TCurveFit::MeanAngleX() const { return MeanAngle(1); }
double TCurveFit::MeanAngleY() const { return MeanAngle(2); }

// ---- rank statistics

// The product of the differences may underflow to 0 or overflow; the signs decide.
void TCurveFit::CalcRankCounts() {
  if (FKendallValid) return;
  FKendallConcord = FKendallDiscord = FKendallTies1 = FKendallTies2 = 0;
  const double* x = FData->Mat[0].data();
  const double* y = FData->Mat[1].data();
  if (FNumData >= 3) {
    for (int i = 0; i < FNumData; ++i)
      for (int j = i + 1; j < FNumData; ++j) {
        const int sx = SignOf(x[i] - x[j]), sy = SignOf(y[i] - y[j]);
        const int h = sx * sy;
        // Ties1 counts comparisons tied in y only, Ties2 those tied in x only. A comparison tied
        // in both enters none of the four counts.
        if (h > 0)
          ++FKendallConcord;
        else if (h < 0)
          ++FKendallDiscord;
        else if (sx != 0)
          ++FKendallTies1;
        else if (sy != 0)
          ++FKendallTies2;
      }
  }
  FKendallValid = true;
}

// Ties shrink the result through the denominator. For (1,1), (2,2), (3,2) there are two concordant
// comparisons and one tied in y, so tau is 2 / sqrt(3 * 2), about 0.816.
double TCurveFit::KendallsTau(double& p) {
  CalcRankCounts();
  p = 0;
  const double cd = static_cast<double>(FKendallConcord + FKendallDiscord);
  const double den = std::sqrt((cd + static_cast<double>(FKendallTies1)) *
                               (cd + static_cast<double>(FKendallTies2)));
  // Below three pairs all counts are 0, so this return also keeps n * (n - 1) further down from
  // being zero. p is then 0 as well.
  if (den == 0) return 0;
  const double n = FNumData;
  const double tau = static_cast<double>(FKendallConcord - FKendallDiscord) / den;
  // Normal approximation: tau is divided by its standard deviation under independence, and erfc
  // turns |z| into the two-sided probability.
  const double z = tau / std::sqrt((4 * n + 10) / (9 * n * (n - 1)));
  p = std::erfc(std::fabs(z) / std::numbers::sqrt2);
  return tau;
}

// Leaves ties out entirely, so the three pairs (1,1), (2,2), (3,2) give 2 / 2 = 1 here. Returns 0
// when every comparison is tied.
double TCurveFit::KruskalGamma() {
  CalcRankCounts();
  const int64_t cd = FKendallConcord + FKendallDiscord;
  return cd == 0 ? 0 : static_cast<double>(FKendallConcord - FKendallDiscord) /
                           static_cast<double>(cd);
}

// Only the first n rows are copied for ranking, as the columns are usually longer than the data.
double TCurveFit::SpearmanRankCorr() const {
  const int n = FNumData;
  if (n < 3) return 0;
  const auto& cx = FData->Mat[0];
  const auto& cy = FData->Mat[1];
  double tx = 0, ty = 0;
  const auto rx = MidRanks(std::vector<double>(cx.begin(), cx.begin() + n), tx);
  const auto ry = MidRanks(std::vector<double>(cy.begin(), cy.begin() + n), ty);
  TKahanSum dsum(nullptr);
  for (size_t i = 0; i < rx.size(); ++i) dsum.Add((rx[i] - ry[i]) * (rx[i] - ry[i]));
  const double nn = n;
  const double B = nn * (nn * nn - 1);
  if (tx == 0 && ty == 0) return 1 - 6 * dsum.Sum / B;
  // A tie term this large means that all values of a column are equal; the root below would be
  // zero.
  if (12 * tx == B || 12 * ty == B) return 0;
  // Tie-corrected form. Ranks 1, 2, 3 against 1, 2.5, 2.5 give a squared difference sum of 0.5, ty
  // = 0.5 and B = 24, hence (24 - 6) / sqrt(24 * 18), about 0.866.
  return (B - 6 * (dsum.Sum + tx + ty)) / std::sqrt((B - 12 * tx) * (B - 12 * ty));
}

// ---- fits

// Sums over the pairs centred on the column means.
struct TCurveFit::TCentredSums {
  double mx = 0, my = 0;
  double su = 0, sv = 0, suu = 0, svv = 0, suv = 0, su2v = 0, su3 = 0, su4 = 0;
};

TCurveFit::TCentredSums TCurveFit::CentredSums() const {
  TCentredSums c;
  double var;
  MeanVarOfColumn(1, c.mx, var);
  MeanVarOfColumn(2, c.my, var);
  for (int i = 1; i <= FNumData; ++i) {
    const double u = GetDataX(i) - c.mx, v = GetDataY(i) - c.my;
    c.su += u;
    c.sv += v;
    c.suu += u * u;
    c.svv += v * v;
    c.suv += u * v;
    c.su2v += u * u * v;
    c.su3 += u * u * u;
    c.su4 += u * u * u * u;
  }
  return c;
}

// Fits y = k * x + d. For (0,1), (1,3), (2,5) the centred sums are suu = 2 and suv = 4, so k = 12
// / 6 = 2 and d = 0 - 2 * 1 + 3 = 1.
void TCurveFit::CalcLinFit(double& k, double& d, double& FitQual) const {
  const int n = FNumData;
  if (n < 2) throw EQuorMath2Error("CalcLinFit: not enough data points");
  const TCentredSums c = CentredSums();
  // Zero when all x are equal, the case of a vertical line.
  const double det = n * c.suu - c.su * c.su;
  if (det == 0) throw EQuorMath2Error("CalcLinFit: slope is infinite");
  k = (n * c.suv - c.su * c.sv) / det;
  // The first term is the intercept in centred coordinates; the rest moves it back to the original
  // axes.
  d = (c.suu * c.sv - c.su * c.suv) / det - k * c.mx + c.my;
  const double den = c.svv - c.sv * c.sv / n;
  FitQual = den == 0 ? 1 : (c.sv * d + k * c.suv - c.sv * c.sv / n) / den;
}

void TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual) const {
  const int n = FNumData;
  if (n < 3) throw EQuorMath2Error("CalcParabolFit: not enough data points");
  const TCentredSums cs = CentredSums();
  const double mx = cs.mx, my = cs.my, su = cs.su, sv = cs.sv, suu = cs.suu, svv = cs.svv;
  const double suv = cs.suv, su2v = cs.su2v, su3 = cs.su3, su4 = cs.su4;
  const double A = n * suu - su * su, B = n * su2v - suu * sv, C = n * su3 - suu * su;
  const double D = n * suv - su * sv, E = n * su4 - suu * suu;
  // A zero determinant, as with only two distinct x values, drops the square term and leaves a
  // straight line. If A is zero too, the slope also goes and the fit is the mean of y.
  const double a2 = C * C == A * E ? 0 : (A * B - C * D) / (A * E - C * C);
  const double a1 = A == 0 ? 0 : (D - C * a2) / A;
  const double a0 = (sv - a1 * su - a2 * suu) / n;
  k2 = a2;
  // Multiplies out a2 * (x - mx)^2 + a1 * (x - mx) + a0 + my. For the points (0,0), (1,1), (2,4),
  // a2 = 1 and a1 = 2 about mx = 1, so k1 = 2 - 2 = 0.
  k1 = a1 - 2 * a2 * mx;
  k0 = mx * mx * a2 + a0 - mx * a1 + my;
  const double den = svv - sv * sv / n;
  FitQual = den == 0 ? 1 : (sv * a0 + a1 * suv + a2 * su2v - sv * sv / n) / den;
}

// Design row i = (t, t^2, ..., t^m, 1) with t = (x_i - Shift) / Scale, right-hand side
// y_i - YShift; Coeffs[j] is the coefficient of t^j. FitQual is the squared correlation of the
// fitted values with the right-hand side.
bool TCurveFit::SolvePolyDesign(uint8_t nOrder, double Shift, double Scale, double YShift,
                                TDoubleArray& Coeffs, double& FitQual,
                                bool& NearSingular) const {
  const int n = FNumData, m = nOrder;
  NearSingular = false;
  if (n < 1) return false;
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  A.Resize(m + 1, n);
  b.Resize(n);
  for (int i = 1; i <= n; ++i) {
    const double t = (GetDataX(i) - Shift) / Scale;
    double p = 1;
    for (int j = 1; j <= m; ++j) {
      p *= t;
      A.Mat[static_cast<size_t>(j) - 1][static_cast<size_t>(i) - 1] = p;
    }
    A.Mat[static_cast<size_t>(m)][static_cast<size_t>(i) - 1] = 1;
    b.SetVal(i, GetDataY(i) - YShift);
  }
  // A failed solve returns before Coeffs is written, so the callers leave kArray as it was.
  if (!SvdSolveLeastSquares(&A, &b, &x, nullptr, NearSingular)) return false;
  Coeffs.assign(static_cast<size_t>(m) + 1, 0.0);
  // The constant is the last column of the design but the first coefficient, so the solution is
  // reordered here.
  Coeffs[0] = x.GetVal(m + 1);
  for (int j = 1; j <= m; ++j) Coeffs[static_cast<size_t>(j)] = x.GetVal(j);
  long double sf = 0, sy = 0, sff = 0, syy = 0, sfy = 0;
  for (int i = 1; i <= n; ++i) {
    const double t = (GetDataX(i) - Shift) / Scale;
    const long double f = Polynomial(Coeffs, m, t), y = GetDataY(i) - YShift;
    sf += f;
    sy += y;
    sff += f * f;
    syy += y * y;
    sfy += f * y;
  }
  const long double by = syy - sy * sy / n, bf = sff - sf * sf / n;
  // Without spread in the data or in the fitted values there is no correlation, and FitQual
  // becomes 0. CalcLinFit and CalcParabolFit report 1 when y is constant.
  const double r = syy <= 0 || sff <= 0 || by == 0 || bf == 0
                       ? 0
                       : static_cast<double>((sfy - sf * sy / n) / std::sqrt(std::fabs(by * bf)));
  FitQual = r * r;
  return true;
}

bool TCurveFit::CalcPolyFit(uint8_t nOrder, TDoubleArray& kArray, double& FitQual,
                            bool& NearSingular) {
  AbortMathProc = false;
  TDoubleArray c;
  if (!SolvePolyDesign(nOrder, 0, 1, 0, c, FitQual, NearSingular)) return false;
  // kArray only grows. Entries above nOrder in a longer array keep their old values.
  if (kArray.size() < c.size()) kArray.resize(c.size());
  std::copy(c.begin(), c.end(), kArray.begin());
  return true;
}

// The coefficients returned belong to powers of (x - XShift), not of x. XShift is both input and
// output: 0 asks for the mean of x, which is written back, and any other value is used as given.
bool TCurveFit::CalcCenteredPolyFit(uint8_t nOrder, TDoubleArray& kArray, double& XShift,
                                    double& FitQual, bool& NearSingular) {
  AbortMathProc = false;
  double mx, vx, my, vy;
  MeanVarOfColumn(1, mx, vx);
  MeanVarOfColumn(2, my, vy);
  if (XShift == 0) XShift = mx;
  // Scaling by the standard deviation keeps high powers of t at a moderate size. The fallback of 1
  // avoids a division by zero when all x are equal.
  const double s = vx > 0 ? std::sqrt(vx) : 1;
  TDoubleArray c;
  if (!SolvePolyDesign(nOrder, XShift, s, my, c, FitQual, NearSingular)) return false;
  if (kArray.size() < c.size()) kArray.resize(c.size());
  kArray[0] = c[0] + my;
  double sj = 1;
  for (size_t j = 1; j < c.size(); ++j) {
    sj *= s;
    // Undoes the scaling, as c[j] belongs to ((x - XShift) / s)^j: with s = 2, c[2] = 8 becomes 8
    // / 4 = 2.
    kArray[j] = c[j] / sj;
  }
  return true;
}

// Solves two linear equations for the centre, with no iteration. For (2,0), (0,0), (1,1): T = -2,
// M = -6, S = 0, U = 12, b = 0 and c = -12, so the centre is (24 / 2 / 12, 0) = (1, 0).
void TCurveFit::CalcCircleFit(double& r, double& dx, double& dy) const {
  const long double n = FNumData;
  if (FNumData < 3) throw EQuorMath2Error("CalcCircleFit: not enough data points");
  const long double T = sumy * sumy - n * sumyq, M = sumx * sumx - n * sumxq;
  const long double S = n * sumxy - sumx * sumy;
  const long double U = T * M - S * S;
  // U vanishes when the points lie on a straight line.
  if (U == 0) throw EQuorMath2Error("CalcCircleFit: radius is infinite");
  const long double q = sumxq + sumyq;
  const long double b = q * sumy - n * (sumx2y + sumy3);
  const long double c = q * sumx - n * (sumxy2 + sumx3);
  const long double ldx = (S * b + T * c) / 2 / U, ldy = (S * c + M * b) / 2 / U;
  dx = static_cast<double>(ldx);
  dy = static_cast<double>(ldy);
  // The squared radius is the mean squared distance of the points from the centre, expanded so
  // that the sums suffice.
  const long double rr = (q - 2 * (sumx * ldx + sumy * ldy) + (ldx * ldx + ldy * ldy) * n) / n;
  r = static_cast<double>(std::sqrt(std::fabs(rr)));
}

// Expects the observed value as x and the fitted one as y of each pair. For (1,1.5), (2,2),
// (3,2.5) with one variable and a constant, a = 2, SSE = SSR = 0.5 and dfres = 1, so F = 1.
void TCurveFit::CalcAnovaReg(int NumVars, bool IncludeConst, int& dfreg, int& dfres,
                             int& dftotal, double& SSE, double& SSR, double& SST, double& MSE,
                             double& MSR, double& F) const {
  const long double n = FNumData;
  dfreg = NumVars;
  long double a = 0;
  if (IncludeConst) {
    dftotal = FNumData - 1;
    a = FNumData > 0 ? sumx / n : 0;
  } else {
    dftotal = FNumData;
  }
  dfres = dftotal - dfreg;
  SSE = static_cast<double>(SumDiffq);
  SSR = static_cast<double>(sumyq - 2 * a * sumy + n * a * a);
  SST = static_cast<double>(sumxq - 2 * a * sumx + n * a * a);
  // Without degrees of freedom there is no mean square to speak of.
  MSE = dfres > 0 ? SSE / dfres : 0;
  MSR = dfreg > 0 ? SSR / dfreg : 0;
  // With no residual mean square the ratio would be infinite, so a fixed large number is returned
  // instead.
  F = MSR == 0 ? 0 : (MSE != 0 ? MSR / MSE : 1e10);
}

}  // namespace quor
