"""Compares festival voices of one pack by how well a recogniser tells the
pack's clips apart.

usage: voice_compare.py TAG VOICE... (e.g. it-IT lp_diphone pc_diphone)

Debian packages no recogniser model for most languages, so the measure is
the US English pocketsphinx model in a closed vocabulary: each clip (built
exactly as the asset build does, in each voice) must be picked out of all
the pack's phrases, whose pronunciations are the voice's own phones mapped
onto the model's nearest phones. A voice whose words come out clearer is
picked right more often; both voices meet the same model and mapping, so
the count compares them even though the model is not of their language.
Each voice is heard at several speaker shifts (the recogniser's view of the
voice's pitch), so that one lucky shift does not decide. Prints each voice's
score per shift, its total, and the misses at the check's own shift.
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace
from typing import Dict, List

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import packs  # noqa: E402
from sounds import lexicon, speech, speech_check  # noqa: E402

EN_US = packs.pack("en-US") if "en-US" in packs.tags() else packs.default_pack()
# Festival's Italian phones (stress digits stripped) as US English phones.
PHONES = {"a": "AA", "e": "EY", "E": "EH", "i": "IY", "o": "OW", "O": "AO", "u": "UW",
          "j": "Y", "w": "W", "tS": "CH", "dZ": "JH", "ts": "T S", "dz": "D Z", "S": "SH",
          "J": "N Y", "L": "L Y", "ng": "NG", "nf": "N", "r": "R"}


def voice_phones(voice: str, texts: List[str], scratch: str) -> List[List[str]]:
    script = os.path.join(scratch, "phones.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"(voice_{voice})\n")
        for text in texts:
            f.write(f"(set! utt (SynthText {speech.scheme_string(text)}))\n"
                    "(print (utt.features utt 'Segment '(name)))\n")
    out = subprocess.run(["festival", "--batch", script], capture_output=True, text=True).stdout
    result = []
    for line in out.splitlines():
        names = line.replace("(", " ").replace(")", " ").replace('"', " ").split()
        result.append([n.rstrip("0123456789") for n in names if n != "#"])
    return result


def mapped(phones: List[str]) -> str:
    out: List[str] = []
    for p in phones:
        for q in PHONES.get(p, p.upper()).split():
            if not out or out[-1] != q:  # a double consonant is one phone here
                out.append(q)
    return " ".join(out)


SHIFTS = ("-300", "-150", "0", "+150")


def build(pack: packs.Pack, voice: str, scratch: str):
    clips = [replace(c, voice=voice, file=f"{voice}/{os.path.basename(c.file)}")
             for c in lexicon.all_clips(pack)]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        list(pool.map(lambda c: speech.build_clip(c, scratch), clips))
    return clips


def score(clips, voice: str, scratch: str, shift: str) -> List[str]:
    speech_check.SPEAKER_SHIFT_CENTS = shift
    scratch = os.path.join(scratch, shift)
    os.makedirs(os.path.join(scratch, voice), exist_ok=True)
    # One token per clip, so that phrases sharing a word ("i", "i lunga") stay apart.
    tokens = {c.file: f"clip{n}" for n, c in enumerate(clips)}
    phones = voice_phones(voice, [c.say for c in clips], scratch)
    entries: Dict[str, List[str]] = {tokens[c.file]: [mapped(p)] for c, p in zip(clips, phones)}
    model = EN_US.settings["recogniser"]
    grammar = os.path.join(scratch, voice, "clips.jsgf")
    dictionary = os.path.join(scratch, voice, "clips.dict")
    features = os.path.join(scratch, voice, "feat.params")
    speech_check.write_grammar(list(tokens.values()), grammar)
    speech_check.write_dictionary(entries, dictionary)
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        bases = list(pool.map(
            lambda c: speech_check.prepare(os.path.join(scratch, "..", c.file), scratch), clips))
        speech_check.write_feature_params(
            speech_check.voice_mean(bases, grammar, dictionary, scratch, model), features, model)
        heard = list(pool.map(
            lambda b: speech_check.recognise(b, grammar, dictionary, features, model), bases))
    names = {t: c.heard for c in clips for f, t in tokens.items() if f == c.file}
    return [f"{c.heard!r} heard as {names.get(h, h or 'nothing')!r}"
            for c, h in zip(clips, heard) if h != tokens[c.file]] + [f"of {len(clips)}"]


def main(argv: List[str]) -> int:
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    pack = packs.pack(argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        for voice in argv[2:]:
            out = os.path.join(scratch, voice, "out")
            clips = build(pack, voice, out)
            right = 0
            for shift in SHIFTS:
                misses = score(clips, voice, out, shift)[:-1]
                right += len(clips) - len(misses)
                print(f"{voice} at {shift} cents: {len(clips) - len(misses)} of {len(clips)}")
                if shift == "-150":
                    shown = misses
            print(f"{voice}: {right} of {len(clips) * len(SHIFTS)} picked right")
            for miss in shown:
                print("  " + miss)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
