#!/usr/bin/env bash
# Installs the Debian 12 packages PlexaraPro needs to build, run and test, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libwxgtk3.2-dev libexpat1-dev nlohmann-json3-dev libcurl4-openssl-dev
          libsecret-1-dev libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth dbus dbus-x11
          gnome-keyring libsecret-tools python3 xdotool x11-utils imagemagick
          librsvg2-bin poppler-utils desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
          dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
