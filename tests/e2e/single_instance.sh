#!/usr/bin/env bash
# One program per session: a first start with a model, then later starts with another model, the
# same model by another path, and no model at all. Each later start hands over and ends at once;
# one window remains, with one tab per model file. Quitting it keeps exactly those two files as
# the last session. The channel is a user-only Unix socket, never a TCP port.
# A screenshot goes to $PLEXARA_SHOTS when it is set.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BIN PLEXARA_SOURCE
e2e_sandbox
main_windows() { xdotool search --onlyvisible --name ' - PlexaraPro$' 2>/dev/null | wc -l; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" "$work/models/sub"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$PLEXARA_SOURCE/tests/fixtures/defaults.pxm" "$work/models/one.pxm"
cp "$PLEXARA_SOURCE/tests/fixtures/arrows.pxm" "$work/models/two.pxm"
ln -s "$work/models/one.pxm" "$work/models/link.pxm"

# A later start: hands over and ends, successfully, within a few seconds.
later() {
  local started=$(date +%s%N) status
  (cd "$work/models/sub" && timeout 20 "$PLEXARA_BIN" "$@" >"$work/later.out" 2>&1)
  status=$?
  local took=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$status" -eq 0 ] || fail "a later start $* ended with $status: $(cat "$work/later.out")"
  [ "$took" -lt 5000 ] || fail "a later start $* took ${took} ms to hand over"
}

# 1. The first start, with a model.
"$PLEXARA_BIN" "$work/models/one.pxm" & pid=$!
wait_for 300 has_window '^one - PlexaraPro$' || fail "the first start did not show one.pxm"
socket="$XDG_RUNTIME_DIR/plexarapro.socket"
wait_for 50 test -S "$socket" || fail "no socket in the runtime folder"
[ "$(stat -c %a "$socket")" = 600 ] || fail "the socket has mode $(stat -c %a "$socket")"
# No TCP port: none of the program's sockets is a TCP one.
inodes=$(ls -l "/proc/$pid/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]/\1/p')
for inode in $inodes; do
  awk -v i="$inode" 'NR > 1 && $10 == i { found = 1 } END { exit !found }' /proc/net/tcp /proc/net/tcp6 \
    && fail "the program holds a TCP socket"
done

# 2. Another model: a second tab in the same window.
later ../two.pxm
wait_for 100 has_window '^two - PlexaraPro$' || fail "two.pxm did not come to the running program"
[ "$(main_windows)" -eq 1 ] || fail "$(main_windows) main windows"

# 3. The first model again, by a link and through "..": its tab comes back to the front.
later ../sub/../link.pxm
wait_for 100 has_window '^one - PlexaraPro$' || fail "one.pxm's tab did not come to the front"
# 4. No model: the window only comes forward.
later
[ "$(main_windows)" -eq 1 ] || fail "$(main_windows) main windows"
shot single-instance

# 5. Quit: the last session holds each file once.
main=$(window '^one - PlexaraPro$')
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --window "$main" ctrl+q
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
wait "$pid" 2>/dev/null; pid=""
session=$(sed -n '/^\[Session\]/,/^\[/p' "$HOME/.PlexaraPro" | grep '^file' | cut -d= -f2- | sort)
expected=$(printf '%s\n' "$work/models/one.pxm" "$work/models/two.pxm" | sort)
[ "$session" = "$expected" ] || fail "the window held: $session"
[ -e "$socket" ] && fail "the socket outlived the program"
echo "one window, one tab per file: later starts handed over and ended at once"
