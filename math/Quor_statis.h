// Statistics of the numerics library: special functions, distribution functions and quantiles,
// kernel density estimation, outlier, normality, run and rank tests, one-way analysis of
// variance, random numbers of any tabulated distribution and cross-validation of models.
// Stands on math/Quor_vector.h, math/Quor_matrix.h, math/Quor_math1.h and base/Quor_dstruct.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"

namespace quor {

class TBitFld;

QUOR_DECLARE_EXCEPTION(EQuorStatisError, EQuorError);

// =============================================================================================
// Special functions and distributions (Quor_statis_distrib.cpp)
//
// The body of each distribution is computed in double precision with an estimate of its rounding
// error, and in extended precision where that estimate or a cancellation calls for it; the
// iterations run to the precision of a double, so the results are accurate to a few units in the last place in the body of each
// distribution and keep their relative accuracy far out in the tails. Shape parameters beyond
// 1e5 (up to 1e20 and more) take expansions for large arguments instead of the slow series, so
// every distribution function stays within [0, 1] and about 1e-11 of the true value.

double LnGamma(double x);                 // ln Gamma(x); 0 for x <= 0
// C(n, k) rounded to the nearest integer; 0 when n < 0, k < 0 or n < k. Formed in 64 bits, so
// values beyond the 32-bit range are exact; beyond the 64-bit range the result saturates.
int64_t BinomCoeff(int n, int k);
double LnBinomCoeff(int n, int k);        // ln C(n, k); -1 when n < 0, k < 0 or n < k
double LnBeta(double a, double b);        // ln B(a, b); 0 when a < 0 or b < 0
double IncompleteGamma(double x, double a);  // P(a, x); 0 when x <= 0 or a <= 0
// Q(a, x) = 1 - P(a, x), formed directly so that it keeps its digits where P is near 1.
double IncompleteGammaCompl(double x, double a);
// I_x(a, b): 0 for x <= 0, 1 for x >= 1; NaN inside for a <= 0 or b <= 0.
double IncompleteBeta(double x, double a, double b);
double Erf(double x);
double ErfApprox(double x);               // rational approximation, about 1e-7
double nDistriDensity(double x);
double nDistriIntegral(double x);         // Phi(x)
double nDistriQuantile(double p);         // Phi^-1(p); 0 for p <= 0 or p >= 1 (and NaN)
// 0 when x <= 0, beta <= 0 or eta <= 0.
double WeibullDensity(double x, double beta, double eta);
// The probability of k successes in NSample draws from NPop objects of which round(p * NPop)
// are successes; raises EQuorStatisError for p outside 0..1, NPop <= 0 or NSample outside
// 1..NPop.
double HyperGeoDistriDensity(double p, int NPop, int NSample, int k);
double FisherTransform(double r);     // raises EQuorStatisError unless -1 < r < 1
double FisherTransformInv(double z);  // tanh z: tends to +-1 for large |z|
// Half width of the (1 - alpha) confidence interval of a mean; NaN for n <= 0.
double ConfidenceInterval(double alpha, double StdDev, int n);
// Fisher's separation ratio CalcFishQ is the one of math/Quor_math2.h.
// 0, or -1 (an index outside Data), -3 (HighIx < LowIx), -2 (prob outside 0..100); the last
// applicable code wins. Rearranges Data[LowIx..HighIx].
int PercentileOfArray(TDoubleArray& Data, double prob, int LowIx, int HighIx, double& Perc);

// Densities, distribution functions and quantiles of Student's t, chi-square and F, used by
// the tests and the random generator. Out-of-domain arguments give 0 (densities) or NaN.
double tDistriDensity(double t, double df);
double tDistriIntegral(double t, double df);
// Beyond the double range (tiny df far out in a tail) the quantile is -/+ the largest double.
double tDistriQuantile(double p, double df);
double Chi2DistriDensity(double x, double df);
double Chi2DistriIntegral(double x, double df);
double FDistriDensity(double x, double df1, double df2);
double FDistriIntegral(double x, double df1, double df2);

// Kernel density estimate at NumSteps + 1 points from LowX to HighX with a locally adapted
// width per data point. Sorts Data in place; Density gets NumSteps + 1 elements.
void EstimateProbDensity(TVector* Data, TVector* Density, double LowX, double HighX,
                         double Smoothing, double Range, int NumSteps, int& IxMin, int& IxMax,
                         TFeedbackProc Feedback);

// =============================================================================================
// Statistical tests and their critical values (Quor_statis_tests.cpp, tables in
// Quor_statis_tables.cpp)

enum TSignifLevel : uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };
enum TSignifLevelEx : uint8_t {
  Dot001, Dot002, Dot005, Dot010, Dot020, Dot050, Dot100, Dot200, Dot500
};
inline constexpr double SignifLevelValue[5] = {0.20, 0.15, 0.10, 0.05, 0.01};
inline constexpr double NumericSigLevel[9] = {0.001, 0.002, 0.005, 0.01, 0.02,
                                              0.05,  0.1,   0.2,   0.5};

double DeanDixonCriticalValues(int n, TSignifLevelEx Level);  // -1 for n outside 3..100
int DeanDixonTest(const TVector* Data, TSignifLevelEx Level, double& Q);
double GrubbsCriticalValues(int n, double alpha, bool TwoSided);  // -1 for invalid arguments
int GrubbsTest(const TVector* Data, double alpha, double& G);
double KolmogSmir1SampleTestStat(int n, TSignifLevel Level);  // -1 for n <= 0
// P(D >= d), exact after Marsaglia, Tsang and Wang up to n = 10^4 and beyond that by the
// Pelz-Good expansion (good to 1e-7); 1 for d <= 0, -1 for n <= 0.
double KSPValue(int n, double d);
double KSQuantile(int n, TSignifLevel Level);  // -1 for n <= 0
double PerformKSNormalityTest(TVector* Data, bool IsSorted);
double PerformLillieforsTest(TVector* Data, bool IsSorted);
double LillieforsPValue(int n, double D);  // -1 for n < 6
double LillieforsQuantile(int n, double alpha);
// -1 for invalid arguments; 64 bits, since the quantile passes 2^31 from n = 93,100.
int64_t WilcoxonSRQuantile(int n, double alpha, bool TwoSided);
double ExactRunsTest(int u, int v, int r);
bool RunsTest(const TBitFld* Bits, double& p);
// Runs above and below the median; false with p = -1 for fewer than two elements.
bool RunsTestSerial(const TVector* Data, double& p);
// p-value, or -1 (one group), -2 (as many groups as elements), -3 (no variation at all).
double Anova1F(const TVector* Data, const TIntVector* Groups, double& SSBetween,
               double& SSWithin, double& SSTotal, int& DFBetween, int& DFWithin, int& DFTotal,
               double& F);

namespace detail {
// Constant tables: Dean-Dixon Q for n = 3..100, Wilcoxon T for n = 8..100, KS D for n = 1..20.
extern const double DeanDixonTable[98][9];
extern const int WilcoxonTable[93][5];
extern const double KSTable[20][5];
}  // namespace detail

// =============================================================================================
// Random numbers of any distribution (Quor_statis_randgen.cpp)
//
// The distribution is a table of relative probabilities over [LowBorder, HighBorder]; each
// draw is a rejection sample against its linear interpolation, from the process-wide uniform
// generator (Random), which the generator does not seed.

namespace detail {
struct TRandGenBatch;
}  // namespace detail

class TRandGen : public TComponent {
 public:
  explicit TRandGen(TComponent* AOwner);
  ~TRandGen() override;

  double LowBorder() const { return FLowBorder; }
  void SetLowBorder(double Value) { FLowBorder = Value; }
  double HighBorder() const { return FHighBorder; }
  void SetHighBorder(double Value) { FHighBorder = Value; }
  int Resolution() const { return FResolution; }
  void SetResolution(int Value);  // clamped to 10..4000; the table becomes uniform

  // One number; a table without any positive entry raises EQuorStatisError.
  double Random() { return GetRandNum(); }
  double GetRandNum();
  double Lambda(int ix) const { return GetLambda(ix); }
  double GetLambda(int ix) const;
  // Entries 1..Resolution; others read 0 and writes there are ignored. Writes are clamped to
  // 0..1 (NaN becomes 1).
  double Probability(int Idx) const { return GetProbability(Idx); }
  double GetProbability(int Idx) const;
  void SetProbability(int Idx, double Value);

  // The shapes store the density at the start of each cell (0 where it is undefined); where it
  // is infinite (chi-square with one degree of freedom at 0) the entry gets the value that gives
  // the cell its true probability. Standardize brings their maximum to 1.
  void NormalDistri(double m, double s);
  void tDistri(int df);
  void Chi2Distri(int df);
  void FDistri(int df1, int df2);
  void WeibullDistri(double beta, double eta);
  void UniformDistri();
  void Normalize();    // maps the entries linearly onto 0..1
  bool Standardize();  // divides by the maximum; false, changing nothing, when it is 0
  // The cell holding Lambda: 0 below LowBorder, Resolution + 1 above it and at HighBorder.
  int IndexOfLambda(double Lambda) const;

 private:
  void FillTable(const std::function<double(double)>& Density,
                 const std::function<double(double)>& Cdf);
  [[noreturn]] void Error(const std::string& Tail) const;
  bool TableHasMass();

  double FLowBorder = 0;
  double FHighBorder = 0;
  int FResolution = 0;
  TDoubleArray FDistVec;
  int FMassKnown = 0;  // 0 unknown, 1 some entry is positive, -1 none is
  // Draws made ahead from the seed the last draw left; void once the table or the seed changes.
  std::unique_ptr<detail::TRandGenBatch> FBatch;
};

// =============================================================================================
// Cross-validation of models (Quor_statis_crossval.cpp)

using TOnModelCreateRequestEvent = std::function<void(TObject* Sender, int PercentDone,
                                                      const TIntArray& ObjectList, bool& Success)>;
using TOnModelApplyRequestEvent =
    std::function<void(TObject* Sender, int PercentDone, const TDoubleArray& Predictors,
                       TDoubleArray& Response)>;

class TCrossValidator : public TComponent {
 public:
  explicit TCrossValidator(TComponent* AOwner);
  ~TCrossValidator() override;

  TMatrix* XMat() const { return FXMat; }
  void SetXMat(TMatrix* Value) { FXMat = Value; }
  TMatrix* YMat() const { return FYMat; }
  void SetYMat(TMatrix* Value) { FYMat = Value; }
  int SizeTestSet() const { return FTestSize; }
  void SetSizeTestSet(int Value) { SetTestSize(Value); }
  void SetTestSize(int Value);
  bool IsExecuting() const { return FIsRunning; }

  double RMSEP(int ix) const { return GetRMSEP(ix); }
  double GetRMSEP(int ix) const;
  double TPRate(int ix) const { return GetTPRate(ix); }
  double GetTPRate(int ix) const;
  double FPRate(int ix) const { return GetFPRate(ix); }
  double GetFPRate(int ix) const;
  // The raw per-column results (1-based columns).
  const TVector* Press() const { return FPress; }
  const TVector* TPCnt() const { return FTPCnt; }
  const TVector* FPCnt() const { return FFPCnt; }
  const TVector* TNCnt() const { return FTNCnt; }
  const TVector* FNCnt() const { return FFNCnt; }

  // True when it ran to the end, false when aborted, or when the model builder failed on
  // MaxFailedBuilds passes in a row (the results are then -1, as after an abort).
  bool Execute();
  static constexpr int MaxFailedBuilds = 1000;

  TOnModelApplyRequestEvent OnModelApplyRequest;
  TOnModelCreateRequestEvent OnModelCreateRequest;
  TOnCheckAbortEvent OnCheckAbort;

 private:
  void FillResults(double Value);
  void ResizeResults(int n);
  void DrawTestSet(TBitFld* Used, TBitFld* Test, int N) const;
  bool ApplyTestSet(const TIntArray& TestList, int N, int& Done);

  int FTestSize = 2;
  TVector* FPress;
  bool FIsRunning = false;
  TVector* FTPCnt;
  TVector* FFPCnt;
  TVector* FTNCnt;
  TVector* FFNCnt;
  TMatrix* FXMat = nullptr;
  TMatrix* FYMat = nullptr;
};

}  // namespace quor
