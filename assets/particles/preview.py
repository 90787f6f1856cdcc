"""Contact sheet of the particle systems: one simulated moment of each, drawn
with the texture shapes over a backdrop like the screen it appears on.
"""

import math
import os
import subprocess
from typing import Dict, List
from xml.sax.saxutils import escape

from particles import simulate, textures

PANEL_W, PANEL_H, LABEL_H, COLUMNS = 360, 270, 28, 4

# (backdrop colour, seconds after the start to show, design units across the panel)
SCENES: Dict[str, tuple] = {
    "bg_sparkle.plist": ("#8FD3FF", 4.0, 1024),
    "mapSelection.plist": ("#8FD3FF", 0.35, 640),
    "trainEndParticles.plist": ("#BDE7A8", 0.5, 640),
    "Character_Select.plist": ("#FFE9B8", 0.45, 640),
    "brushColoring.plist": ("#E8C9A0", 1.0, 240),
    "effect_logo02.plist": ("#8FD3FF", 4.0, 400),
    "successSparkle_uniform.plist": ("#FFF3D6", 0.3, 400),
    "Sky_star.plist": ("#24305E", 5.0, 1024),
}


def hex_colour(rgb) -> str:
    return "#" + "".join(f"{int(round(c * 255)):02X}" for c in rgb[:3])


def panel(name: str, d: dict, column: int, row: int) -> str:
    backdrop, seconds, across = SCENES[name]
    scale = PANEL_W / across
    alive, peak = simulate.run(d, seconds)
    x0, y0 = column * PANEL_W, row * (PANEL_H + LABEL_H)
    additive = int(d["blendFuncDestination"]) == 1
    shape = textures.SHAPES[str(d["textureFileName"])]
    parts = [f'<g transform="translate({x0},{y0})">',
             f'<rect width="{PANEL_W}" height="{PANEL_H}" fill="{backdrop}"/>',
             f'<svg width="{PANEL_W}" height="{PANEL_H}"><g style="isolation:isolate">']
    for p in alive:
        colour = p.current_colour()
        size = p.current_size() * scale
        if size <= 0.2 or colour[3] <= 0.01:
            continue
        # Design space has y up; the sheet has y down.
        cx = PANEL_W / 2 + p.x * scale
        cy = PANEL_H / 2 - p.y * scale
        blend = ' style="mix-blend-mode:screen"' if additive else ""
        parts.append(
            f'<g transform="translate({cx:.1f},{cy:.1f}) rotate({p.current_rotation():.0f}) '
            f'scale({size / textures.SIZE:.4f}) translate(-32,-32)" opacity="{colour[3]:.2f}"'
            f'{blend}>{shape(hex_colour(colour))}</g>')
    parts.append("</g></svg>")
    label = f"{name}: {peak}/{d['maxParticles']} at {seconds} s"
    parts.append(f'<text x="8" y="{PANEL_H + 19}" font-family="Andika" font-size="14" '
                 f'fill="#3A3A4A">{escape(label)}</text></g>')
    return "".join(parts)


def write_sheet(systems: Dict[str, dict], path: str) -> None:
    names = list(systems)
    rows = math.ceil(len(names) / COLUMNS)
    w, h = COLUMNS * PANEL_W, rows * (PANEL_H + LABEL_H)
    body: List[str] = [f'<rect width="{w}" height="{h}" fill="#FFFFFF"/>']
    for n, name in enumerate(names):
        body.append(panel(name, systems[name], n % COLUMNS, n // COLUMNS))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">' +
           "".join(body) + "</svg>")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    svg_path = path[:-4] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", path, svg_path], check=True)
