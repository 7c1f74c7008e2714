#!/usr/bin/env bash
# Unpacks the Debian package (made by scripts/deb.sh) into a temporary root with dpkg-deb -x and
# checks that every file is where it belongs, the dependencies are declared, and the program from
# the package opens its own help pages. scripts/test.sh builds the package before the suite; run
# by hand, build it with scripts/deb.sh first.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_SOURCE
deb=${PLEXARA_DEB:-$(ls -t "$PLEXARA_SOURCE"/build-deb/plexarapro_*.deb 2>/dev/null | head -n 1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package built: scripts/test.sh builds one (or bash scripts/deb.sh)"
  exit 1
fi
source "$PLEXARA_SOURCE/tests/e2e/install_layout.sh"
e2e_work
root="$work"
dpkg-deb -x "$deb" "$root" || exit 1
bad=0
check_layout "$root/usr" || bad=1
[ "$(dpkg-deb -f "$deb" Package)" = plexarapro ] || { echo "wrong package name"; bad=1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libwxgtk3.2 libcurl4 libsecret-1-0 libexpat1 hicolor-icon-theme; do
  case "$depends" in *"$lib"*) ;; *) echo "Depends lacks $lib: $depends"; bad=1 ;; esac
done
check_help_opens "$root/usr" || bad=1
[ "$bad" -eq 0 ] || exit 1
echo "$(basename "$deb") unpacks with every file in place; its program opens its own help"
