#!/usr/bin/env bash
# Installs the test build into a temporary prefix with `cmake --install`, checks the layout and
# that the installed program opens its installed help pages.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BUILD PLEXARA_SOURCE
source "$PLEXARA_SOURCE/tests/e2e/install_layout.sh"
e2e_work
prefix="$work/prefix"
cmake --install "$PLEXARA_BUILD" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
check_layout "$prefix" || exit 1
check_help_opens "$prefix" || exit 1
echo "installed layout in order; the help pages open from the installed folder"
