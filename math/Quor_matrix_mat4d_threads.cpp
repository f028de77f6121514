// Layer statistics of TMat4D: the mean, maximum, minimum or standard deviation of each pixel's
// values over a range of layers and time slots, into a TMatrix image. The block's rows are
// handed out in bands to worker threads, each replaced by a fresh one when it finishes; the
// caller's thread waits, reports progress and never runs the workers' code. Bands of rows, not
// columns: rows are the contiguous runs of the storage, so each worker streams through memory.
//
// Every pixel adds its values in one fixed order, layer by layer and within a layer time slot by
// time slot, whichever thread computes it and however the rows are banded, so one thread
// and many give bit-identical images.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "platform/core/System.h"

namespace quor {

namespace {

// The normalised block and the statistic; everything a band of rows needs.
struct TLayerJob {
  const TMat4D* Src;
  TLayerStat Kind;
  int LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot;
  double NTotal;
};

double StartValue(TLayerStat Kind) {
  const double inf = std::numeric_limits<double>::infinity();
  return Kind == lsMaximum ? -inf : Kind == lsMinimum ? inf : 0.0;
}

// Computes the pixels of rows Row..Row + Height - 1 over the block's columns and hands each
// result to store(column offset, row offset, value). Rows are contiguous in the storage, so a
// band of rows is read as long runs, plane after plane, into accumulators that stay in the
// cache; every pixel still adds its values in the same order.
template <typename Store>
void ComputeRows(const TLayerJob& j, int Row, int Height, Store store) {
  const size_t X = static_cast<size_t>(j.Src->NrOfColumns()),
               Y = static_cast<size_t>(j.Src->NrOfRows());
  const size_t Z = static_cast<size_t>(j.Src->NrOfLayers());
  const size_t cols = static_cast<size_t>(j.HighCol - j.LowCol + 1),
               h = static_cast<size_t>(Height);
  std::vector<double> acc(cols * h, StartValue(j.Kind)),
      acc2(j.Kind == lsStdDev ? cols * h : 0, 0.0);
  const double* base =
      j.Src->Data().data() + static_cast<size_t>(Row - 1) * X + static_cast<size_t>(j.LowCol - 1);
  for (int z = j.LowLayer; z <= j.HighLayer; ++z)
    for (int t = j.LowTimeSlot; t <= j.HighTimeSlot; ++t) {
      const double* plane =
          base + (static_cast<size_t>(t - 1) * Z + static_cast<size_t>(z - 1)) * Y * X;
      for (size_t r = 0; r < h; ++r) {
        const double* v = plane + r * X;
        double* a = acc.data() + r * cols;
        switch (j.Kind) {
          case lsMean:
            for (size_t i = 0; i < cols; ++i) a[i] += v[i];
            break;
          case lsMaximum:
            for (size_t i = 0; i < cols; ++i) a[i] = v[i] > a[i] ? v[i] : a[i];
            break;
          case lsMinimum:
            for (size_t i = 0; i < cols; ++i) a[i] = v[i] < a[i] ? v[i] : a[i];
            break;
          case lsStdDev: {
            double* q = acc2.data() + r * cols;
            for (size_t i = 0; i < cols; ++i) {
              a[i] += v[i];
              q[i] += v[i] * v[i];
            }
          }
        }
      }
    }
  for (size_t i = 0; i < cols; ++i)
    for (size_t r = 0; r < h; ++r) {
      const double a = acc[r * cols + i];
      double res = a;
      if (j.Kind == lsMean) {
        res = a / j.NTotal;
      } else if (j.Kind == lsStdDev) {
        // Population form; rounding may leave q - m^2 slightly negative.
        const double m = a / j.NTotal, q = acc2[r * cols + i] / j.NTotal;
        res = std::sqrt(std::max(0.0, q - m * m));
      }
      store(i, r, res);
    }
}

std::unique_ptr<TLayerStatThread> NewWorker(TLayerStat Kind) {
  switch (Kind) {
    case lsMean:
      return std::make_unique<TMeanOfLayersThread>();
    case lsMaximum:
      return std::make_unique<TMaximumOfLayersThread>();
    case lsMinimum:
      return std::make_unique<TMinimumOfLayersThread>();
    default:
      return std::make_unique<TStdDevOfLayersThread>();
  }
}

// Waits until the worker's thread has left the object, then frees it. Its destructor waits too,
// but only after the destruction has begun, while the thread may still make its last virtual
// call.
void Retire(std::unique_ptr<TLayerStatThread>& Worker) {
  Worker->WaitFor();
  Worker.reset();
}

void Feedback() {
  if (FeedBackProcType p = MathFeedBackProc.load()) p(ProcStat.load());
}

}  // namespace

TLayerStatThread::~TLayerStatThread() {
  // Execute reads this object's fields, so it must have ended before they go.
  if (!Suspended()) WaitFor();
}

void TLayerStatThread::Compute(TLayerStat Kind) {
  const TLayerJob job{Mat,
                      Kind,
                      LowCol,
                      HighCol,
                      LowRow,
                      HighRow,
                      LowLayer,
                      HighLayer,
                      LowTimeSlot,
                      HighTimeSlot,
                      static_cast<double>(NTotal)};
  TDouble2DArray& out = DestMat->Mat;  // only this worker's rows of each column are written
  const size_t r0 = static_cast<size_t>(Row - LowRow);
  try {
    ComputeRows(job, Row, Height, [&](size_t c, size_t r, double v) { out[c][r0 + r] = v; });
  } catch (...) {
    Failed = true;  // reported by the caller; the slot must still be seen as finished
  }
  Lock->Enter();
  // Concurrent calls each hold their own lock, so the counter itself is added atomically.
  ProcStat.fetch_add(Step);
  Lock->Leave();
  Terminate();
  Done->SetEvent();
}

namespace {

// One thread: band after band, each result stored through DestMat's SetVal, with a feedback
// step after every (pixels / 100 + 1)-th pixel.
void RunOnCallersThread(const TLayerJob& j, TMatrix* DestMat, int Height) {
  const int cols = j.HighCol - j.LowCol + 1, rows = j.HighRow - j.LowRow + 1;
  TDouble2DArray band(static_cast<size_t>(cols), TDoubleArray(static_cast<size_t>(Height)));
  detail::TPairFeedback feedback(int64_t{cols} * rows);
  int64_t pixels = 0;
  for (int y0 = j.LowRow; y0 <= j.HighRow; y0 += Height) {
    const int h = std::min(Height, j.HighRow - y0 + 1);
    ComputeRows(j, y0, h, [&](size_t c, size_t r, double v) { band[c][r] = v; });
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < h; ++r) {
        DestMat->SetVal(c + 1, y0 - j.LowRow + r + 1,
                        band[static_cast<size_t>(c)][static_cast<size_t>(r)]);
        feedback.Advance(++pixels);
      }
  }
}

// The rows of the block split into Bands bands whose heights differ by at most one row, so that
// workers started together also end together.
int BandStart(const TLayerJob& j, int Band, int Bands) {
  const int64_t rows = j.HighRow - j.LowRow + 1;
  return j.LowRow + static_cast<int>(rows * Band / Bands);
}

// A new worker for band number Band, started.
std::unique_ptr<TLayerStatThread> Launch(const TLayerJob& j, TMatrix* DestMat, int Band, int Bands,
                                         TCriticalSection& Lock, TEvent& Done) {
  std::unique_ptr<TLayerStatThread> w = NewWorker(j.Kind);
  const int Row = BandStart(j, Band, Bands);
  w->Row = Row;
  w->Height = BandStart(j, Band + 1, Bands) - Row;
  w->DestMat = DestMat;
  w->Mat = j.Src;
  w->LowCol = j.LowCol;
  w->HighCol = j.HighCol;
  w->LowRow = j.LowRow;
  w->HighRow = j.HighRow;
  w->LowLayer = j.LowLayer;
  w->HighLayer = j.HighLayer;
  w->LowTimeSlot = j.LowTimeSlot;
  w->HighTimeSlot = j.HighTimeSlot;
  w->NTotal = int64_t{j.HighLayer - j.LowLayer + 1} * (j.HighTimeSlot - j.LowTimeSlot + 1);
  w->Step = 100.0 * w->Height / (j.HighRow - j.LowRow + 1);
  w->Lock = &Lock;
  w->Done = &Done;
  w->Start();
  return w;
}

// Starts the workers into the slots and runs them to the end; false when one failed.
bool DriveWorkers(const TLayerJob& j, TMatrix* DestMat, int bands,
                  std::vector<std::unique_ptr<TLayerStatThread>>& slots, TCriticalSection& lock,
                  TEvent& done) {
  int next = 0;
  for (auto& slot : slots)
    slot = Launch(j, DestMat, next++, bands, lock, done);
  bool failed = false;
  for (bool busy = true; busy;) {
    Feedback();
    done.WaitFor(50);  // a finishing worker wakes us at once; the timeout paces the feedback
    busy = false;
    for (auto& slot : slots) {
      if (!slot->Terminated()) {
        busy = true;
      } else if (next < bands) {
        failed |= slot->Failed;
        Retire(slot);
        slot = Launch(j, DestMat, next++, bands, lock, done);
        busy = true;
      }
    }
  }
  for (auto& slot : slots) {
    failed |= slot->Failed;
    Retire(slot);
  }
  Feedback();
  return !failed;
}

// Up to NThreads workers at a time, a finished one replaced by a fresh one for the next band
// until none remains; the feedback hook runs here, on the caller's thread. False when a worker
// failed or could not be started.
bool RunOnWorkers(const TLayerJob& j, TMatrix* DestMat, int bands, int NThreads) {
  TCriticalSection lock;  // this call's own: concurrent calls do not share it
  TEvent done(false, false);
  std::vector<std::unique_ptr<TLayerStatThread>> slots(
      static_cast<size_t>(std::min(NThreads, bands)));
  try {
    return DriveWorkers(j, DestMat, bands, slots, lock, done);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  // A thread that could not start: the ones running must leave their objects before these
  // are freed, and the lock and event they use must outlive them.
  for (auto& slot : slots)
    if (slot) Retire(slot);
  return false;
}

}  // namespace

void TMat4D::LayerStatistic(TLayerStat Kind, TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                            int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                            int HighTimeSlot, int NThreads) const {
  if (DestMat == nullptr) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
  const int cols = HighCol - LowCol + 1, rows = HighRow - LowRow + 1;
  const TLayerJob job{
      this,
      Kind,
      LowCol,
      HighCol,
      LowRow,
      HighRow,
      LowLayer,
      HighLayer,
      LowTimeSlot,
      HighTimeSlot,
      static_cast<double>(HighLayer - LowLayer + 1) * (HighTimeSlot - LowTimeSlot + 1)};
  DestMat->Resize(cols, rows);
  DestMat->Fill(0);
  NThreads = std::max(NThreads, 1);
  // Bands of rows whose accumulators (65536 doubles, 512 KiB) stay in a core's L2 cache.
  const int accumulators = 65536 / (Kind == lsStdDev ? 2 : 1);
  const int height = std::clamp(accumulators / cols, 1, rows);
  if (NThreads == 1) {
    RunOnCallersThread(job, DestMat, height);
    return;
  }
  // At least four bands a thread, and a whole number of bands a thread: a last band running
  // alone would leave the other cores idle.
  const int64_t t = std::min(NThreads, rows);
  const int64_t least = std::max<int64_t>((rows + height - 1) / height, 4 * t);
  const int bands = static_cast<int>(std::min<int64_t>((least + t - 1) / t * t, rows));
  if (!RunOnWorkers(job, DestMat, bands, NThreads)) Error(": not enough memory on heap");
  DestMat->Changed();  // once, on this thread, for all the results the workers stored
}

#define QUOR_LAYER_STAT(Name, Kind)                                                      \
  void TMat4D::Name(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,  \
                    int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,      \
                    int NThreads) {                                                      \
    LayerStatistic(Kind, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, \
                   LowTimeSlot, HighTimeSlot, NThreads);                                 \
  }                                                                                      \
  void TMat4D::Name(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,  \
                    int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) {    \
    LayerStatistic(Kind, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer, \
                   LowTimeSlot, HighTimeSlot, CPUCount);                                 \
  }

QUOR_LAYER_STAT(MeanOfLayersToMatrix, lsMean)
QUOR_LAYER_STAT(MaximumOfLayersToMatrix, lsMaximum)
QUOR_LAYER_STAT(MinimumOfLayersToMatrix, lsMinimum)
QUOR_LAYER_STAT(StdDevOfLayersToMatrix, lsStdDev)

#undef QUOR_LAYER_STAT

}  // namespace quor
