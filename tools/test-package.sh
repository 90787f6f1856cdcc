#!/usr/bin/env bash
# Checks the Debian package `make deb` built in BUILD_DIR: its dependencies
# come from the libraries the program links, and unpacked into a temporary
# root the program reports its version and plays a scenario from the assets
# installed beside it.
#   test-package.sh BUILD_DIR
set -euo pipefail
build="$1"
deb="$(ls -t "$build"/brightpath_*.deb | head -1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libgles2 libc6 libstdc++6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library"
done

dpkg-deb -x "$deb" "$work/root"
exe="$work/root/usr/bin/brightpath"
"$exe" --version
printf 'wait 6\ntap 505 335\nwait 8\ndump\n' |
  "$exe" --headless --script - --trace "$work/trace.jsonl" 2> "$work/stderr" ||
  fail "the headless run failed: $(cat "$work/stderr")"
for scene in Main_screen SplashScreenForLevel Level_screen; do
  grep -q "\"ev\":\"scene\",\"name\":\"$scene\"" "$work/trace.jsonl" ||
    fail "the unpacked program never showed $scene: $(tail -5 "$work/trace.jsonl")"
done
if grep -q '"ev":"asset_missing"' "$work/trace.jsonl"; then
  fail "the unpacked program misses assets: $(grep -m3 asset_missing "$work/trace.jsonl")"
fi
echo "package test: the unpacked program plays from its own assets"
