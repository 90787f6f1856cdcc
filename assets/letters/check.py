"""Checks the letter stage's output. Usage: check.py OUT_DIR

Exit status 0 when every check passes; otherwise each failure is printed."""

import os
import sys
import unicodedata

import numpy as np
from PIL import Image
from scipy import ndimage

from common import packs, picker_tiles, tracing_cards
from common.placing import placed
from common.report import report

import pictures
import raster

HERE = os.path.dirname(os.path.abspath(__file__))

CAPITAL_AT = (321, 413)
SMALL_AT = (730, 409)
SMALL_SCALE = {13: (0.8, 0.9), 23: (0.95, 0.95)}
TOP_LIMIT = 640          # the controls start above this
CARDS = {"capital": tracing_cards.CAPITAL, "small": tracing_cards.SMALL}
# Paper that must stay between a letter's outline and its card's edge (the
# pictures are drawn with tracing_cards.MARGIN; this leaves room for rounding).
CARD_MARGIN = 8
GRID_CELL = (120, 109)
TAPS_ON_OWN_CARD = 0.88   # all but the top strip, which the row above's squares reach
# No point of a stroke's centre line may be farther than this from a guide
# dot (dots are about 20 apart; strokes meeting share dots).
MAX_GAP = 30
# Share of a find-the-letter letter that its target, drawn over it, leaves
# in view (the frame may reach the rim of the widest letters).
LETTER_SEEN_UNDER_TARGET = 0.97


def rgba(path):
    return np.asarray(Image.open(path).convert("RGBA"), dtype=np.float32) / 255.0


class Checker:
    def __init__(self, out):
        self.out = out
        self.failures = []

    def fail(self, message):
        self.failures.append(message)

    def load(self, name):
        path = os.path.join(self.out, name)
        if not os.path.exists(path):
            self.fail(f"missing {name}")
            return None
        try:
            return rgba(path)
        except OSError as e:
            self.fail(f"unreadable {name}: {e}")
            return None

    def tracing_form(self, letter, form):
        names = {k: f"p1_{form}_{k}_{letter}.png" for k in ("white", "border", "dotted")}
        pics = {k: self.load(n) for k, n in names.items()}
        if any(p is None for p in pics.values()):
            return
        shapes = {p.shape[:2] for p in pics.values()}
        if len(shapes) != 1:
            self.fail(f"{form} {letter}: white, border and dotted differ in size {sorted(shapes)}")
            return
        h, w = pics["white"].shape[:2]
        self.placement(letter, form, np.maximum(pics["white"][:, :, 3], pics["border"][:, :, 3]))

        white = pics["white"]
        inside = white[:, :, 3] > 0.5
        if inside.sum() < 0.1 * w * h:
            self.fail(f"{names['white']}: the letter fills only {inside.mean():.0%} of its canvas")
        if (white[inside][:, :3] < 0.99).any():
            self.fail(f"{names['white']}: the shape is not pure white")
        dist_in = ndimage.distance_transform_edt(inside)
        dist_out = ndimage.distance_transform_edt(~inside)
        # 6: the outline is 6 across on the edge; acute inner corners (the notch
        # of M) come out a pixel deeper at the 4x size the outline is made at.
        edge_free = (dist_in > 6) | (dist_out > 6)
        border = pics["border"][:, :, 3] > 0.5
        if (border & edge_free).any():
            self.fail(f"{names['border']}: outline pixels away from the white shape's edge")
        edge = inside & ~ndimage.binary_erosion(inside)
        near_border = ndimage.binary_dilation(border, iterations=2)
        if (edge & ~near_border).sum() > 0.01 * edge.sum():
            self.fail(f"{names['border']}: parts of the white shape's edge have no outline")

        dotted = pics["dotted"][:, :, 3] > 0.1
        labels, count = ndimage.label(dotted)
        if count == 0:
            self.fail(f"{names['dotted']}: no guide dots")
            return
        outside = dotted & ~inside
        for k in np.unique(labels[outside]):
            cy, cx = ndimage.center_of_mass(labels == k)
            self.fail(f"{names['dotted']}: dot at ({cx:.0f}, {cy:.0f}) leaves the white shape")
        rgb = pics["dotted"][:, :, :3]
        green = dotted & (rgb[:, :, 1] > rgb[:, :, 0] + 0.15)
        if not green.any():
            self.fail(f"{names['dotted']}: no start marker")
        centres = np.zeros_like(dotted)
        for cy, cx in ndimage.center_of_mass(dotted, labels, range(1, count + 1)):
            centres[int(round(cy)), int(round(cx))] = True
        gap = ndimage.distance_transform_edt(~centres)
        # The strokes' centre lines: ridge points of the distance to the edge,
        # leaving out the thin spurs the ridge sends into corners and tips.
        ridge = (dist_in >= ndimage.maximum_filter(dist_in, size=5) - 0.5) & inside
        ridge &= dist_in >= 0.6 * np.percentile(dist_in[ridge], 75)
        worst = gap[ridge].max()
        if worst > MAX_GAP:
            y, x = np.argwhere(ridge & (gap == worst))[0]
            self.fail(f"{names['dotted']}: the stroke at ({x}, {y}) is {worst:.0f} units "
                      "from the nearest guide dot")
        return worst

    def placement(self, letter, form, alpha):
        """Every visible pixel of the form, drawn where and as large as the
        game draws it, lies on its paper card and below the controls."""
        h, w = alpha.shape
        cx, cy = CAPITAL_AT if form == "capital" else SMALL_AT
        sx, sy = (1.0, 1.0) if form == "capital" else SMALL_SCALE.get(letter, (1.0, 1.0))
        rows, cols = np.nonzero(alpha > 0.05)
        x = cx + (cols + 0.5 - w / 2) * sx
        y = cy + (h / 2 - rows - 0.5) * sy
        card = CARDS[form]
        u, v = card.to_card(x, y)
        half_w, half_h = (card.x1 - card.x0) / 2 - CARD_MARGIN, (card.y1 - card.y0) / 2 - CARD_MARGIN
        off = (np.abs(u) > half_w) | (np.abs(v) > half_h)
        if off.any():
            i = np.argmax(np.maximum(np.abs(u) - half_w, np.abs(v) - half_h))
            self.fail(f"{form} {letter}: drawn at ({x[i]:.0f}, {y[i]:.0f}), off its paper card "
                      f"(or within {CARD_MARGIN} of its edge)")
        if y.max() > TOP_LIMIT:
            self.fail(f"{form} {letter}: reaches y {y.max():.0f}, over the controls above {TOP_LIMIT}")

    def words(self):
        """Every pack's words start with their letter (assets/content/check.py
        checks the files the packs name)."""
        for pack in packs.all_packs():
            for w in pack.words:
                first = unicodedata.normalize("NFD", w.word)[0].lower()
                if first != pack.small(w.letter).lower():
                    self.fail(f"{pack.tag}/words.tsv: '{w.word}' does not start with "
                              f"{pack.small(w.letter)}")

    def letter_pictures(self):
        for n in range(1, 27):
            tile = self.load(f"Subls_alpha_{n}.png")
            if tile is not None:
                rows, cols = np.nonzero(tile[:, :, 3] > 0.02)
                w, h = cols.max() - cols.min() + 1, rows.max() - rows.min() + 1
                if w > GRID_CELL[0] or h > GRID_CELL[1]:
                    self.fail(f"Subls_alpha_{n}.png: shows {w} x {h}, more than its "
                              f"{GRID_CELL[0]} x {GRID_CELL[1]} grid cell")
            self.tile_badge(n, tile)
            self.tile_taps(n, tile)
            self.load(f"p2_alpha_round_{n}.png")
            self.load(f"p4_alpha_main_{n}.png")
        for n in range(1, 53):
            self.letter_below_target(n, self.load(f"p3_red_letter_{n}.png"),
                                     self.load(f"p3_random_alpha_{n}.png"))
        for name in ("Marker Felt.ttf", "OFL.txt"):
            if not os.path.exists(os.path.join(self.out, "fonts", name)):
                self.fail(f"missing fonts/{name}")

    def letter_below_target(self, n, letter, target):
        """The game settles a matched letter below its target, centre on
        centre at the same scale: the target must leave the letter, rim and
        all, to be seen."""
        if letter is None or target is None:
            return
        (lh, lw), (th, tw) = letter.shape[:2], target.shape[:2]
        top, left = (th - lh) // 2, (tw - lw) // 2
        over = target[top:top + lh, left:left + lw, 3]
        body = letter[:, :, 3] > 0.9
        seen = (over[body] < 0.05).mean()
        if seen < LETTER_SEEN_UNDER_TARGET:
            self.fail(f"p3_random_alpha_{n}.png hides {1 - seen:.0%} of the letter settled below it")

    def tile_taps(self, n, tile):
        """With every letter open, a touch on the tile's card picks that
        letter: the picker's rule is that the touch's 80 x 80 square meets a
        100 x 100 square set at the centre of a letter's picture, letters
        tried from 1 up. Only a strip along the top may go to the letter above."""
        if tile is None:
            return
        h, w = tile.shape[:2]
        corners = picker_tiles.corners()
        rows, cols = np.nonzero(tile[:, :, 3] > 0.5)
        x = corners[n][0] - w + cols + 0.5
        y = corners[n][1] + h - rows - 0.5
        chosen = np.zeros(len(x), dtype=int)
        for m in range(26, 0, -1):
            cx, cy = corners[m][0] - w / 2, corners[m][1] + h / 2
            chosen[(x >= cx - 80) & (x <= cx + 100) & (y >= cy - 80) & (y <= cy + 100)] = m
        share = (chosen == n).mean()
        if share < TAPS_ON_OWN_CARD:
            others = sorted(set(chosen[chosen != n]))
            self.fail(f"Subls_alpha_{n}.png: only {share:.0%} of the card picks letter {n}, the "
                      f"rest picks {others}")

    def lock_footprint(self):
        """The lock picture's alpha, loaded once."""
        if not hasattr(self, "_lock"):
            lock = self.load("ls_sub_lock.png")
            self._lock = None if lock is None else lock[:, :, 3]
        return self._lock

    def tile_badge(self, n, tile):
        """The closed letter's lock lies on the tile's badge, covers it, and
        hides no part of either letter."""
        lock = self.lock_footprint()
        if tile is None or lock is None:
            return
        th, tw = tile.shape[:2]
        lock_in_tile = placed(lock, (th, tw), (tw / 2 + 35, th - 80))
        bx, by = picker_tiles.BADGE_AT
        sx = picker_tiles.FILE[0] / picker_tiles.VIEW[0]
        rows, cols = np.mgrid[0:th, 0:tw]
        badge = (((cols + 0.5) / sx - bx) ** 2 + (th - rows - 0.5 - by) ** 2
                 <= picker_tiles.BADGE_RADIUS ** 2)
        if (lock_in_tile[badge] < 0.99).any():
            self.fail(f"Subls_alpha_{n}.png: the lock leaves part of the tile's badge showing")
        path = os.path.join(self.out, "..", "asset-work", "letters", f"tile_letters_{n}.png")
        raster.render(pictures.tile_letters_svg(n), path)
        letters = rgba(path)[:, :, 3]
        hidden = (letters > 0.05) & (lock_in_tile > 0.05)
        if hidden.any():
            y, x = np.argwhere(hidden)[0]
            self.fail(f"Subls_alpha_{n}.png: the lock covers the letters at ({x}, {y})")
        edge = np.concatenate([letters[0], letters[-1], letters[:, 0], letters[:, -1]])
        if (edge > 0.05).any():
            self.fail(f"Subls_alpha_{n}.png: the letters run off the tile")


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    check = Checker(sys.argv[1])
    for letter in range(1, 27):
        for form in ("capital", "small"):
            check.tracing_form(letter, form)
    check.words()
    check.letter_pictures()
    return report(check.failures, "letter pictures")


if __name__ == "__main__":
    sys.exit(main())
