#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then builds and runs every test twice: on the
# release build the game is played from (build/release, as ./play.sh makes it) and on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build/test). Both build with warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"
# The sanitizer build takes its content from the release build's generator (the same bytes,
# which content_same_bytes_twice checks against its own sanitized generator) and leaves out
# the benchmarks, which only the release build measures.
"$root/scripts/setup.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_WERROR=ON \
  -DORVANE_BENCH=OFF -DORVANE_MKCONTENT="$root/build/release/content/mkcontent"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"
# The readers of the game's files under the fuzzer, 20 s each, side by side on the cores.
"$root/fuzz/run.sh" 20
