#!/usr/bin/env bash
# Builds PlexaraPro (release) and starts it; arguments go to the program (a model file path).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLEXARA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/plexarapro" "$@"
