// k-means and hierarchical clustering against scipy, the documented cases, and the
// nearest-neighbour search, estimator, mean distances and kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/math/Math2Fixture.h"
#include "math/Quor_math2.h"

namespace quor {
namespace {

using test::Rows;
// Each inner list is one row, while the matrices are addressed as (column, row) from 1, so value j
// of row r is read back as GetVal(j, r).
constexpr auto Fill = test::FillRows;

TEST(Quor_math2_cluster, KMeansDocumentedCaseAndStaleMemberships) {
  TMatrix X(nullptr), C(nullptr);
  TIntVector memb(nullptr), sizes(nullptr);
  Fill(X, {{0}, {1}, {10}, {11}, {12}});
  // Memberships left from elsewhere that equal the first assignment must not stop the run.
  memb.Resize(5);
  // With the first two rows as starting centres, 0 keeps row 1 and 1 takes rows 2 to 5, which is
  // this very pattern 1 2 2 2 2. Taking it for "nothing changed" would end the run with the second
  // centre at 8.5.
  for (int r = 1; r <= 5; ++r) memb.SetVal(r, r == 1 ? 1 : 2);
  // The result is the within-cluster sum of squares: 1 + 0 + 1 about 11 plus 0.25 + 0.25 about
  // 0.5.
  EXPECT_DOUBLE_EQ(kMeansClustering(&X, 7, 8, 2, 0, &C, &memb, &sizes), 2.5);
  ASSERT_EQ(C.NrOfRows(), 2);
  // Clusters are numbered by falling size, so {10, 11, 12} becomes cluster 1 although its starting
  // centre was the second row. Memberships and sizes must follow the same renumbering.
  EXPECT_DOUBLE_EQ(C.GetVal(1, 1), 11);
  EXPECT_DOUBLE_EQ(C.GetVal(1, 2), 0.5);
  EXPECT_EQ(sizes.GetVal(1), 3);
  EXPECT_EQ(sizes.GetVal(2), 2);
  const int expected[] = {2, 2, 1, 1, 1};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(memb.GetVal(r), expected[r - 1]);
  // As many clusters as rows is still allowed: each row is its own centre and the sum is 0. One
  // more cluster is refused with an exception.
  EXPECT_EQ(kMeansClustering(&X, 0, 0, 5, &C, &memb), 0);
  try {
    kMeansClustering(&X, 0, 0, 6, &C, &memb);
    ADD_FAILURE() << "no error";
  } catch (const EQuorMath2Error& e) {
    EXPECT_EQ(e.Message(), "kMeansClustering: number of clusters is greater than number of objects");
  }
}

TEST(Quor_math2_cluster, KMeansThreeClustersMatchesScipy) {
  TMatrix X(nullptr), C(nullptr);
  TIntVector memb(nullptr);
  Fill(X, {{0, 0}, {10, 10}, {20, 0}, {0.5, 1}, {1, 0.2}, {10.5, 9}, {9.4, 10.8}, {19, 1},
           {21, -0.5}, {0.3, -0.6}, {10, 11.2}, {20.4, 0.9}});
  // scipy.cluster.vq.kmeans2(X, X[:3], minit='matrix'): centroids, labels 0 1 2 0 0 1 1 2 2 0
  // 1 2, within sum of squares 8.967499999999998. Equal sizes keep their order.
  EXPECT_NEAR(kMeansClustering(&X, 0, 0, 3, &C, &memb), 8.967499999999998, 1e-12);
  const double centres[3][2] = {{0.45, 0.15}, {9.975, 10.25}, {20.1, 0.35}};
  for (int c = 1; c <= 3; ++c)
    for (int j = 1; j <= 2; ++j) EXPECT_NEAR(C.GetVal(j, c), centres[c - 1][j - 1], 1e-13);
  // These are scipy's labels, counted from 0, so the loop below adds 1. Each cluster has four
  // members, which is why no renumbering by size shows here.
  const int labels[] = {0, 1, 2, 0, 0, 1, 1, 2, 2, 0, 1, 2};
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(memb.GetVal(r), labels[r - 1] + 1);
}

// The flag has to be raised from inside the run, because a run clears it when it starts and
// setting it beforehand would have no effect.
void AbortAtOnce(double) { AbortMathProc = true; }

TEST(Quor_math2_cluster, KMeansAbortIsNotSuccessAndDoesNotLinger) {
  TMatrix X(nullptr), C(nullptr);
  TIntVector memb(nullptr);
  Fill(X, {{0}, {1}, {10}, {11}, {12}});
  MathFeedBackProc = AbortAtOnce;
  // A sum of squares cannot be negative, so -1 is distinguishable from any real result, including
  // the valid 0.
  EXPECT_EQ(kMeansClustering(&X, 0, 0, 2, &C, &memb), -1);
  // The callback is global. Left in place it would abort the next run too, and the runs of later
  // tests in the same process.
  MathFeedBackProc = nullptr;
  // The flag is still set from the abort; a new run clears it.
  EXPECT_DOUBLE_EQ(kMeansClustering(&X, 0, 0, 2, &C, &memb), 2.5);
  AbortMathProc = false;
  EXPECT_EQ(kMeansEstimatedSteps(1000, 1000, 10), 110);  // 110.415 by hand
  EXPECT_EQ(kMeansEstimatedSteps(10, 10, 10), 20);
  EXPECT_EQ(kMeansEstimatedSteps(-10, 10, 10), 20);
}

TEST(Quor_math2_cluster, AgglomerativeDocumentedCase) {
  TMatrix X(nullptr);
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  Fill(X, {{0}, {1}, {5}});
  ASSERT_EQ(AgglomClustering(nullptr, &X, dmEuclid, cmSingleLink, 0, &merges, &dist, &pos,
                             nullptr, nullptr),
            0);
  // Rows are objects 1 to 3 and each merge creates the next number, so the first merge makes 4 and
  // the second 5. Columns 1 and 2 hold the partners, column 3 the new cluster.
  const int m[2][3] = {{1, 2, 4}, {4, 3, 5}};
  for (int s = 1; s <= 2; ++s)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(merges.GetVal(c, s), m[s - 1][c - 1]);
  EXPECT_EQ(dist.GetVal(1), 1);
  // Single linkage takes the smaller of 5 - 0 and 5 - 1.
  EXPECT_EQ(dist.GetVal(2), 4);
  // The first three entries place the objects on the axis of the tree, the others place the merged
  // clusters midway between their partners: (2 + 1) / 2 = 1.5, then (1.5 + 3) / 2 = 2.25.
  const double p[] = {2, 1, 3, 1.5, 2.25};
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(pos.GetVal(i), p[i - 1]) << i;
}

TEST(Quor_math2_cluster, AgglomerativeMatchesScipyLinkage) {
  TMatrix X(nullptr);
  Fill(X, {{0, 0}, {1, 0}, {5, 0}, {5, 1.5}, {10, 10}, {11, 9}});
  // scipy.cluster.hierarchy.linkage(P, method): the pairs (0-based, new clusters from 6) are
  // {0,1}, {4,5}, {2,3}, {6,8}, {7,9} for all methods here; the heights differ.
  const int pairs[5][2] = {{0, 1}, {4, 5}, {2, 3}, {6, 8}, {7, 9}};
  struct {
    TClusterMethod method;
    TDistMode mode;
    double heights[5];
  } cases[] = {
      {cmSingleLink, dmEuclid, {1, 1.4142135623730951, 1.5, 4, 9.604686356149273}},
      {cmCompleteLink, dmEuclid, {1, 1.4142135623730951, 1.5, 5.220153254455275, 14.212670403551895}},
      {cmAvgLink, dmEuclid, {1, 1.4142135623730951, 1.5, 4.62303878177851, 12.09065945664106}},  // 'weighted'
      {cmUpgma, dmEuclid, {1, 1.4142135623730951, 1.5, 4.62303878177851, 12.09065945664106}},    // 'average'
      // 'ward' works on squared distances: its heights squared
      {cmWard, dmEuclidSqr, {1, 2, 2.25, 6.451743950281969 * 6.451743950281969,
                             19.55014918954158 * 19.55014918954158}},
  };
  // Both averages give the same heights because the clusters being averaged over have equal sizes
  // at each merge; data with uneven sizes would need separate columns of pairs and heights.
  for (const auto& tc : cases) {
    SCOPED_TRACE(ClusterMethodID[tc.method]);
    TIntMatrix merges(nullptr);
    TVector dist(nullptr), pos(nullptr);
    ASSERT_EQ(AgglomClustering(nullptr, &X, tc.mode, tc.method, 0.625, &merges, &dist, &pos,
                               nullptr, nullptr),
              0);
    for (int s = 1; s <= 5; ++s) {
      // Sets are compared because the order of the two partners within a merge is not part of what
      // is checked.
      const std::set<int> got = {merges.GetVal(1, s), merges.GetVal(2, s)};
      const std::set<int> want = {pairs[s - 1][0] + 1, pairs[s - 1][1] + 1};
      EXPECT_EQ(got, want) << s;
      EXPECT_EQ(merges.GetVal(3, s), 6 + s);
      // The tolerance is relative, since the heights run from 1 to about 382 for the squared Ward
      // distances.
      EXPECT_NEAR(dist.GetVal(s), tc.heights[s - 1], 1e-12 * tc.heights[s - 1]) << s;
    }
  }
}

TEST(Quor_math2_cluster, AgglomerativeUsesTheDistanceEventAndReportsAbort) {
  TMatrix X(nullptr);
  TIntMatrix merges(nullptr);
  TVector dist(nullptr), pos(nullptr);
  Fill(X, {{0}, {1}, {5}});
  int calls = 0;
  // By coordinates rows 1 and 2 are nearest. The event makes rows 1 and 3 nearest instead, so the
  // first merge shows which distances were used.
  const TOnCalcDistanceEvent ev = [&](TObject*, int r1, int r2, double& d) {
    ++calls;
    d = std::abs(r1 - r2) == 2 ? 0.5 : 3;  // rows 1 and 3 nearest
  };
  ASSERT_EQ(AgglomClustering(nullptr, &X, dmUserDef, cmSingleLink, 0, &merges, &dist, &pos,
                             nullptr, ev),
            0);
  EXPECT_GT(calls, 0);
  // A copy left in the matrix would go on referring to the local counter.
  EXPECT_FALSE(X.OnCalcDistance);  // restored
  EXPECT_EQ((std::set<int>{merges.GetVal(1, 1), merges.GetVal(2, 1)}), (std::set<int>{1, 3}));
  MathFeedBackProc = AbortAtOnce;
  EXPECT_EQ(AgglomClustering(nullptr, &X, dmEuclid, cmSingleLink, 0, &merges, &dist, &pos,
                             nullptr, nullptr),
            -1);
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  // The arrays still held the merge of 1 and 3 from the run before; after an abort they read zero,
  // so old or partial results cannot be taken for a tree.
  EXPECT_EQ(merges.GetVal(1, 1), 0);
  EXPECT_EQ(dist.GetVal(1), 0);
}

TEST(Quor_math2_cluster, NearestNeighbours) {
  TMatrix X(nullptr), nn(nullptr);
  Rows rows;
  // The first coordinate cycles through 0, 1, 2, so rows 1, 4, 7 and so on coincide with the query
  // at the origin and rows 2, 5, 8 and so on lie at distance 1.
  for (int i = 0; i < 150; ++i) rows.push_back({static_cast<double>(i % 3), 0});
  Fill(X, rows);
  TVector q(nullptr);
  q.Resize(2);
  nn.Resize(2, 150);
  FindNearestNeighbors(150, &X, 1, 150, &q, &nn, nullptr);
  // 50 rows at distance 0, then 50 at 1: at most 100 come back, earlier rows first.
  for (int i = 1; i <= 100; ++i) {
    // Column 1 is the row number, column 2 its distance. Entry 50 is row 148, entry 51 starts the
    // next group with row 2.
    EXPECT_EQ(nn.GetVal(1, i), i <= 50 ? 3 * i - 2 : 3 * (i - 50) - 1) << i;
    EXPECT_EQ(nn.GetVal(2, i), i <= 50 ? 0 : 1);
  }
  EXPECT_EQ(nn.GetVal(1, 101), 0);

  TVector y(nullptr);
  Fill(X, {{0, 0}, {3, 0}, {0, 4}, {10, 10}});
  y.Resize(4);
  for (int i = 1; i <= 4; ++i) y.SetVal(i, 10 * i);
  q.SetVal(1, 2.9);
  double est = 0, md = 0;
  EstimateByKNN(&X, &y, 1, kwmAverage, 1, &q, est, md);
  EXPECT_EQ(est, 20);
  EXPECT_NEAR(md, 0.1, 1e-15);
  // The three nearest are rows 2, 1 and 3 with values 20, 10 and 30.
  EstimateByKNN(&X, &y, 3, kwmMedian, 1, &q, est, md);
  EXPECT_EQ(est, 20);

  // Distances whose squares overflow or underflow a double.
  for (double unit : {1e200, 1e-200}) {
    Fill(X, {{3 * unit, 4 * unit}, {unit, 0}});
    q.SetVal(1, 0);
    FindNearestNeighbors(2, &X, 1, 2, &q, &nn, nullptr);
    // Squaring 1e200 gives infinity and squaring 1e-200 gives 0, so both rows would tie and the
    // earlier row 1 would come first. The right answer is row 2.
    EXPECT_EQ(nn.GetVal(1, 1), 2);
    EXPECT_DOUBLE_EQ(nn.GetVal(2, 1), unit);
    EXPECT_DOUBLE_EQ(nn.GetVal(2, 2), 5 * unit);
  }
}

TEST(Quor_math2_cluster, BiQuadraticWeighting) {
  // z = 1 + 2x - y + 0.5x^2 + 0.25xy - y^2 on a 5 x 5 grid is reproduced exactly; with fewer
  // neighbours than the six design columns the mean of the neighbours stands in.
  TMatrix X(nullptr);
  TVector z(nullptr), q(nullptr);
  Rows rows;
  std::vector<double> zs;
  auto f = [](double x, double y) { return 1 + 2 * x - y + 0.5 * x * x + 0.25 * x * y - y * y; };
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      // Point and value are appended together, so entry i of z belongs to row i of X.
      rows.push_back({double(i), double(j)});
      zs.push_back(f(i, j));
    }
  Fill(X, rows);
  z.Resize(25);
  for (int i = 1; i <= 25; ++i) z.SetVal(i, zs[static_cast<size_t>(i) - 1]);
  q.Resize(2);
  q.SetVal(1, 1.7);
  q.SetVal(2, 2.2);
  double est = 0, md = 0;
  EstimateByKNN(&X, &z, 12, kwmBiQuad, 1, &q, est, md);
  EXPECT_NEAR(est, f(1.7, 2.2), 1e-12);
  EstimateByKNN(&X, &z, 4, kwmBiQuad, 1, &q, est, md);
  double mean = 0;
  // The four grid points around (1.7, 2.2) have values -2, 2, -7.75 and -3.5, with mean -2.8125,
  // whereas the full surface gives about -0.26 there.
  for (auto [a, b] : {std::pair{1, 2}, {2, 2}, {1, 3}, {2, 3}}) mean += f(a, b) / 4;
  EXPECT_NEAR(est, mean, 1e-13);
  // Gaussian and linear weights favour the nearer neighbours.
  EstimateByKNN(&X, &z, 4, kwmGauss, 1, &q, est, md);
  EXPECT_GT(est, mean - 10);
  // The nearest neighbour is about 0.36 away, far beyond 1e-9. The weights sum to zero and the
  // estimate becomes 0 instead of 0 / 0.
  EstimateByKNN(&X, &z, 4, kwmLinear, 1e-9, &q, est, md);
  EXPECT_EQ(est, 0);  // no weight left
}

TEST(Quor_math2_cluster, MeanDistancesAndKernels) {
  TMatrix X(nullptr);
  TVector r(nullptr), a(nullptr), b(nullptr);
  Fill(X, {{0}, {1}, {3}});
  r.Resize(3);
  // The bounds are passed in reverse and all three rows are still filled. Each row counts itself
  // as a neighbour at distance 0: for the value 3 that gives (0 + 2) / 2 = 1.
  MeanDistanceKNN(&X, 2, 3, 1, &r);
  EXPECT_DOUBLE_EQ(r.GetVal(1), 0.5);
  EXPECT_DOUBLE_EQ(r.GetVal(2), 0.5);
  EXPECT_DOUBLE_EQ(r.GetVal(3), 1);
  a.Resize(2);
  b.Resize(2);
  b.SetVal(1, 1e3);
  // The exponent is limited to -20, where the plain square would give -1000000.
  EXPECT_EQ(CalcGaussKernel(&a, &b, 1), std::exp(-20.0));
  b.SetVal(1, 1);
  EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 2), std::exp(-0.25));
  // Zero distance with zero width yields 1, not the NaN of 0 / 0.
  EXPECT_EQ(CalcGaussKernel(&a, &a, 0), 1);
  EXPECT_DOUBLE_EQ(CalcGaussKernelMat(&b, &X, 2, 1), std::exp(-0.0));
  EXPECT_DOUBLE_EQ(CalcGaussKernelMat(&b, &X, 3, 1), std::exp(-4.0));
}

// k is bounded by the rows only: 150 of 200 rows take part, whatever the list routines' cap.
TEST(Quor_math2_cluster, EstimateUsesUpToEveryRow) {
  TMatrix X(nullptr);
  TVector y(nullptr), q(nullptr);
  Rows rows;
  for (int i = 1; i <= 200; ++i) rows.push_back({double(i)});
  Fill(X, rows);
  y.Resize(200);
  for (int i = 1; i <= 200; ++i) y.SetVal(i, i);
  q.Resize(1);
  double est = 0, md = 0;
  // The query is 0, so row i lies at distance i and the nearest 150 rows are 1 to 150. A limit of
  // 100 neighbours would give 50.5.
  EstimateByKNN(&X, &y, 150, kwmAverage, 1, &q, est, md);
  EXPECT_EQ(est, 75.5);  // the mean of 1..150
  EXPECT_EQ(md, 75.5);
  // A k above the row count is cut to 200 rows.
  EstimateByKNN(&X, &y, 500, kwmAverage, 1, &q, est, md);
  EXPECT_EQ(est, 100.5);
}

// Without rows there is no range to clamp into: refused before any row is read.
TEST(Quor_math2_cluster, MeanDistanceOfNoRowsIsRefused) {
  TMatrix X(nullptr);
  X.Resize(2, 0);
  TVector r(nullptr);
  r.Resize(3);
  try {
    MeanDistanceKNN(&X, 2, 1, 3, &r);
    ADD_FAILURE() << "no error";
  } catch (const EQuorMath2Error& e) {
    EXPECT_EQ(e.Message(), "MeanDistanceKNN: data matrix has no rows");
  }
}

}  // namespace
}  // namespace quor
