#!/usr/bin/env bash
# FTP download throughput: FXFTP2 (a download, then the end of its
# transfer) against the curl command,
# side by side, in plain FTP and over TLS.
#
#   bench/ftp.sh [RUNS]        (default 5 runs of each, alternated)
#
# Builds bench_ftp, writes a 500 MiB file of random bytes into a temporary
# folder, serves it with the local pyftpdlib server on 127.0.0.1, once plain
# and once with TLS (a certificate from an authority made for the run),
# downloads it RUNS times with each client in each mode (FXFTP2 with
# ftpTls=off, then required; curl plain, then --ssl-reqd), and prints the
# median throughputs and the ratios (goal: FXFTP2 at least 95 % of curl in
# both modes). Everything it creates is removed at the end.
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

need_tools cmake curl "$PYTHON"
"$PYTHON" -c 'import pyftpdlib' 2>/dev/null || { echo "missing: python3-pyftpdlib" >&2; exit 1; }

BENCH=$(bench_build bench_ftp)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/selvar-bench-ftp-XXXXXX")
SERVER_PIDS=()
cleanup() {
  local pid
  for pid in "${SERVER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${SERVER_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

mkdir -p "$WORK/root" "$WORK/down"
echo "Writing a ${SIZE_MB} MiB file..."
head -c "$((SIZE_MB * 1024 * 1024))" /dev/urandom >"$WORK/root/big.bin"
BYTES=$(stat -c %s "$WORK/root/big.bin")
"$PYTHON" "$SELVAR_ROOT/tests/servers/test_ca.py" "$WORK/certs"

# A throw-away account; the password travels by environment and netrc only.
export SELVAR_FTP_USER=bench
SELVAR_FTP_PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
export SELVAR_FTP_PASSWORD

# start_server NAME [SWITCHES...]: a server on the file's folder; its port in $WORK/NAME.port.
start_server() {
  local name=$1
  shift
  "$PYTHON" "$SELVAR_ROOT/tests/servers/ftp_server.py" --root "$WORK/root" --user bench \
    --port 0 --port-file "$WORK/$name.port" "$@" >/dev/null &
  SERVER_PIDS+=($!)
  for _ in $(seq 200); do [ -s "$WORK/$name.port" ] && break; sleep 0.05; done
  [ -s "$WORK/$name.port" ] || { echo "FTP server ($name) did not start" >&2; exit 1; }
}
start_server plain
start_server tls --tls "$WORK/certs/good.pem"
PLAIN_PORT=$(cat "$WORK/plain.port")
TLS_PORT=$(cat "$WORK/tls.port")
umask 077
printf 'machine 127.0.0.1 login bench password %s\n' "$SELVAR_FTP_PASSWORD" >"$WORK/netrc"

check_copy() {
  local size
  size=$(stat -c %s "$WORK/down/big.bin")
  [ "$size" = "$BYTES" ] || { echo "$1: incomplete copy ($size of $BYTES bytes)" >&2; exit 1; }
  rm -f "$WORK/down/big.bin"
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# measure MODE PORT FTPTLS CURL_SWITCHES...: RUNS alternated downloads, then the medians' line.
measure() {
  local mode=$1 port=$2 tls=$3
  shift 3
  local ours=() theirs=() seconds run
  for run in $(seq "$RUNS"); do
    seconds=$(SELVAR_FTP_TLS=$tls SELVAR_CA_FILE=$WORK/certs/ca.pem \
      "$BENCH" "127.0.0.1:$port" "" "$WORK/down" big.bin | cut -d' ' -f1)
    check_copy "FXFTP2 $mode"
    ours+=("$seconds")
    seconds=$(curl -s --netrc-file "$WORK/netrc" "$@" -o "$WORK/down/big.bin" -w '%{time_total}' \
      "ftp://127.0.0.1:$port/big.bin")
    check_copy "curl $mode"
    theirs+=("$seconds")
    printf '%s run %d: FXFTP2 %.3f s, curl %.3f s\n' "$mode" "$run" "${ours[-1]}" "${theirs[-1]}" >&2
  done
  echo "$mode $(median "${ours[@]}") $(median "${theirs[@]}")"
}

results=$(measure plain "$PLAIN_PORT" off; measure tls "$TLS_PORT" required --ssl-reqd --cacert "$WORK/certs/ca.pem")
awk -v b="$BYTES" -v n="$RUNS" 'BEGIN {
  mib = 1024 * 1024;
  printf "file %.0f MiB, %d runs each, medians\n", b / mib, n;
  printf "%-6s %12s %12s %8s\n", "mode", "FXFTP2 MiB/s", "curl MiB/s", "ratio";
}
{
  mo = b / $2 / mib; mt = b / $3 / mib;
  printf "%-6s %12.1f %12.1f %7.2fx\n", $1, mo, mt, mo / mt;
}
END { print "goal: ratio >= 0.95x in both modes" }' <<<"$results"
