#!/usr/bin/env bash
# Walks the installer's wizard by itself on the current X display, as a user
# would (keys and clicks through xdotool), and saves a screenshot of every
# page it passes. Every step waits on something the window shows, with a
# time limit, never on a guessed delay.
#
# Usage:
#   walk.sh install SHOP SHOTS          fresh installation: types SHOP, Suivant,
#                                       Suivant, accepts the licence, Suivant,
#                                       waits for the result, Fermer
#   walk.sh update FOLDER SHOP SHOTS    update of FOLDER with the major choice
#                                       allowed and taken
# The installer is $SELVAR_PROGRAM. Screenshots go to SHOTS as
# 1-magasin.png ... 5-resultat.png (full colour; the caller reduces them).
# Exit status 0 when the wizard reached its result page through the download
# and the program ended with status 0 after "Fermer".
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:-}
case $mode in
  install) (($# == 3)) || { sed -n '7,16p' "$0" >&2; exit 2; }; shop=$2; shots=$3; args=() ;;
  update) (($# == 4)) || { sed -n '7,16p' "$0" >&2; exit 2; }; shop=$3; shots=$4; args=("$2" "$3" 1) ;;
  *) sed -n '7,16p' "$0" >&2; exit 2 ;;
esac
program=${SELVAR_PROGRAM:?set SELVAR_PROGRAM to the installer}
mkdir -p "$shots"
scratch=$(mktemp -d /tmp/selvar-walk-XXXXXX)
pid=
win=

finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

say() { printf '  %s\n' "$*"; }
fail() {
  printf 'walk: %s\n' "$*" >&2
  [ -z "$win" ] || { capture "$scratch/failure.xwd" && convert "xwd:$scratch/failure.xwd" "$shots/echec.png"; } 2>/dev/null || true
  exit 1
}

widgets() { /usr/bin/python3 "$here/xwidgets.py" "$win" "$@"; }

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((${EPOCHREALTIME//[!0-9]/} + limit * 1000000))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || fail "the installer ended while waiting for $what"
    ((${EPOCHREALTIME//[!0-9]/} < end)) || fail "timed out after ${limit}s waiting for $what"
    sleep 0.1
  done
}

page_is() { [ "$(widgets page)" = "$1" ]; }

capture() { xwd -silent -id "$win" >"$1"; }
# Fails, quietly, when the widget is not shown.
capture_widget() { xwd -silent -id "$(widgets id "$1")" >"$2" 2>/dev/null; }

# Two captures in a row that agree: the window has finished painting.
settled() {
  capture "$scratch/a.xwd"
  sleep 0.1
  capture "$scratch/b.xwd"
  cmp -s "$scratch/a.xwd" "$scratch/b.xwd"
}

# shot NAME: the settled window, saved as SHOTS/NAME.png.
shot() {
  wait_for 10 "the window to settle" settled
  convert "xwd:$scratch/b.xwd" "$shots/$1.png"
  say "screenshot $1.png"
}

# Share of a widget's pixels darker than mid-grey (text drawn in it).
dark_share() {
  capture_widget "$1" "$scratch/w.xwd"
  LC_ALL=C convert "xwd:$scratch/w.xwd" -colorspace Gray -threshold 50% -format '%[fx:1-mean]' info:
}
has_text() { LC_ALL=C awk -v s="$(dark_share "$1")" 'BEGIN { exit !(s > 0.02) }'; }

# The widget looks different from its capture in FILE.
widget_changed() {
  capture_widget "$1" "$scratch/w.xwd"
  ! cmp -s "$scratch/w.xwd" "$2"
}

# Share of the progress bar filled in the window capture FILE, from the
# toolkit's default bar colour.
bar_colour='rgb(0,0,255)'
bar_share() {
  LC_ALL=C convert "xwd:$1" -crop "$bar_rect" +repage -fill white +opaque "$bar_colour" \
    -fill black -opaque "$bar_colour" -format '%[fx:1-mean]' info:
}

# The progress page caught while the package downloads, its bar part-way:
# about half-way if the polls allow, else any partial bar seen.
progress_caught() {
  page_is 3 || return 0  # gone past it: keep what was seen
  capture "$scratch/now.xwd"
  local share
  share=$(bar_share "$scratch/now.xwd")
  if LC_ALL=C awk -v s="$share" 'BEGIN { exit !(s > 0.02 && s < 0.95) }'; then
    cp "$scratch/now.xwd" "$scratch/progress.xwd"
  fi
  LC_ALL=C awk -v s="$share" 'BEGIN { exit !(s > 0.3 && s < 0.85) }'
}

click() {
  local point
  point=$(widgets point "$1")
  # shellcheck disable=SC2086 # "X Y"
  xdotool mousemove --window "$win" $point click 1
}

ended() { ! kill -0 "$pid" 2>/dev/null; }

"$program" "${args[@]}" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Installer$' | head -n 1) || true
[ -n "$win" ] || fail "no window titled Installer appeared"
wait_for 10 "the shop page" page_is 0
xdotool windowfocus --sync "$win"

if [ "$mode" = install ]; then
  click shop
  xdotool type --delay 30 "$shop"
  wait_for 10 "the shop name in its field" has_text shop
fi
shot 1-magasin
click next
wait_for 30 "the version page" eval 'page=$(widgets page); [ "$page" = 1 ] || [ "$page" = 4 ]'
if page_is 4; then
  shot 5-resultat
  fail "the server did not know the shop '$shop'"
fi

if [ "$mode" = update ]; then
  capture_widget warning "$scratch/warning.xwd"
  click major
  wait_for 10 "the major update's warning" widget_changed warning "$scratch/warning.xwd"
fi
shot 2-version
click next

wait_for 30 "the licence page" page_is 2
capture_widget accept "$scratch/accept.xwd"
click accept
wait_for 10 "the licence accepted" widget_changed accept "$scratch/accept.xwd"
shot 3-licence
rm -f "$scratch/progress.xwd"
click next

wait_for 30 "the progress page" eval 'page=$(widgets page); [ "$page" = 3 ] || [ "$page" = 4 ]'
page_is 4 && fail "the folder could not be created or the download failed at once"
bar_rect=$(widgets rect bar)
wait_for 60 "the download part-way" progress_caught
if [ -f "$scratch/progress.xwd" ]; then
  convert "xwd:$scratch/progress.xwd" "$shots/4-telechargement.png"
  say "screenshot 4-telechargement.png"
else
  say "the download ended before its progress could be caught"
fi

wait_for 120 "the result page" page_is 4
shot 5-resultat
click next
wait_for 10 "the installer to end after Fermer" ended
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the installer ended with status $status"
