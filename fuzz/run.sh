#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, as many side by side
# as there are cores.
#   fuzz/run.sh [SECONDS]   (default 20 a target; the newer, smaller readers get half)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build="$root/build/fuzz"
cores=$(nproc 2>/dev/null || echo 2)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (apt-get install clang)" >&2
  exit 1
fi
CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$cores" >/dev/null
half=$(( (seconds + 1) / 2 ))
# The slot target starts from a slot the game itself saved.
"$root/fuzz/slot_seed.sh" "$build/corpus/slot/saved_game"

# One reader under the fuzzer; its log is shown when it finds a fault.
fuzz_one() {
  local reader=$1 time=$seconds max_len=40000
  case $reader in
    bmp|sound|script|help|ending) time=$half ;;
    slot) max_len=120000 ;;  # a whole folder: the tables alone are 84 KB
  esac
  local corpus="$build/corpus/$reader"
  mkdir -p "$corpus"
  echo "fuzz: $reader for ${time}s"
  "$build/fuzz_$reader" -max_total_time="$time" -max_len="$max_len" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" "$root/fuzz/seeds/$reader" 2>"$build/$reader.log" || {
    tail -40 "$build/$reader.log" >&2
    echo "fuzz: $reader found a fault" >&2
    return 1
  }
}

# The full-time readers first, so that the half-time ones fill the cores at the end.
running=0 failed=0
for reader in tables sysdat system title syscfg kanime slot bmp sound script help ending; do
  if [ "$running" -ge "$cores" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$reader" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz: no faults found"
