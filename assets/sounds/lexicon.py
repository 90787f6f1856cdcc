"""What each spoken clip of a content pack says, and how the voice and the
recogniser know it (common/packs.py lists a pack's files).

In the pack's folder:
- letter_names.tsv: each letter's name as a teacher says it, with explicit
  syllables ("'" marks the stressed one, "." separates syllables) so the voice
  never reads "A" as the article. The syllables are the name's pronunciation
  (the recogniser's dictionary takes them too); an optional voice column
  spells the phones the voice is given instead, where its rendering of the
  plain phones comes out unclear (its lone "ey" sounds like "eh"). A pack
  whose voice reads its letter names right on its own leaves the syllables
  out ("-");
- spoken_words.tsv: object words whose spoken text, recognised phrase or
  speaking rate differ from the default (say and hear the word itself);
- in both, an optional say text and speaking rate (below 1 is slower) for
  clips that come out clearer that way;
- extra_dictionary.tsv: recogniser pronunciations for tokens its dictionary
  lacks.
The object words themselves come from the pack's words.tsv.
"""

import os
import shutil
from dataclasses import dataclass, replace
from typing import Dict, List, Tuple

from common import packs
from common.jobs import BuildError
from common.packs import Pack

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
    voice: str = ""           # the voice that speaks it ("espeak-ng:<voice>" without festival)


def read_table(path: str, columns: List[str]) -> List[Dict[str, str]]:
    return packs.read_rows(path, columns)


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


def letter_name_rows(pack: Pack) -> List[Dict[str, str]]:
    rows = read_table(pack.source("letter_names.tsv"), ["letter", "name"])
    if sorted(int(r["letter"]) for r in rows) != list(range(1, packs.LETTERS + 1)):
        raise BuildError(f"{pack.source('letter_names.tsv')} must name each of the letters "
                         f"1 to {packs.LETTERS} once")
    return rows


def syllables_of(row: Dict[str, str], column: str) -> Tuple:
    text = (row.get(column) or "").strip()
    return () if text in ("", "-") else parse_syllables(text)


def letter_clips(pack: Pack) -> List[Clip]:
    clips = []
    for row in letter_name_rows(pack):
        name = row["name"].strip()
        word = voice_word(name)
        say = (row.get("say") or "").strip() or word + "."
        voice = syllables_of(row, "voice") or syllables_of(row, "syllables")
        lexicon = ((word, voice),) if voice else ()
        clips.append(Clip(pack.out_name(letter_clip_name(int(row["letter"]))), say, name,
                          lexicon, optional_rate(row), speaking_voice(pack)))
    return clips


def letter_clip_name(letter: int) -> str:
    return f"p2_alphabate_{letter}.mp3"


def word_clip_name(letter: int, number: int) -> str:
    return f"vocal_alpha_{letter}_{number}.mp3"


def word_clips(pack: Pack) -> List[Clip]:
    overrides = {r["word"].strip(): r
                 for r in read_table(pack.source("spoken_words.tsv"), ["word", "say", "heard"])}
    clips = []
    for w in pack.words:
        o = overrides.get(w.word)
        say = o["say"].strip() if o else w.word + "."
        heard = o["heard"].strip() if o else w.word
        clips.append(Clip(pack.out_name(word_clip_name(w.letter, w.number)), say,
                          heard.lower(), rate=optional_rate(o) if o else 0.0,
                          voice=speaking_voice(pack)))
    return clips


def all_clips(pack: Pack) -> List[Clip]:
    return letter_clips(pack) + word_clips(pack)


def speaking_voice(pack: Pack) -> str:
    """The pack's festival voice, or its espeak-ng voice where festival is absent."""
    if shutil.which("festival"):
        return pack.settings["festival_voice"]
    return "espeak-ng:" + pack.settings["espeak_voice"]


def own_clips(pack: Pack) -> List[Clip]:
    """The clips the pack makes itself: all for the default pack; for another,
    those the default pack does not say the same way in the same voice."""
    clips = all_clips(pack)
    if pack.default:
        return clips
    theirs = {c.file: c for c in all_clips(packs.default_pack())}
    prefix = pack.tag + "/"
    return [c for c in clips if replace(c, file=c.file[len(prefix):]) != theirs.get(
        c.file[len(prefix):])]


def clip_file(pack: Pack, name: str) -> str:
    """The built file that says the pack's clip `name` (its own or the default's)."""
    own = {c.file for c in own_clips(pack)}
    return pack.out_name(name) if pack.out_name(name) in own else packs.default_pack().out_name(name)


def recogniser_entries(pack: Pack) -> Dict[str, List[str]]:
    """Explicit recogniser pronunciations: letter names and extra words."""
    entries: Dict[str, List[str]] = {}
    path = pack.source("extra_dictionary.tsv")
    if not os.path.exists(path):
        raise BuildError(f"missing source file: {path}")
    with open(path, encoding="utf-8") as f:
        for line in f:
            token, _, phones = line.strip().partition("\t")
            if token and phones:
                entries.setdefault(token, []).append(phones.strip())
    for row in letter_name_rows(pack):
        syllables = syllables_of(row, "syllables")
        if not syllables:
            continue
        phones = [RECOGNISER_PHONE.get(p, p.upper()) for s, _ in syllables for p in s]
        entries[row["name"].strip()] = [" ".join(phones)]
    return entries
