"""SVG documents and their rasterisation with rsvg-convert."""

import os
import subprocess
import tempfile


def svg_document(width: int, height: int, body: str, defs: str = "") -> str:
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>'
    )


def glyph_transform(x: float, y: float, scale: float) -> str:
    """Places font units (y up) with the glyph origin at canvas point (x, y) (y down)."""
    return f"translate({x:.3f},{y:.3f}) scale({scale:.6f},{-scale:.6f})"


def render(svg: str, out_png: str, width: int = 0, height: int = 0) -> None:
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    fd, tmp = tempfile.mkstemp(suffix=".svg", dir=os.path.dirname(out_png))
    with os.fdopen(fd, "w") as f:
        f.write(svg)
    try:
        render_file(tmp, out_png, width, height)
    finally:
        os.remove(tmp)


def render_file(svg_path: str, out_png: str, width: int = 0, height: int = 0) -> None:
    cmd = ["rsvg-convert", "-f", "png"]
    if width:
        cmd += ["-w", str(width)]
    if height:
        cmd += ["-h", str(height)]
    part = out_png + ".part"
    result = subprocess.run(cmd + ["-o", part, svg_path], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed on {svg_path}: {result.stderr.strip()}")
    os.replace(part, out_png)
