#!/usr/bin/env bash
# Installs every Debian package the suite's build, tests and benchmarks need; skips what is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libsdl2-dev xvfb xauth libxtst6 fonts-dejavu-core fonts-liberation2
  clang libclang-rt-14-dev
  libcairo2-dev libopenblas-dev liblapack-dev libfftw3-dev
  python3-pil emf2svg qpdf poppler-utils xclip libxml2-utils
)
# The libraries some benchmarks measure against, beside our own code: only on request, as
# QUOR_BENCH_REFERENCES=1 scripts/setup.sh (without them those benchmarks report our times only).
if [ "${QUOR_BENCH_REFERENCES:-}" = 1 ]; then
  packages+=(libgeographiclib-dev librdkit-dev libboost-graph-dev libxml2-dev libcgal-dev
    libboost-math-dev r-mathlib)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log="${TMPDIR:-/tmp}/quor-setup.log"
if ! { "${sudo[@]}" apt-get update -qq && \
       "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -40 "$log"
  echo "setup: apt-get failed; full log in $log" >&2
  exit 1
fi
echo "setup: done"
