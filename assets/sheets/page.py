"""One practice sheet page as SVG: the capital and small letter as the tracing
screen shows them (white shape, ink outline, grey guide dots, numbered green
start dots with arrows in stroke order), a writing row for each form (the
letter solid, then dotted, then in fainter dots, then room to write), and
the letter's three pictures with their words.

Units are tenths of a millimetre. The content is laid out in a box of
CONTENT_W x CONTENT_H centred on the page, so one layout serves A4 and US
Letter. The letter shapes are vector paths; the words are text in Andika,
which the PDF embeds.
"""

import math
import os
import re
from xml.sax.saxutils import escape
from dataclasses import dataclass

from common import palette as P

import font
import objects
import raster
import strokes
import tracing

CONTENT_W, CONTENT_H = 1800, 2560


@dataclass(frozen=True)
class Paper:
    name: str        # in file names
    width: int       # tenths of a millimetre
    height: int


PAPERS = [Paper("a4", 2100, 2970), Paper("us_letter", 2159, 2794)]

# The letter card: the tracing screen's design area x 80..970, y 180..640
# (y up), scaled uniformly into the card, so both forms keep the places and
# proportions they have on the screen.
CARD_Y, CARD_H = 170, 760
SCREEN_X0, SCREEN_X1, SCREEN_Y0, SCREEN_Y1 = 80, 970, 180, 640
CARD_COLOUR = P.SKY_BOTTOM     # the letters' white shapes stand out from it
# Numbered start dots: 6.4 mm across, the stroke's number in white, and an
# arrow beside them along the stroke's first direction.
START_RADIUS, START_RIM, ARROW_COLOUR = 32, 4, P.CORAL
# The writing rows: 32 mm from the top line to the baseline, room below for
# descenders; the model letters drawn along the tracing screen's strokes.
ROW_TOPS, ROW_HEIGHT = (1000, 1480), 320
MIN_ROW_HEIGHT_MM = 30
ROW_PEN = 34                   # the model letters' line, 3.4 mm
ROW_DOT_GAP = 44
ROW_DOTS = "#8A8A9C"           # dotted, then fainter dotted
ROW_FAINT = "#CACAD6"
PICTURES_Y, PICTURE_SIZE = 2030, 330
LINE_GREY = "#9A9AAA"


def sheet_name(letter, paper):
    """The asset file of one letter's sheet, e.g. sheets/practice_1_a4.pdf."""
    return f"sheets/practice_{letter}_{paper.name}.pdf"


def alphabet_name(paper):
    return f"sheets/practice_alphabet_{paper.name}.pdf"


def text(x, y, s, size, fill, anchor="middle", weight="bold"):
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="Andika" font-weight="{weight}" '
            f'font-size="{size}" text-anchor="{anchor}" fill="{fill}">{s}</text>')


def card_scale():
    return min((CONTENT_W - 40) / (SCREEN_X1 - SCREEN_X0), (CARD_H - 40) / (SCREEN_Y1 - SCREEN_Y0))


def card_placement(letter, small, lay):
    """The scale and top-left corner of a form's tracing canvas on the card."""
    s = card_scale()
    cx, cy = tracing.SMALL_CENTRE if small else tracing.CAPITAL_CENTRE
    width = SCREEN_X1 - SCREEN_X0
    left = (CONTENT_W - width * s) / 2
    x0 = left + (cx - lay.width / 2 - SCREEN_X0) * s
    y0 = CARD_Y + 20 + (SCREEN_Y1 - (cy + lay.height / 2)) * s
    return s, x0, y0


def form_group(letter, small, alpha):
    """One letter form in card coordinates: the tracing canvas placed where
    the screen draws it, with its shape, outline and guide dots (the start
    dots are drawn larger over it, start_dots)."""
    char = font.letter_char(letter, small)
    lay = tracing.layout(letter, small)
    guide = tracing.centre_guide(char, lay, alpha)
    guide = tracing.Guide(guide.dots, [])
    s, x0, y0 = card_placement(letter, small, lay)
    path, _ = font.glyph(char)
    # The outline is the stroke's outer half: the fill is painted over the
    # stroke, which also hides the lines where the font's contours overlap.
    outline = 2 * tracing.OUTLINE_WIDTH / lay.scale
    shape = (f'<path transform="{raster.glyph_transform(lay.origin_x, lay.baseline_y, lay.scale)}" '
             f'd="{path}" fill="{P.WHITE}" stroke="{P.INK}" stroke-width="{outline:.2f}" '
             f'stroke-linejoin="round" paint-order="stroke"/>')
    return (f'<g transform="translate({x0:.2f},{y0:.2f}) scale({s:.5f})">'
            f'{shape}{tracing.guide_body(guide)}</g>')


def depth(alpha, cx, cy):
    """How far canvas point (cx, cy) lies inside the shape, in canvas units."""
    from scipy import ndimage

    key = id(alpha)
    if key not in _DEPTHS:
        _DEPTHS[key] = ndimage.distance_transform_edt(alpha > 0.5)
    field = _DEPTHS[key]
    row, col = int(round(cy)), int(round(cx))
    if not (0 <= row < field.shape[0] and 0 <= col < field.shape[1]):
        return 0.0
    return float(field[row, col])


_DEPTHS = {}


def stroke_path(char, lay, index):
    """Stroke `index` of `char` as canvas points every 2 units (a lone dot,
    the tittle of i and j, is one point)."""
    _, (x0, y0, x1, y1) = font.glyph(char)
    all_strokes = strokes.strokes_for(char)
    if index >= len(all_strokes):
        return [(0.0, 0.0)]
    pts = [(lay.origin_x + (x0 + fx * (x1 - x0)) * lay.scale,
            lay.baseline_y - (y0 + fy * (y1 - y0)) * lay.scale)
           for fx, fy in strokes.expand(all_strokes[index])]
    out = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        steps = max(1, int(math.dist(a, b) / 2))
        out += [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps)
                for k in range(1, steps + 1)]
    return out


def start_dots(letter, small, alpha):
    """The numbered start dots and their arrows, in page content units."""
    char = font.letter_char(letter, small)
    lay = tracing.layout(letter, small)
    guide = tracing.centre_guide(char, lay, alpha)
    s, x0, y0 = card_placement(letter, small, lay)
    centre = (x0 + lay.width * s / 2, y0 + (lay.baseline_y - lay.height * 0.3) * s)
    out, placed = "", []
    for number, ((mx, my), (dx, dy)) in enumerate(guide.markers, start=1):
        x, y = x0 + mx * s, y0 + my * s
        norm = math.hypot(dx, dy) or 1.0
        ux, uy = dx / norm, dy / norm
        # A start dot moves on along its stroke until it lies inside the
        # shape (the narrow top of A) and apart from the dots before it
        # (strokes that start together, the top of B); it stays put when no
        # place along the first half of the stroke is better.
        path = stroke_path(char, lay, number - 1)
        start = min(range(len(path)), key=lambda i: math.dist(path[i], (mx, my)))
        for cx, cy in path[start:start + max(1, len(path) // 2)]:
            px, py = x0 + cx * s, y0 + cy * s
            if depth(alpha, cx, cy) * s >= START_RADIUS * 0.8 and \
                    all(math.dist((px, py), q) >= 2 * START_RADIUS + 6 for q in placed):
                x, y = px, py
                break
        placed.append((x, y))
        # The arrow runs beside the start, on the side away from the letter's
        # middle.
        px, py = uy, -ux
        if (x + px - centre[0]) ** 2 + (y + py - centre[1]) ** 2 < \
                (x - px - centre[0]) ** 2 + (y - py - centre[1]) ** 2:
            px, py = -px, -py
        side = START_RADIUS + 26
        ax, ay = x + px * side, y + py * side
        length = 120
        tip = (ax + ux * length, ay + uy * length)
        head = [(tip[0] + ux * 6, tip[1] + uy * 6),
                (tip[0] - ux * 34 - uy * 22, tip[1] - uy * 34 + ux * 22),
                (tip[0] - ux * 34 + uy * 22, tip[1] - uy * 34 - ux * 22)]
        out += (f'<line x1="{ax:.1f}" y1="{ay:.1f}" x2="{tip[0] - ux * 20:.1f}" '
                f'y2="{tip[1] - uy * 20:.1f}" stroke="{ARROW_COLOUR}" stroke-width="12" '
                f'stroke-linecap="round"/>')
        out += (f'<polygon points="{" ".join(f"{px:.1f},{py:.1f}" for px, py in head)}" '
                f'fill="{ARROW_COLOUR}"/>')
        out += (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{START_RADIUS - START_RIM / 2}" '
                f'fill="{P.GRASS}" stroke="{tracing.MARKER_RIM}" stroke-width="{START_RIM}"/>')
        out += text(x, y + 15, str(number), 44, P.WHITE)
    return out


def row_strokes(char, left, baseline, height):
    """The strokes of `char` as polylines on a row whose capitals are
    `height` tall; returns (polylines, width)."""
    _, (x0, y0, x1, y1) = font.glyph(char)
    k = height / tracing._capital_top()
    lines = []
    for stroke in strokes.strokes_for(char):
        pts = [(left + fx * (x1 - x0) * k, baseline - (y0 + fy * (y1 - y0)) * k)
               for fx, fy in strokes.expand(stroke)]
        lines.append(pts)
    return lines, (x1 - x0) * k


def row_letter(lines, colour, dotted):
    out = ""
    for pts in lines:
        if len(pts) == 1:
            x, y = pts[0]
            out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{ROW_PEN * 0.6:.1f}" fill="{colour}"/>'
            continue
        d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
        dash = f' stroke-dasharray="0 {ROW_DOT_GAP}"' if dotted else ""
        width = ROW_PEN * (0.7 if dotted else 1)
        out += (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:.0f}" '
                f'stroke-linecap="round" stroke-linejoin="round"{dash}/>')
    return out


def writing_rows(letter):
    """Two rows, capital then small: the letter solid, twice dotted, twice in
    fainter dots, then empty room to write."""
    out = ""
    for top, small in zip(ROW_TOPS, (False, True)):
        base = top + ROW_HEIGHT
        mid = base - (base - top) * (font.glyph("x")[1][3] / tracing._capital_top())
        out += (f'<line x1="0" y1="{top}" x2="{CONTENT_W}" y2="{top}" stroke="{LINE_GREY}" '
                f'stroke-width="5"/>')
        out += (f'<line x1="0" y1="{mid:.0f}" x2="{CONTENT_W}" y2="{mid:.0f}" stroke="{LINE_GREY}" '
                f'stroke-width="3" stroke-dasharray="24 18"/>')
        out += (f'<line x1="0" y1="{base}" x2="{CONTENT_W}" y2="{base}" stroke="{P.INK}" '
                f'stroke-width="7"/>')
        char = font.letter_char(letter, small)
        _, width = row_strokes(char, 0, base, ROW_HEIGHT)
        step = width + 90
        fits = max(3, min(5, int((CONTENT_W * 0.8 - 50 - width) // step) + 1))
        kinds = {3: "sdf", 4: "sdff", 5: "sddff"}[fits]
        look = {"s": (P.INK, False), "d": (ROW_DOTS, True), "f": (ROW_FAINT, True)}
        for k, kind in enumerate(kinds):
            lines, _ = row_strokes(char, 50 + k * step, base, ROW_HEIGHT)
            out += row_letter(lines, *look[kind])
    return out


def row_height_mm():
    return ROW_HEIGHT / 10


_ID = re.compile(r'\bid="([^"]+)"')


def inline_picture(svg_path, x, y, size, prefix):
    """The picture's SVG nested at (x, y), its ids kept apart from the others'."""
    with open(svg_path, encoding="utf-8") as f:
        source = f.read()
    root = re.search(r"<svg\b([^>]*)>(.*)</svg>", source, re.S)
    if not root:
        raise ValueError(f"{svg_path}: no svg element")
    view = re.search(r'viewBox="([^"]+)"', root.group(1))
    body = root.group(2)
    for name in set(_ID.findall(body)):
        body = re.sub(rf'(id="|url\(#|href="#){re.escape(name)}\b', rf"\g<1>{prefix}{name}", body)
    return (f'<svg x="{x:.1f}" y="{y:.1f}" width="{size}" height="{size}" '
            f'viewBox="{view.group(1) if view else "0 0 36 36"}">{body}</svg>')


def picture_words(letter, pack):
    words = [(number, word, source) for l, number, word, source in objects.read_words(pack)
             if l == letter]
    out = ""
    cell = CONTENT_W / 3
    for i, (number, word, source) in enumerate(sorted(words)):
        cx = cell * (i + 0.5)
        out += inline_picture(objects.source_svg(source), cx - PICTURE_SIZE / 2, PICTURES_Y,
                              PICTURE_SIZE, f"w{number}_")
        first, rest = escape(word[0]), escape(word[1:])
        # A long word ("question mark") shrinks to keep to its third.
        size = min(120, int((cell - 60) / (0.56 * len(word))))
        out += (f'<text x="{cx:.1f}" y="{CONTENT_H - 40}" font-family="Andika" font-weight="bold" '
                f'font-size="{size}" text-anchor="middle" fill="{P.INK}">'
                f'<tspan fill="{P.letter_colour(letter)}">{first}</tspan>{rest}</text>')
    return out


def page_svg(letter, paper, alphas, pack):
    """The whole page; `alphas` holds the capital's and the small letter's
    rendered white shapes (0..1 arrays), as the tracing pictures are built."""
    capital, small = font.letter_char(letter, False), font.letter_char(letter, True)
    colour = P.letter_colour(letter)
    body = text(0, 120, f"{capital} {small}", 150, colour, anchor="start")
    body += text(CONTENT_W, 110, escape(pack.texts["sheet.title"]), 56, LINE_GREY, anchor="end",
                 weight="normal")
    body += (f'<rect x="0" y="{CARD_Y}" width="{CONTENT_W}" height="{CARD_H}" rx="60" '
             f'fill="{CARD_COLOUR}"/>')
    body += form_group(letter, False, alphas[0]) + form_group(letter, True, alphas[1])
    body += start_dots(letter, False, alphas[0]) + start_dots(letter, True, alphas[1])
    body += writing_rows(letter)
    body += picture_words(letter, pack)
    return on_paper(paper, body)


def on_paper(paper, body):
    """A page of `paper` with the content box `body` centred on it."""
    dx, dy = (paper.width - CONTENT_W) / 2, (paper.height - CONTENT_H) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'width="{paper.width / 10}mm" height="{paper.height / 10}mm" '
            f'viewBox="0 0 {paper.width} {paper.height}">'
            f'<rect width="{paper.width}" height="{paper.height}" fill="{P.WHITE}"/>'
            f'<g transform="translate({dx:.1f},{dy:.1f})">{body}</g></svg>')


def white_alpha(out_dir, letter, small):
    """The built white shape of a form (the letter stage's picture)."""
    import numpy as np
    from PIL import Image

    form = "small" if small else "capital"
    image = Image.open(os.path.join(out_dir, f"p1_{form}_white_{letter}.png")).convert("RGBA")
    return np.asarray(image, dtype=np.float32)[:, :, 3] / 255.0
