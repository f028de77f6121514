// The numerics of Quor_math2 against plain references in the same program, interleaved,
// median ratio reference time / our time:
// - SvdDecompose of a 500 x 200 matrix against a textbook Golub-Reinsch loop over a row-major
//   std::vector (target: ratio at least 0.67, that is at most 1.5 times the reference's time);
// - EstimateByKNN at the 10,000 nodes of a 100 x 100 grid from 10,000 scattered points against
//   the same full scan written over std::vector, and against a bucket index built once for all
//   nodes (which the routine, called per node without a persistent index, cannot use);
// - Convex2DHull of 1,000,000 points against Andrew's monotone chain, and its scaling from
//   100,000 points (target: 10 times the points at most 12 times the time);
// - Convex2DHull of 10^5, 10^6 and 10^7 points against CGAL's convex_hull_2 (Akl-Toussaint
//   filter and Graham-Andrew scan, exact predicates), when CGAL is installed (Debian:
//   libcgal-dev); "same_vertices" is 1 when both find the same set of vertices (ours may have
//   fewer: of vertices whose angles around the centroid differ by less than 1e-4 it keeps the
//   farthest only).
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#if QUOR_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_2.h>
#endif

#include "BenchRatio.h"
#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_svd.h"

namespace {

using quor::bench::ReportRatio;

// ---- the reference SVD: a[i * n + j] row-major, as in the textbook

double Sign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

// Golub-Reinsch in three stages: Householder reflections bring a to bidiagonal form (diagonal in
// w, superdiagonal in rv1), the reflections are multiplied out into v and a, and shifted QR sweeps
// then drive rv1 to zero. On return a holds the left vectors in its columns, w the singular
// values, non-negative once converged but unsorted, and v the right vectors, not transposed. The
// caller sizes w to n and v to n * n, and m must be at least n because row i is read for every i
// below n.
void RefSvd(std::vector<double>& a, int m, int n, std::vector<double>& w, std::vector<double>& v) {
  auto A = [&](int i, int j) -> double& { return a[static_cast<size_t>(i) * n + j]; };
  auto V = [&](int i, int j) -> double& { return v[static_cast<size_t>(i) * n + j]; };
  std::vector<double> rv1(static_cast<size_t>(n));
  double g = 0, scale = 0, anorm = 0, s, f, h;
  int l = 0;
  for (int i = 0; i < n; ++i) {
    l = i + 1;
    // g and scale still hold the row reflection of the previous pass, so this stores the
    // superdiagonal element left of w[i]. In the first pass both are 0, which makes rv1[0] zero;
    // the splitting search further down relies on that end.
    rv1[i] = scale * g;
    g = s = scale = 0;
    // Dividing the column by the sum of its magnitudes keeps the squares below from overflowing or
    // underflowing. A column that is zero from row i down needs no reflection and would divide by
    // zero, so it is skipped.
    for (int k = i; k < m; ++k) scale += std::fabs(A(k, i));
    if (scale != 0) {
      for (int k = i; k < m; ++k) {
        A(k, i) /= scale;
        s += A(k, i) * A(k, i);
      }
      f = A(i, i);
      // g takes the sign opposite to f so that f - g adds magnitudes and loses no digits. For a
      // column (3, 4) the scale is 7, f = 3/7, s = 25/49, g = -5/7 and h = -40/49; w[i] becomes 7
      // * -5/7 = -5, the column's length with a sign.
      g = -Sign(std::sqrt(s), f);
      h = f * g - s;
      A(i, i) = f - g;
      for (int j = l; j < n; ++j) {
        s = 0;
        for (int k = i; k < m; ++k) s += A(k, i) * A(k, j);
        // h is minus half the squared length of the reflection vector, so adding s / h times that
        // vector to column j applies the reflection.
        f = s / h;
        for (int k = i; k < m; ++k) A(k, j) += f * A(k, i);
      }
      for (int k = i; k < m; ++k) A(k, i) *= scale;
    }
    w[i] = scale * g;
    g = s = scale = 0;
    if (i != n - 1) {
      for (int k = l; k < n; ++k) scale += std::fabs(A(i, k));
      if (scale != 0) {
        for (int k = l; k < n; ++k) {
          A(i, k) /= scale;
          s += A(i, k) * A(i, k);
        }
        f = A(i, l);
        g = -Sign(std::sqrt(s), f);
        h = f * g - s;
        A(i, l) = f - g;
        // The part of rv1 from l on is free at this point and serves as scratch for the row
        // divided by h. Later passes overwrite these entries with the real superdiagonal before
        // they are read as such.
        for (int k = l; k < n; ++k) rv1[k] = A(i, k) / h;
        for (int j = l; j < m; ++j) {
          s = 0;
          for (int k = l; k < n; ++k) s += A(j, k) * A(i, k);
          for (int k = l; k < n; ++k) A(j, k) += s * rv1[k];
        }
        for (int k = l; k < n; ++k) A(i, k) *= scale;
      }
    }
    // anorm ends as the largest column sum of the bidiagonal matrix and is the yardstick for
    // calling an element negligible in the sweeps.
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Runs backwards so that each row reflection acts on the part of V already built. g and l are
  // carried over from the pass before: they hold rv1[i + 1] and i + 1, which is why they are set
  // at the end of the body.
  for (int i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0) {
        // Two divisions in place of one by the product A(i, l) * g, which could underflow when
        // both are small.
        for (int j = l; j < n; ++j) V(j, i) = (A(i, j) / A(i, l)) / g;
        for (int j = l; j < n; ++j) {
          s = 0;
          for (int k = l; k < n; ++k) s += A(i, k) * V(k, j);
          for (int k = l; k < n; ++k) V(k, j) += s * V(k, i);
        }
      }
      for (int j = l; j < n; ++j) V(i, j) = V(j, i) = 0;
    }
    V(i, i) = 1;
    g = rv1[i];
    l = i;
  }
  // Builds the left vectors in place over the reflection vectors stored in a, again from the last
  // column back, since column i's vector is needed until the columns to its right are updated.
  for (int i = n - 1; i >= 0; --i) {
    l = i + 1;
    g = w[i];
    for (int j = l; j < n; ++j) A(i, j) = 0;
    if (g != 0) {
      g = 1 / g;
      for (int j = l; j < n; ++j) {
        s = 0;
        for (int k = l; k < m; ++k) s += A(k, i) * A(k, j);
        f = (s / A(i, i)) * g;
        for (int k = i; k < m; ++k) A(k, j) += f * A(k, i);
      }
      for (int j = i; j < m; ++j) A(j, i) *= g;
    } else {
      for (int j = i; j < m; ++j) A(j, i) = 0;
    }
    // The reflection was accumulated without its identity part; this adds the missing 1 on the
    // diagonal, also for a column just set to zero.
    ++A(i, i);
  }
  // Works on the last singular value first; once rv1[k] is negligible, w[k] is final and the
  // problem shrinks by one. A value gets at most 30 passes.
  for (int k = n - 1; k >= 0; --k) {
    for (int its = 0; its < 30; ++its) {
      bool flag = true;
      int nm = 0;
      // Looks upwards for the start l of a block that can be treated alone. Adding to anorm and
      // comparing asks whether the element vanishes in rounding: with anorm = 1, 1e-17 counts as
      // zero and 1e-10 does not. A negligible rv1[l] splits cleanly and clears flag; a negligible
      // w[nm] leaves it set. Testing l == 0 first keeps w[nm] from being read at index -1.
      for (l = k; l >= 0; --l) {
        nm = l - 1;
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          flag = false;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm) break;
      }
      // w[nm] is negligible but rv1[l] is not, so rotations between column nm and columns l to k
      // move rv1[l] down the block until it vanishes. The same rotations go into the left vectors
      // to keep the product unchanged.
      if (flag) {
        double c = 0;
        s = 1;
        for (int i = l; i <= k; ++i) {
          f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          h = std::hypot(f, g);
          w[i] = h;
          h = 1 / h;
          c = g * h;
          s = -f * h;
          for (int j = 0; j < m; ++j) {
            const double y = A(j, nm), z = A(j, i);
            A(j, nm) = y * c + z * s;
            A(j, i) = z * c - y * s;
          }
        }
      }
      double z = w[k];
      // The block has shrunk to one element, so w[k] has converged. A negative value is made
      // positive, and negating the matching column of V keeps the product equal to the input.
      if (l == k) {
        if (z < 0) {
          w[k] = -z;
          for (int j = 0; j < n; ++j) V(j, k) = -V(j, k);
        }
        break;
      }
      double x = w[l], y = w[k - 1];
      nm = k - 1;
      g = rv1[nm];
      h = rv1[k];
      // Computes the shift from the trailing 2 x 2 part of the block, which speeds up the
      // convergence of w[k]. Sign(g, f) again avoids cancellation in the denominator.
      f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
      g = std::hypot(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
      double c = 1;
      s = 1;
      // One QR sweep: a rotation from the right, recorded in V, creates an element outside the
      // bidiagonal, and a rotation from the left, recorded in a, moves it one place further down.
      // The last step pushes it off the end of the block.
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = std::hypot(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int jj = 0; jj < n; ++jj) {
          x = V(jj, j);
          z = V(jj, i);
          V(jj, j) = x * c + z * s;
          V(jj, i) = z * c - x * s;
        }
        z = std::hypot(f, h);
        w[j] = z;
        // When z is zero, f and h are both zero and no particular rotation is needed; c and s from
        // the right rotation stay in use and the division is avoided.
        if (z != 0) {
          z = 1 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int jj = 0; jj < m; ++jj) {
          y = A(jj, j);
          z = A(jj, i);
          A(jj, j) = y * c + z * s;
          A(jj, i) = z * c - y * s;
        }
      }
      // The sweep leaves its last superdiagonal element in f and the last diagonal element in x;
      // storing them lets the next pass test for convergence again.
      rv1[l] = 0;
      rv1[k] = f;
      w[k] = x;
    }
  }
}

void BM_SvdDecompose500x200(benchmark::State& state) {
  const int m = 500, n = 200;
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> src(static_cast<size_t>(m) * n);
  for (auto& x : src) x = u(gen);
  quor::TMatrix A(nullptr), V(nullptr);
  quor::TVector w(nullptr);
  std::vector<double> a, rw(static_cast<size_t>(n)), rv(static_cast<size_t>(n) * n);
  // Rewrites the input before a timing, as RefSvd overwrites its matrix with the left vectors.
  // Resize takes columns first and Mat is indexed by column and then row, so the row-major src is
  // transposed in the indices, not in its meaning.
  auto fill = [&] {
    A.Resize(n, m);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) A.Mat[static_cast<size_t>(j)][static_cast<size_t>(i)] = src[static_cast<size_t>(i) * n + j];
  };
  ReportRatio(state, {fill, [&] { quor::SvdDecompose(&A, &V, &w); }},
              {[&] { a = src; }, [&] { RefSvd(a, m, n, rw, rv); }}, 7);
  // Both found the same singular values.
  std::vector<double> ours;
  // GetVal counts from 1. Both lists are sorted before comparing because RefSvd leaves its values
  // in the order the sweeps produce.
  for (int j = 1; j <= n; ++j) ours.push_back(w.GetVal(j));
  std::sort(ours.begin(), ours.end());
  std::sort(rw.begin(), rw.end());
  double diff = 0;
  for (int j = 0; j < n; ++j) diff = std::max(diff, std::fabs(ours[static_cast<size_t>(j)] - rw[static_cast<size_t>(j)]));
  state.counters["max_sv_diff"] = diff;
}
BENCHMARK(BM_SvdDecompose500x200)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- nearest-neighbour estimation on a grid

struct TKnnCase {
  // The same points are kept twice, as matrix and vector for the routine and as plain arrays for
  // the references, so that both sides search identical data.
  quor::TMatrix X{nullptr};
  quor::TVector y{nullptr};
  std::vector<double> px, py, pz;
  static constexpr int kPoints = 10000, kGrid = 100, kK = 10;
  TKnnCase() {
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    X.Resize(2, kPoints);
    y.Resize(kPoints);
    for (int i = 1; i <= kPoints; ++i) {
      // The declarators are evaluated from left to right, so a is drawn before b and the fixed
      // seed gives the same points on every run.
      const double a = u(gen), b = u(gen), z = std::sin(6 * a) * std::cos(4 * b);
      X.SetVal(1, i, a);
      X.SetVal(2, i, b);
      y.SetVal(i, z);
      px.push_back(a);
      py.push_back(b);
      pz.push_back(z);
    }
  }
  // Centre of grid cell i: 0.005 for i = 0 and 0.995 for i = 99, so a node never lies on the
  // border of the unit square.
  static double Node(int i) { return (i + 0.5) / kGrid; }
  // Gaussian weighting of the k nearest, as the routine does it.
  static double Gauss(const std::vector<std::pair<double, int>>& nn, const std::vector<double>& z) {
    // Weights are exp(-(d / m)^2) with m the mean distance of the neighbours. Distances 1 and 3
    // give m = 2 and weights 0.779 and 0.105, so values 10 and 20 yield about 11.2. If every
    // distance is zero, m is set to 0.001 to avoid 0 / 0. nn must not be empty.
    double m = 0, sw = 0, swz = 0;
    for (const auto& e : nn) m += e.first;
    m = m / static_cast<double>(nn.size());
    if (m == 0) m = 0.001;
    for (const auto& e : nn) {
      const double g = std::exp(-std::pow(e.first / m, 2));
      sw += g;
      swz += g * z[static_cast<size_t>(e.second)];
    }
    return swz / sw;
  }
};

double OursGrid(TKnnCase& c) {
  quor::TVector q(nullptr);
  q.Resize(2);
  double sum = 0, est = 0, md = 0;
  for (int i = 0; i < TKnnCase::kGrid; ++i)
    for (int j = 0; j < TKnnCase::kGrid; ++j) {
      q.SetVal(1, TKnnCase::Node(i));
      q.SetVal(2, TKnnCase::Node(j));
      quor::EstimateByKNN(&c.X, &c.y, TKnnCase::kK, quor::kwmGauss, 1, &q, est, md);
      // The sum over the nodes is what the benchmarks compare with the references.
      sum += est;
    }
  return sum;
}

// Every distance per node, then the k smallest by partial sort.
double FullScanGrid(const TKnnCase& c) {
  std::vector<std::pair<double, int>> d(c.px.size());
  double sum = 0;
  for (int i = 0; i < TKnnCase::kGrid; ++i)
    for (int j = 0; j < TKnnCase::kGrid; ++j) {
      const double qx = TKnnCase::Node(i), qy = TKnnCase::Node(j);
      // The whole list is refilled for each node, since the distances change and partial_sort has
      // shuffled the indices. That makes 10^8 distances per run.
      for (size_t p = 0; p < c.px.size(); ++p)
        d[p] = {std::sqrt((c.px[p] - qx) * (c.px[p] - qx) + (c.py[p] - qy) * (c.py[p] - qy)),
                static_cast<int>(p)};
      std::partial_sort(d.begin(), d.begin() + TKnnCase::kK, d.end());
      sum += TKnnCase::Gauss({d.begin(), d.begin() + TKnnCase::kK}, c.pz);
    }
  return sum;
}

// Points in square buckets built once; each node looks at growing rings of buckets until the
// k-th distance found is certain.
double BucketGrid(const TKnnCase& c) {
  const int B = 50;
  // The index is built inside the timed call, so its cost counts against the reference. With 2500
  // buckets for 10,000 points a bucket holds 4 on average.
  std::vector<std::vector<int>> bucket(static_cast<size_t>(B) * B);
  // Coordinates of the unit square map to 0 to 49; the minimum keeps a value of exactly 1 in the
  // last bucket instead of index 50.
  auto cell = [B](double v) { return std::min(B - 1, static_cast<int>(v * B)); };
  for (size_t p = 0; p < c.px.size(); ++p)
    bucket[static_cast<size_t>(cell(c.px[p]) * B + cell(c.py[p]))].push_back(static_cast<int>(p));
  double sum = 0;
  std::vector<std::pair<double, int>> cand;
  for (int i = 0; i < TKnnCase::kGrid; ++i)
    for (int j = 0; j < TKnnCase::kGrid; ++j) {
      const double qx = TKnnCase::Node(i), qy = TKnnCase::Node(j);
      const int cx = cell(qx), cy = cell(qy);
      for (int r = 1;; ++r) {
        // The block is collected afresh for the larger radius, inner buckets included, so the old
        // candidates must go or they would appear twice.
        cand.clear();
        for (int a = std::max(0, cx - r); a <= std::min(B - 1, cx + r); ++a)
          for (int b = std::max(0, cy - r); b <= std::min(B - 1, cy + r); ++b)
            for (int p : bucket[static_cast<size_t>(a * B + b)])
              cand.push_back({std::hypot(c.px[static_cast<size_t>(p)] - qx, c.py[static_cast<size_t>(p)] - qy), p});
        // partial_sort up to kK needs that many candidates; with fewer, the block grows first.
        if (static_cast<int>(cand.size()) < TKnnCase::kK) continue;
        std::partial_sort(cand.begin(), cand.begin() + TKnnCase::kK, cand.end());
        // A point outside the block is at least r / B from the node, so a k-th distance within
        // that bound cannot be beaten. A node at 0.505 lies in bucket 25, and r = 1 covers 0.48 to
        // 0.54, at least 0.02 to either side. At r >= B the block spans the whole grid.
        if (cand[TKnnCase::kK - 1].first <= static_cast<double>(r) / B || r >= B) break;
      }
      sum += TKnnCase::Gauss({cand.begin(), cand.begin() + TKnnCase::kK}, c.pz);
    }
  return sum;
}

void BM_EstimateByKNNGridVsFullScan(benchmark::State& state) {
  TKnnCase c;
  double a = 0, b = 0;
  ReportRatio(state, {nullptr, [&] { a = OursGrid(c); }}, {nullptr, [&] { b = FullScanGrid(c); }}, 5);
  // Compares the sums over the grid, not single nodes, with a relative tolerance for rounding; the
  // counter shows 1 or 0.
  state.counters["same_estimates"] = std::fabs(a - b) < 1e-9 * std::fabs(b);
}
BENCHMARK(BM_EstimateByKNNGridVsFullScan)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EstimateByKNNGridVsBucketIndex(benchmark::State& state) {
  TKnnCase c;
  double a = 0, b = 0;
  ReportRatio(state, {nullptr, [&] { a = OursGrid(c); }}, {nullptr, [&] { b = BucketGrid(c); }}, 5);
  state.counters["same_estimates"] = std::fabs(a - b) < 1e-9 * std::fabs(b);
}
BENCHMARK(BM_EstimateByKNNGridVsBucketIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- convex hull

quor::TPDblArray RandomPoints(size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  quor::TPDblArray p(n);
  for (auto& q : p) q = {u(gen), u(gen)};
  return p;
}

double Cross(const quor::TPointDouble& o, const quor::TPointDouble& a, const quor::TPointDouble& b) {
  // Positive when o, a, b turn left, zero when they are collinear: (0, 0), (1, 0), (0, 1) gives 1.
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// Takes its points by value because it sorts them, so the copy is part of the reference's time.
// The loop bound p.size() - 1 is unsigned, so p must not be empty.
quor::TPDblArray MonotoneChain(quor::TPDblArray p) {
  std::sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
  // A point is pushed at most once per pass, so twice the number of points is enough room for both
  // chains.
  quor::TPDblArray h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain starts at the second-last point and continues on the same stack. t = k + 1
  // stops the popping from eating into the finished lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again; dropping it leaves each vertex once. For the
  // unit square k is 5 and 4 vertices remain.
  h.resize(k - 1);
  return h;
}

void BM_Convex2DHull1e6(benchmark::State& state) {
  const auto pts = RandomPoints(1'000'000, 5);
  size_t ours = 0, ref = 0;
  ReportRatio(state, {nullptr, [&] { ours = quor::Convex2DHull(pts).size(); }},
              {nullptr, [&] { ref = MonotoneChain(pts).size(); }}, 5);
  state.counters["hull_ours"] = static_cast<double>(ours);
  state.counters["hull_ref"] = static_cast<double>(ref);
}
BENCHMARK(BM_Convex2DHull1e6)->Iterations(1)->Unit(benchmark::kMillisecond);

// Median over interleaved rounds of time(1,000,000 points) / time(100,000 points).
void BM_Convex2DHullScaling(benchmark::State& state) {
  const auto big = RandomPoints(1'000'000, 5), small = RandomPoints(100'000, 6);
  for (auto _ : state) {
    std::vector<double> q;
    for (int r = 0; r < 7; ++r) {
      const quor::bench::TTimed tb{nullptr, [&] { benchmark::DoNotOptimize(quor::Convex2DHull(big)); }};
      const quor::bench::TTimed ts{nullptr, [&] { benchmark::DoNotOptimize(quor::Convex2DHull(small)); }};
      double b, s;
      // Alternating which size goes first keeps a drift in clock speed or temperature from
      // favouring one of them.
      if (r % 2 == 0) {
        b = quor::bench::Seconds(tb, 1);
        // Ten runs on the small set handle as many points as one run on the big set, so both
        // timings have a similar length; dividing by 10 gives the time of one run.
        s = quor::bench::Seconds(ts, 10) / 10;
      } else {
        s = quor::bench::Seconds(ts, 10) / 10;
        b = quor::bench::Seconds(tb, 1);
      }
      q.push_back(b / s);
    }
    state.counters["time_1e6_over_1e5"] = quor::bench::Median(q);
  }
}
BENCHMARK(BM_Convex2DHullScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

#if QUOR_HAVE_CGAL
void BM_Convex2DHullVsCgal(benchmark::State& state) {
  using K = CGAL::Exact_predicates_inexact_constructions_kernel;
  const auto pts = RandomPoints(static_cast<size_t>(state.range(0)), 11);
  std::vector<K::Point_2> cp;
  cp.reserve(pts.size());
  for (const auto& p : pts) cp.emplace_back(p.X, p.Y);
  quor::TPDblArray ours;
  std::vector<K::Point_2> ref;
  ReportRatio(state, {nullptr, [&] { ours = quor::Convex2DHull(pts); }},
              {nullptr, [&] {
                 // back_inserter appends, so without clearing the hull of the previous round would
                 // remain in front.
                 ref.clear();
                 CGAL::convex_hull_2(cp.begin(), cp.end(), std::back_inserter(ref));
               }},
              5);
  // The two hulls may start at different vertices, so they are sorted before comparison. Exact
  // equality works because hull vertices are input points, not computed ones.
  std::vector<std::pair<double, double>> a, b;
  for (const auto& p : ours) a.emplace_back(p.X, p.Y);
  for (const auto& p : ref) b.emplace_back(p.x(), p.y());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  state.counters["same_vertices"] = a == b;
  state.counters["hull_ours"] = static_cast<double>(ours.size());
  state.counters["hull_cgal"] = static_cast<double>(ref.size());
}
BENCHMARK(BM_Convex2DHullVsCgal)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
