// TMat3D: the three-dimensional matrix of doubles (column, row, layer) in one contiguous block,
// with layer copies to and from TMatrix, nearest-value search, extremes, percentiles and the
// fingerprint; and the two routines that copy a layer out of a plain 3-D array.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "platform/core/Random.h"

namespace quor {

TMat3D::TMat3D(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // A new matrix owns one zero element instead of an empty block.
    Mat.assign(1, 0.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TMat3D::~TMat3D() = default;

// Throws on each call, so a catch block that ends in Error never falls through to the code below
// it.
void TMat3D::Error(const std::string& Tail) const {
  throw EQuorMatrixError(detail::ComponentMessage(*this, Tail));
}

// Layers count from 1. A 0 is refused here, so the single-layer methods need a real layer number.
void TMat3D::CheckLayer(int Layer) const {
  if (Layer < 1 || Layer > FNumZ) Error(": specified layer beyond data range");
}

// True comes back even when nothing happens: a size below 1 is ignored just as an unchanged shape
// is. The new block is built completely before any member is touched, so a failed allocation
// throws with the matrix as it was.
bool TMat3D::Resize(int Nc, int Nr, int Nl) {
  if (Nc < 1 || Nr < 1 || Nl < 1 || (Nc == FNumX && Nr == FNumY && Nl == FNumZ)) return true;
  const size_t nc = static_cast<size_t>(Nc), nr = static_cast<size_t>(Nr),
               nl = static_cast<size_t>(Nl);
  TDoubleArray m;
  try {
    // The limit is divided down instead of multiplying the sizes, because nc * nr * nl could wrap
    // around and then pass the test with a far too small block.
    if (nc > m.max_size() / nr / nl) throw std::bad_alloc();
    m.assign(nc * nr * nl, 0.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  // Each (column, row) holds a contiguous run of layers; the overlapping runs move over.
  const size_t keepL = std::min<size_t>(nl, static_cast<size_t>(FNumZ));
  // Index still works with the old sizes here while the target offset uses the new ones, so FNumX,
  // FNumY and FNumZ must not change before this loop ends. Growing 2 x 2 x 3 to 2 x 4 x 5 moves
  // element (2, 1, 1) from offset (1 * 2 + 0) * 3 = 6 to (1 * 4 + 0) * 5 = 20. Elements outside
  // the overlap keep the zeros of the new block.
  for (int x = 1; x <= std::min(Nc, FNumX); ++x)
    for (int y = 1; y <= std::min(Nr, FNumY); ++y)
      std::copy_n(
          Mat.begin() + static_cast<std::ptrdiff_t>(Index(x, y, 1)), keepL,
          m.begin() + static_cast<std::ptrdiff_t>(
                          (static_cast<size_t>(x - 1) * nr + static_cast<size_t>(y - 1)) * nl));
  Mat.swap(m);
  FNumX = Nc;
  FNumY = Nr;
  FNumZ = Nl;
  // Raised last, so that a handler sees block and sizes that agree.
  Changed();
  return true;
}

// A size below 1 leaves the shape alone, yet the existing elements are still set to 0. The event
// comes from Resize, and only on a change of shape, as Fill raises none in this class.
bool TMat3D::ResizeAndClear(int Nc, int Nr, int Nl) {
  Resize(Nc, Nr, Nl);
  Fill(0);
  return true;
}

// Low and High are corrected in place. The three range methods differ only in the axis size they
// hand on.
void TMat3D::MakeValidColRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumX);
}
void TMat3D::MakeValidRowRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumY);
}
void TMat3D::MakeValidLayerRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumZ);
}

void TMat3D::Changed() {
  if (OnChange) OnChange(this);
}

void TMat3D::Clone(const TMat3D* MatSource) {
  if (MatSource == nullptr || MatSource == this) return;
  // The source is copied into a local first, so running out of memory leaves this matrix
  // unchanged.
  TDoubleArray copy;
  try {
    copy = MatSource->Mat;
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  // Has to be worked out before the sizes are overwritten below. A clone with a new shape raises
  // OnChange twice, one with the same shape once.
  const bool reshaped =
      FNumX != MatSource->FNumX || FNumY != MatSource->FNumY || FNumZ != MatSource->FNumZ;
  Mat.swap(copy);
  FNumX = MatSource->FNumX;
  FNumY = MatSource->FNumY;
  FNumZ = MatSource->FNumZ;
  if (reshaped) Changed();  // as Resize would
  Changed();
}

void TMat3D::Fill(double value) { std::fill(Mat.begin(), Mat.end(), value); }

// Runs as far as the shortest axis: a 2 x 3 x 4 matrix gets (1, 1, 1) and (2, 2, 2). The other
// elements keep their values.
void TMat3D::FillDiag(double value) {
  for (int i = 1; i <= std::min({FNumX, FNumY, FNumZ}); ++i) Mat[Index(i, i, i)] = value;
  Changed();
}

void TMat3D::FillRandomUniform(double RangeLow, double RangeHigh) {
  // A draw is stretched linearly over the range: limits 2 and 5 give a span of 3, so a draw of 0.5
  // becomes 3.5.
  const double span = RangeHigh - RangeLow;
  for (double& v : Mat) v = RangeLow + Random() * span;  // storage order is visiting order
  Changed();
}

void TMat3D::FillRandomGauss(double Mean, double StdDev) {
  // Scales and then shifts the draw: with Mean 10 and StdDev 2, a draw of 1.5 becomes 13.
  for (double& v : Mat) v = GRandom() * StdDev + Mean;
  Changed();
}

// ---- layers and matrices

void TMat3D::CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer) const {
  if (DestMat == nullptr) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // Checked before DestMat is resized, so a bad layer throws without disturbing the destination.
  CheckLayer(Layer);
  // The low corner of the block becomes element (1, 1): columns 3 to 5 give three columns, and
  // column 3 lands in column 1.
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y)
      DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, Mat[Index(x, y, Layer)]);
}

void TMat3D::CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int LayLowCol, int LayLowRow) {
  if (SrcMat == nullptr) return;
  CheckLayer(Layer);
  for (int c = SrcLowCol; c <= SrcHighCol; ++c)
    for (int r = SrcLowRow; r <= SrcHighRow; ++r) {
      // Worked out in 64 bits because the sum can pass the int range, in which case the element is
      // skipped. With LayLowCol 4 and SrcLowCol 2, source column 3 goes to column 5.
      const int64_t x = int64_t{LayLowCol} + c - SrcLowCol, y = int64_t{LayLowRow} + r - SrcLowRow;
      if (detail::FitsInt(x) && detail::FitsInt(y))
        SetVal(static_cast<int>(x), static_cast<int>(y), Layer, SrcMat->GetVal(c, r));
    }
}

// ---- searching and statistics

void TMat3D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  double Value, int& ColIx, int& RowIx, int& LayerIx) const {
  // Zero is no valid index, so three zeros after the call mean that no element lay at a finite
  // distance, for example in a block of NaN.
  ColIx = RowIx = LayerIx = 0;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  double best = std::numeric_limits<double>::infinity();
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y) {
      const double* p = &Mat[Index(x, y, 1)];
      // The strict comparison keeps the first of equally near elements, with the layer varying
      // fastest, then the row. For Value 2 and layers holding 1.5 and 2.5 both distances are 0.5,
      // and the lower layer wins.
      for (int z = LowLayer; z <= HighLayer; ++z)
        if (const double d = std::fabs(p[z - 1] - Value); d < best) {
          best = d;
          ColIx = x;
          RowIx = y;
          LayerIx = z;
        }
    }
}

void TMat3D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    double& Minimum, double& Maximum) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  // Infinite start values, as TMatrix, so that no finite element is missed.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  const int rows = HighRow - LowRow + 1;
  // Counts (column, row) pairs, widened to 64 bits before the multiplication so that a large plane
  // cannot overflow.
  detail::TPairFeedback feedback(int64_t{HighCol - LowCol + 1} * rows);
  int64_t pairs = 0;
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y) {
      const double* p = &Mat[Index(x, y, 1)];
      for (int z = LowLayer; z <= HighLayer; ++z) {
        // The running value must stay the first argument: std::min and std::max then return it
        // when the element is NaN, so NaN is passed over. A block of nothing but NaN ends with
        // +infinity and -infinity.
        lo = std::min(lo, p[z - 1]);
        hi = std::max(hi, p[z - 1]);
      }
      feedback.Advance(++pairs);
    }
  Minimum = lo;
  Maximum = hi;
}

TDoubleArray TMat3D::BlockValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                                 int HighLayer) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  TDoubleArray values;
  try {
    // Reserving the full count up front also brings an allocation failure to this place, where it
    // becomes the matrix's own error.
    detail::ReserveValues(values, static_cast<size_t>(HighCol - LowCol + 1) *
                                      static_cast<size_t>(HighRow - LowRow + 1) *
                                      static_cast<size_t>(HighLayer - LowLayer + 1));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y) {
      // The layers of one (column, row) are neighbours in memory, so a single insert takes the
      // whole run.
      const double* p = &Mat[Index(x, y, LowLayer)];
      values.insert(values.end(), p, p + (HighLayer - LowLayer + 1));
    }
  return values;
}

double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer) const {
  // Selection works on this copy, so whatever it does to the order of the values does not reach
  // Mat.
  TDoubleArray x = BlockValues(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  return detail::SelectRank(x, detail::PercentileRankOf(prob, x.size()));
}

double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int SampleSize) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  const int nc = HighCol - LowCol + 1, nr = HighRow - LowRow + 1, nl = HighLayer - LowLayer + 1;
  // The element count is formed in double, since 2000 x 2000 x 1000 already exceeds an int. A
  // sample at least as large as the block would gain nothing, so the exact version takes over.
  if (SampleSize <= 0 || static_cast<double>(SampleSize) >= static_cast<double>(nc) * nr * nl)
    return Percentile(prob, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  TDoubleArray drawn;
  try {
    drawn.resize(static_cast<size_t>(SampleSize));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  Randomize();
  for (double& v : drawn) {
    // Elements are drawn with replacement, so one may enter the sample several times and the
    // result is an estimate.
    const int x = LowCol + Random(nc);
    const int y = LowRow + Random(nr);
    v = Mat[Index(x, y, LowLayer + Random(nl))];
  }
  return detail::SelectRank(drawn, detail::PercentileRankOf(prob, drawn.size()));
}

std::string TMat3D::CRCofData() const {
  // One CRC runs for each of the eight byte positions of a double: register j sees byte j of each
  // element, lowest byte first. The registers start with all bits set and are inverted at the end,
  // as is usual for CRC-32.
  uint32_t reg[8];
  std::fill(reg, reg + 8, 0xFFFFFFFFu);
  for (const double v : Mat) {  // storage order is visiting order
    uint64_t bits;
    // Takes the exact bit pattern, so 0.0 and -0.0 give different fingerprints although they
    // compare equal.
    std::memcpy(&bits, &v, sizeof bits);
    for (int j = 0; j < 8; ++j)
      reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
  }
  std::string s;
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

// ---- plain 3-D arrays

namespace {

// The bounds must lie inside A, and the layer inside every element they reach.
bool LayerBoundsInside(const TDouble3DArray& A, int LowX, int HighX, int LowY, int HighY,
                       int Layer) {
  // The sign and order tests come before the casts: once LowX >= 0 and HighX >= LowX hold, HighX
  // cannot be negative and turn into a huge size_t. LowY and HighY are treated likewise.
  if (LowX < 0 || HighX < LowX || static_cast<size_t>(HighX) >= A.size() || LowY < 0 ||
      HighY < LowY || Layer < 0)
    return false;
  for (int i = LowX; i <= HighX; ++i) {
    const auto& plane = A[static_cast<size_t>(i)];
    // The nested vectors may differ in length, so each plane and each of its rows in range is
    // tested. HighY 2 fails on a plane with two rows.
    if (static_cast<size_t>(HighY) >= plane.size()) return false;
    for (int j = LowY; j <= HighY; ++j)
      if (static_cast<size_t>(Layer) >= plane[static_cast<size_t>(j)].size()) return false;
  }
  return true;
}

}  // namespace

void CopyArr3DLayerToMatrix(const TDouble3DArray& A, TMatrix* Mat, int LowX, int HighX, int LowY,
                            int HighY, int Layer) {
  if (Mat == nullptr) return;
  // The whole region is tested before Mat is resized, so an error leaves the destination as it
  // was.
  if (!LayerBoundsInside(A, LowX, HighX, LowY, HighY, Layer))
    throw EQuorMatrixError("CopyArr3DLayerToMatrix: bounds outside the array");
  // Array indices count from 0 and matrix indices from 1: i equal to LowX is written to column 1.
  Mat->Resize(HighX - LowX + 1, HighY - LowY + 1);
  for (int i = LowX; i <= HighX; ++i)
    for (int j = LowY; j <= HighY; ++j)
      Mat->SetVal(i - LowX + 1, j - LowY + 1,
                  A[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(Layer)]);
}

void CopyArr3DLayerToArr2D(const TDouble3DArray& A, TDouble2DArray& B, int LowX, int HighX,
                           int LowY, int HighY, int Layer) {
  if (!LayerBoundsInside(A, LowX, HighX, LowY, HighY, Layer))
    throw EQuorMatrixError("CopyArr3DLayerToArr2D: bounds outside the array");
  // B is replaced completely, whatever its former shape, and only after the bounds have passed.
  // With LowX 3 and LowY 4, A[3][5][Layer] ends up in B[0][1].
  B.assign(static_cast<size_t>(HighX - LowX + 1),
           TDoubleArray(static_cast<size_t>(HighY - LowY + 1)));
  for (int i = LowX; i <= HighX; ++i)
    for (int j = LowY; j <= HighY; ++j)
      B[static_cast<size_t>(i - LowX)][static_cast<size_t>(j - LowY)] =
          A[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(Layer)];
}

}  // namespace quor
