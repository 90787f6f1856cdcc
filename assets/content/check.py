"""Checks every content pack in a built asset folder: the pack list names each
pack of assets/packs/index.tsv; each pack's run-time table has the 26 letters
and 3 words of each; every picture it names loads and shows something, every
clip decodes, lasts a word's length and is not silent; every text the game's
labels may show has its glyphs in the label font; the sheets it names are
there.

Usage: check.py OUT_DIR        (exit 1 and a line per problem on failure)
"""

import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import packs  # noqa: E402

FONT = "fonts/Marker Felt.ttf"
CLIP_SECONDS = (0.05, 2.0)
# Loudest sample of a clip, as a fraction of full scale; speech levelled to
# -20 dBFS peaks far above this, a silent or near-silent clip does not.
MIN_PEAK = 0.05
SHEETS = [f"practice_{n}_{paper}.pdf" for n in range(1, packs.LETTERS + 1)
          for paper in ("a4", "us_letter")]


def read_table(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def check_picture(path):
    from PIL import Image
    with Image.open(path) as img:
        alpha = img.convert("RGBA").getchannel("A")
        if alpha.getextrema()[1] < 16:
            return "shows nothing (fully transparent)"
    return ""


def check_clip(path):
    proc = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    length = re.search(r"Length \(seconds\):\s*([0-9.]+)", proc.stderr)
    peak = re.search(r"Maximum amplitude:\s*([-0-9.]+)", proc.stderr)
    if proc.returncode != 0 or not length or not peak:
        return "does not decode"
    low, high = CLIP_SECONDS
    if not low <= float(length.group(1)) <= high:
        return f"lasts {float(length.group(1)):.2f} s, a clip must last {low} to {high} s"
    if float(peak.group(1)) < MIN_PEAK:
        return f"is silent (peak {float(peak.group(1)):.3f})"
    return ""


def check_file(out, kind, name):
    path = os.path.join(out, name)
    if not os.path.isfile(path):
        return "missing"
    try:
        return check_picture(path) if kind == "picture" else check_clip(path)
    except Exception as e:  # a broken file is a finding, not a crash of the check
        return f"{type(e).__name__}: {e}"


def font_characters(out):
    from fontTools.ttLib import TTFont
    return set(chr(c) for c in TTFont(os.path.join(out, FONT)).getBestCmap())


def check_pack(out, pack, glyphs):
    problems = []
    table_path = os.path.join(out, "packs", f"{pack.tag}.tsv")
    if not os.path.isfile(table_path):
        return [f"{pack.tag}: missing packs/{pack.tag}.tsv"]
    rows = read_table(table_path)
    letters = [r for r in rows if r[0] == "letter"]
    words = [r for r in rows if r[0] == "word"]
    if sorted(int(r[1]) for r in letters) != list(range(1, packs.LETTERS + 1)):
        problems.append(f"{pack.tag}: the table has {len(letters)} letters, "
                        f"not each of 1 to {packs.LETTERS} once")
    wanted = {(n, k) for n in range(1, packs.LETTERS + 1)
              for k in range(1, packs.WORDS_PER_LETTER + 1)}
    if sorted((int(r[1]), int(r[2])) for r in words) != sorted(wanted):
        problems.append(f"{pack.tag}: the table has {len(words)} words, not "
                        f"{packs.WORDS_PER_LETTER} for each letter")
    files = [("clip", r[4]) for r in letters] + [("picture", r[4]) for r in words]
    files += [("clip", r[5]) for r in words]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda f: check_file(out, *f), files))
    problems += [f"{pack.tag}: {name}: {r}" for (_, name), r in zip(files, results) if r]
    missing = sorted(set(packs.label_texts(pack)) - glyphs - {" "})
    if missing:
        problems.append(f"{pack.tag}: {FONT} lacks {''.join(missing)!r} of the pack's texts")
    folder = next((r[2] for r in rows if r[:2] == ["pack", "sheets"]), None)
    if not folder:
        problems.append(f"{pack.tag}: the table names no sheets folder")
    else:
        problems += [f"{pack.tag}: missing {folder}/{s}" for s in SHEETS
                     if not os.path.isfile(os.path.join(out, folder, s))]
    return problems


def check(out):
    problems = []
    index = os.path.join(out, "packs", "index.tsv")
    listed = [r[0] for r in read_table(index)] if os.path.isfile(index) else []
    if listed != list(packs.tags()):
        problems.append(f"packs/index.tsv lists {listed}, assets/packs/index.tsv {list(packs.tags())}")
    glyphs = font_characters(out)
    for pack in packs.all_packs():
        problems += check_pack(out, pack, glyphs)
    return problems


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    print(f"content check: {len(packs.tags())} packs, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
