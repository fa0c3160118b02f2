#!/usr/bin/env bash
# Set up, build, then start the simulated unit on a pseudo-terminal and the
# editor, which finds the simulated unit in its port list like a real one.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR"

SIM="$BUILD_DIR/tools/unit-sim/unit-sim"
EDITOR="$BUILD_DIR/mainwindow/quavertone-editor"
DEMO="$BUILD_DIR/tools/graphs-demo/graphs-demo"

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -x "$SIM" ]; then
  "$SIM" &
  sim_pid=$!
  sleep 0.3
fi

if [ -x "$EDITOR" ]; then
  "$EDITOR" "$@"
elif [ -x "$DEMO" ]; then
  "$DEMO" "$@"
else
  echo "Nothing to start yet: the editor has not been built." >&2
  exit 1
fi
