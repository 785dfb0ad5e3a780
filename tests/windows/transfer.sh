#!/usr/bin/env bash
# The Windows installer's package download under Wine, against local servers
# on 127.0.0.1: unattended installations (no display needed) of
#   1. a package whose first download the FTP server cuts at about half: the
#      installer resumes it, and the server's byte counts show the second
#      attempt sent only the rest;
#   2. a package over FTPS (ftpTls=required, the test's authority trusted
#      through caFile, as Schannel needs), from an HTTPS update server;
#   3. an FTPS server refused whose certificate, from the same authority,
#      is for another host name: exit code 4, the certificate refused in the
#      log, nothing downloaded. Wine's Schannel checks no certificate by
#      itself, so this shows that caFile's check runs.
#   4. a plain update server naming the FTP server by another name
#      (localhost): the account is not sent there without ftpHosts, exit
#      code 4, the setting named in the log, no USER or PASS on the server;
#   5. the update of the installation of 1 to version 14 through the delta
#      package from 12 (selvar-archive delta): the server sends the delta
#      alone, and the folder holds version 14's files;
#   6. an update killed once its package was kept under the installer's name
#      (while its signature trickles in), then run again: the download folder
#      the killed run left is kept, and the package in it does not stop the
#      next one from keeping its own under the same name.
# 1 and 2 check the exit code, the marker file and the installed files.
#
# Usage: tests/windows/transfer.sh [EXE]
#   EXE   the Windows installer (default build-windows/bin/install_selvar.exe)
# Exit status 0 when all pass; otherwise a message says what failed.
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
cd "$SELVAR_ROOT"

exe=$(realpath "${1:-build-windows/bin/install_selvar.exe}")
[ -f "$exe" ] || { echo "transfer.sh: no installer at $exe" >&2; exit 1; }

work=$(mktemp -d /tmp/selvar-wine-transfer-XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -d "$work/wine" ]; then
    WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
    WINEPREFIX=$work/wine wineserver -w 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "transfer.sh: $*" >&2
  exit 1
}

# start_server NAME COMMAND...: runs a server that writes its port to
# $work/NAME.port, and sets port to it.
port=
start_server() {
  local name=$1
  shift
  "$@" --port 0 --port-file "$work/$name.port" --exit-with-parent >"$work/$name.log" 2>&1 &
  pids+=($!)
  wait_file 15 "$work/$name.port" $! || { cat "$work/$name.log" >&2; fail "the $name server did not start"; }
  port=$(cat "$work/$name.port")
}

# zip_tree TREE OUT: the package of TREE, made by Python's zipfile.
zip_tree() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import os, sys, zipfile
root, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.relpath(path, root))
EOF
}

# The package: a small tree with a file of random bytes (so the archive is
# as big as its contents, about 600 kB), zipped by Python's zipfile.
mkdir -p "$work/tree/donnees" "$work/ftp" "$work/ftps"
echo "12" >"$work/tree/version.txt"
head -c 600000 /dev/urandom >"$work/tree/donnees/articles.bin"
printf 'Selvar\r\n' >"$work/tree/lisez-moi.txt"
zip_tree "$work/tree" "$work/ftp/selvar-12.zip"
cp "$work/ftp/selvar-12.zip" "$work/ftps/"
size=$(stat -c %s "$work/ftp/selvar-12.zip")
half=$((size / 2))

/usr/bin/python3 tests/servers/test_ca.py "$work/certs"
export SELVAR_FTP_USER=selvar
SELVAR_FTP_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
export SELVAR_FTP_PASSWORD
unset SELVAR_PACKAGE_KEY SELVAR_LOG_PATH

# catalogue FILE FTP: one shop, "Librairie Petit", version 12 at FTP.
catalogue() {
  sed "s|@FTP@|$2|g" >"$1" <<'EOF'
{
  "shops": {"Librairie Petit": {"type": 16, "version": 12, "version_max": 12, "ip": "127.0.0.1"}},
  "packages": {"12": {"win32": "@FTP@/selvar-12.zip"}}
}
EOF
}

# The servers: plain FTP cutting the first download, and FTPS; an update
# server for each (the second over HTTPS), and an FTPS server whose
# certificate names another host, with its own update server. TLS goes by
# the name localhost: Schannel matches no certificate against an IP address.
start_server ftp /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftp" \
  --user "$SELVAR_FTP_USER" --cut-after "$half" --count-file "$work/ftp.counts"
catalogue "$work/plain.json" "127.0.0.1:$port"
start_server update /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/plain.json"
update_plain=http://127.0.0.1:$port
start_server ftps /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftps" \
  --user "$SELVAR_FTP_USER" --tls "$work/certs/good.pem" --count-file "$work/ftps.counts"
catalogue "$work/tls.json" "localhost:$port"
start_server updates /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/tls.json" \
  --tls "$work/certs/good.pem"
update_tls=https://localhost:$port
start_server ftpsw /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftps" \
  --user "$SELVAR_FTP_USER" --tls "$work/certs/wrong-host.pem" --count-file "$work/ftpsw.counts"
wrong_port=$port
catalogue "$work/wrong.json" "localhost:$port"
start_server updatew /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/wrong.json" \
  --tls "$work/certs/good.pem"
update_wrong=https://localhost:$port

wine_env "$work/wine" "$work/home"
export "${SELVAR_WINE_ENV[@]}"
mkdir -p "$HOME/Desktop"
wine_prefix
drive_c=$WINEPREFIX/drive_c

# install NAME FOLDER ENV...: the unattended installation of the shop into
# c:/FOLDER with the settings ENV; checks its exit code, marker and files.
install() {
  local name=$1 folder=$2 status=0
  shift 2
  env -u DISPLAY "$@" wine "$exe" --unattended --install "Librairie Petit" --folder "c:/$folder" \
    --accept-licence --log "c:/$folder.log" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  if ((status != 0)) || [ ! -f "$drive_c/$folder/installer_i" ] ||
    ! diff -r "$work/tree" "$drive_c/$folder" -x installer_i -x .selvar >"$work/$name.diff" 2>&1; then
    echo "--- output:" >&2
    cat "$work/$name.out" "$work/$name.err" >&2
    echo "--- log:" >&2
    cat "$drive_c/$folder.log" >&2 2>/dev/null || true
    echo "--- files:" >&2
    cat "$work/$name.diff" >&2 2>/dev/null || true
    fail "$name: the installation did not complete (exit code $status)"
  fi
}

echo "== resumed download under Wine (package $size bytes, the first attempt cut after $half)"
install resume selvar-resume SELVAR_UPDATE_SERVER="$update_plain" SELVAR_FTP_TLS=off
# One line per download data connection: "OFFSET SENT".
mapfile -t counts <"$work/ftp.counts"
echo "   the server's byte counts (offset, bytes sent): $(printf '[%s] ' "${counts[@]}")"
((${#counts[@]} == 2)) || fail "resume: expected 2 download connections, the server saw ${#counts[@]}: ${counts[*]}"
read -r offset1 sent1 <<<"${counts[0]}"
read -r offset2 sent2 <<<"${counts[1]}"
((offset1 == 0 && sent1 > 0 && sent1 <= half)) ||
  fail "resume: the first attempt should send at most $half bytes from 0, it was '${counts[0]}'"
((offset2 > 0 && offset2 <= sent1 && offset2 + sent2 == size)) ||
  fail "resume: the second attempt should send only the rest after the first $sent1 bytes, it was '${counts[1]}'"

echo "== FTPS download under Wine (ftpTls=required, caFile = the test's authority)"
install ftps selvar-ftps SELVAR_UPDATE_SERVER="$update_tls" SELVAR_FTP_TLS=required \
  SELVAR_CA_FILE="$(winepath -w "$work/certs/ca.pem" 2>/dev/null)"
mapfile -t counts <"$work/ftps.counts"
((${#counts[@]} == 1)) && [ "${counts[0]}" = "0 $size" ] ||
  fail "ftps: expected one whole download of $size bytes, the server saw: ${counts[*]}"

echo "== FTPS refused under Wine (a certificate for another host name)"
status=0
env -u DISPLAY SELVAR_UPDATE_SERVER="$update_wrong" SELVAR_FTP_TLS=required \
  SELVAR_CA_FILE="$(winepath -w "$work/certs/ca.pem" 2>/dev/null)" \
  wine "$exe" --unattended --install "Librairie Petit" --folder c:/selvar-refused --accept-licence \
  --log c:/selvar-refused.log >"$work/refused.out" 2>"$work/refused.err" || status=$?
touch "$work/ftpsw.counts"
mapfile -t counts <"$work/ftpsw.counts"
if ((status != 4)) || ((${#counts[@]} != 0)) || [ -e "$drive_c/selvar-refused/installer_i" ] ||
  ! grep -qF "Connexion impossible sur localhost:$wrong_port : certificat du serveur refusé" \
    "$drive_c/selvar-refused.log"; then
  cat "$work/refused.out" "$work/refused.err" "$drive_c/selvar-refused.log" >&2 2>/dev/null || true
  fail "refused: expected exit code 4, the certificate refused and no download; exit code $status, downloads: ${counts[*]}"
fi
echo "== FTP server not trusted with the account under Wine (named localhost by a plain update server)"
start_server ftpu /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftp" \
  --user "$SELVAR_FTP_USER" --login-file "$work/ftpu.logins"
catalogue "$work/untrusted.json" "localhost:$port"
start_server updateu /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/untrusted.json"
status=0
env -u DISPLAY SELVAR_UPDATE_SERVER="http://127.0.0.1:$port" SELVAR_FTP_TLS=off \
  wine "$exe" --unattended --install "Librairie Petit" --folder c:/selvar-untrusted --accept-licence \
  --log c:/selvar-untrusted.log >"$work/untrusted.out" 2>"$work/untrusted.err" || status=$?
touch "$work/ftpu.logins"
if ((status != 4)) || [ -s "$work/ftpu.logins" ] || [ -e "$drive_c/selvar-untrusted/installer_i" ] ||
  ! grep -qF "ajoutez-le au réglage ftpHosts" "$drive_c/selvar-untrusted.log"; then
  cat "$work/untrusted.out" "$work/untrusted.err" "$drive_c/selvar-untrusted.log" >&2 2>/dev/null || true
  fail "untrusted: expected exit code 4, ftpHosts named and no login; exit code $status, logins: $(cat "$work/ftpu.logins")"
fi
echo "== delta update under Wine (version 12 of the first installation to 14)"
mkdir -p "$work/ftpd"
cp -R "$work/tree" "$work/tree14"
echo "14" >"$work/tree14/version.txt"
/usr/bin/python3 - "$work/tree14/donnees/articles.bin" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
for at in range(1000, len(data), 50000):
    data[at] ^= 0xff
open(sys.argv[1], "wb").write(bytes(data))
EOF
zip_tree "$work/tree14" "$work/ftpd/selvar-14.zip"
# The vendor's tool on the build machine.
build/bin/selvar-archive delta "$work/ftp/selvar-12.zip" "$work/ftpd/selvar-14.zip" \
  "$work/ftpd/selvar-14.zip.from-12.delta" selvar-win32 12 14 >/dev/null || fail "delta: selvar-archive could not make the delta"
delta_size=$(stat -c %s "$work/ftpd/selvar-14.zip.from-12.delta")
start_server ftpd /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftpd" \
  --user "$SELVAR_FTP_USER" --count-file "$work/ftpd.counts"
sed "s|@FTP@|127.0.0.1:$port|g" >"$work/delta.json" <<'EOF'
{
  "shops": {"Librairie Petit": {"type": 16, "version": 12, "version_max": 14, "ip": "127.0.0.1"}},
  "packages": {"12": {"win32": "@FTP@/selvar-12.zip"}, "14": {"win32": "@FTP@/selvar-14.zip"}}
}
EOF
start_server updated /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/delta.json"
status=0
env -u DISPLAY SELVAR_UPDATE_SERVER="http://127.0.0.1:$port" SELVAR_FTP_TLS=off \
  wine "$exe" --unattended --update c:/selvar-resume "Librairie Petit" --major --log c:/selvar-delta.log \
  >"$work/delta.out" 2>"$work/delta.err" || status=$?
touch "$work/ftpd.counts"
mapfile -t counts <"$work/ftpd.counts"
if ((status != 0)) || ! tr -d '\r' <"$work/delta.out" | grep -qx "step delta" || grep -q "^fallback" "$work/delta.out" ||
  [ "$(tr -d '\r\n' <"$drive_c/selvar-resume/.selvar/version")" != "14" ] ||
  ! diff -r "$work/tree14" "$drive_c/selvar-resume" -x installer_i -x installer_u -x .selvar \
    >"$work/delta.diff" 2>&1 || ((${#counts[@]} != 1)) || [ "${counts[0]}" != "0 $delta_size" ]; then
  cat "$work/delta.out" "$work/delta.err" "$drive_c/selvar-delta.log" "$work/delta.diff" >&2 2>/dev/null || true
  fail "delta: expected the update to 14 through the delta alone ($delta_size bytes); exit code $status, downloads: ${counts[*]}"
fi
echo "   the server sent the delta alone: $delta_size bytes; the package is $(stat -c %s "$work/ftpd/selvar-14.zip")"
echo "== an update killed with its package kept, then run again, under Wine"
mkdir -p "$work/ftpk"
cp "$work/ftp/selvar-12.zip" "$work/ftpk/"
head -c 2000 /dev/urandom >"$work/ftpk/selvar-12.zip.minisig"
start_server ftpk /usr/bin/python3 tests/servers/ftp_server.py --root "$work/ftpk" \
  --user "$SELVAR_FTP_USER" --trickle .minisig --count-file "$work/ftpk.counts"
catalogue "$work/killed.json" "127.0.0.1:$port"
start_server updatek /usr/bin/python3 tests/servers/update_server.py --catalogue "$work/killed.json"
# Any key: the run downloads the signature after the package, slowly enough to be killed there.
env -u DISPLAY SELVAR_UPDATE_SERVER="http://127.0.0.1:$port" SELVAR_FTP_TLS=off \
  SELVAR_PACKAGE_KEY="RWQ-une-cle-quelconque" \
  wine "$exe" --unattended --update c:/selvar-ftps "Librairie Petit" --log c:/selvar-killed.log \
  >"$work/killed.out" 2>"$work/killed.err" &
killed=$!
wait_file 60 "$work/ftpk.counts" $killed || fail "killed: the package was not downloaded"
sleep 2
kill -9 $killed 2>/dev/null || true
wait $killed 2>/dev/null || true
left=$drive_c/selvar-ftps/.selvar/download/paquet.zip
[ -f "$left" ] || fail "killed: the killed run left no package under the installer's name ($(ls -A "$(dirname "$left")" 2>&1))"
status=0
env -u DISPLAY SELVAR_UPDATE_SERVER="$update_plain" SELVAR_FTP_TLS=off \
  wine "$exe" --unattended --update c:/selvar-ftps "Librairie Petit" --log c:/selvar-again.log \
  >"$work/again.out" 2>"$work/again.err" || status=$?
if ((status != 0)) || [ ! -f "$drive_c/selvar-ftps/installer_u" ]; then
  cat "$work/again.out" "$work/again.err" "$drive_c/selvar-again.log" >&2 2>/dev/null || true
  fail "killed: the run after the killed one should update the folder; exit code $status"
fi
echo "== all transfers passed"
