#!/bin/sh
# check-structure on small trees of its own: the skin library's layers may
# include the layers below them, and an include that goes up one is refused,
# whether named by its path or by its bare name.
# Usage: skin-layers.sh CHECK_STRUCTURE
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
skin=$tree/lib/libguitheme
for layer in engine layout widgets menus table dialogs; do mkdir -p "$skin/$layer"; done
printf '#pragma once\n' > "$skin/engine/Low.h"
printf '#pragma once\n#include "lib/libguitheme/engine/Low.h"\n' > "$skin/widgets/Mid.h"
printf '#include "Mid.h"\n#include "lib/libguitheme/engine/Low.h"\n' > "$skin/widgets/Mid.cpp"
printf '#include "lib/libguitheme/widgets/Mid.h"\n' > "$skin/dialogs/Top.cpp"
"$check" "$tree" || { echo "includes down the layers were refused" >&2; exit 1; }

for include in '"lib/libguitheme/dialogs/Top.h"' '"Top.h"'; do
  printf '#pragma once\n' > "$skin/dialogs/Top.h"
  printf '#include %s\n' "$include" > "$skin/layout/Up.cpp"
  if out=$("$check" "$tree"); then
    echo "layout including $include of dialogs was accepted" >&2; exit 1
  fi
  case $out in
    *"lib/libguitheme/layout/Up.cpp:1: lib/libguitheme/layout includes $include of lib/libguitheme/dialogs, which is not below it"*) ;;
    *) echo "unexpected report: $out" >&2; exit 1 ;;
  esac
  rm "$skin/layout/Up.cpp"
done
