#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game and its content (no test
# suite, no benchmark: ./test.sh builds those) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/release" --target orvane --target content -DCMAKE_BUILD_TYPE=Release
exec "$root/build/release/orvane" "$@"
