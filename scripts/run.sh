#!/usr/bin/env bash
# Builds PlexaraPro (release) when anything changed and starts it; arguments go to the program
# (a model file path). Packages are checked and the build configured only for a new build folder,
# or when building fails, so a start with nothing to rebuild takes no longer than the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
program="$build/plexarapro"
configure() {
  bash "$root/scripts/deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLEXARA_TESTS=OFF >/dev/null
}
[ -f "$build/CMakeCache.txt" ] || configure
# Even an up-to-date build takes a second to find out; a look at the dates takes a few ms.
if [ ! -x "$program" ] || [ -n "$(find "$root/sources" "$root/resources" "$root/cmake" \
                                      "$root/CMakeLists.txt" -newer "$program" -print -quit)" ]; then
  cmake --build "$build" -j "$(nproc)" --target plexarapro || { configure && cmake --build "$build" -j "$(nproc)" --target plexarapro; }
  touch "$program"
fi
exec "$program" "$@"
