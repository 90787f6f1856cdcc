"""Find the letter: a playroom with a big window. The game draws the window
view and the clouds behind the room, so the room has a hole where the window
is (design x 600..880, y 450..730); the white front is the window frame,
its cross bars, the sill and the curtains, drawn over the clouds."""

from common import palette as P
from svg import circle, cloud, dark, doc, ellipse, light, line, linear, mix, path, rect, shadowed, star

HOLE = (600, 880, 768 - 730, 768 - 450)  # x0, x1, svg y0, svg y1
WINDOW_AT = (782, 510)
WINDOW_SIZE = (420, 500)
WALL = light(P.SUN, 0.72)
WOOD = mix(P.ORANGE, P.INK, 0.28)


def rounded_hole(x0, x1, y0, y1, r):
    return (f"M{x0 + r},{y0} H{x1 - r} A{r},{r} 0 0 1 {x1},{y0 + r} V{y1 - r} "
            f"A{r},{r} 0 0 1 {x1 - r},{y1} H{x0 + r} A{r},{r} 0 0 1 {x0},{y1 - r} V{y0 + r} "
            f"A{r},{r} 0 0 1 {x0 + r},{y0} Z")


def room_bg():
    x0, x1, y0, y1 = HOLE
    b = path("M0,0 H1024 V768 H0 Z " + rounded_hole(x0, x1, y0, y1, 24), WALL, fill_rule="evenodd")
    for x in range(24, 1024, 56):                     # polka dots on the wallpaper
        for y in range(30, 520, 64):
            if x0 - 20 < x < x1 + 20 and y < y1 + 30:
                continue
            b += circle(x + (y // 64 % 2) * 28, y, 5, light(P.ORANGE, 0.6), opacity="0.5")
    b += rect(0, 520, 1024, 150, light(P.TEAL, 0.55))  # lower wall panel
    b += rect(0, 512, 1024, 16, P.WHITE)
    b += rect(0, 660, 1024, 108, WOOD)                 # floor
    b += rect(0, 660, 1024, 10, dark(WOOD, 0.2))
    b += ellipse(512, 716, 360, 40, light(P.PURPLE, 0.45))
    b += ellipse(512, 716, 300, 28, light(P.PURPLE, 0.65))
    # a shelf with toys, left, below the home control
    b += rect(70, 250, 210, 14, WOOD, rx=4)
    b += shadowed(rect(90, 196, 50, 54, P.CORAL, rx=6) + rect(150, 210, 40, 40, P.TEAL, rx=6) +
                  circle(235, 226, 24, P.SUN))
    b += star(235, 226, 12, P.ORANGE)
    # a framed star picture, right, below the next control
    b += shadowed(rect(930, 220, 70, 80, P.WHITE, rx=6))
    b += star(965, 260, 24, P.PURPLE)
    return doc(1024, 768, b)


def window_view():
    w, h = WINDOW_SIZE
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    b = rect(0, 0, w, h, "url(#sky)")
    # the effect particles play at design (750, 690): the sun sits there
    sx, sy = 750 - (WINDOW_AT[0] - w / 2), (WINDOW_AT[1] + h / 2) - 690
    b += circle(sx, sy, 44, light(P.SUN, 0.5), opacity="0.5") + circle(sx, sy, 32, P.SUN)
    b += path(f"M0,250 C80,220 160,230 240,250 C320,226 380,230 {w},244 V{h} H0 Z", light(P.GRASS, 0.35))
    b += path(f"M0,290 C120,270 260,280 {w},286 V{h} H0 Z", P.GRASS)
    return doc(w, h, b, defs=defs)


def window_front():
    x0, x1, y0, y1 = HOLE
    r = 24
    frame = path(rounded_hole(x0 - 18, x1 + 18, y0 - 18, y1 + 18, r + 14) + " " +
                 rounded_hole(x0, x1, y0, y1, r), P.WHITE, fill_rule="evenodd")
    mid_x, mid_y = (x0 + x1) / 2, (y0 + y1) / 2
    frame += rect(mid_x - 7, y0, 14, y1 - y0, P.WHITE) + rect(x0, mid_y - 7, x1 - x0, 14, P.WHITE)
    frame += rect(x0 - 40, y1 + 10, x1 - x0 + 80, 22, P.WHITE, rx=8)
    b = shadowed(frame)
    # curtains tied back at both sides
    for side in (-1, 1):
        cx = x0 - 30 if side < 0 else x1 + 30
        tip = cx - side * 40
        c = path(f"M{cx - side * 48},{y0 - 40} L{cx + side * 48},{y0 - 40} "
                 f"C{cx + side * 40},{y0 + 120} {cx + side * 10},{y0 + 170} {cx + side * 30},{y1 + 4} "
                 f"L{cx - side * 26},{y1 + 4} C{tip},{y0 + 170} {tip},{y0 + 100} {cx - side * 48},{y0 - 40} Z",
                 P.CORAL)
        c += rect(cx - 26, y0 + 150, 52, 14, P.SUN, rx=7)
        b += shadowed(c)
    b += rect(x0 - 90, y0 - 32, x1 - x0 + 180, 14, dark(P.CORAL, 0.3), rx=7)
    return doc(1024, 768, b)


def pictures(make):
    G = "find the letter"
    return [
        make("p3_bg.png", room_bg(), G),
        make("p3_window.png", window_view(), G),
        make("p3_white_front.png", window_front(), G),
        make("p3_cloud_1.png", doc(170, 96, cloud(85, 50, 156, 80, P.WHITE, under=light(P.SKY_TOP, 0.3))), G),
        make("p3_cloud_2.png", doc(136, 80, cloud(68, 42, 124, 64, P.WHITE, under=light(P.SKY_TOP, 0.3))), G),
    ]
