// Tests of TCrossValidator: the passes and test sets, the error sums and rates on models whose
// answers are known, abort, a model builder that never succeeds, and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "math/Quor_statis.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// Ten objects x = 1..10 with y = 2x, or y given; the events record what they were asked.
struct TCVFixture {
  TMatrix X{nullptr}, Y{nullptr};
  TCrossValidator cv{nullptr};
  std::vector<TIntArray> builds;
  std::vector<int> predicted;  // row of each apply request, by its x value
  TDoubleArray trainY;          // responses of the last build's objects

  explicit TCVFixture(std::vector<double> y = {}) {
    const int n = y.empty() ? 10 : static_cast<int>(y.size());
    X.Resize(1, n);
    Y.Resize(1, n);
    for (int r = 1; r <= n; ++r) {
      X.SetElem(1, r, r);
      Y.SetElem(1, r, y.empty() ? 2.0 * r : y[r - 1]);
    }
    cv.SetXMat(&X);
    cv.SetYMat(&Y);
    cv.OnModelCreateRequest = [this](TObject*, int, const TIntArray& objects, bool& ok) {
      builds.push_back(objects);
      trainY.clear();
      for (int r : objects) trainY.push_back(Y.Elem(1, r));
      ok = true;
    };
    Exact();
  }
  void Exact() {
    cv.OnModelApplyRequest = [this](TObject*, int, const TDoubleArray& p, TDoubleArray& resp) {
      predicted.push_back(static_cast<int>(p[0]));
      resp[0] = 2 * p[0];
    };
  }
};

TEST(StatisCrossVal, EveryObjectTestedOnceInPassesOfTheTestSize) {
  TCVFixture f;
  f.cv.SetSizeTestSet(3);
  RandSeed = 17;
  ASSERT_TRUE(f.cv.Execute());
  ASSERT_EQ(f.builds.size(), 4u);
  std::vector<size_t> sizes;
  for (const auto& b : f.builds) sizes.push_back(10 - b.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{3, 3, 3, 1}));
  for (const auto& b : f.builds) EXPECT_TRUE(std::is_sorted(b.begin(), b.end()));
  std::vector<int> rows = f.predicted;
  std::sort(rows.begin(), rows.end());
  std::vector<int> all(10);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(rows, all);
  // Exact predictions: no error; y = 2x is never 1, so every object is a true negative.
  EXPECT_EQ(f.cv.RMSEP(1), 0);
  EXPECT_EQ(f.cv.TNCnt()->Elem(1), 10);
  EXPECT_EQ(f.cv.FPRate(1), 0);
  EXPECT_EQ(f.cv.TPRate(1), 0);  // no positives
  EXPECT_FALSE(f.cv.IsExecuting());
}

TEST(StatisCrossVal, TestSizeLimits) {
  TCVFixture f;
  f.cv.SetSizeTestSet(20);
  f.cv.Execute();
  EXPECT_EQ(f.cv.SizeTestSet(), 6);
  EXPECT_EQ(f.builds.size(), 2u);  // 6 + 4
  f.cv.SetSizeTestSet(0);
  EXPECT_EQ(f.cv.SizeTestSet(), 1);
  for (const TVector* v : {f.cv.Press(), f.cv.TPCnt(), f.cv.FPCnt(), f.cv.TNCnt(), f.cv.FNCnt()})
    EXPECT_EQ(v->Elem(1), -1);
}

// Leave-one-out with the training mean as the model: PRESS = (n / (n - 1))^2 * sum (y - mean)^2
// = (5/4)^2 * 10 for y = 1..5.
TEST(StatisCrossVal, LeaveOneOutMeanModel) {
  TCVFixture f({1, 2, 3, 4, 5});
  f.cv.SetSizeTestSet(1);
  f.cv.OnModelApplyRequest = [&f](TObject*, int, const TDoubleArray&, TDoubleArray& resp) {
    resp[0] = std::accumulate(f.trainY.begin(), f.trainY.end(), 0.0) / f.trainY.size();
  };
  ASSERT_TRUE(f.cv.Execute());
  EXPECT_EQ(f.builds.size(), 5u);
  EXPECT_NEAR(f.cv.Press()->Elem(1), 15.625, 1e-12);
  EXPECT_NEAR(f.cv.RMSEP(1), std::sqrt(15.625 / 5), 1e-12);
}

TEST(StatisCrossVal, ClassificationCounts) {
  TCVFixture f({1, 0, 1, 0, 0, 1});
  f.cv.OnModelApplyRequest = [](TObject*, int, const TDoubleArray& p, TDoubleArray& resp) {
    resp[0] = p[0] <= 3 ? 1 : 0;  // right for rows 1, 3, 4, 5; wrong for 2 and 6
  };
  ASSERT_TRUE(f.cv.Execute());
  EXPECT_EQ(f.cv.TPCnt()->Elem(1), 2);
  EXPECT_EQ(f.cv.FNCnt()->Elem(1), 1);
  EXPECT_EQ(f.cv.FPCnt()->Elem(1), 1);
  EXPECT_EQ(f.cv.TNCnt()->Elem(1), 2);
  EXPECT_NEAR(f.cv.TPRate(1), 2.0 / 3, 1e-15);
  EXPECT_NEAR(f.cv.FPRate(1), 1.0 / 3, 1e-15);
  EXPECT_EQ(f.cv.Press()->Elem(1), 2);
}

TEST(StatisCrossVal, AbortInTheFirstApply) {
  TCVFixture f;
  bool sawRunning = false;
  f.cv.OnCheckAbort = [&](TObject*, bool& abort) {
    sawRunning = f.cv.IsExecuting();
    abort = true;
  };
  EXPECT_FALSE(f.cv.Execute());
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(f.cv.IsExecuting());
  EXPECT_EQ(f.predicted.size(), 1u);
  for (const TVector* v : {f.cv.Press(), f.cv.TPCnt(), f.cv.FPCnt(), f.cv.TNCnt(), f.cv.FNCnt()})
    EXPECT_EQ(v->Elem(1), -1);
}

// A builder that never succeeds would repeat the passes for ever; it fails like an abort.
TEST(StatisCrossVal, BuilderThatNeverSucceedsEnds) {
  TCVFixture f;
  int calls = 0;
  f.cv.OnModelCreateRequest = [&](TObject*, int, const TIntArray&, bool& ok) {
    ++calls;
    ok = false;
  };
  EXPECT_FALSE(f.cv.Execute());
  EXPECT_EQ(calls, TCrossValidator::MaxFailedBuilds);
  EXPECT_TRUE(f.predicted.empty());
  EXPECT_EQ(f.cv.Press()->Elem(1), -1);
  // Failures now and then are retried: the rows come back and every object is still tested.
  TCVFixture g;
  int n = 0;
  g.cv.OnModelCreateRequest = [&](TObject*, int, const TIntArray&, bool& ok) { ok = ++n % 3 != 0; };
  EXPECT_TRUE(g.cv.Execute());
  EXPECT_EQ(g.predicted.size(), 10u);
}

// A short answer counts the missing responses as 0; a handler that raises leaves the
// validator idle.
TEST(StatisCrossVal, ShortAnswersAndRaisingHandlers) {
  TCVFixture f({1, 2, 3});
  f.cv.OnModelApplyRequest = [](TObject*, int, const TDoubleArray&, TDoubleArray& resp) {
    resp.clear();
  };
  ASSERT_TRUE(f.cv.Execute());
  EXPECT_EQ(f.cv.Press()->Elem(1), 1 + 4 + 9);
  f.cv.OnModelApplyRequest = [](TObject*, int, const TDoubleArray&, TDoubleArray&) {
    throw EQuorStatisError("model failed");
  };
  EXPECT_THROW(f.cv.Execute(), EQuorStatisError);
  EXPECT_FALSE(f.cv.IsExecuting());
}

TEST(StatisCrossVal, Errors) {
  struct { int which; const char* msg; } cases[] = {
      {0, "TCrossValidator.Execute: data matrix not assigned"},
      {1, "TCrossValidator.Execute: number of rows of XMat and YMat not equal"},
      {2, "TCrossValidator: OnModelApplyRequest event is not assigned"},
      {3, "TCrossValidator: OnModelCreateRequest event is not assigned"}};
  for (const auto& c : cases) {
    TCVFixture f;
    if (c.which == 0) f.cv.SetYMat(nullptr);
    if (c.which == 1) f.Y.Resize(1, 9);
    if (c.which == 2) f.cv.OnModelApplyRequest = nullptr;
    if (c.which == 3) f.cv.OnModelCreateRequest = nullptr;
    try {
      f.cv.Execute();
      ADD_FAILURE() << c.msg;
    } catch (const EQuorStatisError& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
  }
}

}  // namespace
}  // namespace quor
