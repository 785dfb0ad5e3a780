#!/usr/bin/env bash
# Cost of the all-or-nothing update: the benchmark package (about 3000 files,
# 200 MB, bench/make_package.py) installed over its older version, once
# through InstallTransaction (staging, moves, backup, clean-up) and once
# extracted straight over the files as before. Runs alternate; each starts
# from a fresh copy of the older installation, synced to the disk. Prints
# the median wall time of both and their ratio (goal: at most 1.10). The
# staged update runs a third time held to one processor (taskset), which
# unpacks on one thread as before the extraction used every processor:
# goal, at most 0.7 of that time.
#
#   bench/update.sh [RUNS]        (default 5 runs of each)
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench),
#              SELVAR_BENCH_BASELINE an older build's bench_update, which
#              also runs staged on one processor ("baseline") for the ratio,
#              SELVAR_BENCH_TMP folder to work in (default /tmp; /dev/shm
#              leaves the disk out and shows the cost in the program alone).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

RUNS=${1:-5}
PYTHON=/usr/bin/python3
ensure_packages

need_tools cmake zip "$PYTHON"

bench=$(bench_build bench_update)

work=$(mktemp -d "${SELVAR_BENCH_TMP:-/tmp}/selvar-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Generating the package and its older version in $work ..."
"$PYTHON" "$SELVAR_ROOT/bench/make_package.py" "$work/new"
"$PYTHON" "$SELVAR_ROOT/bench/make_package.py" "$work/old" 1 >/dev/null
(cd "$work/new" && zip -r -q "$work/paquet.zip" .)

# measure MODE [NAME [PREFIX...]]: one update of a fresh copy of the older
# installation; appends its seconds to $work/NAME (default MODE).
measure() {
  local mode=$1 name=${2:-$1}
  shift $(($# < 2 ? $# : 2))
  rm -rf "$work/shop"
  cp -a "$work/old" "$work/shop"
  cp "$work/paquet.zip" "$work/shop/"
  sync
  "$@" "${program:-$bench}" "$mode" "$work/shop/paquet.zip" "$work/shop" >>"$work/$name" 2>>"$work/$name.split"
  rm "$work/shop/paquet.zip"
  [ -z "$(diff -r "$work/new" "$work/shop")" ] || { echo "$name left different files" >&2; exit 1; }
  [ ! -e "$work/shop/.selvar/update" ] || { echo "$name left its work folder" >&2; exit 1; }
}

for ((r = 0; r < RUNS; r++)); do
  measure direct
  measure staged
  measure staged staged-1 taskset -c 0
  if [ -n "${SELVAR_BENCH_BASELINE:-}" ]; then program=$SELVAR_BENCH_BASELINE measure staged baseline taskset -c 0; fi
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '\n%-8s %10s\n' mode median_s
modes="direct staged staged-1${SELVAR_BENCH_BASELINE:+ baseline}"
for mode in $modes; do printf '%-8s %10s\n' "$mode" "$(median <"$work/$mode")"; done
# "extraction A s, moves B s, clean-up C s" per staged run
printf 'staged, by phase: extraction %s s, moves %s s, clean-up %s s\n' \
  "$(awk '{ print $2 }' "$work/staged.split" | median)" "$(awk '{ print $5 }' "$work/staged.split" | median)" \
  "$(awk '{ print $8 }' "$work/staged.split" | median)"
echo
awk -v s="$(median <"$work/staged")" -v d="$(median <"$work/direct")" 'BEGIN { printf "staged / direct: %.3f (goal: at most 1.10)\n", s / d }'
awk -v s="$(median <"$work/staged")" -v o="$(median <"$work/staged-1")" \
  'BEGIN { printf "staged / staged on one processor: %.3f (goal: at most 0.70)\n", s / o }'
if [ -n "${SELVAR_BENCH_BASELINE:-}" ]; then
  awk -v s="$(median <"$work/staged")" -v o="$(median <"$work/baseline")" \
    'BEGIN { printf "staged / baseline on one processor: %.3f (goal: at most 0.70)\n", s / o }'
fi
