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

ensure_packages

bench=$(bench_build bench_table)
with_display "$bench" "$@"
