#!/usr/bin/env bash
# Starts the real program under the suite's X server and checks that its main window appears.
set -u
: "${PLEXARA_BIN:?}"
"$PLEXARA_BIN" &
pid=$!
found=""
for _ in $(seq 1 100); do
  # The title names the model shown: "<model> - PlexaraPro".
  found=$(xdotool search --onlyvisible --name '(^| - )PlexaraPro$' 2>/dev/null | head -n 1)
  [ -n "$found" ] && break
  sleep 0.2
done
alive=0; kill -0 "$pid" 2>/dev/null && alive=1
geometry=""
[ -n "$found" ] && geometry="$(xdotool getwindowname "$found" 2>/dev/null): $(xdotool getwindowgeometry "$found" 2>/dev/null)"
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
if [ -z "$found" ]; then echo "main window 'PlexaraPro' never appeared"; exit 1; fi
if [ "$alive" -ne 1 ]; then echo "program exited early"; exit 1; fi
echo "window $found found: $geometry"
