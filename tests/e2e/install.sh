#!/usr/bin/env bash
# Installs the test build into a temporary prefix with `cmake --install`, checks the layout and
# that the installed program opens its installed help pages.
set -u
: "${PLEXARA_BUILD:?}" "${PLEXARA_SOURCE:?}"
source "$PLEXARA_SOURCE/tests/e2e/install_layout.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$PLEXARA_BUILD" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
check_layout "$prefix" || exit 1
check_help_opens "$prefix" || exit 1
echo "installed layout in order; the help pages open from the installed folder"
