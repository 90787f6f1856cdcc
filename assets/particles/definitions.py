"""The game's particle systems, in the keys of README.md.

Positions, sizes and speeds are design units before the node's scale (a
system shown at scale 0.5 is half as big). Colours come from the palette.
"""

from typing import Dict, Tuple

Colour = Tuple[float, float, float, float]

ADDITIVE = (770, 1)      # GL_SRC_ALPHA, GL_ONE: glows that brighten what is behind
ALPHA = (770, 771)       # GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA: solid confetti
MAX_PARTICLES = 120      # the ceiling every definition keeps to
INTEGER_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination",
                "positionType"}

# Confetti colours: each channel spreads past 0 and 1 and is clamped there, so
# most particles land on vivid, saturated colours rather than greys. The finish
# colour is drawn the same way, so a particle drifts between two bright colours.
CONFETTI: Colour = (0.75, 0.7, 0.6, 1.0)
CONFETTI_SPREAD: Colour = (0.6, 0.6, 0.8, 0.0)
CONFETTI_END: Colour = (0.75, 0.7, 0.6, 0.2)
FADED: Colour = (0.0, 0.0, 0.0, 0.0)


def system(*, texture: str, max_particles: int, duration: float, life: Tuple[float, float],
           speed: Tuple[float, float], angle: Tuple[float, float], size: Tuple[float, float],
           finish_size: Tuple[float, float], colour: Colour, colour_spread: Colour,
           finish_colour: Colour, finish_spread: Colour = FADED,
           gravity: Tuple[float, float] = (0.0, 0.0), source: Tuple[float, float] = (0.0, 0.0),
           source_spread: Tuple[float, float] = (0.0, 0.0),
           rotation: Tuple[float, float, float, float] = (0.0, 0.0, 0.0, 0.0),
           radial: Tuple[float, float] = (0.0, 0.0),
           tangential: Tuple[float, float] = (0.0, 0.0), blend: Tuple[int, int] = ALPHA,
           emission_rate: float = 0.0) -> Dict[str, object]:
    d: Dict[str, object] = {
        "maxParticles": max_particles, "duration": float(duration), "emitterType": 0,
        "particleLifespan": life[0], "particleLifespanVariance": life[1],
        "speed": speed[0], "speedVariance": speed[1],
        "angle": angle[0], "angleVariance": angle[1],
        "gravityx": gravity[0], "gravityy": gravity[1],
        "radialAcceleration": radial[0], "radialAccelVariance": radial[1],
        "tangentialAcceleration": tangential[0], "tangentialAccelVariance": tangential[1],
        "startParticleSize": size[0], "startParticleSizeVariance": size[1],
        "finishParticleSize": finish_size[0], "finishParticleSizeVariance": finish_size[1],
        "rotationStart": rotation[0], "rotationStartVariance": rotation[1],
        "rotationEnd": rotation[2], "rotationEndVariance": rotation[3],
        "sourcePositionx": source[0], "sourcePositiony": source[1],
        "sourcePositionVariancex": source_spread[0], "sourcePositionVariancey": source_spread[1],
        "blendFuncSource": blend[0], "blendFuncDestination": blend[1],
        "positionType": 0,
        "textureFileName": texture,
    }
    for prefix, values in (("startColor", colour), ("startColorVariance", colour_spread),
                           ("finishColor", finish_colour), ("finishColorVariance", finish_spread)):
        for channel, v in zip(("Red", "Green", "Blue", "Alpha"), values):
            d[prefix + channel] = float(v)
    if emission_rate:
        d["emissionRate"] = float(emission_rate)
    return {k: v if k in INTEGER_KEYS or isinstance(v, str) else float(v) for k, v in d.items()}


def burst(count: int, seconds: float) -> Dict[str, float]:
    """A burst: `count` particles emitted within `seconds`."""
    return {"max_particles": count, "duration": seconds, "emission_rate": count / seconds}


def confetti(**kw) -> Dict[str, object]:
    """A burst of vivid spinning stars; the caller sets its size and motion."""
    return system(texture="particle_star.png", colour=CONFETTI, colour_spread=CONFETTI_SPREAD,
                  finish_colour=CONFETTI_END, finish_spread=CONFETTI_SPREAD,
                  rotation=(0, 180, 360, 180), **kw)


SYSTEMS: Dict[str, Dict[str, object]] = {
    # Slow twinkles over the whole screen; each grows from a point as it fades.
    "bg_sparkle.plist": system(
        texture="particle_sparkle.png", max_particles=50, duration=-1, life=(3.0, 1.0),
        speed=(12, 8), angle=(90, 180), size=(14, 6), finish_size=(44, 12),
        colour=(1.0, 0.96, 0.8, 0.95), colour_spread=(0.0, 0.04, 0.2, 0.05),
        finish_colour=(1.0, 1.0, 1.0, 0.0), source_spread=(560, 400),
        rotation=(0, 45, 90, 45), blend=ADDITIVE),
    # Confetti stars thrown out of the Play button in every direction.
    "mapSelection.plist": confetti(
        **burst(70, 0.12), life=(0.9, 0.3), speed=(380, 120), angle=(90, 180),
        gravity=(0, -450), size=(34, 10), finish_size=(10, 6), source_spread=(40, 30)),
    # A fountain of stars rising from a chosen level or letter and falling back.
    "trainEndParticles.plist": confetti(
        **burst(60, 0.15), life=(1.1, 0.3), speed=(420, 120), angle=(90, 45),
        gravity=(0, -700), size=(36, 10), finish_size=(12, 6), source_spread=(30, 10)),
    # The big celebration at the right answer: a swirl of stars all around.
    "Character_Select.plist": confetti(
        **burst(90, 0.2), life=(1.4, 0.4), speed=(300, 120), angle=(90, 180),
        gravity=(0, -300), tangential=(0, 60), size=(42, 14), finish_size=(14, 8),
        source_spread=(50, 40)),
    # Small yellow sparkles left behind the finger while it paints.
    "brushColoring.plist": system(
        texture="particle_sparkle.png", max_particles=50, duration=-1, emission_rate=90,
        life=(0.45, 0.15), speed=(40, 25), angle=(90, 180), gravity=(0, -40), size=(26, 8),
        finish_size=(4, 3), colour=(1.0, 0.84, 0.22, 1.0), colour_spread=(0.0, 0.08, 0.15, 0.0),
        finish_colour=(1.0, 0.95, 0.6, 0.0), source_spread=(6, 6), rotation=(0, 90, 180, 90)),
    # Gentle glints in the sky seen through the window.
    "effect_logo02.plist": system(
        texture="particle_sparkle.png", max_particles=24, duration=-1, life=(2.4, 0.8),
        speed=(10, 6), angle=(90, 180), size=(6, 3), finish_size=(30, 10),
        colour=(1.0, 0.96, 0.8, 0.9), colour_spread=(0.0, 0.04, 0.2, 0.1),
        finish_colour=(1.0, 1.0, 1.0, 0.0), source_spread=(110, 50), rotation=(0, 45, 90, 45),
        blend=ADDITIVE),
    # An even ring of gold stars flying out of a matched letter and slowing down.
    "successSparkle_uniform.plist": system(
        texture="particle_star.png", **burst(36, 0.05), life=(0.6, 0.05), speed=(260, 20),
        angle=(0, 180), radial=(-150, 0), size=(34, 6), finish_size=(6, 2),
        colour=(1.0, 0.84, 0.25, 1.0), colour_spread=(0.0, 0.1, 0.3, 0.0),
        finish_colour=(1.0, 1.0, 0.8, 0.0), rotation=(0, 30, 180, 30)),
    # Stars twinkling over the upper sky.
    "Sky_star.plist": system(
        texture="particle_star.png", max_particles=45, duration=-1, life=(3.5, 1.5),
        speed=(4, 3), angle=(90, 180), size=(10, 4), finish_size=(34, 10),
        colour=(1.0, 1.0, 0.85, 1.0), colour_spread=(0.0, 0.0, 0.15, 0.0),
        finish_colour=(1.0, 1.0, 1.0, 0.0), source=(0, 100), source_spread=(512, 280),
        rotation=(0, 30, 0, 30), blend=ADDITIVE),
}
