// Kernel estimate of a probability density with a width adapted to the spacing of the data
// around each point.
#include <algorithm>
#include <cmath>

#include "base/Quor_univconst.h"
#include "math/Quor_statis.h"

namespace quor {

namespace {

// The mean gap between neighbours whose upper (walking down) or lower (walking up) member lies
// within Range of x[j]; the walks go outward from j and stop at the ends of the data.
double LocalWidth(const TDoubleArray& x, size_t j, double Range) {
  double g = 0;
  int i = 0;
  for (size_t k = j; k > 0 && std::fabs(x[k] - x[j]) < Range; --k, ++i) g += x[k] - x[k - 1];
  for (size_t k = j; k + 1 < x.size() && std::fabs(x[k] - x[j]) < Range; ++k, ++i)
    g += x[k + 1] - x[k];
  if (i == 0) return Range;
  return g == 0 ? Range / i : g / i;
}

double KernelSum(const TDoubleArray& x, const TDoubleArray& h, double at) {
  long double sum = 0;
  for (size_t j = 0; j < x.size(); ++j) {
    const double z = (at - x[j]) / h[j];
    sum += std::exp(-z * z / 2) / h[j];
  }
  return static_cast<double>(sum * uc_sqrt2pitom1 / static_cast<long double>(x.size()));
}

}  // namespace

void EstimateProbDensity(TVector* Data, TVector* Density, double LowX, double HighX,
                         double Smoothing, double Range, int NumSteps, int& IxMin, int& IxMax,
                         TFeedbackProc Feedback) {
  NumSteps = std::clamp(NumSteps, 10, 10000);
  if (!(Smoothing > 0)) Smoothing = 1;
  const int N = Data->NrOfElem();
  if (N > 0) Data->SortElems(true, 1, N);
  TDoubleArray x(static_cast<size_t>(N)), h(static_cast<size_t>(N));
  for (int j = 1; j <= N; ++j) x[j - 1] = Data->Elem(j);
  const double total = NumSteps + N;
  for (size_t j = 0; j < x.size(); ++j) {
    // A width that is not positive (Range <= 0) falls back to the smoothing itself.
    const double w = Smoothing * LocalWidth(x, j, Range);
    h[j] = w > 0 ? w : Smoothing;
    if (Feedback) Feedback(nullptr, 100.0 * (j + 1) / total, static_cast<double>(j + 1));
  }
  Density->SetNrOfElem(NumSteps + 1);
  IxMin = 1;
  IxMax = 0;
  double lo = 0, hi = 0;
  for (int s = 0; s <= NumSteps; ++s) {
    const double v = N > 0 ? KernelSum(x, h, LowX + s * (HighX - LowX) / NumSteps) : 0.0;
    Density->SetElem(s + 1, v);
    if (s == 0 || v < lo) lo = v, IxMin = s + 1;
    if (v > hi) hi = v, IxMax = s + 1;
    if (Feedback) Feedback(nullptr, 100.0 * (N + s + 1) / total, N + s + 1.0);
  }
}

}  // namespace quor
