#!/usr/bin/env bash
# FTP download throughput: FXFTP2::downloadWait against curl, side by side.
#
#   bench/ftp.sh [RUNS]        (default 5 runs of each, alternated)
#
# Builds bench_ftp, writes a 500 MiB file of random bytes into a temporary
# folder, serves it with the local pyftpdlib server on 127.0.0.1, downloads
# it RUNS times with each client, and prints the median throughput of both
# and their ratio (goal: FXFTP2 at least 90 % of curl). Everything it creates
# is removed at the end.
#
# Environment: SELVAR_BENCH_BUILD build folder (default build-bench),
#              SELVAR_BENCH_SIZE_MB file size in MiB (default 500).
set -euo pipefail

# shellcheck source=../scripts/lib.sh
. "$(dirname "$0")/../scripts/lib.sh"

RUNS=${1:-5}
SIZE_MB=${SELVAR_BENCH_SIZE_MB:-500}
PYTHON=/usr/bin/python3
ensure_packages

for tool in cmake curl "$PYTHON"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
"$PYTHON" -c 'import pyftpdlib' 2>/dev/null || { echo "missing: python3-pyftpdlib" >&2; exit 1; }

BENCH=$(bench_build bench_ftp)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/selvar-bench-ftp-XXXXXX")
SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

mkdir -p "$WORK/root" "$WORK/down"
echo "Writing a ${SIZE_MB} MiB file..."
head -c "$((SIZE_MB * 1024 * 1024))" /dev/urandom >"$WORK/root/big.bin"
BYTES=$(stat -c %s "$WORK/root/big.bin")

# A throw-away account; the password travels by environment and netrc only.
export SELVAR_FTP_USER=bench
SELVAR_FTP_PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
export SELVAR_FTP_PASSWORD
"$PYTHON" "$SELVAR_ROOT/tests/servers/ftp_server.py" --root "$WORK/root" --user bench \
  --port 0 --port-file "$WORK/port" >/dev/null &
SERVER_PID=$!
for _ in $(seq 200); do [ -s "$WORK/port" ] && break; sleep 0.05; done
[ -s "$WORK/port" ] || { echo "FTP server did not start" >&2; exit 1; }
PORT=$(cat "$WORK/port")
umask 077
printf 'machine 127.0.0.1 login bench password %s\n' "$SELVAR_FTP_PASSWORD" >"$WORK/netrc"

check_copy() {
  local size
  size=$(stat -c %s "$WORK/down/big.bin")
  [ "$size" = "$BYTES" ] || { echo "$1: incomplete copy ($size of $BYTES bytes)" >&2; exit 1; }
  rm -f "$WORK/down/big.bin"
}

ours=()
theirs=()
for run in $(seq "$RUNS"); do
  seconds=$("$BENCH" "127.0.0.1:$PORT" "" "$WORK/down" big.bin | cut -d' ' -f1)
  check_copy FXFTP2
  ours+=("$seconds")
  seconds=$(curl -s --netrc-file "$WORK/netrc" -o "$WORK/down/big.bin" -w '%{time_total}' \
    "ftp://127.0.0.1:$PORT/big.bin")
  check_copy curl
  theirs+=("$seconds")
  printf 'run %d: FXFTP2 %.3f s, curl %.3f s\n' "$run" "${ours[-1]}" "${theirs[-1]}"
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ours_median=$(median "${ours[@]}")
theirs_median=$(median "${theirs[@]}")
awk -v b="$BYTES" -v o="$ours_median" -v t="$theirs_median" -v n="$RUNS" 'BEGIN {
  mib = 1024 * 1024; mo = b / o / mib; mt = b / t / mib;
  printf "file %.0f MiB, %d runs each\n", b / mib, n;
  printf "FXFTP2::downloadWait  median %.3f s  %.1f MiB/s\n", o, mo;
  printf "curl                  median %.3f s  %.1f MiB/s\n", t, mt;
  printf "ratio FXFTP2/curl     %.1f %% (goal >= 90 %%)\n", 100 * mo / mt;
}'
