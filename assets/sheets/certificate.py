"""The certificate the grown-ups' corner offers once all 26 letters are
open: one page, a border of the 26 letters in their colours, a rosette, and
lines on which a grown-up writes the child's name and the day by hand (the
game never asks for or keeps a name). Units as in page.py."""

import math

from common import palette as P

import font
import page

BORDER = 120          # the letters' band round the page's content


def rosette(cx, cy, r):
    points = []
    for k in range(32):
        rad = r * (1 if k % 2 == 0 else 0.86)
        a = math.radians(k * 360 / 32)
        points.append(f"{cx + rad * math.cos(a):.1f},{cy + rad * math.sin(a):.1f}")
    star = []
    for k in range(10):
        rad = r * (0.5 if k % 2 == 0 else 0.21)
        a = math.radians(-90 + k * 36)
        star.append(f"{cx + rad * math.cos(a):.1f},{cy + rad * math.sin(a):.1f}")
    ribbons = ""
    for s in (-1, 1):
        ribbons += (f'<polygon points="{cx + s * r * 0.25:.1f},{cy + r * 0.5:.1f} '
                    f'{cx + s * r * 0.75:.1f},{cy + r * 1.7:.1f} {cx + s * r * 0.35:.1f},{cy + r * 1.45:.1f} '
                    f'{cx + s * r * 0.1:.1f},{cy + r * 1.8:.1f} {cx - s * r * 0.15:.1f},{cy + r * 0.6:.1f}" '
                    f'fill="{P.CORAL}"/>')
    return (ribbons + f'<polygon points="{" ".join(points)}" fill="{P.SUN}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7:.1f}" fill="{P.WHITE}"/>'
            f'<polygon points="{" ".join(star)}" fill="{P.ORANGE}"/>')


def letter_border():
    """The 26 capitals round the edge, clockwise from the top left."""
    w, h = page.CONTENT_W, page.CONTENT_H
    top, side = 8, 5                   # letters along the top and bottom, and down each side
    places = []
    for k in range(top):
        places.append((BORDER / 2 + k * (w - BORDER) / (top - 1), BORDER / 2))
    for k in range(1, side + 1):
        places.append((w - BORDER / 2, BORDER / 2 + k * (h - BORDER) / (side + 1)))
    for k in range(top):
        places.append((w - BORDER / 2 - k * (w - BORDER) / (top - 1), h - BORDER / 2))
    for k in range(1, side + 1):
        places.append((BORDER / 2, h - BORDER / 2 - k * (h - BORDER) / (side + 1)))
    out = ""
    for letter, (x, y) in enumerate(places, start=1):
        out += page.text(x, y + 38, font.letter_char(letter, False), 120, P.letter_colour(letter))
    return out


def writing_line(y, label):
    x0, x1 = 260, page.CONTENT_W - 260
    return (page.text(x0, y - 30, label, 60, page.LINE_GREY, anchor="start", weight="normal")
            + f'<line x1="{x0 + 240}" y1="{y}" x2="{x1}" y2="{y}" stroke="{P.INK}" '
            f'stroke-width="5" stroke-dasharray="2 0"/>')


def certificate_svg(paper):
    w, h = page.CONTENT_W, page.CONTENT_H
    body = letter_border()
    body += (f'<rect x="{BORDER}" y="{BORDER}" width="{w - 2 * BORDER}" height="{h - 2 * BORDER}" '
             f'rx="60" fill="{page.CARD_COLOUR}"/>')
    body += page.text(w / 2, 520, "Well done!", 190, P.ORANGE)
    body += page.text(w / 2, 700, "This certificate is for", 80, P.INK, weight="normal")
    body += writing_line(960, "name")
    body += page.text(w / 2, 1160, "who has opened every letter", 80, P.INK, weight="normal")
    body += page.text(w / 2, 1270, "from A to Z", 80, P.INK, weight="normal")
    body += rosette(w / 2, 1600, 230)
    body += writing_line(2200, "date")
    body += page.text(w / 2, 2340, "Brightpath", 56, page.LINE_GREY, weight="normal")
    return page.on_paper(paper, body)


def certificate_name(paper):
    return f"sheets/certificate_{paper.name}.pdf"
