"""Letter picker: a classroom wall with a cream pin board whose wooden frame
runs round the letter grid (common/picker_tiles.py), bunting, a clock, a
shelf of crayons and pinned drawings at the sides; and the lock for closed
letters."""

from common import palette as P
from common import picker_tiles
from svg import (SQUEEZED, circle, dark, doc, ellipse, light, line, linear, mix, path, polygon,
                 rect, shadowed, star, sun)

WALL = light(P.TEAL, 0.72)
WOOD = mix(P.ORANGE, P.INK, 0.3)
BOARD_MARGIN = (20, 18, 20, 10)     # cream board left round the tiles: left, bottom, right, top
FRAME = 14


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
    # the pin board behind the letters, framed all round (its top rail just
    # inside the screen's top edge, above the hopping top row)
    left, bottom, right, top = picker_tiles.cards_extent()
    ml, mb, mr, mt = BOARD_MARGIN
    ix0, ix1 = to_bg_x(left - ml), to_bg_x(right + mr)
    iy0, iy1 = 768 - (top + mt), 768 - (bottom - mb)      # picture rows, y down
    x0, x1 = to_bg_x(left - ml - FRAME), to_bg_x(right + mr + FRAME)
    board = rect(x0, iy0 - FRAME, x1 - x0, iy1 - iy0 + 2 * FRAME, WOOD, rx=20)
    board += rect(x0 + 3, iy0 - FRAME + 3, x1 - x0 - 6, 4, light(WOOD, 0.3), rx=2)
    board += rect(ix0, iy0, ix1 - ix0, iy1 - iy0, light(P.SUN, 0.78), rx=10)
    b += shadowed(board)
    for x in (ix0 + 12, ix1 - 12):
        b += circle(x, iy1 - 12, 6, P.CORAL)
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


LOCK_RADIUS = 17   # covers the tile's round badge (radius 15) and its rim


def lock():
    """A padlock on a round disc, centred in its picture: the game sets it on
    the badge of a closed letter's tile."""
    size = 42
    c = size / 2
    disc = circle(c, c, LOCK_RADIUS, P.WHITE) + circle(c, c, LOCK_RADIUS - 2.5, mix(P.INK, P.PURPLE, 0.35))
    shackle = path(f"M{c - 5.5},{c - 1} v-4 a5.5,5.5 0 0 1 11,0 v4", "none", stroke=light(P.SUN, 0.35),
                   stroke_width=3.2)
    body = rect(c - 8.5, c - 2, 17, 13, P.SUN, rx=3.5)
    hole = circle(c, c + 3.2, 2, dark(P.SUN, 0.5)) + rect(c - 1, c + 3.5, 2, 4, dark(P.SUN, 0.5), rx=1)
    return doc(size, size, shadowed(disc) + shackle + body + hole, stretch=SQUEEZED, shadow=(1.5, 1.5))


def pictures(make):
    G = "picker"
    return [
        make("ls_sub_bg.png", classroom_bg(), G),
        make("ls_sub_lock.png", lock(), G),
    ]
