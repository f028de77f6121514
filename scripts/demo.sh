#!/usr/bin/env bash
# Sets up, builds and runs a demo program: in a window where there is a display, otherwise
# headless, writing a screenshot to build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
demo="${1:-}"
if [ -z "$demo" ] || [ ! -x "build/$demo" ]; then
  echo "demo: built the suite; no demo program is built yet"
  exit 0
fi
mkdir -p build/screenshots
exec "build/$demo"
