#!/usr/bin/env bash
# Installs the build into a temporary prefix, then moves that prefix: the
# desktop entry and the AppStream metadata pass their validators, every icon
# size is in the hicolor theme, the man page reads, and the moved program
# plays a scenario from the assets it finds beside itself.
#   install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1" app="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# Each tool the checks run (tools/install-deps.sh installs them all).
for tool in cmake desktop-file-validate appstreamcli file man; do
  command -v "$tool" >/dev/null || fail "cannot run $tool: it is not installed (tools/install-deps.sh installs it)"
done

cmake --install "$build" --prefix "$work/installed" > "$work/install.log"
mv "$work/installed" "$work/moved"
root="$work/moved"

desktop-file-validate "$root/share/applications/$app.desktop"
echo "desktop-file-validate: $app.desktop passes"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml"

for size in 48 64 128 192 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -f "$icon" ] || fail "no ${size} px icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done
[ ! -e "$root/share/brightpath/icons" ] || fail "the icons are installed twice"
[ ! -e "$root/share/brightpath/CMakeFiles" ] || fail "the asset build's bookkeeping is installed"

man_warnings="$(MANWIDTH=80 man --warnings -l "$root/share/man/man6/brightpath.6.gz" 2>&1 >/dev/null)" ||
  fail "man could not read the man page: $man_warnings"
[ -z "$man_warnings" ] || fail "man page: $man_warnings"

"$root/bin/brightpath" --version | grep -Eqx 'brightpath [0-9]+\.[0-9]+\.[0-9]+' ||
  fail "--version: $("$root/bin/brightpath" --version)"

# No --assets: the program finds share/brightpath beside its own folder.
printf 'wait 2.5\ndump\ntap 512 384\nwait 1\n' |
  "$root/bin/brightpath" --headless --script - --trace "$work/trace.jsonl" 2> "$work/stderr"
grep -q '"ev":"scene","name":"Main_screen"' "$work/trace.jsonl" ||
  fail "the moved program did not reach the home screen: $(cat "$work/stderr")"
if grep -q '"ev":"asset_missing"' "$work/trace.jsonl"; then
  fail "the moved program misses assets: $(grep -m3 asset_missing "$work/trace.jsonl")"
fi
echo "install test: the moved prefix plays ($(du -sh "$root" | cut -f1) installed)"
