"""Home screen: a sunny meadow with a path, the title, clouds and the seven
decorations (ball, ladybug, sun, daisy, star, bear and bunny)."""

import math

from common import palette as P
from common.palette import letter_colour
from svg import (SQUEEZED, circle, cloud, dark, doc, ellipse, flower, g, letter_text, light,
                 linear, mix, path, polygon, rect, shadowed, smile_face, star, sun, text_width)

PATH_SAND = mix(P.SUN, P.WHITE, 0.55)
# On-screen sizes of the ball and the ladybug. The game sets them so close to
# the right and left edges (x = 972 and 61 on screen) that only pictures this
# small stay whole, even at the 1.2 stretch of their squash.
BALL = 84
LADYBUG = 100


def meadow_bg():
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    b = rect(0, 0, 1024, 768, "url(#sky)")
    # far hills, then the meadow
    b += path("M0,420 C160,340 300,360 430,400 C560,350 760,330 1024,410 L1024,768 L0,768 Z",
              light(P.GRASS, 0.45))
    b += path("M0,470 C200,410 380,430 520,455 C700,420 860,430 1024,465 L1024,768 L0,768 Z",
              light(P.GRASS, 0.2))
    b += path("M0,520 C220,480 420,500 560,505 C760,490 900,495 1024,515 L1024,768 L0,768 Z", P.GRASS)
    # the bright path winding from the bottom to the horizon
    b += path("M400,768 C430,690 610,660 560,600 C520,555 470,540 500,505 L530,505 "
              "C520,540 590,560 620,600 C680,670 560,700 640,768 Z", PATH_SAND)
    b += path("M470,768 C500,700 600,670 580,610", "none", stroke=light(PATH_SAND, 0.5),
              stroke_width=6, stroke_linecap="round", opacity="0.8")
    # far trees on the hills
    for x, y, s in ((150, 395, 1.0), (225, 388, 0.8), (820, 380, 1.1), (890, 392, 0.75)):
        b += rect(x - 5 * s, y, 10 * s, 34 * s, dark(P.ORANGE, 0.45), rx=4)
        b += circle(x, y - 8 * s, 30 * s, dark(P.GRASS, 0.15))
        b += circle(x - 10 * s, y - 18 * s, 14 * s, light(P.GRASS, 0.15))
    # meadow flowers, sparse at the sides so the middle stays calm
    spots = [(60, 600), (140, 700), (250, 640), (330, 735), (720, 720), (800, 640),
             (900, 705), (980, 610), (40, 740), (960, 755), (280, 560), (760, 560)]
    colours = [P.CORAL, P.SUN, P.PURPLE, P.WHITE, P.ORANGE, P.TEAL]
    for i, (x, y) in enumerate(spots):
        b += flower(x, y, 11, colours[i % len(colours)], centre=P.SUN if i % 3 else P.ORANGE)
    for x in range(10, 1024, 46):
        y = 560 + (x * 37) % 190
        if 380 < x < 660:
            continue
        b += path(f"M{x},{y} q4,-14 0,-22 M{x},{y} q6,-10 12,-16", "none",
                  stroke=dark(P.GRASS, 0.18), stroke_width=4, stroke_linecap="round")
    return doc(1024, 768, b, defs=defs)


def title():
    vw, vh = 540, 230
    b = ""
    # three toy blocks A, B, C
    for i, ch in enumerate("ABC"):
        n = ord(ch) - 64
        col = letter_colour(n)
        cx, cy, s = 190 + i * 80, 62, 68
        block = rect(cx - s / 2, cy - s / 2, s, s, P.WHITE, rx=14)
        block += rect(cx - s / 2 + 5, cy - s / 2 + 5, s - 10, s - 10, light(col, 0.65), rx=11)
        block += f'<text x="{cx}" y="{cy + 21}" font-family="Andika" font-weight="bold" ' \
                 f'font-size="58" text-anchor="middle" fill="{col}" stroke="{P.LETTER_OUTLINE}" ' \
                 f'stroke-width="6" stroke-linejoin="round" paint-order="stroke">{ch}</text>'
        b += g(shadowed(block), transform=f"rotate({(-8, 4, -4)[i]},{cx},{cy})")
    word = "Brightpath"
    size = 96
    while text_width(word, size) > vw - 40:
        size -= 2
    x = vw / 2 - text_width(word, size) / 2
    letters = ""
    for ch in word:
        n = ord(ch.lower()) - 96
        letters += letter_text(x + text_width(ch, size) / 2, 200, ch, size, letter_colour(n), rim=14)
        x += text_width(ch, size)
    b += letters
    return doc(vw, vh, b, stretch=SQUEEZED)


def big_cloud(vw, vh, cw, ch):
    body = cloud(vw / 2, vh - ch / 2 - 6, cw, ch, P.WHITE, under=light(P.SKY_TOP, 0.35))
    return doc(vw, vh, body, stretch=SQUEEZED)


def ball():
    c, r = 60, 52
    b = circle(c, c, r, P.WHITE)
    cols = [P.CORAL, P.SUN, P.TEAL]
    for i in range(3):
        a0 = math.radians(i * 120 - 90)
        a1 = math.radians(i * 120 - 30)
        b += path(f"M{c},{c} L{c + r * math.cos(a0):.1f},{c + r * math.sin(a0):.1f} "
                  f"A{r},{r} 0 0 1 {c + r * math.cos(a1):.1f},{c + r * math.sin(a1):.1f} Z", cols[i])
    b += circle(c, c, 11, P.WHITE)
    b += ellipse(c - 20, c - 24, 14, 8, P.WHITE, opacity="0.55", transform=f"rotate(-35,{c - 20},{c - 24})")
    return doc(BALL, BALL, g(shadowed(b), transform=f"scale({BALL / 120})"), stretch=SQUEEZED)


def ladybug():
    c = 64
    b = circle(c, c - 44, 20, P.INK)
    for sx in (-1, 1):
        b += path(f"M{c + sx * 8},{c - 58} q{sx * 8},-14 {sx * 20},-12", "none", stroke=P.INK,
                  stroke_width=4, stroke_linecap="round")
        b += circle(c + sx * 29, c - 70, 5, P.INK)
    b += circle(c, c + 8, 50, P.CORAL)
    b += path(f"M{c},{c + 26} L{c},{c + 58}", "none", stroke=P.INK, stroke_width=4)
    for dx, dy, r in ((-32, 8, 8), (32, 8, 8), (-22, 36, 8), (22, 36, 8)):
        b += circle(c + dx, c + dy, r, P.INK)
    b += smile_face(c, c - 6, 30)
    return doc(LADYBUG, LADYBUG, g(shadowed(b), transform=f"scale({LADYBUG / 128})"),
               stretch=SQUEEZED)


def sky_sun():
    return doc(180, 180, sun(90, 90, 54, rays=12, face=True), stretch=SQUEEZED)


def daisy():
    c = 60
    b = ""
    for i in range(12):
        a = i * 30
        b += ellipse(c, c - 32, 11, 24, P.WHITE, transform=f"rotate({a},{c},{c})")
    b += circle(c, c, 24, P.SUN)
    b += smile_face(c, c + 2, 20)
    return doc(120, 120, shadowed(b), stretch=SQUEEZED)


def sky_star():
    c = 62
    b = star(c, c + 4, 58, P.SUN, inner=0.52, stroke=P.ORANGE, stroke_width=6)
    b += smile_face(c, c + 10, 22)
    return doc(124, 124, shadowed(b), stretch=SQUEEZED)


def bear(eyes_closed):
    vw, vh = 150, 172
    cx = vw / 2
    fur, belly = mix(P.ORANGE, P.INK, 0.3), mix(P.SUN, P.WHITE, 0.45)
    b = ""
    for sx in (-1, 1):
        b += circle(cx + sx * 44, 34, 20, fur) + circle(cx + sx * 44, 34, 10, belly)
    b += ellipse(cx, 132, 52, 38, fur)                       # body
    b += ellipse(cx, 138, 32, 24, belly)
    for sx in (-1, 1):
        b += ellipse(cx + sx * 34, 160, 18, 11, dark(fur, 0.15))
    b += circle(cx, 72, 50, fur)                             # head
    b += ellipse(cx, 90, 22, 16, belly)
    b += ellipse(cx, 84, 8, 6, P.INK)
    b += smile_face(cx, 74, 40, eyes_closed=eyes_closed)
    return doc(vw, vh, shadowed(b), stretch=SQUEEZED)


def bunny(eyes_closed):
    vw, vh = 150, 196
    cx = vw / 2
    fur, inner = P.WHITE, light(P.CORAL, 0.45)
    b = ""
    for sx in (-1, 1):
        b += ellipse(cx + sx * 22, 46, 15, 42, fur, transform=f"rotate({sx * 8},{cx + sx * 22},80)")
        b += ellipse(cx + sx * 22, 48, 7, 32, inner, transform=f"rotate({sx * 8},{cx + sx * 22},80)")
    b += ellipse(cx, 158, 48, 34, fur)
    b += ellipse(cx, 162, 26, 20, light(P.SKY_TOP, 0.5))
    for sx in (-1, 1):
        b += ellipse(cx + sx * 32, 184, 18, 10, light(P.SKY_TOP, 0.3))
    b += circle(cx, 104, 46, fur)
    b += ellipse(cx, 116, 6, 4.5, P.CORAL)
    b += smile_face(cx, 106, 38, eyes_closed=eyes_closed)
    return doc(vw, vh, shadowed(b), stretch=SQUEEZED, shadow=(3, 4))


def pictures(make):
    G = "home"
    return [
        make("hs_bg.png", meadow_bg(), G),
        make("hs_title.png", title(), G),
        make("hs_cloud_1.png", big_cloud(400, 400, 360, 150), G),
        make("hs_cloud_3.png", big_cloud(320, 240, 290, 120), G),
        make("hs_obj_1.png", ball(), G),
        make("hs_obj_2.png", ladybug(), G),
        make("hs_obj_3.png", sky_sun(), G),
        make("hs_obj_4.png", daisy(), G),
        make("hs_obj_5.png", sky_star(), G),
        make("hs_obj_6.png", bear(True), G),
        make("hs_obj_6_1.png", bear(False), G),
        make("hs_obj_7.png", bunny(True), G),
        make("hs_obj_7_1.png", bunny(False), G),
    ]
