"""Andika Bold glyph outlines, as SVG path data in font units (y up)."""

import os
from functools import lru_cache

from common.jobs import BuildError

FONT_DIR = "/usr/share/fonts/truetype/andika"
FONT_PATH = os.path.join(FONT_DIR, "Andika-Bold.ttf")
FONT_LICENCE = "/usr/share/doc/fonts-sil-andika/copyright"
# The characters the game's labels show besides the packs' texts: the parental
# gate's numbers and the corner's page ranges (tests/game/screen_assets_test.cpp
# checks every label shown).
LABEL_CHARACTERS = ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                    " '-:,")


def label_characters() -> str:
    """LABEL_CHARACTERS and every character of every pack's texts and letters."""
    from common import packs

    extra = {c for p in packs.all_packs() for c in packs.label_texts(p)} - set(LABEL_CHARACTERS)
    return LABEL_CHARACTERS + "".join(sorted(extra))
# A modified font may not carry the original's reserved names.
LABEL_FONT_NAME = "Brightpath Labels"


def letter_char(letter: int, small: bool) -> str:
    return chr((96 if small else 64) + letter)


@lru_cache(maxsize=None)
def _font():
    from fontTools.ttLib import TTFont

    if not os.path.exists(FONT_PATH):
        raise BuildError(f"missing font {FONT_PATH} (package fonts-sil-andika)")
    return TTFont(FONT_PATH)


@lru_cache(maxsize=None)
def glyph(char: str):
    """(path data, (xmin, ymin, xmax, ymax)) of the character's glyph.

    The character map already selects the single-storey a and g."""
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.svgPathPen import SVGPathPen

    font = _font()
    glyphs = font.getGlyphSet()
    name = font.getBestCmap()[ord(char)]
    pen = SVGPathPen(glyphs)
    glyphs[name].draw(pen)
    bounds = BoundsPen(glyphs)
    glyphs[name].draw(bounds)
    return pen.getCommands(), bounds.bounds


def advance(char: str) -> float:
    font = _font()
    return font["hmtx"][font.getBestCmap()[ord(char)]][0]
