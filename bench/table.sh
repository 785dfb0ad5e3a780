#!/usr/bin/env bash
# The themed table beside the toolkit's own FXTable, measured in the same
# run: filling 10 000 rows x 8 columns, sorting by each column, and
# scrolling from top to bottom with every page painted (goal: each within
# 1.5x of FXTable). Runs under the current X server or a private Xvfb.
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

BUILD=${SELVAR_BENCH_BUILD:-build-bench}
case $BUILD in /*) ;; *) BUILD=$SELVAR_ROOT/$BUILD ;; esac
ensure_packages

cmake -S "$SELVAR_ROOT" -B "$BUILD" -DSELVAR_WERROR=ON >/dev/null
cmake --build "$BUILD" --target bench_table -j "$(nproc)" >/dev/null
with_display "$BUILD/bin/bench_table" "$@"
