// Quick descriptive statistics over stretches of one- and two-dimensional double arrays, and
// the Kahan compensated sum. Index checks keep every read inside the arrays.
#include <cstddef>
#include <cstdint>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/internal/Quor_statcore.h"

namespace quor {

namespace {

bool InRange(int Ix, size_t Count) { return Ix >= 0 && static_cast<size_t>(Ix) < Count; }

// The 2-D bounds hold for the first row; rows visited must be long enough too, or a ragged
// array would be read past a row's end.
bool Valid2DRange(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2) {
  if (Data.empty()) return false;
  const size_t cols = Data[0].size();
  if (!InRange(LowIx1, Data.size()) || !InRange(HighIx1, Data.size()) || !InRange(LowIx2, cols) ||
      !InRange(HighIx2, cols))
    return false;
  for (int i = LowIx1; i <= HighIx1; ++i)
    if (HighIx2 >= LowIx2 && !InRange(HighIx2, Data[static_cast<size_t>(i)].size())) return false;
  return true;
}

// The documented start values of the extremes, kept when nothing beats them.
detail::Extremes StartExtremes() {
  return detail::Extremes(static_cast<double>(uc_MaxDouble), -static_cast<double>(uc_MaxDouble));
}

// A position of the extremes, or 0 where the start value stands.
int IndexOr0(int64_t At) { return At < 0 ? 0 : static_cast<int>(At); }

// Mean and variance by this unit's rule: a single value gets the stand-in variance 1, an empty
// range mean and variance 0.
void StoreMeanVar(const detail::Moments& m, double& Mean, double& Variance) {
  detail::MeanVarResult(m, 0, Mean, Variance);
}

}  // namespace

int MinMaxOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Minimum,
                  double& Maximum, int& MinIx, int& MaxIx) {
  detail::Extremes e = StartExtremes();
  Minimum = e.Min;
  Maximum = e.Max;
  MinIx = 0;
  MaxIx = 0;
  if (!InRange(LowIx, Data.size()) || !InRange(HighIx, Data.size())) return -1;
  if (HighIx >= LowIx)
    e.AddRun(Data.data() + LowIx, static_cast<size_t>(HighIx - LowIx + 1), LowIx);
  Minimum = e.Min;
  Maximum = e.Max;
  MinIx = IndexOr0(e.MinAt);
  MaxIx = IndexOr0(e.MaxAt);
  return 0;
}

// One run per row; the core counts positions along the rows of the range, width to a row.
int MinMaxOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                  double& Minimum, double& Maximum, int& MinIx1, int& MinIx2, int& MaxIx1,
                  int& MaxIx2) {
  detail::Extremes e = StartExtremes();
  Minimum = e.Min;
  Maximum = e.Max;
  MinIx1 = MinIx2 = MaxIx1 = MaxIx2 = 0;
  if (!Valid2DRange(Data, LowIx1, LowIx2, HighIx1, HighIx2)) return -1;
  if (HighIx2 < LowIx2) return 0;
  const int64_t width = HighIx2 - LowIx2 + 1;
  for (int i = LowIx1; i <= HighIx1; ++i)
    e.AddRun(Data[static_cast<size_t>(i)].data() + LowIx2, static_cast<size_t>(width),
             (i - LowIx1) * width);
  Minimum = e.Min;
  Maximum = e.Max;
  if (e.MinAt >= 0) {
    MinIx1 = LowIx1 + static_cast<int>(e.MinAt / width);
    MinIx2 = LowIx2 + static_cast<int>(e.MinAt % width);
  }
  if (e.MaxAt >= 0) {
    MaxIx1 = LowIx1 + static_cast<int>(e.MaxAt / width);
    MaxIx2 = LowIx2 + static_cast<int>(e.MaxAt % width);
  }
  return 0;
}

int MeanVarOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Mean,
                   double& Variance) {
  Mean = 0;
  Variance = 0;
  if (!InRange(LowIx, Data.size()) || !InRange(HighIx, Data.size())) return -1;
  const size_t n = HighIx >= LowIx ? static_cast<size_t>(HighIx - LowIx + 1) : 0;
  StoreMeanVar(detail::SpanMoments(Data.data() + LowIx, n), Mean, Variance);
  return 0;
}

int MeanVarOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                   double& Mean, double& Variance) {
  Mean = 0;
  Variance = 0;
  if (!Valid2DRange(Data, LowIx1, LowIx2, HighIx1, HighIx2)) return -1;
  if (HighIx2 < LowIx2) return 0;
  const size_t width = static_cast<size_t>(HighIx2 - LowIx2 + 1);
  StoreMeanVar(detail::TwoPassMoments([&](auto& acc) {
                 for (int i = LowIx1; i <= HighIx1; ++i)
                   acc.AddRun(Data[static_cast<size_t>(i)].data() + LowIx2, width);
               }),
               Mean, Variance);
  return 0;
}

TKahanSum::TKahanSum(TComponent* AOwner) : TComponent(AOwner) { Reset(); }

TKahanSum::~TKahanSum() = default;

void TKahanSum::Reset() {
  Sum = 0;
  cps = 0;
}

void TKahanSum::Add(double x) {
  const double y = x - cps;
  const double t = Sum + y;
  cps = (t - Sum) - y;
  Sum = t;
}

}  // namespace quor
