// TMatrix: the suite's two-dimensional container of doubles, columns first and 1-based, with
// forgiving access, resizing that keeps the overlapping block, copying to and from vectors and
// arrays, filling, elementwise arithmetic and an OnChange event; block statistics, normalisation,
// sorting, searching and distances. Beside it the integer matrix (array and sparse forms) and
// the three- and four-dimensional matrices. Stands on TVector and the base library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"
#include "platform/core/Thread.h"

namespace quor {

namespace detail {
struct TRowMajor;
struct TSquareDone;
}  // namespace detail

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

class TIntMatrix;
class TMat3D;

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
  void CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  // A literal null source does nothing, as any missing source; the overload keeps such calls
  // unambiguous among the source classes.
  void CopyFrom(std::nullptr_t, int, int, int, int, int, int) {}
  // One layer of a 3-D matrix; a layer outside is clamped into 1..NrOfLayers.
  void CopyFrom(const TMat3D* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int SourceLayer, int DestCol, int DestRow);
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
  // honours AbortMathProc. Both give bit-identical results. Workers that cannot be started
  // raise EQuorMatrixError once the started ones have finished.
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
  // In place. False, with the receiver's values unchanged, when singular or aborted.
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
  template <typename Get>
  void CopyBlockFrom(int SrcCols, int SrcRows, Get get, int SourceColLo, int SourceRowLo,
                     int SourceColHi, int SourceRowHi, int DestCol, int DestRow);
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
  int Count = 1;  // the columns Column..Column + Count - 1
  double Norm = 1.0;
  const TMatrix* SrcMat = nullptr;
  TMatrix* ResMat = nullptr;

 protected:
  void Execute() override;

 private:
  friend class TMatrix;
  const detail::TRowMajor* FRows = nullptr;  // SrcMat's rows, copied once for all workers
  detail::TSquareDone* FDone = nullptr;      // told when this worker has finished
};

// Data[c - LowCol][r - LowRow] := Mat.GetVal(c, r) for the bounds as given (outside reads 0).
void CopyMatrixToArray(const TMatrix* Mat, TDouble2DArray& Data, int LowCol, int HighCol,
                       int LowRow, int HighRow);


// =============================================================================================
// Integer matrix (Quor_matrix_int.cpp): 32-bit integers in an array form (columns, as TMatrix)
// or a sparse form (a sorted list of the stored elements; everything else is 0). Reads work on
// both forms; the bulk operations that rewrite the element arrays work on the array form only
// and leave a sparse matrix unchanged (returning false where they return a result).

// One stored element of the sparse form.
struct TSpMatElemInt {
  int colidx;
  int rowidx;
  int value;
};

class TIntMatrix : public TComponent {
 public:
  // Array form, 1 x 1, holding 0.
  explicit TIntMatrix(TComponent* AOwner);
  // Sparse form, 0 x 0, no elements; the list grows by AllocBy (at least 1) elements at a time.
  static TIntMatrix* CreateSparse(TComponent* AOwner, int AllocBy);
  ~TIntMatrix() override;

  bool IsSparse() const { return FIsSparse; }
  // Convert between the forms, keeping the reported dimensions; no event.
  void ArrayToSparse(int AllocBy);
  void SparseToArray();

  // ---- dimensions
  int NrOfColumns() const { return FNCol; }
  int NrOfRows() const { return FNRow; }
  void SetNrOfColumns(int Value) { Resize(Value < 0 ? 0 : Value, FNRow); }
  void SetNrOfRows(int Value) { Resize(FNCol, Value < 0 ? 0 : Value); }
  // True when the dimensions changed; the sparse form drops the elements that no longer fit.
  bool Resize(int Nc, int Nr);
  // Resize, then clear, but only when the dimensions changed.
  bool ResizeAndClear(int Nc, int Nr);
  bool Transpose();
  void Clone(const TIntMatrix* MatSource);  // nothing when the source has the other form

  // ---- element access; outside the matrix reads give 0 and writes are ignored. The sparse form
  // takes any position from (1, 1) on and widens its dimensions to hold it.
  int GetVal(int Nc, int Nr) const;
  void SetVal(int Nc, int Nr, int Value);
  int Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
  void SetElem(int Nc, int Nr, int Value) { SetVal(Nc, Nr, Value); }
  void MakeValidColRange(int& LowCol, int& HighCol) const;
  void MakeValidRowRange(int& LowRow, int& HighRow) const;
  void Changed();
  void SortExchange(uint8_t ExchgWhat, int index1, int index2, int first, int last);
  void PercDone(TObject* Sender, int PercentDone);

  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }

  // ---- the sparse list: SparseNumElem elements sorted by column, then row
  int SparseNumElem() const { return static_cast<int>(SpMat.size()); }
  int SparseNumAllocated() const { return FNumAllocated; }
  const std::vector<TSpMatElemInt>& SparseElems() const { return SpMat; }

  // ---- filling and arithmetic (32-bit, wrapping on overflow)
  // Sparse form: a non-zero value goes into the stored elements only; 0 empties the list.
  void Fill(int value);
  void FillDiag(int value);  // array form only
  void SMult(int Scalar);    // sparse form: the stored elements
  void SAdd(int Scalar);     // array form only
  // Array receiver; MatB in either form (a sparse MatB adds its stored elements).
  bool Add(const TIntMatrix* MatB);
  bool Subtract(const TIntMatrix* MatB);
  bool EMult(const TIntMatrix* MatB, TIntMatrix* MatRes);
  bool Multiply(const TIntMatrix* MatB, TIntMatrix* MatRes);
  bool MultiplyTransposed(const TIntMatrix* MatB, TIntMatrix* MatRes);
  bool TransposeAndMultiply(const TIntMatrix* MatB, TIntMatrix* MatRes);
  bool Multiply(const TIntVector* VecB, TIntVector* VecRes);
  bool TransposeAndMultiply(const TIntVector* VecB, TIntVector* VecRes);

  // ---- statistics and searching over a block, both forms (absent sparse elements read 0,
  // except in MinMax, which takes only the stored ones)
  int Sum(int LoC, int LoR, int HiC, int HiR) const;
  int Trace() const;
  void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, int& Minimum,
              int& Maximum) const;
  void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
               double& Variance) const;
  void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                double& Kurtosis) const;
  void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                      double& Kurtosis) const;
  double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                 double& Q3) const;
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                    int SampleSize) const;
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                  int RangeHigh) const;
  int CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow, uint32_t Bitmask) const;
  void MeanVec(TDims Dim, TVector* Means) const;
  void EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const;
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int Value, int& ColIx,
            int& RowIx) const;
  int FindInSortedColumn(int Col, bool ColIsAscending, int Value) const;

  // ---- reordering, array form only
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void MirrorColumns();
  void MirrorRows();
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);

  // ---- copying, both forms on either side (reads through GetVal, writes through SetVal)
  void CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  void CopyRowToVec(TIntVector* DestVec, int Row, int FirstCol, int LastCol) const;
  void CopyColToVec(TIntVector* DestVec, int Col, int FirstRow, int LastRow) const;

  // Four CRC-32 registers over the elements column by column (sparse: as its array form).
  std::string CRCofData() const;

  TNotifyEvent OnChange;
  TOnPercentDoneEvent OnPercentDone;
  TSortExchgEvent OnSortExchange;

  // The array form's columns: Mat[c - 1][r - 1] is element (c, r); empty in the sparse form.
  TInt2DArray Mat;

 private:
  struct SparseTag {};
  TIntMatrix(TComponent* AOwner, int AllocBy, SparseTag);
  bool InRange(int Nc, int Nr) const {
    return static_cast<uint32_t>(Nc) - 1u < static_cast<uint32_t>(FNCol) &&
           static_cast<uint32_t>(Nr) - 1u < static_cast<uint32_t>(FNRow);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  void ResetSparseList();
  void ReserveSparse(size_t Count);
  void WidenBox(int Nc, int Nr);
  void RecomputeBox();
  bool ResizeArray(int Nc, int Nr);
  // Position of (Nc, Nr) in the sparse list, or where it would be inserted.
  size_t SparseLowerBound(int Nc, int Nr) const;
  // The block's values as doubles, column by column.
  TDoubleArray BlockValues(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // The stored elements of a sparse block, sorted, and the count of its implicit zeros.
  struct TSparseBlock;
  TSparseBlock SparseBlockOf(int LowCol, int LowRow, int HighCol, int HighRow) const;
  double BlockCount(int LowCol, int LowRow, int HighCol, int HighRow) const;
  template <typename F>
  void ForEachInBlock(int LowCol, int LowRow, int HighCol, int HighRow, F f) const;

  int FNCol = 1;
  int FNRow = 1;
  std::string FDataID;
  bool FIsSparse = false;
  int FNumAllocated = 0;
  int FAllocBy = 1;
  int FSparseLowCol = 0, FSparseHighCol = 0, FSparseLowRow = 0, FSparseHighRow = 0;
  std::vector<TSpMatElemInt> SpMat;
};

// =============================================================================================
// Three-dimensional matrix (Quor_matrix_mat3d.cpp): doubles by column, row and layer, at least
// 1 x 1 x 1, in one contiguous block with the layer varying fastest, then the row, then the
// column.

class TMat3D : public TComponent {
 public:
  explicit TMat3D(TComponent* AOwner);
  ~TMat3D() override;

  int NrOfColumns() const { return FNumX; }
  int NrOfRows() const { return FNumY; }
  int NrOfLayers() const { return FNumZ; }
  void SetNrOfColumns(int Value) { Resize(std::max(Value, 1), FNumY, FNumZ); }
  void SetNrOfRows(int Value) { Resize(FNumX, std::max(Value, 1), FNumZ); }
  void SetNrOfLayers(int Value) { Resize(FNumX, FNumY, std::max(Value, 1)); }
  // A dimension below 1 changes nothing; the result is always true.
  bool Resize(int Nc, int Nr, int Nl);
  bool ResizeAndClear(int Nc, int Nr, int Nl);

  double GetVal(int Nx, int Ny, int Nz) const {
    return InRange(Nx, Ny, Nz) ? Mat[Index(Nx, Ny, Nz)] : 0.0;
  }
  // No event.
  void SetVal(int Nx, int Ny, int Nz, double Value) {
    if (InRange(Nx, Ny, Nz)) Mat[Index(Nx, Ny, Nz)] = Value;
  }
  double Elem(int Nx, int Ny, int Nz) const { return GetVal(Nx, Ny, Nz); }
  void SetElem(int Nx, int Ny, int Nz, double Value) { SetVal(Nx, Ny, Nz, Value); }
  void MakeValidColRange(int& Low, int& High) const;
  void MakeValidRowRange(int& Low, int& High) const;
  void MakeValidLayerRange(int& Low, int& High) const;
  void Changed();

  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }

  void Clone(const TMat3D* MatSource);
  void Fill(double value);  // no event
  void FillDiag(double value);
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);

  // DestMat becomes the block of one layer; ": specified layer beyond data range" otherwise.
  void CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                         int Layer) const;
  // Source bounds as given (outside reads 0); targets outside this matrix are skipped.
  void CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                         int SrcHighRow, int Layer, int LayLowCol, int LayLowRow);
  // The first element nearest to Value, column by column, row by row, layer by layer.
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
            double Value, int& ColIx, int& RowIx, int& LayerIx) const;
  void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              double& Minimum, double& Maximum) const;
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer) const;
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int SampleSize) const;
  std::string CRCofData() const;  // eight registers, 64 hexadecimal digits

  // The elements: (x, y, z) at Mat[((x - 1) * NrOfRows + (y - 1)) * NrOfLayers + (z - 1)].
  const TDoubleArray& Data() const { return Mat; }

  TNotifyEvent OnChange;

 private:
  bool InRange(int Nx, int Ny, int Nz) const {
    return static_cast<uint32_t>(Nx) - 1u < static_cast<uint32_t>(FNumX) &&
           static_cast<uint32_t>(Ny) - 1u < static_cast<uint32_t>(FNumY) &&
           static_cast<uint32_t>(Nz) - 1u < static_cast<uint32_t>(FNumZ);
  }
  size_t Index(int Nx, int Ny, int Nz) const {
    return (static_cast<size_t>(Nx - 1) * static_cast<size_t>(FNumY) + static_cast<size_t>(Ny - 1)) *
               static_cast<size_t>(FNumZ) +
           static_cast<size_t>(Nz - 1);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  void CheckLayer(int Layer) const;
  TDoubleArray BlockValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                           int HighLayer) const;

  int FNumX = 1, FNumY = 1, FNumZ = 1;
  std::string FDataID;
  TDoubleArray Mat;
};

// Mat := A[LowX..HighX][LowY..HighY][Layer] (0-based bounds that must lie inside A; otherwise
// EQuorMatrixError).
void CopyArr3DLayerToMatrix(const TDouble3DArray& A, TMatrix* Mat, int LowX, int HighX,
                            int LowY, int HighY, int Layer);
void CopyArr3DLayerToArr2D(const TDouble3DArray& A, TDouble2DArray& B, int LowX, int HighX,
                           int LowY, int HighY, int Layer);

// =============================================================================================
// Four-dimensional matrix (Quor_matrix_mat4d.cpp, its binary file Quor_matrix_mat4d_file.cpp,
// its layer statistics on worker threads Quor_matrix_mat4d_threads.cpp): doubles by column,
// row, layer and time slot, at least 1 x 1 x 1 x 1, in one contiguous block nested time slot,
// layer, row, column from the outside in, the order of its file.

// Which statistic the layer statistics compute per pixel.
enum TLayerStat : uint8_t { lsMean, lsMaximum, lsMinimum, lsStdDev };

using TOnReadMat4DElementEvent =
    std::function<void(TObject* Sender, int ix, int iy, int il, int it, double Value)>;

class TMat4D : public TComponent {
 public:
  explicit TMat4D(TComponent* AOwner);
  ~TMat4D() override;

  // A TMat4D source gives its dimensions, DataID, elements and handlers, without an event.
  void Assign(TPersistent* Source) override;
  void Clone(const TMat4D* MatSource);
  void CopyFrom(const TMat4D* MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot);

  // ---- dimensions; a value below 1 changes nothing
  int NrOfColumns() const { return FNumX; }
  int NrOfRows() const { return FNumY; }
  int NrOfLayers() const { return FNumZ; }
  int NrOfTimeSlots() const { return FNumT; }
  void SetNrOfColumns(int Value) { Resize(std::max(Value, 1), FNumY, FNumZ, FNumT); }
  void SetNrOfRows(int Value) { Resize(FNumX, std::max(Value, 1), FNumZ, FNumT); }
  void SetNrOfLayers(int Value) { Resize(FNumX, FNumY, std::max(Value, 1), FNumT); }
  void SetNrOfTimeSlots(int Value) { Resize(FNumX, FNumY, FNumZ, std::max(Value, 1)); }
  bool Resize(int Nc, int Nr, int Nl, int Nt);
  bool ResizeAndClear(int Nc, int Nr, int Nl, int Nt);
  void MakeValidColRange(int& Low, int& High) const;
  void MakeValidRowRange(int& Low, int& High) const;
  void MakeValidLayerRange(int& Low, int& High) const;
  void MakeValidTSlotRange(int& Low, int& High) const;

  // ---- element access, no event
  double GetVal(int Nx, int Ny, int Nz, int Nt) const {
    return InRange(Nx, Ny, Nz, Nt) ? Mat[Index(Nx, Ny, Nz, Nt)] : 0.0;
  }
  void SetVal(int Nx, int Ny, int Nz, int Nt, double Value) {
    if (InRange(Nx, Ny, Nz, Nt)) Mat[Index(Nx, Ny, Nz, Nt)] = Value;
  }
  double Elem(int Nx, int Ny, int Nz, int Nt) const { return GetVal(Nx, Ny, Nz, Nt); }
  void SetElem(int Nx, int Ny, int Nz, int Nt, double Value) { SetVal(Nx, Ny, Nz, Nt, Value); }
  // 0-based address of a voxel, layers fastest, then columns, then rows; -1 outside, -2 when
  // a time slot holds more than 2147483647 voxels.
  int Lin3DAddr(int ix, int iy, int il) const;
  bool ConvertLinTo3DAddr(int LinAddr, int& ix, int& iy, int& il) const;
  double MemoryConsumed() const;  // mebibytes of element storage
  void Changed();
  void PercDone(TObject* Sender, int PercentDone);
  void ReadElement(TObject* Sender, int ix, int iy, int il, int it, double Value);

  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }

  // ---- filling
  void Fill(double value);
  void FillDiag(double value);
  void FillLayer(int Layer, double value);  // every time slot; no event
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);

  // ---- layers, time slots and pixels; writes into this matrix raise no event
  void CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                         int Layer, int TimeSlot) const;
  void CopyLayerToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                        int HighRow, int Layer, int TimeSlot) const;
  void CopyArrayToLayer(const TDouble2DArray& SrcArray, int Col, int Row, int Layer,
                        int TimeSlot);
  // The source ranges are normalised against the source; targets outside are skipped.
  void CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                         int SrcHighRow, int Layer, int TimeSlot, int LayLowCol, int LayLowRow);
  void CopyTimeSlotToMat3D(TMat3D* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                           int LowLay, int HighLay, int TimeSlot) const;
  // As CopyMatrixToLayer: source ranges normalised against the source.
  void CopyMat3DToTimeSlot(const TMat3D* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                           int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot,
                           int DestCol, int DestRow, int DestLayer);
  void Copy1DArrayToPixel(const TDoubleArray& Src, int Col, int Row, int FirstLayer,
                          int TimeSlot);

  // ---- searching and statistics over a block given as eight bounds (low, high per dimension)
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
            int LowTimeSlot, int HighTimeSlot, double Value, int& ColIx, int& RowIx,
            int& LayerIx, int& TimeSlotIx) const;
  void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              int LowTimeSlot, int HighTimeSlot, double& Minimum, double& Maximum) const;
  void MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
               int LowTimeSlot, int HighTimeSlot, double& Mean, double& Variance) const;
  double Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
             int LowTimeSlot, int HighTimeSlot) const;
  double SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot) const;
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  int LowTimeSlot, int HighTimeSlot, double RangeLow, double RangeHigh) const;
  // The value of rank round((n - 1) * prob / 100) among the block's n values, as TMatrix; the
  // sampled form draws SampleSize elements (0, or the block's size or more: exact).
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot) const;
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot, int SampleSize) const;
  // Eight CRC-32 registers over every Sample-th layer (Sample within 1..NrOfLayers div 2).
  std::string CRCofData(int Sample) const;
  std::string CRCofData() const { return CRCofData(1); }

  // ---- reshaping
  void Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
           int LowTimeSlot, int HighTimeSlot);
  // Keeps every Div-th element from Offset on per dimension, or (Average) the mean of each
  // block of Div elements, edge blocks counting missing elements as 0. Divisors below 1 count
  // as 1, negative offsets as 0.
  void Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                int TOffset, bool Average);
  // False, the matrix unchanged, when stopped through AbortMathProc.
  bool Transpose();
  void MirrorColumns();
  void MirrorRows();
  void MirrorLayers();
  void MirrorTimeSlots();

  // ---- the binary file: a 4096-byte header record, then the elements in 4096-byte records.
  // Time slot ranges below 1 mean all. A save replaces the file whole or not at all (a failure
  // raises EStreamError and keeps the old file); reading failures raise EInOutError, and a file
  // whose header promises more data than it holds is refused before anything is allocated,
  // leaving the matrix as it was.
  void SaveBinary(const std::string& FName, int TSlotStart, int TSlotEnd);
  // A failed append cuts the file back to its old length and restores its last record.
  void AppendToBinaryFile(const std::string& FName, int TSlotStart, int TSlotEnd);
  void LoadBinary(const std::string& FName, int TSlotStart, int TSlotEnd);
  bool ReadBinaryHeader(const std::string& FName, int& NrColumns, int& NrRows, int& NrLayers,
                        int& NrTimeSlots, std::string& DataID);
  void ReadBinary(const std::string& FName, int TSlotStart, int TSlotEnd);
  void ReadLayer(const std::string& FName, int Layer, int TSlot);
  void ReadLayer(const std::string& FName, int Layer, int TSlot, TDouble2DArray& Data);

  // ---- statistics over layers and time slots per pixel (column, row) into a matrix of the
  // block's columns and rows. NThreads > 1 splits the rows over that many worker threads;
  // the results are bit-identical to one thread. Without NThreads: one per logical processor.
  void MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                            int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                            int NThreads);
  void MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                            int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot);
  void MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                               int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot, int NThreads);
  void MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                               int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot);
  void MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                               int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot, int NThreads);
  void MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                               int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot);
  void StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                              int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                              int HighTimeSlot, int NThreads);
  void StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                              int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                              int HighTimeSlot);

  // The elements: (x, y, z, t) at Mat[(((t - 1) * NrOfLayers + (z - 1)) * NrOfRows + (y - 1))
  // * NrOfColumns + (x - 1)].
  const TDoubleArray& Data() const { return Mat; }

  TNotifyEvent OnChange;
  TOnPercentDoneEvent OnPercentDone;
  TOnReadMat4DElementEvent OnReadElement;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  bool InRange(int Nx, int Ny, int Nz, int Nt) const {
    return static_cast<uint32_t>(Nx) - 1u < static_cast<uint32_t>(FNumX) &&
           static_cast<uint32_t>(Ny) - 1u < static_cast<uint32_t>(FNumY) &&
           static_cast<uint32_t>(Nz) - 1u < static_cast<uint32_t>(FNumZ) &&
           static_cast<uint32_t>(Nt) - 1u < static_cast<uint32_t>(FNumT);
  }
  size_t Index(int Nx, int Ny, int Nz, int Nt) const {
    const size_t x = static_cast<size_t>(FNumX), y = static_cast<size_t>(FNumY);
    const size_t z = static_cast<size_t>(FNumZ);
    return ((static_cast<size_t>(Nt - 1) * z + static_cast<size_t>(Nz - 1)) * y +
            static_cast<size_t>(Ny - 1)) * x + static_cast<size_t>(Nx - 1);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  void CheckLayer(int Layer) const;
  void CheckTimeSlot(int TimeSlot) const;
  // Takes over a new storage of the given shape; OnChange when the shape differs.
  void TakeStorage(TDoubleArray& Storage, int Nc, int Nr, int Nl, int Nt);
  TDoubleArray NewStorage(size_t Count) const;
  void LayerStatistic(TLayerStat Kind, TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                      int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                      int HighTimeSlot, int NThreads) const;

  int FNumX = 1, FNumY = 1, FNumZ = 1, FNumT = 1;
  std::string FDataID;
  TDoubleArray Mat;
};

// A worker of the layer statistics: computes the pixels of Height rows of the block from Row
// on, writes them into those rows of DestMat's storage, adds Step to ProcStat under Lock and
// sets its Terminated flag; Done is signalled so the waiting caller looks at once.
class TLayerStatThread : public TThread {
 public:
  TLayerStatThread() : TThread(true) {}
  ~TLayerStatThread() override;

  int Row = 1;
  int Height = 1;
  TMatrix* DestMat = nullptr;
  const TMat4D* Mat = nullptr;  // read only
  int LowCol = 1, HighCol = 1, LowRow = 1, HighRow = 1;
  int LowLayer = 1, HighLayer = 1, LowTimeSlot = 1, HighTimeSlot = 1;
  int64_t NTotal = 1;  // values per pixel
  double Step = 0;
  bool Failed = false;  // the computation raised; the caller reports it
  TCriticalSection* Lock = nullptr;
  TEvent* Done = nullptr;

 protected:
  void Compute(TLayerStat Kind);
};

class TMeanOfLayersThread : public TLayerStatThread {
 protected:
  void Execute() override { Compute(lsMean); }
};
class TMaximumOfLayersThread : public TLayerStatThread {
 protected:
  void Execute() override { Compute(lsMaximum); }
};
class TMinimumOfLayersThread : public TLayerStatThread {
 protected:
  void Execute() override { Compute(lsMinimum); }
};
class TStdDevOfLayersThread : public TLayerStatThread {
 protected:
  void Execute() override { Compute(lsStdDev); }
};

}  // namespace quor
