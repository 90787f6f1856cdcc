"""Loudness as an EBU R128 meter (ITU-R BS.1770) reads it, through ffmpeg's
ebur128 filter, and the levels each class of sound is set to.

A voice or an effect is measured by its loudest momentary loudness (a 400 ms
window, read every 100 ms): what the ear takes for its level, defined even
for a click shorter than the window (the sound is followed by silence so
that every part of it is read in a whole window). The music is measured by
its integrated loudness over the whole loop.
"""

import math
import re
import statistics
import subprocess
from dataclasses import dataclass
from typing import Dict, List

from common.jobs import BuildError

# The levels the asset build sets, in LUFS. The voices' level leaves room
# for the peakiest voice (the Italian diphone voice reaches about -22 LUFS
# with its peaks at -1 dBFS) to stay within VOICE_SPREAD_LU of the others.
VOICE_LUFS = -19.5     # every spoken name and word, momentary maximum
EFFECT_LUFS = -23.0    # the loudest an effect may be, momentary maximum
MUSIC_LUFS = -28.0     # the music loop, integrated
PEAK_DBFS = -1.0       # no sample above this, whatever the target

# The game's own gains (0..1): voices and effects share the effects volume.
EFFECTS_GAIN = 0.4
MUSIC_GAIN = 0.2
# With those gains: the median voice at least this far over the music, and
# no effect louder than the median voice; the voices within this spread.
VOICE_OVER_MUSIC_DB = 12.0
VOICE_SPREAD_LU = 3.0

_MOMENTARY = re.compile(r"\bM:\s*(-?\d+(?:\.\d+)?)")
_INTEGRATED = re.compile(r"Integrated loudness:\s*I:\s*(-?\d+(?:\.\d+)?) LUFS", re.S)
_PEAK = re.compile(r"Sample peak:\s*Peak:\s*(-?inf|-?\d+(?:\.\d+)?) dBFS", re.S)


@dataclass(frozen=True)
class Loudness:
    momentary_max: float  # LUFS
    integrated: float     # LUFS (-70 when the sound is too short to gate)
    peak: float           # dBFS, sample peak


def measure(path: str) -> Loudness:
    cmd = ["ffmpeg", "-nostdin", "-nostats", "-hide_banner", "-v", "verbose", "-i", path,
           "-af", "apad=pad_dur=0.4,ebur128=framelog=verbose:peak=sample", "-f", "null", "-"]
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          check=False)
    if proc.returncode != 0:
        raise BuildError(f"cannot measure the loudness of {path}: {proc.stderr.strip()[-300:]}")
    momentary = [float(v) for v in _MOMENTARY.findall(proc.stderr)]
    integrated = _INTEGRATED.search(proc.stderr)
    peak = _PEAK.search(proc.stderr)
    if not momentary or not integrated or not peak:
        raise BuildError(f"no loudness reading for {path}")
    peak_db = float("-inf") if "inf" in peak.group(1) else float(peak.group(1))
    return Loudness(max(momentary), float(integrated.group(1)), peak_db)


def level(src: str, dst: str, target_lufs: float, integrated: bool = False) -> None:
    """Scales src so it reads target_lufs (momentary maximum, or integrated),
    but never lets its peak pass PEAK_DBFS."""
    from sounds import audio
    reading = measure(src)
    now = reading.integrated if integrated else reading.momentary_max
    if now <= -70.0 or math.isinf(reading.peak):
        raise BuildError(f"{src} is silent")
    gain_db = min(target_lufs - now, PEAK_DBFS - reading.peak)
    audio.sox(src, "-b", "16", dst, "gain", f"{gain_db:.3f}")


def gain_db(gain: float) -> float:
    return 20.0 * math.log10(gain)


def mix_problems(voices: Dict[str, Loudness], effects: Dict[str, Loudness],
                 music: Loudness) -> List[str]:
    """What is wrong with the mix as the game plays it, or nothing."""
    problems = []
    if not voices:
        return ["no voices to measure"]
    levels = [v.momentary_max for v in voices.values()]
    median = statistics.median(levels) + gain_db(EFFECTS_GAIN)
    music_heard = music.integrated + gain_db(MUSIC_GAIN)
    if median - music_heard < VOICE_OVER_MUSIC_DB:
        problems.append(f"the median voice ({median:.1f} LUFS in the game) is only "
                        f"{median - music_heard:.1f} dB over the music ({music_heard:.1f}), "
                        f"under {VOICE_OVER_MUSIC_DB:.0f} dB")
    for name, effect in sorted(effects.items()):
        heard = effect.momentary_max + gain_db(EFFECTS_GAIN)
        if heard > median + 0.05:
            problems.append(f"{name} ({heard:.1f} LUFS in the game) is louder than the median "
                            f"voice ({median:.1f})")
    spread = max(levels) - min(levels)
    if spread > VOICE_SPREAD_LU:
        loud = max(voices, key=lambda n: voices[n].momentary_max)
        quiet = min(voices, key=lambda n: voices[n].momentary_max)
        problems.append(f"the voices spread {spread:.1f} LU ({quiet} to {loud}), over "
                        f"{VOICE_SPREAD_LU:.0f}")
    for name, sound in sorted({**voices, **effects, "music": music}.items()):
        if sound.peak > PEAK_DBFS + 0.5:  # mp3 encoding may lift a peak a little
            problems.append(f"{name} peaks at {sound.peak:.1f} dBFS")
    return problems
