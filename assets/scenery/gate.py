"""Parental gate: a dimming veil, a white panel with a padlock, the question
boxes, the answer tiles and the plus and equals signs. The numbers are drawn
by the game as labels (size 70): question boxes are near-black so that orange,
green and red digits all stand at least 3:1 on them; tiles are purple under
white digits. Beside the answer a tick or a cross tells right from wrong by
shape as well as by colour."""

from common import palette as P
from svg import SQUEEZED, circle, dark, doc, light, line, path, rect, shadowed

PANEL_W, PANEL_H = 660, 640
# Inside the question boxes: pure red digits stand 4.4:1 on it (2.8:1 on ink).
BOX_INSIDE = "#14141C"
MARK = 64


def veil():
    return doc(1024, 768, rect(0, 0, 1024, 768, P.INK, opacity="0.62"))


def padlock(cx, cy, s):
    body = path(f"M{cx - s * 0.3},{cy} v{-s * 0.22} a{s * 0.3},{s * 0.3} 0 0 1 {s * 0.6},0 v{s * 0.22}",
                "none", stroke=dark(P.SUN, 0.35), stroke_width=s * 0.13)
    body += rect(cx - s * 0.45, cy - s * 0.02, s * 0.9, s * 0.62, P.SUN, rx=s * 0.12)
    body += circle(cx, cy + s * 0.22, s * 0.09, dark(P.SUN, 0.45))
    body += rect(cx - s * 0.035, cy + s * 0.24, s * 0.07, s * 0.18, dark(P.SUN, 0.45), rx=s * 0.03)
    return body


def panel():
    w, h = PANEL_W, PANEL_H
    b = rect(8, 8, w - 16, h - 16, P.SUN, rx=46)
    b += rect(22, 22, w - 44, h - 44, P.WHITE, rx=34)
    b += rect(22, 22, w - 44, 104, light(P.SKY_TOP, 0.55), rx=34)
    b += rect(22, 90, w - 44, 36, light(P.SKY_TOP, 0.55))
    b += padlock(w / 2, 58, 74)
    for x in (120, w - 120):
        b += circle(x, 74, 10, P.SUN)
    b += rect(22, 126, w - 44, 4, light(P.SKY_TOP, 0.2))
    return doc(w, h, shadowed(b), stretch=SQUEEZED, shadow=(8, 8))


def question_box():
    w, h = 140, 124
    b = rect(4, 4, w - 8, h - 8, P.WHITE, rx=26)
    b += rect(11, 11, w - 22, h - 22, BOX_INSIDE, rx=20)
    b += rect(19, 17, w - 38, 10, light(BOX_INSIDE, 0.1), rx=5)
    return doc(w, h + 4, shadowed(b), stretch=SQUEEZED, shadow=(3, 3))


def answer_tile():
    w, h = 164, 112
    b = rect(4, 4, w - 8, h - 8, P.WHITE, rx=28)
    b += rect(11, 13, w - 22, h - 22, dark(P.PURPLE, 0.25), rx=22)
    b += rect(11, 10, w - 22, h - 25, P.PURPLE, rx=22)
    b += rect(24, 17, w - 48, 10, light(P.PURPLE, 0.35), rx=5)
    return doc(w, h + 4, shadowed(b), stretch=SQUEEZED, shadow=(3, 4))


def sign(bars):
    s = 48
    b = ""
    for x, y, w, h in bars:
        b += rect(x, y, w, h, P.WHITE, rx=min(w, h) / 2)
    inner = ""
    for x, y, w, h in bars:
        inner += rect(x + 4, y + 4, w - 8, h - 8, P.CORAL, rx=min(w, h) / 2 - 4)
    return doc(s, s, shadowed(b + inner), stretch=SQUEEZED, shadow=(2, 2))


def verdict_mark(right):
    """A white disc with a dark tick (right) or a dark cross (wrong)."""
    c, r = MARK / 2, MARK / 2 - 4
    ink = P.LETTER_OUTLINE
    b = circle(c, c, r, P.WHITE, stroke=ink, stroke_width=4)
    if right:
        b += path(f"M{c - r * 0.5:.1f},{c + r * 0.02:.1f} L{c - r * 0.12:.1f},{c + r * 0.42:.1f} "
                  f"L{c + r * 0.55:.1f},{c - r * 0.38:.1f}", "none", stroke=ink,
                  stroke_width=r * 0.26, stroke_linecap="round", stroke_linejoin="round")
    else:
        d = r * 0.42
        b += line(c - d, c - d, c + d, c + d, ink, r * 0.26)
        b += line(c - d, c + d, c + d, c - d, ink, r * 0.26)
    return doc(MARK, MARK, shadowed(b), stretch=SQUEEZED, shadow=(2, 2))


def pictures(make):
    G = "gate"
    return [
        make("parentcontrol_Bg.png", veil(), G),
        make("parentcontrol_Bg1.png", panel(), G),
        make("parentcontrol_quesBox.png", question_box(), G),
        make("parentcontrol_quizBox.png", answer_tile(), G),
        make("parentcontrol_right.png", verdict_mark(True), G),
        make("parentcontrol_wrong.png", verdict_mark(False), G),
        make("parentcontrol_Plus.png", sign([(3, 17, 42, 14), (17, 3, 14, 42)]), G),
        make("parentcontrol_Equal.png", sign([(3, 8, 42, 14), (3, 26, 42, 14)]), G),
    ]
