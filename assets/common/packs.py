"""The content packs: one folder per language under assets/packs, listed in
assets/packs/index.tsv (the first is the default).

A pack's folder holds
- pack.tsv: its settings (name, festival_voice, espeak_voice, recogniser and
  recogniser_dictionary or "none", and optionally label_characters);
- letters.tsv: the letters in order, each with its capital and small form;
- words.tsv: the three picture words of every letter and the picture each
  uses ("twemoji:<code>" from the emoji package, "own:<file>.svg" from
  assets/letters/art);
- letter_names.tsv, spoken_words.tsv, extra_dictionary.tsv,
  known_misses.tsv: how the voice says the letter names and words and how
  the recogniser checks them (assets/sounds/lexicon.py);
- texts.tsv: what the grown-ups' corner and the web page write.

The default pack's files keep their plain names at the top of the built
assets; every other pack's own files live under its tag ("it-IT/...").
A file another pack would make exactly as the default does (the same
pictures, the same words in the same voice, the same sheets) is not made
again: the pack's run-time table names the default's file instead.
"""

import csv
import os
from dataclasses import dataclass, field
from functools import lru_cache
from typing import Dict, List, Tuple

from common.jobs import BuildError

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKS_DIR = os.path.join(ASSETS, "packs")
INDEX = os.path.join(PACKS_DIR, "index.tsv")
# The game's layouts, progress records and letter pictures are made for this
# many letters, and every letter has this many picture words.
LETTERS = 26
WORDS_PER_LETTER = 3
SETTINGS = ("name", "festival_voice", "espeak_voice", "recogniser", "recogniser_dictionary")


def read_rows(path: str, columns: List[str]) -> List[Dict[str, str]]:
    """The rows of a tab-separated table with a header line; lines starting
    with '#' are comments. Each named column must be filled in."""
    if not os.path.exists(path):
        raise BuildError(f"missing source file: {path}")
    with open(path, newline="", encoding="utf-8") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    rows = list(csv.DictReader(lines, delimiter="\t", quoting=csv.QUOTE_NONE))
    for n, row in enumerate(rows, 2):
        if any(not (row.get(c) or "").strip() for c in columns):
            raise BuildError(f"{path}: row {n}: expected columns {', '.join(columns)}")
    return rows


@dataclass(frozen=True)
class Word:
    letter: int
    number: int
    word: str
    picture: str  # "twemoji:<code>" or "own:<file>"


@dataclass(frozen=True)
class Pack:
    tag: str
    default: bool
    settings: Dict[str, str] = field(hash=False, compare=False)
    letters: Tuple[Tuple[str, str], ...] = ()   # (capital, small) of letters 1..26
    words: Tuple[Word, ...] = ()
    texts: Dict[str, str] = field(default_factory=dict, hash=False, compare=False)

    @property
    def folder(self) -> str:
        return os.path.join(PACKS_DIR, self.tag)

    def source(self, name: str) -> str:
        return os.path.join(self.folder, name)

    def out_name(self, name: str) -> str:
        """Where the pack's own file `name` lives in the built assets."""
        return name if self.default else f"{self.tag}/{name}"

    @property
    def name(self) -> str:
        return self.settings["name"]

    def capital(self, letter: int) -> str:
        return self.letters[letter - 1][0]

    def small(self, letter: int) -> str:
        return self.letters[letter - 1][1]

    def word(self, letter: int, number: int) -> Word:
        return next(w for w in self.words if (w.letter, w.number) == (letter, number))


def _read_letters(path: str) -> Tuple[Tuple[str, str], ...]:
    rows = read_rows(path, ["letter", "capital", "small"])
    if [int(r["letter"]) for r in rows] != list(range(1, LETTERS + 1)):
        raise BuildError(f"{path}: must list the letters 1 to {LETTERS} in order")
    return tuple((r["capital"].strip(), r["small"].strip()) for r in rows)


def _read_words(path: str) -> Tuple[Word, ...]:
    rows = read_rows(path, ["letter", "object", "word", "picture"])
    words = tuple(Word(int(r["letter"]), int(r["object"]), r["word"].strip(),
                       r["picture"].strip()) for r in rows)
    wanted = {(n, k) for n in range(1, LETTERS + 1) for k in range(1, WORDS_PER_LETTER + 1)}
    found = [(w.letter, w.number) for w in words]
    if len(found) != len(set(found)) or set(found) != wanted:
        missing = sorted(wanted - set(found))
        raise BuildError(f"{path}: needs {WORDS_PER_LETTER} words for each of the {LETTERS} "
                         f"letters once (missing {missing[:6]}{'...' if len(missing) > 6 else ''})")
    return words


def _read_keyed(path: str, key: str, value: str) -> Dict[str, str]:
    out: Dict[str, str] = {}
    for row in read_rows(path, [key, value]):
        k = row[key].strip()
        if k in out:
            raise BuildError(f"{path}: {k} is given twice")
        out[k] = row[value].strip()
    return out


def read_pack(tag: str, default: bool) -> Pack:
    folder = os.path.join(PACKS_DIR, tag)
    if not os.path.isdir(folder):
        raise BuildError(f"{INDEX} names the pack {tag}, which has no folder {folder}")
    settings = _read_keyed(os.path.join(folder, "pack.tsv"), "key", "value")
    missing = [s for s in SETTINGS if s not in settings]
    settings.setdefault("label_characters", "")
    if missing:
        raise BuildError(f"{folder}/pack.tsv: missing {', '.join(missing)}")
    return Pack(tag, default, settings, _read_letters(os.path.join(folder, "letters.tsv")),
                _read_words(os.path.join(folder, "words.tsv")),
                _read_keyed(os.path.join(folder, "texts.tsv"), "key", "text"))


@lru_cache(maxsize=None)
def tags() -> Tuple[str, ...]:
    found = tuple(r["tag"].strip() for r in read_rows(INDEX, ["tag"]))
    if not found or len(set(found)) != len(found):
        raise BuildError(f"{INDEX}: needs at least one pack, each once")
    return found


@lru_cache(maxsize=None)
def all_packs() -> Tuple[Pack, ...]:
    packs = tuple(read_pack(tag, n == 0) for n, tag in enumerate(tags()))
    keys = set(packs[0].texts)
    for p in packs[1:]:
        if set(p.texts) != keys:
            raise BuildError(f"{p.folder}/texts.tsv: keys differ from the default pack's "
                             f"(missing {sorted(keys - set(p.texts))}, "
                             f"unknown {sorted(set(p.texts) - keys)})")
    return packs


def default_pack() -> Pack:
    return all_packs()[0]


def pack(tag: str) -> Pack:
    for p in all_packs():
        if p.tag == tag:
            return p
    raise BuildError(f"no pack {tag} (packs: {', '.join(tags())})")


def object_name(letter: int, number: int) -> str:
    return f"p2_alpha_obj_{letter}_{number}.png"


def own_pictures(p: Pack) -> List[Word]:
    """The words whose pictures the pack makes itself: all of them, unless its
    pictures are the default pack's, picture for picture (then none), so that
    a pack's pictures are all under one name pattern (assets/screens.tsv)."""
    if p.default:
        return list(p.words)
    base = default_pack()
    same = all(w.picture == base.word(w.letter, w.number).picture for w in p.words)
    return [] if same else list(p.words)


def picture_file(p: Pack, w: Word) -> str:
    own = p.default or w in own_pictures(p)
    return (p if own else default_pack()).out_name(object_name(w.letter, w.number))


# Texts whose key starts with one of these are the web page's and the sheets'
# (drawn by the browser, printed), not the game's labels.
PAGE_TEXTS = ("page.", "sheet.")


def label_texts(p: Pack) -> str:
    """Every character the pack's labels in the game may show."""
    parts = [t for k, t in p.texts.items() if not k.startswith(PAGE_TEXTS)]
    parts += [c for pair in p.letters for c in pair] + [p.settings["label_characters"], p.name]
    return "".join(parts).replace("{}", "")


def own_sheets(p: Pack) -> bool:
    """Whether the pack prints its own practice sheets (its words or their
    title differ from the default pack's)."""
    base = default_pack()
    return p.default or (p.words, p.texts["sheet.title"]) != (base.words,
                                                              base.texts["sheet.title"])


def sheets_folder(p: Pack) -> str:
    return (p if own_sheets(p) else default_pack()).out_name("sheets")
