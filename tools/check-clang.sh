#!/usr/bin/env bash
# Compiles every source of the tree with clang, as the README's fuzz build
# does, so that code only gcc accepts is found before anyone fuzzes; stops
# after the front end, which is where the two compilers differ. Skipped, with
# a line that says so, where no clang++ is installed. .ci/run runs it; a
# second run in the same folder checks only what changed.
#   tools/check-clang.sh [folder]   (default: build-clang-check in the tree;
#                                    JOBS=n sources at a time, default one
#                                    per processor)
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${1:-$tree/build-clang-check}")
exec cmake -DSOURCE_DIR="$tree" -DWORK_DIR="$work" -DJOBS="${JOBS:-$(nproc)}" -P "$tree/cmake/ClangCheck.cmake"
