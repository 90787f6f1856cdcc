"""The tracing pictures of one letter form: white shape, ink outline and the
dotted guide along the strokes' centre lines.

All three pictures of a form share one canvas, 1 pixel per design unit. The
canvas height is common to both forms, and both forms sit on the same design
baseline when drawn at their screen positions, so the small letters keep the
font's proportions (x-height, ascenders, descenders) among themselves.
"""

import math
import os
from dataclasses import dataclass

from common import tracing_cards
from common.palette import GRASS, INK, WHITE

import font
import raster
import strokes

CANVAS_HEIGHT = 452
PAD = 6                       # room for the outline's outer half and antialiasing
CAPITAL_CENTRE = (321, 413)   # where the game draws each form (design units)
SMALL_CENTRE = (730, 409)
OUTLINE_WIDTH = 6
DOT_RADIUS = 4
DOT_SPACING = 20
DOT_COLOUR = "#8E8E9E"
MARKER_RADIUS = 8
MARKER_RIM = "#4E9A34"


@dataclass
class Layout:
    width: int
    height: int
    scale: float
    origin_x: float      # canvas x of the glyph origin
    baseline_y: float    # canvas y (down) of the baseline


def _small_extent():
    lows, highs = [], []
    for n in range(1, 27):
        _, (_, y0, _, y1) = font.glyph(font.letter_char(n, True))
        lows.append(y0)
        highs.append(y1)
    return min(lows), max(highs)


def _capital_top():
    return max(font.glyph(font.letter_char(n, False))[1][3] for n in range(1, 27))


def layout(letter: int, small: bool) -> Layout:
    low, high = _small_extent()
    small_scale = (CANVAS_HEIGHT - 2 * PAD) / (high - low)
    small_baseline_up = PAD - low * small_scale          # from the canvas bottom
    if small:
        scale, baseline_up, card = small_scale, small_baseline_up, tracing_cards.SMALL
    else:
        # Same design baseline as the small form, given the two centres.
        baseline_up = small_baseline_up + (SMALL_CENTRE[1] - CAPITAL_CENTRE[1])
        scale = (CANVAS_HEIGHT - PAD - baseline_up) / _capital_top()
        card = tracing_cards.CAPITAL
    centre_x = (SMALL_CENTRE if small else CAPITAL_CENTRE)[0]
    # The outline stays on the paper card (the game only ever shrinks a form).
    max_width = 2 * (card.half_width_at(centre_x, CANVAS_HEIGHT) + PAD - OUTLINE_WIDTH / 2)
    _, (x0, _, x1, _) = font.glyph(font.letter_char(letter, small))
    ink = x1 - x0
    if ink * scale + 2 * PAD > max_width:
        scale = (max_width - 2 * PAD) / ink    # very wide letters shrink, baseline kept
    width = int(math.ceil(ink * scale + 2 * PAD))
    width += width % 2
    origin_x = (width - ink * scale) / 2 - x0 * scale
    return Layout(width, CANVAS_HEIGHT, scale, origin_x, CANVAS_HEIGHT - baseline_up)


def _glyph_svg(char, lay, style):
    path, _ = font.glyph(char)
    body = (f'<path transform="{raster.glyph_transform(lay.origin_x, lay.baseline_y, lay.scale)}" '
            f'd="{path}" {style}/>')
    return raster.svg_document(lay.width, lay.height, body)


def white_svg(char, lay):
    return _glyph_svg(char, lay, f'fill="{WHITE}"')


def outline_image(white_hi, factor):
    """The ink outline, OUTLINE_WIDTH across and centred on the shape's edge,
    from the white shape rendered `factor` times larger. Working from pixels
    rather than stroking the glyph path keeps the overlaps inside the font's
    contours from showing as lines."""
    import numpy as np
    from PIL import Image, ImageColor
    from scipy import ndimage

    inside = white_hi > 0.5
    signed = ndimage.distance_transform_edt(~inside) - ndimage.distance_transform_edt(inside)
    half = OUTLINE_WIDTH * factor / 2
    cover = np.clip(half + 0.5 - np.abs(signed), 0.0, 1.0)
    h, w = cover.shape
    cover = cover.reshape(h // factor, factor, w // factor, factor).mean(axis=(1, 3))
    rgba = np.zeros((h // factor, w // factor, 4), dtype=np.uint8)
    rgba[:, :, :3] = ImageColor.getrgb(INK)
    rgba[:, :, 3] = np.round(cover * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


# ---- centre lines -------------------------------------------------------

def _resample(points, step):
    out = [points[0]]
    carry = 0.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        seg = math.hypot(bx - ax, by - ay)
        t = step - carry
        while t <= seg:
            out.append((ax + (bx - ax) * t / seg, ay + (by - ay) * t / seg))
            t += step
        carry = seg - (t - step)
    if math.dist(out[-1], points[-1]) > 1e-6:
        out.append(points[-1])
    return out


def _sample(field, x, y):
    h, w = field.shape
    xi, yi = int(round(x)), int(round(y))
    if 0 <= xi < w and 0 <= yi < h:
        return float(field[yi, xi])
    return 0.0


def _snap_point(dist, x, y, radius):
    best, best_score = (x, y), -1.0
    r = int(radius)
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy > r * r:
                continue
            score = _sample(dist, x + dx, y + dy) - 0.01 * math.hypot(dx, dy)
            if score > best_score:
                best, best_score = (x + dx, y + dy), score
    return best


def _snap_path(dist, pts, radius):
    """Moves each point across the stroke onto the distance field's ridge."""
    n = len(pts)
    offsets = []
    for i, (x, y) in enumerate(pts):
        ax, ay = pts[max(0, i - 2)]
        bx, by = pts[min(n - 1, i + 2)]
        tx, ty = bx - ax, by - ay
        norm = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / norm, tx / norm
        best_k, best_score = 0.0, -1.0
        for k in range(-int(radius), int(radius) + 1):
            score = _sample(dist, x + k * nx, y + k * ny) - 0.02 * abs(k)
            if score > best_score:
                best_k, best_score = k, score
        offsets.append((best_k, nx, ny))
    window = 5
    out = []
    for i, (x, y) in enumerate(pts):
        lo, hi = max(0, i - window), min(n, i + window + 1)
        k = sum(o[0] for o in offsets[lo:hi]) / (hi - lo)
        _, nx, ny = offsets[i]
        out.append((x + k * nx, y + k * ny))
    return out


def _trim(dist, pts):
    """Drops the ends of a stroke that run out into its terminals."""
    values = sorted(_sample(dist, x, y) for x, y in pts)
    limit = 0.7 * values[len(values) // 2]
    start, end = 0, len(pts)
    while start < end - 1 and _sample(dist, *pts[start]) < limit:
        start += 1
    while end - 1 > start and _sample(dist, *pts[end - 1]) < limit:
        end -= 1
    return pts[start:end]


def _length(pts):
    return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))


def _at_length(pts, target):
    run = 0.0
    for a, b in zip(pts, pts[1:]):
        seg = math.dist(a, b)
        if run + seg >= target and seg > 0:
            t = (target - run) / seg
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        run += seg
    return pts[-1]


@dataclass
class Guide:
    dots: list        # (x, y) canvas positions of the grey dots
    markers: list     # ((x, y), (dx, dy)) start marker and writing direction


def centre_guide(char, lay, alpha):
    """Guide dots and start markers along the strokes of `char`, fitted to the
    rendered white shape `alpha` (2-D array, 0..1)."""
    from scipy import ndimage

    inside = alpha > 0.5
    dist = ndimage.distance_transform_edt(inside)
    _, (x0, y0, x1, y1) = font.glyph(char)
    stem = float(dist.max())
    radius = max(6.0, 0.8 * stem)

    def to_canvas(fx, fy):
        return (lay.origin_x + (x0 + fx * (x1 - x0)) * lay.scale,
                lay.baseline_y - (y0 + fy * (y1 - y0)) * lay.scale)

    dots, markers, owners = [], [], []
    for stroke_no, stroke in enumerate(strokes.strokes_for(char)):
        pts = [to_canvas(*p) for p in strokes.expand(stroke)]
        if len(pts) == 1:
            # A lone dot (the tittle of i and j): its centre is the field's peak.
            p = _snap_point(dist, pts[0][0], pts[0][1], radius)
            markers.append((p, (0.0, 1.0)))
            continue
        pts = _trim(dist, _snap_path(dist, _resample(pts, 2.0), radius))
        total = _length(pts)
        count = max(1, round(total / DOT_SPACING))
        placed = [_at_length(pts, total * i / count) for i in range(count + 1)]
        start = next((p for p in placed
                      if all(math.dist(p, m[0]) >= 2 * MARKER_RADIUS + 2 for m in markers)),
                     placed[0])
        ahead = _at_length(pts, min(total, total * placed.index(start) / count + 10))
        direction = (ahead[0] - start[0], ahead[1] - start[1])
        markers.append((start, direction))
        for i, p in enumerate(placed):
            if p is start or _sample(dist, *p) < DOT_RADIUS + 1:
                continue
            # Where strokes meet or run close (the top of M, the foot of V), a
            # dot already laid nearby stands for this one. Neighbours along the
            # same stroke are exempt.
            if any(math.dist(p, q) < DOT_SPACING * 0.9 for q, (s, j) in zip(dots, owners)
                   if s != stroke_no or abs(i - j) > 2):
                continue
            if any(math.dist(p, m[0]) < MARKER_RADIUS + DOT_RADIUS + 2 for m in markers):
                continue
            dots.append(p)
            owners.append((stroke_no, i))
    return Guide(dots, markers)


def dotted_svg(lay, guide):
    return raster.svg_document(lay.width, lay.height, guide_body(guide))


def guide_body(guide):
    """The guide's dots and start markers as SVG elements, in canvas units."""
    parts = []
    for x, y in guide.dots:
        parts.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{DOT_RADIUS}" fill="{DOT_COLOUR}"/>')
    for (x, y), (dx, dy) in guide.markers:
        parts.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{MARKER_RADIUS - 0.75}" '
                     f'fill="{GRASS}" stroke="{MARKER_RIM}" stroke-width="1.5"/>')
        norm = math.hypot(dx, dy) or 1.0
        ux, uy = dx / norm, dy / norm
        tip = (x + ux * 4.5, y + uy * 4.5)
        left = (x - ux * 3 - uy * 3.5, y - uy * 3 + ux * 3.5)
        right = (x - ux * 3 + uy * 3.5, y - uy * 3 - ux * 3.5)
        pts = " ".join(f"{px:.2f},{py:.2f}" for px, py in (tip, left, right))
        parts.append(f'<polygon points="{pts}" fill="{WHITE}"/>')
    return "".join(parts)


def tracing_names(letter):
    names = {}
    for form in ("capital", "small"):
        for kind in ("white", "border", "dotted"):
            names[(form, kind)] = f"p1_{form}_{kind}_{letter}.png"
    return names


def build_form(letter: int, small: bool, out_dir: str, work_dir: str) -> None:
    import numpy as np
    from PIL import Image

    form = "small" if small else "capital"
    char = font.letter_char(letter, small)
    lay = layout(letter, small)
    white = os.path.join(out_dir, f"p1_{form}_white_{letter}.png")
    svg = white_svg(char, lay)
    raster.render(svg, white)
    factor = 4
    white_hi = os.path.join(work_dir, f"{form}_white_{letter}_x{factor}.png")
    raster.render(svg, white_hi, lay.width * factor, lay.height * factor)
    hi = np.asarray(Image.open(white_hi).convert("RGBA"), dtype=np.float32)[:, :, 3] / 255.0
    outline_image(hi, factor).save(os.path.join(out_dir, f"p1_{form}_border_{letter}.png"))
    alpha = np.asarray(Image.open(white).convert("RGBA"), dtype=np.float32)[:, :, 3] / 255.0
    guide = centre_guide(char, lay, alpha)
    raster.render(dotted_svg(lay, guide), os.path.join(out_dir, f"p1_{form}_dotted_{letter}.png"))
