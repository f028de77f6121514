// Quick descriptive statistics over stretches of one- and two-dimensional double arrays, and
// the Kahan compensated sum. Index checks keep every read inside the arrays.
#include <cstddef>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"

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

// Sums of deviations from the first value visited: the one-pass formula then keeps its digits
// when the spread is small against the values themselves (raw sums of squares lose them all).
class TMeanVarAccu {
 public:
  void Add(double x) {
    if (n_ == 0) shift_ = x;
    const double d = x - shift_;
    s_ += d;
    q_ += d * d;
    ++n_;
  }

  void Result(double& Mean, double& Variance) const {
    Mean = 0;
    Variance = 0;
    if (n_ == 0) return;
    const auto n = static_cast<double>(n_);
    Mean = shift_ + s_ / n;
    if (n_ < 2) {
      Variance = 1;  // stand-in: a single value has no variance
      return;
    }
    Variance = (q_ - s_ * s_ / n) / (n - 1);
    if (Variance < 0) Variance = 0;
  }

 private:
  double shift_ = 0;
  double s_ = 0;
  double q_ = 0;
  int64_t n_ = 0;
};

void ResetMinMax(double& Minimum, double& Maximum) {
  Minimum = static_cast<double>(uc_MaxDouble);
  Maximum = -static_cast<double>(uc_MaxDouble);
}

}  // namespace

int MinMaxOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Minimum,
                  double& Maximum, int& MinIx, int& MaxIx) {
  ResetMinMax(Minimum, Maximum);
  MinIx = 0;
  MaxIx = 0;
  if (!InRange(LowIx, Data.size()) || !InRange(HighIx, Data.size())) return -1;
  for (int i = LowIx; i <= HighIx; ++i) {
    const double v = Data[static_cast<size_t>(i)];
    if (v < Minimum) {
      Minimum = v;
      MinIx = i;
    }
    if (v > Maximum) {
      Maximum = v;
      MaxIx = i;
    }
  }
  return 0;
}

int MinMaxOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                  double& Minimum, double& Maximum, int& MinIx1, int& MinIx2, int& MaxIx1,
                  int& MaxIx2) {
  ResetMinMax(Minimum, Maximum);
  MinIx1 = MinIx2 = MaxIx1 = MaxIx2 = 0;
  if (!Valid2DRange(Data, LowIx1, LowIx2, HighIx1, HighIx2)) return -1;
  for (int i = LowIx1; i <= HighIx1; ++i) {
    const TDoubleArray& row = Data[static_cast<size_t>(i)];
    for (int j = LowIx2; j <= HighIx2; ++j) {
      const double v = row[static_cast<size_t>(j)];
      if (v < Minimum) {
        Minimum = v;
        MinIx1 = i;
        MinIx2 = j;
      }
      if (v > Maximum) {
        Maximum = v;
        MaxIx1 = i;
        MaxIx2 = j;
      }
    }
  }
  return 0;
}

int MeanVarOfArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Mean,
                   double& Variance) {
  Mean = 0;
  Variance = 0;
  if (!InRange(LowIx, Data.size()) || !InRange(HighIx, Data.size())) return -1;
  TMeanVarAccu accu;
  for (int i = LowIx; i <= HighIx; ++i) accu.Add(Data[static_cast<size_t>(i)]);
  accu.Result(Mean, Variance);
  return 0;
}

int MeanVarOfArray(const TDouble2DArray& Data, int LowIx1, int LowIx2, int HighIx1, int HighIx2,
                   double& Mean, double& Variance) {
  Mean = 0;
  Variance = 0;
  if (!Valid2DRange(Data, LowIx1, LowIx2, HighIx1, HighIx2)) return -1;
  TMeanVarAccu accu;
  for (int i = LowIx1; i <= HighIx1; ++i) {
    const TDoubleArray& row = Data[static_cast<size_t>(i)];
    for (int j = LowIx2; j <= HighIx2; ++j) accu.Add(row[static_cast<size_t>(j)]);
  }
  accu.Result(Mean, Variance);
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
