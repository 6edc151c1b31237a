#!/usr/bin/env bash
# Installs what is missing, then configures and builds one build folder: everything, or
# only the targets named.
#   scripts/setup.sh BUILD_DIR [--target NAME]... [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
targets=()
while [ $# -gt 0 ] && [ "$1" = --target ]; do
  targets+=(--target "$2"); shift 2
done
missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$root/packages.txt"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" "$@"
cmake --build "$build" -j "$jobs" "${targets[@]}"
