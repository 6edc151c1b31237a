#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release
exec "$root/build/release/orvane" "$@"
