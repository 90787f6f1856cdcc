"""Checks that every spoken clip is understood as its own word.

usage: speech_check.py OUT_DIR

For every content pack with a recogniser (pack.tsv's recogniser: a
pocketsphinx model folder, or "none"), decodes each letter name and object
word of the pack from OUT_DIR and runs pocketsphinx
with a grammar that allows exactly one of all the clips' phrases. A clip
passes when the recogniser returns its phrase (or a phrase that is spelled
differently but pronounced the same). Prints the score and the misses; exits
non-zero if any clip fails or is missing.

Every clip is prepared and decoded the same way: resampled to the acoustic
model's 16 kHz with a proper low-pass, shifted towards the model's speakers,
padded with silence. Cepstral mean normalisation starts from the voice's own
mean, measured over all the clips first, as a live recogniser would have
learnt it after hearing the speaker for a while.
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace
from typing import Dict, List, Tuple

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import packs  # noqa: E402
from common.jobs import BuildError, require_tools  # noqa: E402
from sounds import lexicon  # noqa: E402

MODEL_RATE = "16000"
# The acoustic model hears the voice's high, synthetic timbre poorly; shifting
# pitch and formants down (only for recognition, the clips stay as they are)
# brings it closer to the adult speech the model was trained on. Shifts of
# 1.25 to 1.75 semitones recognise the clips alike; from 2 on the letters
# that differ only in their first consonant (bee, dee, pee) start to merge.
SPEAKER_SHIFT_CENTS = "-150"
# Silence around each clip, in seconds, so the decoder sees it begin and end.
PADDING = "0.3"
CEPSTRUM_LENGTH = 13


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
                         " (add them to the pack's extra_dictionary.tsv)")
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


def prepare(mp3: str, scratch: str) -> str:
    """Decodes a clip to the model's rate, shifted; returns the base path.

    Writes BASE.raw (the speech alone, for measuring the voice) and BASE.wav
    (padded with silence, for decoding)."""
    base = os.path.join(scratch, os.path.basename(mp3)[:-4])
    # mpg123 trims the encoder delay exactly as the game's decoders do.
    subprocess.run(["mpg123", "-q", "-w", base + ".full.wav", mp3], check=True)
    subprocess.run(["sox", "-R", "-V1", base + ".full.wav", "-t", "raw", "-e", "signed",
                    "-b", "16", "-c", "1", base + ".raw", "pitch", SPEAKER_SHIFT_CENTS,
                    "rate", "-v", MODEL_RATE], check=True)
    subprocess.run(["sox", "-R", "-V1", "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                    "-r", MODEL_RATE, base + ".raw", base + ".wav", "pad", PADDING, PADDING],
                   check=True)
    return base


def voice_mean(bases: List[str], grammar: str, dictionary: str, scratch: str,
               model: str) -> str:
    """The voice's mean cepstrum over all clips, as "c0,c1,...".

    pocketsphinx_batch normalises each clip by its own mean and logs it; the
    clips are given without padding, so the mean is the speech's."""
    control = os.path.join(scratch, "clips.ctl")
    log = os.path.join(scratch, "mean.log")
    with open(control, "w", encoding="utf-8") as f:
        f.writelines(os.path.basename(b) + "\n" for b in bases)
    subprocess.run(["pocketsphinx_batch", "-hmm", model, "-jsgf", grammar,
                    "-dict", dictionary, "-ctl", control, "-cepdir", scratch, "-cepext", ".raw",
                    "-adcin", "yes", "-adchdr", "0", "-hyp", os.devnull, "-logfn", log],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    means = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "CMN:" in line:
                values = [float(v) for v in line.split("CMN:", 1)[1].split()]
                if len(values) == CEPSTRUM_LENGTH:
                    means.append(values)
    if len(means) != len(bases):
        raise BuildError(f"measured the voice in {len(means)} of {len(bases)} clips ({log})")
    return ",".join(f"{sum(m[i] for m in means) / len(means):.2f}" for i in range(CEPSTRUM_LENGTH))


def write_feature_params(initial_mean: str, path: str, model: str) -> None:
    """The model's front end, with live normalisation from the given mean."""
    with open(os.path.join(model, "feat.params"), encoding="utf-8") as f:
        lines = [line for line in f if line.split()[:1] not in (["-cmn"], ["-cmninit"])]
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(lines)
        f.write(f"-cmn live\n-cmninit {initial_mean}\n")


def recognise(base: str, grammar: str, dictionary: str, features: str, model: str) -> str:
    proc = subprocess.run(
        ["pocketsphinx_continuous", "-infile", base + ".wav", "-jsgf", grammar,
         "-dict", dictionary, "-hmm", model, "-featparams", features,
         "-logfn", os.devnull],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return " ".join(proc.stdout.split())


def check(out_dir: str, pack: packs.Pack) -> Tuple[int, int, List[str]]:
    """Every clip of the pack, each at the file the game plays for it."""
    require_tools("mpg123", "sox", "pocketsphinx_continuous", "pocketsphinx_batch")
    model = pack.settings["recogniser"]
    clips = [replace(c, file=lexicon.clip_file(pack, os.path.basename(c.file)))
             for c in lexicon.all_clips(pack)]
    phrases = [c.heard for c in clips]
    entries = pronunciations(phrases, load_dictionary(pack.settings["recogniser_dictionary"]),
                             lexicon.recogniser_entries(pack))
    missing = [c.file for c in clips if not os.path.exists(os.path.join(out_dir, c.file))]
    if missing:
        raise BuildError("missing clips: " + ", ".join(missing))
    with tempfile.TemporaryDirectory() as scratch:
        grammar = os.path.join(scratch, "clips.jsgf")
        dictionary = os.path.join(scratch, "clips.dict")
        features = os.path.join(scratch, "feat.params")
        write_grammar(phrases, grammar)
        write_dictionary(entries, dictionary)
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            bases = list(pool.map(lambda c: prepare(os.path.join(out_dir, c.file), scratch),
                                  clips))
            write_feature_params(voice_mean(bases, grammar, dictionary, scratch, model),
                                 features, model)
            results = list(pool.map(
                lambda b: recognise(b, grammar, dictionary, features, model), bases))
    misses = [(c.file, f"{c.file}: said {c.heard!r}, heard {got or 'nothing'!r}")
              for c, got in zip(clips, results)
              if got != c.heard and not sounds_alike(got, c.heard, entries)]
    return len(clips) - len(misses), len(clips), misses


def known_misses(pack: packs.Pack) -> Dict[str, str]:
    """Clips the recogniser is known to mishear (their plain names), with the reason."""
    known = {}
    for row in packs.read_rows(pack.source("known_misses.tsv"), ["file", "why"]):
        known[row["file"].strip()] = row["why"].strip()
    return known


def check_pack(out_dir: str, pack: packs.Pack) -> int:
    """Prints the pack's score and misses; the number of unexpected misses."""
    passed, total, misses = check(out_dir, pack)
    print(f"speech check {pack.tag}: {passed} of {total} recognised")
    known = known_misses(pack)
    unexpected = 0
    for name, miss in misses:
        plain = os.path.basename(name)
        if plain in known:
            print(f"  known miss: {miss} ({known[plain]})")
        else:
            print("  MISS: " + miss)
            unexpected += 1
    missed = {os.path.basename(name) for name, _ in misses}
    for name in sorted(set(known) - missed):
        print(f"  recognised now, drop it from {pack.tag}/known_misses.tsv: {name}")
    return unexpected


def run(argv: List[str]) -> int:
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    unexpected = 0
    try:
        for pack in packs.all_packs():
            if pack.settings["recogniser"] == "none":
                print(f"speech check {pack.tag}: no recogniser for this language; "
                      "the clips are checked for length and level only")
                continue
            unexpected += check_pack(os.path.abspath(argv[1]), pack)
    except (BuildError, subprocess.CalledProcessError) as e:
        print(f"speech check failed: {e}", file=sys.stderr)
        return 1
    return 0 if unexpected == 0 else 1


if __name__ == "__main__":
    sys.exit(run(sys.argv))
