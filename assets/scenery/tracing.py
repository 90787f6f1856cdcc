"""Tracing: a writing desk with two sheets of handwriting paper, one behind
each letter (the cards of common/tracing_cards.py, which the tracing letters
are sized to stay on). The scene
is rendered once and cut at x = 514: the background keeps the left part (the
rest transparent), the crop is the right part, drawn over it. The background
keeps one column more, under the crop's first: a magnified picture is sampled
between its texels, and its last opaque column would otherwise blend with the
transparent one after it into a dark line along the join.
Also the soft round brush dot."""

from common import palette as P
from common import tracing_cards
from svg import (circle, dark, doc, ellipse, light, line, linear, mix, polygon, radial, rect,
                 shadowed)

SPLIT = 514
OVERLAP = 1  # columns of the background under the crop
WOOD = mix(P.ORANGE, P.WHITE, 0.25)
PAPER = mix(P.SKY_BOTTOM, P.WHITE, 0.55)


def sheet(card):
    """A card drawn in the picture's own frame (y down)."""
    x0, x1, y0, y1, tilt = card.x0, card.x1, 768 - card.y1, 768 - card.y0, card.tilt
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    s = rect(x0, y0, x1 - x0, y1 - y0, PAPER, rx=18)
    for k in range(1, 7):  # faint writing lines
        y = y0 + k * (y1 - y0) / 7
        s += line(x0 + 24, y, x1 - 24, y, light(P.SKY_TOP, 0.5), 2, opacity="0.6")
    s += line(x0 + 46, y0 + 16, x0 + 46, y1 - 16, light(P.CORAL, 0.55), 2, opacity="0.6")
    return shadowed(f'<g transform="rotate({tilt},{cx},{cy})">{s}</g>')


def pencil(x, y, angle, colour, length=190):
    p = rect(0, -11, length, 22, colour, rx=4)
    p += rect(0, -11, 26, 22, light(P.CORAL, 0.35), rx=5) + rect(22, -11, 8, 22, light(P.INK, 0.7))
    p += polygon([(length, -11), (length + 34, 0), (length, 11)], light(P.ORANGE, 0.55))
    p += polygon([(length + 22, -4), (length + 34, 0), (length + 22, 4)], dark(colour, 0.3))
    p += rect(30, -3, length - 30, 4, light(colour, 0.35))
    return shadowed(f'<g transform="translate({x},{y}) rotate({angle})">{p}</g>')


def desk():
    defs = linear("desk", [(0, light(WOOD, 0.1)), (1, dark(WOOD, 0.06))])
    b = rect(0, 0, 1024, 768, "url(#desk)")
    for y in (96, 240, 410, 560, 700):      # wood grain
        b += line(0, y, 1024, y + 12, dark(WOOD, 0.12), 3, opacity="0.5")
    b += sheet(tracing_cards.CAPITAL)
    b += sheet(tracing_cards.SMALL)
    b += pencil(40, 700, -8, P.SUN)
    b += pencil(660, 712, 4, P.TEAL, 160)
    b += pencil(945, 330, 95, P.PURPLE, 150)
    b += shadowed(rect(420, 690, 80, 38, P.CORAL, rx=8) + rect(420, 690, 30, 38, light(P.CORAL, 0.6), rx=8))
    b += shadowed(circle(975, 610, 32, P.CORAL) + ellipse(985, 578, 10, 6, P.GRASS))
    for i, col in enumerate((P.CORAL, P.ORANGE, P.GRASS, P.PURPLE)):
        b += shadowed(circle(40 + (i % 2) * 34, 210 + i * 52, 14, col))
    return doc(1024, 768, b, defs=defs)


def brush_dot():
    defs = radial("dot", [(0, P.WHITE, 1), (0.55, P.WHITE, 1), (1, P.WHITE, 0)])
    return doc(22, 22, circle(11, 11, 11, "url(#dot)"), defs=defs)


def pictures(make):
    G = "tracing"
    scene = desk()
    return [
        make("p1_bg.png", scene, G, cut=("clear_from_x", SPLIT + OVERLAP)),
        make("p1_bg_crop.png", scene, G, cut=("columns", SPLIT, 1024)),
        make("whitedot.png", brush_dot(), G),
    ]
