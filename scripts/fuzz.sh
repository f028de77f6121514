#!/usr/bin/env bash
# Builds the libFuzzer programs with clang in build-fuzz/ (or in FUZZ_BUILD, an instrumented build
# configured with QUOR_FUZZ=ON that CI shares with its sanitizer tests) and runs each for
# FUZZ_SECONDS (default 60) from its seeds in tests/fuzz/corpus/<name>/, as many at once as there
# are cores (FUZZ_JOBS), so none is starved of its time. Any crash, hang (a run over 10 s), leak
# or sanitizer report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
# The same leak suppressions as the sanitizer tests: fontconfig's lifetime blocks are no leak.
suppressions="$PWD/tests/lsan.supp"
build="${FUZZ_BUILD:-build-fuzz}"
if [ -z "${FUZZ_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DQUOR_FUZZ=ON -DQUOR_BUILD_TESTS=OFF \
    -DQUOR_BUILD_BENCH=OFF -DQUOR_BUILD_DEMOS=OFF >/dev/null
fi
mkdir -p "$build"
cmake --build "$build" -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 ||
  { tail -50 "$build/fuzz-build.log"; exit 1; }
mkdir -p "$build"/runs
max_jobs="${FUZZ_JOBS:-$(nproc)}"
names=()
for exe in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  n=$(basename "$exe")
  exe=$(realpath "$exe")
  while [ "$(jobs -rp | wc -l)" -ge "$max_jobs" ]; do wait -n || true; done  # results go to rc
  work="$build/runs/$n"
  rm -rf "$work" && mkdir -p "$work/corpus"
  if [ -d "tests/fuzz/corpus/$n" ]; then cp -r "tests/fuzz/corpus/$n/." "$work/corpus/"; fi
  ( cd "$work" || exit 1; rc=0
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$suppressions" \
      "$exe" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 corpus \
      >log.txt 2>&1 || rc=$?
    echo "$rc" >rc ) &
  names+=("$n")
done
wait
failed=0
for i in "${!names[@]}"; do
  if [ "$(cat "$build/runs/${names[$i]}/rc" 2>/dev/null)" = 0 ]; then
    echo "fuzz: ${names[$i]} ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$build/runs/${names[$i]}/log.txt" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: ${names[$i]} FAILED"; tail -40 "$build/runs/${names[$i]}/log.txt"; failed=1
  fi
done
exit "$failed"
