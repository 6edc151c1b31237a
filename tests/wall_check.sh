#!/usr/bin/env bash
# The walls of the source tree:
# - SDL is included only under src/platform/sdl/, and nothing in src/platform
#   includes a header of the game;
# - the folders of src/ stand in ranks, and a folder includes only its own
#   headers and those of the folders below it:
#     platform < world < flow < ui < screen < season < commands, battle < app
#   (commands and battle side by side, neither includes the other);
# - the game includes nothing of the content generator: every quoted include in
#   src/ names a folder of src/.
set -u
root=$1
bad=0
while IFS= read -r hit; do
  echo "SDL outside src/platform/sdl: $hit"; bad=1
done < <(grep -rn --include='*.cpp' --include='*.h' -E '#\s*include\s*[<"]SDL' "$root/src" "$root/content" "$root/tests" "$root/bench" 2>/dev/null | grep -v "^$root/src/platform/sdl/")
while IFS= read -r hit; do
  echo "game header in src/platform: $hit"; bad=1
done < <(grep -rn --include='*.cpp' --include='*.h' -E '#\s*include\s*"(app|flow|world|ui|screen|season|commands|battle)/' "$root/src/platform" 2>/dev/null)

# One pass of awk over every quoted include of src/: file, line, included path.
while IFS= read -r finding; do
  echo "$finding"; bad=1
done < <(grep -rn --include='*.cpp' --include='*.h' -E '^\s*#\s*include\s*"' "$root/src" 2>/dev/null |
  awk -v root="$root/src/" '
    BEGIN {
      n = split("platform world flow ui screen season commands battle app", f, " ")
      split("0 1 2 3 4 5 6 6 7", r, " ")
      for (i = 1; i <= n; i++) rank[f[i]] = r[i] + 0
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      from = substr(file, length(root) + 1); sub(/\/.*/, "", from)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      to = inc; sub(/\/.*/, "", to)
      if (to == inc || !(to in rank))
        print "include of no folder of src/ (the content generator'"'"'s, or a relative path): " $0
      else if (!(from in rank))
        print "file outside the ranked folders: " $0
      else if (to != from && rank[to] >= rank[from])
        print "upward include (" from " may not include " to "): " $0
    }')

[ $bad -eq 0 ] && echo "walls: clean"
exit $bad
