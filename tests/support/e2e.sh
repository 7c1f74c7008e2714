# Sourced by the end-to-end scripts in tests/e2e/: what they share.
#
#   e2e_need VAR...    stops the script, naming it, when one of these variables is not set
#                      (PLEXARA_BIN, the program under test; PLEXARA_SOURCE, the source tree...)
#   e2e_work           a work folder $work, removed when the script ends
#   e2e_sandbox        $work, and a home of the script's own in it: HOME and
#                      XDG_{CONFIG,DATA,CACHE,STATE}_HOME point into $work, made and empty
#   fail MESSAGE...    says why and ends the script with status 1
#   wait_for N CMD...  waits up to N tenths of a second for CMD to succeed
#   window REGEX       the first visible window whose title matches (the suite's X server)
#   has_window REGEX   whether there is one
#   shot NAME          the whole screen to $PLEXARA_SHOTS/NAME.png, when PLEXARA_SHOTS is set
#
# A program the script starts goes in $pid or in the array pids: whatever of them still runs
# when the script ends is killed and waited for.

pid=""
pids=()
work=""

e2e_need() {
  local name
  for name in "$@"; do
    [ -n "${!name:-}" ] || { echo "$(basename "$0"): $name is not set"; exit 1; }
  done
}

e2e_cleanup() {
  local p
  for p in $pid "${pids[@]}"; do
    kill -9 "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  [ -n "$work" ] && rm -rf "$work"
  return 0
}
trap e2e_cleanup EXIT

e2e_work() {
  work=$(mktemp -d) || { echo "cannot make a work folder"; exit 1; }
}

e2e_sandbox() {
  e2e_work
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
}

fail() { echo "$*"; exit 1; }

wait_for() {
  local tries=$1; shift
  for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window "$1")" ]; }

shot() {
  [ -n "${PLEXARA_SHOTS:-}" ] && mkdir -p "$PLEXARA_SHOTS" &&
    import -window root "$PLEXARA_SHOTS/$1.png" 2>/dev/null
  true
}
