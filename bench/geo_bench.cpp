// The geographic library at size: 10^6 LatLongToUTM and UTMToLatLong against GeographicLib's
// TransverseMercator on the same points (when the library is installed); adding 10^4 and 10^5
// towns to a database with LazyWrite (each insertion moves rows of the sorted indexes, so the
// growth is reported; target under 2 s at 10^5); 10^6 GetClosestLatLowIx against
// std::lower_bound over the same values (at most 1.5x); and opening a database of 10^5 entries
// against reading its bytes with fread (at least 0.8x). Ratios are reference time / our time,
// medians over interleaved rounds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "geo/Quor_GeoDB.h"
#include "geo/Quor_geobasics.h"
#include "tests/TestSupport.h"

#ifdef QUOR_HAVE_GEOGRAPHICLIB
#include <GeographicLib/TransverseMercator.hpp>
#endif

namespace {

using namespace quor;
using bench::ReportRatio;

// Deterministic points inside the UTM latitudes (xorshift).
struct TPoints {
  // Parallel arrays: the same index in both is one point, so they must grow together.
  std::vector<double> lat, lon;
  explicit TPoints(size_t n) {
    // The state must not be zero, because xorshift maps zero to itself and every point would then
    // be the same. The constant seed gives the same points on each run, so timings can be
    // compared.
    uint64_t s = 88172645463325252ull;
    auto next = [&] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. Scaling by 2^-53 then
      // gives a value from 0 up to but not including 1.
      return static_cast<double>(s >> 11) * 0x1p-53;
    };
    for (size_t i = 0; i < n; ++i) {
      // Latitudes run from -79.5 to just under 83.5. Longitudes run from -179.5 to just under
      // 179.5, so the zone formula used by the reference stays within 1 to 60.
      lat.push_back(-79.5 + next() * 163);
      lon.push_back(-179.5 + next() * 359);
    }
  }
};

// Built on the first call and shared afterwards. Callers fetch the reference before they start
// timing, so generating a million points is not measured.
const TPoints& Points() {
  static const TPoints p(1000000);
  return p;
}

// Each timed loop stores its result here. A volatile write cannot be dropped, so the compiler has
// to keep the work that leads to it.
volatile double gSink;
// -1 marks a benchmark that did not run, for instance because a filter excluded it; main then
// leaves its line out.
double g_towns_s = -1, g_closest_ratio = -1, g_open_ratio = -1;

#ifdef QUOR_HAVE_GEOGRAPHICLIB

void BM_LatLongToUTM(benchmark::State& state) {
  const TPoints& p = Points();
  const auto& tm = GeographicLib::TransverseMercator::UTM();
  ReportRatio(state,
              {nullptr,
               [&] {
                 double sum = 0;
                 for (size_t i = 0; i < p.lat.size(); ++i) {
                   int zone;
                   double e, n;
                   LatLongToUTM(p.lat[i], p.lon[i], gelWGS84, zone, e, n);
                   sum += e + n;
                 }
                 gSink = sum;
               }},
              {nullptr, [&] {
                 double sum = 0;
                 for (size_t i = 0; i < p.lat.size(); ++i) {
                   // Zones are six degrees wide, counted from -180. Longitude 10 gives floor(190 /
                   // 6) + 1 = 32, whose central meridian is 6 * 32 - 183 = 9.
                   const int zone = static_cast<int>(std::floor((p.lon[i] + 180) / 6)) + 1;
                   double x, y;
                   tm.Forward(6.0 * zone - 183, p.lat[i], p.lon[i], x, y);
                   // Forward measures from the central meridian and the equator. The false easting
                   // of 500,000 and, south of the equator, the false northing of 10,000,000 are
                   // added so that the reference also ends with full UTM coordinates.
                   sum += x + 500000 + (y < 0 ? y + 10000000 : y);
                 }
                 gSink = sum;
               }},
              5);
}
BENCHMARK(BM_LatLongToUTM)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UTMToLatLong(benchmark::State& state) {
  const TPoints& p = Points();
  // The same points in UTM, computed once.
  static std::vector<double> e, n;
  static std::vector<int> z;
  // One plain byte per flag, where vector<bool> would pack bits and add unpacking to both timed
  // loops.
  static std::vector<char> south;
  // The vectors are static, so a second call of this function finds them filled and skips the
  // conversion.
  if (e.empty()) {
    for (size_t i = 0; i < p.lat.size(); ++i) {
      int zone;
      double ee, nn;
      LatLongToUTM(p.lat[i], p.lon[i], gelWGS84, zone, ee, nn);
      e.push_back(ee);
      n.push_back(nn);
      z.push_back(zone);
      // The hemisphere has to be kept beside the northing: with the southern offset added, the
      // number alone does not tell on which side of the equator the point lies.
      south.push_back(p.lat[i] < 0);
    }
  }
  const auto& tm = GeographicLib::TransverseMercator::UTM();
  ReportRatio(state,
              {nullptr,
               [&] {
                 double sum = 0;
                 for (size_t i = 0; i < e.size(); ++i) {
                   double lat, lon;
                   UTMToLatLong(e[i], n[i], z[i], south[i], gelWGS84, lat, lon);
                   sum += lat + lon;
                 }
                 gSink = sum;
               }},
              {nullptr, [&] {
                 double sum = 0;
                 for (size_t i = 0; i < e.size(); ++i) {
                   double lat, lon;
                   // Takes off the offsets that the forward direction added, since Reverse expects
                   // coordinates relative to the central meridian and the equator. Zone 32 again
                   // gives meridian 9.
                   tm.Reverse(6.0 * z[i] - 183, e[i] - 500000, south[i] ? n[i] - 10000000 : n[i], lat, lon);
                   sum += lat + lon;
                 }
                 gSink = sum;
               }},
              5);
}
BENCHMARK(BM_UTMToLatLong)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

// A database of N towns in a fresh folder, added with LazyWrite; the seconds it took.
double AddTowns(const std::string& Base, int N) {
  const TPoints& p = Points();
  TGeoDB db(nullptr);
  db.SetDBName(Base);
  // Set before the clock starts, so that all insertions run in this mode.
  db.SetLazyWrite(true);
  const auto start = std::chrono::steady_clock::now();
  // Town i takes point i, so N must not exceed the 1,000,000 points generated.
  for (int i = 0; i < N; ++i)
    db.AddTown("Town " + std::to_string(i), 45000, 0,
               {static_cast<float>(p.lat[i]), static_cast<float>(p.lon[i])}, 0, 0, 0);
  // Switched off before the clock is read, so whatever work this step causes counts in the
  // returned time.
  db.SetLazyWrite(false);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AddTownsLazyWrite(benchmark::State& state) {
  // There is no reference to compare with, so this loop reports seconds itself. Each pass has its
  // own folder, and the two databases have separate base names.
  for (auto _ : state) {
    test::ScopedTempFolder dir("quor-geo-bench");
    const double t4 = AddTowns(dir.Path("t4"), 10000);
    const double t5 = AddTowns(dir.Path("t5"), 100000);
    state.counters["s_1e4"] = t4;
    state.counters["s_1e5"] = t5;
    // Ten times the towns: about 10 means linear growth, about 100 quadratic. For example, 0.1 s
    // and 1.5 s give 15.
    state.counters["growth"] = t5 / t4;
    g_towns_s = t5;
  }
}
BENCHMARK(BM_AddTownsLazyWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

// One database of 10^5 towns for the lookup and opening benchmarks.
struct TBigDB {
  // Must stay declared before base, whose initializer calls dir.Path; members are initialized in
  // declaration order.
  test::ScopedTempFolder dir{"quor-geo-bench"};
  std::string base = dir.Path("big");
  TBigDB() { AddTowns(base, 100000); }
};
// The static object lives until the program exits, so the folder object outlasts both benchmarks
// that open the database, and the towns are added only once.
TBigDB& BigDB() {
  static TBigDB b;
  return b;
}

void BM_GetClosestLatLowIx(benchmark::State& state) {
  TGeoDB db(nullptr);
  db.SetDBName(BigDB().base);
  std::vector<float> values;
  // Rows count from 1. Copying them in index order gives lower_bound the ascending sequence it
  // requires, without sorting here.
  for (int r = 1; r <= db.NumEntries(); ++r) values.push_back(db.IxLatLow(r).LLValue);
  const TPoints& p = Points();
  ReportRatio(state,
              {nullptr,
               [&] {
                 long sum = 0;
                 for (size_t i = 0; i < p.lat.size(); ++i) sum += db.GetClosestLatLowIx(p.lat[i]);
                 gSink = static_cast<double>(sum);
               }},
              {nullptr, [&] {
                 long sum = 0;
                 // The key is narrowed to float to match the stored values, and 1 is added to turn
                 // an offset into a row number. lower_bound finds the first value not below the
                 // key, which need not be the closest, so the two sums can differ.
                 for (size_t i = 0; i < p.lat.size(); ++i)
                   sum += std::lower_bound(values.begin(), values.end(), static_cast<float>(p.lat[i])) -
                          values.begin() + 1;
                 gSink = static_cast<double>(sum);
               }},
              5);
  g_closest_ratio = state.counters["ratio"];
}
BENCHMARK(BM_GetClosestLatLowIx)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenDatabase(benchmark::State& state) {
  const std::string base = BigDB().base;
  const char* exts[] = {".quorgi0", ".quorgi1", ".quorgi2", ".quorgi3", ".quorgi4", ".quorgds", ".quorgdd"};
  ReportRatio(state,
              {nullptr,
               [&] {
                 // Constructed inside the timed step, so each round opens the database afresh and
                 // closing it is measured too.
                 TGeoDB db(nullptr);
                 db.SetDBName(base);
                 gSink = db.NumEntries();
               }},
              {nullptr, [&] {
                 size_t total = 0;
                 for (const char* ext : exts) {
                   std::FILE* f = std::fopen((base + ext).c_str(), "rb");
                   std::fseek(f, 0, SEEK_END);
                   const long size = std::ftell(f);
                   std::fseek(f, 0, SEEK_SET);
                   // At least one byte is allocated, so that buf[0] is within bounds even for an
                   // empty file. Plain new leaves the buffer unfilled, which keeps a clearing pass
                   // out of the reference time.
                   std::unique_ptr<char[]> buf(new char[size > 0 ? size : 1]);
                   total += std::fread(buf.get(), 1, size, f);
                   std::fclose(f);
                   gSink = buf[0];
                 }
                 gSink = static_cast<double>(total);
               }},
              7);
  g_open_ratio = state.counters["ratio"];
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the limits can be checked after the run. A missed
// limit is only printed: the exit code is still 0, and only unrecognized arguments return 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_towns_s >= 0)
    std::printf("\nadding 10^5 towns with LazyWrite: %.2f s (limit 2 s: %s)\n", g_towns_s,
                g_towns_s < 2 ? "met" : "MISSED");
  // The ratio is reference time over our time, so taking at most 1.5 times as long means at least
  // 1 / 1.5, about 0.667.
  if (g_closest_ratio >= 0)
    std::printf("GetClosestLatLowIx, std::lower_bound / ours: %.3f (limit 0.67: %s)\n", g_closest_ratio,
                g_closest_ratio >= 1 / 1.5 ? "met" : "MISSED");
  if (g_open_ratio >= 0)
    std::printf("opening 10^5 entries, fread / ours: %.3f (limit 0.8: %s)\n", g_open_ratio,
                g_open_ratio >= 0.8 ? "met" : "MISSED");
  return 0;
}
