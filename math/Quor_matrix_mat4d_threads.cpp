// Layer statistics of TMat4D: the mean, maximum, minimum or standard deviation of each pixel's
// values over a range of layers and time slots, into a TMatrix image. Columns of the block are
// handed out in small groups to worker threads, each replaced by a fresh one when it finishes;
// the caller's thread waits, reports progress and never runs the workers' code.
//
// Every pixel adds its values in one fixed order, layer by layer and within a layer time slot by
// time slot, whichever thread computes it and however the columns are grouped, so one thread
// and many give bit-identical images.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "platform/core/System.h"

namespace quor {

namespace {

// The normalised block and the statistic; everything a group of columns needs.
struct TLayerJob {
  const TMat4D* Src;
  TLayerStat Kind;
  int LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot;
  double NTotal;
};

double StartValue(TLayerStat Kind) {
  const double inf = std::numeric_limits<double>::infinity();
  return Kind == lsMaximum ? -inf : Kind == lsMinimum ? inf : 0.0;
}

// Computes the pixels of columns Col..Col + Width - 1 and rows LowRow..HighRow; the result of
// column Col + i, row y goes to Out[i][y - LowRow]. Planes are walked in storage order with
// one short run per row, so the reads stream and every pixel keeps its order of addition.
void ComputeColumns(const TLayerJob& j, int Col, int Width, double* const* Out) {
  const size_t X = static_cast<size_t>(j.Src->NrOfColumns()), Y = static_cast<size_t>(j.Src->NrOfRows());
  const size_t Z = static_cast<size_t>(j.Src->NrOfLayers());
  const size_t rows = static_cast<size_t>(j.HighRow - j.LowRow + 1), w = static_cast<size_t>(Width);
  std::vector<double> acc(rows * w, StartValue(j.Kind)), acc2(j.Kind == lsStdDev ? rows * w : 0, 0.0);
  const double* base = j.Src->Data().data() + (Col - 1);
  for (int z = j.LowLayer; z <= j.HighLayer; ++z)
    for (int t = j.LowTimeSlot; t <= j.HighTimeSlot; ++t) {
      const double* plane = base + (static_cast<size_t>(t - 1) * Z + static_cast<size_t>(z - 1)) * Y * X;
      for (size_t r = 0; r < rows; ++r) {
        const double* v = plane + (static_cast<size_t>(j.LowRow - 1) + r) * X;
        double* a = acc.data() + r * w;
        switch (j.Kind) {
          case lsMean:
            for (size_t i = 0; i < w; ++i) a[i] += v[i];
            break;
          case lsMaximum:
            for (size_t i = 0; i < w; ++i) a[i] = v[i] > a[i] ? v[i] : a[i];
            break;
          case lsMinimum:
            for (size_t i = 0; i < w; ++i) a[i] = v[i] < a[i] ? v[i] : a[i];
            break;
          case lsStdDev: {
            double* q = acc2.data() + r * w;
            for (size_t i = 0; i < w; ++i) {
              a[i] += v[i];
              q[i] += v[i] * v[i];
            }
          }
        }
      }
    }
  for (size_t i = 0; i < w; ++i)
    for (size_t r = 0; r < rows; ++r) {
      const double a = acc[r * w + i];
      double res = a;
      if (j.Kind == lsMean) {
        res = a / j.NTotal;
      } else if (j.Kind == lsStdDev) {
        // Population form; rounding may leave q - m^2 slightly negative.
        const double m = a / j.NTotal, q = acc2[r * w + i] / j.NTotal;
        res = std::sqrt(std::max(0.0, q - m * m));
      }
      Out[i][r] = res;
    }
}

std::unique_ptr<TLayerStatThread> NewWorker(TLayerStat Kind) {
  switch (Kind) {
    case lsMean: return std::make_unique<TMeanOfLayersThread>();
    case lsMaximum: return std::make_unique<TMaximumOfLayersThread>();
    case lsMinimum: return std::make_unique<TMinimumOfLayersThread>();
    default: return std::make_unique<TStdDevOfLayersThread>();
  }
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
  const TLayerJob job{Mat, Kind, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                      static_cast<double>(NTotal)};
  std::vector<double*> out(static_cast<size_t>(Width));
  for (int i = 0; i < Width; ++i)
    out[static_cast<size_t>(i)] = DestMat->Mat[static_cast<size_t>(Column - LowCol + i)].data();
  try {
    ComputeColumns(job, Column, Width, out.data());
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

void TMat4D::LayerStatistic(TLayerStat Kind, TMatrix* DestMat, int LowCol, int HighCol,
                            int LowRow, int HighRow, int LowLayer, int HighLayer,
                            int LowTimeSlot, int HighTimeSlot, int NThreads) const {
  if (DestMat == nullptr) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  MakeValidLayerRange(LowLayer, HighLayer);
  MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
  const int cols = HighCol - LowCol + 1, rows = HighRow - LowRow + 1;
  const TLayerJob job{this, Kind, LowRow, HighRow, LowLayer, HighLayer, LowTimeSlot, HighTimeSlot,
                      static_cast<double>(HighLayer - LowLayer + 1) * (HighTimeSlot - LowTimeSlot + 1)};
  DestMat->Resize(cols, rows);
  DestMat->Fill(0);
  NThreads = std::max(NThreads, 1);
  // Groups of up to 32 neighbouring columns share cache lines; small blocks still spread over
  // all threads, down to one column per worker.
  const int width = std::clamp(cols / (4 * NThreads), 1, 32);
  const int groups = (cols + width - 1) / width;

  if (NThreads == 1) {
    std::vector<double> buf(static_cast<size_t>(width) * static_cast<size_t>(rows));
    std::vector<double*> out(static_cast<size_t>(width));
    detail::TPairFeedback feedback(int64_t{cols} * rows);
    int64_t pixels = 0;
    for (int c0 = LowCol; c0 <= HighCol; c0 += width) {
      const int w = std::min(width, HighCol - c0 + 1);
      for (int i = 0; i < w; ++i) out[static_cast<size_t>(i)] = buf.data() + static_cast<size_t>(i) * static_cast<size_t>(rows);
      ComputeColumns(job, c0, w, out.data());
      for (int i = 0; i < w; ++i)
        for (int r = 0; r < rows; ++r) {
          DestMat->SetVal(c0 - LowCol + i + 1, r + 1, out[static_cast<size_t>(i)][r]);
          feedback.Advance(++pixels);
        }
    }
    return;
  }

  TCriticalSection lock;  // this call's own: concurrent calls do not share it
  TEvent done(false, false);
  std::vector<std::unique_ptr<TLayerStatThread>> slots(static_cast<size_t>(std::min(NThreads, groups)));
  int nextGroup = 0;
  bool failed = false;
  auto launch = [&](std::unique_ptr<TLayerStatThread>& slot) {
    const int c0 = LowCol + nextGroup++ * width;
    slot = NewWorker(Kind);
    slot->Column = c0;
    slot->Width = std::min(width, HighCol - c0 + 1);
    slot->DestMat = DestMat;
    slot->Mat = this;
    slot->LowCol = LowCol;
    slot->HighCol = HighCol;
    slot->LowRow = LowRow;
    slot->HighRow = HighRow;
    slot->LowLayer = LowLayer;
    slot->HighLayer = HighLayer;
    slot->LowTimeSlot = LowTimeSlot;
    slot->HighTimeSlot = HighTimeSlot;
    slot->NTotal = (HighLayer - LowLayer + 1) * (HighTimeSlot - LowTimeSlot + 1);
    slot->Step = 100.0 * slot->Width / cols;
    slot->Lock = &lock;
    slot->Done = &done;
    slot->Start();
  };
  for (auto& slot : slots) launch(slot);
  for (bool busy = true; busy;) {
    Feedback();
    done.WaitFor(50);  // a finishing worker wakes us at once; the timeout paces the feedback
    busy = false;
    for (auto& slot : slots) {
      if (!slot->Terminated()) {
        busy = true;
        continue;
      }
      if (nextGroup >= groups) continue;
      failed |= slot->Failed;
      slot.reset();  // waits for its thread to end
      launch(slot);
      busy = true;
    }
  }
  for (auto& slot : slots) failed |= slot->Failed;
  slots.clear();
  Feedback();
  if (failed) Error(": not enough memory on heap");
  DestMat->Changed();  // once, on this thread, for all the results the workers stored
}

#define QUOR_LAYER_STAT(Name, Kind)                                                              \
  void TMat4D::Name(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,         \
                    int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,            \
                    int NThreads) {                                                             \
    LayerStatistic(Kind, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,        \
                   LowTimeSlot, HighTimeSlot, NThreads);                                        \
  }                                                                                             \
  void TMat4D::Name(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,         \
                    int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) {          \
    LayerStatistic(Kind, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,        \
                   LowTimeSlot, HighTimeSlot, CPUCount);                                        \
  }

QUOR_LAYER_STAT(MeanOfLayersToMatrix, lsMean)
QUOR_LAYER_STAT(MaximumOfLayersToMatrix, lsMaximum)
QUOR_LAYER_STAT(MinimumOfLayersToMatrix, lsMinimum)
QUOR_LAYER_STAT(StdDevOfLayersToMatrix, lsStdDev)

#undef QUOR_LAYER_STAT

}  // namespace quor
