"""Letter pictures in the game's letter style (Andika Bold in the letter's
colour, a white rim and a soft shadow): picker tiles, the picture-words badge,
the guess-the-object letter and the find-the-letter drag letters and targets."""

from common.palette import INK, WHITE, letter_colour

import font
import raster

SHADOW_FILTER = ('<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
                 '<feGaussianBlur stdDeviation="{blur}"/></filter>')


def tint(colour: str, amount: float) -> str:
    """`colour` mixed towards white by `amount` (0..1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c + (255 - c) * amount) for c in (r, g, b)]
    return "#" + "".join(f"{c:02X}" for c in mix)


def _run(text):
    """Glyph paths of `text` laid out with the font's advances, and the ink box."""
    items, x, box = [], 0.0, None
    for ch in text:
        path, (x0, y0, x1, y1) = font.glyph(ch)
        items.append((path, x))
        b = (x + x0, y0, x + x1, y1)
        box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                     max(box[2], b[2]), max(box[3], b[3]))
        x += font.advance(ch) + 40
    return items, box


def letter_group(text, cx, cy, max_w, max_h, fill, rim, shadow=3.0, scale=None,
                 rim_colour=WHITE):
    """SVG body drawing `text` centred on (cx, cy) inside max_w x max_h.

    With `scale` given (canvas units per font unit) the text keeps it unless it
    would not fit. Returns (body, scale used)."""
    items, (x0, y0, x1, y1) = _run(text)
    fit = min(max_w / (x1 - x0), max_h / (y1 - y0))
    s = min(scale, fit) if scale else fit
    ox = cx - (x0 + x1) / 2 * s
    oy = cy + (y0 + y1) / 2 * s
    paths = "".join(f'<path transform="translate({dx},0)" d="{p}"/>' for p, dx in items)
    t = raster.glyph_transform(ox, oy, s)
    layers = []
    if shadow:
        layers.append(f'<g transform="translate(0,{shadow:.1f})" filter="url(#soft)" opacity="0.35">'
                      f'<g transform="{t}" fill="{INK}" stroke="{INK}" '
                      f'stroke-width="{2 * rim / s:.1f}" stroke-linejoin="round">{paths}</g></g>')
    if rim:
        layers.append(f'<g transform="{t}" fill="{rim_colour}" stroke="{rim_colour}" '
                      f'stroke-width="{2 * rim / s:.1f}" stroke-linejoin="round">{paths}</g>')
    layers.append(f'<g transform="{t}" fill="{fill}">{paths}</g>')
    return "".join(layers), s


def _doc(w, h, body, blur=2.5):
    return raster.svg_document(w, h, body, SHADOW_FILTER.format(blur=blur))


def _card_shadow(x, y, w, h, r, dy=3):
    return (f'<rect x="{x}" y="{y + dy}" width="{w}" height="{h}" rx="{r}" fill="{INK}" '
            f'opacity="0.3" filter="url(#soft)"/>')


# Font units of the tallest pairs without descenders; keeps one letter size
# across the alphabet (pairs that would not fit shrink).
PAIR_HEIGHT = 1640


def pair_text(letter):
    return font.letter_char(letter, False) + font.letter_char(letter, True)


def tile_svg(letter):
    """Letter picker tile, 112 x 104: fits its 120 x 109 grid cell."""
    w, h, colour = 112, 104, letter_colour(letter)
    card = (_card_shadow(4, 3, 104, 94, 20) +
            f'<rect x="4" y="3" width="104" height="94" rx="20" fill="{tint(colour, 0.55)}" '
            f'stroke="{WHITE}" stroke-width="4"/>')
    text, _ = letter_group(pair_text(letter), 56, 50, 84, 62, colour, rim=3, shadow=2,
                           scale=62 / PAIR_HEIGHT)
    return _doc(w, h, card + text, blur=2)


def badge_svg(letter):
    """Round picture-words badge, 190 x 190."""
    colour = letter_colour(letter)
    body = (f'<circle cx="95" cy="98" r="86" fill="{INK}" opacity="0.3" filter="url(#soft)"/>'
            f'<circle cx="95" cy="94" r="86" fill="{WHITE}"/>'
            f'<circle cx="95" cy="94" r="79" fill="{tint(colour, 0.55)}" stroke="{colour}" '
            'stroke-width="10"/>')
    text, _ = letter_group(pair_text(letter), 95, 94, 118, 92, colour, rim=4,
                           scale=92 / PAIR_HEIGHT)
    return _doc(190, 190, body + text)


def main_svg(letter):
    """Guess-the-object letter, 260 x 190: the pair in the letter's colour."""
    text, _ = letter_group(pair_text(letter), 130, 93, 236, 164, letter_colour(letter), rim=7,
                           shadow=4, scale=164 / PAIR_HEIGHT)
    return _doc(260, 190, text, blur=3)


# Find the letter: picture n is the capital of letter n (1..26) or the small
# letter of letter n - 26 (27..52). The drag letter and its target are drawn
# at the same scale so the letter dropped on its card covers the hollow shape.
DRAG_SIZE = 220
TARGET_SIZE = 250
LETTER_BOX = 180
CAPITAL_SCALE = LETTER_BOX / 1500
SMALL_SCALE = LETTER_BOX / 1100


def _find_char(n):
    return font.letter_char((n - 1) % 26 + 1, n > 26)


def drag_letter_svg(n):
    letter = (n - 1) % 26 + 1
    scale = SMALL_SCALE if n > 26 else CAPITAL_SCALE
    c = DRAG_SIZE / 2
    text, _ = letter_group(_find_char(n), c, c, LETTER_BOX, LETTER_BOX, letter_colour(letter),
                           rim=7, shadow=4, scale=scale)
    return _doc(DRAG_SIZE, DRAG_SIZE, text, blur=3)


def target_svg(n):
    letter = (n - 1) % 26 + 1
    colour = letter_colour(letter)
    scale = SMALL_SCALE if n > 26 else CAPITAL_SCALE
    c, side = TARGET_SIZE / 2, TARGET_SIZE - 16
    card = (_card_shadow(8, 6, side, side, 36, dy=4) +
            f'<rect x="8" y="6" width="{side}" height="{side}" rx="36" fill="{WHITE}"/>'
            f'<rect x="16" y="14" width="{side - 16}" height="{side - 16}" rx="30" '
            f'fill="{tint(colour, 0.6)}"/>')
    text, _ = letter_group(_find_char(n), c, c, LETTER_BOX, LETTER_BOX, WHITE,
                           rim=3.5, shadow=0, scale=scale, rim_colour=colour)
    return _doc(TARGET_SIZE, TARGET_SIZE, card + text, blur=3)
