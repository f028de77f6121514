// TVector: the suite's resizable array of doubles with 1-based element numbers, forgiving access,
// arithmetic, sorting, statistics and an OnChange event, and TIntVector, its integer twin and the
// count vector of histograms. Stands on the platform's component model and the base library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorVectorError, EQuorError);

enum TIntegMethod : uint8_t { imSimple, imTrapezoidal, imSimpson };

class TIntVector;
class TStream;
class TMemoryStream;
class TFileStream;

namespace detail {
// The element range rule of both vectors: (0, 0) is 1..Count; otherwise each end is clamped into
// 1..Count and a reversed pair exchanged.
void MakeValidElemRange(int& LowElem, int& HighElem, int Count);
// "Component "Name"" followed by Tail, the form of every component message of the unit.
std::string ComponentMessage(const TComponent& C, const std::string& Tail);
// The code both vectors share (Quor_vector_impl.h).
struct VecImpl;
}  // namespace detail

class TVector : public TComponent {
 public:
  explicit TVector(TComponent* AOwner);
  ~TVector() override;

  // Copies size, IsEmpty, values and both handlers from another TVector, without an event.
  void Assign(TPersistent* Source) override;

  // ---- size and access
  int NrOfElem() const { return FNElem; }
  void SetNrOfElem(int NE) { SetVecSize(NE); }
  void SetVecSize(int NE);
  bool Resize(int NE);
  // Element numbers outside 1..NrOfElem read 0; writes there are ignored without an event.
  double GetVal(int Elem) const {
    return InRange(Elem) ? FVec[static_cast<size_t>(Elem) - 1] : 0.0;
  }
  void SetVal(int Elem, double Value) {
    if (!InRange(Elem)) return;
    FVec[static_cast<size_t>(Elem) - 1] = Value;
    FIsEmpty = false;
    Changed();
  }
  double Elem(int ix) const { return GetVal(ix); }
  void SetElem(int ix, double Value) { SetVal(ix, Value); }
  bool IsEmpty() const { return FIsEmpty; }
  void SetIsEmpty(bool Value) { FIsEmpty = Value; }
  void MakeValidElemRange(int& LowElem, int& HighElem) const;
  void Changed();

  // ---- copying
  void Clone(const TVector* VecSource);
  void CopyFrom(const TVector* VecSource, int SourceElemLo, int SourceElemHi, int DestElem);

  // ---- filling and element-wise operations
  void Fill(double value);
  void Clear();
  void AbsVal();
  void SMult(double scalar);
  void Add(const TVector* OtherVec);
  void Subtract(const TVector* OtherVec);
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);
  void Mirror();
  void ShuffleElems();
  void SortElems(bool Ascending, int RangeFirst, int RangeLast);

  // ---- products, distances and length
  double DotProduct(const TVector* OtherVec) const;
  double Correlate(const TVector* OtherVec, int ElemShift) const;
  double EuclideanDistance(const TVector* OtherVec) const;
  double PearsonCorrCoeff(const TVector* OtherVec) const;
  double CalcVecLeng() const;
  void SetVecLeng(double x);
  double Leng() const { return CalcVecLeng(); }
  void SetLeng(double x) { SetVecLeng(x); }

  // ---- searching and fingerprint
  int Find(int LowElem, int HighElem, double value) const;
  int FindInSortedVector(bool Ascending, double Value) const;
  std::string CRCofData() const;

  // ---- statistics (Quor_vector_stats.cpp); none of them raises OnChange
  void MinMax(int LowElem, int HighElem, double& Minimum, double& Maximum) const;
  void MinMax(int LowElem, int HighElem, double& Minimum, double& Maximum, int& MinIx,
              int& MaxIx) const;
  double Sum(int LowElem, int HighElem) const;
  void MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const;
  double MeanCenter();
  void Standardize(double& mean, double& stddev);
  void QNormalize(double RefQuant, double& Median, double& QuantDiff);
  double GeometricMean(int LowElem, int HighElem) const;
  double HarmonicMean(int LowElem, int HighElem) const;
  void SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
  void SkewKurtSample(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
  bool Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const;
  double Percentile(double prob, int LowElem, int HighElem) const;
  double Mode(int LowElem, int HighElem) const;
  bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const;
  double Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const;

  // Binary stream record and vector text file (Quor_vector_io.cpp). A nil OutStream gets a new
  // memory stream that the caller owns.
  void SaveToStream(TMemoryStream*& OutStream, int LowElem, int HighElem) const;
  void SaveToStream(TFileStream*& OutStream, int LowElem, int HighElem) const;
  bool LoadFromStream(TStream* InStream, bool AdjustVectorSize);
  bool StoreOnFile(int FirstElem, int LastElem, int Precision, const std::string& FileName) const;
  bool LoadFromFile(const std::string& FileName, bool AdjustVectorSize);
  bool LoadFromFile(const std::string& FileName, bool AdjustVectorSize, bool AutoDetect);

  TNotifyEvent OnChange;
  TSortExchgEvent OnSortExchange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  friend struct detail::VecImpl;
  bool InRange(int Elem) const {
    // One unsigned comparison covers both ends, and Elem - 1 cannot overflow.
    return static_cast<uint32_t>(Elem) - 1u < static_cast<uint32_t>(FNElem);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  // Copy of the range LowElem..HighElem (already valid), as it stands or sorted ascending.
  TDoubleArray RangeCopy(int LowElem, int HighElem) const;
  TDoubleArray SortedRange(int LowElem, int HighElem) const;

  int FNElem = 1;
  bool FIsEmpty = true;
  TDoubleArray FVec;
};

// Mean and variance over Data[LowIx..HighIx] (0-based) by the rules of TVector::MeanVar.
void MeanVar1DArray(const TDoubleArray& Data, int LowIx, int HighIx, double& Mean,
                    double& Variance);

// The integer twin of TVector: the same forgiving access, sorting and statistics on 32-bit
// elements. Integer results wrap around like 32-bit two's-complement arithmetic; statistics
// with a double result are formed in floating point and do not overflow.
class TIntVector : public TComponent {
 public:
  explicit TIntVector(TComponent* AOwner);
  ~TIntVector() override;

  // Copies size, IsEmpty, values and both handlers from another TIntVector, without an event.
  void Assign(TPersistent* Source) override;

  // ---- size and access
  int NrOfElem() const { return FNElem; }
  void SetNrOfElem(int NE) { SetIntVecSize(NE); }
  void SetIntVecSize(int NE);
  bool Resize(int NE);
  int GetVal(int Elem) const { return InRange(Elem) ? FVec[static_cast<size_t>(Elem) - 1] : 0; }
  void SetVal(int Elem, int Value) {
    if (!InRange(Elem)) return;
    FVec[static_cast<size_t>(Elem) - 1] = Value;
    FIsEmpty = false;
    Changed();
  }
  int Elem(int ix) const { return GetVal(ix); }
  void SetElem(int ix, int Value) { SetVal(ix, Value); }
  bool IsEmpty() const { return FIsEmpty; }
  void SetIsEmpty(bool Value) { FIsEmpty = Value; }
  void MakeValidElemRange(int& LowElem, int& HighElem) const;
  void Changed();

  // ---- copying
  void Clone(const TIntVector* VecSource);
  void CopyFrom(const TIntVector* VecSource, int SourceElemLo, int SourceElemHi, int DestElem);

  // ---- filling and element-wise operations
  void Fill(int value);
  void Clear();
  void AbsVal();
  void SMult(int scalar);
  void Add(const TIntVector* OtherVec);
  void Subtract(const TIntVector* OtherVec);
  void Mirror();
  void ShuffleElems();
  void SortElems(bool Ascending, int RangeFirst, int RangeLast);

  // ---- products, distances and length
  int DotProduct(const TIntVector* OtherVec) const;
  int Correlate(const TIntVector* OtherVec, int ElemShift) const;
  double EuclideanDistance(const TIntVector* OtherVec) const;
  double PearsonCorrCoeff(const TIntVector* OtherVec) const;
  double CalcVecLeng() const;
  double Leng() const { return CalcVecLeng(); }

  // ---- searching and fingerprint
  int Find(int LowElem, int HighElem, int value) const;
  int FindInSortedVector(bool Ascending, int Value) const;
  std::string CRCofData() const;

  // ---- statistics; none of them raises OnChange
  void MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum) const;
  void MinMax(int LowElem, int HighElem, int& Minimum, int& Maximum, int& MinIx,
              int& MaxIx) const;
  int Sum(int LowElem, int HighElem) const;
  void MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const;
  double GeometricMean(int LowElem, int HighElem) const;
  double HarmonicMean(int LowElem, int HighElem) const;
  void SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
  void SkewKurtSample(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
  bool Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const;
  double Percentile(double prob, int LowElem, int HighElem) const;
  int Mode(int LowElem, int HighElem) const;
  bool Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                 TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const;

  // Binary stream record and vector text file (Quor_vector_io.cpp).
  void SaveToStream(TMemoryStream*& OutStream, int LowElem, int HighElem) const;
  void SaveToStream(TFileStream*& OutStream, int LowElem, int HighElem) const;
  bool LoadFromStream(TStream* InStream, bool AdjustVectorSize);
  bool StoreOnFile(int FirstElem, int LastElem, const std::string& FileName) const;
  bool LoadFromFile(const std::string& FileName, bool AdjustVectorSize);

  TNotifyEvent OnChange;
  TSortExchgEvent OnSortExchange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  friend struct detail::VecImpl;
  bool InRange(int Elem) const {
    return static_cast<uint32_t>(Elem) - 1u < static_cast<uint32_t>(FNElem);
  }
  [[noreturn]] void Error(const std::string& Tail) const;
  // Copy of the range LowElem..HighElem (already valid), sorted ascending.
  TIntArray SortedRange(int LowElem, int HighElem) const;

  int FNElem = 1;
  TIntArray FVec;
  bool FIsEmpty = true;
};

}  // namespace quor
