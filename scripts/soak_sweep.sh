#!/usr/bin/env bash
# Plays every scenario from each new-game seed FIRST..LAST for YEARS years (50
# unless given) through bench/soak, several seeds at once, and prints one
# summary line per seed, then every finding with its seed and a total.
# Exits 1 when anything was found (or a run failed), 2 on bad arguments.
#
#   scripts/soak_sweep.sh [-j JOBS] [--soak PATH] FIRST LAST [YEARS]
#
# JOBS defaults to the number of cores; PATH to build/release/bench/soak.
set -euo pipefail

usage() {
  echo "usage: scripts/soak_sweep.sh [-j JOBS] [--soak PATH] FIRST LAST [YEARS]" >&2
  exit 2
}

here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
soak=$here/build/release/bench/soak
while [ $# -gt 0 ]; do
  case $1 in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --soak) [ $# -ge 2 ] || usage; soak=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] && [ $# -le 3 ] || usage
first=$1 last=$2 years=${3:-50}
for n in "$jobs" "$first" "$last" "$years"; do
  [[ $n =~ ^[0-9]+$ ]] || usage
done
[ "$jobs" -ge 1 ] && [ "$first" -le "$last" ] && [ "$last" -le 65535 ] || usage
[ -x "$soak" ] || { echo "soak_sweep: no soak program at $soak (build the release build first)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One seed: the soak's table and findings into its own file, then a line with
# its status and the sums of the seven table rows (games, seasons, saves
# checked, findings), which is printed too.
run_one() {
  local seed=$1 rc=0
  "$SOAK" "$YEARS" "$seed" >"$OUT/$seed.txt" 2>&1 || rc=$?
  awk -v rc="$rc" '$1 ~ /^D[A-G]$/ && $3 ~ /^[0-9]+$/ && NF >= 10 { g++; s += $2; v += $(NF-2); n += $(NF-1) }
                   END { print "sum", rc, g+0, s+0, v+0, n+0 }' "$OUT/$seed.txt" >>"$OUT/$seed.txt"
  tail -n 1 "$OUT/$seed.txt" | awk -v seed="$seed" '{ printf "seed %5d: %d games, %d seasons, %d saves checked, %d findings%s\n",
                                                      seed, $3, $4, $5, $6, $2 == 0 ? "" : " (status " $2 ")" }'
}
export -f run_one
export SOAK=$soak YEARS=$years OUT=$out

seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

games=0 seasons=0 saves=0 findings=0 failed=0
for seed in $(seq "$first" "$last"); do
  f=$out/$seed.txt
  read -r _ rc g s v n < <(tail -n 1 "$f")
  games=$((games + g)) seasons=$((seasons + s)) saves=$((saves + v)) findings=$((findings + n))
  if [ "$rc" != 0 ] || [ "$g" -ne 7 ]; then
    failed=$((failed + 1))
    # every line but the table and the sums: the findings, or what stopped the run
    awk -v seed="$seed" '($1 ~ /^D[A-G]$/ && $3 ~ /^[0-9]+$/ && NF >= 10) || $1 == "scenario" || $1 == "sum" { next }
                         { print "seed " seed ": " $0 }' "$f"
  fi
done
echo "seeds $first..$last, $years years: $games games, $seasons seasons, $saves automatic saves checked," \
  "$findings findings, $failed seeds failing"
[ "$failed" -eq 0 ]
