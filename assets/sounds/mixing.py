"""Builds a sound from sox-synthesised layers placed on a timeline.

A layer is one `sox -n` synthesis (oscillator, filters, envelope) rendered to
its own WAV; the layers are then summed at their start times. Effects and the
music share this.
"""

import operator
import os
from dataclasses import dataclass
from typing import List, Sequence

from sounds import audio


@dataclass(frozen=True)
class Layer:
    start: float           # seconds from the start of the sound
    effects: Sequence[str]  # sox arguments after `sox -n -r RATE -c 1 file`
    gain_db: float = 0.0


def render_layer(layer: Layer, path: str) -> None:
    audio.sox("-n", "-r", str(audio.RATE), "-c", "1", "-b", "16", path, *layer.effects,
              "gain", f"{layer.gain_db:.3f}")


def mix(layers: List[Layer], scratch: str, length: float = 0.0) -> List[float]:
    """Renders and sums the layers; the result is at least `length` seconds long."""
    os.makedirs(scratch, exist_ok=True)
    out: List[float] = [0.0] * int(round(length * audio.RATE))
    for n, layer in enumerate(layers):
        path = os.path.join(scratch, f"layer{n}.wav")
        render_layer(layer, path)
        samples = audio.read_samples(path)
        first = int(round(layer.start * audio.RATE))
        end = first + len(samples)
        if end > len(out):
            out.extend([0.0] * (end - len(out)))
        out[first:end] = map(operator.add, out[first:end], samples)
    return out


def tone(duration: float, wave: str, freq: str, *shaping: str) -> List[str]:
    """sox arguments for one oscillator note followed by filters and envelope."""
    return ["synth", f"{duration:.4f}", wave, freq, *shaping]


def decay(duration: float, attack: float = 0.004) -> List[str]:
    """A fast attack and a long logarithmic fall to silence at `duration`."""
    return ["fade", "l", f"{attack:.4f}", f"{duration:.4f}", f"{duration - attack:.4f}"]
