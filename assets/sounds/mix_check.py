"""Checks the built sounds as the game mixes them, for each content pack:
the voice on top of the music, no effect over the voice, the voices even.
Usage: mix_check.py OUT_DIR

Exit status 0 when the mix is right; otherwise each problem is printed."""

import functools
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import packs  # noqa: E402
from common.report import report  # noqa: E402
from sounds import effects, lexicon, loudness  # noqa: E402

MUSIC_FILE = "BG_MUSIC.mp3"


def played_voices(pack) -> list:
    """The clip files the game plays for the pack (its own or the default's)."""
    return [lexicon.clip_file(pack, os.path.basename(c.file)) for c in lexicon.all_clips(pack)]


class Meter:
    """Measures each built file once."""

    def __init__(self, out_dir: str):
        self.out_dir = out_dir
        self.missing = []

    @functools.lru_cache(maxsize=None)
    def read(self, name: str):
        path = os.path.join(self.out_dir, name)
        if not os.path.exists(path):
            self.missing.append(f"missing {name}")
            return None
        return loudness.measure(path)


def check(out_dir: str) -> list:
    meter = Meter(out_dir)
    sounds = {name: meter.read(name) for name in effects.EFFECTS}
    music = meter.read(MUSIC_FILE)
    problems = []
    for pack in packs.all_packs():
        voices = {name: meter.read(name) for name in played_voices(pack)}
        if meter.missing:
            continue
        problems += [f"{pack.tag}: {p}" for p in loudness.mix_problems(voices, sounds, music)]
    return sorted(set(meter.missing)) + problems


def summary(out_dir: str) -> str:
    meter = Meter(out_dir)
    music = meter.read(MUSIC_FILE).integrated
    loudest = max(meter.read(n).momentary_max for n in effects.EFFECTS)
    parts = []
    for pack in packs.all_packs():
        voices = [meter.read(n).momentary_max for n in played_voices(pack)]
        parts.append(f"{pack.tag} voices {min(voices):.1f} to {max(voices):.1f} LUFS "
                     f"(median {statistics.median(voices):.1f})")
    return "; ".join(parts) + f"; loudest effect {loudest:.1f}, music {music:.1f}"


def main() -> int:
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    return report(check(sys.argv[1]), "sound mix")


if __name__ == "__main__":
    sys.exit(main())
