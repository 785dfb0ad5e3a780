#!/usr/bin/env bash
# Loading hostile themes whose archives stay within 20 MB: icons of
# 8192 x 8192 pixels, and every picture at its kind's largest size (more
# than the theme's total together). Prints the time and the peak memory of each
# load; goal: under 5 s and under 512 MB each (exit status 3 when missed).
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

ensure_packages

bench=$(bench_build bench_theme_load)
"$bench" "$@"
