"""The letter stage's contact sheets, into OUT_DIR/../contact_sheets/."""

import os

from common.palette import SKY_TOP

import contact
import objects

DESK = "#C8A27A"
WALL = "#F3E6C8"


def write_all(out_dir):
    sheets = os.path.join(os.path.dirname(out_dir), "contact_sheets")
    pic = lambda name: os.path.join(out_dir, name)  # noqa: E731
    tracing = []
    for n in range(1, 27):
        for form in ("capital", "small"):
            tracing.append((f"{form} {n}", [pic(f"p1_{form}_{k}_{n}.png")
                                             for k in ("white", "border", "dotted")]))
    contact.sheet(os.path.join(sheets, "letters_tracing.png"), tracing, DESK, columns=13)
    tiles = [(f"tile {n}", [pic(f"Subls_alpha_{n}.png")]) for n in range(1, 27)]
    tiles += [(f"round {n}", [pic(f"p2_alpha_round_{n}.png")]) for n in range(1, 27)]
    tiles += [(f"main {n}", [pic(f"p4_alpha_main_{n}.png")]) for n in range(1, 27)]
    contact.sheet(os.path.join(sheets, "letters_tiles.png"), tiles, WALL, columns=13,
                  max_cell=200)
    pairs = []
    for n in range(1, 53):
        pairs.append((f"drag {n}", [pic(f"p3_red_letter_{n}.png")]))
        pairs.append((f"target {n}", [pic(f"p3_random_alpha_{n}.png")]))
    contact.sheet(os.path.join(sheets, "letters_find.png"), pairs, WALL, columns=16,
                  max_cell=160)
    objs = [(f"{l}.{k} {word}", [pic(objects.object_name(l, k))])
            for l, k, word, _ in objects.read_words()]
    contact.sheet(os.path.join(sheets, "letters_objects.png"), objs, SKY_TOP, columns=12,
                  max_cell=120)
