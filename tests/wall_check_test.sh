#!/usr/bin/env bash
# The wall check on a scratch tree: each case is one include in a file of src/,
# and the check must refuse it (naming that file and line) or pass it; a tree
# with no source file at all fails whole.
#   wall_check_test.sh WALL_CHECK
set -u
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# verdict | file under src/ | the include line
cases=$(cat <<'EOF'
accept|world/random.cpp|#include "world/tables.h"
accept|season/season.cpp|#include "world/tables.h"
accept|season/season.cpp|#include <world/tables.h>
accept|world/random.cpp|#include <cstdio>
accept|platform/window.cpp|#include <vector>
accept|platform/window.cpp|#include "platform/gfx/dib.h"
accept|platform/sdl/sdl_backend.cpp|#include <SDL.h>
accept|platform/sdl/sdl_backend.cpp|#include "platform/sdl/sdl_backend.h"
accept|platform/headless/script.cpp|#include "platform/headless/headless.h"
accept|app/main.cpp|#include "platform/sdl/sdl_backend.h"
accept|app/main.cpp|#include "platform/headless/script.h"
accept|battle/battle.cpp|  #  include "screen/map.h"
refuse|world/random.cpp|#include "world/../season/game_end.h"
refuse|world/random.cpp|#include <world/../season/game_end.h>
refuse|platform/window.cpp|#include "platform/../world/tables.h"
refuse|world/random.cpp|#include "world/../../content/scenario.h"
refuse|world/random.cpp|#include "./world/tables.h"
refuse|world/random.cpp|#include "world/./tables.h"
refuse|world/random.cpp|#include "/usr/include/stdio.h"
refuse|world/random.cpp|#include "season/game_end.h"
refuse|world/random.cpp|#include <season/game_end.h>
refuse|commands/list.cpp|#include "battle/battle.h"
refuse|battle/battle.cpp|#include <commands/list.h>
refuse|platform/window.cpp|#include "world/tables.h"
refuse|platform/window.cpp|#include <world/tables.h>
refuse|platform/window.cpp|#include "platform/sdl/sdl_backend.h"
refuse|platform/window.h|#include <platform/headless/headless.h>
refuse|platform/gfx/dib.cpp|#include "platform/sdl/sdl_backend.h"
refuse|platform/sdl/sdl_backend.cpp|#include "platform/headless/headless.h"
refuse|app/r7app.cpp|#include "platform/sdl/sdl_backend.h"
refuse|world/random.cpp|#include <SDL.h>
refuse|platform/window.cpp|#include "SDL.h"
refuse|world/random.cpp|#include "scenario.h"
refuse|world/random.inc|#include "season/game_end.h"
EOF
)

# All cases go into one tree: a case is known by its file and line in the findings.
tree=$scratch/tree
declare -a where
declare -A lines
n=0
mkdir -p "$tree"/src/{world,season,commands,battle,app,platform/{gfx,sdl,headless}}
while IFS='|' read -r verdict file line; do
  printf '%s\n' "$line" >> "$tree/src/$file"
  lines[$file]=$((${lines[$file]:-0} + 1))
  where[n]="$tree/src/$file:${lines[$file]}:"
  n=$((n + 1))
done <<<"$cases"
out=$("$check" "$tree" 2>&1)

failed=0
i=0
while IFS='|' read -r verdict file line; do
  found=0
  [[ $out == *"${where[i]}"* ]] && found=1
  case $verdict in
    accept) [ $found -eq 0 ] || { echo "FAIL: refused in src/$file: $line"; failed=1; } ;;
    refuse) [ $found -eq 1 ] || { echo "FAIL: passed in src/$file: $line"; failed=1; } ;;
  esac
  i=$((i + 1))
done <<<"$cases"

if [ $failed -ne 0 ]; then echo "the check said:"; echo "$out"; fi

# Trees with no source file to hold to the walls: each must fail, saying so.
mkdir -p "$scratch"/empty "$scratch"/no_sources/src/world
echo 'add_library(world)' > "$scratch"/no_sources/src/CMakeLists.txt
for bare in "$scratch/missing" "$scratch/empty" "$scratch/no_sources"; do
  said=$("$check" "$bare" 2>&1) && { echo "FAIL: passed a tree with no source file: $bare ($said)"; failed=1; }
  [[ $said == *"no source file"* ]] || { echo "FAIL: no word of the missing sources for $bare: $said"; failed=1; }
  n=$((n + 1))
done

[ $failed -eq 0 ] && echo "wall check: all $n cases as expected"
exit $failed
