#!/usr/bin/env bash
# Starts the real program under the suite's X server and checks that its main window appears.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BIN
e2e_sandbox
"$PLEXARA_BIN" & pid=$!
# The title names the model shown: "<model> - PlexaraPro".
wait_for 200 has_window '(^| - )PlexaraPro$' || fail "main window 'PlexaraPro' never appeared"
found=$(window '(^| - )PlexaraPro$')
kill -0 "$pid" 2>/dev/null || fail "program exited early"
echo "window $found found: $(xdotool getwindowname "$found" 2>/dev/null): $(xdotool getwindowgeometry "$found" 2>/dev/null)"
