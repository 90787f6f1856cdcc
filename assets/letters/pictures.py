"""Letter pictures in the game's letter style (Andika Bold in the letter's
colour, a white rim and a soft shadow): picker tiles, the picture-words badge,
the guess-the-object letter and the find-the-letter drag letters and targets."""

from common import picker_tiles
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


def shade(colour: str, amount: float) -> str:
    """`colour` mixed towards black by `amount` (0..1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#" + "".join(f"{round(c * (1 - amount)):02X}" for c in (r, g, b))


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


def _placed_glyphs(text, cx, cy, max_w, max_h, scale=None):
    """The glyph paths of `text`, the transform that centres them on (cx, cy)
    inside max_w x max_h, and the scale used (canvas units per font unit)."""
    items, (x0, y0, x1, y1) = _run(text)
    fit = min(max_w / (x1 - x0), max_h / (y1 - y0))
    s = min(scale, fit) if scale else fit
    ox = cx - (x0 + x1) / 2 * s
    oy = cy + (y0 + y1) / 2 * s
    paths = "".join(f'<path transform="translate({dx},0)" d="{p}"/>' for p, dx in items)
    return paths, raster.glyph_transform(ox, oy, s), s


def letter_group(text, cx, cy, max_w, max_h, fill, rim, shadow=3.0, scale=None,
                 rim_colour=WHITE):
    """SVG body drawing `text` centred on (cx, cy) inside max_w x max_h.

    With `scale` given (canvas units per font unit) the text keeps it unless it
    would not fit. Returns (body, scale used)."""
    paths, t, s = _placed_glyphs(text, cx, cy, max_w, max_h, scale)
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


# Pictures that the game shows only in a layer squeezed to 0.8 across are
# drawn in on-screen units and stored this much wider, so they look round.
SQUEEZED = 1.25


def _doc(w, h, body, blur=2.5, stretch=1.0):
    """An SVG document w x h in drawing units, stored `stretch` times wider."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * stretch)}" height="{h}" '
            f'viewBox="0 0 {w} {h}" preserveAspectRatio="none">'
            f'<defs>{SHADOW_FILTER.format(blur=blur)}</defs>{body}</svg>')


def _card_shadow(x, y, w, h, r, dy=3):
    return (f'<rect x="{x}" y="{y + dy}" width="{w}" height="{h}" rx="{r}" fill="{INK}" '
            f'opacity="0.3" filter="url(#soft)"/>')


# Font units of the tallest pairs without descenders; keeps one letter size
# across the alphabet (pairs that would not fit shrink).
PAIR_HEIGHT = 1640


def pair_text(letter):
    return font.letter_char(letter, False) + font.letter_char(letter, True)


# Letter picker tile (geometry in common/picker_tiles.py): the badge where the
# game sets the lock shows a star while the letter is open; the lock's disc
# covers it while the letter is closed.
TILE_FILE, TILE_VIEW, TILE_CARD = picker_tiles.FILE, picker_tiles.VIEW, picker_tiles.CARD
BADGE_AT, BADGE_RADIUS = picker_tiles.BADGE_AT, picker_tiles.BADGE_RADIUS
TILE_RIM = 2.5
LETTER_INSET = 6                    # card edge to the letters' rim
BADGE_CLEARANCE = 2                 # badge edge to the letters' rim
TILE_BASELINE = 37                  # shared by every pair that has room for it


def _tile_doc(body, blur=2):
    return _doc(TILE_VIEW[0], TILE_VIEW[1], body, blur, stretch=TILE_FILE[0] / TILE_VIEW[0])


def _tile_letters(letter, shadow):
    """The pair on the card above the badge: one size and baseline for every
    pair that fits, smaller and higher for the wide ones and the descenders."""
    items, (x0, y0, x1, y1) = _run(pair_text(letter))
    cx0, cy0, cx1, cy1 = TILE_CARD
    left, right = cx0 + LETTER_INSET + TILE_RIM, cx1 - LETTER_INSET - TILE_RIM
    top = cy1 - LETTER_INSET - TILE_RIM
    floor = BADGE_AT[1] + BADGE_RADIUS + BADGE_CLEARANCE + TILE_RIM
    s = min((top - TILE_BASELINE) / PAIR_HEIGHT, (right - left) / (x1 - x0),
            (top - floor) / (y1 - y0))
    baseline = max(TILE_BASELINE, floor - y0 * s)
    ox = (left + right) / 2 - (x0 + x1) / 2 * s
    oy = TILE_VIEW[1] - baseline        # SVG y grows downwards
    paths = "".join(f'<path transform="translate({dx},0)" d="{p}"/>' for p, dx in items)
    t = raster.glyph_transform(ox, oy, s)
    stroke = f'stroke-width="{2 * TILE_RIM / s:.1f}" stroke-linejoin="round"'
    out = ""
    if shadow:
        out += (f'<g transform="translate(0,1.5)" filter="url(#soft)" opacity="0.35">'
                f'<g transform="{t}" fill="{INK}" stroke="{INK}" {stroke}>{paths}</g></g>')
    out += f'<g transform="{t}" fill="{WHITE}" stroke="{WHITE}" {stroke}>{paths}</g>'
    return out + f'<g transform="{t}" fill="{letter_colour(letter)}">{paths}</g>'


def _star_points(cx, cy, r_out, r_in, n=5):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90 + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def tile_svg(letter):
    """Letter picker tile: a tinted card with the pair, and the badge."""
    colour = letter_colour(letter)
    x0, y0, x1, y1 = TILE_CARD
    h = TILE_VIEW[1]
    card = (_card_shadow(x0, h - y1, x1 - x0, y1 - y0, 16, dy=2) +
            f'<rect x="{x0}" y="{h - y1}" width="{x1 - x0}" height="{y1 - y0}" rx="16" '
            f'fill="{tint(colour, 0.55)}" stroke="{WHITE}" stroke-width="3"/>')
    bx, by = BADGE_AT[0], h - BADGE_AT[1]
    badge = (f'<circle cx="{bx:.2f}" cy="{by + 1.5:.2f}" r="{BADGE_RADIUS}" fill="{INK}" '
             f'opacity="0.3" filter="url(#soft)"/>'
             f'<circle cx="{bx:.2f}" cy="{by:.2f}" r="{BADGE_RADIUS}" fill="{WHITE}"/>'
             f'<circle cx="{bx:.2f}" cy="{by:.2f}" r="{BADGE_RADIUS - 3}" fill="{tint(colour, 0.2)}"/>'
             f'<polygon points="{_star_points(bx, by + 0.8, 8.5, 3.8)}" fill="{WHITE}" '
             'stroke-linejoin="round"/>')
    return _tile_doc(card + badge + _tile_letters(letter, shadow=True))


def tile_letters_svg(letter):
    """The tile's pair alone (rim and fill, no shadow), for the layout checks."""
    return _tile_doc(_tile_letters(letter, shadow=False))


def badge_svg(letter):
    """Round picture-words badge, 190 x 190 on screen."""
    colour = letter_colour(letter)
    body = (f'<circle cx="95" cy="98" r="86" fill="{INK}" opacity="0.3" filter="url(#soft)"/>'
            f'<circle cx="95" cy="94" r="86" fill="{WHITE}"/>'
            f'<circle cx="95" cy="94" r="79" fill="{tint(colour, 0.55)}" stroke="{colour}" '
            'stroke-width="10"/>')
    text, _ = letter_group(pair_text(letter), 95, 94, 118, 92, colour, rim=4,
                           scale=92 / PAIR_HEIGHT)
    return _doc(190, 190, body + text, stretch=SQUEEZED)


def main_svg(letter):
    """Guess-the-object letter, 260 x 190 on screen: the pair in the letter's colour."""
    text, _ = letter_group(pair_text(letter), 130, 93, 236, 164, letter_colour(letter), rim=7,
                           shadow=4, scale=164 / PAIR_HEIGHT)
    return _doc(260, 190, text, blur=3, stretch=SQUEEZED)


# Find the letter: picture n is the capital of letter n (1..26) or the small
# letter of letter n - 26 (27..52). The drag letter and its target are drawn
# at the same scale and centre. The target is a frame round a tinted pane
# with the letter's shape cut out of it, rim and all: the game settles the
# matched letter below its target, where it fills the hole.
DRAG_SIZE = 220
TARGET_SIZE = 250
LETTER_BOX = 180
CAPITAL_SCALE = LETTER_BOX / 1500
SMALL_SCALE = LETTER_BOX / 1100
DRAG_RIM = 7
TARGET_OUTLINE = 4                   # the coloured line round the hole
TARGET_FRAME = (8, 6, 234, 36)       # x, y, side, corner radius of the frame
TARGET_FRAME_WIDTH = 14              # leaves the letter and its rim uncovered
PANE_OPACITY = 0.9


def _find_char(n):
    return font.letter_char((n - 1) % 26 + 1, n > 26)


def drag_letter_svg(n):
    letter = (n - 1) % 26 + 1
    scale = SMALL_SCALE if n > 26 else CAPITAL_SCALE
    c = DRAG_SIZE / 2
    text, _ = letter_group(_find_char(n), c, c, LETTER_BOX, LETTER_BOX, letter_colour(letter),
                           rim=DRAG_RIM, shadow=4, scale=scale)
    return _doc(DRAG_SIZE, DRAG_SIZE, text, blur=3)


def _rounded_square(x, y, side, r):
    return (f"M{x + r},{y} H{x + side - r} A{r},{r} 0 0 1 {x + side},{y + r} "
            f"V{y + side - r} A{r},{r} 0 0 1 {x + side - r},{y + side} H{x + r} "
            f"A{r},{r} 0 0 1 {x},{y + side - r} V{y + r} A{r},{r} 0 0 1 {x + r},{y} Z")


def target_svg(n):
    letter = (n - 1) % 26 + 1
    colour = letter_colour(letter)
    scale = SMALL_SCALE if n > 26 else CAPITAL_SCALE
    c = TARGET_SIZE / 2
    paths, t, s = _placed_glyphs(_find_char(n), c, c, LETTER_BOX, LETTER_BOX, scale)
    x, y, side, r = TARGET_FRAME
    w = TARGET_FRAME_WIDTH
    inner = (x + w, y + w, side - 2 * w, r - w / 2)

    def grown_letter(by, fill):
        return (f'<g transform="{t}" fill="{fill}" stroke="{fill}" '
                f'stroke-width="{2 * by / s:.1f}" stroke-linejoin="round">{paths}</g>')

    # The hole: the letter grown by the drag letter's rim.
    hole = (f'<mask id="hole" maskUnits="userSpaceOnUse" x="0" y="0" width="{TARGET_SIZE}" '
            f'height="{TARGET_SIZE}"><rect width="{TARGET_SIZE}" height="{TARGET_SIZE}" '
            f'fill="#FFFFFF"/>{grown_letter(DRAG_RIM, "#000000")}</mask>')
    pane = (f'<g mask="url(#hole)"><path d="{_rounded_square(*inner)}" fill="{tint(colour, 0.6)}" '
            f'opacity="{PANE_OPACITY}"/>{grown_letter(DRAG_RIM + TARGET_OUTLINE, shade(colour, 0.15))}</g>')
    ring = _rounded_square(x, y, side, r) + " " + _rounded_square(*inner)
    frame = (f'<path d="{ring}" fill-rule="evenodd" fill="{INK}" opacity="0.3" '
             f'filter="url(#soft)" transform="translate(0,4)"/>'
             f'<path d="{ring}" fill-rule="evenodd" fill="{WHITE}"/>'
             f'<path d="{_rounded_square(x + w / 2, y + w / 2, side - w, r - w / 4)}" fill="none" '
             f'stroke="{colour}" stroke-width="{w / 3:.1f}" opacity="0.55"/>')
    return _doc(TARGET_SIZE, TARGET_SIZE, hole + pane + frame, blur=3)
