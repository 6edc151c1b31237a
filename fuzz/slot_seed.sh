#!/usr/bin/env bash
# Writes the slot target's seed: a real save slot, the first turn of a new game of the
# third scenario saved into the first slot by the release build's game on its own
# content, its files joined in the order fuzz_slot cuts its input into them.
#   fuzz/slot_seed.sh OUT_FILE
# Without a release build (./play.sh or ./test.sh makes it) nothing is written, and the
# target starts from its committed seeds alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
game="$root/build/release/orvane" data="$root/build/release/game"
if [[ ! -x $game || ! -d $data/DC ]]; then
  echo "fuzz: no release build; the slot target starts from its committed seeds" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The start dialog, the third scenario, a clan on the map and the first level; then the
# menu's save into the first slot, confirmed.
cat >"$work/save.script" <<'SCRIPT'
run
press StartDlg 101
run
press NewDataDlg 103
run
clickin McMainMapClient 420 320
run
press SelDaimyou 101
run
press McSelectYN 100
run
press Level 102
run
await 軍備ｺﾏﾝﾄﾞ
click 20 32
run
click 40 91
run
press 保存シナリオ 101
run
press McSelectYN 100
run
expect 軍備ｺﾏﾝﾄﾞ
quit
SCRIPT
slot="$work/user/D0"
if ! "$game" --headless --script "$work/save.script" --data "$data" --user "$work/user" --seed 1 \
  >"$work/out" 2>&1 || [[ ! -f $slot/SYSTEM.BIN ]]; then
  tail -20 "$work/out" >&2
  echo "fuzz: the game saved no slot; the slot target starts from its committed seeds" >&2
  exit 0
fi
mkdir -p "$(dirname "$out")"
cat "$slot"/{SYSTEM.BIN,BUSYO.BIN,GUNDAN.BIN,DAIMYO.BIN,KUNI.BIN,SIROB.BIN,RBNAM.BIN,RSNAM.BIN,SYSDAT.BIN,SYSCFG.SCF,KANIME.BIN} >"$out"
