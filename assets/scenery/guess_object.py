"""Guess the object: a beach (sky, sea, sand) with a sun behind the letter,
clouds, gulls, a palm and a sunshade; the treasure chest in three pieces
(back with the open lid, front panel drawn over the object, and the closed
chest that is thrown off), and the right and wrong marks.

Chest geometry (box coordinates, y up, box 220 x 300): the object is shown
at (110, 200); the front panel and the cover are centred at (110, 150). The
closed chest hides all of the object's picture (OBJECT_BOX) and the open lid
behind it until it is thrown off."""

from common import palette as P
from svg import (SQUEEZED, circle, cloud, dark, doc, ellipse, g, light, line, linear, mix, path,
                 polygon, rect, shadowed, star, sun)
import controls

SAND = mix(P.SUN, P.WHITE, 0.5)
WOOD = mix(P.ORANGE, P.INK, 0.3)
BOX_W, BOX_H = 220, 300
# Room the object's picture may take, in the chest's picture (y down): the
# game centres it 50 above the chest's centre; 160 x 160 on screen at most.
OBJECT_BOX = (BOX_W / 2 - 80, BOX_H / 2 - 50 - 80, BOX_W / 2 + 80, BOX_H / 2 - 50 + 80)


def beach_bg():
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    defs += linear("sea", [(0, P.TEAL), (1, light(P.TEAL, 0.35))])
    b = rect(0, 0, 1024, 400, "url(#sky)")
    b += rect(0, 380, 1024, 110, "url(#sea)")
    for i, x in enumerate(range(20, 1024, 110)):
        y = 410 + (i % 3) * 22
        b += path(f"M{x},{y} q14,-10 28,0 q14,10 28,0", "none", stroke=P.WHITE, stroke_width=4,
                  stroke_linecap="round", opacity="0.6")
    b += path("M0,470 C200,450 400,480 600,466 C800,452 900,470 1024,462 L1024,768 L0,768 Z", P.WHITE, opacity="0.7")
    b += path("M0,484 C220,466 420,494 620,480 C820,466 920,484 1024,476 L1024,768 L0,768 Z", SAND)
    for x, y in ((80, 700), (300, 740), (720, 720), (940, 690), (520, 750)):
        b += star(x, y, 16, light(P.CORAL, 0.3), inner=0.45)
    for x, y in ((170, 620), (860, 600), (420, 690)):
        b += path(f"M{x - 16},{y} a16,16 0 0 1 32,0 Z", light(P.CORAL, 0.55))
    return doc(1024, 768, b, defs=defs)


def gulls():
    b = ""
    for x, y, s in ((30, 30, 1.0), (70, 52, 0.75)):
        b += path(f"M{x - 22 * s},{y} q{11 * s},{-12 * s} {22 * s},0 q{11 * s},{-12 * s} {22 * s},0", "none",
                  stroke=P.INK, stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    return doc(110, 70, b, stretch=SQUEEZED)


def palm_leaves():
    b = ""
    for a, l, col in ((-160, 150, dark(P.GRASS, 0.1)), (-120, 170, P.GRASS), (-80, 150, light(P.GRASS, 0.1)),
                      (-200, 130, P.GRASS), (-40, 120, dark(P.GRASS, 0.1))):
        b += ellipse(110 + l / 2, 90, l / 2, 26, col, transform=f"rotate({a},110,90)")
    b += circle(110, 90, 16, WOOD) + circle(96, 104, 12, dark(WOOD, 0.2)) + circle(124, 106, 12, dark(WOOD, 0.2))
    return doc(230, 220, shadowed(b), stretch=SQUEEZED)


def sunshade():
    w, h = 160, 270
    b = line(w / 2, 60, w / 2 + 10, h - 10, P.WHITE, 8)
    canopy = path(f"M10,90 Q{w / 2},-10 {w - 10},90 Z", P.CORAL)
    for k in (1, 3):
        x = 10 + k * (w - 20) / 4
        canopy += path(f"M{x - 18},86 Q{x},{18 if k == 1 else 20} {w / 2},40 Q{x + 6},40 {x + 18},88 Z", P.WHITE)
    b += canopy + circle(w / 2, 38, 7, P.SUN)
    b += ellipse(w / 2 + 10, h - 10, 40, 8, dark(SAND, 0.15))
    return doc(w, h, shadowed(b), stretch=SQUEEZED)


def crab():
    b = ellipse(60, 60, 44, 30, P.CORAL)
    for sx in (-1, 1):
        b += circle(60 + sx * 50, 34, 14, P.CORAL)
        b += line(60 + sx * 16, 34, 60 + sx * 16, 20, P.CORAL, 6) + circle(60 + sx * 16, 18, 7, P.WHITE)
        b += circle(60 + sx * 16, 18, 3.5, P.INK)
    return doc(130, 100, shadowed(b), stretch=SQUEEZED)


def chest_back():
    w = BOX_W
    b = rect(26, 20, w - 52, 120, dark(WOOD, 0.15), rx=20)             # open lid, upright
    b += rect(36, 30, w - 72, 100, dark(WOOD, 0.4), rx=14)
    b += rect(16, 120, w - 32, 60, dark(WOOD, 0.55), rx=10)           # inside of the chest
    b += rect(14, 150, w - 28, 140, WOOD, rx=18)                      # body
    return doc(w, BOX_H, shadowed(b), stretch=SQUEEZED)


def chest_front():
    w = BOX_W
    b = rect(14, 160, w - 28, 130, WOOD, rx=18)
    b += rect(14, 160, w - 28, 18, light(WOOD, 0.25), rx=8)
    for x in (44, w - 58):
        b += rect(x, 160, 14, 130, P.SUN, rx=4)
    b += rect(w / 2 - 18, 196, 36, 40, P.SUN, rx=8) + circle(w / 2, 212, 6, dark(P.SUN, 0.5))
    return doc(w, BOX_H, b, stretch=SQUEEZED)


def chest_closed():
    """The whole chest with its lid shut: its lid rises above the object's
    room (OBJECT_BOX), so nothing of the picture shows before it flies off."""
    w = BOX_W
    top, r = OBJECT_BOX[1] - 12, 34
    b = rect(14, 150, w - 28, 140, WOOD, rx=18)
    b += path(f"M14,160 V{top + r} Q14,{top} {14 + r},{top} H{w - 14 - r} Q{w - 14},{top} {w - 14},{top + r} "
              "V160 Z", light(WOOD, 0.12))
    b += path(f"M30,{top + 24} Q{w / 2},{top + 6} {w - 30},{top + 24}", "none", stroke=light(WOOD, 0.3),
              stroke_width=6, stroke_linecap="round")
    b += rect(14, 146, w - 28, 18, dark(WOOD, 0.2), rx=6)
    for x in (44, w - 58):
        b += rect(x, top + 3, 14, 287 - top, P.SUN, rx=4)
    b += rect(w / 2 - 20, 140, 40, 46, P.SUN, rx=8) + circle(w / 2, 158, 7, dark(P.SUN, 0.5))
    b += rect(w / 2 - 3, 160, 6, 14, dark(P.SUN, 0.5), rx=2)
    return doc(w, BOX_H, shadowed(b), stretch=SQUEEZED)


def tick(colour, right):
    c, r = 64, 50
    icon = (path(f"M{c - r * 0.42},{c + r * 0.02} L{c - r * 0.1},{c + r * 0.34} L{c + r * 0.46},{c - r * 0.3}",
                 "none", stroke=P.WHITE, stroke_width=r * 0.26, stroke_linecap="round", stroke_linejoin="round")
            if right else controls.icon_cross(c, r))
    return doc(128, 134, g(controls.button(c, c, 2 * r + 20, colour, icon)), stretch=SQUEEZED)


def pictures(make):
    G = "guess the object"
    return [
        make("p4_bg.png", beach_bg(), G),
        make("p4_obj_1.png", doc(240, 240, sun(120, 120, 74, rays=16), stretch=SQUEEZED), G),
        make("p4_obj_2.png", doc(220, 110, cloud(110, 56, 200, 96, P.WHITE, under=light(P.SKY_TOP, 0.3)),
                                 stretch=SQUEEZED), G),
        make("p4_obj_3.png", gulls(), G),
        make("p4_obj_4.png", doc(180, 90, cloud(90, 46, 164, 78, P.WHITE, under=light(P.SKY_TOP, 0.3)),
                                 stretch=SQUEEZED), G),
        make("p4_obj_5.png", crab(), G),
        make("p4_obj_6.png", palm_leaves(), G),
        make("p4_obj_7.png", sunshade(), G),
        make("p7_box_1.png", chest_back(), G),
        make("p7_box_2.png", chest_front(), G),
        make("p7_box3.png", chest_closed(), G),
        make("p6_right_tick.png", tick(P.GRASS, True), G),
        make("p6_wrong_tick.png", tick(P.CORAL, False), G),
    ]
