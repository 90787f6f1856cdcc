"""Button and effect sounds, each synthesised from sox oscillators and noise.

Every recipe is a list of layers (see mixing.py). Note frequencies are equal
tempered; the chimes sit in C major like the music so effects over the music
never clash.
"""

import os
import shutil
from dataclasses import dataclass
from typing import Callable, Dict, List

from common.jobs import BuildError
from sounds import audio, loudness
from sounds.mixing import Layer, decay, mix, tone

C4, E4, F4, G4, A4 = 261.63, 329.63, 349.23, 392.00, 440.00
C5, E5, G5, A5 = 523.25, 659.26, 783.99, 880.00
C6, E6, G6 = 1046.50, 1318.51, 1567.98
C7, E7 = 2093.00, 2637.02


def bell(start: float, freq: float, length: float, gain_db: float) -> List[Layer]:
    """A soft bell: the fundamental with a quieter, shorter octave above it."""
    return [
        Layer(start, tone(length, "sine", f"{freq:.2f}", *decay(length)), gain_db),
        Layer(start, tone(length * 0.5, "sine", f"{freq * 2:.2f}", *decay(length * 0.5)),
              gain_db - 12),
    ]


def pluck(start: float, freq: float, length: float, gain_db: float) -> List[Layer]:
    return [Layer(start, tone(length, "pluck", f"{freq:.2f}", "lowpass", "4000",
                              *decay(length, 0.002)), gain_db)]


def tap_button() -> List[Layer]:
    # A short wooden "tok": a fast downward sweep with almost no tail.
    return [
        Layer(0.0, tone(0.07, "sine", "1500/650", "fade", "q", "0.001", "0.07", "0.06")),
        Layer(0.0, tone(0.03, "triangle", "2400/1200", "fade", "q", "0.001", "0.03", "0.028"),
              -14),
    ]


def play_button() -> List[Layer]:
    # Two bright rising notes, "ta-da", with a sparkle on the second.
    return (pluck(0.0, G4, 0.25, -2) + bell(0.0, G5, 0.22, -8) + pluck(0.09, C5, 0.4, 0) +
            bell(0.09, C6, 0.4, -6))


def particle() -> List[Layer]:
    # A rising sparkle of four high chimes over a soft airy whoosh.
    layers: List[Layer] = [
        Layer(0.0, ["synth", "0.45", "pinknoise", "highpass", "3500", "lowpass", "9000",
                    "fade", "h", "0.15", "0.45", "0.3"], -20),
    ]
    for n, freq in enumerate([E6, G6, C7, E7]):
        layers += bell(0.05 * n, freq, 0.35, -4 - n)
    return layers


def other_button() -> List[Layer]:
    # A round, friendly "bloop" that rises.
    return [
        Layer(0.0, tone(0.14, "sine", "420/880", "fade", "q", "0.004", "0.14", "0.09")),
        Layer(0.0, tone(0.14, "triangle", "210/440", "fade", "q", "0.004", "0.14", "0.09"), -10),
    ]


def entry_effect() -> List[Layer]:
    # A pop that is complete by 0.09 s: the game cuts it at 0.1 s.
    return [
        Layer(0.0, tone(0.08, "sine", "300/1100", "fade", "q", "0.002", "0.08", "0.05")),
        Layer(0.0, ["synth", "0.02", "pinknoise", "highpass", "2000", "fade", "q", "0.001", "0.02",
                    "0.018"], -16),
    ]


def tool_swoosh() -> List[Layer]:
    # Overlapping grains of band-passed noise whose centre rises and falls,
    # loudest near 0.1 s and quiet before the game cuts it at 0.24 s.
    centres = [500, 700, 1000, 1400, 1900, 2400, 2000, 1500, 1100]
    gains = [-12, -7, -3, 0, 0, -2, -5, -9, -14]
    return [
        Layer(0.02 * n, ["synth", "0.07", "pinknoise", "bandpass", str(c), "1.2q",
                         "fade", "h", "0.035", "0.07", "0.035"], g)
        for n, (c, g) in enumerate(zip(centres, gains))
    ]


def right_tick() -> List[Layer]:
    # A happy rising arpeggio, C E G, landing on a ringing high C.
    layers: List[Layer] = []
    for n, freq in enumerate([C5, E5, G5]):
        layers += pluck(0.08 * n, freq, 0.3, -3) + bell(0.08 * n, freq * 2, 0.25, -12)
    return layers + pluck(0.24, C6, 0.7, 0) + bell(0.24, C6, 0.8, -4)


def wrong_tap() -> List[Layer]:
    # A soft two-note "uh-oh" falling a third: sine tones with gentle edges.
    return [
        Layer(0.0, tone(0.16, "sine", f"{A4:.2f}", "fade", "h", "0.02", "0.16", "0.06")),
        Layer(0.17, tone(0.24, "sine", f"{F4:.2f}/{F4 * 0.97:.2f}", "fade", "h", "0.02", "0.24",
                         "0.14")),
        Layer(0.0, tone(0.16, "triangle", f"{A4 / 2:.2f}", "lowpass", "800", "fade", "h", "0.02",
                        "0.16", "0.06"), -12),
        Layer(0.17, tone(0.24, "triangle", f"{F4 / 2:.2f}", "lowpass", "800", "fade", "h", "0.02",
                         "0.24", "0.14"), -12),
    ]


@dataclass(frozen=True)
class Effect:
    recipe: Callable[[], List[Layer]]
    # How far under loudness.EFFECT_LUFS it is set (momentary maximum); the
    # peak is held at -1 dBFS.
    below_db: float
    max_seconds: float  # a longer result is a build error
    # Time by which the sound must have faded to silence, where the game cuts
    # it off early; 0 if the game plays it to the end.
    cut_at: float = 0.0


EFFECTS: Dict[str, Effect] = {
    "tap button.mp3": Effect(tap_button, 0, 0.3),
    "play button.mp3": Effect(play_button, 0, 0.8),
    "particle 1.mp3": Effect(particle, 2, 1.0),
    "Other button.mp3": Effect(other_button, 0, 0.4),
    "entry effect.mp3": Effect(entry_effect, 0, 0.2, cut_at=0.1),
    "Tool Entry & Exit 1.mp3": Effect(tool_swoosh, 2, 0.35, cut_at=0.24),
    "right tick.mp3": Effect(right_tick, 0, 1.2),
    "wrong tap.mp3": Effect(wrong_tap, 4, 0.6),
}


def build_effect(name: str, out_dir: str) -> None:
    effect = EFFECTS[name]
    scratch = audio.work_dir(out_dir, "effects", name.replace(" ", "_").replace("&", "and"))
    samples = mix(effect.recipe(), os.path.join(scratch, "layers"))
    length = len(samples) / audio.RATE
    if length > effect.max_seconds:
        raise BuildError(f"{name} lasts {length:.2f} s, more than {effect.max_seconds} s")
    if effect.cut_at and any(s != 0.0 for s in samples[int(effect.cut_at * audio.RATE):]):
        raise BuildError(f"{name} still sounds after the game cuts it at {effect.cut_at} s")
    mixed = os.path.join(scratch, "mixed.wav")
    levelled = os.path.join(scratch, "levelled.wav")
    audio.write_samples(mixed, samples)
    loudness.level(mixed, levelled, loudness.EFFECT_LUFS - effect.below_db)
    audio.encode_mp3(levelled, os.path.join(out_dir, name))
    shutil.rmtree(os.path.join(scratch, "layers"), ignore_errors=True)
