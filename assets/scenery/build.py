"""Scenery stage: every non-letter picture of the game (backgrounds, scenery,
controls, gate pieces), then a contact sheet per group and a mock of each
screen laid out from the game's own positions.

Usage: build.py OUT_DIR
"""

import functools
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common.jobs import BuildError, Job, main, require_tools, run_jobs  # noqa: E402
import picture  # noqa: E402
import controls, find_letter, gate, guess_object, home, intro, level_map  # noqa: E402
import parents_corner, picker, picture_words, tracing  # noqa: E402
import sheets  # noqa: E402

MODULES = [controls, home, gate, intro, level_map, picker, tracing, picture_words,
           find_letter, guess_object, parents_corner]
RECIPE_VERSION = "1"


def all_pictures():
    pics = []
    for m in MODULES:
        pics.extend(m.pictures(picture.make))
    names = [p.name for p in pics]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise BuildError(f"pictures defined twice: {sorted(dupes)}")
    return pics


def picture_key(p):
    h = hashlib.sha256()
    h.update(f"{RECIPE_VERSION}|{p.width}x{p.height}|{p.cut}|".encode())
    h.update(p.svg.encode())
    return h.hexdigest()


def build(out):
    require_tools("rsvg-convert")
    try:
        import PIL  # noqa: F401
    except ImportError:
        raise BuildError("missing Python module PIL (Debian package python3-pil; "
                         "run `bash tools/install-deps.sh`)")
    work = os.path.join(os.path.dirname(out), "asset-work", "scenery")
    here = os.path.dirname(os.path.abspath(__file__))
    code = [os.path.join(here, f) for f in ("picture.py",)]
    pics = all_pictures()
    jobs = [Job(p.name, [os.path.join(out, p.name)],
                functools.partial(picture.render, p.svg, p.width, p.height,
                                  os.path.join(out, p.name), work, p.cut),
                key=picture_key(p), sources=code) for p in pics]
    run_jobs("scenery", jobs)
    run_jobs("scenery sheets", sheets.jobs(out, pics))


if __name__ == "__main__":
    main("scenery", build)
