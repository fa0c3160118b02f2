#!/usr/bin/env bash
# Runs the whole test suite while every core is kept busy by three other
# processes each (busy loops at normal priority), as on a small CI machine
# shared with other work. A test that waits a fixed time for something to
# happen fails here; run this before landing a change to timing or to
# tests of timing.
#
# The cores counted are the ones this process may run on (nproc honours the
# CPU affinity), so
#   taskset -c 6,7 tools/test-under-load.sh
# stands for a two-core machine without taking the others.
#
# It builds first (without the load), as ./test.sh does, into $BUILD_DIR
# (default build/). Arguments go to ctest, e.g. `-R BandDrag`.
# QE_LOAD_PER_CORE changes the number of busy loops per core (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PER_CORE=${QE_LOAD_PER_CORE:-3}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQE_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR"

cores=$(nproc)
loops=$((cores * PER_CORE))
load=()
stop_load() {
  # Only the loops started here, by their ids.
  for pid in "${load[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${load[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  load=()
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

for ((i = 0; i < loops; i++)); do
  (trap - EXIT INT TERM HUP; while :; do :; done) &
  load+=("$!")
done
echo "Load: $loops busy loops on $cores core(s)"

export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$cores" --timeout 300 "$@" || status=$?
echo "ctest under load took $(($(date +%s) - start)) s"
exit "$status"
