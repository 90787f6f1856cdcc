"""A reference simulation of a particle definition, as README.md describes it.

Used by the preview sheet and the tests: it shows where a definition's
particles go and how many are alive, without the game's renderer.
"""

import math
import random
from dataclasses import dataclass
from typing import Dict, List, Tuple

STEP = 1.0 / 60.0


@dataclass
class Particle:
    x: float
    y: float
    vx: float
    vy: float
    life: float
    age: float
    size: Tuple[float, float]
    colour: Tuple[Tuple[float, ...], Tuple[float, ...]]
    rotation: Tuple[float, float]
    radial: float
    tangential: float

    def progress(self) -> float:
        return min(1.0, self.age / self.life) if self.life > 0 else 1.0

    def current_size(self) -> float:
        a, b = self.size
        return max(0.0, a + (b - a) * self.progress())

    def current_colour(self) -> Tuple[float, ...]:
        t = self.progress()
        return tuple(min(1.0, max(0.0, s + (f - s) * t)) for s, f in zip(*self.colour))

    def current_rotation(self) -> float:
        a, b = self.rotation
        return a + (b - a) * self.progress()


def vary(rng: random.Random, d: Dict[str, object], key: str, spread_key: str) -> float:
    return float(d[key]) + float(d[spread_key]) * rng.uniform(-1.0, 1.0)


def emission_rate(d: Dict[str, object]) -> float:
    if "emissionRate" in d:
        return float(d["emissionRate"])
    life = float(d["particleLifespan"])
    return float(d["maxParticles"]) / life if life > 0 else 0.0


def spawn(rng: random.Random, d: Dict[str, object]) -> Particle:
    angle = math.radians(vary(rng, d, "angle", "angleVariance"))
    speed = vary(rng, d, "speed", "speedVariance")
    start = vary(rng, d, "startParticleSize", "startParticleSizeVariance")
    finish = float(d["finishParticleSize"])
    finish = start if finish == -1 else vary(rng, d, "finishParticleSize",
                                             "finishParticleSizeVariance")
    channels = ("Red", "Green", "Blue", "Alpha")
    colours = tuple(tuple(vary(rng, d, f"{p}Color{c}", f"{p}ColorVariance{c}") for c in channels)
                    for p in ("start", "finish"))
    return Particle(
        x=vary(rng, d, "sourcePositionx", "sourcePositionVariancex"),
        y=vary(rng, d, "sourcePositiony", "sourcePositionVariancey"),
        vx=speed * math.cos(angle), vy=speed * math.sin(angle),
        life=max(0.0, vary(rng, d, "particleLifespan", "particleLifespanVariance")), age=0.0,
        size=(start, finish), colour=colours,
        rotation=(vary(rng, d, "rotationStart", "rotationStartVariance"),
                  vary(rng, d, "rotationEnd", "rotationEndVariance")),
        radial=vary(rng, d, "radialAcceleration", "radialAccelVariance"),
        tangential=vary(rng, d, "tangentialAcceleration", "tangentialAccelVariance"))


def advance(p: Particle, d: Dict[str, object], dt: float) -> None:
    ox, oy = float(d["sourcePositionx"]), float(d["sourcePositiony"])
    rx, ry = p.x - ox, p.y - oy
    length = math.hypot(rx, ry)
    if length > 0:
        rx, ry = rx / length, ry / length
    ax = float(d["gravityx"]) + rx * p.radial - ry * p.tangential
    ay = float(d["gravityy"]) + ry * p.radial + rx * p.tangential
    p.vx += ax * dt
    p.vy += ay * dt
    p.x += p.vx * dt
    p.y += p.vy * dt
    p.age += dt


def run(d: Dict[str, object], seconds: float, seed: int = 1) -> Tuple[List[Particle], int]:
    """Particles alive after `seconds` from a (re)start, and the most alive at once."""
    rng = random.Random(seed)
    alive: List[Particle] = []
    owed = 0.0
    peak = 0
    duration = float(d["duration"])
    rate = emission_rate(d)
    t = 0.0
    while t < seconds - 1e-9:
        if duration < 0 or t < duration:
            owed += rate * STEP
            while owed >= 1.0 and len(alive) < int(d["maxParticles"]):
                alive.append(spawn(rng, d))
                owed -= 1.0
            owed = min(owed, 1.0)
        for p in alive:
            advance(p, d, STEP)
        alive = [p for p in alive if p.age < p.life]
        peak = max(peak, len(alive))
        t += STEP
    return alive, peak
