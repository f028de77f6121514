// Smoothing and filtering of signals in TVector objects: window routines (moving average,
// median, triangular and Savitzky-Golay), convolution, windowed-sinc kernels and the recursive
// Chebyshev filter run forward and backward.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "math/Quor_math2.h"

namespace quor {

namespace {

// The window routines hand a per-centre formula to one shared runner, which checks the arguments,
// computes into a buffer and stores the results from element 1 of the destination. The kernel
// functions build every response from a single low-pass design by inverting and adding, for use
// with the general kernel filter. The recursive filter takes two steps: the coefficients are
// designed first, then passed with their separate a0 to the routine that runs them. Invalid
// arguments detected by the checks end in an EQuorMath2Error.
[[noreturn]] void Fail(const std::string& Text) { throw EQuorMath2Error(Text); }

// Takes limits in either order and beyond the data: with 10 elements, 15 and 0 become 10 and 1 and
// are swapped to 1..10. An empty vector gives 0..0, which the length checks of the window routines
// then refuse.
void ClampRange(const TVector* Src, int& Low, int& High) {
  const int n = Src->NrOfElem();
  auto clamp = [n](int& x) { x = std::min(std::max(x, 1), n); };
  clamp(Low);
  clamp(High);
  if (Low > High) std::swap(Low, High);
}

// The texts and window limits of one window routine.
struct TWindowTexts {
  const char* name;
  const char* range;     // what the range is "for"
  const char* rangeOf;   // what it is shorter than "the length of"
  const char* length;    // whose length is out of range or even
  int minLen, maxLen;
};

constexpr TWindowTexts kAveraging(const char* Name) {
  return {Name, "smoothing", "smoothing windows", "smoothing window", 3, INT_MAX};
}
constexpr TWindowTexts kPolynomial(const char* Name, const char* Range = "smoothing") {
  return {Name, Range, "polynomial", "polynomial", 5, 25};
}

// Validates, then stores Value(e) for every centre e at Dest element e - Low + 1, fills the
// edges with the nearest computed value and raises Dest's change event once.
void RunWindow(const TWindowTexts& T, const TVector* Src, int Low, int High, TVector* Dest,
               int L, const std::function<double(int)>& Value) {
  const std::string name = T.name;
  if (Src == nullptr || Dest == nullptr)
    Fail(name + ": either SourceVec or DestVec is undefined");
  ClampRange(Src, Low, High);
  // The range must hold at least L + 1 elements, which guarantees at least one centre whose whole
  // window lies inside it.
  if (High - Low < L)
    Fail(name + ": specified range for " + T.range + " is smaller than the length of the " +
         T.rangeOf);
  if (L < T.minLen || L > T.maxLen) Fail(name + ": length of " + T.length + " is out of range");
  if (L % 2 == 0) Fail(name + ": length of " + T.length + " must be odd");
  const int h = L / 2, m = High - Low + 1;
  // Nothing is stored in Dest until every value has been computed, so Source and Dest may be the
  // same vector.
  std::vector<double> out(static_cast<size_t>(m) + 1, 0.0);
  for (int e = Low + h; e <= High - h; ++e) out[static_cast<size_t>(e - Low + 1)] = Value(e);
  for (int i = 1; i <= h; ++i) {
    out[static_cast<size_t>(i)] = out[static_cast<size_t>(h + 1)];
    out[static_cast<size_t>(m - h + i)] = out[static_cast<size_t>(m - h)];
  }
  const TNotifyEvent saved = Dest->OnChange;
  // The handler is detached during the loop so that it does not run once per element.
  Dest->OnChange = nullptr;
  for (int i = 1; i <= m; ++i) Dest->SetVal(i, out[static_cast<size_t>(i)]);
  Dest->OnChange = saved;
  Dest->Changed();
}

// Sum over j = -h..h of Weight(j) * x[e + j].
double Weighted(const TVector* x, int e, int h, const std::function<double(int)>& Weight) {
  double s = 0;
  for (int j = -h; j <= h; ++j) s += Weight(j) * x->GetVal(e + j);
  return s;
}

double SumPow(int h, int p) {
  double s = 0;
  for (int j = -h; j <= h; ++j) s += std::pow(j, p);
  return s;
}

// f is a fraction of the sampling rate and is limited to 0..0.5, n to at least 1. Window type 1 is
// the Hamming window, 2 the Blackman window; other values leave the kernel unweighted.
TDoubleArray SincLowPass(int n, double f, int WindowType) {
  f = std::clamp(f, 0.0, 0.5);
  n = std::max(n, 1);
  const int c = n / 2 + 1;
  const double twoPi = 2 * std::numbers::pi;
  TDoubleArray k(static_cast<size_t>(n));
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    // The centre takes the limit of sin(x * d) / d for d = 0, which the general formula could not
    // compute.
    double v = i == c ? twoPi * f : std::sin(twoPi * f * (i - c)) / (i - c);
    const double a = twoPi * i / (n + 1);
    if (WindowType == 1) v *= 0.54 - 0.46 * std::cos(a);
    if (WindowType == 2) v *= 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
    k[static_cast<size_t>(i) - 1] = v;
    sum += v;
  }
  // Scaling the sum to 1 lets a constant signal pass unchanged. A cutoff of 0 makes all values
  // zero, and they are left that way.
  if (sum != 0)
    for (double& v : k) v /= sum;
  return k;
}

// Negates every value and adds 1 at the centre.
void Invert(TDoubleArray& k) {
  for (double& v : k) v = -v;
  k[k.size() / 2] += 1;
}

TDoubleArray SincHighPass(int n, double f, int WindowType) {
  TDoubleArray k = SincLowPass(n, f, WindowType);
  Invert(k);
  return k;
}

// Adds a low-pass at the lower cutoff to a high-pass at the upper one, whichever way round they
// are given. Both have the same length, so they can be added element by element.
TDoubleArray SincBandStop(int n, double f1, double f2, int WindowType) {
  TDoubleArray k = SincLowPass(n, std::min(f1, f2), WindowType);
  const TDoubleArray hp = SincHighPass(n, std::max(f1, f2), WindowType);
  for (size_t i = 0; i < k.size(); ++i) k[i] += hp[i];
  return k;
}

void ToVector(const TDoubleArray& k, TVector* V) {
  V->Resize(static_cast<int>(k.size()));
  for (size_t i = 0; i < k.size(); ++i) V->SetVal(static_cast<int>(i) + 1, k[i]);
}

// One pole pair of the Chebyshev design as the biquad a0, a1, a2, b1, b2.
void ChebPolePair(int p, int q, bool HighPass, double fc, double PR, double (&c)[5]) {
  const double pi = std::numbers::pi;
  double rp = -std::cos(pi / (2 * p) + (q - 1) * pi / p);
  double ip = std::sin(pi / (2 * p) + (q - 1) * pi / p);
  // Zero ripple keeps the poles on the unit circle, a Butterworth filter. The branch must be
  // skipped then, because es would be 0 and is divided by.
  if (PR != 0) {
    const double es = std::sqrt(std::pow(100 / (100 - PR), 2) - 1);
    const double vx = std::log(1 / es + std::sqrt(1 / (es * es) + 1)) / p;
    // The root needs es to be at most 1. A ripple of 29 gives about 0.99, while 30 would exceed 1,
    // which is why the caller stops at 29.
    const double kx = std::cosh(std::log(1 / es + std::sqrt(1 / (es * es) - 1)) / p);
    rp = rp * std::sinh(vx) / kx;
    ip = ip * std::cosh(vx) / kx;
  }
  // Bilinear transform of the pole pair into a digital low-pass at a fixed frequency of one radian
  // per sample.
  const double t = 2 * std::tan(0.5), m = rp * rp + ip * ip;
  double d = 4 - 4 * rp * t + m * t * t;
  const double x0 = t * t / d, x1 = 2 * t * t / d, x2 = t * t / d;
  const double y1 = (8 - 2 * m * t * t) / d, y2 = (-4 - 4 * rp * t - m * t * t) / d;
  const double w = 2 * pi * fc;
  // The fixed prototype is moved to the wanted cutoff by substituting for the delay term. The
  // high-pass form also needs the signs of the odd coefficients reversed, which happens at the
  // end.
  const double k = HighPass ? -std::cos(w / 2 + 0.5) / std::cos(w / 2 - 0.5)
                            : std::sin(0.5 - w / 2) / std::sin(0.5 + w / 2);
  d = 1 + y1 * k - y2 * k * k;
  c[0] = (x0 - x1 * k + x2 * k * k) / d;
  c[1] = (-2 * x0 * k + x1 + x1 * k * k - 2 * x2 * k) / d;
  c[2] = (x0 * k * k - x1 * k + x2) / d;
  c[3] = (2 * k + y1 + y1 * k * k - 2 * y2 * k) / d;
  c[4] = (-k * k - y1 * k + y2) / d;
  if (HighPass) {
    c[1] = -c[1];
    c[3] = -c[3];
  }
}

}  // namespace

void MovingAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                         int WinLeng) {
  const int h = WinLeng / 2;
  RunWindow(kAveraging("MovingAverageSmooth"), SourceVec, LowElem, HighElem, DestVec, WinLeng,
            [&](int e) { return Weighted(SourceVec, e, h, [](int) { return 1.0; }) / WinLeng; });
}

void MovingMedianSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        int WinLeng) {
  const int h = WinLeng / 2;
  TVector scratch(nullptr);
  // The neighbours are gathered in no particular order, since the median does not depend on it.
  // One scratch vector serves all centres.
  RunWindow(kAveraging("MovingMedianSmooth"), SourceVec, LowElem, HighElem, DestVec, WinLeng,
            [&](int e) {
              // Sized only once the window passed the range checks, which bound it by the data.
              if (scratch.NrOfElem() != WinLeng) scratch.Resize(WinLeng);
              scratch.SetVal(1, SourceVec->GetVal(e));
              for (int j = 1; j <= h; ++j) {
                scratch.SetVal(2 * j, SourceVec->GetVal(e + j));
                scratch.SetVal(2 * j + 1, SourceVec->GetVal(e - j));
              }
              double q1, q2, q3;
              scratch.Quartiles(1, WinLeng, q1, q2, q3);
              return q2;
            });
}

void WeightedAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem,
                           TVector* DestVec, int WinLeng) {
  const int h = WinLeng / 2;
  // The weights h + 1 - |j| add up to (h + 1)^2, and WinLeng + 1 is 2 * (h + 1). For length 5 they
  // are 1, 2, 3, 2, 1 with sum 9, and norm is 4 / 36.
  const double norm = 4.0 / ((WinLeng + 1.0) * (WinLeng + 1.0));
  RunWindow(kAveraging("WeightedAverageSmooth"), SourceVec, LowElem, HighElem, DestVec, WinLeng,
            [&](int e) {
              return norm * Weighted(SourceVec, e, h, [h](int j) { return h + 1.0 - std::abs(j); });
            });
}

void PolynomialSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                      int PolyLeng) {
  // The integer division is intended: h is the whole number of neighbours per side, kept as double
  // for the formula below.
  const double h = PolyLeng / 2;
  const double N = PolyLeng * (4 * h * h + 4 * h - 3) / 3;
  RunWindow(kPolynomial("PolynomialSmooth"), SourceVec, LowElem, HighElem, DestVec, PolyLeng,
            [&](int e) {
              return Weighted(SourceVec, e, PolyLeng / 2, [h, N](int j) {
                // Weights of a least-squares parabola taken at its centre. For length 5, h = 2 and
                // N = 35, giving -3, 12, 17, 12, -3 over 35.
                return (3 * h * h + 3 * h - 1 - 5.0 * j * j) / N;
              });
            });
}

void FirstDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                int PolyLeng) {
  const int h = PolyLeng / 2;
  const double s2 = SumPow(h, 2);
  RunWindow(kPolynomial("FirstDeriv", "calculation"), SourceVec, LowElem, HighElem, DestVec,
            PolyLeng, [&](int e) {
              // Slope of the least-squares fit at the centre, per element step. For length 5 the
              // weights are -2..2 over 10; dividing by the real spacing is left to the caller.
              return Weighted(SourceVec, e, h, [](int j) { return static_cast<double>(j); }) / s2;
            });
}

void SecondDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                 int PolyLeng) {
  const int h = PolyLeng / 2;
  const double L = PolyLeng, s2 = SumPow(h, 2), s4 = SumPow(h, 4);
  RunWindow(kPolynomial("SecondDeriv"), SourceVec, LowElem, HighElem, DestVec, PolyLeng,
            [&](int e) {
              return Weighted(SourceVec, e, h, [&](int j) {
                // Twice the square coefficient of the fitted parabola. For length 5, s2 = 10 and
                // s4 = 34, so the weights are 2, -1, -2, -1, 2 over 7; applied to j * j they give
                // 2. The result is per squared element step.
                return 2 * (L * j * j - s2) / (L * s4 - s2 * s2);
              });
            });
}

// Unlike the window routines it computes a value for every element of the range and accepts
// kernels of even length. The kernel is applied without reversal, which makes no difference for
// symmetric ones.
void MovingKernelFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        const TVector* FilterKernel) {
  if (SourceVec == nullptr || DestVec == nullptr || FilterKernel == nullptr)
    Fail("MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined");
  ClampRange(SourceVec, LowElem, HighElem);
  const int K = FilterKernel->NrOfElem(), k = K / 2;
  if (HighElem - LowElem < K)
    Fail("MovingKernelfilter: specified range for smoothing is smaller than the length of the "
         "kernel");
  std::vector<double> out(static_cast<size_t>(HighElem - LowElem) + 1);
  for (int b = LowElem; b <= HighElem; ++b) {
    double s = 0;
    // Positions outside the range repeat its first or last element. With K = 3 and b = LowElem,
    // the first two kernel values both meet the element at LowElem.
    for (int i = 1; i <= K; ++i)
      s += SourceVec->GetVal(std::clamp(b + i - 1 - k, LowElem, HighElem)) *
           FilterKernel->GetVal(i);
    out[static_cast<size_t>(b - LowElem)] = s;
  }
  const TNotifyEvent saved = DestVec->OnChange;
  DestVec->OnChange = nullptr;
  // The destination takes the length of the whole source, while the results fill it from element 1
  // for the length of the range. The source has been read completely by now, so it may be the
  // destination itself.
  DestVec->Resize(SourceVec->NrOfElem());
  for (size_t i = 0; i < out.size(); ++i) DestVec->SetVal(static_cast<int>(i) + 1, out[i]);
  DestVec->OnChange = saved;
  DestVec->Changed();
}

void CalcSincLPKernel(int NumPoints, double Cutoff, int WindowType, TVector* Kernel) {
  ToVector(SincLowPass(NumPoints, Cutoff, WindowType), Kernel);
}
void CalcSincLPKernel(int NumPoints, double Cutoff, int WindowType, TDoubleArray& Kernel) {
  Kernel = SincLowPass(NumPoints, Cutoff, WindowType);
}
void CalcSincHPKernel(int NumPoints, double Cutoff, int WindowType, TVector* Kernel) {
  ToVector(SincHighPass(NumPoints, Cutoff, WindowType), Kernel);
}
// Returns the 0-based index of the kernel's centre element.
int CalcSincHPKernel(int NumPoints, double Cutoff, int WindowType, TDoubleArray& Kernel) {
  Kernel = SincHighPass(NumPoints, Cutoff, WindowType);
  return static_cast<int>(Kernel.size()) / 2;
}
void CalcSincBSKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TVector* Kernel) {
  ToVector(SincBandStop(NumPoints, Cutoff1, Cutoff2, WindowType), Kernel);
}
void CalcSincBSKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TDoubleArray& Kernel) {
  Kernel = SincBandStop(NumPoints, Cutoff1, Cutoff2, WindowType);
}
// A band-pass is the inverted band-stop: what that one lets through is removed, and the reverse.
void CalcSincBPKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TVector* Kernel) {
  TDoubleArray k = SincBandStop(NumPoints, Cutoff1, Cutoff2, WindowType);
  Invert(k);
  ToVector(k, Kernel);
}
int CalcSincBPKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                     TDoubleArray& Kernel) {
  Kernel = SincBandStop(NumPoints, Cutoff1, Cutoff2, WindowType);
  Invert(Kernel);
  return static_cast<int>(Kernel.size()) / 2;
}

void CalcChebFilterCoeffs(int NPoles, bool HighPass, double Cutoff, double Ripple, double& a0,
                          TMatrix* Coeffs) {
  if (NPoles % 2 != 0) Fail("CalcChebFilterCoeffs: NPoles must be even");
  // The cascade holds 22 coefficients: 20 poles at the most.
  if (NPoles < 2 || NPoles > 20) Fail("CalcChebFilterCoeffs: NPoles must be within 2..20");
  // Written as a negated range test so that a NaN is refused too, here and for the cutoff.
  if (!(Ripple >= 0 && Ripple <= 29)) Fail("CalcChebFilterCoeffs: invalid Ripple value");
  if (!(Cutoff >= 0 && Cutoff <= 0.5)) Fail("CalcChebFilterCoeffs: invalid cutoff frequency");
  // A low-pass passing nothing or a high-pass passing nothing has no finite gain to normalise.
  if ((!HighPass && Cutoff == 0) || (HighPass && Cutoff == 0.5))
    Fail("CalcChebFilterCoeffs: invalid cutoff frequency");
  // Polynomials in the delay, stored two places up so that the reads at i - 1 and i - 2 stay
  // inside the arrays. Starting both at 1 makes the first pole pair simply copy itself in.
  double A[23] = {}, B[23] = {};
  A[2] = B[2] = 1;
  for (int q = 1; q <= NPoles / 2; ++q) {
    double c[5];
    ChebPolePair(NPoles, q, HighPass, Cutoff, Ripple, c);
    double TA[23], TB[23];
    std::copy(A, A + 23, TA);
    std::copy(B, B + 23, TB);
    // Multiplies in one pole pair, raising the degree by two. Ten pairs reach degree 20, which is
    // index 22 and the end of the arrays.
    for (int i = 2; i <= 22; ++i) {
      A[i] = c[0] * TA[i] + c[1] * TA[i - 1] + c[2] * TA[i - 2];
      B[i] = TB[i] - c[3] * TB[i - 1] - c[4] * TB[i - 2];
    }
  }
  // Drops the leading 1 of the denominator. The loop below moves both sets down to index 0 and
  // negates B, so that the filter can add the feedback terms.
  B[2] = 0;
  for (int i = 0; i <= 20; ++i) {
    A[i] = A[i + 2];
    B[i] = -B[i + 2];
  }
  double sa = 0, sb = 0;
  for (int i = 0; i <= 20; ++i) {
    // Measures the gain where the filter should pass fully: at constant input for a low-pass, at
    // the alternating signal +1, -1 for a high-pass. Dividing A by it makes that gain 1.
    const double s = HighPass && i % 2 == 1 ? -1 : 1;
    sa += A[i] * s;
    sb += B[i] * s;
  }
  const double gain = sa / (1 - sb);
  for (int i = 0; i <= 20; ++i) A[i] /= gain;
  a0 = A[0];
  // Column 1 holds the input coefficients and column 2 the feedback ones, row r for a delay of r.
  // ChebychevFilter takes the number of poles from the rows.
  Coeffs->Resize(2, NPoles);
  for (int r = 1; r <= NPoles; ++r) {
    Coeffs->SetVal(1, r, A[r]);
    Coeffs->SetVal(2, r, B[r]);
  }
}

// The work sequences cover every position of both passes, whatever the range's start.
void ChebychevFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                     double a0, const TMatrix* Coeffs) {
  ClampRange(SourceVec, LowElem, HighElem);
  // Element i of the source sits at work index i + s. With 4 poles s = 5, so element 1 is at 6,
  // and for HighElem = 100 the work runs to 110, leaving s positions after the range for the
  // filter to run out.
  const int p = Coeffs->NrOfRows(), s = p + 1, last = 2 * s + HighElem;
  std::vector<double> a(static_cast<size_t>(p) + 1), b(static_cast<size_t>(p) + 1);
  for (int k = 1; k <= p; ++k) {
    a[static_cast<size_t>(k)] = Coeffs->GetVal(1, k);
    b[static_cast<size_t>(k)] = Coeffs->GetVal(2, k);
  }
  // Index E of F and G, with p zeros on either side for the reads beyond the ends.
  std::vector<double> F(static_cast<size_t>(last + 2 * p + 2), 0.0), G(F.size(), 0.0);
  auto at = [p](int E) { return static_cast<size_t>(E + p); };
  for (int E = 1; E <= last; ++E) {
    // E - s reaches below element 1 and up to s places past HighElem, so this relies on what
    // GetVal returns for positions outside the vector.
    double v = a0 * SourceVec->GetVal(E - s);
    for (int k = 1; k <= p; ++k)
      v += a[static_cast<size_t>(k)] * SourceVec->GetVal(E - k - s) +
           b[static_cast<size_t>(k)] * F[at(E - k)];
    F[at(E)] = v;
  }
  // Runs downwards because each G depends on the p values after it, which must be ready first.
  for (int E = last; E >= 1; --E) {
    double v = a0 * F[at(E)];
    for (int k = 1; k <= p; ++k)
      v += a[static_cast<size_t>(k)] * F[at(E + k)] + b[static_cast<size_t>(k)] * G[at(E + k)];
    G[at(E)] = v;
  }
  for (int i = LowElem; i <= HighElem; ++i) DestVec->SetVal(i, G[at(i + s)]);
}

}  // namespace quor
