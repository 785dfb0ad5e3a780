#!/usr/bin/env bash
# Delta updates against full updates. Version A is the benchmark package
# (bench/make_package.py, about 3000 files) with a 30 MB binary; version B
# changes 5 % of its files with small edits, adds 2 %, drops 1 %, and
# changes 1 % of the binary's bytes in scattered blocks. Prints:
#   - the size of the delta (selvar-archive delta) and of a file-level delta
#     without patches (a ZIP of the changed and added files), both against
#     the full package of B; goal: the delta at most 3 % of the package;
#   - the median time of the update from A to B through the installer's
#     transaction with the delta and with the full package, each from a
#     fresh copy of A synced to the disk, and their ratio; goal: at most 1.0;
#   - the time to make the delta.
# The folders both updates leave are compared: they must be identical.
#
#   bench/delta.sh [RUNS]        (default 3 runs of each)
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench),
#              SELVAR_BENCH_TMP folder to work in (default /tmp).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

RUNS=${1:-3}
PYTHON=/usr/bin/python3
ensure_packages

need_tools cmake zip "$PYTHON"

bench=$(bench_build bench_update)
tool=$(bench_build selvar-archive)

work=$(mktemp -d "${SELVAR_BENCH_TMP:-/tmp}/selvar-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Generating versions A and B in $work ..."
"$PYTHON" "$SELVAR_ROOT/bench/make_package.py" "$work/a" >/dev/null
"$PYTHON" - "$work/a" "$work/b" "$work/changed.list" <<'PY'
import os, random, shutil, sys
a, b, listing = sys.argv[1:4]
rng = random.Random(27)
os.makedirs(os.path.join(a, 'bin'), exist_ok=True)
with open(os.path.join(a, 'bin/selvar.bin'), 'wb') as f:
    f.write(rng.randbytes(30 << 20))
shutil.copytree(a, b)
files = sorted(os.path.relpath(os.path.join(d, n), b) for d, _, ns in os.walk(b) for n in ns)
files.remove('bin/selvar.bin')
rng.shuffle(files)
n = len(files)
changed, dropped = files[:n * 5 // 100], files[n * 5 // 100:n * 6 // 100]
for rel in changed:                      # small edits: a few bytes replaced, a line added
    path = os.path.join(b, rel)
    data = bytearray(open(path, 'rb').read())
    at = rng.randrange(len(data)) if data else 0
    data[at:at + 8] = b'version B'
    open(path, 'wb').write(bytes(data) + b'\nligne ajoutee en B\n')
for rel in dropped:
    os.remove(os.path.join(b, rel))
added = []
for i in range(n * 2 // 100):
    rel = f'ajouts/module{i % 10}/nouveau{i:03d}.txt'
    os.makedirs(os.path.dirname(os.path.join(b, rel)), exist_ok=True)
    open(os.path.join(b, rel), 'wb').write(bytes(rng.choice(b'abcdefgh \n') for _ in range(rng.randint(500, 20000))))
    added.append(rel)
path = os.path.join(b, 'bin/selvar.bin')
data = bytearray(open(path, 'rb').read())
block = 512
for _ in range(len(data) // 100 // block):   # 1 % of the bytes, in scattered blocks
    at = rng.randrange(len(data) - block)
    data[at:at + block] = rng.randbytes(block)
open(path, 'wb').write(bytes(data))
with open(listing, 'w') as f:
    f.write('\n'.join(changed + added + ['bin/selvar.bin']) + '\n')
print(f'{n + 1} files in A: {len(changed)} changed, {len(added)} added, {len(dropped)} dropped, the binary changed')
PY
(cd "$work/a" && zip -r -q "$work/a.zip" .)
(cd "$work/b" && zip -r -q "$work/b.zip" .)
(cd "$work/b" && zip -q "$work/files.zip" -@ <"$work/changed.list")

start=$(date +%s.%N)
"$tool" delta "$work/a.zip" "$work/b.zip" "$work/b.zip.from-a.delta" selvar-win32 1 2
made=$(echo "$(date +%s.%N) - $start" | bc)

# measure MODE FILE NAME: one update of a fresh copy of A; appends its seconds to $work/NAME.
measure() {
  rm -rf "$work/shop-$3"
  cp -a "$work/a" "$work/shop-$3"
  sync
  "$bench" "$1" "$2" "$work/shop-$3" >>"$work/$3" 2>/dev/null
  [ ! -e "$work/shop-$3/.selvar/update" ] || { echo "$3 left its work folder" >&2; exit 1; }
}
for ((r = 0; r < RUNS; r++)); do
  measure staged "$work/b.zip" full
  measure delta "$work/b.zip.from-a.delta" delta
done
[ -z "$(diff -r "$work/shop-full" "$work/shop-delta")" ] || { echo "the delta left other files" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
size() { stat -c %s "$1"; }
full=$(size "$work/b.zip")
echo
printf '%-34s %12s %8s\n' "" bytes "of full"
for entry in "full package:b.zip" "delta:b.zip.from-a.delta" "file-level delta, no patches:files.zip"; do
  file=${entry#*:}
  printf '%-34s %12s %7.2f%%\n' "${entry%%:*}" "$(size "$work/$file")" "$(echo "100 * $(size "$work/$file") / $full" | bc -l)"
done
echo
printf 'update through the transaction, median of %d: full %s s, delta %s s\n' "$RUNS" \
  "$(median <"$work/full")" "$(median <"$work/delta")"
awk -v d="$(median <"$work/delta")" -v f="$(median <"$work/full")" 'BEGIN { printf "delta / full: %.3f (goal: at most 1.0)\n", d / f }'
printf 'delta size: %.2f %% of the full package (goal: at most 3 %%)\n' "$(echo "100 * $(size "$work/b.zip.from-a.delta") / $full" | bc -l)"
printf 'time to make the delta: %.1f s\n' "$made"
