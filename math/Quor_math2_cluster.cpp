// Cluster analysis of data rows (k-means, agglomerative with Lance-Williams updates) and the
// nearest-neighbour routines: the search, the estimator with its weightings, mean neighbour
// distances and Gaussian kernels.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <vector>

#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_svd.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// Euclidean distance of data row Row (columns 1..length of Query; missing columns read 0). The
// plain sum of squares serves unless it overflowed or underflowed; then the differences are
// scaled by the largest first.
class TRowDistance {
 public:
  // Copies the query but only borrows pointers to the data's columns, so Data must keep its column
  // storage while this object is in use. Data columns beyond the query's length play no part.
  TRowDistance(const TMatrix* Data, const TVector* Query)
      : q_(static_cast<size_t>(Query->NrOfElem())) {
    for (size_t c = 0; c < q_.size(); ++c) q_[c] = Query->GetVal(static_cast<int>(c) + 1);
    const size_t cols = std::min<size_t>(q_.size(), static_cast<size_t>(Data->NrOfColumns()));
    for (size_t c = 0; c < cols; ++c) col_.push_back(Data->Mat[c].data());
    // Query elements with no data column contribute the same amount to each row, so their squares
    // are summed once here. A query (3, 4, 2) against two columns gives rest_ = 4.
    for (size_t c = cols; c < q_.size(); ++c) rest_ += q_[c] * q_[c];
  }
  double operator()(int Row) const {
    const size_t r = static_cast<size_t>(Row) - 1;
    double s = rest_;
    for (size_t c = 0; c < col_.size(); ++c) {
      const double d = col_[c][r] - q_[c];
      s += d * d;
    }
    // Differences of 1e200 in two columns overflow when squared; Scaled then divides both by
    // 1e200, sums 1 + 1 and returns about 1.41e200. Differences of 1e-200 would otherwise come out
    // as distance 0.
    if (s <= DBL_MAX && s >= DBL_MIN) return std::sqrt(s);
    return Scaled(r);  // also a sum that underflowed to 0
  }

 private:
  double Diff(size_t c, size_t r) const { return c < col_.size() ? col_[c][r] - q_[c] : -q_[c]; }
  double Scaled(size_t r) const {
    double scale = 0;
    for (size_t c = 0; c < q_.size(); ++c) scale = std::max(scale, std::fabs(Diff(c, r)));
    // Scale 0 means the row equals the query, and dividing by it would give 0/0. An infinite scale
    // is itself the answer, as infinity over infinity is not a number.
    if (!(scale > 0) || std::isinf(scale)) return scale;
    double s = 0;
    for (size_t c = 0; c < q_.size(); ++c) s += (Diff(c, r) / scale) * (Diff(c, r) / scale);
    return scale * std::sqrt(s);
  }

  std::vector<double> q_;
  std::vector<const double*> col_;
  double rest_ = 0;
};

// The K smallest distances seen so far with their rows, ascending; a later row equal to an
// earlier one stays behind it. Empty places hold infinity, so that no finite distance, however
// large, is turned away.
class TNearestList {
 public:
  explicit TNearestList(int K)
      : dist_(static_cast<size_t>(K), HUGE_VAL), row_(static_cast<size_t>(K), 0) {}
  void Offer(double d, int row) {
    // The list is full from the start, so a candidate must beat the last place to enter. This also
    // turns away a distance equal to the last one, which keeps the earlier row.
    if (dist_.empty() || !(d < dist_.back())) return;
    // Searching for the first place greater than d puts a newcomer behind its equals. With
    // distances 1, 2, 5 of rows 4, 7, 9, offering 2 from row 11 gives i = 2, and the list becomes
    // 1, 2, 2 with rows 4, 7, 11.
    const size_t i = static_cast<size_t>(std::upper_bound(dist_.begin(), dist_.end(), d) - dist_.begin());
    // Both vectors shift by one place in step, dropping the last entry, so that dist_[i] and
    // row_[i] go on describing the same row.
    std::copy_backward(dist_.begin() + static_cast<ptrdiff_t>(i), dist_.end() - 1, dist_.end());
    std::copy_backward(row_.begin() + static_cast<ptrdiff_t>(i), row_.end() - 1, row_.end());
    dist_[i] = d;
    row_[i] = row;
  }
  const std::vector<double>& Dist() const { return dist_; }
  const std::vector<int>& Rows() const { return row_; }

 private:
  std::vector<double> dist_;
  std::vector<int> row_;
};

// Row and Centre are 0-based here, unlike in GetVal and SetVal. The root is left out because
// comparing squares picks the same centre, and the k-means result is itself a sum of squares.
double SquaredDistance(const TMatrix* Data, int Row, const TMatrix* Centres, int Centre) {
  double s = 0;
  for (int c = 0; c < Data->NrOfColumns(); ++c) {
    const double d = Data->Mat[static_cast<size_t>(c)][static_cast<size_t>(Row)] -
                     Centres->Mat[static_cast<size_t>(c)][static_cast<size_t>(Centre)];
    s += d * d;
  }
  return s;
}

// Assigns every row to its nearest centre (0-based ids); true when any membership changed.
bool AssignRows(const TMatrix* Data, const TMatrix* Centres, int k, std::vector<int>& Memb) {
  bool changed = false;
  for (int r = 0; r < Data->NrOfRows(); ++r) {
    int best = 0;
    double bestD = SquaredDistance(Data, r, Centres, 0);
    for (int c = 1; c < k; ++c) {
      const double d = SquaredDistance(Data, r, Centres, c);
      // The strict comparison gives a tie to the lower-numbered centre, so a row equally far from
      // two centres does not swing between them from pass to pass.
      if (d < bestD) {
        bestD = d;
        best = c;
      }
    }
    changed = changed || Memb[static_cast<size_t>(r)] != best;
    Memb[static_cast<size_t>(r)] = best;
  }
  return changed;
}

// Moves each centre to the mean of its rows, working by column because Mat is indexed column
// first. A cluster without rows gets 0 in each column instead of a division by zero. Sizes is
// recounted from Memb, whose ids must all lie in 0..k-1.
void UpdateCentres(const TMatrix* Data, TMatrix* Centres, int k, const std::vector<int>& Memb,
                   std::vector<int>& Sizes) {
  std::fill(Sizes.begin(), Sizes.end(), 0);
  for (int m : Memb) ++Sizes[static_cast<size_t>(m)];
  for (int c = 0; c < Data->NrOfColumns(); ++c) {
    std::vector<double> sum(static_cast<size_t>(k), 0.0);
    const TDoubleArray& col = Data->Mat[static_cast<size_t>(c)];
    for (size_t r = 0; r < Memb.size(); ++r) sum[static_cast<size_t>(Memb[r])] += col[r];
    for (int j = 0; j < k; ++j)
      Centres->Mat[static_cast<size_t>(c)][static_cast<size_t>(j)] =
          Sizes[static_cast<size_t>(j)] > 0 ? sum[static_cast<size_t>(j)] / Sizes[static_cast<size_t>(j)] : 0;
  }
}

// Cluster 1 becomes the largest; equal sizes keep their order.
void RenumberBySize(TMatrix* Centres, int k, std::vector<int>& Memb, std::vector<int>& Sizes) {
  std::vector<int> order(static_cast<size_t>(k));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return Sizes[static_cast<size_t>(a)] > Sizes[static_cast<size_t>(b)];
  });
  // order maps new place to old id, newId the reverse. Sizes 2, 5, 3 give order 1, 2, 0 and newId
  // 2, 0, 1, so old cluster 1 becomes 0 and the new sizes are 5, 3, 2.
  std::vector<int> newId(static_cast<size_t>(k)), newSizes(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) {
    newId[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    newSizes[static_cast<size_t>(i)] = Sizes[static_cast<size_t>(order[static_cast<size_t>(i)])];
  }
  for (int& m : Memb) m = newId[static_cast<size_t>(m)];
  Sizes = newSizes;
  for (auto& col : Centres->Mat) {
    // The column is permuted from a copy, since writing in place would overwrite centres that are
    // still to be moved.
    std::vector<double> old(col.begin(), col.begin() + k);
    for (int i = 0; i < k; ++i) col[static_cast<size_t>(i)] = old[static_cast<size_t>(order[static_cast<size_t>(i)])];
  }
}

// Lance-Williams update of the distance from k to the union of i and j.
double MergedDistance(TClusterMethod Method, double dik, double djk, double dij, double ni,
                      double nj, double nk, double alpha) {
  switch (Method) {
    case cmSingleLink: return std::min(dik, djk);
    case cmCompleteLink: return std::max(dik, djk);
    // With three single objects and distances dik = 4, djk = 6, dij = 2 this gives (8 + 12 - 2) /
    // 3 = 6.
    case cmWard: return ((ni + nk) * dik + (nj + nk) * djk - nk * dij) / (ni + nj + nk);
    // Both clusters count equally whatever their sizes, whereas cmUpgma weights by size: for dik =
    // 4, djk = 6, ni = 3, nj = 1 this gives 5 and cmUpgma 4.5.
    case cmAvgLink: return (dik + djk) / 2;
    case cmFlexLink: return alpha * (dik + djk) + (1 - 2 * alpha) * dij;
    case cmUpgma: return (ni * dik + nj * djk) / (ni + nj);
  }
  return dik;
}

// Places of the objects: the children of the last merge, each merged cluster replaced by its
// second child, then its first; each cluster sits at the mean place of its two children.
void Dendrogram(const TIntMatrix* Merges, int n, TVector* Pos) {
  // Ids up to n are objects, and id n + s is the cluster made in merge row s, so the last merge is
  // row n - 1. At least one merge must exist. An explicit stack avoids deep recursion on long
  // chains of merges.
  std::vector<int> stack = {Merges->GetVal(2, n - 1), Merges->GetVal(1, n - 1)};
  int place = 0;
  while (!stack.empty()) {
    const int id = stack.back();
    stack.pop_back();
    if (id <= n) {
      Pos->SetVal(id, ++place);
      continue;
    }
    stack.push_back(Merges->GetVal(1, id - n));
    stack.push_back(Merges->GetVal(2, id - n));
  }
  // Going up in s works because a merge refers only to objects and earlier merges, whose places
  // are already set. For n = 3 with merges (1, 2) and (4, 3), objects 2, 1, 3 get places 1, 2, 3,
  // cluster 4 gets 1.5 and cluster 5 gets 2.25.
  for (int s = 1; s < n; ++s)
    Pos->SetVal(n + s, (Pos->GetVal(Merges->GetVal(1, s)) + Pos->GetVal(Merges->GetVal(2, s))) / 2);
}

// Columns of the local quadratic design: 1, the variables, their squares, their products.
int BiQuadColumns(int p) { return 1 + 2 * p + p * (p - 1) / 2; }

// Local quadratic regression centred on the query, evaluated there; 0 when the solver fails.
double BiQuadEstimate(const TMatrix* Data, const TVector* Responses, const TVector* Query,
                      const TNearestList& nn, int k) {
  const int p = Query->NrOfElem(), cols = BiQuadColumns(p);
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  A.Resize(cols, k);
  b.Resize(k);
  std::vector<double> u(static_cast<size_t>(p));
  for (int i = 1; i <= k; ++i) {
    const int row = nn.Rows()[static_cast<size_t>(i) - 1];
    // Taking differences from the query makes each term except the constant vanish at the query,
    // which is why the first coefficient alone is the estimate.
    for (int j = 1; j <= p; ++j) u[static_cast<size_t>(j) - 1] = Data->GetVal(j, row) - Query->GetVal(j);
    // The running column index must end exactly at the count from BiQuadColumns, so a term added
    // here needs a matching change there.
    int c = 1;
    A.SetVal(c++, i, 1);
    for (double v : u) A.SetVal(c++, i, v);
    for (double v : u) A.SetVal(c++, i, v * v);
    for (size_t a = 0; a < u.size(); ++a)
      for (size_t e = a + 1; e < u.size(); ++e) A.SetVal(c++, i, u[a] * u[e]);
    b.SetVal(i, Responses->GetVal(row));
  }
  bool ns = false;
  return SvdSolveLeastSquares(&A, &b, &x, nullptr, ns) ? x.GetVal(1) : 0;
}

}  // namespace

// Short form with seed 0, so the first NumClusters rows are the starting centres; the cluster
// sizes are computed and dropped.
double kMeansClustering(const TMatrix* Data, int Unused1, int Unused2, int NumClusters,
                        TMatrix* Centres, TIntVector* Memberships) {
  TIntVector sizes(nullptr);
  return kMeansClustering(Data, Unused1, Unused2, NumClusters, 0, Centres, Memberships, &sizes);
}

double kMeansClustering(const TMatrix* Data, int, int, int NumClusters, int RandomSeed,
                        TMatrix* Centres, TIntVector* Memberships, TIntVector* ClusterSizes) {
  const int nr = Data->NrOfRows(), nc = Data->NrOfColumns(), k = NumClusters;
  if (k > nr)
    throw EQuorMath2Error("kMeansClustering: number of clusters is greater than number of objects");
  if (k < 1) throw EQuorMath2Error("kMeansClustering: number of clusters must be at least 1");
  if (Centres->NrOfColumns() != nc || Centres->NrOfRows() != k) Centres->Resize(nc, k);
  if (Memberships->NrOfElem() != nr) Memberships->Resize(nr);
  ClusterSizes->Resize(k);
  // The generator is seeded once before the draws. Each draw is independent, so the same row can
  // start more than one centre.
  if (RandomSeed > 0) RandSeed = RandomSeed;
  for (int c = 0; c < k; ++c) {
    const int row = RandomSeed > 0 ? Random(nr) : c;
    for (int j = 0; j < nc; ++j)
      Centres->Mat[static_cast<size_t>(j)][static_cast<size_t>(c)] =
          Data->Mat[static_cast<size_t>(j)][static_cast<size_t>(row)];
  }
  // A run starts from scratch: neither an earlier abort nor earlier memberships count.
  AbortMathProc = false;
  // Membership -1 matches no centre, so the first pass always reports a change and UpdateCentres
  // fills the centres and sizes at least once.
  std::vector<int> memb(static_cast<size_t>(nr), -1), sizes(static_cast<size_t>(k), 0);
  int pass = 0;
  bool aborted = false;
  for (pass = 1; pass <= 1001; ++pass) {
    MathProcStep();
    const bool changed = AssignRows(Data, Centres, k, memb);
    if (changed) UpdateCentres(Data, Centres, k, memb, sizes);
    // Unchanged memberships mean the centres are already the means of their rows. This test comes
    // before the abort test, so a run that has just converged still delivers its result.
    if (!changed) break;
    if (AbortMathProc) {
      aborted = true;
      break;
    }
  }
  Centres->Changed();
  if (aborted) {
    // After an abort the ids are stored 1-based but without renumbering, so they still match the
    // order of Centres. ClusterSizes is not filled on this path.
    for (int r = 1; r <= nr; ++r) Memberships->SetVal(r, memb[static_cast<size_t>(r) - 1] + 1);
    return -1;
  }
  double ss = 0;
  for (int r = 0; r < nr; ++r) ss += SquaredDistance(Data, r, Centres, memb[static_cast<size_t>(r)]);
  // Centres, memberships and sizes are permuted together, so they still agree with one another;
  // the sum of squares does not depend on the numbering.
  RenumberBySize(Centres, k, memb, sizes);
  for (int r = 1; r <= nr; ++r) Memberships->SetVal(r, memb[static_cast<size_t>(r) - 1] + 1);
  for (int c = 1; c <= k; ++c) ClusterSizes->SetVal(c, sizes[static_cast<size_t>(c) - 1]);
  // Converging takes a last pass without changes, and that pass must be number 1000 or earlier.
  // Centres, Memberships and ClusterSizes have already been written when this is thrown.
  if (pass > 1000) throw EQuorMath2Error("kMeansClustering: max. number of iterations exceeded");
  return ss;
}

int kMeansEstimatedSteps(int a, int b, int c) {
  const double A = a, B = b, C = c;
  const double v = 0.18232 * std::sqrt(A * B) - 108 - 0.00092427 * A - 0.00017557 * A * C +
                   0.38775 * std::sqrt(A * C);
  if (!(v > 20)) return 20;  // also for the roots of negative products
  // The limit is tested before the cast because converting a double beyond the int range is
  // undefined. For a = 10000, b = 100, c = 10, v is about 170.1 and the result 170.
  return v >= INT32_MAX ? INT32_MAX : static_cast<int>(Round(v));
}

int AgglomClustering(TObject* Sender, TMatrix* Data, TDistMode DistMode, TClusterMethod Method,
                     double FlexParam, TIntMatrix* MergeList, TVector* MergeDist,
                     TVector* DendroPos, TClusterFeedback FeedBack,
                     const TOnCalcDistanceEvent& OnCalcDist) {
  if (FeedBack != nullptr) FeedBack(Sender, 0, ProcStat);
  // Only cmFlexLink uses alpha. At 0.5 the dij term drops out and the update equals cmAvgLink; at
  // 1 the full dij is subtracted from the sum of the two distances.
  const double alpha = std::clamp(FlexParam, 0.5, 1.0);
  const int n = Data->NrOfRows();
  TMatrix D(nullptr);
  D.Resize(n, n);
  {
    // The caller's handler is swapped in just for the distance matrix; the matrix's own one is put
    // back on the normal path and when CalcDistMat throws.
    TOnCalcDistanceEvent saved = Data->OnCalcDistance;
    Data->OnCalcDistance = OnCalcDist;
    try {
      Data->CalcDistMat(DistMode, &D);
    } catch (...) {
      Data->OnCalcDistance = saved;
      throw;
    }
    Data->OnCalcDistance = saved;
  }
  // With fewer than two rows there is nothing to merge, and the three output objects are left as
  // they were.
  if (n < 2) return 0;
  if (MergeDist->NrOfElem() != n - 1) MergeDist->Resize(n - 1);
  if (DendroPos->NrOfElem() != 2 * n - 1) DendroPos->Resize(2 * n - 1);
  if (MergeList->NrOfColumns() != 3 || MergeList->NrOfRows() != n - 1) MergeList->Resize(3, n - 1);
  auto d = [&](int i, int j) -> double& { return D.Mat[static_cast<size_t>(j)][static_cast<size_t>(i)]; };
  // Each slot 0..n-1 holds one cluster with its current id and size. A merge keeps slot bj for the
  // union and retires slot bi, so D never needs to grow or shrink.
  std::vector<int> id(static_cast<size_t>(n)), size(static_cast<size_t>(n), 1);
  std::iota(id.begin(), id.end(), 1);
  std::vector<char> active(static_cast<size_t>(n), 1);
  AbortMathProc = false;
  for (int s = 1; s < n; ++s) {
    if (MathProcStep()) break;
    if (FeedBack != nullptr) FeedBack(Sender, 100.0 * s / n, ProcStat);
    // Scans the pairs above the diagonal for the smallest distance; the first pair found wins a
    // tie. At least two slots are active at each step, so a pair always turns up. The scan makes
    // the total work grow with the cube of n.
    int bi = -1, bj = -1;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; active[static_cast<size_t>(i)] && j < n; ++j)
        if (active[static_cast<size_t>(j)] && (bi < 0 || d(i, j) < d(bi, bj))) {
          bi = i;
          bj = j;
        }
    const double dij = d(bi, bj);
    for (int k = 0; k < n; ++k) {
      if (!active[static_cast<size_t>(k)] || k == bi || k == bj) continue;
      // Both halves are written to keep D symmetric, since the scan and this update read either
      // one. The sizes must still be those from before the merge, so they are added up only after
      // this loop.
      d(k, bj) = d(bj, k) =
          MergedDistance(Method, d(bi, k), d(bj, k), dij, size[static_cast<size_t>(bi)],
                         size[static_cast<size_t>(bj)], size[static_cast<size_t>(k)], alpha);
    }
    MergeList->SetVal(1, s, id[static_cast<size_t>(bi)]);
    MergeList->SetVal(2, s, id[static_cast<size_t>(bj)]);
    MergeList->SetVal(3, s, n + s);
    // Points at 0, 1 and 5 with single linkage and plain distances merge ids 1 and 2 at distance 1
    // into id 4, then ids 4 and 3 at distance 4 into id 5.
    MergeDist->SetVal(s, dij);
    id[static_cast<size_t>(bj)] = n + s;
    size[static_cast<size_t>(bj)] += size[static_cast<size_t>(bi)];
    active[static_cast<size_t>(bi)] = 0;
  }
  if (AbortMathProc) {
    DendroPos->Fill(0);
    MergeDist->Fill(0);
    MergeList->Fill(0);
    return -1;
  }
  Dendrogram(MergeList, n, DendroPos);
  return 0;
}

void FindNearestNeighbors(int k, const TMatrix* Data, int LowRow, int HighRow,
                          const TVector* Query, TMatrix* NNList, TCalcDistFunc DistFunc) {
  // k is capped by the whole matrix, not by the row range. If the range holds fewer rows than k,
  // the remaining places come out as row 0 with infinite distance.
  k = std::min({k, 100, Data->NrOfRows()});
  if (k < 1) return;
  Data->MakeValidRowRange(LowRow, HighRow);
  TNearestList nn(k);
  TRowDistance dist(Data, Query);
  // A supplied DistFunc replaces the built-in distance entirely. It receives only the 1-based row
  // number, so it has to know the query by itself.
  for (int r = LowRow; r <= HighRow; ++r) nn.Offer(DistFunc != nullptr ? DistFunc(r) : dist(r), r);
  for (int i = 1; i <= k; ++i) {
    NNList->SetVal(1, i, nn.Rows()[static_cast<size_t>(i) - 1]);
    NNList->SetVal(2, i, nn.Dist()[static_cast<size_t>(i) - 1]);
  }
}

void EstimateByKNN(const TMatrix* Data, const TVector* Responses, int k, TKnnWMode WMode,
                   double WidthParam, const TVector* Query, double& Estimate,
                   double& MeanDist) {
  const int rows = Data->NrOfRows();
  k = std::max(1, std::min(k, rows));
  TNearestList nn(k);
  TRowDistance dist(Data, Query);
  for (int r = 1; r <= rows; ++r) nn.Offer(dist(r), r);
  double m = 0;
  for (double v : nn.Dist()) m += v;
  m /= k;
  MeanDist = m;
  // Mean 0 means that all neighbours coincide with the query. The substitute only prevents 0/0;
  // each weight becomes 1 and the result is the plain mean.
  const double mw = m == 0 ? 0.001 : m;
  auto y = [&](int i) { return Responses->GetVal(nn.Rows()[static_cast<size_t>(i)]); };
  auto d = [&](int i) { return nn.Dist()[static_cast<size_t>(i)]; };
  double sw = 0, swy = 0;
  switch (WMode) {
    case kwmGauss:
      for (int i = 0; i < k; ++i) {
        // Distances count relative to their mean, and a larger WidthParam narrows the kernel. With
        // WidthParam 1, distances 1 and 3 and responses 10 and 20, the weights are about 0.779 and
        // 0.105 and the estimate about 11.2.
        const double g = std::exp(-std::pow(WidthParam * d(i) / mw, 2));
        sw += g;
        swy += g * y(i);
      }
      // Every weight underflowed: the nearest neighbour is the limit.
      Estimate = sw > 0 ? swy / sw : y(0);
      return;
    case kwmLinear:
      for (int i = 0; i < k; ++i) {
        // Here a larger WidthParam widens the kernel, the reverse of kwmGauss. For distances 1 and
        // 3 and responses 10 and 20, WidthParam 2 gives weights 0.75 and 0.25 and the estimate
        // 12.5; WidthParam 1 drops the second neighbour and gives 10.
        const double l = 1 - d(i) / mw / WidthParam;
        if (l > 0) {
          sw += l;
          swy += l * y(i);
        }
      }
      Estimate = sw > 0 ? swy / sw : 0;
      return;
    case kwmMedian: {
      TVector v(nullptr);
      v.Resize(k);
      for (int i = 0; i < k; ++i) v.SetVal(i + 1, y(i));
      double q1, q3;
      // The middle quartile is written straight into Estimate; the outer two are not used.
      v.Quartiles(1, k, q1, Estimate, q3);
      return;
    }
    case kwmBiQuad:
      // Two query variables need 1 + 4 + 1 = 6 columns and therefore at least 6 neighbours.
      if (k >= BiQuadColumns(Query->NrOfElem())) {
        Estimate = BiQuadEstimate(Data, Responses, Query, nn, k);
        return;
      }
      // Too few neighbours to determine the quadratic: their mean stands in.
      [[fallthrough]];
    case kwmAverage:
      for (int i = 0; i < k; ++i) swy += y(i);
      Estimate = swy / k;
      return;
  }
}

void MeanDistanceKNN(const TMatrix* Data, int k, int LowRow, int HighRow, TVector* Result) {
  const int rows = Data->NrOfRows();
  // Without rows the clamp to 1..rows has no row to land on.
  if (rows < 1) throw EQuorMath2Error("MeanDistanceKNN: data matrix has no rows");
  auto clampRow = [rows](int r) { return std::min(std::max(r, 1), rows); };
  LowRow = clampRow(LowRow);
  HighRow = clampRow(HighRow);
  if (LowRow > HighRow) std::swap(LowRow, HighRow);
  // Capping k at the number of rows in the range means there are enough candidates to fill each
  // place of the list.
  k = std::min({std::max(k, 1), 50, HighRow - LowRow + 1});
  TVector q(nullptr);
  q.Resize(Data->NrOfColumns());
  for (int r = LowRow; r <= HighRow; ++r) {
    Data->CopyRowToVec(&q, r, 1, Data->NrOfColumns());
    TRowDistance dist(Data, &q);
    TNearestList nn(k);
    // Row r is itself a candidate at distance 0 and counts in the mean: distances 0, 1 and 2 with
    // k = 3 give 1, and k = 1 gives 0 for finite data.
    for (int o = LowRow; o <= HighRow; ++o) nn.Offer(dist(o), o);
    double s = 0;
    for (double v : nn.Dist()) s += v;
    // Results are stored under the row's own number, so Result needs at least HighRow elements,
    // and elements outside the range are not touched.
    Result->SetVal(r, s / k);
  }
}

double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Sigma) {
  double s = 0;
  for (int i = 1; i <= Vec2->NrOfElem(); ++i) s += std::pow(Vec1->GetVal(i) - Vec2->GetVal(i), 2);
  // Equal vectors give 1 before the division, so Sigma = 0 does not lead to 0/0 here.
  if (s == 0) return 1;
  // The exponent is cut off at 20, so distant vectors give about 2e-9 rather than 0. The divisor
  // is Sigma squared without a factor 2: a squared distance of 4 with Sigma 2 gives exp(-1), about
  // 0.37.
  return std::exp(-std::min(20.0, s / (Sigma * Sigma)));
}

// Same kernel as CalcGaussKernel with a 1-based data row as second vector. The number of columns
// sets the length, so Vec needs at least that many elements.
double CalcGaussKernelMat(const TVector* Vec, const TMatrix* Data, int Row, double Sigma) {
  double s = 0;
  for (int c = 1; c <= Data->NrOfColumns(); ++c) s += std::pow(Vec->GetVal(c) - Data->GetVal(c, Row), 2);
  if (s == 0) return 1;
  return std::exp(-std::min(20.0, s / (Sigma * Sigma)));
}

}  // namespace quor
