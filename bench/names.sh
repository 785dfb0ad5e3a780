#!/usr/bin/env bash
# Listing ZIP packages whose names are deep: at each depth up to the cap,
# the same number of entries, once all in one chain of folders and once each
# in a chain of its own. Prints the median time to open and list each and
# the time per byte of name, which stays about the same from depth to depth
# (the listing grows linearly with the names' length, not with its cube).
#
# Usage: bench/names.sh [ENTRIES [RUNS]]
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

ensure_packages

bench=$(bench_build bench_names)
"$bench" "$@"
