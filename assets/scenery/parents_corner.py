"""Grown-ups' corner: a calm study wall (the home meadow's sky, muted), the
progress board with its letter cells and activity marks, the round controls
(music, sounds, voice, print one letter, print the open letters, paper size,
reset with its hold ring), the language switch and the home screen's small
grown-ups button. Everything
but the background is shown on the corner's squeezed layer, so stored
stretched (svg.SQUEEZED)."""

import math

from common import activities
from common import palette as P
from svg import (SQUEEZED, button, circle, dark, doc, ellipse, light, line, linear, mix, path,
                 polygon, rect, shadowed, text)

W = P.WHITE
CALM = mix(P.INK, P.PURPLE, 0.35)      # the grown-ups' colour: quiet, not a child's toy
VOICE = mix(P.CORAL, P.PURPLE, 0.5)        # the voice switch: berry, apart from the others
BOARD_W, BOARD_H = 660, 600
CELL_W, CELL_H = 84, 104
CONTROL = 112                          # file size of a round control (visual), 96 across


def control(colour, icon, size=CONTROL):
    pad = 8
    d = size - 2 * pad
    c = size / 2
    return doc(size, size + 6, button(c, c, d, colour, icon(c, d / 2)), stretch=SQUEEZED)


def icon_grownups(c, r):
    """A grown-up and a child side by side."""
    out = circle(c - r * 0.2, c - r * 0.38, r * 0.17, W)
    out += path(f"M{c - r * 0.5:.1f},{c + r * 0.45:.1f} v{-r * 0.25:.1f} a{r * 0.3:.1f},{r * 0.3:.1f} 0 0 1 {r * 0.6:.1f},0 v{r * 0.25:.1f} z", W)
    out += circle(c + r * 0.3, c - r * 0.08, r * 0.13, W)
    out += path(f"M{c + r * 0.08:.1f},{c + r * 0.45:.1f} v{-r * 0.14:.1f} a{r * 0.22:.1f},{r * 0.22:.1f} 0 0 1 {r * 0.44:.1f},0 v{r * 0.14:.1f} z", W)
    return out


def icon_note(c, r, on):
    sw = r * 0.1
    out = rect(c - r * 0.3, c - r * 0.38, r * 0.09, r * 0.62, W)
    out += rect(c + r * 0.2, c - r * 0.46, r * 0.09, r * 0.62, W)
    out += polygon([(c - r * 0.3, c - r * 0.38), (c + r * 0.29, c - r * 0.46), (c + r * 0.29, c - r * 0.3),
                    (c - r * 0.3, c - r * 0.22)], W)
    out += circle(c - r * 0.4, c + r * 0.26, r * 0.16, W) + circle(c + r * 0.1, c + r * 0.18, r * 0.16, W)
    if not on:
        out += line(c - r * 0.55, c + r * 0.55, c + r * 0.55, c - r * 0.55, W, sw * 1.6)
    return out


def icon_bell(c, r, on):
    """Sound effects: a little bell, struck through when off."""
    out = path(f"M{c - r * 0.42:.1f},{c + r * 0.22:.1f} q{r * 0.1:.1f},{-r * 0.1:.1f} {r * 0.1:.1f},{-r * 0.35:.1f} "
               f"a{r * 0.32:.1f},{r * 0.32:.1f} 0 0 1 {r * 0.64:.1f},0 q0,{r * 0.25:.1f} {r * 0.1:.1f},{r * 0.35:.1f} z", W)
    out += circle(c, c + r * 0.33, r * 0.11, W) + circle(c, c - r * 0.5, r * 0.07, W)
    if on:
        for s in (-1, 1):
            out += path(f"M{c + s * r * 0.55:.1f},{c - r * 0.3:.1f} q{s * r * 0.12:.1f},{r * 0.2:.1f} 0,{r * 0.4:.1f}",
                        "none", stroke=W, stroke_width=r * 0.08, stroke_linecap="round")
    else:
        out += line(c - r * 0.55, c + r * 0.55, c + r * 0.55, c - r * 0.55, W, r * 0.16)
    return out


def icon_voice(c, r, on):
    """The voice: a speech bubble saying "Aa", struck through when off."""
    w, h = r * 1.1, r * 0.8
    x0, y0 = c - w / 2, c - h / 2 - r * 0.1
    out = rect(x0, y0, w, h, W, rx=r * 0.22)
    out += polygon([(c - r * 0.25, y0 + h - 1), (c - r * 0.38, y0 + h + r * 0.3),
                    (c + r * 0.02, y0 + h - 1)], W)
    ink = mix(VOICE, P.INK, 0.3)
    out += text(c, y0 + h * 0.74, "Aa", r * 0.56, ink)
    if not on:
        out += line(c - r * 0.6, c + r * 0.55, c + r * 0.6, c - r * 0.6, P.INK, r * 0.22)
        out += line(c - r * 0.6, c + r * 0.55, c + r * 0.6, c - r * 0.6, W, r * 0.1)
    return out


def icon_printer(c, r, pages):
    out = ""
    for k in range(pages - 1, -1, -1):   # paper sheets behind each other
        dx = k * r * 0.1
        out += rect(c - r * 0.28 + dx, c - r * 0.55 - dx, r * 0.56, r * 0.42, W,
                    stroke=dark(P.TEAL, 0.3) if k else None, stroke_width=r * 0.03 if k else None)
    out += rect(c - r * 0.55, c - r * 0.18, r * 1.1, r * 0.5, W, rx=r * 0.12)
    out += rect(c - r * 0.3, c + r * 0.18, r * 0.6, r * 0.38, W, stroke=dark(P.TEAL, 0.3),
                stroke_width=r * 0.04)
    out += line(c - r * 0.18, c + r * 0.3, c + r * 0.18, c + r * 0.3, dark(P.TEAL, 0.3), r * 0.05)
    out += line(c - r * 0.18, c + r * 0.42, c + r * 0.1, c + r * 0.42, dark(P.TEAL, 0.3), r * 0.05)
    out += circle(c + r * 0.38, c - r * 0.02, r * 0.06, P.GRASS)
    return out


def icon_paper(c, r):
    """A sheet with a folded corner; the game writes A4 or Letter over it."""
    return path(f"M{c - r * 0.38:.1f},{c - r * 0.55:.1f} h{r * 0.5:.1f} l{r * 0.26:.1f},{r * 0.26:.1f} "
                f"v{r * 0.84:.1f} h{-r * 0.76:.1f} z", W, opacity="0.35")


def icon_reset(c, r):
    rr = r * 0.4
    a0, a1 = math.radians(-60), math.radians(240)
    x0, y0 = c + rr * math.cos(a0), c + rr * math.sin(a0)
    x1, y1 = c + rr * math.cos(a1), c + rr * math.sin(a1)
    out = path(f"M{x0:.1f},{y0:.1f} A{rr:.1f},{rr:.1f} 0 1 1 {x1:.1f},{y1:.1f}", "none", stroke=W,
               stroke_width=r * 0.16, stroke_linecap="round")
    out += polygon([(x0 + r * 0.2, y0 - r * 0.12), (x0 - r * 0.16, y0 - r * 0.2), (x0 + r * 0.02, y0 + r * 0.16)], W)
    return out


LANGUAGE_W, LANGUAGE_H = 250, 76     # the language switch's pill (visual)


def language_pill():
    """The language switch: a pill in the buttons' style with a globe at its
    left; the game writes the played language's name over the rest."""
    w, h, pad = LANGUAGE_W, LANGUAGE_H, 6
    r = (h - 2 * pad) / 2
    body = rect(pad, pad, w - 2 * pad, h - 2 * pad, W, rx=r)
    body += rect(pad + 4, pad + 6, w - 2 * pad - 8, h - 2 * pad - 8, dark(P.TEAL, 0.22), rx=r - 4)
    body += rect(pad + 4, pad + 4, w - 2 * pad - 8, h - 2 * pad - 10, P.TEAL, rx=r - 4)
    c, gr = pad + r + 2, r * 0.62
    globe = circle(c, h / 2 - 1, gr, "none", stroke=W, stroke_width=3)
    globe += ellipse(c, h / 2 - 1, gr * 0.45, gr, "none", stroke=W, stroke_width=2.5)
    globe += line(c - gr, h / 2 - 1, c + gr, h / 2 - 1, W, 2.5)
    for dy in (-0.55, 0.55):
        half = gr * math.sqrt(1 - dy * dy)
        globe += line(c - half, h / 2 - 1 + dy * gr, c + half, h / 2 - 1 + dy * gr, W, 2)
    return doc(w, h, shadowed(body) + globe, stretch=SQUEEZED)


# Across, on screen: the round control's rim, so that the ring, which grows
# over the control while it is held, ends on the rim and never on the caption.
HOLD_RING = 100


def hold_ring():
    """Grows over the reset control while it is held: a sun ring with a faint
    veil inside, so the icon stays in view."""
    s = HOLD_RING
    body = circle(s / 2, s / 2, s / 2 - 5, "none", stroke=P.SUN, stroke_width=8)
    body += circle(s / 2, s / 2, s / 2 - 5, "none", stroke=P.LETTER_OUTLINE, stroke_width=2)
    body += circle(s / 2, s / 2, s / 2 - 9, light(P.SUN, 0.6), opacity="0.35")
    return doc(s, s, body, stretch=SQUEEZED)


def icon_undo(c, r):
    """A curved arrow turning back to the left."""
    rr = r * 0.42
    a0, a1 = math.radians(200), math.radians(-20)
    x0, y0 = c + rr * math.cos(a0), c + rr * math.sin(a0)
    x1, y1 = c + rr * math.cos(a1), c + rr * math.sin(a1)
    out = path(f"M{x1:.1f},{y1 + r * 0.35:.1f} L{x1:.1f},{y1:.1f} A{rr:.1f},{rr:.1f} 0 0 0 {x0:.1f},{y0:.1f}",
               "none", stroke=W, stroke_width=r * 0.16, stroke_linecap="round", stroke_linejoin="round")
    out += polygon([(x0 - r * 0.24, y0 - r * 0.02), (x0 + r * 0.2, y0 - r * 0.12), (x0 + r * 0.02, y0 + r * 0.3)], W)
    return out


def icon_certificate(c, r):
    """A rosette with two ribbons: the certificate."""
    out = polygon([(c - r * 0.3, c + r * 0.1), (c - r * 0.42, c + r * 0.62), (c - r * 0.2, c + r * 0.5),
                   (c - r * 0.08, c + r * 0.7), (c + r * 0.02, c + r * 0.18)], light(P.SUN, 0.5))
    out += polygon([(c + r * 0.3, c + r * 0.1), (c + r * 0.42, c + r * 0.62), (c + r * 0.2, c + r * 0.5),
                    (c + r * 0.08, c + r * 0.7), (c - r * 0.02, c + r * 0.18)], light(P.SUN, 0.5))
    points = []
    for k in range(24):
        rad = r * (0.52 if k % 2 == 0 else 0.42)
        a = math.radians(k * 15)
        points.append((c + rad * math.cos(a), c - r * 0.12 + rad * math.sin(a)))
    out += polygon(points, P.SUN)
    out += circle(c, c - r * 0.12, r * 0.3, W)
    star = []
    for k in range(10):
        rad = r * (0.22 if k % 2 == 0 else 0.09)
        a = math.radians(-90 + k * 36)
        star.append((c + rad * math.cos(a), c - r * 0.12 + rad * math.sin(a)))
    out += polygon(star, P.CORAL)
    return out


def panel():
    """A letter's history: a white card over the board."""
    w, h = 600, 330
    b = rect(6, 6, w - 12, h - 12, W, rx=28, stroke=mix(W, P.INK, 0.25), stroke_width=3)
    return doc(w, h, shadowed(b), stretch=SQUEEZED, shadow=(6, 6))


def home_hold_ring():
    """Fills round the home screen's grown-ups button while it is held."""
    s = 128
    body = circle(s / 2, s / 2, s / 2 - 7, "none", stroke=P.SUN, stroke_width=10)
    return doc(s, s, body, stretch=SQUEEZED)


def corner_bg():
    defs = linear("wall", [(0, light(P.SKY_TOP, 0.45)), (1, P.SKY_BOTTOM)])
    b = rect(0, 0, 1024, 768, "url(#wall)")
    for x in range(0, 1024, 64):
        b += rect(x, 0, 28, 690, W, opacity="0.16")
    b += rect(0, 690, 1024, 78, mix(P.GRASS, P.INK, 0.1))
    b += rect(0, 684, 1024, 12, dark(P.GRASS, 0.2))
    return doc(1024, 768, b, defs=defs)


def board():
    w, h = BOARD_W, BOARD_H
    b = rect(6, 6, w - 12, h - 12, mix(P.ORANGE, P.INK, 0.3), rx=34)
    b += rect(20, 20, w - 40, h - 40, light(P.SUN, 0.82), rx=24)
    return doc(w, h, shadowed(b), stretch=SQUEEZED, shadow=(6, 6))


# The shelf's width on screen: from the board's right edge to 8 units short
# of the screen's right edge, centred at x = 859.
SHELF_W = 314


def shelf():
    w, h = SHELF_W, 600
    b = rect(6, 6, w - 12, h - 12, W, rx=34)
    return doc(w, h, shadowed(b), stretch=SQUEEZED, shadow=(6, 6))


def cell(open_):
    w, h = CELL_W, CELL_H
    fill = W if open_ else mix(W, P.INK, 0.12)
    b = rect(3, 3, w - 6, h - 6, fill, rx=16, stroke=mix(W, P.INK, 0.25), stroke_width=2)
    if not open_:   # a small padlock in the top corner
        x, y = w - 20, 16
        b += path(f"M{x - 6},{y + 2} v-4 a6,6 0 0 1 12,0 v4", "none", stroke=mix(P.INK, W, 0.3), stroke_width=3)
        b += rect(x - 9, y + 1, 18, 13, mix(P.INK, W, 0.3), rx=3)
    return doc(w, h, b, stretch=SQUEEZED)


def cell_chosen():
    w, h = CELL_W + 16, CELL_H + 16
    b = rect(5, 5, w - 10, h - 10, "none", rx=22, stroke=P.CORAL, stroke_width=7)
    return doc(w, h, b, stretch=SQUEEZED)


def mark(colour, done):
    s = 22
    if done:
        b = circle(s / 2, s / 2, s / 2 - 1, colour)
        b += path(f"M{s * 0.28:.1f},{s * 0.52:.1f} l{s * 0.16:.1f},{s * 0.16:.1f} l{s * 0.3:.1f},{-s * 0.32:.1f}",
                  "none", stroke=W, stroke_width=2.6, stroke_linecap="round", stroke_linejoin="round")
    else:
        b = circle(s / 2, s / 2, s / 2 - 2.5, W, stroke=mix(W, P.INK, 0.35), stroke_width=2.5)
    return doc(s, s, b, stretch=SQUEEZED)


def pictures(make):
    G = "parents_corner"
    out = [
        make("pc_bg.png", corner_bg(), G),
        make("pc_board.png", board(), G),
        make("pc_shelf.png", shelf(), G),
        make("pc_cell_open.png", cell(True), G),
        make("pc_cell_closed.png", cell(False), G),
        make("pc_cell_chosen.png", cell_chosen(), G),
        make("pc_mark_todo.png", mark(None, False), G),
        make("pc_music_on.png", control(P.TEAL, lambda c, r: icon_note(c, r, True)), G),
        make("pc_music_off.png", control(mix(P.TEAL, P.INK, 0.45), lambda c, r: icon_note(c, r, False)), G),
        make("pc_effects_on.png", control(P.ORANGE, lambda c, r: icon_bell(c, r, True)), G),
        make("pc_effects_off.png", control(mix(P.ORANGE, P.INK, 0.45), lambda c, r: icon_bell(c, r, False)), G),
        make("pc_voice_on.png", control(VOICE, lambda c, r: icon_voice(c, r, True)), G),
        make("pc_voice_off.png", control(mix(VOICE, P.INK, 0.45), lambda c, r: icon_voice(c, r, False)), G),
        make("pc_print_letter.png", control(P.GRASS, lambda c, r: icon_printer(c, r, 1)), G),
        make("pc_print_open.png", control(P.GRASS, lambda c, r: icon_printer(c, r, 3)), G),
        make("pc_paper.png", control(P.PURPLE, icon_paper), G),
        make("pc_language.png", language_pill(), G),
        make("pc_reset.png", control(P.CORAL, icon_reset), G),
        make("pc_hold_ring.png", hold_ring(), G),
        make("pc_undo.png", control(P.GRASS, icon_undo), G),
        make("pc_certificate.png", control(P.ORANGE, icon_certificate), G),
        make("pc_panel.png", panel(), G),
        make("hs_hold_ring.png", home_hold_ring(), "home"),
        make("hs_grownups.png", control(CALM, icon_grownups, size=106), "home"),
    ]
    out += [make(a.done_mark, mark(getattr(P, a.mark_colour), True), G) for a in activities.read()]
    return out
