"""The background music: a calm waltz in C major that loops seamlessly.

16 bars of 3/4 at 90 beats a minute last exactly 32 s, which is also a whole
number of mp3 frames (1225 x 1152 samples at 44.1 kHz). Every note has died
away before the end; only the reverb tail crosses it, and that tail is folded
back onto the start, so the file is one period of a periodic signal. Short
fades at both ends then meet at zero, so even a player that does not trim the
encoder delay gets a brief gap at the loop point rather than a click.
"""

import math
import os
import shutil
from typing import List, Tuple

from common.jobs import BuildError
from sounds import audio, loudness
from sounds.mixing import Layer, decay, mix, tone

BEAT = 60.0 / 90.0
BAR = 3 * BEAT
BARS = 16
LENGTH = BARS * BAR  # 32 s
EDGE_FADE = 0.008    # seconds of fade at each end of the file

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(note: str) -> float:
    """Frequency of a note name such as "E5" or "F#4" (A4 = 440 Hz)."""
    semitone = NOTE_INDEX[note[0]] + note.count("#") - note.count("b")
    octave = int(note.lstrip("ABCDEFG#b"))
    midi = 12 * (octave + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


# One chord per bar: (bass note, three chord tones for the pad and the plucks).
CHORDS: List[Tuple[str, Tuple[str, str, str]]] = [
    ("C3", ("C4", "E4", "G4")), ("A2", ("A3", "C4", "E4")),
    ("F2", ("F3", "A3", "C4")), ("G2", ("G3", "B3", "D4")),
    ("C3", ("C4", "E4", "G4")), ("A2", ("A3", "C4", "E4")),
    ("D3", ("D4", "F4", "A4")), ("G2", ("G3", "B3", "D4")),
    ("F2", ("F3", "A3", "C4")), ("G2", ("G3", "B3", "D4")),
    ("E2", ("E3", "G3", "B3")), ("A2", ("A3", "C4", "E4")),
    ("F2", ("F3", "A3", "C4")), ("D3", ("D4", "F4", "A4")),
    ("C3", ("C4", "E4", "G4")), ("G2", ("G3", "B3", "D4")),
]

# The tune, per bar: (beat within the bar, note, length in beats).
MELODY: List[List[Tuple[float, str, float]]] = [
    [(0, "E5", 2), (2, "G5", 1)],
    [(0, "C6", 2), (2, "A5", 1)],
    [(0, "A5", 1), (1, "G5", 1), (2, "F5", 1)],
    [(0, "G5", 3)],
    [(0, "E5", 2), (2, "G5", 1)],
    [(0, "C6", 1), (1, "B5", 1), (2, "A5", 1)],
    [(0, "A5", 2), (2, "F5", 1)],
    [(0, "G5", 2), (2, "D5", 1)],
    [(0, "A5", 2), (2, "C6", 1)],
    [(0, "B5", 2), (2, "G5", 1)],
    [(0, "G5", 1), (1, "E5", 1), (2, "G5", 1)],
    [(0, "A5", 3)],
    [(0, "F5", 2), (2, "A5", 1)],
    [(0, "A5", 1), (1, "F5", 1), (2, "D5", 1)],
    [(0, "E5", 2), (2, "C5", 1)],
    [(0, "D5", 1.5), (2, "G4", 0.5)],
]


def melody_note(start: float, note: str, beats: float) -> List[Layer]:
    # Notes ring on past their written length, but never across the loop end.
    length = min(beats * BEAT + 0.9, 2.2, LENGTH - start - 0.02)
    f = hz(note)
    return [
        Layer(start, tone(length, "sine", f"{f:.3f}", *decay(length, 0.01)), -9),
        Layer(start, tone(length * 0.6, "pluck", f"{f:.3f}", "lowpass", "3500",
                          *decay(length * 0.6, 0.003)), -15),
    ]


def pad_chord(start: float, notes: Tuple[str, str, str]) -> List[Layer]:
    # Soft sustained chord that swells in and out within its own bar.
    length = BAR - 0.05
    return [
        Layer(start, tone(length, "triangle", f"{hz(n):.3f}", "lowpass", "1200",
                          "fade", "h", "0.5", f"{length:.3f}", "0.9"), -26)
        for n in notes
    ]


def waltz_bar(start: float, bass: str, notes: Tuple[str, str, str]) -> List[Layer]:
    # "Oom-pah-pah": the bass on beat 1, soft chord plucks on beats 2 and 3.
    layers = [Layer(start, tone(1.6, "pluck", f"{hz(bass):.3f}", "lowpass", "900",
                                *decay(1.6, 0.004)), -10)]
    for beat in (1, 2):
        for n in notes:
            layers.append(Layer(start + beat * BEAT, tone(0.6, "pluck", f"{hz(n):.3f}",
                                                          "lowpass", "2500", *decay(0.6, 0.003)),
                                -21))
    return layers


def score() -> List[Layer]:
    layers: List[Layer] = []
    for bar, ((bass, notes), tune) in enumerate(zip(CHORDS, MELODY)):
        start = bar * BAR
        layers += pad_chord(start, notes) + waltz_bar(start, bass, notes)
        for beat, note, beats in tune:
            layers += melody_note(start + beat * BEAT, note, beats)
    return layers


def fold_into_loop(samples: List[float], period: int) -> List[float]:
    """Adds everything past `period` samples back onto the start."""
    loop = samples[:period] + [0.0] * max(0, period - len(samples))
    for offset in range(period, len(samples), period):
        chunk = samples[offset:offset + period]
        loop[:len(chunk)] = [a + b for a, b in zip(loop[:len(chunk)], chunk)]
    return loop


def fade_edges(samples: List[float], seconds: float) -> None:
    n = int(seconds * audio.RATE)
    for i in range(n):
        w = 0.5 - 0.5 * math.cos(math.pi * i / n)
        samples[i] *= w
        samples[-1 - i] *= w


def build_music(out_dir: str, name: str) -> None:
    scratch = audio.work_dir(out_dir, "music")
    period = int(round(LENGTH * audio.RATE))
    dry = mix(score(), os.path.join(scratch, "layers"))
    if len(dry) > period:
        raise BuildError(f"{name}: a note still sounds after the loop end at {LENGTH} s")
    dry_path = os.path.join(scratch, "dry.wav")
    wet_path = os.path.join(scratch, "wet.wav")
    audio.write_samples(dry_path, dry)
    # Room reverb with 4 s of silence appended so that its tail is kept.
    audio.sox(dry_path, wet_path, "pad", "0", "4", "reverb", "35", "50", "70", "100", "10")
    looped = fold_into_loop(list(audio.read_samples(wet_path)), period)
    fade_edges(looped, EDGE_FADE)
    loop_path = os.path.join(scratch, "loop.wav")
    levelled = os.path.join(scratch, "levelled.wav")
    audio.write_samples(loop_path, looped)
    loudness.level(loop_path, levelled, loudness.MUSIC_LUFS, integrated=True)
    audio.encode_mp3(levelled, os.path.join(out_dir, name), kbps=128)
    shutil.rmtree(os.path.join(scratch, "layers"), ignore_errors=True)
