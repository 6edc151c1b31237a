#!/usr/bin/env bash
# The generated data root is the same bytes on every run: one more run of the generator
# against the game folder the build made.
#   content_twice.sh MKCONTENT GAME_DIR
set -eu
mkcontent=$1 built=$2
[ -f "$built/.stamp" ] || { echo "content: $built has not been generated (build the content target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkcontent" "$work/again"
diff -r -x .stamp "$built" "$work/again"
echo "content: two runs, same bytes"
