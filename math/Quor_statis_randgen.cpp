// TRandGen: random numbers following a tabulated density, drawn by rejection sampling against
// the table's linear interpolation, with the built-in shapes that fill the table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "base/Quor_univconst.h"
#include "math/Quor_math1.h"
#include "math/Quor_statis.h"
#include "math/internal/Quor_kernels.h"
#include "platform/core/Random.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// two or three numbers: a cell, a position in it and, unless the interpolated entry reaches 1,
// an acceptance number. Numbers further on are computed straight from the seed with the
// multipliers and increments of several steps, so the attempts need not wait for each other;
// the sequence is the one Random and Random(n) give.
constexpr uint32_t kA1 = 134775813u, kC1 = 1u;
constexpr int kMaxAttempts = 100001;
constexpr double kTwoPow32 = 4294967296.0;

// The numbers of 8 attempts ahead, as if each took three: number m (0..2) of attempt j is
// Mul[m][j] * s + Add[m][j] for the seed s before them; Mul24 and Add24 step over all 24.
struct TSteps {
  uint32_t Mul[3][8], Add[3][8];
  uint32_t Mul24, Add24;
};

constexpr TSteps MakeSteps() {
  TSteps t{};
  uint32_t m = 1, a = 0;
  for (int k = 0; k < 24; ++k) {
    m *= kA1;
    a = a * kA1 + kC1;
    t.Mul[k % 3][k / 3] = m;
    t.Add[k % 3][k / 3] = a;
  }
  t.Mul24 = m;
  t.Add24 = a;
  return t;
}

constexpr TSteps kSteps = MakeSteps();

// The interpolated entry of cell c (1-based) at position r; the last cell falls to 0.
double Entry(const double* e, int res, int c, double r) {
  return c < res ? e[c - 1] + (e[c] - e[c - 1]) * r : e[c - 1] * (1 - r);
}

int CellOf(uint32_t u, int res) {
  return static_cast<int>((uint64_t{u} * static_cast<uint32_t>(res)) >> 32) + 1;
}

// One attempt after another.
void DrawPlain(const double* e, int res, uint32_t& s, int& c, double& r) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const uint32_t s1 = s * kSteps.Mul[0][0] + kSteps.Add[0][0];
    const uint32_t s2 = s * kSteps.Mul[1][0] + kSteps.Add[1][0];
    const uint32_t s3 = s * kSteps.Mul[2][0] + kSteps.Add[2][0];
    c = CellOf(s1, res);
    r = s2 / kTwoPow32;
    const double y = Entry(e, res, c, r);
    // An entry reaching 1 accepts without drawing the third number.
    const bool sure = y >= 1;
    s = sure ? s2 : s3;
    if (sure | (s3 / kTwoPow32 < y)) return;
  }
}

}  // namespace

namespace detail {

// Draws made ahead: the position c - 1 + r of each and the seed it leaves behind, from Next on.
// The batches grow while each draw finds the seed its predecessor left, and start again from
// one draw when it does not, so that a caller mixing other uses of the generator loses little.
struct TRandGenBatch {
  static constexpr int kFirst = 1, kMax = 1024, kSlack = 8;  // a group may give 8 past the goal
  double Pos[kMax + kSlack];
  uint32_t Seed[kMax + kSlack];
  int Next = 0, Count = 0, Size = kFirst;
  uint32_t Expect = 0;  // the seed the last draw handed out left
};

}  // namespace detail

namespace {

#if defined(__x86_64__)

#define QUOR_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Number m of each of the 8 attempts from seed s.
QUOR_AVX2 __m256i NumbersAvx2(__m256i seed, int m) {
  const __m256i mul = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kSteps.Mul[m]));
  const __m256i add = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kSteps.Add[m]));
  return _mm256_add_epi32(_mm256_mullo_epi32(seed, mul), add);
}

// Four numbers (lanes 4h..4h+3 of u) divided by 2^32, through the signed conversion: exact.
QUOR_AVX2 __m256d UnitAvx2(__m256i u, int h) {
  const __m128i x = h == 0 ? _mm256_castsi256_si128(u) : _mm256_extracti128_si256(u, 1);
  const __m256d v = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_xor_si128(x, _mm_set1_epi32(INT32_MIN))),
                                  _mm256_set1_pd(2147483648.0));
  return _mm256_mul_pd(v, _mm256_set1_pd(1 / kTwoPow32));
}

// The 8 attempts from seed s, as if each took three numbers. Each lane repeats the plain
// attempt's arithmetic: the cell is (u * res) >> 32, the numbers are exact in double, and the
// entry is interpolated with the same operations.
struct TGroup {
  unsigned Accepted, Sure;  // bit j: attempt j accepts; it does so without its third number
  __m256d Pos[2];           // c - 1 + r of lanes 0..3 and 4..7
  __m256i Second, Third;    // the seed after each attempt's second and third number
};

QUOR_AVX2 TGroup AttemptsAvx2(const double* e, int res, uint32_t s) {
  TGroup g;
  const __m256i seed = _mm256_set1_epi32(static_cast<int>(s));
  const __m256i first = NumbersAvx2(seed, 0);
  g.Second = NumbersAvx2(seed, 1);
  g.Third = NumbersAvx2(seed, 2);
  // The cells, (u * res) >> 32, from the 64-bit products of the even and of the odd lanes.
  const __m256i resI = _mm256_set1_epi64x(res);
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(first, resI), 32);
  const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(first, 32), resI);
  const __m256i cells = _mm256_blend_epi32(even, odd, 0xAA);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m128i lastCell = _mm_set1_epi32(res - 1);
  g.Accepted = g.Sure = 0;
  // Each cell's entry and the next come in one load; the last cell's pair is the one before it,
  // so that no load reaches past the table.
  alignas(32) int from[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(from),
                     _mm256_min_epi32(cells, _mm256_set1_epi32(res - 2)));
  for (int h = 0; h < 2; ++h) {
    const __m128i cell =
        h == 0 ? _mm256_castsi256_si128(cells) : _mm256_extracti128_si256(cells, 1);
    const __m256d r = UnitAvx2(g.Second, h);
    const int* f = from + 4 * h;
    const __m256d even = _mm256_loadu2_m128d(e + f[2], e + f[0]);
    const __m256d odd = _mm256_loadu2_m128d(e + f[3], e + f[1]);
    const __m256d isLast =
        _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(cell, lastCell)));
    const __m256d e1 = _mm256_unpackhi_pd(even, odd);
    const __m256d e0 = _mm256_blendv_pd(_mm256_unpacklo_pd(even, odd), e1, isLast);
    const __m256d inner = _mm256_add_pd(e0, _mm256_mul_pd(_mm256_sub_pd(e1, e0), r));
    const __m256d last = _mm256_mul_pd(e0, _mm256_sub_pd(one, r));
    const __m256d y = _mm256_blendv_pd(inner, last, isLast);
    const __m256d sure = _mm256_cmp_pd(y, one, _CMP_GE_OQ);
    const __m256d below = _mm256_cmp_pd(UnitAvx2(g.Third, h), y, _CMP_LT_OQ);
    g.Sure |= static_cast<unsigned>(_mm256_movemask_pd(sure)) << (4 * h);
    g.Accepted |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_or_pd(sure, below))) << (4 * h);
    g.Pos[h] = _mm256_add_pd(_mm256_cvtepi32_pd(cell), r);
  }
  return g;
}

// For each set of lanes: the lanes in order, then zeros; as bytes (8 lanes of 32 bits) and as
// pairs of 32-bit halves (4 lanes of 64 bits).
struct TCompress {
  uint8_t Lanes8[256][8];
  uint32_t Lanes4[16][8];
};

constexpr TCompress MakeCompress() {
  TCompress t{};
  for (int m = 0; m < 256; ++m)
    for (int j = 0, k = 0; j < 8; ++j)
      if (m >> j & 1) t.Lanes8[m][k++] = static_cast<uint8_t>(j);
  for (int m = 0; m < 16; ++m)
    for (int j = 0, k = 0; j < 4; ++j)
      if (m >> j & 1) {
        t.Lanes4[m][2 * k] = static_cast<uint32_t>(2 * j);
        t.Lanes4[m][2 * k + 1] = static_cast<uint32_t>(2 * j + 1);
        ++k;
      }
  return t;
}

constexpr TCompress kCompress = MakeCompress();

// Stores the accepted lanes of a group that holds no attempt accepted without its third number
// at pos and seed, one after another; returns how many.
QUOR_AVX2 int StoreAcceptedAvx2(const TGroup& g, double* pos, uint32_t* seed) {
  const __m256i lanes = _mm256_cvtepu8_epi32(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kCompress.Lanes8[g.Accepted])));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(seed),
                      _mm256_permutevar8x32_epi32(g.Third, lanes));
  int n = 0;
  for (int h = 0; h < 2; ++h) {
    const unsigned m = (g.Accepted >> (4 * h)) & 15;
    const __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompress.Lanes4[m]));
    _mm256_storeu_pd(pos + n,
                     _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(g.Pos[h]), pairs)));
    n += __builtin_popcount(m);
  }
  return n;
}

// At least want draws (at most 8 more) from seed s into the batch. Groups of 8 attempts are
// judged at once; the accepted ones of a group are its draws, each attempt having taken three
// numbers. A group with an attempt that took two, or one that may reach the attempt limit, is
// walked lane by lane: the draws restart after an attempt that took two, and after the last
// allowed attempt a draw ends with it, accepted or not.
__attribute__((target("avx2"))) void FillAvx2(const double* e, int res, uint32_t s, int want,
                                              detail::TRandGenBatch& b) {
  int n = 0, run = 0;  // run: attempts rejected since the last draw ended
  while (n < want) {
    const TGroup g = AttemptsAvx2(e, res, s);
    if (g.Sure == 0 && run + 8 < kMaxAttempts) {
      n += StoreAcceptedAvx2(g, b.Pos + n, b.Seed + n);
      run = g.Accepted ? 7 - (31 - __builtin_clz(g.Accepted)) : run + 8;
      s = s * kSteps.Mul24 + kSteps.Add24;
      continue;
    }
    alignas(32) double pos[8];
    alignas(32) uint32_t second[8], third[8];
    _mm256_store_pd(pos, g.Pos[0]);
    _mm256_store_pd(pos + 4, g.Pos[1]);
    _mm256_store_si256(reinterpret_cast<__m256i*>(second), g.Second);
    _mm256_store_si256(reinterpret_cast<__m256i*>(third), g.Third);
    bool restart = false;
    for (int j = 0; j < 8 && !restart; ++j) {
      if (g.Accepted >> j & 1) {
        restart = (g.Sure >> j & 1) != 0;
        b.Pos[n] = pos[j];
        b.Seed[n++] = restart ? second[j] : third[j];
        run = 0;
      } else if (++run == kMaxAttempts) {
        b.Pos[n] = pos[j];
        b.Seed[n++] = third[j];
        run = 0;
      }
    }
    s = restart ? b.Seed[n - 1] : s * kSteps.Mul24 + kSteps.Add24;
  }
  b.Next = 0;
  b.Count = n;
}

#undef QUOR_AVX2

#endif

}  // namespace

// A draw from the batch when the table and the seed are as the batch left them (the table's
// changes all clear FMassKnown); otherwise a new batch, or on the portable path one draw.
double TRandGen::GetRandNum() {
  uint32_t s = static_cast<uint32_t>(RandSeed);
  double pos;
  detail::TRandGenBatch* b = FBatch.get();
  if (FMassKnown > 0 && b != nullptr && s == b->Expect && b->Next < b->Count) {
    pos = b->Pos[b->Next];
    s = b->Expect = b->Seed[b->Next++];
  } else {
    const bool sameTable = FMassKnown != 0;
    if (!TableHasMass()) Error(": the probability table has no positive entry");
#if defined(__x86_64__)
    if (b == nullptr && detail::KernelPath() != detail::TKernelPath::portable) {
      // Without the memory for a batch the draws go one at a time.
      try {
        FBatch = std::make_unique<detail::TRandGenBatch>();
      } catch (const std::bad_alloc&) {
      }
      b = FBatch.get();
    }
    if (b != nullptr && detail::KernelPath() != detail::TKernelPath::portable) {
      if (!sameTable || s != b->Expect) b->Size = detail::TRandGenBatch::kFirst;
      FillAvx2(FDistVec.data(), FResolution, s, b->Size, *b);
      b->Size = std::min(2 * b->Size, detail::TRandGenBatch::kMax);
      pos = b->Pos[0];
      s = b->Expect = b->Seed[0];
      b->Next = 1;
    } else
#endif
    {
      int c;
      double r;
      DrawPlain(FDistVec.data(), FResolution, s, c, r);
      pos = c - 1 + r;
      if (b != nullptr) b->Count = 0;
    }
  }
  RandSeed = static_cast<int32_t>(s);
  return FLowBorder + pos * (FHighBorder - FLowBorder) / FResolution;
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
