"""Checks the built sounds as the game mixes them: the voice on top of the
music, no effect over the voice, the voices even. Usage: mix_check.py OUT_DIR

Exit status 0 when the mix is right; otherwise each problem is printed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common.report import report  # noqa: E402
from sounds import effects, lexicon, loudness  # noqa: E402

MUSIC_FILE = "BG_MUSIC.mp3"


def check(out_dir: str) -> list:
    missing = []

    def read(name):
        path = os.path.join(out_dir, name)
        if not os.path.exists(path):
            missing.append(f"missing {name}")
            return None
        return loudness.measure(path)

    voices = {c.file: read(c.file) for c in lexicon.all_clips()}
    sounds = {name: read(name) for name in effects.EFFECTS}
    music = read(MUSIC_FILE)
    if missing:
        return missing
    return loudness.mix_problems(voices, sounds, music)


def summary(out_dir: str) -> str:
    voices = [loudness.measure(os.path.join(out_dir, c.file)).momentary_max
              for c in lexicon.all_clips()]
    music = loudness.measure(os.path.join(out_dir, MUSIC_FILE)).integrated
    loudest = max(loudness.measure(os.path.join(out_dir, n)).momentary_max
                  for n in effects.EFFECTS)
    import statistics
    return (f"voices {min(voices):.1f} to {max(voices):.1f} LUFS (median "
            f"{statistics.median(voices):.1f}), loudest effect {loudest:.1f}, music {music:.1f}")


def main() -> int:
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    return report(check(sys.argv[1]), "sound mix")


if __name__ == "__main__":
    sys.exit(main())
