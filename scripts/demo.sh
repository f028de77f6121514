#!/usr/bin/env bash
# Sets up, builds and runs a demo program (layers_demo unless another is named): in a window where
# there is a display, otherwise headless, writing its screenshot to build/demos/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
demo="${1:-layers_demo}"
if [ ! -x "build/demos/$demo" ]; then
  echo "demo: no program \"$demo\"; built demos:" >&2
  for d in build/demos/*; do [ -f "$d" ] && [ -x "$d" ] && echo "  $(basename "$d")" >&2; done
  exit 2
fi
shift || true
exec "build/demos/$demo" "$@"
