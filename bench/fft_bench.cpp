// TFastFourier against FFTW (measured plans, complex double, in place) at 2^10, 2^16 and 2^20:
// the speed ratio of a forward and an inverse transform with the division by N, and the
// round-trip error of both (largest deviation from the signal after forward and back).
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_fourier.h"

namespace {

using namespace quor;

std::vector<double> Signal(int n) {
  std::vector<double> x(2 * static_cast<size_t>(n));
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> d(-1, 1);
  for (double& v : x) v = d(g);
  return x;
}

double WorstDeviation(const double* a, const std::vector<double>& b) {
  double worst = 0;
  for (size_t i = 0; i < b.size(); i += 2)
    worst = std::max(worst, std::abs(std::complex<double>(a[i] - b[i], a[i + 1] - b[i + 1])));
  return worst;
}

void BM_FourierVsFFTW(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto x = Signal(n);
  TComponent owner(nullptr);
  auto* f = new TFastFourier(&owner);
  f->SetSpectrumSize(n);
  auto* buf = reinterpret_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
  // Our forward transform has the positive exponent, FFTW's backward one.
  fftw_plan plus = fftw_plan_dft_1d(n, buf, buf, FFTW_BACKWARD, FFTW_MEASURE);
  fftw_plan minus = fftw_plan_dft_1d(n, buf, buf, FFTW_FORWARD, FFTW_MEASURE);
  double* raw = reinterpret_cast<double*>(buf);
  auto roundTrip = [&] {
    fftw_execute(plus);
    fftw_execute(minus);
    for (int i = 0; i < 2 * n; ++i) raw[i] /= n;
  };

  std::copy(x.begin(), x.end(), f->FData.begin());
  f->Transform();
  f->InverseTransform();
  std::copy(x.begin(), x.end(), raw);
  roundTrip();
  const double errOurs = WorstDeviation(f->FData.data(), x);
  const double errRef = WorstDeviation(raw, x);

  bench::ReportRatio(state, {{}, [&] {
                               f->Transform();
                               f->InverseTransform();
                             }},
                     {{}, roundTrip});
  state.counters["err_ours"] = errOurs;
  state.counters["err_fftw"] = errRef;
  state.counters["err_ratio"] = errOurs / errRef;
  fftw_destroy_plan(plus);
  fftw_destroy_plan(minus);
  fftw_free(buf);
}
BENCHMARK(BM_FourierVsFFTW)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
