#!/usr/bin/env bash
# Builds PlexaraPro with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# under a private X server and D-Bus session, with a throw-away keyring and HOME.
# Extra arguments go to ctest (e.g. -R Hex).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

build="$root/build-tests"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPLEXARA_SANITIZE=ON -DPLEXARA_TESTS=ON \
      "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
# The Debian package e2e.deb unpacks and checks: a release build of its own (build-deb), kept
# between runs so that only what changed is built again. Made for the whole suite, or when the
# chosen tests name it.
if [ $# -eq 0 ] || [[ "$*" == *deb* ]]; then
  bash "$root/scripts/deb.sh" >"$build/deb.log" 2>&1 || { cat "$build/deb.log"; exit 1; }
  PLEXARA_DEB=$(ls -t "$root"/build-deb/plexarapro_*.deb | head -n 1)
  export PLEXARA_DEB
fi

sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox"/{home,config,data,cache,state,runtime}
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data"
export XDG_CACHE_HOME="$sandbox/cache" XDG_STATE_HOME="$sandbox/state" XDG_RUNTIME_DIR="$sandbox/runtime"
# The GUI libraries keep caches alive until exit; their allocations are not our leaks.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export NO_AT_BRIDGE=1 GTK_A11Y=none

# Unlocks a fresh keyring in the private session, then runs the suite.
inner='
  printf "test-keyring-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  cd "$1" && ctest --output-on-failure --timeout 600 "${@:2}"
'
xvfb-run -a -s '-screen 0 1600x1200x24' dbus-run-session -- bash -c "$inner" _ "$build" "$@"
