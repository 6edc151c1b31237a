#!/usr/bin/env bash
# The walls of the source tree:
# - SDL is included only under src/platform/sdl/, and nothing in src/platform
#   includes a header of the game;
# - the folders of src/ stand in ranks, and a folder includes only its own
#   headers and those of the folders below it:
#     platform < world < flow < ui < screen < season < commands, battle < app
#   (commands and battle side by side, neither includes the other);
# - the backends (src/platform/sdl/, src/platform/headless/) are included only
#   from inside themselves and from src/app/main.cpp, which chooses one at
#   start-up: the window kit's core and the game reach them through the kit;
# - the game includes nothing of the content generator: every quoted include in
#   src/ names a folder of src/;
# - no include climbs or side-steps: a path with an empty, "." or ".."
#   component ("platform//sdl/x.h", "./world/x.h"), or an absolute one, is
#   refused (the include folders are links into the real tree, so
#   "world/../season/x.h" would reach any folder, and a path spelt two ways
#   slips past the rules that read it).
# Both forms of include are read: <world/x.h> is held to the ranks as "world/x.h"
# is; any other <...> is a system header.
# A tree with no source file under src/ (a wrong path, an empty checkout) is
# refused: there is nothing the walls could be said to hold for. So is a run
# without the check's own tools (find, grep, awk) or one that read no include
# at all: a check that read nothing has checked nothing. Exit status: 0 clean,
# 1 a wall broken, 2 nothing checked.
set -u
root=${1:-}
for tool in find grep awk; do
  if ! command -v "$tool" > /dev/null; then
    echo "walls: no $tool on the PATH: nothing checked"
    exit 2
  fi
done
if [ -z "$(find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) -print -quit 2>/dev/null)" ]; then
  echo "walls: no source file (*.cpp, *.h) under '$root/src': nothing to check"
  exit 2
fi
bad=0
# grep answers 0 (lines found), 1 (none) or 2 (it could not read): only the last stops the check.
read_failed() {
  echo "walls: grep could not read the tree under '$root': nothing checked"
  exit 2
}
folders=()
for d in src content tests bench; do [ -d "$root/$d" ] && folders+=("$root/$d"); done
sdl=$(grep -rnI --include='*.cpp' --include='*.h' -E '#\s*include\s*[<"]SDL' "${folders[@]}")
[ $? -le 1 ] || read_failed
while IFS= read -r hit; do
  [ -n "$hit" ] && { echo "SDL outside src/platform/sdl: $hit"; bad=1; }
done < <(printf '%s\n' "$sdl" | grep -v "^$root/src/platform/sdl/")

# One pass of awk over every include of every file of src/: file, line, included path.
# Its last line counts the includes it read.
includes=$(grep -rnI --exclude=CMakeLists.txt -E '^\s*#\s*include\s*[<"]' "$root/src")
[ $? -le 1 ] || read_failed
findings=$(printf '%s\n' "$includes" | awk -v root="$root/src/" '
    BEGIN {
      n = split("platform world flow ui screen season commands battle app", f, " ")
      split("0 1 2 3 4 5 6 6 7", r, " ")
      for (i = 1; i <= n; i++) rank[f[i]] = r[i] + 0
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      rel = substr(file, length(root) + 1)
      from = rel; sub(/\/.*/, "", from)
      inc = $0; sub(/^[^:]*:[^:]*:[ \t]*#[ \t]*include[ \t]*/, "", inc)
      quoted = substr(inc, 1, 1) == "\""
      inc = substr(inc, 2)
      if (quoted) sub(/".*/, "", inc); else sub(/>.*/, "", inc)
      to = inc; sub(/\/.*/, "", to)
      if (inc ~ /^\// || ("/" inc "/") ~ /\/(\.\.?)?\//)
        print "include by a climbing, doubled or absolute path: " $0
      else if (!(to in rank)) {
        if (quoted) print "include of no folder of src/ (the content generator'"'"'s, or a relative path): " $0
      } else if (!(from in rank))
        print "file outside the ranked folders: " $0
      else if (from == "platform" && to != "platform")
        print "game header in src/platform: " $0
      else if (to != from && rank[to] >= rank[from])
        print "upward include (" from " may not include " to "): " $0
      else if (inc ~ /^platform\/(sdl|headless)\//) {
        backend = inc; sub(/^platform\//, "", backend); sub(/\/.*/, "", backend)
        if (rel !~ ("^platform/" backend "/") && rel != "app/main.cpp")
          print "backend header outside its backend and src/app/main.cpp (the start-up chooses the backend): " $0
      }
    }
    END { print "includes read:", NR }')
[ $? -eq 0 ] || { echo "walls: awk failed on the includes: nothing checked"; exit 2; }
count=${findings##*$'\n'}
findings=${findings%"$count"}
count=${count#includes read: }
if [ -z "$includes" ] || ! [ "$count" -gt 0 ] 2>/dev/null; then
  echo "walls: no include read under '$root/src': nothing checked"
  exit 2
fi
while IFS= read -r finding; do
  [ -n "$finding" ] && { echo "$finding"; bad=1; }
done <<<"$findings"

[ $bad -eq 0 ] && echo "walls: clean ($count includes read)"
exit $bad
