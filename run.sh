#!/usr/bin/env bash
# Set up, build the editor and the simulated unit (nothing else: the tests
# and benchmarks are ./test.sh's), then start the simulated unit on a
# pseudo-terminal and the editor, which finds the simulated unit in its port
# list like a real one.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target quavertone-editor unit-sim

SIM="$BUILD_DIR/tools/unit-sim/unit-sim"
EDITOR="$BUILD_DIR/mainwindow/quavertone-editor"

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

"$SIM" &
sim_pid=$!
sleep 0.3
"$EDITOR" "$@"
