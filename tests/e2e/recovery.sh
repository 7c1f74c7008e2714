#!/usr/bin/env bash
# The real program in a home of its own, with a recovery delay of one second: a hexagon placed
# with the keyboard and the mouse, the program killed with SIGKILL, started again. The recovery
# dialog offers the model; recovering it brings it back as a modified tab, whose own copy holds
# the hexagon; quitting without saving then leaves the recovery folder empty.
# Then a large model is changed and the program killed while its recovery copy is being made:
# the next start offers one whole copy (never a damaged one) and leaves no temporary file.
# Last, under a file size limit smaller than a copy, the program lives on and says once that
# copies cannot be written.
# The screenshots go to $PLEXARA_SHOTS when it is set.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BIN
e2e_sandbox
copies() { find "$XDG_STATE_HOME/PlexaraPro/recovery" -name '*.pxm' 2>/dev/null; }
one_copy_with_hexagon() { [ "$(copies | wc -l)" -eq 1 ] && grep -q 'ObjName="HEX"' $(copies); }

printf 'recoverydelay=1\n' > "$HOME/.PlexaraPro"

# 1. Edit, wait for the copy, kill.
"$PLEXARA_BIN" & pid=$!
wait_for 300 has_window '^Plexara Model +1 - PlexaraPro$' || fail "the main window never appeared"
main=$(window '^Plexara Model +1 - PlexaraPro$')
sleep 2.5   # the splash screen goes
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --window "$main" alt+h
sleep 0.5
xdotool mousemove --window "$main" 600 600 click 1
wait_for 100 has_window '^\*Plexara Model +1 - PlexaraPro$' || fail "the click placed no hexagon: $(xdotool getwindowname "$main")"
wait_for 100 one_copy_with_hexagon || fail "no recovery copy with the hexagon: $(copies)"
first=$(copies)
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
[ -f "$first" ] || fail "the copy did not survive the kill"

# 2. Start again: the dialog offers the model.
"$PLEXARA_BIN" & pid=$!
wait_for 300 has_window '^Recover models$' || fail "no recovery dialog after the kill"
sleep 2.5   # the splash screen goes
dialog=$(window '^Recover models$')
shot recovery
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --window "$dialog" Return
wait_for 100 has_window '^\*Plexara Model +1 - PlexaraPro$' || fail "the model did not come back as a modified tab"
# The old copy gives way to the new program's own, which holds the hexagon.
wait_for 100 one_copy_with_hexagon || fail "the recovered model has no copy of its own: $(copies)"
[ "$(copies)" != "$first" ] || fail "the old copy is still there"

# 3. Quit without saving: nothing is left.
main=$(window '^\*Plexara Model +1 - PlexaraPro$')
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --window "$main" ctrl+q
wait_for 100 has_window '^Model has changed$' || fail "quitting did not ask about the model"
question=$(window '^Model has changed$')
xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key --window "$question" alt+n
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
wait "$pid" 2>/dev/null; pid=""
left=$(ls -A "$XDG_STATE_HOME/PlexaraPro/recovery")
[ -z "$left" ] || fail "a normal end left: $left"

# 4. A model of 5,000 shapes (out of view), changed twice; killed while the second copy is being
# made.
python3 - "$work/big.pxm" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<PlexaraModel version="1.6.10">\n')
    for i in range(5000):
        f.write('  <Shape ObjName="RECTANGLE" x="%d" y="%d" width="180" height="135" '
                'text="idea number %d" IsVisible="1"/>\n' % (3000 + (i % 100) * 200, 3000 + (i // 100) * 150, i))
    f.write('</PlexaraModel>\n')
PY
"$PLEXARA_BIN" "$work/big.pxm" & pid=$!
wait_for 300 has_window '^big - PlexaraPro$' || fail "the large model did not open"
main=$(window '^big - PlexaraPro$')
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --window "$main" alt+h
sleep 0.5
xdotool mousemove --window "$main" 250 300 click 1
wait_for 600 one_copy_with_hexagon || { shot no-big-copy; fail "no recovery copy of the large model: $(copies)"; }
xdotool key --window "$main" alt+h
sleep 0.5
xdotool mousemove --window "$main" 650 300 click 1
sleep 1.1   # the delay is one second: the second copy is on its way
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
"$PLEXARA_BIN" & pid=$!
wait_for 300 has_window '^Recover models$' || fail "no recovery dialog after the kill during a copy"
has_window '^Error' && fail "the copy left by the kill does not load"
dialog=$(window '^Recover models$')
sleep 2.5
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --window "$dialog" Return
wait_for 300 has_window '^\*big - PlexaraPro$' || fail "the large model did not come back"
has_window '^Recover models$' && sleep 1 && has_window '^Recover models$' && fail "a message about the recovered copy: damaged or unreadable"
wait_for 300 one_copy_with_hexagon || fail "the recovered model has no copy of its own: $(copies)"
hidden=$(find "$XDG_STATE_HOME/PlexaraPro/recovery" -name '.*.pxm.*')
[ -z "$hidden" ] || fail "a temporary copy was left: $hidden"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=""
rm -rf "$XDG_STATE_HOME/PlexaraPro/recovery"

# 5. Files may not grow past 1 KiB: the program is not ended by the signal, and says once that
# its copies cannot be written.
( ulimit -f 1; exec "$PLEXARA_BIN" ) & pid=$!
wait_for 300 has_window '^Plexara Model +1 - PlexaraPro$' || fail "the main window never appeared under the limit"
main=$(window '^Plexara Model +1 - PlexaraPro$')
sleep 2.5
xdotool windowfocus --sync "$main" 2>/dev/null
for at in "200 300" "450 300" "700 300" "200 550" "450 550"; do
  xdotool key --window "$main" alt+h
  sleep 0.3
  xdotool mousemove --window "$main" $at click 1
  sleep 0.3
done
wait_for 100 has_window '^Recovery copies$' || {
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended (status $?) at a write past the size limit"; }
  fail "no message about the copies that cannot be written"
}
shot recovery-not-written
kill -0 "$pid" 2>/dev/null || fail "the program ended at a write past the size limit"
echo "killed with the model unsaved, recovered at the next start, nothing left after quitting;" \
  "killed during a copy, recovered whole; a file size limit reported, not fatal"
