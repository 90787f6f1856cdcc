#!/usr/bin/env bash
# Builds every asset the game loads into OUT_DIR (default build/assets):
# scenery and controls, letter and object pictures, practice sheets (PDF),
# particle definitions, sounds, the atlas pages over all pictures, then the
# program's icons. The content stage writes each pack's run-time table
# (packs/<tag>.tsv). Each stage is incremental
# and prints its own progress.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../build/assets}"
mkdir -p "$out"
# The distribution's interpreter, which sees the distribution's modules.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}"
for stage in scenery letters sheets particles sounds content atlas icons; do
  if [ -f "$here/$stage/build.py" ]; then
    "$python" "$here/$stage/build.py" "$out"
  fi
done
