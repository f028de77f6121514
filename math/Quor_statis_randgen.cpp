// TRandGen: random numbers following a tabulated density, drawn by rejection sampling against
// the table's linear interpolation, with the built-in shapes that fill the table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/Quor_statis.h"
#include "platform/core/Random.h"

namespace quor {

TRandGen::TRandGen(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FDistVec.assign(500, 1.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  FResolution = 500;
}

TRandGen::~TRandGen() = default;

void TRandGen::Error(const std::string& Tail) const {
  throw EQuorStatisError(detail::ComponentMessage(*this, Tail));
}

void TRandGen::SetResolution(int Value) {
  Value = std::clamp(Value, 10, 4000);
  try {
    FDistVec.assign(static_cast<size_t>(Value), 1.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory");
  }
  FResolution = Value;
  FMassKnown = 0;
}

double TRandGen::GetLambda(int ix) const {
  if (ix <= 0) return FLowBorder;
  if (ix > FResolution) return FHighBorder;
  return FLowBorder + (ix - 1) * (FHighBorder - FLowBorder) / FResolution;
}

double TRandGen::GetProbability(int Idx) const {
  return Idx >= 1 && Idx <= FResolution ? FDistVec[static_cast<size_t>(Idx) - 1] : 0.0;
}

void TRandGen::SetProbability(int Idx, double Value) {
  if (Idx < 1 || Idx > FResolution) return;
  FDistVec[static_cast<size_t>(Idx) - 1] = Value <= 1 ? std::max(Value, 0.0) : 1.0;
  FMassKnown = 0;
}

// Without a positive entry no draw could ever be accepted.
bool TRandGen::TableHasMass() {
  if (FMassKnown == 0)
    FMassKnown = std::any_of(FDistVec.begin(), FDistVec.end(), [](double e) { return e > 0; })
                     ? 1
                     : -1;
  return FMassKnown > 0;
}

namespace {

// The platform generator's step is s := s * 134775813 + 1 modulo 2^32 (Random() is the seed
// divided by 2^32, Random(n) its product with n shifted right by 32). An attempt of a draw takes
// two or three numbers; all three are computed at once from the seed before it, with the
// multipliers and increments of one, two and three steps, so that the attempts chain through
// one multiply-add instead of three. The sequence is the one Random and Random(n) give.
constexpr uint32_t kA1 = 134775813u, kC1 = 1u;
constexpr uint32_t kA2 = kA1 * kA1, kC2 = kA1 * kC1 + kC1;
constexpr uint32_t kA3 = kA2 * kA1, kC3 = kA1 * kC2 + kC1;

}  // namespace

double TRandGen::GetRandNum() {
  if (!TableHasMass()) Error(": the probability table has no positive entry");
  const double* e = FDistVec.data();
  const int res = FResolution;
  uint32_t s = static_cast<uint32_t>(RandSeed);
  int c = 1;
  double r = 0;
  for (int attempt = 0; attempt < 100001; ++attempt) {
    const uint32_t s1 = s * kA1 + kC1, s2 = s * kA2 + kC2, s3 = s * kA3 + kC3;
    c = static_cast<int>((uint64_t{s1} * static_cast<uint32_t>(res)) >> 32) + 1;
    r = s2 / 4294967296.0;
    const double y = c < res ? e[c - 1] + (e[c] - e[c - 1]) * r : e[c - 1] * (1 - r);
    // An entry reaching 1 accepts without drawing the third number.
    const bool sure = y >= 1;
    s = sure ? s2 : s3;
    if (sure | (s3 / 4294967296.0 < y)) break;
  }
  RandSeed = static_cast<int32_t>(s);
  return FLowBorder + (c - 1 + r) * (FHighBorder - FLowBorder) / FResolution;
}

// Stores Density at the start of every cell. A density that is undefined there stores 0; an
// infinite one (chi-square with one degree of freedom at 0) stores the value that gives the cell
// its true probability under the linear interpolation, taken from the distribution function.
void TRandGen::FillTable(const std::function<double(double)>& Density,
                         const std::function<double(double)>& Cdf) {
  for (int i = 1; i <= FResolution; ++i) {
    const double v = Density(GetLambda(i));
    FDistVec[static_cast<size_t>(i) - 1] = v >= 0 && std::isfinite(v) ? v : 0.0;
  }
  const double h = (FHighBorder - FLowBorder) / FResolution;
  for (int i = 1; i <= FResolution; ++i) {
    if (!std::isinf(Density(GetLambda(i))) || !Cdf || !(h > 0)) continue;
    const double mass = Cdf(GetLambda(i) + h) - Cdf(GetLambda(i));
    const double next = GetProbability(i + 1);
    FDistVec[static_cast<size_t>(i) - 1] = std::max(i < FResolution ? 2 * mass / h - next
                                                                     : 2 * mass / h, 0.0);
  }
  FMassKnown = 0;
}

void TRandGen::NormalDistri(double m, double s) {
  FillTable([m, s](double x) { return std::exp(-(x - m) * (x - m) / (2 * s * s)); }, nullptr);
}

void TRandGen::tDistri(int df) {
  FillTable([df](double x) { return tDistriDensity(x, df); }, nullptr);
}

void TRandGen::Chi2Distri(int df) {
  FillTable([df](double x) { return x < 0 ? 0.0 : Chi2DistriDensity(x, df); },
            [df](double x) { return x <= 0 ? 0.0 : Chi2DistriIntegral(x, df); });
}

void TRandGen::FDistri(int df1, int df2) {
  FillTable([df1, df2](double x) { return x <= 0 ? 0.0 : FDistriDensity(x, df1, df2); },
            nullptr);
}

void TRandGen::WeibullDistri(double beta, double eta) {
  FillTable([beta, eta](double x) { return WeibullDensity(x, beta, eta); }, nullptr);
}

void TRandGen::UniformDistri() {
  std::fill(FDistVec.begin(), FDistVec.end(), 1.0);
  FMassKnown = 0;
}

void TRandGen::Normalize() {
  double hi = -static_cast<double>(uc_MaxReal), lo = static_cast<double>(uc_MaxReal);
  for (double e : FDistVec) hi = std::max(hi, e), lo = std::min(lo, e);
  if (hi == lo) return;
  for (double& e : FDistVec) e = (e - lo) / (hi - lo);
  FMassKnown = 0;
}

bool TRandGen::Standardize() {
  double hi = -static_cast<double>(uc_MaxReal);
  for (double e : FDistVec) hi = std::max(hi, e);
  if (hi == 0) return false;
  for (double& e : FDistVec) e /= hi;
  FMassKnown = 0;
  return true;
}

int TRandGen::IndexOfLambda(double Lambda) const {
  if (!(Lambda >= FLowBorder)) return 0;
  if (Lambda > FHighBorder) return FResolution + 1;
  return IntNeg((Lambda - FLowBorder) * FResolution / (FHighBorder - FLowBorder)) + 1;
}

}  // namespace quor
