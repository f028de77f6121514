// TMatrix: the suite's two-dimensional container of doubles, columns first and 1-based, with
// forgiving access, resizing that keeps the overlapping block, copying to and from vectors and
// arrays, filling, elementwise arithmetic and an OnChange event; block statistics, normalisation,
// sorting, searching and distances. Stands on TVector and the base library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Quor_quorbase.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"
#include "platform/core/Thread.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorMatrixError, EQuorError);

// Which matrix norm Norm computes.
enum TNormType : uint8_t { ntColwise, ntRowwise, ntSpectral, ntFrobenius };

// Distance (or similarity) of two rows, the columns taken as features.
enum TDistMode : uint8_t { dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice, dmUserDef };
// How an edge vector combines a row or a column.
enum TEdgeOp : uint8_t { eopMin, eopMax, eopSum, eopMean };

// Display names of the distance modes, indexed by TDistMode.
inline constexpr const char* DistModeId[] = {"Jaccard coefficient", "Manhattan", "Euclidean",
                                             "squared Euclidean", "Dice coefficient",
                                             "user defined"};

using TOnCalcDistanceEvent =
    std::function<void(TObject* Sender, int Row1, int Row2, double& Distance)>;

class TMatrix : public TComponent {
 public:
  explicit TMatrix(TComponent* AOwner);
  ~TMatrix() override;

  // Copies dimensions, DataID, elements, Precision and all three handlers, without an event.
  void Assign(TPersistent* Source) override;
  void Clone(const TMatrix* MatSource);

  // ---- dimensions
  int NrOfColumns() const { return FNCol; }
  int NrOfRows() const { return FNRow; }
  void SetNrOfColumns(int Value) { Resize(Value < 0 ? 0 : Value, FNRow); }
  void SetNrOfRows(int Value) { Resize(FNCol, Value < 0 ? 0 : Value); }
  bool Resize(int Nc, int Nr);
  bool ResizeAndClear(int Nc, int Nr);
  bool Transpose();
  void MirrorColumns();
  void MirrorRows();
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);

  // ---- element access; indices outside the matrix read 0 and ignore writes, without an event
  double GetVal(int Nc, int Nr) const {
    return InRange(Nc, Nr) ? Mat[static_cast<size_t>(Nc) - 1][static_cast<size_t>(Nr) - 1] : 0.0;
  }
  void SetVal(int Nc, int Nr, double Value) {
    if (!InRange(Nc, Nr)) return;
    Mat[static_cast<size_t>(Nc) - 1][static_cast<size_t>(Nr) - 1] = Value;
    Changed();
  }
  double Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
  void SetElem(int Nc, int Nr, double Value) { SetVal(Nc, Nr, Value); }
  void MakeValidColRange(int& LowCol, int& HighCol) const;
  void MakeValidRowRange(int& LowRow, int& HighRow) const;
  void Changed();
  void SortExchange(uint8_t ExchgWhat, int index1, int index2, int first, int last);

  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }
  // Two number-formatting settings carried along: index 1 (or less) and any index above 1.
  int Precision(int ix) const { return GetFPrecis(ix); }
  void SetPrecision(int ix, int Value) { SetFPrecis(ix, Value); }
  int GetFPrecis(int ix) const { return FPrecis[ix <= 1 ? 0 : 1]; }
  void SetFPrecis(int ix, int Value);

  // ---- copying between containers; every write goes through SetVal
  void CopyFrom(const TMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  void CopyFromVec(TDims Dim, const TVector* VecSource, int Source1stElem, int SourceLastElem,
                   int DestCol, int DestRow);
  void CopyFromVec(const TVector* VecSource, int Source1stElem, int SourceLastElem, int DestCol,
                   int DestRow);
  void CopyRowToVec(TVector* DestVec, int Row, int FirstCol, int LastCol) const;
  void CopyColToVec(TVector* DestVec, int Col, int FirstRow, int LastRow) const;
  void CopyToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                   int HighRow) const;
  void CopyFromArray(const TDouble2DArray& SrcArray, int Col, int Row);

  // ---- filling and elementwise arithmetic
  void Fill(double value);
  void FillDiag(double value);
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);
  void SMult(double Scalar);
  void SAdd(double Scalar);
  bool Add(const TMatrix* MatB);
  bool Subtract(const TMatrix* MatB);
  bool EMult(const TMatrix* MatB, TMatrix* MatRes);

  std::string CRCofData() const;

  // ---- statistics over a block (Quor_matrix_stats.cpp); note the differing argument orders
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                  double RangeHigh) const;
  void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
              double& Maximum) const;
  double Sum(int LoC, int LoR, int HiC, int HiR) const;
  double Trace() const;
  void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
               double& Variance) const;
  double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                double& Kurtosis) const;
  void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                      double& Kurtosis) const;
  bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                 double& Q3) const;
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                    int SampleSize) const;
  bool Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                 double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                 int& MaxCnt) const;
  void MeanVec(TDims Dim, TVector* Means) const;
  void MeanCenterColumns(TVector* Means);
  void MeanCenterRows(TVector* Means);
  void StandardizeColumns(TVector* Means, TVector* StdDevs);
  void StandardizeRows(TVector* Means, TVector* StdDevs);
  void QNormalizeColumns(double RefQuant, TVector* Medians, TVector* QuantDiffs);
  void QNormalizeRows(double RefQuant, TVector* Medians, TVector* QuantDiffs);
  double Correlate(const TMatrix* OtherMat) const;

  // ---- sorting, searching, distances, edge vectors, differences (Quor_matrix_sort.cpp)
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int& ColIx,
            int& RowIx) const;
  int FindInSortedColumn(int Col, bool ColIsAscending, double Value) const;
  double DistanceOfObjects(TDistMode Mode, int obj1, int obj2) const;
  int CalcDistMat(TDistMode Mode, TMatrix* DMat);
  void EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const;
  void Diff(int Order);

  // ---- products, decompositions, inversion, balancing and norms (Quor_matrix_linalg.cpp).
  // The products return false, writing nothing, for a missing argument or unfitting sizes;
  // on success the result is resized, written through SetVal, and the receiver's OnChange
  // fires once. The result may be one of the operands.
  bool Multiply(const TMatrix* MatB, TMatrix* MatRes);            // A * B
  bool MultiplyTransposed(const TMatrix* MatB, TMatrix* MatRes);  // A * B^T
  bool TransposeAndMultiply(const TMatrix* MatB, TMatrix* MatRes);  // A^T * B
  bool Multiply(const TVector* VecB, TVector* VecRes);              // A * b
  bool TransposeAndMultiply(const TVector* VecB, TVector* VecRes);  // A^T * b
  // MatRes := A^T A / Norm. NThreads > 1 hands the columns to that many worker threads (never
  // more than there are columns); 1 or less computes on the caller's thread, which alone
  // honours AbortMathProc. Both give bit-identical results.
  bool Square(TMatrix* MatRes, double Norm, int NThreads) const;
  bool Square(TMatrix* MatRes, double Norm) const;  // one worker per logical processor
  // NumPerm * product of U's diagonal, or 0 when the LU decomposition fails.
  double Determinant() const;
  // Crout's method with implicit row scaling and partial pivoting: MatL * MatU equals the
  // receiver with its rows permuted, NumPerm the permutation's sign. False for a singular or
  // non-square receiver.
  bool LUdecomposition(TMatrix* MatL, TMatrix* MatU, int& NumPerm) const;
  // MatL * MatL^T = receiver for a symmetric positive definite receiver. Reads the diagonal
  // and below; the elements above the diagonal are overwritten as work space.
  bool CholeskyDecomp(TMatrix* MatL);
  // In place. False (the receiver partly decomposed) when singular or aborted.
  bool Invert();
  // Scales rows and columns of a square matrix so that their off-diagonal sums match.
  bool Balance();
  // ntSpectral raises "near singular covariance matrix" when its SVD fails or is aborted.
  double Norm(TNormType nt) const;

  TNotifyEvent OnChange;
  TSortExchgEvent OnSortExchange;
  TOnCalcDistanceEvent OnCalcDistance;

  // The columns: Mat[c - 1][r - 1] is element (c, r). Always at least one column of at least one
  // row, whatever the reported dimensions; only Resize and its callers change its shape.
  TDouble2DArray Mat;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool InRange(int Nc, int Nr) const {
    return static_cast<uint32_t>(Nc) - 1u < static_cast<uint32_t>(FNCol) &&
           static_cast<uint32_t>(Nr) - 1u < static_cast<uint32_t>(FNRow);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  // The shared computation of SkewKurt and SkewKurtSample; NumData is the block's size.
  void SkewKurtIntern(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                      double& Kurtosis, int& NumData) const;
  // Copy of a normalised block, column by column; empty when the matrix reports no element.
  TDoubleArray BlockValues(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // Applies Op to the first FNRow elements of each of the first FNCol columns.
  template <typename Op>
  void ForEachElem(Op op);

  int FNCol = 1;
  int FNRow = 1;
  std::string FDataID;
  int FPrecis[2] = {15, -1};
};

// One worker of TMatrix::Square: fills row and column Column of ResMat (from the diagonal on)
// with the products of SrcMat's columns divided by Norm, then counts a step in ProcStat and
// sets its Terminated flag to tell the caller it is done.
class TMatSq1ColThread : public TThread {
 public:
  TMatSq1ColThread() : TThread(true) {}
  ~TMatSq1ColThread() override;

  int Column = 0;
  double Norm = 1.0;
  const TMatrix* SrcMat = nullptr;
  TMatrix* ResMat = nullptr;

 protected:
  void Execute() override;
};

// Data[c - LowCol][r - LowRow] := Mat.GetVal(c, r) for the bounds as given (outside reads 0).
void CopyMatrixToArray(const TMatrix* Mat, TDouble2DArray& Data, int LowCol, int HighCol,
                       int LowRow, int HighRow);

}  // namespace quor
