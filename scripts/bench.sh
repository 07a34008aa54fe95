#!/usr/bin/env bash
# Runs the benchmark programs of an optimised build (build/release). --quick keeps each short.
set -euo pipefail
cd "$(dirname "$0")/.."
min_time=0.5
[ "${1:-}" = "--quick" ] && min_time=0.05
[ -d build/release ] || { cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; }
cmake --build build/release -j "$(nproc)" >/dev/null
for b in $(find build/release/bench -type f -executable -not -path '*/CMakeFiles/*' | sort); do
  echo "-- $b"
  "$b" --benchmark_min_time="$min_time" --benchmark_color=false 2>&1 | grep -v '^\*\*\*WARNING'
done
