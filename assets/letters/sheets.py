"""The letter stage's contact sheets, into OUT_DIR/../contact_sheets/, each
redrawn only when a picture on it (or the code drawing it) changed."""

import functools
import os

from common.jobs import Job, run_jobs
from common.palette import SKY_TOP

import contact
import objects

DESK = "#C8A27A"
WALL = "#F3E6C8"


HERE = os.path.dirname(os.path.abspath(__file__))
CODE = [os.path.join(HERE, f) for f in ("sheets.py", "contact.py", "font.py")]


def sheet_job(sheets, name, cells, background, **layout):
    """The job drawing one sheet of cells (label, [picture paths])."""
    pictures = [path for _, paths in cells for path in paths]
    key = "|".join([name, background, repr(sorted(layout.items()))] +
                   [label for label, _ in cells])
    return Job(name=f"contact sheet {name}", outputs=[os.path.join(sheets, name)],
               run=functools.partial(contact.sheet, os.path.join(sheets, name), cells,
                                     background, **layout),
               key=key, sources=CODE + pictures)


def jobs(out_dir):
    sheets = os.path.join(os.path.dirname(out_dir), "contact_sheets")
    pic = lambda name: os.path.join(out_dir, name)  # noqa: E731
    tracing = []
    for n in range(1, 27):
        for form in ("capital", "small"):
            tracing.append((f"{form} {n}", [pic(f"p1_{form}_{k}_{n}.png")
                                             for k in ("white", "border", "dotted")]))
    tiles = [(f"tile {n}", [pic(f"Subls_alpha_{n}.png")]) for n in range(1, 27)]
    tiles += [(f"round {n}", [pic(f"p2_alpha_round_{n}.png")]) for n in range(1, 27)]
    tiles += [(f"main {n}", [pic(f"p4_alpha_main_{n}.png")]) for n in range(1, 27)]
    pairs = []
    for n in range(1, 53):
        pairs.append((f"drag {n}", [pic(f"p3_red_letter_{n}.png")]))
        pairs.append((f"target {n}", [pic(f"p3_random_alpha_{n}.png")]))
    objs = [(f"{l}.{k} {word}", [pic(objects.object_name(l, k))])
            for l, k, word, _ in objects.read_words()]
    return [
        sheet_job(sheets, "letters_tracing.png", tracing, DESK, columns=13),
        sheet_job(sheets, "letters_tiles.png", tiles, WALL, columns=13, max_cell=200),
        sheet_job(sheets, "letters_find.png", pairs, WALL, columns=16, max_cell=160),
        sheet_job(sheets, "letters_objects.png", objs, SKY_TOP, columns=12, max_cell=120),
    ]


def write_all(out_dir):
    run_jobs("contact sheets", jobs(out_dir))
