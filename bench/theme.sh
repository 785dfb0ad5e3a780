#!/usr/bin/env bash
# Theme image speed beside the machine's memory copy, measured in the same
# run: stretch of a sliced 100x60 picture to 1920x1080 and back (goal:
# within 4x of a memory copy of the same pixels), render of a 1920x1080
# image under four ancestor levels (goal: within 4x of a memory copy per
# level), and scale of a 1000x1000 picture to 410x410. The render runs
# under the current X server or a private Xvfb.
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

ensure_packages

bench=$(bench_build bench_theme)
with_display "$bench"
