// Ring perception, substructure search, drawing and layout search of the chemistry library.
// The substructure search runs on the 100 (query, target) pairs of the tests beside Boost.Graph's
// VF2 monomorphism search with the same rules (equal elements, and equal bond types when bonds
// count), when Boost.Graph is installed (Debian: libboost-graph-dev).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "tests/chem/ChemFixture.h"
#include "chem/Quor_ChemGrph.h"
#include "platform/core/Random.h"

#ifdef QUOR_HAVE_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/vf2_sub_graph_iso.hpp>
#endif

namespace quor::bench {
namespace {

// Each benchmark prepares its molecules before the measured calls and then runs one operation of
// TCTab or TChemGraph on them. The search benchmark reads molecules and index pairs from the test
// data folder; with Boost.Graph present it also turns the molecules into graphs, so that both
// searches answer the same questions and their answers can be compared as well as their times. The
// ring, drawing and layout benchmarks share the one molecule that Ladder63 builds. TCTab numbers
// atoms from 1 and the graphs number vertices from 0; ToGraph makes that shift.
const std::string kData = QUOR_SOURCE_DIR "/tests/chem/data/";

std::vector<std::unique_ptr<TCTab>> LoadSD(const std::string& Name) {
  return test::LoadSDRecords(kData + Name);
}

struct Pair {
  int q, t;
};

std::vector<Pair> LoadPairs() {
  std::ifstream in(kData + "subs_reference.txt");
  std::vector<Pair> p;
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream s(l);
    Pair x{};
    s >> x.q >> x.t;
    // The file counts records from 1 and the vectors from 0, so a line "3 17" is stored as {2,
    // 16}.
    p.push_back({x.q - 1, x.t - 1});
  }
  return p;
}

// A fused strip of six-rings with a methyl: 63 atoms, 15 rings, 2-D coordinates of a ladder.
std::unique_ptr<TCTab> Ladder63() {
  auto t = std::make_unique<TCTab>(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int k = 0; k < 31; ++k)
    for (int side = 0; side < 2; ++side) {
      // Odd columns sit 8 lower, which gives the rails their zigzag: k = 3, side 1 lies at x =
      // 178, y = 100 + 45 + 8 = 153.
      e.Coords = {static_cast<float>(100 + 26 * k), static_cast<float>(100 + (side ? 45 : 0) + (k % 2 ? 8 : 0)), 0};
      t->AddAtom(e);
    }
  // Atoms 2k+1 (top) and 2k+2 (bottom); rungs every other column, rails along both sides.
  for (int k = 0; k < 31; ++k) {
    // Rungs stand at the 16 even columns, and each neighbouring pair encloses three columns of two
    // atoms, so 15 six-rings result.
    if (k % 2 == 0) t->MakeConnection(2 * k + 1, 2 * k + 2, 1);
    if (k + 1 < 31) {
      // Double bonds start only at odd columns, so no top atom gets two of them: atom 3 is doubly
      // bound to 5, and 5 singly to 7.
      t->MakeConnection(2 * k + 1, 2 * k + 3, k % 2 ? 2 : 1);
      t->MakeConnection(2 * k + 2, 2 * k + 4, 1);
    }
  }
  e.Coords = {80, 80, 0};
  t->AddAtom(e);
  // The 62 ladder atoms come first, so the methyl carbon just added is number 63; it hangs on atom
  // 1, the top left corner.
  t->MakeConnection(63, 1, 1);
  return t;
}

#ifdef QUOR_HAVE_BOOST_GRAPH
struct VertexProps {
  int element = 0;
};
struct EdgeProps {
  int type = 0;
};
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProps, EdgeProps>;

Graph ToGraph(const TCTab& T) {
  Graph g(static_cast<size_t>(T.NAtoms()));
  for (int a = 1; a <= T.NAtoms(); ++a) {
    g[static_cast<size_t>(a - 1)].element = T.GetAtNum(a);
    // Connection slots are read from 1 up to the first 0, or up to MaxConn when all are taken.
    for (int s = 1; s <= MaxConn && T.GetConnTo(a, s) != 0; ++s) {
      const int b = T.GetConnTo(a, s);
      // Taking a bond only from its lower-numbered atom keeps one listed at both ends from
      // becoming two parallel edges, which an edge list of type vecS would accept.
      if (b > a) boost::add_edge(static_cast<size_t>(a - 1), static_cast<size_t>(b - 1), EdgeProps{T.GetTypConn(a, s)}, g);
    }
  }
  return g;
}

// Callback for VF2, called on a complete mapping. Returning false ends the search, so only the
// existence of a match is timed. The flag is held by pointer because Boost takes the callback by
// value, and a plain member would be set in a copy.
struct StopAtFirst {
  bool* found;
  template <class A, class B>
  bool operator()(const A&, const B&) const {
    *found = true;
    return false;
  }
};

bool BoostMatch(const Graph& q, const Graph& t, bool bonds) {
  bool found = false;
  auto vEq = [&](size_t a, size_t b) { return q[a].element == t[b].element; };
  // With bonds false each edge pair is accepted and only elements and connectivity decide.
  auto eEq = [&](const auto& a, const auto& b) { return !bonds || q[a].type == t[b].type; };
  // Monomorphism lets the target have extra bonds between matched atoms, which an induced subgraph
  // search would reject. The query must be the first graph, as the predicates index q with their
  // first argument.
  boost::vf2_subgraph_mono(q, t, StopAtFirst{&found}, boost::vertex_order_by_mult(q),
                           boost::edges_equivalent(eEq).vertices_equivalent(vEq));
  return found;
}
#endif

void BM_SearchSubStruc(benchmark::State& state) {
  const bool bonds = state.range(0) != 0;
  const auto targets = LoadSD("subs_targets.sdf");
  const auto queries = LoadSD("subs_queries.sdf");
  const auto pairs = LoadPairs();
  // The slowest single pair.
  double worst = 0;
  // This pass runs each pair once, ahead of the ratio measurement, so the maximum comes from
  // single samples.
  for (const Pair& p : pairs) {
    AtFlagType m;
    const auto start = std::chrono::steady_clock::now();
    targets[static_cast<size_t>(p.t)]->SearchSubStruc(queries[static_cast<size_t>(p.q)].get(), m, bonds);
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  TTimed ours{nullptr, [&] {
                for (const Pair& p : pairs) {
                  AtFlagType m;
                  benchmark::DoNotOptimize(
                      targets[static_cast<size_t>(p.t)]->SearchSubStruc(queries[static_cast<size_t>(p.q)].get(), m, bonds));
                }
              }};
#ifdef QUOR_HAVE_BOOST_GRAPH
  std::vector<Graph> gt, gq;
  for (const auto& t : targets) gt.push_back(ToGraph(*t));
  for (const auto& q : queries) gq.push_back(ToGraph(*q));
  int disagree = 0;
  for (const Pair& p : pairs) {
    AtFlagType m;
    // The comparison yields 0 or 1, so the sum counts the pairs on which the two searches differ;
    // it is taken outside both timed functions.
    disagree += targets[static_cast<size_t>(p.t)]->SearchSubStruc(queries[static_cast<size_t>(p.q)].get(), m, bonds) !=
                BoostMatch(gq[static_cast<size_t>(p.q)], gt[static_cast<size_t>(p.t)], bonds);
  }
  TTimed ref{nullptr, [&] {
               for (const Pair& p : pairs)
                 benchmark::DoNotOptimize(BoostMatch(gq[static_cast<size_t>(p.q)], gt[static_cast<size_t>(p.t)], bonds));
             }};
  ReportRatio(state, ours, ref);
  state.counters["disagree"] = disagree;
#else
  for (auto _ : state) ours.Run();
#endif
  state.counters["worst_pair_ms"] = worst * 1e3;
}
// Arg(0) ignores bond types and Arg(1) compares them.
BENCHMARK(BM_SearchSubStruc)->ArgName("bonds")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindSSSR63(benchmark::State& state) {
  auto t = Ladder63();
  RingListType rings;
  for (auto _ : state) benchmark::DoNotOptimize(t->FindSSSR(rings));
  // The ring list is reused by the iterations, so this reports the count left by the last call.
  state.counters["rings"] = rings.NrOfRings;
}
BENCHMARK(BM_FindSSSR63)->Unit(benchmark::kMicrosecond);

// Makes Paint callable directly, so the drawing is timed without a form or a message loop.
class PaintGraph : public TChemGraph {
 public:
  using TChemGraph::TChemGraph;
  void PaintNow() { Paint(); }
};

void BM_Paint63FullHD(benchmark::State& state) {
  PaintGraph g(nullptr);
  g.SetBounds(0, 0, 1920, 1080);
  g.SetDisplayMode(static_cast<TCGDispMode>(state.range(0)));
  // The temporary molecule lives only until the end of this statement.
  g.Structure()->CopyFrom(Ladder63().get());
  for (auto _ : state) g.PaintNow();
}
BENCHMARK(BM_Paint63FullHD)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_OptimizeMolShape63(benchmark::State& state) {
  auto t = Ladder63();
  TChemGraph g(nullptr);
  for (auto _ : state) {
    // Structure and seed are restored with the clock stopped, so each iteration starts from the
    // same ladder and the same random sequence instead of from the previous result.
    state.PauseTiming();
    g.Structure()->CopyFrom(t.get());
    RandSeed = 34;
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.OptimizeMolShape(30));
  }
}
BENCHMARK(BM_OptimizeMolShape63)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quor::bench

BENCHMARK_MAIN();
