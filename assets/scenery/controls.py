"""Round controls shared by several screens: home, menu, next, play, sound,
more games and cancel. Every control is shown under a 0.8 horizontal squeeze
somewhere, so all are stored stretched (see svg.SQUEEZED)."""

from common import palette as P
from svg import SQUEEZED, button, circle, doc, line, mix, path, polygon, rect

W = P.WHITE


def icon_play(c, r):
    return polygon([(c - r * 0.28, c - r * 0.42), (c + r * 0.45, c), (c - r * 0.28, c + r * 0.42)], W,
                   stroke=W, stroke_width=r * 0.16, stroke_linejoin="round")


def icon_next(c, r):
    s = r * 0.13
    body = line(c - r * 0.4, c, c + r * 0.3, c, W, s * 1.5)
    body += path(f"M{c + r * 0.02:.1f},{c - r * 0.34:.1f} L{c + r * 0.38:.1f},{c:.1f} L{c + r * 0.02:.1f},{c + r * 0.34:.1f}",
                 "none", stroke=W, stroke_width=s * 1.5, stroke_linecap="round", stroke_linejoin="round")
    return body


def icon_house(c, r):
    s = r
    roof = polygon([(c - s * 0.5, c - s * 0.02), (c, c - s * 0.46), (c + s * 0.5, c - s * 0.02)], W,
                   stroke=W, stroke_width=s * 0.12, stroke_linejoin="round")
    body = rect(c - s * 0.34, c - s * 0.1, s * 0.68, s * 0.52, W, rx=s * 0.06)
    door = rect(c - s * 0.1, c + s * 0.12, s * 0.2, s * 0.3, P.ORANGE, rx=s * 0.05)
    return roof + body + door


def icon_menu(c, r, colour):
    out = ""
    q = r * 0.2
    for dx in (-1, 1):
        for dy in (-1, 1):
            out += rect(c + dx * r * 0.24 - q, c + dy * r * 0.24 - q, 2 * q, 2 * q, W, rx=q * 0.35)
    return out


def icon_gamepad(c, r, colour):
    out = rect(c - r * 0.55, c - r * 0.27, r * 1.1, r * 0.6, W, rx=r * 0.28)
    out += rect(c - r * 0.4, c - r * 0.06, r * 0.26, r * 0.08, colour, rx=r * 0.03)
    out += rect(c - r * 0.31, c - r * 0.15, r * 0.08, r * 0.26, colour, rx=r * 0.03)
    out += circle(c + r * 0.22, c - r * 0.06, r * 0.07, P.CORAL)
    out += circle(c + r * 0.34, c + r * 0.06, r * 0.07, P.SUN)
    return out


def icon_speaker(c, r, on):
    body = polygon([(c - r * 0.45, c - r * 0.15), (c - r * 0.25, c - r * 0.15), (c - r * 0.02, c - r * 0.38),
                    (c - r * 0.02, c + r * 0.38), (c - r * 0.25, c + r * 0.15), (c - r * 0.45, c + r * 0.15)],
                   W, stroke=W, stroke_width=r * 0.08, stroke_linejoin="round")
    sw = r * 0.09
    if on:
        for k, rr in enumerate((0.22, 0.4)):
            body += path(f"M{c + r * 0.1:.1f},{c - r * rr:.1f} a{r * rr:.1f},{r * rr:.1f} 0 0 1 0,{2 * r * rr:.1f}",
                         "none", stroke=W, stroke_width=sw, stroke_linecap="round",
                         transform=f"translate({r * 0.06 * k:.1f},0)")
    else:
        x0, x1 = c + r * 0.14, c + r * 0.48
        body += line(x0, c - r * 0.17, x1, c + r * 0.17, W, sw * 1.2)
        body += line(x0, c + r * 0.17, x1, c - r * 0.17, W, sw * 1.2)
    return body


def icon_cross(c, r):
    k = r * 0.3
    return line(c - k, c - k, c + k, c + k, W, r * 0.2) + line(c - k, c + k, c + k, c - k, W, r * 0.2)


def control(size, colour, icon):
    pad = 8
    d = size - 2 * pad
    c = size / 2
    return doc(size, size + 6, button(c, c, d, colour, icon(c, d / 2)), stretch=SQUEEZED)


def pictures(make):
    G = "controls"
    return [
        make("common_menu.png", control(116, P.ORANGE, lambda c, r: icon_menu(c, r, P.ORANGE)), G),
        make("common_next.png", control(116, P.GRASS, icon_next), G),
        make("common_home.png", control(116, P.ORANGE, icon_house), G),
        make("hs_play.png", control(220, P.CORAL, icon_play), "home"),
        make("hs_moregames.png", control(136, P.PURPLE, lambda c, r: icon_gamepad(c, r, P.PURPLE)), "home"),
        make("hs_soundOn.png", control(136, P.TEAL, lambda c, r: icon_speaker(c, r, True)), "home"),
        make("hs_soundOff.png", control(136, mix(P.TEAL, P.INK, 0.45),
                                        lambda c, r: icon_speaker(c, r, False)), "home"),
        make("parentalcontrol_Cancel.png", control(110, P.CORAL, icon_cross), "gate"),
    ]
