# Sourced by install.sh and deb.sh: checks that the tree under $1 (a prefix such as /usr) holds
# every installed file where a freedesktop system looks for it. Prints what is wrong; returns 1
# when anything is.
check_layout() {
  local prefix=$1 bad=0 f size
  for f in bin/plexarapro \
           share/applications/plexarapro.desktop \
           share/mime/packages/plexarapro.xml \
           share/icons/hicolor/scalable/apps/plexarapro.svg \
           share/plexarapro/help/usingPlexara.html \
           share/plexarapro/help/keyboardshortcutsWIN.html \
           share/plexarapro/help/allfunctionsWIN.html \
           share/plexarapro/help/howtowin.html \
           "share/plexarapro/templates/SWOT.pxt" \
           "share/plexarapro/templates/Pros and cons.pxt" \
           "share/plexarapro/templates/Project kick-off.pxt" \
           "share/plexarapro/templates/Retrospective.pxt" \
           "share/plexarapro/templates/Hexagonal thinking starter.pxt"; do
    [ -s "$prefix/$f" ] || { echo "missing: $f"; bad=1; }
  done
  [ -x "$prefix/bin/plexarapro" ] || { echo "bin/plexarapro is not executable"; bad=1; }
  for size in 16 24 32 48 64 128 256; do
    f="$prefix/share/icons/hicolor/${size}x${size}/apps/plexarapro.png"
    # The PNG header holds width and height as big-endian words at bytes 16 and 20.
    if ! python3 - "$f" "$size" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
ok = data[:8] == b'\x89PNG\r\n\x1a\n' and struct.unpack('>II', data[16:24]) == (int(sys.argv[2]),) * 2
sys.exit(0 if ok else 1)
PY
    then echo "not a ${size}x${size} PNG: ${f#$prefix/}"; bad=1; fi
  done
  local entry="$prefix/share/applications/plexarapro.desktop"
  if [ -f "$entry" ]; then
    local problems
    problems=$(desktop-file-validate "$entry" 2>&1) || { echo "desktop-file-validate: $problems"; bad=1; }
    [ -z "$problems" ] || { echo "desktop-file-validate: $problems"; bad=1; }
    grep -qx 'Exec=plexarapro %f' "$entry" || { echo "unexpected Exec in the entry"; bad=1; }
    grep -qx 'MimeType=application/x-plexara-model;' "$entry" || { echo "no MimeType in the entry"; bad=1; }
  fi
  # The shipped package, compiled by the desktop's own tool, gives ".pxm" files our type.
  local mime scratch
  scratch=$(mktemp -d)
  mkdir -p "$scratch/share/mime/packages"
  cp "$prefix/share/mime/packages/plexarapro.xml" "$scratch/share/mime/packages/" 2>/dev/null
  printf '<?xml version="1.0"?>\n<PlexaraModel/>\n' > "$scratch/model.pxm"
  if update-mime-database "$scratch/share/mime" >/dev/null 2>&1; then
    mime=$(XDG_DATA_HOME="$scratch/share" XDG_DATA_DIRS=/usr/share mimetype --brief "$scratch/model.pxm")
    [ "$mime" = "application/x-plexara-model" ] || { echo "a .pxm file reads as '$mime'"; bad=1; }
  else
    echo "update-mime-database refused the package"; bad=1
  fi
  rm -rf "$scratch"
  return $bad
}

# Starts the program installed under $1 (a prefix such as /usr) in a home of its own and asks it
# for the tutorial (Ctrl+H): the page the browser is given must be the one installed under $1,
# whatever prefix the program was configured for and wherever its sources are. The "browser" is
# a recorder, made the desktop's choice for web pages and standing in for xdg-open.
check_help_opens() {
  local prefix=$1 box pid="" url="" main="" bad=0
  box=$(mktemp -d)
  mkdir -p "$box/home" "$box/config" "$box/data/applications" "$box/cache" "$box/state" "$box/runtime" "$box/bin"
  chmod 700 "$box/runtime"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/urls"\n' "$box" > "$box/bin/record-url"
  chmod +x "$box/bin/record-url"
  ln -s record-url "$box/bin/xdg-open"
  printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s/bin/record-url %%u\nMimeType=text/html;x-scheme-handler/file;\n' \
    "$box" > "$box/data/applications/recorder.desktop"
  printf '[Default Applications]\ntext/html=recorder.desktop\nx-scheme-handler/file=recorder.desktop\n' \
    > "$box/config/mimeapps.list"
  HOME="$box/home" XDG_CONFIG_HOME="$box/config" XDG_DATA_HOME="$box/data" XDG_CACHE_HOME="$box/cache" \
    XDG_STATE_HOME="$box/state" XDG_RUNTIME_DIR="$box/runtime" PATH="$box/bin:$PATH" \
    "$prefix/bin/plexarapro" >"$box/out" 2>&1 & pid=$!
  for _ in $(seq 1 300); do
    main=$(xdotool search --onlyvisible --name '^Plexara Model +1 - PlexaraPro$' 2>/dev/null | head -n 1)
    [ -n "$main" ] && break; sleep 0.1
  done
  if [ -z "$main" ]; then
    echo "the installed program showed no window: $(cat "$box/out")"; bad=1
  else
    sleep 2.5   # the splash screen goes
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key --window "$main" ctrl+h
    for _ in $(seq 1 100); do [ -s "$box/urls" ] && break; sleep 0.1; done
    url=$(head -n 1 "$box/urls" 2>/dev/null)
    # The desktop hands the page over as a file name or as its URL.
    local page="$prefix/share/plexarapro/help/usingPlexara.html"
    [ "$url" = "$page" ] || [ "$url" = "file://$page" ] \
      || { echo "the tutorial opened '$url', not the page installed under $prefix"; bad=1; }
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  rm -rf "$box"
  return $bad
}
