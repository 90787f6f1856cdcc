"""What each spoken clip says, and how the voice and the recogniser know it.

The tables live beside this file:
- letter_names.tsv: each letter's name as a teacher says it, with explicit
  syllables ("'" marks the stressed one, "." separates syllables) so the voice
  never reads "A" as the article. The syllables are the name's pronunciation
  (the recogniser's dictionary takes them too); an optional voice column
  spells the phones the voice is given instead, where its rendering of the
  plain phones comes out unclear (its lone "ey" sounds like "eh");
- spoken_words.tsv: object words whose spoken text, recognised phrase or
  speaking rate differ from the default (say and hear the word itself);
- in both, an optional say text and speaking rate (below 1 is slower) for
  clips that come out clearer that way;
- extra_dictionary.tsv: recogniser pronunciations for tokens its dictionary
  lacks.
The object words themselves come from assets/words.tsv.
"""

import csv
import os
from dataclasses import dataclass
from typing import Dict, List, Tuple

from common.jobs import BuildError

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
LETTER_NAMES = os.path.join(HERE, "letter_names.tsv")
SPOKEN_WORDS = os.path.join(HERE, "spoken_words.tsv")
EXTRA_DICTIONARY = os.path.join(HERE, "extra_dictionary.tsv")
WORDS = os.path.join(ASSETS, "words.tsv")
TABLES = [LETTER_NAMES, SPOKEN_WORDS, EXTRA_DICTIONARY, WORDS]

# Voice phones that the recogniser's phone set spells differently.
RECOGNISER_PHONE = {"ax": "AH", "axr": "ER"}


@dataclass(frozen=True)
class Clip:
    file: str                 # the game's file name
    say: str                  # text handed to the voice
    heard: str                # the phrase the recogniser must return
    # Voice lexicon entries: (word, syllables), each syllable (phones, stress).
    lexicon: Tuple[Tuple[str, Tuple[Tuple[Tuple[str, ...], int], ...]], ...] = ()
    rate: float = 0.0         # speaking rate; 0 for the voice's default


def read_table(path: str, columns: List[str]) -> List[Dict[str, str]]:
    if not os.path.exists(path):
        raise BuildError(f"missing source file: {path}")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    for n, row in enumerate(rows, 2):
        if any(not (row.get(c) or "").strip() for c in columns):
            raise BuildError(f"{path}:{n}: expected columns {', '.join(columns)}")
    return rows


def parse_syllables(text: str) -> Tuple[Tuple[Tuple[str, ...], int], ...]:
    syllables = []
    for part in text.split("."):
        part = part.strip()
        stress = 1 if part.startswith("'") else 0
        phones = tuple(part.lstrip("'").split())
        if not phones:
            raise BuildError(f"empty syllable in {text!r}")
        syllables.append((phones, stress))
    return tuple(syllables)


def optional_rate(row: Dict[str, str]) -> float:
    text = (row.get("rate") or "").strip()
    try:
        rate = float(text) if text else 0.0
    except ValueError:
        raise BuildError(f"bad speaking rate {text!r} in {row}")
    if text and not 0.5 <= rate <= 1.5:
        raise BuildError(f"speaking rate {rate} out of 0.5..1.5 in {row}")
    return rate


def voice_word(name: str) -> str:
    """The letter name as one voice token ("double-you" would split in two)."""
    return name.replace("-", "")


def letter_clips() -> List[Clip]:
    clips = []
    for row in read_table(LETTER_NAMES, ["letter", "name", "syllables"]):
        name = row["name"].strip()
        word = voice_word(name)
        say = (row.get("say") or "").strip() or word + "."
        voice = (row.get("voice") or "").strip() or row["syllables"]
        clips.append(Clip(f"p2_alphabate_{int(row['letter'])}.mp3", say, name,
                          ((word, parse_syllables(voice)),), optional_rate(row)))
    if sorted(int(c.file.split("_")[2].split(".")[0]) for c in clips) != list(range(1, 27)):
        raise BuildError(f"{LETTER_NAMES} must name each of the letters 1 to 26 once")
    return clips


def word_clips() -> List[Clip]:
    overrides = {r["word"].strip(): r for r in read_table(SPOKEN_WORDS, ["word", "say", "heard"])}
    clips = []
    for row in read_table(WORDS, ["letter", "object", "word"]):
        word = row["word"].strip()
        o = overrides.get(word)
        say = o["say"].strip() if o else word + "."
        heard = o["heard"].strip() if o else word
        clips.append(Clip(f"vocal_alpha_{int(row['letter'])}_{int(row['object'])}.mp3", say,
                          heard.lower(), rate=optional_rate(o) if o else 0.0))
    return clips


def all_clips() -> List[Clip]:
    return letter_clips() + word_clips()


def recogniser_entries() -> Dict[str, List[str]]:
    """Explicit recogniser pronunciations: letter names and extra words."""
    entries: Dict[str, List[str]] = {}
    if not os.path.exists(EXTRA_DICTIONARY):
        raise BuildError(f"missing source file: {EXTRA_DICTIONARY}")
    with open(EXTRA_DICTIONARY, encoding="utf-8") as f:
        for line in f:
            token, _, phones = line.strip().partition("\t")
            if token and phones:
                entries.setdefault(token, []).append(phones.strip())
    for row in read_table(LETTER_NAMES, ["letter", "name", "syllables"]):
        syllables = parse_syllables(row["syllables"])
        phones = [RECOGNISER_PHONE.get(p, p.upper()) for s, _ in syllables for p in s]
        entries[row["name"].strip()] = [" ".join(phones)]
    return entries
