#!/usr/bin/env bash
# The runner's confirmed quit (run.sh), on runs of the real game that end in known ways
# (monkey_script --quit-row): a quit the monkey confirmed counts, with --quit too; a
# question answered 中止, a list quit-yes.txt that shows no question and a 決定 the list is
# not just before count no quit, and with --quit each of them fails.
#   quit_rows_test.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$1
keep=$(mktemp -d)
trap 'rm -rf "$keep"' EXIT

# The row's line the runner prints, as an extended pattern, without and with --quit.
ok_quit='ok \(ended through its quit on line [0-9]+, 0 saves loaded, [0-9]+ commands'
no_quit="FAILED: ended: the game ended before the save, by no quit of the monkey's"
expected=$(cat <<EOT
0|$ok_quit|$ok_quit
1|ok \([0-9]+ commands|FAILED: the run did not end through a quit the monkey confirmed
2|$no_quit|$no_quit
3|$no_quit|$no_quit
EOT
)

failed=0
for quit in "" --quit; do
  out=$("$here/run.sh" --build "$build" --gen "$build/tests/monkey_script --quit-row" --seeds "0 1 2 3" \
        --keep "$keep" $quit 2>&1)
  while IFS='|' read -r row plain confirmed; do
    want=$plain
    [ -z "$quit" ] || want=$confirmed
    line=$(grep "^seed $row: " <<< "$out")
    if ! grep -qE "^seed $row: $want" <<< "$line"; then
      echo "row $row${quit:+ with $quit}: expected \"$want\", the runner said: ${line:-nothing}"
      failed=1
    fi
  done <<< "$expected"
  if ! grep -q ", 1 ended through a quit," <<< "$out"; then
    echo "${quit:-without --quit}: expected one quit counted: $(tail -n 1 <<< "$out")"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "the runner told every row's end"
exit $failed
