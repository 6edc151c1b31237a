#!/usr/bin/env bash
# The wall check on scratch trees: each case is one file of src/ holding one
# include, and the check must refuse it (naming that file) or pass it.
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

failed=0
n=0
while IFS='|' read -r verdict file line; do
  n=$((n + 1))
  tree=$scratch/$n
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '// case %d\n%s\n' "$n" "$line" > "$tree/src/$file"
  out=$("$check" "$tree" 2>&1)
  rc=$?
  case $verdict in
    accept)
      if [ $rc -ne 0 ]; then echo "FAIL: refused in src/$file: $line"; echo "$out"; failed=1; fi ;;
    refuse)
      if [ $rc -eq 0 ] || ! grep -q "src/$file:2:" <<<"$out"; then
        echo "FAIL: passed in src/$file: $line"; echo "$out"; failed=1
      fi ;;
  esac
done <<<"$cases"

[ $failed -eq 0 ] && echo "wall check: all $n cases as expected"
exit $failed
