// Tests of the layer statistics of TMat4D: each statistic against a plain loop, bit for bit,
// on one thread and on several; the edge rules; progress through ProcStat and the feedback hook
// on the caller's thread; and two calls at once from two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "FreshChild.h"
#include "VectorFixture.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

using StatCall = void (TMat4D::*)(TMatrix*, int, int, int, int, int, int, int, int, int);

struct Stat {
  const char* name;
  StatCall call;
  TLayerStat kind;
};

const std::vector<Stat> kStats = {{"mean", &TMat4D::MeanOfLayersToMatrix, lsMean},
                                  {"maximum", &TMat4D::MaximumOfLayersToMatrix, lsMaximum},
                                  {"minimum", &TMat4D::MinimumOfLayersToMatrix, lsMinimum},
                                  {"stddev", &TMat4D::StdDevOfLayersToMatrix, lsStdDev}};

// The statistic of one pixel the plain way: layers outside, time slots inside.
double PlainPixel(const TMat4D& m, TLayerStat kind, int x, int y, int z0, int z1, int t0, int t1) {
  double s = 0, q = 0, hi = -std::numeric_limits<double>::infinity(), lo = -hi;
  for (int z = z0; z <= z1; ++z)
    for (int t = t0; t <= t1; ++t) {
      const double v = m.GetVal(x, y, z, t);
      s += v;
      q += v * v;
      hi = v > hi ? v : hi;
      lo = v < lo ? v : lo;
    }
  const double n = double(z1 - z0 + 1) * (t1 - t0 + 1);
  switch (kind) {
    case lsMean:
      return s / n;
    case lsMaximum:
      return hi;
    case lsMinimum:
      return lo;
    default:
      return std::sqrt(std::max(0.0, q / n - (s / n) * (s / n)));
  }
}

class Mat4DThreadsTest : public test::ComponentTest {
 protected:
  TMat4D* Random4D(int nx, int ny, int nz, int nt) {
    RandSeed = 2024;
    auto* m = new TMat4D(&owner_);
    m->Resize(nx, ny, nz, nt);
    m->FillRandomGauss(3, 2);
    return m;
  }
  std::vector<double> Run(TMat4D* m, const Stat& s, int threads, int x0, int x1, int y0, int y1,
                          int z0, int z1, int t0, int t1) {
    TMatrix d(nullptr);
    (m->*s.call)(&d, x0, x1, y0, y1, z0, z1, t0, t1, threads);
    std::vector<double> v;
    for (int c = 1; c <= d.NrOfColumns(); ++c)
      for (int r = 1; r <= d.NrOfRows(); ++r) v.push_back(d.GetVal(c, r));
    return v;
  }
};

TEST_F(Mat4DThreadsTest, EveryThreadCountMatchesThePlainLoopBitForBit) {
  auto* m = Random4D(37, 11, 5, 4);
  for (const Stat& s : kStats) {
    std::vector<double> plain;
    for (int x = 3; x <= 35; ++x)
      for (int y = 2; y <= 11; ++y) plain.push_back(PlainPixel(*m, s.kind, x, y, 2, 5, 1, 3));
    for (int threads : {1, 2, 4, 8, 15, 64}) {
      // Bit-identical doubles compare equal, so the vectors must be equal element for element.
      EXPECT_EQ(Run(m, s, threads, 35, 3, 11, 2, 2, 5, 0, 3), plain) << s.name << " on " << threads;
    }
  }
}

// Wide rows: the cache, not the thread count, sets the number of bands (26 bands of 7 or 8 rows
// for the standard deviation on two threads), and a band count rounded up to whole rounds of
// threads splits the rows unevenly; every split gives the one-thread image and 100 steps.
TEST_F(Mat4DThreadsTest, BandsLimitedByTheCacheMatchOneThread) {
  auto* m = Random4D(4000, 203, 2, 1);
  for (const Stat& s : {kStats[0], kStats[3]}) {
    const std::vector<double> one = Run(m, s, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int threads : {2, 3, 7}) {
      const double before = ProcStat.load();
      EXPECT_EQ(Run(m, s, threads, 0, 0, 0, 0, 0, 0, 0, 0), one) << s.name << " on " << threads;
      EXPECT_NEAR(ProcStat.load() - before, 100, 1e-9 * std::max(1.0, std::fabs(before)));
    }
  }
}

TEST_F(Mat4DThreadsTest, EdgeRules) {
  auto* m = Random4D(3, 2, 1, 1);
  for (const Stat& s : kStats)
    for (int threads : {1, 8}) {  // 8 threads on 2 rows: one worker per row
      std::vector<double> want;
      for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y) want.push_back(s.kind == lsStdDev ? 0 : m->GetVal(x, y, 1, 1));
      EXPECT_EQ(Run(m, s, threads, 0, 0, 0, 0, 0, 0, 0, 0), want) << s.name;
    }
  auto* p = new TMat4D(&owner_);
  p->Resize(1, 1, 2, 2);
  p->SetVal(1, 1, 1, 1, 1);
  p->SetVal(1, 1, 1, 2, 2);
  p->SetVal(1, 1, 2, 1, 3);
  p->SetVal(1, 1, 2, 2, 4);
  EXPECT_EQ(Run(p, kStats[3], 1, 0, 0, 0, 0, 0, 0, 0, 0), std::vector<double>{std::sqrt(1.25)});
  // Values below -1.7E+38 are a pixel's maximum too; a finite start value once hid them.
  p->Fill(-3e38);
  EXPECT_EQ(Run(p, kStats[1], 2, 0, 0, 0, 0, 0, 0, 0, 0), std::vector<double>{-3e38});
  TMatrix d(nullptr);
  m->MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0);  // as many threads as processors
  EXPECT_EQ(d.NrOfColumns() * 10 + d.NrOfRows(), 32);
  m->MeanOfLayersToMatrix(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 4);
}

std::atomic<int> feedbackCalls{0};
std::atomic<bool> feedbackOffThread{false};
std::thread::id feedbackThread;

void RecordFeedback(double) {
  ++feedbackCalls;
  if (std::this_thread::get_id() != feedbackThread) feedbackOffThread = true;
}

// Workers add 100 to ProcStat over a call; the feedback hook and DestMat's change handler run
// on the caller's thread only.
TEST_F(Mat4DThreadsTest, ProgressAndEventsOnTheCallersThread) {
  auto* m = Random4D(40, 30, 3, 2);
  feedbackThread = std::this_thread::get_id();
  MathFeedBackProc = RecordFeedback;
  for (int threads : {1, 6}) {
    feedbackCalls = 0;
    const double before = ProcStat.load();
    TMatrix d(nullptr);
    bool offThread = false;
    d.OnChange = [&](TObject*) { offThread |= std::this_thread::get_id() != feedbackThread; };
    m->StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
    // Workers add exactly 100; one thread steps after every (pixels / 100 + 1)-th pixel.
    // ProcStat keeps what earlier tests added, so the difference carries its rounding.
    const double want = threads == 1 ? 1200 / 13 : 100;
    EXPECT_NEAR(ProcStat.load() - before, want, 1e-12 * std::max(1.0, std::fabs(before))) << threads;
    EXPECT_GE(feedbackCalls.load(), 2);
    EXPECT_FALSE(offThread);
  }
  MathFeedBackProc = nullptr;
  EXPECT_FALSE(feedbackOffThread.load());
}

// Each call has its own lock; one shared lock, destroyed at the end of each call, once broke the
// other call running beside it.
TEST_F(Mat4DThreadsTest, TwoConcurrentCallsFromTwoThreads) {
  auto* m = Random4D(64, 20, 4, 3);
  const std::vector<double> mean = Run(m, kStats[0], 1, 0, 0, 0, 0, 0, 0, 0, 0);
  const std::vector<double> sd = Run(m, kStats[3], 1, 0, 0, 0, 0, 0, 0, 0, 0);
  std::atomic<int> mismatches{0};
  auto work = [&](const Stat& s, const std::vector<double>& want) {
    for (int i = 0; i < 20; ++i)
      if (Run(m, s, 4, 0, 0, 0, 0, 0, 0, 0, 0) != want) ++mismatches;
  };
  std::thread a(work, kStats[0], std::cref(mean)), b(work, kStats[3], std::cref(sd));
  a.join();
  b.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// Workers that cannot be created (address space for their stacks runs out): the ones already
// running are waited for and the suite's error is raised, by the layer statistics and by
// Square alike, instead of freeing a worker still inside its virtual call or letting
// std::system_error out. Limits from tight to ample, so that some calls fail at the first
// worker, some after a few and some not at all.
TEST_F(Mat4DThreadsTest, WorkersThatCannotStartRaiseTheSuiteError) {
  if (!test::kLimitsWork) GTEST_SKIP() << "address-space limits do not work beside the sanitizers";
  QUOR_RUN_IN_FRESH_CHILD();
  TMat4D* m = Random4D(32, 256, 2, 2);
  TMatrix a(nullptr), d(nullptr), sq(nullptr);
  a.Resize(300, 40);
  a.Fill(1);
  d.Resize(32, 256);
  sq.Resize(300, 300);
  int refused = 0, done = 0;
  for (long extra : {2, 6, 12, 20, 28, 40, 56, 80, 120, 200, 400, 800}) {
    test::LimitAddressSpace(extra);
    try {
      m->MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 64);
      ++done;
    } catch (const EQuorMatrixError& e) {
      EXPECT_NE(std::string(e.what()).find("not enough memory"), std::string::npos) << e.what();
      ++refused;
    }
    try {
      a.Square(&sq, 1, 64);
      ++done;
    } catch (const EQuorMatrixError& e) {
      EXPECT_NE(std::string(e.what()).find("not enough memory"), std::string::npos) << e.what();
      ++refused;
    }
    test::LiftAddressSpaceLimit();
  }
  EXPECT_GT(refused, 0);
  // Once the limit is gone the same calls work again, with the right results.
  m->MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, 64);
  EXPECT_EQ(d.GetVal(5, 7), PlainPixel(*m, lsMean, 5, 7, 1, 2, 1, 2));
  ASSERT_TRUE(a.Square(&sq, 1, 64));
  EXPECT_EQ(sq.GetVal(3, 4), 40);
}

}  // namespace
}  // namespace quor
