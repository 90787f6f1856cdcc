#!/usr/bin/env bash
# Takes the screenshots the AppStream metadata names, with the headless
# runner at 1024x768, into OUT_DIR.
#   screenshots.sh BRIGHTPATH_EXE OUT_DIR
set -euo pipefail
exe="$1" out="$2"
mkdir -p "$out"
shoot() {
  local name="$1" script="$2"
  shift 2
  printf '%b' "$script" | "$exe" --headless --script - --screenshot-dir "$out" "$@" \
    > /dev/null 2> "$out/$name.log"
  [ -f "$out/$name.png" ] || { echo "screenshots: $name.png was not written" >&2; exit 1; }
}
shoot home 'wait 6\nscreenshot home\n'
shoot tracing 'wait 1.2\ndrag 321 413 420 560 0.6\nwait 0.3\nscreenshot tracing\n' \
  --screen phase_1_tracing --letter 1 --level 1
shoot picture-words 'wait 6\nscreenshot picture-words\n' --screen phase_2_words --letter 2 --level 2
shoot find-the-letter 'wait 3\nscreenshot find-the-letter\n' --screen Phase_3_findLetter --letter 3 --level 3
shoot letter-picker 'wait 4\nscreenshot letter-picker\n' --screen sublevel_screen --level 1
echo "screenshots: $out"
