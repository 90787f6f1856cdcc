"""The particle textures, drawn as SVG: white shapes that particles tint.

Each shape is also used, in colour, by the preview sheet, so the preview shows
the same silhouettes the game draws.
"""

import math
from typing import Dict

SIZE = 64  # pixels; particles scale the texture to their own size


def star_path(points: int, outer: float, inner: float, cx: float = 32, cy: float = 32) -> str:
    coords = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        coords.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(coords) + " Z"


def star(fill: str) -> str:
    # A plump five-pointed star with rounded joins, like the flat icon style.
    return (f'<path d="{star_path(5, 27, 12.5)}" fill="{fill}" stroke="{fill}" '
            f'stroke-width="5" stroke-linejoin="round"/>')


def sparkle(fill: str) -> str:
    # A four-pointed twinkle with a small bright core.
    return (f'<path d="M32,2 Q35,29 62,32 Q35,35 32,62 Q29,35 2,32 Q29,29 32,2 Z" '
            f'fill="{fill}"/><circle cx="32" cy="32" r="7" fill="{fill}"/>')


SHAPES = {"particle_star.png": star, "particle_sparkle.png": sparkle}

# Soft edge of each texture: a blur radius in pixels, so particles glow a little.
SOFTNESS: Dict[str, float] = {
    "particle_star.png": 0.8, "particle_sparkle.png": 1.2,
}


def texture_svg(name: str) -> str:
    blur = SOFTNESS[name]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}"><defs><filter id="soft" x="-20%" y="-20%" '
            f'width="140%" height="140%"><feGaussianBlur stdDeviation="{blur}"/></filter></defs>'
            f'<g filter="url(#soft)">{SHAPES[name]("#FFFFFF")}</g></svg>')
