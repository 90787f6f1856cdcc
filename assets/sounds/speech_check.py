"""Checks that every spoken clip is understood as its own word.

usage: speech_check.py OUT_DIR

Decodes each letter name and object word from OUT_DIR and runs pocketsphinx
with a grammar that allows exactly one of all the clips' phrases. A clip
passes when the recogniser returns its phrase (or a phrase that is spelled
differently but pronounced the same). Prints the score and the misses; exits
non-zero if any clip fails or is missing.
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from typing import Dict, List, Tuple

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common.jobs import BuildError, require_tools  # noqa: E402
from sounds import lexicon  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
ACOUSTIC_MODEL = os.path.join(MODEL, "en-us")
DICTIONARY = os.path.join(MODEL, "cmudict-en-us.dict")
# The acoustic model hears the voice's high, synthetic timbre poorly; shifting
# pitch and formants down two semitones (only for recognition, the clips stay
# as they are) brings it closer to the adult speech the model was trained on.
SPEAKER_SHIFT_CENTS = "-200"


def load_dictionary(path: str) -> Dict[str, List[str]]:
    if not os.path.exists(path):
        raise BuildError(f"missing recogniser dictionary {path} (package pocketsphinx-en-us)")
    entries: Dict[str, List[str]] = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                word = parts[0].split("(")[0]
                entries.setdefault(word, []).append(" ".join(parts[1:]))
    return entries


def pronunciations(phrases: List[str], base: Dict[str, List[str]],
                   extra: Dict[str, List[str]]) -> Dict[str, List[str]]:
    """Pronunciations of every token of the phrases; explicit entries win."""
    result: Dict[str, List[str]] = {}
    missing = []
    for phrase in phrases:
        for token in phrase.split():
            found = extra.get(token) or base.get(token)
            if found:
                result[token] = found
            else:
                missing.append(token)
    if missing:
        raise BuildError("no pronunciation for: " + ", ".join(sorted(set(missing))) +
                         f" (add them to {lexicon.EXTRA_DICTIONARY})")
    return result


def write_grammar(phrases: List[str], path: str) -> None:
    with open(path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar clips;\npublic <clip> = ( ")
        f.write(" | ".join(sorted(set(phrases))))
        f.write(" );\n")


def write_dictionary(entries: Dict[str, List[str]], path: str) -> None:
    with open(path, "w", encoding="utf-8") as f:
        for token in sorted(entries):
            for n, phones in enumerate(entries[token], 1):
                f.write(f"{token if n == 1 else f'{token}({n})'} {phones}\n")


def sounds_alike(a: str, b: str, entries: Dict[str, List[str]]) -> bool:
    def spoken(phrase: str) -> set:
        forms = {""}
        for token in phrase.split():
            forms = {f"{f} {p}".strip() for f in forms for p in entries.get(token, [token])}
        return forms
    return bool(spoken(a) & spoken(b))


def recognise(mp3: str, grammar: str, dictionary: str, scratch: str) -> str:
    wav = os.path.join(scratch, os.path.basename(mp3)[:-4] + ".wav")
    # mpg123 trims the encoder delay exactly as the game's decoders do.
    subprocess.run(["mpg123", "-q", "-w", wav + ".full.wav", mp3], check=True)
    subprocess.run(["sox", "-R", "-V1", wav + ".full.wav", "-r", "16000", "-c", "1", "-b", "16", wav,
                    "pad", "0.3", "0.3", "pitch", SPEAKER_SHIFT_CENTS], check=True)
    proc = subprocess.run(
        ["pocketsphinx_continuous", "-infile", wav, "-jsgf", grammar, "-dict", dictionary,
         "-hmm", ACOUSTIC_MODEL, "-logfn", os.devnull],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return " ".join(proc.stdout.split())


def check(out_dir: str) -> Tuple[int, int, List[str]]:
    require_tools("mpg123", "sox", "pocketsphinx_continuous")
    clips = lexicon.all_clips()
    phrases = [c.heard for c in clips]
    entries = pronunciations(phrases, load_dictionary(DICTIONARY), lexicon.recogniser_entries())
    missing = [c.file for c in clips if not os.path.exists(os.path.join(out_dir, c.file))]
    if missing:
        raise BuildError("missing clips: " + ", ".join(missing))
    with tempfile.TemporaryDirectory() as scratch:
        grammar = os.path.join(scratch, "clips.jsgf")
        dictionary = os.path.join(scratch, "clips.dict")
        write_grammar(phrases, grammar)
        write_dictionary(entries, dictionary)
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            results = list(pool.map(
                lambda c: recognise(os.path.join(out_dir, c.file), grammar, dictionary, scratch),
                clips))
    misses = [f"{c.file}: said {c.heard!r}, heard {got or 'nothing'!r}"
              for c, got in zip(clips, results)
              if got != c.heard and not sounds_alike(got, c.heard, entries)]
    return len(clips) - len(misses), len(clips), misses


def run(argv: List[str]) -> int:
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    try:
        passed, total, misses = check(os.path.abspath(argv[1]))
    except (BuildError, subprocess.CalledProcessError) as e:
        print(f"speech check failed: {e}", file=sys.stderr)
        return 1
    print(f"speech check: {passed} of {total} recognised")
    for miss in misses:
        print("  miss: " + miss)
    return 0 if not misses else 1


if __name__ == "__main__":
    sys.exit(run(sys.argv))
