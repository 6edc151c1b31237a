#!/usr/bin/env bash
# Random-input runs of the real game: each seed's script (monkey_script) plays a
# new game with random clicks, right clicks, control presses and keys, then saves
# through the menu and opens the save again. A run fails on a crash, a sanitizer
# report, a hang (no end within the time limit), a failed script step (a loop
# nobody can end, a game that never comes back to a saveable turn) or a save
# that was not written or not opened.
#
#   tests/monkey/run.sh [--build DIR] [--seeds "S1 S2 ..."] [--minutes M] [--first S]
#                       [--steps N] [--timeout SECONDS] [--keep DIR]
#
# --seeds runs those seeds once (the fixed seeds of the test suite). --minutes
# runs fresh seeds from --first (default: from the clock) on until M minutes
# have passed. Every failing seed is printed with its reason, and its folder
# (script, standard error, window lists) is kept under --keep (default /tmp).
# The last line sums up: runs, commands, failures, failing seeds. Exit status 1
# when a run failed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../../build/release"
seeds=""
minutes=""
first=""
steps=200
limit=""
keep="${TMPDIR:-/tmp}"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "run.sh: no build folder" >&2; exit 2; }
game="$build/orvane"
gen="$build/tests/monkey_script"
for f in "$game" "$gen"; do
  [ -x "$f" ] || { echo "run.sh: $f is not built" >&2; exit 2; }
done
if [ -z "$limit" ]; then
  # A sanitizer build runs several times slower than the release one.
  if grep -q 'ORVANE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then limit=600; else limit=180; fi
fi

runs=0 commands=0 failed=0 quits=0
failing=""

# One run of a seed; prints its line and counts it.
run_seed() {
  local seed=$1
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane_monkey_${seed}_XXXX")
  "$gen" "$seed" "$steps" > "$dir/monkey.script"
  local n
  n=$(grep -cv '^#' "$dir/monkey.script")
  local start=$SECONDS
  (cd "$dir" && timeout -k 10 "$limit" "$game" --headless --script monkey.script --user "$dir/user" \
      --seed $((seed % 65536)) 2> "$dir/stderr.txt")
  local code=$?
  local took=$((SECONDS - start))
  local why=""
  if [ $code -eq 124 ] || [ $code -eq 137 ]; then
    why="hang: no end within ${limit} s"
  elif grep -qE 'Sanitizer|runtime error:|double free|corrupted|free\(\)' "$dir/stderr.txt"; then
    why="sanitizer or allocator report: $(grep -m1 -E 'Sanitizer|runtime error:|double free|corrupted|free\(\)' "$dir/stderr.txt")"
  elif [ $code -ge 128 ]; then
    why="crash: signal $((code - 128))"
  elif [ $code -ne 0 ]; then
    why="exit $code: $(tail -n 1 "$dir/stderr.txt")"
  elif [ ! -f "$dir/before-save.txt" ]; then
    why="quit: the game ended before the save"
  elif [ ! -f "$dir/after-load.txt" ]; then
    why="the script ended before the load"
  elif [ ! "$dir/user/D7/SYSTEM.BIN" -nt "$dir/before-save.txt" ]; then
    why="the save into the eighth slot was not written"
  fi
  runs=$((runs + 1))
  commands=$((commands + n))
  if [ -z "$why" ]; then
    echo "seed $seed: ok ($n commands, ${took} s)"
    rm -rf "$dir"
  elif [[ "$why" == quit:* ]] && [ -n "$minutes" ]; then
    # In the long runs a game the monkey ended through a menu counts apart.
    quits=$((quits + 1))
    echo "seed $seed: $why (${took} s)"
    rm -rf "$dir"
  else
    failed=$((failed + 1))
    failing="$failing $seed"
    local kept="$keep/orvane_monkey_seed_$seed"
    mkdir -p "$keep"
    rm -rf "$kept"
    mv "$dir" "$kept"
    echo "seed $seed: FAILED: $why (${took} s; kept in $kept)"
  fi
}

if [ -n "$minutes" ]; then
  seed=${first:-$(( $(date +%s) % 1000000 ))}
  end=$((SECONDS + minutes * 60))
  while [ $SECONDS -lt $end ]; do
    run_seed "$seed"
    seed=$((seed + 1))
  done
else
  for seed in ${seeds:-1 2 3 4 5 6 7}; do run_seed "$seed"; done
fi
echo "monkey: $runs runs, $commands commands, $failed failed, $quits ended through the menu; failing seeds:${failing:- none}"
[ $failed -eq 0 ]
