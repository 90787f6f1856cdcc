"""Checks the built particle definitions against the rules of README.md.

usage: check_definitions.py OUT_DIR

Each file must parse as a property list with every required key of the right
type, name a texture present in OUT_DIR, keep within the particle ceiling,
and, simulated, actually show particles. Exits non-zero on any problem.
"""

import math
import os
import plistlib
import sys
from typing import List

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from particles import definitions, simulate  # noqa: E402

REQUIRED_NUMBERS = [
    "maxParticles", "duration", "emitterType", "particleLifespan", "particleLifespanVariance",
    "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
    "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
    "finishParticleSizeVariance", "blendFuncSource", "blendFuncDestination",
] + [f"{p}Color{c}" for p in ("start", "finish") for c in ("Red", "Green", "Blue", "Alpha")]
BLENDS = {(770, 771), (770, 1)}
# Seconds after a start at which a burst must still show particles.
BURST_VISIBLE_AT = 0.2


def problems(path: str, out_dir: str) -> List[str]:
    try:
        with open(path, "rb") as f:
            d = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        return [f"cannot read: {e}"]
    found = []
    for key in REQUIRED_NUMBERS:
        v = d.get(key)
        if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
            found.append(f"{key} missing or not a finite number")
    texture = d.get("textureFileName")
    if not isinstance(texture, str) or not os.path.exists(os.path.join(out_dir, texture)):
        found.append(f"texture {texture!r} not in {out_dir}")
    if found:
        return found
    if d["emitterType"] != 0:
        found.append("emitterType must be 0")
    if not 0 < d["maxParticles"] <= definitions.MAX_PARTICLES:
        found.append(f"maxParticles {d['maxParticles']} outside 1..{definitions.MAX_PARTICLES}")
    if (d["blendFuncSource"], d["blendFuncDestination"]) not in BLENDS:
        found.append("blend factors are neither normal nor additive")
    d.setdefault("sourcePositionx", 0.0)
    d.setdefault("sourcePositiony", 0.0)
    for key in ("sourcePositionVariancex", "sourcePositionVariancey", "radialAcceleration",
                "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
                "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance"):
        d.setdefault(key, 0.0)
    for prefix in ("start", "finish"):
        for c in ("Red", "Green", "Blue", "Alpha"):
            d.setdefault(f"{prefix}ColorVariance{c}", 0.0)
    moment = BURST_VISIBLE_AT if d["duration"] >= 0 else 3 * d["particleLifespan"]
    alive, _ = simulate.run(d, moment)
    if not any(p.current_colour()[3] > 0.05 and p.current_size() > 1 for p in alive):
        found.append(f"shows no visible particle {moment:.1f} s after a start")
    return found


def run(argv: List[str]) -> int:
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    out_dir = os.path.abspath(argv[1])
    failures = 0
    for name in definitions.SYSTEMS:
        path = os.path.join(out_dir, name)
        found = problems(path, out_dir) if os.path.exists(path) else ["missing"]
        for p in found:
            print(f"{name}: {p}")
        failures += bool(found)
    print(f"particle check: {len(definitions.SYSTEMS) - failures} of "
          f"{len(definitions.SYSTEMS)} definitions good")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
