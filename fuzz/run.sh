#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run.sh [SECONDS]   (default 20 a target; the newer, smaller readers get half)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build="$root/build/fuzz"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi
CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
half=$(( (seconds + 1) / 2 ))
# The slot target starts from a slot the game itself saved.
"$root/fuzz/slot_seed.sh" "$build/corpus/slot/saved_game"
for reader in tables sysdat system title syscfg kanime bmp sound script help ending slot; do
  corpus="$build/corpus/$reader"
  mkdir -p "$corpus"
  time=$seconds max_len=40000
  case $reader in
    bmp|sound|script|help|ending) time=$half ;;
    slot) max_len=120000 ;;  # a whole folder: the tables alone are 84 KB
  esac
  echo "fuzz: $reader for ${time}s"
  "$build/fuzz_$reader" -max_total_time="$time" -max_len="$max_len" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" "$root/fuzz/seeds/$reader" 2>"$build/$reader.log" || {
    tail -40 "$build/$reader.log" >&2
    echo "fuzz: $reader found a fault" >&2
    exit 1
  }
done
echo "fuzz: no faults found"
