"""A picture to build: its SVG, its file size and an optional cut.

`cut` keeps only part of the rendered scene: ("clear_from_x", x) makes every
column from x on transparent; ("columns", x0, x1) keeps columns x0..x1-1 as a
narrower picture.
"""

import os
import subprocess
from dataclasses import dataclass
from typing import Optional, Tuple

from common.jobs import BuildError


@dataclass
class Picture:
    name: str
    svg: str
    width: int          # size of the rendered scene, pixels
    height: int
    cut: Optional[Tuple] = None
    group: str = ""     # contact sheet it belongs to

    def final_size(self):
        if self.cut and self.cut[0] == "columns":
            return self.cut[2] - self.cut[1], self.height
        return self.width, self.height


def make(name, svg_doc, group, cut=None):
    text, w, h = svg_doc
    return Picture(name, text, w, h, cut, group)


def render(svg_text, width, height, out_path, work_dir, cut=None):
    """Rasterises the SVG with rsvg-convert, then applies the cut."""
    os.makedirs(work_dir, exist_ok=True)
    base = os.path.basename(out_path)
    svg_path = os.path.join(work_dir, base + ".svg")
    with open(svg_path, "w") as f:
        f.write(svg_text)
    tmp = os.path.join(work_dir, base + ".tmp.png")
    proc = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height),
                           "-f", "png", "-o", tmp, svg_path], capture_output=True, text=True)
    if proc.returncode != 0:
        raise BuildError(f"rsvg-convert failed on {svg_path}: {proc.stderr.strip()}")
    from PIL import Image
    img = Image.open(tmp).convert("RGBA")
    if img.size != (width, height):
        raise BuildError(f"{base}: rendered {img.size}, expected {(width, height)}")
    if cut and cut[0] == "clear_from_x":
        x = cut[1]
        img.paste((0, 0, 0, 0), (x, 0, width, height))
    elif cut and cut[0] == "columns":
        img = img.crop((cut[1], 0, cut[2], height))
    elif cut:
        raise BuildError(f"{base}: unknown cut {cut!r}")
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    img.save(out_path + ".part.png", optimize=False)
    os.replace(out_path + ".part.png", out_path)
    os.remove(tmp)
