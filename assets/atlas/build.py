"""Atlas stage (runs after every other stage): packs the PNGs of OUT_DIR
whose sides are both at most 512 onto pages "atlas/page_<n>.png" (at most
1024 x 1024), screen by screen as assets/screens.tsv groups them, and writes
"atlas/index.tsv" (name, page, x, y, w, h; page pixels, origin top-left) and
"atlas/screens.tsv" (screen, file: every file each screen may load, relative
to OUT_DIR, sounds aside). A picture that assets/screens.tsv packs "quick"
(the first frame's) gets a page of its own at its own size, of any size up
to MAX_QUICK_SIDE, written as QOI ("atlas/<name>.qoi", common/qoi.py), which
decodes several times faster than PNG. The single files stay where they are.

Usage: build.py OUT_DIR
"""

import functools
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import qoi  # noqa: E402
from common.jobs import BuildError, Job, main, run_jobs  # noqa: E402
import pack  # noqa: E402
import screens  # noqa: E402

MAX_SIDE = 512
PAGE_SIZE = 1024
# The engine's limit on a picture's side (engine/render/image_decode.h).
MAX_QUICK_SIDE = 4096
# The program's icons are for the desktop and the browser, never drawn by the game.
SKIP_DIRS = {"atlas", ".stamps", "contact_sheets", "icons"}
HEADER = "name\tpage\tx\ty\tw\th"
INDEX_NAME = "atlas/index.tsv"
SCREENS_NAME = "atlas/screens.tsv"
VERSION = "4"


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


def quick_page_name(name):
    """The QOI page of a quick picture: its name, folders joined by '_'."""
    return "atlas/" + os.path.splitext(name)[0].replace("/", "_") + ".qoi"


def quick_sizes(out, names):
    """{name: size} of the quick pictures, which must be 8-bit RGB or RGBA so
    that their QOI pages hold exactly the pixels the PNG decoder would give."""
    from PIL import Image
    sizes = {}
    for name in names:
        path = os.path.join(out, name)
        try:
            with Image.open(path) as img:
                mode, size = img.mode, img.size
        except Exception as e:
            raise BuildError(f"cannot read quick picture {path}: {e}")
        if mode not in ("RGB", "RGBA"):
            raise BuildError(f"quick picture {path} is {mode}; it must be 8-bit RGB or RGBA")
        if max(size) > MAX_QUICK_SIDE:
            raise BuildError(f"quick picture {path} is {size[0]}x{size[1]}; at most "
                             f"{MAX_QUICK_SIDE} a side")
        sizes[name] = size
    return sizes


def pack_groups(sizes, groups):
    """Placements of every picture: each group on pages of its own, the
    groups' pages numbered one after another in the groups' order."""
    placements = []
    for members in groups:
        first = 1 + max((p.page for p in placements), default=-1)
        for p in pack.pack({n: sizes[n] for n in members}, page_size=PAGE_SIZE):
            p.page += first
            placements.append(p)
    return placements


def write_quick_page(out, name):
    from PIL import Image
    with Image.open(os.path.join(out, name)) as img:
        rgba = img.convert("RGBA")
    data = qoi.encode(rgba.width, rgba.height, rgba.tobytes())
    target = os.path.join(out, quick_page_name(name))
    with open(target + ".part", "wb") as f:
        f.write(data)
    os.replace(target + ".part", target)


def write_page(out, placements, n):
    """Page n with the pictures placed on it."""
    from PIL import Image
    images = {}
    for p in placements:
        with Image.open(os.path.join(out, p.name)) as img:
            images[p.name] = img.convert("RGBA")
    target = os.path.join(out, page_name(n))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    pack.draw_page(placements, n, images).save(target + ".part.png", optimize=False)
    os.replace(target + ".part.png", target)


def write_indexes(out, placements, quick, screen_lines):
    rows = [(p.name, page_name(p.page), p.x, p.y, p.w, p.h) for p in placements]
    rows += [(name, quick_page_name(name), 0, 0, w, h) for name, (w, h) in quick.items()]
    lines = [HEADER] + ["\t".join(str(v) for v in row) for row in sorted(rows)]
    os.makedirs(os.path.join(out, "atlas"), exist_ok=True)
    for name, content in ((INDEX_NAME, lines), (SCREENS_NAME, screen_lines)):
        path = os.path.join(out, name)
        with open(path + ".part", "w") as f:
            f.write("\n".join(content) + "\n")
        os.replace(path + ".part", path)


def remove_stale_pages(out, page_count, quick):
    """Deletes the pages (and their stamps) a smaller atlas no longer has."""
    folder = os.path.join(out, "atlas")
    keep = {os.path.basename(page_name(n)) for n in range(page_count)}
    keep |= {os.path.basename(quick_page_name(name)) for name in quick}
    keep |= {os.path.basename(INDEX_NAME), os.path.basename(SCREENS_NAME), ".stamps"}
    for f in os.listdir(folder):
        if f not in keep:
            os.remove(os.path.join(folder, f))
            stamp = os.path.join(folder, ".stamps", f + ".key")
            if os.path.exists(stamp):
                os.remove(stamp)


def atlas_jobs(out, placements, page_count, quick, screen_lines, code):
    """A job per page, keyed by what is placed on it and fed by those
    pictures alone, so that an edited picture redraws only its own pages; a
    job per QOI page; one for the two indexes, which follow the layout."""
    jobs = []
    for n in range(page_count):
        on_page = [p for p in placements if p.page == n]
        layout = "|".join(f"{p.name}:{p.x}:{p.y}:{p.w}:{p.h}" for p in on_page)
        jobs.append(Job(f"page {n} ({len(on_page)} pictures)", [os.path.join(out, page_name(n))],
                        functools.partial(write_page, out, on_page, n),
                        key=f"{VERSION} page {layout}",
                        sources=code + [os.path.join(out, p.name) for p in on_page]))
    for name in sorted(quick):
        jobs.append(Job(f"{quick_page_name(name)} (QOI)", [os.path.join(out, quick_page_name(name))],
                        functools.partial(write_quick_page, out, name), key=f"{VERSION} quick",
                        sources=code + [os.path.join(out, name)]))
    layout = "|".join([f"{p.name}:{p.page}:{p.x}:{p.y}:{p.w}:{p.h}" for p in placements] +
                      [f"{name}:quick:{w}:{h}" for name, (w, h) in sorted(quick.items())])
    key = hashlib.sha256("\n".join([VERSION, layout] + screen_lines).encode()).hexdigest()
    jobs.append(Job("index.tsv, screens.tsv",
                    [os.path.join(out, INDEX_NAME), os.path.join(out, SCREENS_NAME)],
                    functools.partial(write_indexes, out, placements, quick, screen_lines),
                    key=key, sources=code))
    return jobs


def build(out, table=screens.TABLE):
    try:
        import PIL  # noqa: F401
    except ImportError:
        raise BuildError("missing Python module PIL (Debian package python3-pil; "
                         "run `bash tools/install-deps.sh`)")
    uses = screens.read_table(table, out)
    quick = quick_sizes(out, [n for n in screens.quick_pictures(uses)
                              if os.path.isfile(os.path.join(out, n))])
    sizes = {n: size for n, size in candidates(out).items() if n not in quick}
    if not sizes:
        raise BuildError(f"no pictures to pack in {out}")
    placements = pack_groups(sizes, screens.page_groups(uses, sizes))
    page_count = 1 + max(p.page for p in placements)
    page_of = {p.name: page_name(p.page) for p in placements}
    page_of |= {name: quick_page_name(name) for name in quick}
    screen_lines = screens.screen_files(uses, page_of, INDEX_NAME)
    here = os.path.dirname(os.path.abspath(__file__))
    code = [os.path.join(here, f) for f in ("pack.py", "build.py", "screens.py")]
    code += [os.path.join(os.path.dirname(here), "common", "qoi.py")]
    print(f"[atlas] {len(sizes)} pictures on {page_count} pages, {len(quick)} on QOI pages",
          flush=True)
    run_jobs("atlas", atlas_jobs(out, placements, page_count, quick, screen_lines, code))
    remove_stale_pages(out, page_count, quick)
    # With every stage's pictures in place, redraw the screen mocks for review.
    sys.path.insert(0, os.path.join(os.path.dirname(here), "scenery"))
    import mocks
    import sheets
    run_jobs("screen mocks", mocks.jobs(out, sheets.sheet_dir(out)))


if __name__ == "__main__":
    main("atlas", build)
