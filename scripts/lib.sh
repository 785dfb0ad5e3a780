# Shared by scripts/test, scripts/demo and the benchmarks: packages, build, X server.
# shellcheck shell=bash

SELVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The tools the tests run (bsdtar, unzip, python) read and write UTF-8 file
# names; a bare machine has no LANG and would give them ASCII. C.UTF-8 is
# always there.
export LC_ALL=C.UTF-8
export LANG=C.UTF-8

SELVAR_PACKAGES=(
  build-essential cmake ninja-build mold pkg-config
  libfox-1.6-dev libcurl4-openssl-dev zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev googletest
  xvfb xauth xdotool x11-utils x11-apps imagemagick
  liblnk-utils libglib2.0-bin python3 python3-pyftpdlib python3-openssl openssl curl
  zip unzip libarchive-tools p7zip-full time libsodium-dev minisign libzstd-dev zstd libdeflate-dev
  clang libclang-rt-14-dev
  libboost-dev nlohmann-json3-dev libsqlite3-dev
)

# ensure_packages [PACKAGE...]: install whatever of these packages (by
# default the project's) this machine lacks.
ensure_packages() {
  local missing=()
  local p
  (($#)) || set -- "${SELVAR_PACKAGES[@]}"
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" != 0 ]; then
      if ! command -v sudo >/dev/null; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ...), or run this script as root." >&2
        return 1
      fi
      sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
  fi
}

# need_tools TOOL...: stop with a message naming the first one not found.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
  done
}

# bench_build TARGET: build one benchmark program in the benchmarks' folder
# (SELVAR_BENCH_BUILD, default build-bench) and print its path.
bench_build() {
  local dir=${SELVAR_BENCH_BUILD:-build-bench}
  case $dir in /*) ;; *) dir=$SELVAR_ROOT/$dir ;; esac
  cmake -S "$SELVAR_ROOT" -B "$dir" -DSELVAR_WERROR=ON >/dev/null
  cmake --build "$dir" --target "$1" -j "$(nproc)" >/dev/null
  echo "$dir/bin/$1"
}

# build_tree DIR [cmake options...]: configure (once) and build, with
# Ninja for a new folder (a folder made by another generator keeps it).
build_tree() {
  local dir=$1
  shift
  local generator=()
  [ -f "$SELVAR_ROOT/$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S "$SELVAR_ROOT" -B "$SELVAR_ROOT/$dir" "${generator[@]}" -DSELVAR_WERROR=ON "$@" >/dev/null
  cmake --build "$SELVAR_ROOT/$dir" -j "$(nproc)"
}

# wait_file SECONDS FILE PID: until FILE has content, while PID lives.
wait_file() {
  local end=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
  until [ -s "$2" ]; do
    kill -0 "$3" 2>/dev/null || return 1
    ((${EPOCHREALTIME//[!0-9]/} < end)) || return 1
    sleep 0.05
  done
}

# with_display COMMAND...: run under the current X server, or a private Xvfb.
with_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "$@"
  else
    # Without -noreset the server resets whenever its last client leaves, and
    # drops the connections of test programs that arrive meanwhile.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  fi
}

# The Windows build (--windows): static MinGW libraries from
# scripts/windows-deps, then build-windows with the cross toolchain. Its
# programs run under Wine with a private prefix and home, and without
# Wine's desktop integration, so nothing reaches the user's own desktop.

# wine_env PREFIX HOME: sets SELVAR_WINE_ENV to those settings.
wine_env() {
  SELVAR_WINE_ENV=(
    WINEPREFIX="$1"
    HOME="$2"
    WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    WINEDEBUG=-all
  )
}
wine_env "$SELVAR_ROOT/build-windows/wine" "$SELVAR_ROOT/build-windows/wine-home"

# wine_prefix [--unmanaged]: prepares the prefix of SELVAR_WINE_ENV once,
# before programs start in parallel in it. With --unmanaged its windows are
# not handed to a window manager: Xvfb has none, and Wine would wait two
# seconds for one to acknowledge each window it hides. (The walk, which
# types into the installer's window with xdotool, keeps them managed.)
wine_prefix() {
  local managed=Y
  [ "${1:-}" = --unmanaged ] && managed=N
  env "${SELVAR_WINE_ENV[@]}" MANAGED=$managed sh -c 'mkdir -p "$HOME" && wineboot -i &&
    wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d "$MANAGED" /f && wineserver -w' >/dev/null 2>&1
}

build_windows() {
  local prefix
  prefix=$("$SELVAR_ROOT/scripts/windows-deps" --print-prefix)
  # A new prefix (other pinned versions) invalidates what CMake found before.
  local cache=$SELVAR_ROOT/build-windows/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qE "^SELVAR_WINDOWS_PREFIX:[A-Z]*=$prefix\$" "$cache"; then
    rm -f "$cache"
  fi
  # The build runs some of its programs (under Wine) too: in the private prefix.
  wine_prefix --unmanaged
  (
    export "${SELVAR_WINE_ENV[@]}"
    build_tree build-windows -DCMAKE_TOOLCHAIN_FILE="$SELVAR_ROOT/cmake/mingw-w64.cmake" \
      -DSELVAR_WINDOWS_PREFIX="$prefix" -DSELVAR_BENCH=OFF
  )
}
