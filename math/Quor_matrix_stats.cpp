// TMatrix statistics over a block of elements (counts, extremes, sums, moments, quartiles,
// percentiles, histogram), column and row means, the normalisations built on them and the
// correlation of two matrices. Blocks are visited column by column; each column segment is
// contiguous in the storage, so the loops run over plain arrays.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <span>

#include "math/Quor_math1.h"
#include "math/Quor_matrix.h"
#include "math/internal/Quor_statcore.h"
#include "math/internal/Quor_vector_impl.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// A normalised block; empty when the matrix reports 0 columns or 0 rows.
struct Block {
  int c0 = 1, c1 = 0, r0 = 1, r1 = 0;
  bool Empty() const { return c1 < c0 || r1 < r0; }
  size_t Cols() const { return Empty() ? 0 : static_cast<size_t>(c1 - c0 + 1); }
  size_t Rows() const { return Empty() ? 0 : static_cast<size_t>(r1 - r0 + 1); }
  size_t Count() const { return Cols() * Rows(); }
};

Block MakeBlock(const TMatrix& m, int LowCol, int LowRow, int HighCol, int HighRow) {
  Block b;
  if (m.NrOfColumns() == 0 || m.NrOfRows() == 0) return b;
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  b.c0 = LowCol;
  b.c1 = HighCol;
  b.r0 = LowRow;
  b.r1 = HighRow;
  return b;
}

// Calls f(p, n) for the contiguous segment of every column of the block.
template <typename F>
void ForEachSegment(const TMatrix& m, const Block& b, F f) {
  if (b.Empty()) return;
  for (int c = b.c0; c <= b.c1; ++c)
    f(m.Mat[static_cast<size_t>(c) - 1].data() + (b.r0 - 1), b.Rows());
}

// Sum in four interleaved accumulators: a fixed order, so results are reproducible, and four
// independent dependency chains instead of one.
double SumOf(const double* p, size_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += p[i];
    s1 += p[i + 1];
    s2 += p[i + 2];
    s3 += p[i + 3];
  }
  double s = (s0 + s1) + (s2 + s3);
  for (; i < n; ++i) s += p[i];
  return s;
}

// Mean and sample variance of the segments, read twice; by the matrix's rule a single value
// keeps the stand-in variance 1, and so does an empty block, whose mean is 0.
template <typename Segments>
void MeanVarOfSegments(Segments each, double& Mean, double& Variance) {
  const detail::Moments m = detail::TwoPassMoments(
      [&](auto& acc) { each([&](const double* p, size_t n) { acc.AddRun(p, n); }); });
  detail::MeanVarResult(m, 1, Mean, Variance);
}

void MeanVarOf(const double* p, size_t n, double& Mean, double& Variance) {
  MeanVarOfSegments([&](auto f) { f(p, n); }, Mean, Variance);
}

// Rank of a percentile among n values: the nearest position on the scale from the smallest
// (rank 0) to the largest (rank n - 1), halves to even.
int PercentileRank(double prob, size_t n) {
  return static_cast<int>(Round(static_cast<long double>(n - 1) * prob / 100));
}

// The exact percentile of values, rearranging them.
double SelectPercentile(TDoubleArray& values, double prob) {
  if (values.empty()) return 0;
  const int k = PercentileRank(detail::ClampPercent(prob), values.size());
  return QuickSelect(std::span<double>(values), k, 0, static_cast<int>(values.size()) - 1);
}

}  // namespace

TDoubleArray TMatrix::BlockValues(int LowCol, int LowRow, int HighCol, int HighRow) const {
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  TDoubleArray values;
  try {
    values.reserve(b.Count());
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  ForEachSegment(*this, b,
                 [&](const double* p, size_t n) { values.insert(values.end(), p, p + n); });
  return values;
}

// ---- counts, extremes, sums

int TMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                         double RangeHigh) const {
  int count = 0;
  ForEachSegment(*this, MakeBlock(*this, LowCol, LowRow, HighCol, HighRow),
                 [&](const double* p, size_t n) {
                   for (size_t i = 0; i < n; ++i) count += p[i] >= RangeLow && p[i] <= RangeHigh;
                 });
  return count;
}

void TMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                     double& Maximum) const {
  // Infinite start values, so that no finite value of the block is missed.
  detail::Extremes e(std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity());
  ForEachSegment(*this, MakeBlock(*this, LowCol, LowRow, HighCol, HighRow),
                 [&](const double* p, size_t n) { e.AddRun(p, n, 0); });
  Minimum = e.Min;
  Maximum = e.Max;
}

double TMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
  double s = 0;
  ForEachSegment(*this, MakeBlock(*this, LoC, LoR, HiC, HiR),
                 [&](const double* p, size_t n) { s += SumOf(p, n); });
  return s;
}

double TMatrix::Trace() const {
  if (FNCol != FNRow || FNCol <= 0) return 0;
  double s = 0;
  for (size_t i = 0; i < static_cast<size_t>(FNCol); ++i) s += Mat[i][i];
  return s;
}

// ---- moments

void TMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                      double& Variance) const {
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  MeanVarOfSegments([&](auto f) { ForEachSegment(*this, b, f); }, Mean, Variance);
}

double TMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  bool zero = false, negative = false;
  double s = 0;
  ForEachSegment(*this, b, [&](const double* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (p[i] < 0)
        negative = true;
      else if (p[i] == 0)
        zero = true;
      else
        s += std::log(p[i]);
    }
  });
  if (negative) Error(": negative argument passed to GeometricMean");
  if (zero || b.Empty()) return 0;
  return std::exp(s / static_cast<double>(b.Rows()) / static_cast<double>(b.Cols()));
}

double TMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  bool bad = false;
  double s = 0;
  ForEachSegment(*this, b, [&](const double* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (p[i] <= 0)
        bad = true;
      else
        s += 1 / p[i];
    }
  });
  if (bad) Error(": negative or zero argument passed to HarmonicMean");
  if (b.Empty()) return 0;
  return static_cast<double>(b.Count()) / s;
}

void TMatrix::SkewKurtIntern(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                             double& Kurtosis, int& NumData) const {
  Skewness = 0;
  Kurtosis = 0;
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  const size_t n = b.Count();
  NumData = static_cast<int>(std::min<size_t>(n, std::numeric_limits<int>::max()));
  if (n < 2) return;
  const double dn = static_cast<double>(n);
  double total = 0;
  ForEachSegment(*this, b, [&](const double* p, size_t k) { total += SumOf(p, k); });
  const double m = total / dn;
  detail::CentralSums sums;
  ForEachSegment(*this, b, [&](const double* p, size_t k) { sums.Add(p, k, m); });
  sums.Moments(dn, Skewness, Kurtosis);
}

void TMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                       double& Kurtosis) const {
  int n;
  SkewKurtIntern(LowCol, LowRow, HighCol, HighRow, Skewness, Kurtosis, n);
}

void TMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                             double& Kurtosis) const {
  int num;
  double g, k;
  SkewKurtIntern(LowCol, LowRow, HighCol, HighRow, g, k, num);
  Skewness = 0;
  Kurtosis = 0;
  if (num < 4) return;
  const double n = num;
  Kurtosis = n * ((k + 3) * n) * (n + 1) / (n - 1) / (n - 2) / (n - 3) -
             3 * (n - 1) * (n - 1) / (n - 2) / (n - 3);
  Skewness = n * (g * n) / (n - 1) / (n - 2);
}

// ---- order statistics

bool TMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                        double& Q3) const {
  Q1 = Q2 = Q3 = 0;
  TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  const size_t n = x.size();
  if (n == 0) return false;
  SortArray(std::span<double>(x), true);
  if (n < 2) {
    Q1 = Q2 = Q3 = x[0];
    return true;
  }
  // A position right on a value gives that value, even beside an infinite neighbour.
  detail::QuartilesAt(
      n,
      [&](size_t k, double f) { return f == 0 ? x[k - 1] : x[k - 1] + (x[k] - x[k - 1]) * f; },
      Q1, Q2, Q3);
  return true;
}

double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
  TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  return SelectPercentile(x, prob);
}

double TMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                           int SampleSize) const {
  prob = detail::ClampPercent(prob);
  const Block b = MakeBlock(*this, LowCol, LowRow, HighCol, HighRow);
  if (SampleSize <= 0 || static_cast<size_t>(SampleSize) >= b.Count())
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
  TDoubleArray drawn;
  try {
    drawn.resize(static_cast<size_t>(SampleSize));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  Randomize();
  const int nc = static_cast<int>(b.Cols()), nr = static_cast<int>(b.Rows());
  size_t negatives = 0, zeros = 0;
  for (double& v : drawn) {
    const int c = b.c0 + Random(nc);
    const int r = b.r0 + Random(nr);
    v = Mat[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1];
    negatives += v < 0;
    zeros += v == 0;
  }
  // A rank that falls among the zeros needs no selection.
  const double p = prob / 100, s = SampleSize;
  if (p > static_cast<double>(negatives) / s && p < static_cast<double>(negatives + zeros) / s)
    return 0;
  return SelectPercentile(drawn, prob);
}

// The bins and their rule are those of TVector::Histogram.
bool TMatrix::Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                        int& MaxCnt) const {
  return detail::DoubleHistogram(
      FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt, [&](auto count) {
        ForEachSegment(*this, MakeBlock(*this, LoX, LoY, HiX, HiY), [&](const double* p, size_t n) {
          for (size_t i = 0; i < n; ++i) count(p[i], 1);
        });
      });
}

// ---- column and row means, normalisations

void TMatrix::MeanVec(TDims Dim, TVector* Means) const {
  if (Means == nullptr || (Dim != dimX && Dim != dimY)) return;
  if (Dim == dimX) {
    Means->Resize(FNCol);
    for (int c = 1; c <= FNCol; ++c) {
      const double sum = SumOf(Mat[static_cast<size_t>(c) - 1].data(), static_cast<size_t>(FNRow));
      Means->SetVal(c, FNRow == 0 ? 0 : sum / FNRow);
    }
    return;
  }
  Means->Resize(FNRow);
  // Row sums accumulate column by column, following the storage.
  std::vector<double> sums(static_cast<size_t>(FNRow), 0.0);
  for (int c = 0; c < FNCol; ++c) {
    const double* col = Mat[static_cast<size_t>(c)].data();
    for (size_t r = 0; r < sums.size(); ++r) sums[r] += col[r];
  }
  for (int r = 1; r <= FNRow; ++r)
    Means->SetVal(r, FNCol == 0 ? 0 : sums[static_cast<size_t>(r) - 1] / FNCol);
}

namespace {

// Applies Op(values, n, index) to every column (ByRows false) or row of m, writing the possibly
// changed values back. Rows are gathered into a buffer, as they are strided in the storage.
template <typename Op>
void ForEachLine(TMatrix& m, bool ByRows, Op op) {
  const int nc = m.NrOfColumns(), nr = m.NrOfRows();
  if (!ByRows) {
    for (int c = 1; c <= nc; ++c)
      op(m.Mat[static_cast<size_t>(c) - 1].data(), static_cast<size_t>(nr), c);
    return;
  }
  std::vector<double> row(static_cast<size_t>(nc));
  for (int r = 1; r <= nr; ++r) {
    for (int c = 0; c < nc; ++c)
      row[static_cast<size_t>(c)] = m.Mat[static_cast<size_t>(c)][static_cast<size_t>(r) - 1];
    op(row.data(), row.size(), r);
    for (int c = 0; c < nc; ++c)
      m.Mat[static_cast<size_t>(c)][static_cast<size_t>(r) - 1] = row[static_cast<size_t>(c)];
  }
}

void MeanCenterLines(TMatrix& m, bool ByRows, TVector* Means) {
  if (Means != nullptr) Means->Resize(ByRows ? m.NrOfRows() : m.NrOfColumns());
  ForEachLine(m, ByRows, [&](double* p, size_t n, int ix) {
    double mean, var;
    MeanVarOf(p, n, mean, var);
    for (size_t i = 0; i < n; ++i) p[i] -= mean;
    if (Means != nullptr) Means->SetVal(ix, mean);
  });
  m.Changed();
}

void StandardizeLines(TMatrix& m, bool ByRows, TVector* Means, TVector* StdDevs) {
  ForEachLine(m, ByRows, [&](double* p, size_t n, int ix) {
    double mean, var;
    MeanVarOf(p, n, mean, var);
    const double sd = std::sqrt(var);
    if (var > 0)
      for (size_t i = 0; i < n; ++i) p[i] = (p[i] - mean) / sd;
    if (Means != nullptr) Means->SetVal(ix, mean);
    if (StdDevs != nullptr) StdDevs->SetVal(ix, sd);
  });
  m.Changed();
}

void QNormalizeLines(TMatrix& m, bool ByRows, double RefQuant, TVector* Medians,
                     TVector* QuantDiffs) {
  TDoubleArray work;
  ForEachLine(m, ByRows, [&](double* p, size_t n, int ix) {
    work.assign(p, p + n);
    const double q = SelectPercentile(work, RefQuant);
    const double median = SelectPercentile(work, 50);
    const double d = std::fabs(median - q);
    if (d > 0)
      for (size_t i = 0; i < n; ++i) p[i] = (p[i] - median) / d;
    if (Medians != nullptr) Medians->SetVal(ix, median);
    if (QuantDiffs != nullptr) QuantDiffs->SetVal(ix, d);
  });
  m.Changed();
}

}  // namespace

void TMatrix::MeanCenterColumns(TVector* Means) { MeanCenterLines(*this, false, Means); }
void TMatrix::MeanCenterRows(TVector* Means) { MeanCenterLines(*this, true, Means); }

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs) {
  StandardizeLines(*this, false, Means, StdDevs);
}
void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs) {
  StandardizeLines(*this, true, Means, StdDevs);
}

void TMatrix::QNormalizeColumns(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
  QNormalizeLines(*this, false, RefQuant, Medians, QuantDiffs);
}
void TMatrix::QNormalizeRows(double RefQuant, TVector* Medians, TVector* QuantDiffs) {
  QNormalizeLines(*this, true, RefQuant, Medians, QuantDiffs);
}

// ---- correlation of two matrices

double TMatrix::Correlate(const TMatrix* OtherMat) const {
  if (OtherMat == nullptr || OtherMat->FNCol != FNCol || OtherMat->FNRow != FNRow)
    Error(": matrices do not match");
  const double n = static_cast<double>(FNCol) * FNRow;
  // Two pairs determine a correlation of +-1 already; fewer have none.
  if (n < 2) return 0;
  detail::PairSums sums;
  for (size_t c = 0; c < static_cast<size_t>(FNCol); ++c) {
    const double* a = Mat[c].data();
    const double* b = OtherMat->Mat[c].data();
    for (size_t r = 0; r < static_cast<size_t>(FNRow); ++r) sums.Add(a[r], b[r]);
  }
  return sums.Correlation(n);
}

}  // namespace quor
