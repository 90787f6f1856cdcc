"""The object pictures named in each pack's words.tsv, from the emoji art package or
our own SVG."""

import os

import raster
from common import packs

HERE = os.path.dirname(os.path.abspath(__file__))
EMOJI_DIR = os.path.join(HERE, "node_modules", "@twemoji", "svg")
ART_DIR = os.path.join(HERE, "art")
# The object pictures are only shown in layers squeezed to 0.8 across, so they
# are stored 1.25 times wider: 160 x 160 on screen, inside the opened gift box
# and the guess-the-object chest.
OBJECT_SIZE = (200, 160)
RENDER_SIDE = 640   # drawn this large, then scaled down to OBJECT_SIZE


def read_words(pack=None):
    """Rows (letter, object, word, source) of a pack's words (the default's)."""
    pack = pack or packs.default_pack()
    return [(w.letter, w.number, w.word, w.picture) for w in pack.words]


def source_svg(source: str) -> str:
    kind, _, name = source.partition(":")
    if kind == "twemoji":
        return os.path.join(EMOJI_DIR, name + ".svg")
    if kind == "own":
        return os.path.join(ART_DIR, name)
    raise ValueError(f"unknown picture source {source!r}")


object_name = packs.object_name


def build_object(svg_path: str, out_png: str) -> None:
    from PIL import Image

    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    big = out_png + ".big.png"
    raster.render_file(svg_path, big, RENDER_SIDE, RENDER_SIDE)
    with Image.open(big) as img:
        small = img.convert("RGBA").resize(OBJECT_SIZE, Image.LANCZOS)
    os.remove(big)
    small.save(out_png + ".part.png")
    os.replace(out_png + ".part.png", out_png)
