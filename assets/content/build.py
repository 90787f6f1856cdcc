"""Content stage: the run-time table of every content pack, "packs/<tag>.tsv",
and their list "packs/index.tsv" (tag, name; the first is the default).

A pack's table names the built file of each of its clips and pictures (its
own, or the default pack's where it makes them the same way), so the game
finds every file of a pack through its table. Rows, tab-separated:
  pack    <setting>  <value>               name, sheets (their folder)
  letter  <n>  <capital>  <small>  <name clip>
  word    <n>  <k>  <word>  <picture>  <clip>
  text    <key>  <text>

Usage: build.py OUT_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import packs  # noqa: E402
from common.jobs import BuildError, main  # noqa: E402
from sounds import lexicon  # noqa: E402

TABLE_DIR = "packs"
INDEX_NAME = f"{TABLE_DIR}/index.tsv"
# Run-time settings of a pack (the others are for the asset build).
RUN_TIME_SETTINGS = ("name",)


def table_name(tag: str) -> str:
    return f"{TABLE_DIR}/{tag}.tsv"


def check_cell(pack: packs.Pack, text: str) -> str:
    if any(c in text for c in "\t\r\n"):
        raise BuildError(f"{pack.tag}: {text!r} holds a tab or a line break")
    return text


def table(pack: packs.Pack) -> str:
    rows = [["pack", s, pack.settings[s]] for s in RUN_TIME_SETTINGS]
    rows.append(["pack", "sheets", packs.sheets_folder(pack)])
    for n in range(1, packs.LETTERS + 1):
        rows.append(["letter", str(n), pack.capital(n), pack.small(n),
                     lexicon.clip_file(pack, lexicon.letter_clip_name(n))])
    for w in sorted(pack.words, key=lambda w: (w.letter, w.number)):
        rows.append(["word", str(w.letter), str(w.number), w.word, packs.picture_file(pack, w),
                     lexicon.clip_file(pack, lexicon.word_clip_name(w.letter, w.number))])
    rows += [["text", key, text] for key, text in sorted(pack.texts.items())]
    return "".join("\t".join(check_cell(pack, c) for c in row) + "\n" for row in rows)


def write_if_changed(path: str, text: str) -> bool:
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)
    return True


def build(out_dir: str) -> None:
    written = 0
    for pack in packs.all_packs():
        written += write_if_changed(os.path.join(out_dir, table_name(pack.tag)), table(pack))
    index = "".join(f"{p.tag}\t{check_cell(p, p.name)}\n" for p in packs.all_packs())
    written += write_if_changed(os.path.join(out_dir, INDEX_NAME), index)
    print(f"[content] {'wrote ' + str(written) if written else 'up to date'} "
          f"({len(packs.tags())} packs)", flush=True)


if __name__ == "__main__":
    main("content", build)
