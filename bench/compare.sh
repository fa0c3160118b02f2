#!/bin/sh
# Before and after in one run: builds the benchmarks of this tree twice, once
# against another revision of the editor (default: main) and once against
# this tree, then runs each benchmark for both, one right after the other.
# The benchmarks' own sources (bench/ and the simulated unit's line timing)
# come from this tree in both builds, so both measure the same way.
#
#   bench/compare.sh [revision]      e.g. bench/compare.sh main
#
# Builds go to a temporary folder (kept, and named at the end); nothing of
# this tree's build/ is touched. Run it on a quiet machine.
set -eu
base=${1:-main}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qe-bench.XXXXXX")
mkdir -p "$work/before"
git -C "$here" archive "$base" | tar -x -C "$work/before"
rm -rf "$work/before/bench"
cp -r "$here/bench" "$work/before/bench"
cp "$here/tools/unit-sim/UnitSimPty.h" "$here/tools/unit-sim/UnitSimPty.cpp" "$work/before/tools/unit-sim/"
targets="bench_band bench_graphs bench_fill bench_startup bench_connect"
for side in before after; do
    src="$work/before"
    [ "$side" = after ] && src="$here"
    cmake -S "$src" -B "$work/$side-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQE_BUILD_TESTS=ON >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$work/$side-build" -j"$(nproc)" --target $targets >/dev/null
done
for bench in band/bench_band graphs/bench_graphs fill/bench_fill startup/bench_startup connect/bench_connect; do
    for side in before after; do
        echo
        echo "######## $(basename "$bench"), $side ($([ "$side" = before ] && echo "$base" || echo "this tree"))"
        "$work/$side-build/bench/$bench"
    done
done
echo
echo "builds kept in $work"
