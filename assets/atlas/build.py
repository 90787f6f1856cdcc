"""Atlas stage (runs after every other stage): packs every PNG of OUT_DIR
whose sides are both at most 512 onto pages "atlas/page_<n>.png" (at most
2048 x 2048) and writes "atlas/index.tsv" (name, page, x, y, w, h; page
pixels, origin top-left). The single files stay where they are.

Usage: build.py OUT_DIR
"""

import functools
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common.jobs import BuildError, Job, main, run_jobs  # noqa: E402
import pack  # noqa: E402

MAX_SIDE = 512
# The program's icons are for the desktop and the browser, never drawn by the game.
SKIP_DIRS = {"atlas", ".stamps", "contact_sheets", "icons"}
HEADER = "name\tpage\tx\ty\tw\th"
VERSION = "1"


def candidates(out):
    """Names (relative, '/'-separated) and sizes of the PNGs to pack."""
    from PIL import Image
    found = {}
    for root, dirs, files in os.walk(out):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
        for f in sorted(files):
            if not f.lower().endswith(".png"):
                continue
            path = os.path.join(root, f)
            try:
                with Image.open(path) as img:
                    size = img.size
            except Exception as e:
                raise BuildError(f"cannot read picture {path}: {e}")
            if size[0] <= MAX_SIDE and size[1] <= MAX_SIDE:
                found[os.path.relpath(path, out).replace(os.sep, "/")] = size
    return found


def page_name(n):
    return f"atlas/page_{n}.png"


def write_atlas(out, placements, page_count):
    from PIL import Image
    images = {}
    for p in placements:
        with Image.open(os.path.join(out, p.name)) as img:
            images[p.name] = img.convert("RGBA")
    folder = os.path.join(out, "atlas")
    os.makedirs(folder, exist_ok=True)
    for n in range(page_count):
        target = os.path.join(out, page_name(n))
        pack.draw_page(placements, n, images).save(target + ".part.png", optimize=False)
        os.replace(target + ".part.png", target)
    keep = {os.path.basename(page_name(n)) for n in range(page_count)} | {"index.tsv", ".stamps"}
    for f in os.listdir(folder):
        if f not in keep:
            os.remove(os.path.join(folder, f))
    lines = [HEADER] + [f"{p.name}\t{page_name(p.page)}\t{p.x}\t{p.y}\t{p.w}\t{p.h}"
                        for p in sorted(placements, key=lambda p: p.name)]
    with open(os.path.join(folder, "index.tsv.part"), "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(os.path.join(folder, "index.tsv.part"), os.path.join(folder, "index.tsv"))


def build(out):
    try:
        import PIL  # noqa: F401
    except ImportError:
        raise BuildError("missing Python module PIL (Debian package python3-pil; "
                         "run `bash tools/install-deps.sh`)")
    sizes = candidates(out)
    if not sizes:
        raise BuildError(f"no pictures to pack in {out}")
    placements = pack.pack(sizes)
    page_count = 1 + max(p.page for p in placements)
    here = os.path.dirname(os.path.abspath(__file__))
    outputs = [os.path.join(out, page_name(n)) for n in range(page_count)]
    outputs.append(os.path.join(out, "atlas", "index.tsv"))
    key = hashlib.sha256((VERSION + "|" + "|".join(sorted(sizes))).encode()).hexdigest()
    job = Job(f"{len(sizes)} pictures on {page_count} pages", outputs,
              functools.partial(write_atlas, out, placements, page_count), key=key,
              sources=[os.path.join(here, f) for f in ("pack.py", "build.py")] +
              [os.path.join(out, n) for n in sorted(sizes)])
    run_jobs("atlas", [job])
    # With every stage's pictures in place, redraw the screen mocks for review.
    sys.path.insert(0, os.path.join(os.path.dirname(here), "scenery"))
    import mocks
    import sheets
    run_jobs("screen mocks", mocks.jobs(out, sheets.sheet_dir(out)))


if __name__ == "__main__":
    main("atlas", build)
