#!/usr/bin/env bash
# Sets up, builds and runs one demo program (layers_demo unless another is named): in a window
# where there is a display, otherwise headless, writing its screenshot to build/demos/screenshots/
# or to the FILE of --screenshot FILE. Only the demo and the libraries it needs are built.
#
#   scripts/demo.sh [program] [--screenshot FILE] [other options of the program]
set -euo pipefail
cd "$(dirname "$0")/.."

demo=layers_demo
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  demo="$1"
  shift
fi
if [ ! -d "demos/$demo" ] || [ "$demo" = common ] || ! ls "demos/$demo"/*.cpp >/dev/null 2>&1; then
  echo "demo: no program \"$demo\"; the demos are:" >&2
  for d in demos/*/; do
    d=$(basename "$d")
    [ "$d" != common ] && ls "demos/$d"/*.cpp >/dev/null 2>&1 && echo "  $d" >&2
  done
  exit 2
fi

scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target "$demo"

shot=""
args=("$@")
for i in "${!args[@]}"; do
  case "${args[$i]}" in
    --screenshot) shot="${args[$((i + 1))]:-}" ;;
    --screenshot=*) shot="${args[$i]#--screenshot=}" ;;
  esac
done
headless=0
if [ "${QUOR_HEADLESS:-}" = 1 ] || [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
if [ -z "$shot" ] && [ "$headless" = 1 ]; then
  shot="build/demos/screenshots/$demo.png"
  rm -f "$shot"  # so that a picture from an earlier run is not taken for this one
fi
if [ -z "$shot" ]; then echo "demo: $demo opens in a window on display ${DISPLAY:-${WAYLAND_DISPLAY:-}}"; fi

"build/demos/$demo" "$@"
if [ -n "$shot" ]; then
  if [ -f "$shot" ]; then echo "demo: $demo wrote its picture to $shot"; else
    echo "demo: $demo wrote no picture to $shot" >&2
    exit 1
  fi
fi
