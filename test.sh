#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with the sanitizers and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
# The readers of the game's files under the fuzzer, 20 s each.
"$root/fuzz/run.sh" 20
