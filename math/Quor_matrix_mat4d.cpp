// TMat4D: the four-dimensional matrix of doubles (column, row, layer, time slot) in one
// contiguous block nested time slot, layer, row, column from the outside in. Element access and
// voxel addressing, filling, copies to and from matrices, 3-D matrices and arrays, block
// statistics, the fingerprint, and the reshaping operations (cut, resample, transpose, mirror).
// Block loops run in storage order over runs of one row, so they stream through memory.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// A normalised block of the matrix, bounds inclusive and 1-based.
struct TBlock4 {
  // The counts below rely on low <= high on each axis, which MakeBlock sets up through the
  // matrix's range methods.
  int x0, x1, y0, y1, z0, z1, t0, t1;
  int Cols() const { return x1 - x0 + 1; }
  int Rows() const { return y1 - y0 + 1; }
  int Layers() const { return z1 - z0 + 1; }
  int TSlots() const { return t1 - t0 + 1; }
  size_t Count() const {
    // Each factor is widened before multiplying, as 2000 x 2000 x 600 elements would already
    // overflow an int.
    return static_cast<size_t>(Cols()) * static_cast<size_t>(Rows()) *
           static_cast<size_t>(Layers()) * static_cast<size_t>(TSlots());
  }
};

TBlock4 MakeBlock(const TMat4D& m, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                  int HighLayer, int LowTimeSlot, int HighTimeSlot) {
  // The bounds are by-value parameters, so the caller's own variables stay as they were passed.
  // Limits come from m, which matters when the block lies in a source matrix and not in the
  // target.
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  m.MakeValidLayerRange(LowLayer, HighLayer);
  m.MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
  return {LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot};
}

// Calls run(p, n, x0, y, z, t) for the contiguous row run of every (time slot, layer, row) of
// the block, in storage order, and unit() after each (time slot, layer, row).
template <typename Run>
void ForEachRun(const TMat4D& m, const TBlock4& b, Run run) {
  // The base pointer is fetched once, so run must not resize m or swap its storage during the
  // walk.
  const double* base = m.Data().data();
  const size_t X = static_cast<size_t>(m.NrOfColumns()), Y = static_cast<size_t>(m.NrOfRows());
  const size_t Z = static_cast<size_t>(m.NrOfLayers());
  for (int t = b.t0; t <= b.t1; ++t)
    for (int z = b.z0; z <= b.z1; ++z) {
      // Offset of the first element of plane (z, t). With 4 columns, 3 rows and 2 layers, t = 2
      // and z = 1 give (1 * 2 + 0) * 12 = 24; row 2 from column 3 then starts at 24 + 4 + 2 = 30.
      const double* plane =
          base + (static_cast<size_t>(t - 1) * Z + static_cast<size_t>(z - 1)) * Y * X;
      for (int y = b.y0; y <= b.y1; ++y)
        run(plane + static_cast<size_t>(y - 1) * X + static_cast<size_t>(b.x0 - 1),
            static_cast<size_t>(b.Cols()), b.x0, y, z, t);
    }
}

// Feedback of the block statistics: about 100 steps over the block's row runs, the share of
// the (column, row) pairs they stand for.
class TRunFeedback {
 public:
  // The total is the number of row runs, for example 3 rows x 2 layers x 5 time slots = 30, so
  // Step belongs at the end of each ForEachRun callback, once per run.
  explicit TRunFeedback(const TBlock4& b) : inner_(int64_t{b.Rows()} * b.Layers() * b.TSlots()) {}
  void Step() { inner_.Advance(++done_); }

 private:
  detail::TPairFeedback inner_;
  // 64 bits wide like the total. It is increased before being reported, so the last run reports
  // the full total.
  int64_t done_ = 0;
};

// (x, y, z, t) before (x', y', z', t') in the visiting order, the time slot varying fastest.
bool VisitedBefore(int x, int y, int z, int t, int bx, int by, int bz, int bt) {
  // Compares column, row, layer and time slot in turn; equal positions give false. (1, 2, 1, 1)
  // comes before (2, 1, 1, 1) here, while in storage row 1 comes first and the order is reversed.
  if (x != bx) return x < bx;
  if (y != by) return y < by;
  if (z != bz) return z < bz;
  return t < bt;
}

}  // namespace

// ---- life cycle

TMat4D::TMat4D(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // Starts with a single zero element, so the storage is not empty even before the first Resize.
    Mat.assign(1, 0.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TMat4D::~TMat4D() = default;

// Does not return. NewStorage depends on this: its final return is reached only with a filled
// block.
void TMat4D::Error(const std::string& Tail) const {
  throw EQuorMatrixError(detail::ComponentMessage(*this, Tail));
}

void TMat4D::CheckLayer(int Layer) const {
  if (Layer < 1 || Layer > FNumZ) Error(": specified layer beyond data range");
}

// Time slots count from 1, and 0 is refused here instead of being adjusted as a range bound would
// be.
void TMat4D::CheckTimeSlot(int TimeSlot) const {
  if (TimeSlot < 1 || TimeSlot > FNumT) Error(": specified time slot beyond data range");
}

// Hands out a zeroed block without touching any member, so a caller that fails here still has its
// old matrix. Resize needs the zeros for the elements it adds.
TDoubleArray TMat4D::NewStorage(size_t Count) const {
  TDoubleArray m;
  try {
    // Also catches the SIZE_MAX with which ShapeCount reports a shape too large to count.
    if (Count > m.max_size()) throw std::bad_alloc();
    m.assign(Count, 0.0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  return m;
}

// Installs a finished block. Storage must already hold Nc * Nr * Nl * Nt elements in storage
// order, which is not checked here, and it is empty afterwards.
void TMat4D::TakeStorage(TDoubleArray& Storage, int Nc, int Nr, int Nl, int Nt) {
  // Compared before the sizes are overwritten, since this decides whether OnChange is raised
  // below.
  const bool reshaped = Nc != FNumX || Nr != FNumY || Nl != FNumZ || Nt != FNumT;
  Mat.swap(Storage);
  FNumX = Nc;
  FNumY = Nr;
  FNumZ = Nl;
  FNumT = Nt;
  // After the swap Storage holds the old block. Exchanging it with a temporary really frees the
  // memory, which clear() would not, and does so before a handler runs.
  TDoubleArray().swap(Storage);
  if (reshaped) Changed();
}

namespace {

// Elements in a shape, or SIZE_MAX when they could not be counted in memory.
size_t ShapeCount(int Nc, int Nr, int Nl, int Nt) {
  size_t n = 1;
  for (int d : {Nc, Nr, Nl, Nt}) {
    // Tests by division before multiplying, because a wrapped product would look like a small
    // valid count. Sizes must be at least 1 or this divides by zero; Resize rejects smaller ones
    // and Resample never produces them.
    if (n > std::numeric_limits<size_t>::max() / static_cast<size_t>(d)) return SIZE_MAX;
    n *= static_cast<size_t>(d);
  }
  return n;
}

}  // namespace

bool TMat4D::Resize(int Nc, int Nr, int Nl, int Nt) {
  // Sizes below 1 are ignored, and the result is still true.
  if (Nc < 1 || Nr < 1 || Nl < 1 || Nt < 1) return true;
  if (Nc == FNumX && Nr == FNumY && Nl == FNumZ && Nt == FNumT) return true;
  TDoubleArray m = NewStorage(ShapeCount(Nc, Nr, Nl, Nt));
  const size_t keepX = static_cast<size_t>(std::min(Nc, FNumX));
  for (int t = 1; t <= std::min(Nt, FNumT); ++t)
    for (int z = 1; z <= std::min(Nl, FNumZ); ++z)
      for (int y = 1; y <= std::min(Nr, FNumY); ++y) {
        // The target offset is built from the new sizes while Index uses the old ones, which stay
        // in force until TakeStorage. Going from 2 to 3 columns moves the first element of row 2
        // from offset 2 to offset 3.
        const size_t to =
            ((static_cast<size_t>(t - 1) * static_cast<size_t>(Nl) + static_cast<size_t>(z - 1)) *
                 static_cast<size_t>(Nr) +
             static_cast<size_t>(y - 1)) *
            static_cast<size_t>(Nc);
        std::copy_n(&Mat[Index(1, y, z, t)], keepX, &m[to]);
      }
  TakeStorage(m, Nc, Nr, Nl, Nt);
  return true;
}

bool TMat4D::ResizeAndClear(int Nc, int Nr, int Nl, int Nt) {
  // With a size below 1 the shape stays but the elements are still cleared. A real change of shape
  // raises OnChange twice, from TakeStorage and again from Fill.
  Resize(Nc, Nr, Nl, Nt);
  Fill(0);
  return true;
}

void TMat4D::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TMat4D*>(Source);
  // The cast also yields null for a null Source, so that case goes to the base class as well.
  if (src == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  if (src == this) return;
  TDoubleArray copy;
  try {
    // Copied to a local first, so a failed allocation leaves this matrix complete.
    copy = src->Mat;
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  Mat.swap(copy);
  FNumX = src->FNumX;
  FNumY = src->FNumY;
  FNumZ = src->FNumZ;
  FNumT = src->FNumT;
  FDataID = src->FDataID;
  // Unlike Clone, this takes over the event handlers and FDataID too, and raises no OnChange. Both
  // matrices then share their handlers, which can tell them apart by the sender.
  OnChange = src->OnChange;
  OnPercentDone = src->OnPercentDone;
  OnReadElement = src->OnReadElement;
}

void TMat4D::AssignTo(TPersistent* Dest) {
  auto* dm = dynamic_cast<TMat4D*>(Dest);
  // Accepts a plain TMat4D or an object of exactly this object's class. Any other descendant goes
  // to the base class, even though the cast succeeded. The null test must come first, as typeid
  // needs an object behind the pointer.
  if (dm != nullptr && (typeid(*dm) == typeid(TMat4D) || typeid(*dm) == typeid(*this)))
    dm->Assign(this);
  else
    TComponent::AssignTo(Dest);
}

void TMat4D::Clone(const TMat4D* MatSource) {
  if (MatSource == nullptr || MatSource == this) return;
  TDoubleArray copy = NewStorage(MatSource->Mat.size());
  // The zero bounds stand for the full extent of each axis.
  const TBlock4 all = MakeBlock(*MatSource, 0, 0, 0, 0, 0, 0, 0, 0);
  TRunFeedback feedback(all);
  double* to = copy.data();
  // The runs of a whole matrix arrive in storage order without gaps, so one advancing pointer is
  // enough to write the copy.
  ForEachRun(*MatSource, all, [&](const double* p, size_t n, int, int, int, int) {
    to = std::copy_n(p, n, to);
    feedback.Step();
  });
  // Raises OnChange by itself when the shape differs, so such a clone notifies twice and one of
  // equal shape once.
  TakeStorage(copy, MatSource->FNumX, MatSource->FNumY, MatSource->FNumZ, MatSource->FNumT);
  Changed();
}

void TMat4D::CopyFrom(const TMat4D* MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                      int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                      int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot) {
  if (MatSource == nullptr) return;
  // The range is fitted to the source matrix. Target positions are handled separately, element by
  // element.
  const TBlock4 b = MakeBlock(*MatSource, SrcLowCol, SrcHighCol, SrcLowRow, SrcHighRow, SrcLowLayer,
                              SrcHighLayer, SrcLowTSlot, SrcHighTSlot);
  // A copy within this matrix reads a snapshot of the block, so overlapping blocks move intact.
  TDoubleArray snapshot;
  // Without the snapshot, moving columns 1 to 3 one column to the right would write column 1 into
  // column 2 before column 2 had been read.
  if (MatSource == this) {
    snapshot = NewStorage(b.Count());
    double* to = snapshot.data();
    ForEachRun(*this, b,
               [&](const double* p, size_t n, int, int, int, int) { to = std::copy_n(p, n, to); });
  }
  const double* next = snapshot.data();
  // Distance from source to target on each axis: a block starting at column 3 with DestCol 5 gives
  // dx = 2, so column 4 goes to column 6. The 64-bit arithmetic keeps extreme targets from
  // overflowing.
  const int64_t dx = int64_t{DestCol} - b.x0, dy = int64_t{DestRow} - b.y0;
  const int64_t dz = int64_t{DestLayer} - b.z0, dt = int64_t{DestTSlot} - b.t0;
  TRunFeedback feedback(b);
  ForEachRun(*MatSource, b, [&](const double* p, size_t n, int x0, int y, int z, int t) {
    // This walk visits the runs in the same order in which the snapshot was filled. The read
    // position has to advance for each run, also for those skipped below, or later rows would
    // receive the wrong values.
    if (MatSource == this) {
      p = next;
      next += n;
    }
    const int64_t ty = y + dy, tz = z + dz, tt = t + dt;
    if (detail::FitsInt(ty) && detail::FitsInt(tz) && detail::FitsInt(tt))
      for (size_t i = 0; i < n; ++i) {
        const int64_t tx = x0 + static_cast<int64_t>(i) + dx;
        // A target column that an int cannot hold is skipped, just as the row, layer and time slot
        // were tested above.
        if (detail::FitsInt(tx))
          SetVal(static_cast<int>(tx), static_cast<int>(ty), static_cast<int>(tz),
                 static_cast<int>(tt), p[i]);
      }
    feedback.Step();
  });
  Changed();
}

// ---- ranges, addressing, events

void TMat4D::MakeValidColRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumX);
}
void TMat4D::MakeValidRowRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumY);
}
void TMat4D::MakeValidLayerRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumZ);
}
void TMat4D::MakeValidTSlotRange(int& Low, int& High) const {
  detail::MakeValidNdRange(Low, High, FNumT);
}

// Numbers the positions of one time slot from 0, the layer varying fastest, then the column, then
// the row. This is not the storage order, so the result must not be used as an index into Mat.
int TMat4D::Lin3DAddr(int ix, int iy, int il) const {
  // -2 means the volume has too many elements for int addresses, and it takes precedence over -1
  // for a position out of range. The product is formed in double because it could overflow an int.
  if (static_cast<double>(FNumX) * FNumY * FNumZ > 2147483647.0) return -2;
  if (ix < 1 || ix > FNumX || iy < 1 || iy > FNumY || il < 1 || il > FNumZ) return -1;
  // With 4 columns, 3 rows and 5 layers, position (2, 3, 4) gives (2 * 4 + 1) * 5 + 3 = 48.
  return ((iy - 1) * FNumX + (ix - 1)) * FNumZ + (il - 1);
}

bool TMat4D::ConvertLinTo3DAddr(int LinAddr, int& ix, int& iy, int& il) const {
  // An address outside the volume returns false and leaves ix, iy and il unchanged.
  if (LinAddr < 0 || static_cast<int64_t>(LinAddr) >= int64_t{FNumX} * FNumY * FNumZ) return false;
  // Undoes Lin3DAddr from the fastest axis outwards. With 4 columns and 5 layers, 48 gives layer
  // 48 % 5 + 1 = 4, then 48 / 5 = 9 gives column 9 % 4 + 1 = 2 and row 9 / 4 + 1 = 3.
  il = LinAddr % FNumZ + 1;
  ix = (LinAddr / FNumZ) % FNumX + 1;
  iy = LinAddr / FNumZ / FNumX + 1;
  return true;
}

double TMat4D::MemoryConsumed() const {
  // Size of the elements in units of 1048576 bytes, at 8 bytes each: 1024 x 1024 x 1 x 1 gives 8.
  // Starting with a double keeps the whole chain out of integer arithmetic.
  return static_cast<double>(FNumX) / 1048576 * FNumY * FNumZ * FNumT * 8;
}

void TMat4D::Changed() {
  if (OnChange) OnChange(this);
}

// The sender passed in is ignored, and the handler receives this matrix instead, so callers may
// pass nullptr.
void TMat4D::PercDone(TObject*, int PercentDone) {
  if (OnPercentDone) OnPercentDone(this, PercentDone);
}

void TMat4D::ReadElement(TObject*, int ix, int iy, int il, int it, double Value) {
  if (OnReadElement) OnReadElement(this, ix, iy, il, it, Value);
}

// ---- filling

void TMat4D::Fill(double value) {
  std::fill(Mat.begin(), Mat.end(), value);
  Changed();
}

void TMat4D::FillDiag(double value) {
  // Stops at the shortest of the four axes; elements off the diagonal keep their values.
  for (int i = 1; i <= std::min({FNumX, FNumY, FNumZ, FNumT}); ++i) Mat[Index(i, i, i, i)] = value;
  Changed();
}

void TMat4D::FillLayer(int Layer, double value) {
  // An invalid layer is ignored here, not reported as an error as in the copy methods.
  if (Layer < 1 || Layer > FNumZ) return;
  const size_t plane = static_cast<size_t>(FNumX) * static_cast<size_t>(FNumY);
  // Within one time slot a layer is a contiguous plane, so one fill from (1, 1) covers it. The
  // layer is set in all time slots, and no OnChange is raised.
  for (int t = 1; t <= FNumT; ++t) std::fill_n(&Mat[Index(1, 1, Layer, t)], plane, value);
}

// One draw per element in visiting order: column, row, layer, then time slot fastest.
template <typename Draw>
static void FillInVisitingOrder(TMat4D& m, TDoubleArray& storage, Draw draw) {
  // The loops deliberately run against the storage order. They tie the n-th draw to a fixed
  // position, so reordering them for speed would give a different matrix from the same random
  // sequence.
  for (int x = 1; x <= m.NrOfColumns(); ++x)
    for (int y = 1; y <= m.NrOfRows(); ++y)
      for (int z = 1; z <= m.NrOfLayers(); ++z)
        for (int t = 1; t <= m.NrOfTimeSlots(); ++t)
          storage[((static_cast<size_t>(t - 1) * static_cast<size_t>(m.NrOfLayers()) +
                    static_cast<size_t>(z - 1)) *
                       static_cast<size_t>(m.NrOfRows()) +
                   static_cast<size_t>(y - 1)) *
                      static_cast<size_t>(m.NrOfColumns()) +
                  static_cast<size_t>(x - 1)] = draw();
}

void TMat4D::FillRandomUniform(double RangeLow, double RangeHigh) {
  // Low limit plus a share of the span: limits -1 and 3 with a draw of 0.25 give 0.
  const double span = RangeHigh - RangeLow;
  FillInVisitingOrder(*this, Mat, [&] { return RangeLow + Random() * span; });
  Changed();
}

void TMat4D::FillRandomGauss(double Mean, double StdDev) {
  FillInVisitingOrder(*this, Mat, [&] { return GRandom() * StdDev + Mean; });
  Changed();
}

// ---- layers, time slots, pixels

void TMat4D::CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer, int TimeSlot) const {
  if (DestMat == nullptr) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // Layer and time slot are checked before the destination is resized, so an error leaves DestMat
  // alone.
  CheckLayer(Layer);
  CheckTimeSlot(TimeSlot);
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y)
      DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, Mat[Index(x, y, Layer, TimeSlot)]);
}

void TMat4D::CopyLayerToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                              int HighRow, int Layer, int TimeSlot) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  CheckLayer(Layer);
  CheckTimeSlot(TimeSlot);
  // The result counts from 0: columns 2 to 4 become DestArray[0] to DestArray[2]. Earlier contents
  // are discarded.
  DestArray.assign(static_cast<size_t>(HighCol - LowCol + 1),
                   TDoubleArray(static_cast<size_t>(HighRow - LowRow + 1)));
  for (int x = LowCol; x <= HighCol; ++x)
    for (int y = LowRow; y <= HighRow; ++y)
      DestArray[static_cast<size_t>(x - LowCol)][static_cast<size_t>(y - LowRow)] =
          Mat[Index(x, y, Layer, TimeSlot)];
}

void TMat4D::CopyArrayToLayer(const TDouble2DArray& SrcArray, int Col, int Row, int Layer,
                              int TimeSlot) {
  // The position is checked even when there is nothing to copy, so a bad layer throws for an empty
  // array too.
  CheckLayer(Layer);
  CheckTimeSlot(TimeSlot);
  if (SrcArray.empty()) return;
  // The first sub-array sets the greatest length for all of them: lengths 3, 5 and 2 copy 3, 3 and
  // 2 values.
  const size_t inner = SrcArray[0].size();
  for (size_t i = 0; i < SrcArray.size(); ++i) {
    const int64_t x = Col + static_cast<int64_t>(i);
    // A shorter sub-array is copied as far as it goes.
    const size_t len = std::min(inner, SrcArray[i].size());
    for (size_t j = 0; j < len; ++j) {
      const int64_t y = Row + static_cast<int64_t>(j);
      if (detail::FitsInt(x) && detail::FitsInt(y))
        SetVal(static_cast<int>(x), static_cast<int>(y), Layer, TimeSlot, SrcArray[i][j]);
    }
  }
}

void TMat4D::CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int TimeSlot, int LayLowCol,
                               int LayLowRow) {
  if (SrcMat == nullptr) return;
  CheckLayer(Layer);
  CheckTimeSlot(TimeSlot);
  // The source range is a range of the source: clamped to the destination, a smaller layer
  // would cut off the very elements asked for.
  SrcMat->MakeValidColRange(SrcLowCol, SrcHighCol);
  SrcMat->MakeValidRowRange(SrcLowRow, SrcHighRow);
  for (int c = SrcLowCol; c <= SrcHighCol; ++c)
    for (int r = SrcLowRow; r <= SrcHighRow; ++r) {
      // The low corner of the source range goes to (LayLowCol, LayLowRow): with source columns 3
      // to 5 and LayLowCol 1, column 5 goes to column 3. Positions beyond the int range are
      // skipped.
      const int64_t x = int64_t{LayLowCol} + c - SrcLowCol, y = int64_t{LayLowRow} + r - SrcLowRow;
      if (detail::FitsInt(x) && detail::FitsInt(y))
        SetVal(static_cast<int>(x), static_cast<int>(y), Layer, TimeSlot, SrcMat->GetVal(c, r));
    }
}

void TMat4D::CopyTimeSlotToMat3D(TMat3D* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLay, int HighLay, int TimeSlot) const {
  if (DestMat == nullptr) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLay, HighLay);
  CheckTimeSlot(TimeSlot);
  // DestMat takes on exactly the shape of the block. If that changes its shape, its OnChange is
  // raised here, before the new values are written.
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1, HighLay - LowLay + 1);
  for (int z = LowLay; z <= HighLay; ++z)
    for (int y = LowRow; y <= HighRow; ++y)
      for (int x = LowCol; x <= HighCol; ++x)
        DestMat->SetVal(x - LowCol + 1, y - LowRow + 1, z - LowLay + 1,
                        Mat[Index(x, y, z, TimeSlot)]);
}

void TMat4D::CopyMat3DToTimeSlot(const TMat3D* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                                 int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot,
                                 int DestCol, int DestRow, int DestLayer) {
  if (SrcMat == nullptr) return;
  CheckTimeSlot(TimeSlot);
  // The ranges are fitted to the 3-D source, not to this matrix, so a smaller target does not
  // shift or shorten what is read.
  SrcMat->MakeValidColRange(SrcLowCol, SrcHighCol);
  SrcMat->MakeValidRowRange(SrcLowRow, SrcHighRow);
  SrcMat->MakeValidLayerRange(SrcLowLay, SrcHighLay);
  for (int x = SrcLowCol; x <= SrcHighCol; ++x)
    for (int y = SrcLowRow; y <= SrcHighRow; ++y)
      for (int z = SrcLowLay; z <= SrcHighLay; ++z) {
        // Each axis is moved by its own distance in 64 bits; with SrcLowLay 2 and DestLayer 5,
        // source layer 3 goes to layer 6.
        const int64_t tx = int64_t{x} + DestCol - SrcLowCol, ty = int64_t{y} + DestRow - SrcLowRow;
        const int64_t tz = int64_t{z} + DestLayer - SrcLowLay;
        if (detail::FitsInt(tx) && detail::FitsInt(ty) && detail::FitsInt(tz))
          SetVal(static_cast<int>(tx), static_cast<int>(ty), static_cast<int>(tz), TimeSlot,
                 SrcMat->GetVal(x, y, z));
      }
}

void TMat4D::Copy1DArrayToPixel(const TDoubleArray& Src, int Col, int Row, int FirstLayer,
                                int TimeSlot) {
  if (Col < 1 || Col > FNumX) Error(": specified column beyond data range");
  if (Row < 1 || Row > FNumY) Error(": specified row beyond data range");
  CheckLayer(FirstLayer);
  CheckTimeSlot(TimeSlot);
  // Values that would pass the last layer are dropped: with 5 layers and FirstLayer 4, only the
  // first two of four values are stored. A shorter Src leaves the remaining layers unchanged.
  for (size_t i = 0; i < Src.size() && FirstLayer + static_cast<int64_t>(i) <= FNumZ; ++i)
    Mat[Index(Col, Row, FirstLayer + static_cast<int>(i), TimeSlot)] = Src[i];
}

// ---- searching and statistics

void TMat4D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  int LowTimeSlot, int HighTimeSlot, double Value, int& ColIx, int& RowIx,
                  int& LayerIx, int& TimeSlotIx) const {
  // Four zeros remain if no element lies at a finite distance.
  ColIx = RowIx = LayerIx = TimeSlotIx = 0;
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  double best = std::numeric_limits<double>::infinity();
  ForEachRun(*this, b, [&](const double* p, size_t n, int x0, int y, int z, int t) {
    for (size_t i = 0; i < n; ++i) {
      // A NaN distance fails both tests below. An infinite one equals the start value of best, but
      // no position comes before the initial zeros, so it is not chosen either.
      const double d = std::fabs(p[i] - Value);
      const int x = x0 + static_cast<int>(i);
      // Storage order differs from the visiting order: a tie goes to the element visited first.
      if (d < best || (d == best && VisitedBefore(x, y, z, t, ColIx, RowIx, LayerIx, TimeSlotIx))) {
        best = d;
        ColIx = x;
        RowIx = y;
        LayerIx = z;
        TimeSlotIx = t;
      }
    }
  });
}

void TMat4D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    int LowTimeSlot, int HighTimeSlot, double& Minimum, double& Maximum) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  // Infinite start values, as TMatrix, so that no finite element is missed.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  TRunFeedback feedback(b);
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int, int, int) {
    for (size_t i = 0; i < n; ++i) {
      // Keeping the running value as first argument makes both calls skip NaN; swapping the
      // arguments would let a NaN through.
      lo = std::min(lo, p[i]);
      hi = std::max(hi, p[i]);
    }
    feedback.Step();
  });
  Minimum = lo;
  Maximum = hi;
}

double TMat4D::Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                   int LowTimeSlot, int HighTimeSlot) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  // Plain accumulation in storage order, so a single NaN in the block makes the sum NaN.
  double s = 0;
  TRunFeedback feedback(b);
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int, int, int) {
    for (size_t i = 0; i < n; ++i) s += p[i];
    feedback.Step();
  });
  return s;
}

double TMat4D::SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                          int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  double s = 0;
  TRunFeedback feedback(b);
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int, int, int) {
    for (size_t i = 0; i < n; ++i) s += p[i] * p[i];
    feedback.Step();
  });
  return s;
}

void TMat4D::MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                     int LowTimeSlot, int HighTimeSlot, double& Mean, double& Variance) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  const double n = static_cast<double>(b.Count());
  // Sum normalises the same bounds against the same matrix, so it covers exactly the n elements
  // counted in b.
  Mean = Sum(LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot) / n;
  Variance = 1;  // the stand-in of a single value, as TMatrix
  if (b.Count() < 2) return;
  // Deviations from the mean: no cancellation of raw sums far from 0.
  double sd = 0, sdd = 0;
  const double m = Mean;
  ForEachRun(*this, b, [&](const double* p, size_t k, int, int, int, int) {
    for (size_t i = 0; i < k; ++i) {
      const double d = p[i] - m;
      sd += d;
      sdd += d * d;
    }
  });
  // With an exact mean sd would be 0, so sd * sd / n removes the rounding error left in the mean,
  // and the maximum stops rounding from giving a negative variance. The values 1, 2, 3, 4 have
  // mean 2.5 and sdd 5, which gives 5 / 3.
  Variance = std::max(0.0, (sdd - sd * sd / n) / (n - 1));
}

int TMat4D::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                        int HighLayer, int LowTimeSlot, int HighTimeSlot, double RangeLow,
                        double RangeHigh) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  int64_t count = 0;
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int, int, int) {
    // Both limits are included. A NaN fails the comparisons and is not counted.
    for (size_t i = 0; i < n; ++i) count += p[i] >= RangeLow && p[i] <= RangeHigh;
  });
  // Counted in 64 bits and capped, so a huge block reports the largest int instead of a wrapped
  // number.
  return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  // A value drawn twice among five random elements is likely the block's background; when the
  // requested rank falls inside its run the answer needs no selection.
  double drawn[5];
  for (double& v : drawn) {
    const int x = b.x0 + Random(b.Cols()), y = b.y0 + Random(b.Rows());
    const int z = b.z0 + Random(b.Layers());
    v = Mat[Index(x, y, z, b.t0 + Random(b.TSlots()))];
  }
  // If no value was drawn twice, 0 serves as the candidate. That is harmless, because its ranks
  // are counted below like those of any other value.
  double candidate = 0;
  for (const double v : drawn)
    if (std::count(drawn, drawn + 5, v) >= 2) {
      candidate = v;
      break;
    }
  TDoubleArray values;
  try {
    // A block with more elements than an int can count is refused with the same message as a
    // failed allocation.
    if (b.Count() > static_cast<size_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
    detail::ReserveValues(values, b.Count());
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  // One pass both collects the values and counts those below and equal to the candidate, so a
  // wrong guess costs little extra.
  size_t below = 0, equal = 0;
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int, int, int) {
    for (size_t i = 0; i < n; ++i) {
      below += p[i] < candidate;
      equal += p[i] == candidate;
    }
    values.insert(values.end(), p, p + n);
  });
  // The candidate holds the ranks below + 0 .. below + equal - 1, wherever it lies in the order.
  const size_t k = detail::PercentileRankOf(prob, values.size());
  // Ranks count from 0. For 0, 0, 0, 5, 7 and candidate 0, below is 0 and equal is 3, so ranks 0
  // to 2 are answered here while rank 3 needs the selection.
  if (k >= below && k < below + equal) return candidate;
  return detail::SelectRank(values, k);
}

double TMat4D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                          int SampleSize) const {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  // The sign is tested first, since a negative SampleSize cast to size_t would become huge. A
  // sample as large as the block is replaced by the exact calculation.
  if (SampleSize <= 0 || static_cast<size_t>(SampleSize) >= b.Count())
    return Percentile(prob, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot,
                      HighTimeSlot);
  TDoubleArray drawn;
  try {
    drawn.resize(static_cast<size_t>(SampleSize));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  Randomize();
  for (double& v : drawn) {
    // Drawn with replacement, each axis on its own, so an element can occur more than once in the
    // sample.
    const int x = b.x0 + Random(b.Cols()), y = b.y0 + Random(b.Rows());
    const int z = b.z0 + Random(b.Layers());
    v = Mat[Index(x, y, z, b.t0 + Random(b.TSlots()))];
  }
  // The rank refers to the size of the sample, not to that of the block.
  return detail::SelectRank(drawn, detail::PercentileRankOf(prob, drawn.size()));
}

std::string TMat4D::CRCofData(int Sample) const {
  // Sample is the step between the layers read. The cap makes at least two layers count when there
  // are two or more: 10 layers with Sample 7 use step 5 and read layers 5 and 10. The lower limit
  // has to come second, because a single layer makes the cap 0 and the loop would never advance.
  if (Sample > FNumZ / 2) Sample = FNumZ / 2;
  if (Sample < 1) Sample = 1;
  uint32_t reg[8];
  std::fill(reg, reg + 8, 0xFFFFFFFFu);
  const int64_t pairs = int64_t{FNumX} * FNumY;
  // PercDone is not const but does no more than call the event, hence the cast in this const
  // method.
  auto report = [this](int p) { const_cast<TMat4D*>(this)->PercDone(nullptr, p); };
  detail::TPercentCounter<decltype(report)> percent(pairs, report);
  int64_t done = 0;
  // A CRC depends on the order of its input, so these loops are part of the result. Walking in
  // storage order would be faster but would change the fingerprint.
  for (int x = 1; x <= FNumX; ++x)
    for (int y = 1; y <= FNumY; ++y) {
      for (int z = Sample; z <= FNumZ; z += Sample)
        for (int t = 1; t <= FNumT; ++t) {
          uint64_t bits;
          // Reads the raw bit pattern; byte j, counted from the lowest, goes into register j.
          std::memcpy(&bits, &Mat[Index(x, y, z, t)], sizeof bits);
          for (int j = 0; j < 8; ++j)
            reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
        }
      percent.Advance(++done);
    }
  std::string s;
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

// ---- reshaping

void TMat4D::Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                 int LowTimeSlot, int HighTimeSlot) {
  const TBlock4 b = MakeBlock(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                              LowTimeSlot, HighTimeSlot);
  // The block is gathered in new storage, so the matrix stays intact if the allocation fails.
  TDoubleArray m = NewStorage(b.Count());
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(int64_t{b.Layers()} * b.TSlots(), report);
  int64_t planes = 0;
  double* to = m.data();
  ForEachRun(*this, b, [&](const double* p, size_t n, int, int y, int, int) {
    to = std::copy_n(p, n, to);
    // The last row of the block marks the end of a (layer, time slot) plane, so progress advances
    // once per plane, matching the total given above.
    if (y == b.y1) percent.Advance(++planes);
  });
  TakeStorage(m, b.Cols(), b.Rows(), b.Layers(), b.TSlots());
  Changed();
}

void TMat4D::Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                      int TOffset, bool Average) {
  // A divisor below 1 counts as 1, which leaves that axis at full resolution and rules out a
  // division by zero.
  const int div[4] = {std::max(XDiv, 1), std::max(YDiv, 1), std::max(ZDiv, 1), std::max(TDiv, 1)};
  const int dims[4] = {FNumX, FNumY, FNumZ, FNumT};
  int off[4] = {XOffset, YOffset, ZOffset, TOffset}, n[4];
  for (int d = 0; d < 4; ++d) {
    // Brings the offset into 0 to div - 1: with divisor 3, an offset of 7 becomes 1 and a negative
    // one 0.
    off[d] = std::max(off[d], 0) % div[d];
    // Size 10, offset 1 and divisor 3 give (10 - 1 - 1) / 3 + 1 = 3 elements, taken from positions
    // 2, 5 and 8. Size 2, offset 4 and divisor 5 give -3 / 5 = 0 and so one element, whose
    // position 5 lies past the edge.
    n[d] = (dims[d] - off[d] - 1) / div[d] + 1;  // truncating division keeps at least 1
  }
  TDoubleArray m = NewStorage(ShapeCount(n[0], n[1], n[2], n[3]));
  const double blockSize = static_cast<double>(div[0]) * div[1] * div[2] * div[3];
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(int64_t{n[2]} * n[3], report);
  int64_t planes = 0;
  double* to = m.data();
  // Time slot, layer, row and column are nested as in storage, so writing through to++ puts each
  // result in its place.
  for (int l = 0; l < n[3]; ++l)
    for (int k = 0; k < n[2]; ++k) {
      for (int j = 0; j < n[1]; ++j)
        for (int i = 0; i < n[0]; ++i) {
          const int x = i * div[0] + off[0] + 1, y = j * div[1] + off[1] + 1;
          const int z = k * div[2] + off[2] + 1, t = l * div[3] + off[3] + 1;
          if (!Average) {
            *to++ = GetVal(x, y, z, t);
            continue;
          }
          // Elements beyond the edge count as 0 in the block's mean.
          double s = 0;
          // Each axis stops at the end of the block or of the matrix, whichever comes first. With
          // 5 columns and XDiv 2 alone, the last block holds only column 5; a value of 6 there
          // gives 6 / 2 = 3.
          for (int tt = t; tt < t + div[3] && tt <= FNumT; ++tt)
            for (int zz = z; zz < z + div[2] && zz <= FNumZ; ++zz)
              for (int yy = y; yy < y + div[1] && yy <= FNumY; ++yy)
                for (int xx = x; xx < x + div[0] && xx <= FNumX; ++xx)
                  s += Mat[Index(xx, yy, zz, tt)];
          *to++ = s / blockSize;
        }
      percent.Advance(++planes);
    }
  TakeStorage(m, n[0], n[1], n[2], n[3]);
  Changed();
}

bool TMat4D::Transpose() {
  const size_t X = static_cast<size_t>(FNumX), Y = static_cast<size_t>(FNumY);
  const size_t planes = static_cast<size_t>(FNumZ) * static_cast<size_t>(FNumT);
  // Swapping columns and rows keeps the element count, so the new block has the size of the old
  // one.
  TDoubleArray m = NewStorage(Mat.size());
  auto report = [this](int p) { PercDone(this, p); };
  detail::TPercentCounter<decltype(report)> percent(int64_t{FNumX} * FNumY, report);
  // Tiles of 64 x 64 (column, row) pairs through every plane keep reads and writes in the
  // cache; an abort leaves the matrix untouched.
  constexpr size_t B = 64;
  int64_t pairs = 0;
  for (size_t x0 = 0; x0 < X; x0 += B)
    for (size_t y0 = 0; y0 < Y; y0 += B) {
      // Tested once per tile. Up to this point results went only into m, so leaving here simply
      // discards them.
      if (AbortMathProc.load()) return false;
      const size_t x1 = std::min(X, x0 + B), y1 = std::min(Y, y0 + B);
      for (size_t p = 0; p < planes; ++p) {
        // A plane has X * Y elements before and after, so source and target planes start at the
        // same offset.
        const double* src = Mat.data() + p * X * Y;
        double* dst = m.data() + p * X * Y;
        // Rows of the result are Y long. With X = 3 and Y = 2, the element at x = 2, y = 0 moves
        // from offset 2 to 2 * 2 + 0 = 4.
        for (size_t x = x0; x < x1; ++x)
          for (size_t y = y0; y < y1; ++y) dst[x * Y + y] = src[y * X + x];
      }
      // Tiles at the edge are smaller, so their real size is added: 100 x 64 pairs come as 4096 +
      // 2304 = 6400, the full total.
      pairs += static_cast<int64_t>((x1 - x0) * (y1 - y0));
      percent.Advance(pairs);
    }
  // The row and column counts change places here. A matrix with as many rows as columns keeps its
  // shape, so only the Changed below notifies.
  TakeStorage(m, FNumY, FNumX, FNumZ, FNumT);
  Changed();
  return true;
}

void TMat4D::MirrorColumns() {
  const size_t X = static_cast<size_t>(FNumX);
  // Dividing the total size by X counts the rows of all layers and time slots together. Each is
  // reversed in place, 1 2 3 4 becoming 4 3 2 1, without a second block.
  for (size_t row = 0; row < Mat.size() / X; ++row)
    std::reverse(Mat.begin() + static_cast<std::ptrdiff_t>(row * X),
                 Mat.begin() + static_cast<std::ptrdiff_t>((row + 1) * X));
  Changed();
}

void TMat4D::MirrorRows() {
  const size_t X = static_cast<size_t>(FNumX), Y = static_cast<size_t>(FNumY);
  // Within each plane row y changes places with row Y - 1 - y, and only the first half is visited,
  // as going on would swap the rows back. Of 5 rows, 0 and 4 and then 1 and 3 are exchanged, and
  // row 2 stays.
  for (size_t p = 0; p < Mat.size() / (X * Y); ++p)
    for (size_t y = 0; y < Y / 2; ++y)
      std::swap_ranges(&Mat[(p * Y + y) * X], &Mat[(p * Y + y) * X] + X,
                       &Mat[(p * Y + Y - 1 - y) * X]);
  Changed();
}

void TMat4D::MirrorLayers() {
  const size_t plane = static_cast<size_t>(FNumX) * static_cast<size_t>(FNumY);
  // Mirrors inside each time slot separately. Of 5 layers, 1 and 5 and then 2 and 4 change places;
  // stopping at the half also keeps the two planes distinct, as swap_ranges requires.
  for (int t = 1; t <= FNumT; ++t)
    for (int z = 1; z <= FNumZ / 2; ++z)
      std::swap_ranges(&Mat[Index(1, 1, z, t)], &Mat[Index(1, 1, z, t)] + plane,
                       &Mat[Index(1, 1, FNumZ + 1 - z, t)]);
  Changed();
}

void TMat4D::MirrorTimeSlots() {
  // The time slot is the outermost axis, so a whole 3-D volume is contiguous and is exchanged in a
  // single call. Of 6 slots, 1 and 6, 2 and 5, and 3 and 4 change places.
  const size_t slot =
      static_cast<size_t>(FNumX) * static_cast<size_t>(FNumY) * static_cast<size_t>(FNumZ);
  for (int t = 1; t <= FNumT / 2; ++t)
    std::swap_ranges(&Mat[Index(1, 1, 1, t)], &Mat[Index(1, 1, 1, t)] + slot,
                     &Mat[Index(1, 1, 1, FNumT + 1 - t)]);
  Changed();
}

}  // namespace quor
