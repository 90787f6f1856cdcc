"""Letter picker: a classroom wall with a big cream pin board behind the
letter grid (design x 140..845, y 220..765), bunting, a clock, a shelf of
crayons and pinned drawings at the sides; and the lock for closed letters."""

from common import palette as P
from svg import (SQUEEZED, circle, dark, doc, g, ellipse, light, line, linear, mix, path, polygon,
                 rect, shadowed, star, sun)

WALL = light(P.TEAL, 0.72)
WOOD = mix(P.ORANGE, P.INK, 0.3)


def to_bg_x(design_x):
    """Background x that lands on a design x after the 1.04 stretch."""
    return 512 + (design_x - 512) / 1.04


def classroom_bg():
    defs = linear("wall", [(0, light(P.TEAL, 0.78)), (1, light(P.TEAL, 0.66))])
    b = rect(0, 0, 1024, 768, "url(#wall)")
    for x in range(0, 1024, 64):            # soft wallpaper stripes
        b += rect(x, 0, 30, 680, P.WHITE, opacity="0.12")
    b += rect(0, 680, 1024, 88, WOOD)         # floor
    b += rect(0, 672, 1024, 14, dark(WOOD, 0.2))
    for x in range(0, 1024, 128):
        b += rect(x, 690, 4, 78, dark(WOOD, 0.15))
    # the pin board behind the letters
    x0, x1 = to_bg_x(128), to_bg_x(858)
    top, bottom = 768 - 768, 768 - 206
    board = rect(x0, top - 30, x1 - x0, bottom - top + 30, WOOD, rx=26)
    board += rect(x0 + 14, top - 16, x1 - x0 - 28, bottom - top + 2, light(P.SUN, 0.78), rx=16)
    b += shadowed(board)
    for x in (x0 + 40, x1 - 40):
        b += circle(x, bottom - 30, 8, P.CORAL)
    # bunting along the top of the wall at the sides
    for side in ((0, x0 - 10), (x1 + 10, 1024)):
        xs = list(range(int(side[0]) + 6, int(side[1]) - 30, 38))
        for i, x in enumerate(xs):
            col = (P.CORAL, P.SUN, P.TEAL, P.PURPLE, P.ORANGE)[i % 5]
            b += polygon([(x, 150), (x + 34, 150), (x + 17, 186)], col)
        b += line(side[0], 150, side[1], 150, P.INK, 3, opacity="0.5")
    # left wall: a clock and a shelf with crayons
    lx = x0 / 2
    b += shadowed(circle(lx, 330, 46, P.WHITE) + circle(lx, 330, 38, light(P.SUN, 0.7)))
    b += line(lx, 330, lx, 302, P.INK, 5) + line(lx, 330, lx + 18, 340, P.INK, 5)
    b += circle(lx, 330, 5, P.CORAL)
    b += rect(lx - 56, 520, 112, 12, WOOD, rx=4)
    for i, col in enumerate((P.CORAL, P.SUN, P.GRASS, P.PURPLE, P.ORANGE)):
        x = lx - 44 + i * 22
        b += rect(x, 468, 14, 52, col, rx=3) + polygon([(x, 468), (x + 14, 468), (x + 7, 452)], col)
    # right wall: pinned drawings of a sun and a star, and a plant
    rx_ = (x1 + 1024) / 2
    b += shadowed(rect(rx_ - 48, 250, 96, 110, P.WHITE, rx=6))
    b += sun(rx_, 305, 22, rays=10)
    b += shadowed(rect(rx_ - 44, 390, 88, 96, P.WHITE, rx=6, transform=f"rotate(6,{rx_},438)"))
    b += star(rx_, 440, 30, P.PURPLE, inner=0.5)
    b += circle(rx_ - 30, 256, 6, P.CORAL) + circle(rx_, 394, 6, P.TEAL)
    pot = polygon([(rx_ - 36, 610), (rx_ + 36, 610), (rx_ + 28, 672), (rx_ - 28, 672)], P.CORAL)
    leaves = ""
    for a, dx in ((-30, -20), (0, 0), (28, 22)):
        leaves += ellipse(rx_ + dx, 570, 16, 42, P.GRASS, transform=f"rotate({a},{rx_ + dx},600)")
    b += leaves + pot
    return doc(1024, 768, b, defs=defs)


def lock():
    w, h = 56, 66  # drawn at 0.8 inside a canvas that keeps room for the shadow
    b = path(f"M{w / 2 - 15},32 v-10 a15,15 0 0 1 30,0 v10", "none", stroke=dark(P.SUN, 0.4),
             stroke_width=8)
    b += rect(6, 28, w - 12, 34, P.SUN, rx=9, stroke=P.WHITE, stroke_width=4)
    b += circle(w / 2, 42, 5, dark(P.SUN, 0.5)) + rect(w / 2 - 2.5, 43, 5, 10, dark(P.SUN, 0.5), rx=2)
    return doc(w, h, g(shadowed(b), transform="translate(6,8) scale(0.8)"), stretch=SQUEEZED, shadow=(2, 2))


def pictures(make):
    G = "picker"
    return [
        make("ls_sub_bg.png", classroom_bg(), G),
        make("ls_sub_lock.png", lock(), G),
    ]
