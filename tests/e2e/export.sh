#!/usr/bin/env bash
# `plexarapro --export OUT [--scale S] MODEL` (and `--import MAP --export OUT`) run as a script
# would: every format is written without a window, read back to pixels (or, for maps, turned
# back into a model) and compared with the PNG; failures say why in one line
# on standard error, end non-zero and leave no OUT behind; --help lists the options; nothing is
# written to the settings, recovery or desktop folders.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_BIN PLEXARA_FIXTURE
# The state folders the program would touch on a normal start, empty and watched.
e2e_sandbox
# Here a failure is counted and the checks go on; the end says how many.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
out="$work/out"
mkdir -p "$out"

# The dark pixels of two pictures, cropped to their extent, overlapping.
compare() {
  python3 - "$1" "$2" <<'PY'
import subprocess, sys
def dark(path):
    ppm = subprocess.run(["convert", path, "-background", "white", "-flatten", "-colorspace", "Gray",
                          "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h\n", path], capture_output=True,
                          check=True, text=True).stdout.split("\n")[0].split()
    w, h = int(size[0]), int(size[1])
    pts = {(i % w, i // w) for i, v in enumerate(ppm[:w * h]) if v < 96}
    return pts
a, b = dark(sys.argv[1]), dark(sys.argv[2])
if not a or not b:
    print("blank"); sys.exit(1)
def box(p):
    xs = [x for x, _ in p]; ys = [y for _, y in p]
    return min(xs), min(ys), max(xs), max(ys)
ba, bb = box(a), box(b)
def covered(p, q, bp, bq):
    sx = (bq[2] - bq[0]) / max(1, bp[2] - bp[0]); sy = (bq[3] - bq[1]) / max(1, bp[3] - bp[1])
    hit = 0
    for x, y in p:
        qx = bq[0] + round((x - bp[0]) * sx); qy = bq[1] + round((y - bp[1]) * sy)
        if any((qx + dx, qy + dy) in q for dx in range(-2, 3) for dy in range(-2, 3)):
            hit += 1
    return hit / len(p)
ca, cb = covered(a, b, ba, bb), covered(b, a, bb, ba)
print(f"overlap {ca:.3f} / {cb:.3f}")
sys.exit(0 if min(ca, cb) > 0.9 else 1)
PY
}

run() { timeout 60 "$PLEXARA_BIN" "$@"; }

# Every format.
run --export "$out/model.png" "$PLEXARA_FIXTURE" || fail "png: status $?"
[ -s "$out/model.png" ] || fail "no png"
for ext in svg pdf bmp gif jpg jpeg tif tiff xpm; do
  run --export "$out/model.$ext" "$PLEXARA_FIXTURE" 2>"$work/err" || fail "$ext: status $? $(cat "$work/err")"
  [ -s "$out/model.$ext" ] || { fail "$ext: nothing written"; continue; }
  picture="$out/model.$ext"
  case $ext in
    svg) rsvg-convert -o "$work/svg.png" "$picture" && picture="$work/svg.png" ;;
    pdf) pdftoppm -r 72 -singlefile -png "$picture" "$work/pdf" && picture="$work/pdf.png" ;;
  esac
  result=$(compare "$picture" "$out/model.png") || fail "$ext does not show the model: $result"
  echo "$ext: $result"
done

# A scale: the picture is that much larger.
run --export "$out/double.png" --scale 2 "$PLEXARA_FIXTURE" || fail "scale: status $?"
w1=$(identify -format %w "$out/model.png"); w2=$(identify -format %w "$out/double.png" 2>/dev/null || echo 0)
[ "$w2" -ge $((2 * w1 - 2)) ] && [ "$w2" -le $((2 * w1 + 2)) ] || fail "--scale 2: $w1 -> $w2 pixels wide"

# Maps: the model's ideas as an outline, a Markdown list and a mind map, each of which turns back
# into a model file (--import ... --export OUT.pxm) holding the same texts.
for ext in opml md mm; do
  run --export "$out/map.$ext" "$PLEXARA_FIXTURE" 2>"$work/err" || fail "$ext: status $? $(cat "$work/err")"
  [ -s "$out/map.$ext" ] || { fail "$ext: nothing written"; continue; }
  run --import "$out/map.$ext" --export "$out/back-$ext.pxm" 2>"$work/err" ||
    fail "--import $ext: status $? $(cat "$work/err")"
  run --import "$out/map.$ext" --export "$out/back-$ext.png" 2>"$work/err" ||
    fail "--import $ext to a picture: status $? $(cat "$work/err")"
  grep -q "<PlexaraModel" "$out/back-$ext.pxm" 2>/dev/null || { fail "$ext: no model made"; continue; }
  # Every idea of the model with a text comes back (the mind map's root may add one).
  missing=$(comm -23 <(grep -o 'Only shape\|The cluster\|Folded' "$PLEXARA_FIXTURE" | sort -u) \
                     <(grep -o 'Only shape\|The cluster\|Folded' "$out/back-$ext.pxm" | sort -u))
  [ -z "$missing" ] || fail "$ext round trip lost: $missing"
  echo "$ext: $(grep -c '<' "$out/back-$ext.pxm") elements back"
done
printf 'not a map' > "$work/broken.opml"

# Failures: one line on standard error naming the file, a non-zero status, no file left.
check_failure() {
  # $2: the file the message must name; $3: the output that must not be left.
  local what=$1 named=$2 target=$3; shift 3
  run "$@" >"$work/stdout" 2>"$work/err"
  local status=$?
  [ "$status" -ne 0 ] || fail "$what: status 0"
  [ "$(grep -c . "$work/err")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$work/err")"
  grep -qF -- "$named" "$work/err" || fail "$what: the message does not name $named: $(cat "$work/err")"
  [ ! -e "$target" ] || fail "$what: $target was left"
  echo "$what: status $status: $(cat "$work/err")"
}
check_failure "unknown format" "$out/model.doc" "$out/model.doc" --export "$out/model.doc" "$PLEXARA_FIXTURE"
check_failure "missing model" "$work/none.pxm" "$out/none.png" --export "$out/none.png" "$work/none.pxm"
printf 'not a model' > "$work/broken.pxm"
check_failure "unreadable model" "$work/broken.pxm" "$out/broken.png" --export "$out/broken.png" "$work/broken.pxm"
check_failure "unreadable map" "$work/broken.opml" "$out/broken.pxm" --import "$work/broken.opml" --export "$out/broken.pxm"
check_failure "import without export" "--import" "$out/none.pxm" --import "$work/broken.opml"
check_failure "unwritable place" "$work/no/such/folder/x.png" "$work/no/such/folder/x.png" \
  --export "$work/no/such/folder/x.png" "$PLEXARA_FIXTURE"
# An existing OUT that cannot be replaced (its folder is read-only) stays as it was.
mkdir -p "$work/locked" && printf 'old' > "$work/locked/kept.png" && chmod 555 "$work/locked"
if ! [ -w "$work/locked" ]; then
  run --export "$work/locked/kept.png" "$PLEXARA_FIXTURE" 2>/dev/null && fail "read-only folder: status 0"
  [ "$(cat "$work/locked/kept.png")" = old ] || fail "read-only folder: the old file changed"
fi
chmod 755 "$work/locked"

# --help lists the options.
"$PLEXARA_BIN" --help >"$work/help" 2>&1 || fail "--help: status $?"
grep -q -- "--export" "$work/help" || fail "--help does not list --export: $(cat "$work/help")"
grep -q -- "--scale" "$work/help" || fail "--help does not list --scale"
grep -q -- "--import" "$work/help" || fail "--help does not list --import"

# No window was shown, and nothing was written outside the output folder.
left=$(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" -mindepth 1 2>/dev/null | head -5)
[ -z "$left" ] || fail "the export touched the user's folders: $left"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "all exports right"
