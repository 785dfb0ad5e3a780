#!/bin/sh
# Every page of the widget gallery is built, shown and saved as a picture of
# the window's size; an unknown page name is refused.
# Usage: pages.sh GALLERY OUTPUT_DIR
set -eu
gallery=$1 out=$2
mkdir -p "$out"
pages=$("$gallery" --list)
[ -n "$pages" ] || { echo "no page listed" >&2; exit 1; }
for page in $pages; do
  rm -f "$out/$page.png"
  "$gallery" --page "$page" --screenshot "$out/$page.png"
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$out/$page.png")
  [ "$size" = 1060x600 ] || { echo "page $page: screenshot of $size" >&2; exit 1; }
done
if "$gallery" --page no-such-page --screenshot "$out/none.png" 2>/dev/null; then
  echo "an unknown page was accepted" >&2; exit 1
fi
[ ! -e "$out/none.png" ]
