#!/usr/bin/env bash
# The platform wall: SDL is included only under src/platform/sdl/, and nothing in
# src/platform includes a header of the game.
set -u
root=$1
bad=0
while IFS= read -r hit; do
  echo "SDL outside src/platform/sdl: $hit"; bad=1
done < <(grep -rn --include='*.cpp' --include='*.h' -E '#\s*include\s*[<"]SDL' "$root/src" "$root/content" "$root/tests" "$root/bench" 2>/dev/null | grep -v "^$root/src/platform/sdl/")
while IFS= read -r hit; do
  echo "game header in src/platform: $hit"; bad=1
done < <(grep -rn --include='*.cpp' --include='*.h' -E '#\s*include\s*"(app|flow|world|ui|screen|season|commands|battle)/' "$root/src/platform" 2>/dev/null)
[ $bad -eq 0 ] && echo "platform wall: clean"
exit $bad
