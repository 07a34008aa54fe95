#!/usr/bin/env bash
# Builds and runs the game against the local server: in a window when a display exists, headless
# otherwise. Extra arguments go to the game (see `fenwaro --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/fenwaro-ccache}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENWARO_TESTS=OFF -DFENWARO_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

server=build/release/devserver/fenwaro-devserver
if [ -x "$server" ]; then
  port=${FENWARO_DEVSERVER_PORT:-18080}
  # The players' database outlives each run, so an account and its progress survive a restart.
  "$server" --port "$port" --data-dir devserver/data --db build/release/devserver-players.sqlite &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true' EXIT
  export FENWARO_API_URL="http://127.0.0.1:$port/v1/"
  export FENWARO_RESOURCE_URL="http://127.0.0.1:$port/res/"
  export FENWARO_WEB_URL="http://127.0.0.1:$port/"
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  args=(--headless --seconds 10 --screenshot build/release/screenshot.png)
fi
./build/release/desktop/fenwaro "${args[@]}"
