"""One practice sheet page as SVG: the capital and small letter as the tracing
screen shows them (white shape, ink outline, grey guide dots, green start
markers), three lines to write on, and the letter's three picture words.

Units are tenths of a millimetre. The content is laid out in a box of
CONTENT_W x CONTENT_H centred on the page, so one layout serves A4 and US
Letter. The letter shapes are vector paths; the words are text in Andika,
which the PDF embeds.
"""

import os
import re
from xml.sax.saxutils import escape
from dataclasses import dataclass

from common import palette as P

import font
import objects
import raster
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
CARD_Y, CARD_H = 170, 1100
SCREEN_X0, SCREEN_X1, SCREEN_Y0, SCREEN_Y1 = 80, 970, 180, 640
CARD_COLOUR = P.SKY_BOTTOM     # the letters' white shapes stand out from it
ROWS_Y, ROW_H = 1330, 270
PICTURES_Y, PICTURE_SIZE = 2190, 230
LINE_GREY = "#9A9AAA"
MODEL_GREY = "#C9C9D3"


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


def form_group(letter, small, alpha):
    """One letter form in card coordinates: the tracing canvas placed where
    the screen draws it, with its shape, outline and guide."""
    char = font.letter_char(letter, small)
    lay = tracing.layout(letter, small)
    guide = tracing.centre_guide(char, lay, alpha)
    s = card_scale()
    cx, cy = tracing.SMALL_CENTRE if small else tracing.CAPITAL_CENTRE
    width = SCREEN_X1 - SCREEN_X0
    left = (CONTENT_W - width * s) / 2
    x0 = left + (cx - lay.width / 2 - SCREEN_X0) * s
    y0 = CARD_Y + 20 + (SCREEN_Y1 - (cy + lay.height / 2)) * s
    path, _ = font.glyph(char)
    # The outline is the stroke's outer half: the fill is painted over the
    # stroke, which also hides the lines where the font's contours overlap.
    outline = 2 * tracing.OUTLINE_WIDTH / lay.scale
    shape = (f'<path transform="{raster.glyph_transform(lay.origin_x, lay.baseline_y, lay.scale)}" '
             f'd="{path}" fill="{P.WHITE}" stroke="{P.INK}" stroke-width="{outline:.2f}" '
             f'stroke-linejoin="round" paint-order="stroke"/>')
    return (f'<g transform="translate({x0:.2f},{y0:.2f}) scale({s:.5f})">'
            f'{shape}{tracing.guide_body(guide)}</g>')


def writing_rows(letter):
    model = f"{font.letter_char(letter, False)}{font.letter_char(letter, True)}"
    out = ""
    for row in range(3):
        top = ROWS_Y + row * ROW_H
        mid, base = top + 95, top + 190
        out += (f'<line x1="0" y1="{top}" x2="{CONTENT_W}" y2="{top}" stroke="{LINE_GREY}" '
                f'stroke-width="4"/>')
        out += (f'<line x1="0" y1="{mid}" x2="{CONTENT_W}" y2="{mid}" stroke="{LINE_GREY}" '
                f'stroke-width="3" stroke-dasharray="24 18"/>')
        out += (f'<line x1="0" y1="{base}" x2="{CONTENT_W}" y2="{base}" stroke="{P.INK}" '
                f'stroke-width="6"/>')
        out += text(20, base, model, 250, MODEL_GREY, anchor="start", weight="normal")
    return out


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
        out += (f'<text x="{cx:.1f}" y="{CONTENT_H - 40}" font-family="Andika" font-weight="bold" '
                f'font-size="110" text-anchor="middle" fill="{P.INK}">'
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
    body += writing_rows(letter)
    body += picture_words(letter, pack)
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
