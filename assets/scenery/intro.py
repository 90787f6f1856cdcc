"""The studio logo shown at start-up, and the level intro picture with its
loading dot: a sun rising over the hills at the end of a bright path."""

from common import palette as P
from common.palette import letter_colour
from svg import (circle, dark, doc, ellipse, letter_text, light, linear, mix, path, radial,
                 rect, shadowed, sun, text_width)

SAND = mix(P.SUN, P.WHITE, 0.55)


def hills(b_top=470):
    b = path(f"M0,{b_top} C200,{b_top - 70} 380,{b_top - 40} 520,{b_top} C700,{b_top - 60} "
             f"860,{b_top - 50} 1024,{b_top - 10} L1024,768 L0,768 Z", light(P.GRASS, 0.3))
    b += path(f"M0,{b_top + 60} C240,{b_top + 10} 420,{b_top + 40} 560,{b_top + 50} "
              f"C760,{b_top + 30} 900,{b_top + 40} 1024,{b_top + 60} L1024,768 L0,768 Z", P.GRASS)
    return b


def wordmark(cx, baseline, size_limit, max_width):
    word = "Brightpath"
    size = size_limit
    while text_width(word, size) > max_width:
        size -= 2
    x = cx - text_width(word, size) / 2
    out = ""
    for ch in word:
        out += letter_text(x + text_width(ch, size) / 2, baseline, ch, size,
                           letter_colour(ord(ch.lower()) - 96), rim=size * 0.14)
        x += text_width(ch, size)
    return out


def logo():
    defs = linear("sky", [(0, P.SKY_BOTTOM), (1, P.WHITE)])
    defs += radial("glow", [(0, P.SUN, 0.55), (1, P.SUN, 0)])
    b = rect(0, 0, 1024, 768, "url(#sky)")
    b += circle(512, 300, 260, "url(#glow)")
    b += sun(512, 290, 92, rays=14, face=True)
    # the path: a bright ribbon sweeping under the word
    b += path("M250,600 C380,540 640,660 780,580", "none", stroke=SAND, stroke_width=34,
              stroke_linecap="round")
    b += path("M250,600 C380,540 640,660 780,580", "none", stroke=light(SAND, 0.6), stroke_width=8,
              stroke_linecap="round", stroke_dasharray="2 28")
    b += wordmark(512, 545, 150, 760)
    return doc(1024, 768, b, defs=defs, shadow=(5, 6))


def level_intro():
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    b = rect(0, 0, 1024, 768, "url(#sky)")
    b += sun(512, 330, 110, rays=14, face=True)
    b += hills(430)
    b += path("M380,768 C420,680 600,650 560,560 C540,520 500,505 512,480 L528,480 "
              "C540,510 590,540 610,580 C650,670 560,700 660,768 Z", SAND)
    for x, y, s in ((140, 420, 1.2), (230, 430, 0.9), (820, 410, 1.3), (910, 430, 0.9)):
        b += rect(x - 6 * s, y, 12 * s, 40 * s, dark(P.ORANGE, 0.45), rx=4)
        b += circle(x, y - 10 * s, 34 * s, dark(P.GRASS, 0.15))
    # the loading pill the game's three dots appear in (dots at x 605..675, y 181)
    pill = rect(420, 552, 300, 70, P.WHITE, rx=35, opacity="0.95")
    for i, (dx, dy, rot) in enumerate(((458, 598, -18), (500, 578, 14))):
        foot = ellipse(dx, dy, 11, 16, P.ORANGE, transform=f"rotate({rot},{dx},{dy})")
        for t in range(3):
            foot += circle(dx - 7 + t * 7, dy - 21, 4, P.ORANGE)
        pill += foot
    b += shadowed(pill)
    return doc(1024, 768, b, defs=defs)


def dot():
    return doc(30, 30, circle(15, 15, 13, P.WHITE) + circle(15, 15, 10, P.CORAL))


def pictures(make):
    return [
        make("vantrel_splashscren.png", logo(), "splash"),
        make("Splash_ScreenLevel.png", level_intro(), "intro"),
        make("Dot.png", dot(), "intro"),
    ]
