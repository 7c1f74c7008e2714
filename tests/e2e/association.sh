#!/usr/bin/env bash
# The real program in a home of its own. One normal start registers ".pxm" for the person (after
# which xdg-mime maps the type to the program and xdg-open opens a model with it) and asks the
# loopback update site, which announces a newer version: the box appears although the check is
# silent. A start with a model file writes no association and asks no site.
# Screenshots go to $PLEXARA_SHOTS when it is set.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BIN PLEXARA_SOURCE
e2e_sandbox
export XDG_DATA_DIRS=/usr/share
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost
unset XDG_CURRENT_DESKTOP
program=$(readlink -f "$PLEXARA_BIN")

# The update site; it stops when its input closes with this script.
exec 3> >(python3 "$PLEXARA_SOURCE/tests/tools/web_site.py" > "$work/site.out")
wait_for 50 grep -q '^PORT ' "$work/site.out" || fail "the loopback site did not start"
port=$(sed -n 's/^PORT //p' "$work/site.out")
printf 'updatesite=http://127.0.0.1:%s/update/newer\n' "$port" > "$HOME/.PlexaraPro"

# 1. A normal start.
"$PLEXARA_BIN" 3>&- & pids+=($!)
wait_for 300 has_window '^New version available$' || fail "no 'New version available' box at start"
shot update-box
entry="$XDG_DATA_HOME/applications/plexarapro.desktop"
wait_for 100 test -f "$XDG_DATA_HOME/mime/mime.cache" -a -f "$XDG_DATA_HOME/applications/mimeinfo.cache" \
  || fail "the desktop databases were not updated"
grep -qxF "Exec=$program %f" "$entry" || fail "the entry does not run $program: $(grep ^Exec "$entry")"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null; pids=()

default=$(xdg-mime query default application/x-plexara-model)
[ "$default" = plexarapro.desktop ] || fail "xdg-mime names '$default' for the type"
cp "$PLEXARA_SOURCE/tests/fixtures/defaults.pxm" "$work/model.pxm"
type=$(xdg-mime query filetype "$work/model.pxm")
[ "$type" = application/x-plexara-model ] || fail "xdg-mime reads model.pxm as '$type'"

# 2. The file manager's way in: xdg-open starts the program with the model.
xdg-open "$work/model.pxm" 3>&- & pids+=($!)
wait_for 300 has_window '^model.* - PlexaraPro$' || fail "xdg-open did not show model.pxm in the program"
shot xdg-open
opened=$(xdotool getwindowpid "$(window '^model.* - PlexaraPro$')")
kill "$opened" 2>/dev/null
wait "${pids[0]}" 2>/dev/null; pids=()

# 3. A start with a file argument, in a fresh data folder: no association, no update check.
export XDG_DATA_HOME="$work/data2"
mkdir -p "$XDG_DATA_HOME"
"$PLEXARA_BIN" "$work/model.pxm" 3>&- & pids+=($!)
wait_for 300 has_window '^model.* - PlexaraPro$' || fail "the program did not open model.pxm"
sleep 1
has_window '^New version available$' && fail "a start with a file asked the update site"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "a start with a file wrote: $(cd "$XDG_DATA_HOME" && find . -type f)"
echo "association registered at a normal start, used by xdg-open; none at a start with a file"
