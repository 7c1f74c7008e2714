#!/usr/bin/env bash
# The real program in a home of its own, with a recovery delay of one second: a hexagon placed
# with the keyboard and the mouse, the program killed with SIGKILL, started again. The recovery
# dialog offers the model; recovering it brings it back as a modified tab, whose own copy holds
# the hexagon; quitting without saving then leaves the recovery folder empty.
# The recovery dialog's screenshot goes to $PLEXARA_SHOTS when it is set.
set -u
: "${PLEXARA_BIN:?}"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tries=$1; shift
  for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window "$1")" ]; }
shot() { [ -n "${PLEXARA_SHOTS:-}" ] && mkdir -p "$PLEXARA_SHOTS" && import -window root "$PLEXARA_SHOTS/$1.png" 2>/dev/null; true; }
copies() { find "$XDG_STATE_HOME/PlexaraPro/recovery" -name '*.pxm' 2>/dev/null; }
one_copy_with_hexagon() { [ "$(copies | wc -l)" -eq 1 ] && grep -q 'ObjName="HEX"' $(copies); }

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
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
echo "killed with the model unsaved, recovered at the next start, nothing left after quitting"
