"""Contact sheets: a grid of pictures with their names, for reviewing art."""

import math
import os

import font


def sheet(path, cells, background, columns=8, max_cell=240):
    """cells: list of (label, [image paths drawn on top of one another])."""
    from PIL import Image, ImageDraw, ImageFont

    layers = [[Image.open(p).convert("RGBA") for p in paths] for _, paths in cells]
    w = max(max(im.width for im in stack) for stack in layers)
    h = max(max(im.height for im in stack) for stack in layers)
    shrink = min(1.0, max_cell / max(w, h))
    cw, ch = int(w * shrink) + 16, int(h * shrink) + 40
    rows = math.ceil(len(cells) / columns)
    out = Image.new("RGBA", (cw * columns, ch * rows), background)
    draw = ImageDraw.Draw(out)
    label_font = ImageFont.truetype(font.FONT_PATH, 16)
    for i, ((label, _), stack) in enumerate(zip(cells, layers)):
        x0, y0 = (i % columns) * cw, (i // columns) * ch
        for im in stack:
            if shrink < 1.0:
                im = im.resize((max(1, int(im.width * shrink)), max(1, int(im.height * shrink))),
                               Image.LANCZOS)
            out.alpha_composite(im, (x0 + (cw - im.width) // 2, y0 + 8 + (ch - 40 - im.height) // 2))
        draw.text((x0 + 8, y0 + ch - 28), label, fill="#3A3A4A", font=label_font)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.convert("RGB").save(path)
