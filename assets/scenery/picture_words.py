"""Picture words: a party under the night sky (moon, stars, bunting,
balloons, a stage the gifts stand on), a night cloud, and the gift box
closed and open. Both gift pictures share one canvas, so the object shown
at (w / 2, h / 2 - 55) sits in front of the open box's body either way."""

import math
import random

from common import palette as P
from svg import (SQUEEZED, circle, cloud, dark, doc, ellipse, g, light, line, linear, mix, path,
                 polygon, radial, rect, shadowed, star)

NIGHT_TOP = mix(P.PURPLE, P.INK, 0.72)
NIGHT_LOW = mix(P.PURPLE, P.INK, 0.35)
GIFT_W, GIFT_H = 210, 260


def bunting(y, x0, x1, sag):
    out = path(f"M{x0},{y} Q{(x0 + x1) / 2},{y + sag * 2} {x1},{y}", "none", stroke=P.WHITE,
               stroke_width=3, opacity="0.7")
    n = int((x1 - x0) / 44)
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        col = (P.CORAL, P.SUN, P.TEAL, P.ORANGE, P.PURPLE)[i % 5]
        out += polygon([(x - 16, yy), (x + 16, yy), (x, yy + 34)], col)
    return out


def balloon(x, y, colour, r=34):
    b = path(f"M{x},{y + r * 1.2} q-10,40 6,80", "none", stroke=P.WHITE, stroke_width=2.5, opacity="0.8")
    b += ellipse(x, y, r, r * 1.2, colour)
    b += polygon([(x - 6, y + r * 1.25), (x + 6, y + r * 1.25), (x, y + r * 1.1)], dark(colour, 0.1))
    b += ellipse(x - r * 0.35, y - r * 0.4, r * 0.2, r * 0.32, P.WHITE, opacity="0.45")
    return b


def party_bg():
    defs = linear("night", [(0, NIGHT_TOP), (1, NIGHT_LOW)])
    defs += radial("moonglow", [(0, P.SUN, 0.35), (1, P.SUN, 0)])
    b = rect(0, 0, 1024, 768, "url(#night)")
    b += circle(880, 120, 120, "url(#moonglow)")
    b += circle(880, 120, 54, light(P.SUN, 0.55))
    b += circle(860, 106, 12, light(P.SUN, 0.2), opacity="0.6") + circle(900, 140, 8, light(P.SUN, 0.2), opacity="0.6")
    rng = random.Random(7)
    for i in range(46):
        x, y = rng.uniform(10, 1014), rng.uniform(60, 480)
        if 300 < x < 760 and 60 < y < 300:
            continue  # keep the letter's sky calm
        r = 3 + (i % 3) * 2
        b += star(x, y, r * 1.6, P.WHITE if i % 4 else P.SUN, inner=0.45, opacity="0.85")
    b += bunting(30, -20, 520, 40) + bunting(30, 504, 1044, 40)
    for x, y, c in ((70, 320, P.CORAL), (130, 270, P.SUN), (955, 300, P.TEAL), (900, 350, P.ORANGE)):
        b += balloon(x, y, c)
    # the stage the gifts stand on
    b += path("M0,560 C300,540 724,540 1024,560 L1024,768 L0,768 Z", dark(P.PURPLE, 0.15))
    b += path("M0,585 C300,565 724,565 1024,585 L1024,768 L0,768 Z", mix(P.PURPLE, P.CORAL, 0.35))
    for i in range(12):
        x = 40 + i * 88
        b += circle(x, 572 - 6 * math.sin(i / 11 * math.pi), 6, P.SUN if i % 2 else P.WHITE)
    for i in range(9):
        x = 40 + i * 120
        b += ellipse(x, 690 + (i % 2) * 30, 40, 8, dark(P.PURPLE, 0.05), opacity="0.5")
    return doc(1024, 768, b, defs=defs)


def night_cloud():
    return doc(320, 150, cloud(160, 78, 300, 130, light(P.PURPLE, 0.8), under=light(P.PURPLE, 0.55)),
               stretch=SQUEEZED)


def gift_body():
    w = GIFT_W
    b = rect(24, 132, w - 48, 118, P.CORAL, rx=12)
    b += rect(24, 132, w - 48, 20, dark(P.CORAL, 0.15))
    b += rect(w / 2 - 14, 132, 28, 118, P.SUN)
    b += circle(60, 200, 9, light(P.CORAL, 0.35)) + circle(150, 230, 7, light(P.CORAL, 0.35))
    return b


def lid_and_bow():
    w = GIFT_W
    b = rect(14, 96, w - 28, 40, light(P.CORAL, 0.1), rx=10) + rect(w / 2 - 14, 96, 28, 40, P.SUN)
    for sx in (-1, 1):
        b += ellipse(w / 2 + sx * 26, 78, 28, 16, P.SUN, transform=f"rotate({sx * 28},{w / 2 + sx * 26},78)")
        b += ellipse(w / 2 + sx * 24, 78, 12, 6, dark(P.SUN, 0.2), transform=f"rotate({sx * 28},{w / 2 + sx * 24},78)")
    b += circle(w / 2, 88, 12, dark(P.SUN, 0.05))
    return b


def gift(open_):
    if not open_:
        return doc(GIFT_W, GIFT_H, shadowed(gift_body() + lid_and_bow()), stretch=SQUEEZED)
    w = GIFT_W
    inside = rect(30, 120, w - 60, 24, dark(P.CORAL, 0.45), rx=8)
    lid = g(lid_and_bow(), transform=f"translate(-4,-44) rotate(-20,{w / 2},116)")
    sparks = star(30, 70, 12, P.SUN) + star(186, 40, 10, P.WHITE) + star(178, 110, 8, P.SUN)
    return doc(GIFT_W, GIFT_H, shadowed(gift_body() + inside + lid) + sparks, stretch=SQUEEZED)


def pictures(make):
    G = "picture words"
    return [
        make("p2_bg.png", party_bg(), G),
        make("p2_cloud.png", night_cloud(), G),
        make("p2_gift_close.png", gift(False), G),
        make("p2_gift_open.png", gift(True), G),
    ]
