"""Checks that the scenery pictures fit the places the game gives them.
Usage: check.py OUT_DIR      (exit 1 and a line per problem on failure)

Each check composes pictures as the game does (a child at a point of its
parent's picture, y up from the parent's lower-left corner) and looks at the
pixels that result."""

import os
import sys

import numpy as np
from PIL import Image

from common import contrast
from common.placing import placed

# The colour the game tints the tracing brush dot with.
BRUSH_COLOUR = (255, 210, 3)


def alpha(out, name):
    with Image.open(os.path.join(out, name)) as img:
        return np.asarray(img.convert("RGBA"), dtype=np.float32)[:, :, 3] / 255.0


def objects(out):
    names = [f"p2_alpha_obj_{letter}_{k}.png" for letter in range(1, 27) for k in range(1, 4)]
    return [n for n in names if os.path.exists(os.path.join(out, n))]


def chest_hides_objects(out):
    """Guess the object: before the covers fly off, the closed chest hides
    every object picture, and the open lid of the chest behind it."""
    box = alpha(out, "p7_box_1.png")
    h, w = box.shape
    cover = placed(alpha(out, "p7_box3.png"), box.shape, (w / 2, h - 150))
    problems = [] if objects(out) else ["no object pictures to check"]
    for name in objects(out):
        shown = placed(alpha(out, name), box.shape, (w / 2, h / 2 + 50)) * (1 - cover)
        if shown.max() > 0.02:
            y, x = np.unravel_index(np.argmax(shown), shown.shape)
            problems.append(f"{name} shows past the closed chest at ({x}, {h - y}) of the chest")
    # Where the two chests share an edge, a pixel a alpha opaque in both shows
    # a * (1 - a) <= 0.25 of the one behind; anything more is the back showing.
    if (box * (1 - cover)).max() > 0.3:
        problems.append("p7_box3.png leaves part of the open chest behind it showing")
    return problems


def paint_stands_on_the_letter(out):
    """Tracing: the paint (the brush dot under the game's tint) stands at
    least 3:1 on the white letter."""
    with Image.open(os.path.join(out, "whitedot.png")) as img:
        dot = np.asarray(img.convert("RGBA"), dtype=np.float64)
    h, w = dot.shape[:2]
    paint = dot[h // 2, w // 2, :3] * np.array(BRUSH_COLOUR) / 255.0
    ratio = contrast.ratio(paint, (255, 255, 255))
    if ratio < contrast.MIN_RATIO:
        return [f"whitedot.png: the paint {tuple(int(c) for c in paint)} stands only "
                f"{ratio:.2f}:1 on the white letter"]
    return []


CHECKS = [chest_hides_objects, paint_stands_on_the_letter]


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    problems = []
    for check in CHECKS:
        try:
            problems += check(sys.argv[1])
        except OSError as e:
            problems.append(f"{check.__name__}: {e}")
    for p in problems:
        print("FAIL", p)
    if problems:
        print(f"{len(problems)} problem(s) in the scenery pictures")
        return 1
    print("scenery pictures OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
