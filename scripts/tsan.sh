#!/usr/bin/env bash
# Builds the math and geography tests with ThreadSanitizer in build-tsan/ and runs the ones whose
# work runs on worker threads (the layer statistics of the 4-D matrix, the cross-product matrix,
# the geographic database reading its records beside the index check). A data race or a
# lock-order problem fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -G Ninja -DQUOR_BUILD_BENCH=OFF -DQUOR_BUILD_DEMOS=OFF \
  -DCMAKE_C_FLAGS="$tsan" -DCMAKE_CXX_FLAGS="$tsan" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build-tsan -j "${TSAN_JOBS:-$(nproc)}" --target test_math test_geo >build-tsan/build.log 2>&1 ||
  { tail -50 build-tsan/build.log; exit 1; }
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" QUOR_HEADLESS=1 build-tsan/tests/test_math \
  --gtest_filter='Mat4DThreadsTest.*:LinalgTest.Square*'
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" QUOR_HEADLESS=1 build-tsan/tests/test_geo \
  --gtest_filter='Quor_GeoDB.LargeDatabaseOpensWhole:Quor_GeoDB.StaleOrDamagedIndexesAreRebuiltOnOpening'
