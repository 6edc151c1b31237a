#!/usr/bin/env bash
# The wall check on scratch trees, a case for each of its outcomes: a tree of
# every accepted include is clean (exit 0); each refused include, added alone to
# that tree, breaks a wall (exit 1, naming its file and line); a tree with no
# source file, one with no include, a run without one of the check's tools and
# one where grep could not read the whole tree have checked nothing (exit 2).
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
refuse|world/random.cpp|#include <./world/tables.h>
refuse|world/random.cpp|#include "world/./tables.h"
refuse|commands/list.cpp|#include "platform//headless/headless.h"
refuse|world/random.cpp|#include "world//tables.h"
refuse|world/random.cpp|#include <world//tables.h>
refuse|world/random.cpp|#include "world/tables.h/"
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
fail() { echo "FAIL: $*"; failed=1; }

# A tree of the accepted includes, each file of them in place; `plant` adds one line.
mkdir -p "$scratch/clean"
while IFS='|' read -r verdict file line; do
  [ "$verdict" = accept ] || continue
  mkdir -p "$(dirname "$scratch/clean/src/$file")"
  printf '%s\n' "$line" >> "$scratch/clean/src/$file"
done <<<"$cases"
plant() {  # TREE FILE LINE: the clean tree with the line added to the file; prints where it stands
  rm -rf "$1"
  cp -r "$scratch/clean" "$1"
  mkdir -p "$(dirname "$1/src/$2")"
  printf '%s\n' "$3" >> "$1/src/$2"
  echo "$1/src/$2:$(wc -l < "$1/src/$2"):"
}

said=$("$check" "$scratch/clean" 2>&1)
code=$?
n=$((n + 1))
[ $code -eq 0 ] && [[ $said == *"walls: clean"* ]] || fail "the tree of accepted includes (exit $code): $said"

while IFS='|' read -r verdict file line; do
  [ "$verdict" = refuse ] || continue
  at=$(plant "$scratch/tree" "$file" "$line")
  said=$("$check" "$scratch/tree" 2>&1)
  code=$?
  n=$((n + 1))
  [ $code -eq 1 ] && [[ $said == *"$at"* ]] && [[ $said != *"walls: clean"* ]] ||
    fail "src/$file: $line (exit $code): $said"
done <<<"$cases"

# Runs that check nothing: each must fail with status 2, saying why.
nothing() {  # WHAT SAID-PART TREE [PATH]
  local what=$1 part=$2 tree=$3 said code
  said=$(PATH=${4:-$PATH} "$check" "$tree" 2>&1)
  code=$?
  n=$((n + 1))
  [ $code -eq 2 ] && [[ $said == *"$part"* ]] && [[ $said != *"walls: clean"* ]] ||
    fail "$what (exit $code): $said"
}
mkdir -p "$scratch"/empty "$scratch"/no_sources/src/world
echo 'add_library(world)' > "$scratch"/no_sources/src/CMakeLists.txt
for bare in "$scratch/missing" "$scratch/empty" "$scratch/no_sources"; do
  nothing "a tree with no source file: $bare" "no source file" "$bare"
done
mkdir -p "$scratch"/no_includes/src/world
printf 'int x;\n// #include "season/game_end.h"\n' > "$scratch"/no_includes/src/world/random.cpp
nothing "a tree with no include" "no include read" "$scratch/no_includes"
# Without one of its tools, on a tree with an upward include: a PATH of links to the
# shell and the other tools only.
plant "$scratch/tree" world/random.cpp '#include "season/game_end.h"' > /dev/null
for missing in find grep awk; do
  bin=$scratch/bin_without_$missing
  mkdir -p "$bin"
  for tool in bash find grep awk; do
    [ "$tool" = "$missing" ] || ln -s "$(command -v "$tool")" "$bin/$tool"
  done
  nothing "no $missing on the PATH" "no $missing on the PATH" "$scratch/tree" "$bin"
done

# grep that cannot read all of the tree (a file it may not open, a disk error): it prints
# what it could read and answers 2. As root every file can be read, so a grep on the PATH
# plays that part: on the check's first or its second reading of the tree (-r) it reads a
# path that is not there besides. The tree is the clean one, which a check that took the
# partial reading for the whole would pass. A user other than root also has a source
# folder the check may not read.
real_grep=$(command -v grep)
for reading in 1 2; do
  bin=$scratch/bin_failing_read_$reading
  mkdir -p "$bin"
  for tool in bash find awk; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  cat > "$bin/grep" <<EOF
#!$(command -v bash)
for arg; do
  if [[ \$arg == -r* ]]; then
    count=0
    [ -f "$bin/readings" ] && read -r count < "$bin/readings"
    echo \$((count + 1)) > "$bin/readings"
    [ \$((count + 1)) -eq $reading ] && exec "$real_grep" "\$@" "$scratch/unreadable"
    break
  fi
done
exec "$real_grep" "\$@"
EOF
  chmod +x "$bin/grep"
  nothing "grep failing on the tree at its reading $reading" "grep could not read the tree" "$scratch/clean" "$bin"
  got=0
  [ -f "$bin/readings" ] && read -r got < "$bin/readings"
  [ "$got" -ge $reading ] || fail "grep failing on the tree at its reading $reading: the check read it $got times"
done
if [ "$(id -u)" -ne 0 ]; then
  plant "$scratch/tree" world/random.cpp '#include "world/tables.h"' > /dev/null
  chmod 000 "$scratch/tree/src/world"
  nothing "a source folder grep may not read" "grep could not read the tree" "$scratch/tree"
  chmod 755 "$scratch/tree/src/world"
fi

[ $failed -eq 0 ] && echo "wall check: all $n cases as expected"
exit $failed
