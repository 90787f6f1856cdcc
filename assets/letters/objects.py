"""The object pictures named in words.tsv, from the emoji art package or our own SVG."""

import csv
import os

import raster

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = os.path.join(HERE, "..", "words.tsv")
EMOJI_DIR = os.path.join(HERE, "node_modules", "@twemoji", "svg")
ART_DIR = os.path.join(HERE, "art")
# The object pictures are only shown in layers squeezed to 0.8 across, so they
# are stored 1.25 times wider: 160 x 160 on screen, inside the opened gift box
# and the guess-the-object chest.
OBJECT_SIZE = (200, 160)
RENDER_SIDE = 640   # drawn this large, then scaled down to OBJECT_SIZE


def read_words(path=WORDS):
    """Rows (letter, object, word, source) of words.tsv, checked for shape."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    out = []
    for line_no, row in enumerate(rows[1:], 2):
        if len(row) != 4:
            raise ValueError(f"{path}:{line_no}: expected 4 columns, got {len(row)}")
        out.append((int(row[0]), int(row[1]), row[2], row[3]))
    return out


def source_svg(source: str) -> str:
    kind, _, name = source.partition(":")
    if kind == "twemoji":
        return os.path.join(EMOJI_DIR, name + ".svg")
    if kind == "own":
        return os.path.join(ART_DIR, name)
    raise ValueError(f"unknown picture source {source!r}")


def object_name(letter: int, number: int) -> str:
    return f"p2_alpha_obj_{letter}_{number}.png"


def build_object(svg_path: str, out_png: str) -> None:
    from PIL import Image

    big = out_png + ".big.png"
    raster.render_file(svg_path, big, RENDER_SIDE, RENDER_SIDE)
    with Image.open(big) as img:
        small = img.convert("RGBA").resize(OBJECT_SIZE, Image.LANCZOS)
    os.remove(big)
    small.save(out_png + ".part.png")
    os.replace(out_png + ".part.png", out_png)
