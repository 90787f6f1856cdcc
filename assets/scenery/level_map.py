"""Level map: a playground, with a card for each activity of
assets/activities.tsv. Cards that hang "top" (levels 1 and 2) hang on ropes
from a branch along the top edge (anchor top centre); cards that hang "bar"
(levels 3 and 4) hang from the swing-set bar
at y = 439 (anchor (0.359, 0.9), turned 20 degrees clockwise by the game, so
their art is drawn turned back by 20 degrees and hangs straight on screen).
Each board shows its activity: tracing, picture words, find the letter,
guess the object."""

import math

from common import activities
from common import palette as P
from svg import (SQUEEZED, circle, dark, doc, ellipse, g, light, line, linear, mix, path,
                 polygon, rect, shadowed, star, text)

SAND = mix(P.SUN, P.WHITE, 0.55)
WOOD = mix(P.ORANGE, P.INK, 0.35)
BAR_Y = 768 - 439          # swing-set bar, svg y
PIVOT_X = (301, 673)       # bar pivots in the background's own x (1.04 screen stretch undone)


def playground_bg():
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    b = rect(0, 0, 1024, 768, "url(#sky)")
    b += path("M0,430 C200,390 360,410 520,430 C700,400 860,400 1024,425 L1024,768 L0,768 Z",
              light(P.GRASS, 0.35))
    b += path("M0,470 C260,440 520,470 700,460 C860,452 960,458 1024,468 L1024,768 L0,768 Z", P.GRASS)
    # the path winding across the playground
    b += path("M-20,700 C180,640 300,720 470,690 C640,660 700,600 860,610 C950,616 1000,590 1044,580 "
              "L1044,640 C990,650 940,668 860,664 C720,656 660,720 480,748 C300,776 180,700 -20,768 Z", SAND)
    for x in range(40, 1000, 70):
        y = 712 - 60 * math.sin(x / 170.0) * (x / 1000)
        b += circle(x, y, 5, light(SAND, 0.6))
    # swing-set: a bar with A-frame legs at both ends
    x0, x1 = PIVOT_X[0] - 150, PIVOT_X[1] + 150
    for x, col in ((x0, P.TEAL), (x1, P.TEAL)):
        b += line(x, BAR_Y, x - 70, 640, dark(col, 0.1), 22)
        b += line(x, BAR_Y, x + 70, 640, col, 22)
    b += rect(x0 - 30, BAR_Y - 14, x1 - x0 + 60, 28, P.CORAL, rx=14)
    b += rect(x0 - 22, BAR_Y - 10, x1 - x0 + 44, 7, light(P.CORAL, 0.4), rx=3)
    for x in PIVOT_X:
        b += circle(x, BAR_Y + 4, 9, dark(P.CORAL, 0.3))
    # a sandpit with a bucket on the left
    b += ellipse(110, 650, 70, 18, dark(SAND, 0.08))
    b += path("M90,600 L130,600 L124,646 L96,646 Z", P.PURPLE)
    # the branch along the top with leaves
    b += path("M-10,6 C200,22 400,2 600,16 C780,28 900,8 1034,14 L1034,-10 L-10,-10 Z", WOOD)
    for i, x in enumerate(range(-10, 1060, 58)):
        y = 12 + (i % 3) * 6
        b += ellipse(x, y + 14, 26, 14, (P.GRASS, dark(P.GRASS, 0.12), light(P.GRASS, 0.2))[i % 3],
                     transform=f"rotate({(i % 5) * 12 - 24},{x},{y + 14})")
    # flowers in the grass
    for x, y, c in ((60, 520, P.CORAL), (250, 560, P.SUN), (420, 520, P.PURPLE), (620, 540, P.WHITE),
                    (790, 520, P.ORANGE), (960, 740, P.CORAL), (320, 740, P.WHITE), (700, 740, P.SUN)):
        b += circle(x, y, 8, c) + circle(x, y, 3.5, P.SUN if c != P.SUN else P.ORANGE)
    return doc(1024, 768, b, defs=defs)


# Activity icons, drawn in a 160 x 160 box centred on (0, 0).

def icon_tracing():
    b = text(-10, 52, "A", 150, light(P.CORAL, 0.6))
    b += path("M-58,48 L-12,-62 L34,48", "none", stroke=P.CORAL, stroke_width=6,
              stroke_dasharray="2 14", stroke_linecap="round", opacity="0.9")
    pencil = rect(-12, -70, 24, 110, P.SUN, rx=4) + rect(-12, -70, 24, 18, P.CORAL, rx=4)
    pencil += polygon([(-12, 40), (12, 40), (0, 66)], light(P.ORANGE, 0.5)) + \
        polygon([(-4, 57), (4, 57), (0, 66)], P.INK)
    return b + g(pencil, transform="translate(44,-6) rotate(30)")


def icon_gift():
    b = rect(-58, -12, 116, 78, P.CORAL, rx=10)
    b += rect(-66, -40, 132, 34, light(P.CORAL, 0.15), rx=10)
    b += rect(-10, -40, 20, 106, P.SUN)
    for sx in (-1, 1):
        b += ellipse(sx * 24, -52, 26, 14, P.SUN, transform=f"rotate({sx * 25},{sx * 24},-52)")
    b += circle(0, -46, 10, light(P.SUN, 0.2))
    b += star(-56, -64, 14, P.SUN) + star(62, -70, 10, P.WHITE)
    return b


def icon_find():
    b = text(-34, 44, "b", 130, P.TEAL)
    b += circle(10, -10, 46, "none", stroke=P.INK, stroke_width=14)
    b += circle(10, -10, 40, P.WHITE, opacity="0.35")
    b += line(44, 24, 78, 62, P.INK, 18)
    return b


def icon_guess():
    b = ""
    for i, x in enumerate((-52, 0, 52)):
        col = (P.ORANGE, P.PURPLE, P.TEAL)[i]
        b += rect(x - 24, 4, 48, 48, col, rx=8) + rect(x - 28, -6, 56, 16, dark(col, 0.15), rx=6)
    b += text(0, -12, "?", 96, P.WHITE, rim=P.CORAL, rim_width=14)
    return b


ICONS = {"tracing": icon_tracing, "gift": icon_gift, "find": icon_find, "guess": icon_guess}


def board(w, h, colour, icon):
    """A hanging board of the given size, top-left at (0, 0)."""
    b = rect(0, 0, w, h, P.WHITE, rx=34)
    b += rect(8, 10, w - 16, h - 16, dark(colour, 0.2), rx=28)
    b += rect(8, 8, w - 16, h - 20, colour, rx=28)
    b += circle(w / 2, h / 2 - 4, min(w, h) * 0.4, P.WHITE)
    b += g(icon(), transform=f"translate({w / 2},{h / 2 - 2}) scale({min(w, h) * 0.0047:.3f})")
    return b


def card_board(activity):
    if activity.card_icon not in ICONS:
        raise activities.TableError(f"{activity.where}: card_icon {activity.card_icon!r} is not one "
                                    f"of {', '.join(ICONS)}")
    return getattr(P, activity.card_colour), ICONS[activity.card_icon]


def hanging_from_top(activity):
    """A "top" card: two ropes from the top edge down to the board."""
    vw, vh = 280, 290
    bw, bh = 250, 210
    bx, by = (vw - bw) / 2, vh - bh - 8
    b = ""
    for x in (bx + 50, bx + bw - 50):
        b += line(x, 0, x, by + 20, WOOD, 8)
        b += circle(x, by + 8, 8, dark(WOOD, 0.2))
    b += g(shadowed(board(bw, bh, *card_board(activity))), transform=f"translate({bx},{by})")
    return doc(vw, vh, b, stretch=SQUEEZED)


def hanging_from_bar(activity):
    """A "bar" card: a board on a V of ropes from a ring at the pivot."""
    bw, bh, drop = 250, 200, 90
    content = circle(0, 0, 12, "none", stroke=dark(P.CORAL, 0.3), stroke_width=6)
    for x in (-bw / 2 + 40, bw / 2 - 40):
        content += line(0, 6, x, drop + 14, WOOD, 7)
    content += g(shadowed(board(bw, bh, *card_board(activity))),
                 transform=f"translate({-bw / 2},{drop})")
    # file = turn back by 20 degrees, after the 1.25 stretch; find its extent.
    # Only the ring rises above the pivot: a box spanning ring and board would
    # leave a tall empty strip under the board, and the level map's hit test
    # is measured from the bottom of the picture.
    t = math.radians(-20)
    ring = [(x, y) for x in (-16, 16) for y in (-16, 16)]
    board_box = [(x, y) for x in (-bw / 2 - 6, bw / 2 + 6) for y in (drop - 6, drop + bh + 14)]
    pts = [(x * SQUEEZED, y) for x, y in ring + board_box]
    rot = [(x * math.cos(t) - y * math.sin(t), x * math.sin(t) + y * math.cos(t)) for x, y in pts]
    left = -min(p[0] for p in rot)
    right = max(p[0] for p in rot)
    up = -min(p[1] for p in rot)
    down = max(p[1] for p in rot)
    # the pivot must sit at (0.359 W, 0.1 H from the top)
    W = math.ceil(max(left / 0.359, right / 0.641))
    H = math.ceil(max(up / 0.1, down / 0.9))
    px, py = 0.359 * W, 0.1 * H
    body = g(content, transform=f"translate({px:.2f},{py:.2f}) rotate(-20) scale({SQUEEZED},1)")
    return doc(W, H, body)


HANGINGS = {"top": hanging_from_top, "bar": hanging_from_bar}


def pictures(make):
    G = "level map"
    return [
        make("ls_bg.png", playground_bg(), G),
    ] + [make(a.card, HANGINGS[a.card_hang](a), G) for a in activities.read()]
