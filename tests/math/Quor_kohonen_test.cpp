// Tests of TKohonen: defaults and resizing, the epoch schedule and its progress reports, the
// neighbourhood on plain and toroidal maps, abort and resume, and two separated clusters.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "math/Quor_kohonen.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

TEST(Kohonen, Defaults) {
  RandSeed = 3;
  TKohonen k(nullptr);
  EXPECT_EQ(k.SizeX(), 1);
  EXPECT_EQ(k.SizeY(), 1);
  EXPECT_EQ(k.NrOfInSens(), 1);
  EXPECT_EQ(k.NrOfTrnSteps(), 200);
  EXPECT_EQ(k.InitialNeighbors(), 2);
  EXPECT_EQ(k.InitialAlpha(), 1);
  EXPECT_FALSE(k.Cyclic());
  const double w = k.Weights(1, 1, 1);
  EXPECT_TRUE(w >= -0.1 && w < 0.1) << w;
  EXPECT_NE(w, 0);
}

TEST(Kohonen, ResizingDiscardsTheWeights) {
  TKohonen k(nullptr);
  k.SetSizeX(0);
  EXPECT_EQ(k.SizeX(), 1);
  k.SetSizeX(5);
  EXPECT_EQ(k.SizeX(), 5);
  for (int x = 1; x <= 5; ++x) EXPECT_EQ(k.Weights(x, 1, 1), 0);
  k.SetNrOfInSens(3);
  EXPECT_EQ(k.TrainData()->NrOfColumns(), 3);
  EXPECT_EQ(k.TrainData()->NrOfRows(), 1);
  k.SetNrOfInSens(-1);
  EXPECT_EQ(k.NrOfInSens(), 3);
}

TEST(Kohonen, TrainingReportsEveryEpoch) {
  TKohonen k(nullptr);
  std::vector<int> reports;
  k.OnFeedback = [&](TObject*, int p) { reports.push_back(p); };
  k.Trainit();
  ASSERT_EQ(reports.size(), 199u);
  EXPECT_EQ(reports.front(), 0);  // round(0.5): halves to even
  EXPECT_EQ(reports.back(), 100);  // round(99.5)
  EXPECT_EQ(reports[1], 1);
  // Without a schedule (no steps) there is nothing to train, and nothing divides by zero.
  reports.clear();
  k.SetNrOfTrnSteps(0);
  k.Trainit();
  EXPECT_TRUE(reports.empty());
}

TEST(Kohonen, AbortAndResume) {
  TKohonen k(nullptr);
  k.SetNrOfTrnSteps(20);
  std::vector<int> reports;
  k.OnFeedback = [&](TObject*, int p) {
    reports.push_back(p);
    if (reports.size() == 3) k.AbortTraining();
  };
  k.Trainit();
  EXPECT_EQ(reports, (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(k.CurrentEpoch(), 4);
  k.ContinueTraining();
  EXPECT_EQ(reports.size(), 19u);
  EXPECT_EQ(reports[3], 20);  // epoch 4 of 20
}

// One object of value 1 on zero weights: the winner is the first node (1, 1). Two steps give one
// epoch with q = 1/2: radius round(q^2 * 8 + 1) = 3 and rate 1/4, and every distance equals the
// winner's, so each updated weight becomes 1/4.
struct TNeighbourCase {
  bool cyclic;
  std::vector<int> updated;  // coordinates updated in both directions
};

TEST(Kohonen, NeighbourhoodOnPlainAndCyclicMaps) {
  const TNeighbourCase cases[] = {{false, {1, 2, 3, 4}}, {true, {4, 1, 2}}};  // torus: radius 1
  for (const auto& c : cases) {
    TKohonen k(nullptr);
    k.SetSizeX(4);
    k.SetSizeY(4);
    TMatrix data(nullptr);
    data.Resize(1, 1);
    data.SetElem(1, 1, 1);
    k.SetTrainData(&data);
    k.SetCyclic(c.cyclic);
    k.SetNrOfTrnSteps(2);
    k.SetInitialNeighbors(9);
    k.ContinueTraining();
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 4; ++y) {
        const bool in = std::count(c.updated.begin(), c.updated.end(), x) &&
                        std::count(c.updated.begin(), c.updated.end(), y);
        EXPECT_EQ(k.Weights(x, y, 1), in ? 0.25 : 0.0) << c.cyclic << " " << x << " " << y;
      }
  }
}

TEST(Kohonen, ApplyFindsTheMatchingNode) {
  TKohonen k(nullptr);
  k.SetSizeX(3);
  k.SetSizeY(2);
  k.SetNrOfInSens(2);
  k.SetWeigtsToRandom();
  TVector v(nullptr);
  v.SetNrOfElem(2);
  v.SetElem(1, k.Weights(2, 2, 1));
  v.SetElem(2, k.Weights(2, 2, 2));
  int bx = 0, by = 0;
  double d = -1;
  k.ApplyIt(&v, bx, by, d);
  EXPECT_EQ(bx, 2);
  EXPECT_EQ(by, 2);
  EXPECT_EQ(d, 0);
}

// A constant column keeps its raw values when standardised; the map must still read it back in
// raw units and match it there.
TEST(Kohonen, ConstantColumnReadsBackInRawUnits) {
  RandSeed = 11;
  TKohonen k(nullptr);
  k.SetSizeX(3);
  k.SetSizeY(2);
  TMatrix data(nullptr);
  data.Resize(2, 6);
  for (int r = 1; r <= 6; ++r) {
    data.SetElem(1, r, r);
    data.SetElem(2, r, 5);
  }
  k.SetTrainData(&data);
  k.StandardizeData();
  k.SetNrOfTrnSteps(20);
  k.Trainit();
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) EXPECT_NEAR(k.Weights(x, y, 2), 5, 0.1) << x << " " << y;
  TVector v(nullptr);
  v.SetNrOfElem(2);
  v.SetElem(1, k.Weights(2, 1, 1));
  v.SetElem(2, k.Weights(2, 1, 2));
  int bx = 0, by = 0;
  double d = -1;
  k.ApplyIt(&v, bx, by, d);
  EXPECT_EQ(bx, 2);
  EXPECT_EQ(by, 1);
  EXPECT_LT(d, 1e-20);
}

// Distances that are NaN win nowhere, yet the caller's variables are always set.
TEST(Kohonen, ApplyWithNaNSetsTheResult) {
  TKohonen k(nullptr);
  k.SetSizeX(2);
  k.SetSizeY(2);
  TVector v(nullptr);
  v.SetNrOfElem(1);
  v.SetElem(1, std::nan(""));
  int bx = -33686019, by = -33686019;
  double d = 0;
  k.ApplyIt(&v, bx, by, d);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(by, 1);
  EXPECT_TRUE(std::isnan(d));
}

// A radius beyond the map is the whole map: the same training as a radius of its size, and no
// walk over a square of 2^32 nodes a side.
TEST(Kohonen, RadiusIsClippedToTheMap) {
  std::vector<double> w[2];
  for (int run = 0; run < 2; ++run) {
    RandSeed = 5;
    TKohonen k(nullptr);
    k.SetSizeX(3);
    k.SetSizeY(3);
    TMatrix data(nullptr);
    data.Resize(1, 4);
    for (int r = 1; r <= 4; ++r) data.SetElem(1, r, r);
    k.SetTrainData(&data);
    k.SetNrOfTrnSteps(2);
    k.SetInitialNeighbors(run == 0 ? 9 : std::numeric_limits<int>::max());
    // One epoch, radius round(q^2 (r - 1) + 1) with q = 1/2: 3 for r = 9, about 5.4e8 else;
    // either covers the whole map from any winner.
    k.Trainit();
    for (int x = 1; x <= 3; ++x)
      for (int y = 1; y <= 3; ++y) w[run].push_back(k.Weights(x, y, 1));
  }
  EXPECT_EQ(w[0], w[1]);
}

// Two tight clusters far apart, standardised, for each map: the centre of each cluster.
struct TClusterRun {
  int ax = 0, ay = 0, bx = 0, by = 0;
  TKohonen k{nullptr};
  TClusterRun(int SizeX, int SizeY, int32_t Seed) {
    RandSeed = Seed;
    TMatrix data(nullptr);
    data.Resize(2, 40);
    for (int r = 1; r <= 40; ++r) {
      const double cx = r <= 20 ? 0 : 10, cy = r <= 20 ? 0 : 50;
      data.SetElem(1, r, cx + (Random() - 0.5) * 0.5);
      data.SetElem(2, r, cy + (Random() - 0.5) * 2.5);
    }
    k.SetSizeX(SizeX);
    k.SetSizeY(SizeY);
    k.SetTrainData(&data);
    k.StandardizeData();
    k.Trainit();
    ax = Winner(0, 0, ay);
    bx = Winner(10, 50, by);
  }
  int Winner(double x, double y, int& iy) const {
    TVector v(nullptr);
    v.SetNrOfElem(2);
    v.SetElem(1, x);
    v.SetElem(2, y);
    int ix = 0;
    double d;
    k.ApplyIt(&v, ix, iy, d);
    return ix;
  }
};

TEST(Kohonen, TwoClustersGoToDifferentCorners) {
  for (int32_t seed : {77, 5, 9}) {
    TClusterRun r(2, 2, seed);
    EXPECT_TRUE(r.ax != r.bx || r.ay != r.by) << seed;
    // Every node stays in every neighbourhood of so small a map, so the weights (back in raw
    // units) are compromises, but each winner's lie on its own cluster's side.
    EXPECT_LT(r.k.Weights(r.ax, r.ay, 1), 5) << seed;
    EXPECT_LT(r.k.Weights(r.ax, r.ay, 2), 25) << seed;
    EXPECT_GT(r.k.Weights(r.bx, r.by, 1), 5) << seed;
    EXPECT_GT(r.k.Weights(r.bx, r.by, 2), 25) << seed;
  }
  // On a line of eight nodes the clusters settle near opposite ends (each end node itself lies
  // a little beyond its cluster's centre).
  for (int32_t seed : {77, 5, 9}) {
    TClusterRun r(8, 1, seed);
    EXPECT_LE(std::min(r.ax, r.bx), 3) << seed;
    EXPECT_GE(std::max(r.ax, r.bx), 6) << seed;
  }
}

}  // namespace
}  // namespace quor
