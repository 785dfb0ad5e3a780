#!/usr/bin/env bash
# Times selvar-archive against Info-ZIP and bsdtar on a generated package of
# about 200 MB in about 3000 files: extraction against unzip and bsdtar,
# creation against zip. Prints the median wall time, CPU time and peak memory
# of each, and the ratios; selvar-archive extracts once on one thread and
# once on one thread per processor, so the gain of the threads shows, and
# creates likewise on one thread and on one per processor.
#
# Usage: bench/archive.sh [path/to/selvar-archive] [runs]
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"
root=$SELVAR_ROOT
ensure_packages
if [ -z "${1:-}" ]; then
  cmake -S "$root" -B "$root/build-bench" -DSELVAR_WERROR=ON >/dev/null
  cmake --build "$root/build-bench" --target selvar-archive -j "$(nproc)" >/dev/null
fi
tool=${1:-$root/build-bench/bin/selvar-archive}
runs=${2:-3}
python=/usr/bin/python3

need_tools "$tool" zip unzip bsdtar /usr/bin/time "$python"

work=$(mktemp -d /tmp/selvar-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "Generating the package in $work ..."
"$python" "$(dirname "$0")/make_package.py" "$work/pkg"

(cd "$work/pkg" && zip -r -q "$work/pkg.zip" .)
echo "Info-ZIP archive: $(( $(stat -c %s "$work/pkg.zip") / 1000000 )) MB"

# measure NAME COMMAND...: one run into a fresh folder; appends "wall cpu kb" to $work/NAME.
measure() {
  local name=$1; shift
  rm -rf "$work/out" "$work/new.zip"; mkdir "$work/out"
  sync
  /usr/bin/time -f '%e %U %S %M' -o "$work/t" "$@" >/dev/null
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/t" >>"$work/$name"
}

for ((r = 0; r < runs; r++)); do
  measure selvar-extract "$tool" extract "$work/pkg.zip" "$work/out"
  [ -z "$(diff -r "$work/pkg" "$work/out")" ] || { echo "selvar-archive extracted different files" >&2; exit 1; }
  measure selvar-extract-1 "$tool" extract "$work/pkg.zip" "$work/out" 1
  measure unzip unzip -q "$work/pkg.zip" -d "$work/out"
  measure bsdtar bsdtar -xf "$work/pkg.zip" -C "$work/out"
  measure selvar-create "$tool" create "$work/new.zip" "$work/pkg"
  stat -c %s "$work/new.zip" >"$work/selvar-size"
  measure selvar-create-1 "$tool" create "$work/new.zip" "$work/pkg" '*' 1
  measure zip sh -c "cd '$work/pkg' && zip -r -q '$work/new.zip' ."
  stat -c %s "$work/new.zip" >"$work/zip-size"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }

printf '\n%-16s %10s %10s %12s\n' tool wall_s cpu_s peak_MB
for n in selvar-extract selvar-extract-1 unzip bsdtar selvar-create selvar-create-1 zip; do
  printf '%-16s %10s %10s %12.1f\n' "$n" "$(col $n 1)" "$(col $n 2)" "$(awk -v k="$(col $n 3)" 'BEGIN { print k / 1024 }')"
done
ratio() { awk -v a="$(col "$1" 1)" -v b="$(col "$2" 1)" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "extract wall time, $(nproc) threads / 1:       $(ratio selvar-extract selvar-extract-1)"
echo "extract wall time, selvar-archive / unzip:  $(ratio selvar-extract unzip)"
echo "extract wall time, selvar-archive / bsdtar: $(ratio selvar-extract bsdtar)"
echo "create wall time,  $(nproc) threads / 1:       $(ratio selvar-create selvar-create-1)"
echo "create wall time,  selvar-archive / zip:    $(ratio selvar-create zip)"
awk -v a="$(cat "$work/selvar-size")" -v b="$(cat "$work/zip-size")" \
  'BEGIN { printf "create size,       selvar-archive / zip:    %.4f\n", a / b }'
