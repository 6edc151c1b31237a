#!/usr/bin/env bash
# Random-input runs of the real game: each seed's script (monkey_script) plays a
# new game with random clicks, right clicks, control presses and keys, then saves
# through the menu and opens the save again. A run fails on a crash, a sanitizer
# report, a hang (no end within the time limit), a failed script step (a loop
# nobody can end, a game that never comes back to a saveable turn) or a save
# that was not written or not opened. A run the monkey ended by a quit it
# confirmed passes when the game exited 0 and every save it made (the slots and
# the automatic saves of the phases) loads: each is opened, from the start
# dialog, by a run of its own, and played on to the player's turn. A quit is
# confirmed when the game ended (status 0) on the line of the monkey's 決定, just
# after the window list quit-yes.txt that shows the quit question: a question
# answered 中止, one that never came or a 決定 that did not end the game is no quit.
#
#   tests/monkey/run.sh [--build DIR] [--seeds "S1 S2 ..."] [--minutes M] [--first S]
#                       [--steps N] [--timeout SECONDS] [--keep DIR] [--quit] [--gen COMMAND]
#
# --quit: every run must end through a quit the monkey confirmed (a seed kept for its quit).
# --gen: the command that writes a seed's script (called with SEED and STEPS) in place of
# the build's monkey_script: the runner's own test gives it runs of known ends
# ("monkey_script --quit-row").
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
must_quit=""
gen_command=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --quit) must_quit=1; shift ;;
    --gen) gen_command=$2; shift 2 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "run.sh: no build folder" >&2; exit 2; }
game="$build/orvane"
gen="$build/tests/monkey_script"
for f in "$game" "$gen"; do
  [ -x "$f" ] || { echo "run.sh: $f is not built" >&2; exit 2; }
done
# The script writer: the build's monkey_script, or the command given.
if [ -n "$gen_command" ]; then read -r -a write_script <<< "$gen_command"; else write_script=("$gen"); fi
if [ -z "$limit" ]; then
  # A sanitizer build runs several times slower than the release one.
  if grep -q 'ORVANE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then limit=600; else limit=180; fi
fi

runs=0 commands=0 failed=0 quits=0 ends=0
failing=""

# The first line of a sanitizer's or the allocator's report in a standard error file, if any.
report_in() {
  grep -m1 -E 'Sanitizer|runtime error:|double free|corrupted|free\(\)' "$1"
}

# The quit question as a window list line shows it (a shown McSelectYN whose text it is).
quit_question='^0 McSelectYN 0 "ゲームを終了してもよろしいですか？" .* 1 [01]$'

# The line the game ended on in a run's standard error (empty when it ended otherwise).
ended_on() {
  sed -n 's/.*: the game ended on line \([0-9]*\): .*/\1/p' "$1" | tail -n 1
}

# Whether the run in dir ended through a quit the monkey confirmed: the game ended on
# the line of its 決定, the one after the window list quit-yes.txt, which shows the
# quit question.
confirmed_quit() {
  local dir=$1 line
  line=$(ended_on "$dir/stderr.txt")
  [ -n "$line" ] && [ "$line" -gt 1 ] || return 1
  [ "$(sed -n "$((line - 1))p" "$dir/monkey.script")" = "windows quit-yes.txt" ] || return 1
  grep -qE "$quit_question" "$dir/quit-yes.txt" 2>/dev/null
}

# Opens every save a run made, each as the eighth slot of a save folder of its
# own, from the start dialog, and plays on to the player's turn. Sets loaded
# (how many loaded) and unloaded (the first that did not, with its reason;
# empty when all did).
check_saves() {
  local dir=$1 f name
  loaded=0 unloaded=""
  for f in "$dir"/user/D[0-7] "$dir"/user/DP[2-4]; do
    [ -f "$f/SYSTEM.BIN" ] || continue
    name=$(basename "$f")
    local load="$dir/load-$name"
    mkdir -p "$load/user"
    cp -a "$f" "$load/user/D7"
    {
      printf 'boxes input\nrun\npress StartDlg 102\nrun\nawait 保存シナリオ\npress 保存シナリオ 108\nrun\n'
      "$gen" --closers
      printf 'unwind 55532\nwindows loaded.txt\nquit\n'
    } > "$load/load.script"
    (cd "$load" && timeout -k 10 "$limit" "$game" --headless --script load.script --user "$load/user" \
        --seed 1 2> "$load/stderr.txt")
    local code=$?
    if [ $code -ne 0 ] || [ ! -f "$load/loaded.txt" ] || [ -n "$(report_in "$load/stderr.txt")" ]; then
      unloaded="the save $name does not load (exit $code: $(tail -n 1 "$load/stderr.txt"))"
      return
    fi
    loaded=$((loaded + 1))
  done
}

# One run of a seed; prints its line and counts it.
run_seed() {
  local seed=$1
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane_monkey_${seed}_XXXX")
  "${write_script[@]}" "$seed" "$steps" > "$dir/monkey.script" || { echo "run.sh: no script for seed $seed" >&2; rm -rf "$dir"; exit 2; }
  local n
  n=$(grep -cv '^#' "$dir/monkey.script")
  local start=$SECONDS
  (cd "$dir" && timeout -k 10 "$limit" "$game" --headless --script monkey.script --user "$dir/user" \
      --seed $((seed % 65536)) 2> "$dir/stderr.txt")
  local code=$?
  local took=$((SECONDS - start))
  local why="" ended=""
  if [ $code -eq 124 ] || [ $code -eq 137 ]; then
    why="hang: no end within ${limit} s"
  elif [ -n "$(report_in "$dir/stderr.txt")" ]; then
    why="sanitizer or allocator report: $(report_in "$dir/stderr.txt")"
  elif [ $code -ge 128 ]; then
    why="crash: signal $((code - 128))"
  elif [ $code -ne 0 ]; then
    why="exit $code: $(tail -n 1 "$dir/stderr.txt")"
  elif confirmed_quit "$dir"; then
    check_saves "$dir"
    why=$unloaded
    ended="ended through its quit on line $(ended_on "$dir/stderr.txt"), $loaded saves loaded"
  elif [ ! -f "$dir/before-save.txt" ]; then
    why="ended: the game ended before the save, by no quit of the monkey's ($(tail -n 1 "$dir/stderr.txt"))"
  elif [ ! -f "$dir/after-load.txt" ]; then
    why="the script ended before the load"
  elif [ ! "$dir/user/D7/SYSTEM.BIN" -nt "$dir/before-save.txt" ]; then
    why="the save into the eighth slot was not written"
  fi
  if [ -z "$why" ] && [ -n "$must_quit" ] && [ -z "$ended" ]; then
    why="the run did not end through a quit the monkey confirmed"
  fi
  runs=$((runs + 1))
  commands=$((commands + n))
  if [ -z "$why" ]; then
    [ -z "$ended" ] || quits=$((quits + 1))
    echo "seed $seed: ok (${ended:+$ended, }$n commands, ${took} s)"
    rm -rf "$dir"
  elif [[ "$why" == ended:* ]] && [ -n "$minutes" ]; then
    # In the long runs a game that came to its own end counts apart.
    ends=$((ends + 1))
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
echo "monkey: $runs runs, $commands commands, $failed failed, $quits ended through a quit, $ends came to their own end; failing seeds:${failing:- none}"
[ $failed -eq 0 ]
