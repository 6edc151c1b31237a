#!/usr/bin/env bash
# The generated data root is the same bytes on every run.
set -eu
mkcontent=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkcontent" "$work/one"
"$mkcontent" "$work/two"
diff -r "$work/one" "$work/two"
echo "content: two runs, same bytes"
