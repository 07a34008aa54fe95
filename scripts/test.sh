#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: an optimised build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the format check, short benchmark runs and
# short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

bash scripts/setup.sh

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/fenwaro-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

step() { printf '\n== %s\n' "$*"; }

step "format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

step "optimised build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENWARO_TESTS=ON -DFENWARO_BENCH=ON >/dev/null
cmake --build build/release -j "$JOBS"

step "sanitizer build"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENWARO_SANITIZE=ON -DFENWARO_TESTS=ON \
  -DFENWARO_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$JOBS"

step "tests (optimised)"
ctest --test-dir build/release -j "$JOBS" --output-on-failure --timeout 300

step "tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize -j "$JOBS" --output-on-failure --timeout 600

step "desktop program, headless"
./build/release/desktop/fenwaro --headless --frames 120 --screenshot build/release/first-scene.png

step "benchmarks (short runs)"
bash scripts/bench.sh --quick

if command -v clang++ >/dev/null 2>&1; then
  step "fuzzing (short runs)"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENWARO_FUZZ=ON \
    -DFENWARO_TESTS=OFF -DFENWARO_BENCH=OFF >/dev/null
  targets=$(ninja -C build/fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
  [ -n "$targets" ] && cmake --build build/fuzz -j "$JOBS" --target $targets
  for f in $(find build/fuzz/fuzz -type f -executable -not -path '*/CMakeFiles/*' | sort); do
    echo "-- $f"
    "$f" -max_total_time=10 -rss_limit_mb=2048 -print_final_stats=0 2>&1 | tail -n 2
  done
fi

# The closing line of the run: ctest's summaries above carry the counts.
echo
echo "all checks passed"
