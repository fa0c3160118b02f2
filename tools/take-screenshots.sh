#!/usr/bin/env bash
# Takes the README's pictures of the running editor under Xvfb and writes
# them to docs/screenshots/:
#   editor.png          the editor connected to the simulated unit
#   scan-window.png     the scan window when no unit answers
#   scan-no-access.png  the scan window's note on a port the user may not
#                       open (drawn by the end-to-end test that makes one)
# It builds what it runs (the editor, the simulated unit, screen-grab and
# the end-to-end tests) and runs them in a session of their own: a fresh
# home, no settings, no other editor or simulated unit.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=${OUT:-docs/screenshots}

if [ "${1:-}" != "--inside" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" --target quavertone-editor unit-sim screen-grab test_e2e
  mkdir -p "$OUT"
  session=$(mktemp -d)
  trap 'rm -rf "$session"' EXIT
  mkdir -m 700 "$session/run"
  # The screen is the size of the main window, which sits at its top left.
  HOME="$session" XDG_RUNTIME_DIR="$session/run" XDG_CONFIG_HOME= \
    xvfb-run -a -s '-screen 0 1118x700x24' "$0" --inside
  echo "Pictures written to $OUT/"
  exit 0
fi

unset XDG_CONFIG_HOME
EDITOR="$BUILD_DIR/mainwindow/quavertone-editor"
SIM="$BUILD_DIR/tools/unit-sim/unit-sim"
GRAB="$BUILD_DIR/tools/screen-grab/screen-grab"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# No unit anywhere: the scan ends with its two buttons.
"$EDITOR" & editor=$!; pids+=("$editor")
sleep 4
"$GRAB" "$OUT/scan-window.png"
kill "$editor"; wait "$editor" 2>/dev/null || true

# The simulated unit: found, identified and read; the levels move.
"$SIM" & pids+=($!)
sleep 0.5
"$EDITOR" & editor=$!; pids+=("$editor")
sleep 6
"$GRAB" "$OUT/editor.png"
cleanup
pids=()

QE_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/test_e2e" \
  --gtest_filter='PortAccessTest.WithNoOtherPortTheAccessProblemStaysBesideNoDeviceFound' >/dev/null
