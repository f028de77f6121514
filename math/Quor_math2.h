// Numerics on vectors and matrices: curve fitting and bivariate statistics (TCurveFit),
// covariance, eigenvectors, principal components and the pseudo-inverse, cluster analysis and
// nearest neighbours, smoothing and digital filters, polygons, hulls and sphere distances.
// Stands on TVector, TMatrix, TIntMatrix and the plane geometry of Quor_math1.
#pragma once

#include <cstdint>
#include <string>

#include "base/Quor_quorbase.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsTypes.h"

namespace quor {

class TBitmap;

QUOR_DECLARE_EXCEPTION(EQuorMath2Error, EQuorError);
// Errors of formula handling.
QUOR_DECLARE_EXCEPTION(EQuorMathExp, EQuorError);

// Token kinds of formula texts.
enum TOperator : uint8_t {
  opNone, opNumber, opListElem, opAdd, opSubtract, opMultiply, opDivide, opMod, opPower, opGT,
  opGE, opLT, opLE, opEQ, opNE, opOpenParanth, opClosedParanth, opMinusSign, opPlusSign, opSine,
  opCosine, opTangens, opArcSin, opArcCos, opArcTan, opAbs, opSign, opSqrt, opSqr, opRound,
  opNDInt, opNDQuant, opNDDens, opSum, opMean, opVar, opPi, opTrue, opFalse, opExp, opLn, opLg,
  opGauss, opRand, opFrac, opInt, opAnd, opNot, opOr, opXor
};

// =============================================================================================
// Curve fitting and bivariate statistics (Quor_math2_curvefit.cpp, its ASC file
// Quor_math2_curvefit_asc.cpp). Pairs (x, y) are added one at a time; running sums give the
// moments in constant time, the stored pairs serve the rank statistics and the fits.

class TCurveFit : public TComponent {
 public:
  explicit TCurveFit(TComponent* AOwner);
  ~TCurveFit() override;

  void Init();
  // Adds a pair; the result is the new number of pairs.
  int EnterStatValue(double x, double y);
  // Removes pair ix (1-based); the extremes stay as they were.
  void RemoveStatValue(int ix);
  void FlipXY();
  double GetDataX(int ix) const;  // 0 outside 1..NumData
  double GetDataY(int ix) const;

  int NumData() const { return FNumData; }
  double MinX() const { return FMinX; }
  double MaxX() const { return FMaxX; }
  double MinY() const { return FMinY; }
  double MaxY() const { return FMaxY; }
  double MeanX() const;
  double MeanY() const;
  double MeanDiff() const;
  double StdDevX() const;  // 0 with fewer than 3 pairs
  double StdDevY() const;
  double StdDevDiff() const;
  double CorrCoeff() const;
  double SkewnessX() const;
  double SkewnessY() const;
  double KurtosisX() const;
  double KurtosisY() const;
  // Mean direction of the column read as angles in degrees, in 0..360; 0 when undefined.
  double MeanAngleX() const;
  double MeanAngleY() const;
  double SpearmanRankCorr() const;
  double KruskalGamma();

  void CalcStatistics(int& NumData, double& MeanX, double& MeanY, double& StdevX,
                      double& StdevY, double& MeanDiff, double& StdevDiff, double& rxy) const;
  // y = k * x + d; raises EQuorMath2Error with fewer than 2 pairs or all x equal.
  void CalcLinFit(double& k, double& d, double& FitQual) const;
  // y = k0 + k1 * x + k2 * x^2; raises EQuorMath2Error with fewer than 3 pairs.
  void CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual) const;
  // kArray[j] is the coefficient of x^j, j = 0..nOrder; a shorter array is lengthened. The
  // result is the least-squares solver's.
  bool CalcPolyFit(uint8_t nOrder, TDoubleArray& kArray, double& FitQual, bool& NearSingular);
  // As CalcPolyFit on standardised abscissae; the curve is sum kArray[j] * (x - XShift)^j.
  // XShift = 0 on entry is replaced by the mean of x.
  bool CalcCenteredPolyFit(uint8_t nOrder, TDoubleArray& kArray, double& XShift,
                           double& FitQual, bool& NearSingular);
  // Algebraic least-squares circle; raises EQuorMath2Error with fewer than 3 pairs or an
  // infinite radius.
  void CalcCircleFit(double& r, double& dx, double& dy) const;
  // x observed, y fitted. A mean square whose degrees of freedom are not positive is 0.
  void CalcAnovaReg(int NumVars, bool IncludeConst, int& dfreg, int& dfres, int& dftotal,
                    double& SSE, double& SSR, double& SST, double& MSE, double& MSR,
                    double& F) const;
  // Kendall's tau-b; p receives the two-sided probability of the normal approximation.
  double KendallsTau(double& p);
  bool QuartilesX(double& q1, double& q2, double& q3) const;
  bool QuartilesY(double& q1, double& q2, double& q3) const;

  // Empty on success, else the error text of the failed creation.
  std::string ExportAsASC(const std::string& FName, const std::string& Comment,
                          int Precision) const;
  // 0, or a negative code: -1..-4 header errors, -5 an unreadable row attribute, -6 an
  // unreadable value or a file that ends early, -7 a scale-type block. The pairs replace the
  // object's data only when the whole file was read; otherwise the object stays as it was.
  int ImportASC(const std::string& FName);

 private:
  void AddToSums(double x, double y, int Sign);
  void CalcRankCounts();
  struct TCentredSums;
  TCentredSums CentredSums() const;
  void MeanVarOfColumn(int Col, double& Mean, double& Variance) const;
  double SkewKurtOfColumn(int Col, bool Kurtosis) const;
  double MeanAngle(int Col) const;
  // Solves the polynomial design on t = (x - Shift) / Scale for y - YShift.
  bool SolvePolyDesign(uint8_t nOrder, double Shift, double Scale, double YShift,
                       TDoubleArray& Coeffs, double& FitQual, bool& NearSingular) const;

  long double sumx = 0, sumy = 0;
  long double sumxq = 0, sumyq = 0;
  long double sumDiff = 0, SumDiffq = 0;
  long double sumxy = 0;
  long double sumx2y = 0, sumxy2 = 0;
  long double sumx3 = 0, sumy3 = 0;
  int FNumData = 0;
  double FMinX = 0, FMaxX = 0, FMinY = 0, FMaxY = 0;
  TMatrix* FData;  // owned: column 1 x, column 2 y, row i pair i; rows = capacity
  bool FKendallValid = false;
  int64_t FKendallConcord = 0, FKendallDiscord = 0, FKendallTies1 = 0, FKendallTies2 = 0;
};

// =============================================================================================
// Covariance, eigenvectors, principal components, pseudo-inverse (Quor_math2_multivar.cpp).
// Data matrices hold objects in rows and variables in columns.

// Mode 0 raw cross products, 1 covariance, 2 correlation, 3 squared correlation, 4 mean squared
// differences, each divided by N - 1; other modes give 0. A range 0, 0 means all. False when
// CovMat is smaller than p x p, when fewer than two rows are given, or when aborted.
bool CalcCovar(const TMatrix* InMat, TMatrix* CovMat, int LowCol, int HighCol, int LowRow,
               int HighRow, int Mode);
// Cyclic Jacobi method on a symmetric matrix (the part above the diagonal is read and
// overwritten). The result is stored in the unit, shared by all callers, until the next call.
bool CalcEigVec(TMatrix* SymMat);
// EigenIndex 1..n; ComponentIndex 0 gives the eigenvalue, 1..n the eigenvector's components.
double GetEigenResult(int EigenIndex, int ComponentIndex);
int GetEigenSize();
void RemoveEigenMatrix();
// Eigen decomposition of CalcCovar's matrix, eigenvalues sorted decreasing (and with Normalise
// divided by the sum of their magnitudes); read the result with GetEigenResult.
bool CalcPrincComp(const TMatrix* DataMat, int LowCol, int HighCol, int LowRow, int HighRow,
                   int Mode, bool Normalise = true);
// Moore-Penrose inverse by singular value decomposition; Threshold 0 chooses one from the
// machine precision. OutMat becomes rows x columns of InMat swapped. False, OutMat untouched,
// for a negative or non-finite threshold or an input that is not finite.
bool PseudoInverse(const TMatrix* InMat, TMatrix* OutMat, double Threshold);
// Minimum-norm least-squares solution x of A x = b by singular value decomposition, singular
// values below 1e-14 of the largest left out (NearSingular then true); A is overwritten. Errors,
// when given, receives the standard error of each x for unit variance of b. False, x untouched,
// when the decomposition failed or aborted, b's length is not A's row count, or A or b holds a
// value that is not finite.
bool SvdSolveLeastSquares(TMatrix* A, const TVector* b, TVector* x, TVector* Errors,
                          bool& NearSingular);
double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCovar);
double CalcFishQ(double Mean1, double Mean2, double Spread1, double Spread2);

// =============================================================================================
// Cluster analysis and nearest neighbours (Quor_math2_cluster.cpp).

enum TClusterMethod : uint8_t {
  cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink, cmUpgma
};
inline constexpr const char* ClusterMethodID[] = {
    "single linkage", "complete linkage",   "Ward's method",
    "average linkage", "flexible strategy", "unweighted pair group"};

enum TKnnWMode : uint8_t { kwmGauss, kwmAverage, kwmMedian, kwmLinear, kwmBiQuad };

// Distance of data row ix to the query.
using TCalcDistFunc = double (*)(int ix);

// k-means with centre c starting at row c (seed 0) or at a random row (seed > 0). Clusters are
// renumbered by decreasing size. The result is the within-cluster sum of squares, or -1 when
// stopped through AbortMathProc. The two Integer arguments are accepted and have no effect.
double kMeansClustering(const TMatrix* Data, int Unused1, int Unused2, int NumClusters,
                        TMatrix* Centres, TIntVector* Memberships);
double kMeansClustering(const TMatrix* Data, int Unused1, int Unused2, int NumClusters,
                        int RandomSeed, TMatrix* Centres, TIntVector* Memberships,
                        TIntVector* ClusterSizes);
int kMeansEstimatedSteps(int a, int b, int c);

// Feedback of the hierarchical clustering: (Sender, percent done, ProcStat).
using TClusterFeedback = void (*)(TObject* Sender, double PercentDone, double Progress);

// Agglomerative clustering of the rows. MergeList row s holds the two merged ids and the new
// id n + s; DendroPos is indexed by id 1..2n-1. 0, or -1 when aborted.
int AgglomClustering(TObject* Sender, TMatrix* Data, TDistMode DistMode, TClusterMethod Method,
                     double FlexParam, TIntMatrix* MergeList, TVector* MergeDist,
                     TVector* DendroPos, TClusterFeedback FeedBack,
                     const TOnCalcDistanceEvent& OnCalcDist);

// The k (at most 100) nearest rows of LowRow..HighRow to Query: NNList row i = (row number,
// distance). The list is not resized. Equal distances keep the earlier row first.
void FindNearestNeighbors(int k, const TMatrix* Data, int LowRow, int HighRow,
                          const TVector* Query, TMatrix* NNList, TCalcDistFunc DistFunc);
// Estimate at Query from the k nearest rows (k at most the row count).
void EstimateByKNN(const TMatrix* Data, const TVector* Responses, int k, TKnnWMode WMode,
                   double WidthParam, const TVector* Query, double& Estimate,
                   double& MeanDist);
// Raises EQuorMath2Error for a matrix without rows.
void MeanDistanceKNN(const TMatrix* Data, int k, int LowRow, int HighRow, TVector* Result);
double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Sigma);
double CalcGaussKernelMat(const TVector* Vec, const TMatrix* Data, int Row, double Sigma);

// =============================================================================================
// Smoothing, derivatives and digital filters (Quor_math2_filter.cpp). Ranges are clamped into
// 1..size of the source; the window routines write the range's result to Dest elements 1..m.

void MovingAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                         int WinLeng);
void MovingMedianSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        int WinLeng);
void WeightedAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem,
                           TVector* DestVec, int WinLeng);
void PolynomialSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                      int PolyLeng);
void FirstDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                int PolyLeng);
void SecondDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                 int PolyLeng);
void MovingKernelFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        const TVector* FilterKernel);

// Windowed-sinc kernels; Cutoff as a fraction of the sampling rate (0..0.5). WindowType 1
// Hamming, 2 Blackman, other none. The array forms of the high-pass and band-pass kernels
// return the centre index.
void CalcSincLPKernel(int NumPoints, double Cutoff, int WindowType, TVector* Kernel);
void CalcSincLPKernel(int NumPoints, double Cutoff, int WindowType, TDoubleArray& Kernel);
void CalcSincHPKernel(int NumPoints, double Cutoff, int WindowType, TVector* Kernel);
int CalcSincHPKernel(int NumPoints, double Cutoff, int WindowType, TDoubleArray& Kernel);
void CalcSincBSKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TVector* Kernel);
void CalcSincBSKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TDoubleArray& Kernel);
void CalcSincBPKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                      TVector* Kernel);
int CalcSincBPKernel(int NumPoints, double Cutoff1, double Cutoff2, int WindowType,
                     TDoubleArray& Kernel);

// Recursive Chebyshev filter of NPoles (even, 2..20) poles, Ripple in percent (0 gives a
// Butterworth response); Coeffs row r holds a_r and b_r of y[n] = sum a_k x[n-k] + sum b_k y[n-k].
void CalcChebFilterCoeffs(int NPoles, bool HighPass, double Cutoff, double Ripple, double& a0,
                          TMatrix* Coeffs);
// Runs the recursion forward and backward (zero phase); Dest elements LowElem..HighElem.
void ChebychevFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                     double a0, const TMatrix* Coeffs);

// =============================================================================================
// Polygons, convex hull, sphere distance, image correlation, parentheses
// (Quor_math2_polygon.cpp). A polygon closes implicitly from its last vertex to its first.

enum TImgCompareMode : uint8_t {
  icmRed, icmBlue, icmGreen, icmHue, icmLightness, icmSaturation, icmGrayValues
};

// Points on the border count as outside.
bool PointIsInsidePolygon(double x, double y, const TPDblArray& Polygon);
// Signed area, positive for counter-clockwise vertices (y up).
double PolygonArea(const TPDblArray& Polygon);
double PolygonArea(const TPDblArray& Polygon, int& NumIntersects);
void OuterRectOfPolygon(const TPDblArray& Polygon, double& MinX, double& MinY, double& MaxX,
                        double& MaxY);
// uc_MaxDouble when there is no edge.
double DistanceToPolygon(TPointDouble Point, const TPDblArray& Polygon, bool Closed);
// Strictly left of every edge of a counter-clockwise convex polygon.
bool PointIsInsideHull_demo(double x, double y, const TPDblArray& Hull);
// Hull vertices counter-clockwise; three points or fewer come back as they are.
TPDblArray Convex2DHull(const TPDblArray& Points);
// Angles in degrees.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2,
                             double Long2);
// Correlation of the colour channel (or derived value) between two equal areas, bounds
// inclusive; both areas must lie within their images.
double CalcImgCorrelation(const TBitmap* Img1, const TBitmap* Img2, TRect Area1, TRect Area2,
                          TImgCompareMode Mode);
// 0 balanced, > 0 the number of unclosed "(", < 0 minus the position of the first unmatched ")".
int CheckParanthInExp(const std::string& Expression);

}  // namespace quor
