"""Letter stage: tracing pictures, letter pictures, object pictures, the label
font and their contact sheets. Usage: build.py OUT_DIR"""

import functools
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from common.jobs import BuildError, Job, main, require_tools, run_jobs  # noqa: E402

import font  # noqa: E402
from common import packs  # noqa: E402
import objects  # noqa: E402
import pictures  # noqa: E402
import raster  # noqa: E402
import tracing  # noqa: E402

STAGE = "letters"
CODE = [os.path.join(HERE, f) for f in
        ("font.py", "raster.py", "strokes.py", "tracing.py", "pictures.py", "objects.py")]
PALETTE = os.path.join(HERE, "..", "common", "palette.py")
CARDS = os.path.join(HERE, "..", "common", "tracing_cards.py")
TILES = os.path.join(HERE, "..", "common", "picker_tiles.py")


def ensure_emoji_package() -> None:
    """Installs the locked emoji art package when it is missing or stale."""
    lock = os.path.join(HERE, "package-lock.json")
    installed = os.path.join(HERE, "node_modules", ".package-lock.json")
    if os.path.exists(installed) and os.path.getmtime(installed) >= os.path.getmtime(lock):
        return
    require_tools("npm")
    print(f"[{STAGE}] npm ci (emoji art)", flush=True)
    result = subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=HERE,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise BuildError("npm ci failed in assets/letters:\n" + result.stderr.strip())


def write_svg(svg_func, arg, out_png):
    raster.render(svg_func(arg), out_png)


def subset_font(source, target):
    """The font cut down to the labels' characters (a few KB instead of
    hundreds), without hinting, which the rasteriser does not use, and renamed
    as the licence asks of a modified font."""
    import logging

    from fontTools import subset
    from fontTools.ttLib import TTFont

    # It names each table it drops (the Graphite ones); nothing to act on.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)

    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]
    face = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in font.label_characters()])
    subsetter.subset(face)
    style = "Bold"
    names = {1: font.LABEL_FONT_NAME, 3: f"{font.LABEL_FONT_NAME} {style}",
             4: f"{font.LABEL_FONT_NAME} {style}",
             6: font.LABEL_FONT_NAME.replace(" ", "") + "-" + style}
    table = face["name"]
    for record in list(table.names):
        if record.nameID in names:
            record.string = names[record.nameID]
        elif record.nameID in (16, 17, 21, 22):
            table.removeNames(nameID=record.nameID)
    face.save(target)


def copy_font(out_dir):
    fonts = os.path.join(out_dir, "fonts")
    os.makedirs(fonts, exist_ok=True)
    subset_font(font.FONT_PATH, os.path.join(fonts, "Marker Felt.ttf.part"))
    os.replace(os.path.join(fonts, "Marker Felt.ttf.part"), os.path.join(fonts, "Marker Felt.ttf"))
    # The licence text, from the package's copyright file (Debian's indented form).
    lines = open(font.FONT_LICENCE, encoding="utf-8").read().splitlines()
    start = next(i + 1 for i, l in enumerate(lines)
                 if l.startswith("License:") and i + 1 < len(lines) and lines[i + 1].startswith(" "))
    text = []
    for line in lines[start:]:
        if line and not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    with open(os.path.join(fonts, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(text).strip() + "\n")


def jobs(out_dir):
    work = os.path.join(os.path.dirname(out_dir), "asset-work", STAGE)
    code = CODE + [PALETTE, CARDS, TILES]
    out = []
    for n in range(1, 27):
        for small in (False, True):
            form = "small" if small else "capital"
            out.append(Job(
                name=f"tracing {form} {n}",
                outputs=[os.path.join(out_dir, f"p1_{form}_{k}_{n}.png")
                         for k in ("white", "border", "dotted")],
                run=functools.partial(tracing.build_form, n, small, out_dir, work),
                key=f"tracing 1 {n} {small}", sources=code + [font.FONT_PATH]))
        for name, func in ((f"Subls_alpha_{n}.png", pictures.tile_svg),
                           (f"p2_alpha_round_{n}.png", pictures.badge_svg),
                           (f"p4_alpha_main_{n}.png", pictures.main_svg)):
            out.append(Job(name=name, outputs=[os.path.join(out_dir, name)],
                           run=functools.partial(write_svg, func, n, os.path.join(out_dir, name)),
                           key=f"{name} 1", sources=code + [font.FONT_PATH]))
    for n in range(1, 53):
        for name, func in ((f"p3_red_letter_{n}.png", pictures.drag_letter_svg),
                           (f"p3_random_alpha_{n}.png", pictures.target_svg)):
            out.append(Job(name=name, outputs=[os.path.join(out_dir, name)],
                           run=functools.partial(write_svg, func, n, os.path.join(out_dir, name)),
                           key=f"{name} 1", sources=code + [font.FONT_PATH]))
    for pack in packs.all_packs():
        out += object_jobs(pack, out_dir)
    out.append(Job(name="fonts/Marker Felt.ttf",
                   outputs=[os.path.join(out_dir, "fonts", "Marker Felt.ttf"),
                            os.path.join(out_dir, "fonts", "OFL.txt")],
                   run=functools.partial(copy_font, out_dir), key="font 3 " + font.label_characters(),
                   sources=[font.FONT_PATH, font.FONT_LICENCE, os.path.join(HERE, "build.py"),
                            os.path.join(HERE, "font.py")]))
    return out


def object_jobs(pack, out_dir):
    out = []
    for w in packs.own_pictures(pack):
        svg = objects.source_svg(w.picture)
        if not os.path.exists(svg):
            raise BuildError(f"{pack.tag}: missing picture source {w.picture} for '{w.word}' ({svg})")
        name = pack.out_name(objects.object_name(w.letter, w.number))
        out.append(Job(name=f"{name} ({w.word})", outputs=[os.path.join(out_dir, name)],
                       run=functools.partial(objects.build_object, svg, os.path.join(out_dir, name)),
                       key=f"object {objects.OBJECT_SIZE}", sources=[svg, os.path.join(HERE, "objects.py")]))
    return out


def build(out_dir: str) -> None:
    require_tools("rsvg-convert")
    for module in ("PIL", "numpy", "scipy", "fontTools"):
        try:
            __import__(module)
        except ImportError:
            raise BuildError(f"missing Python module {module} (run `bash tools/install-deps.sh`)")
    if not os.path.exists(font.FONT_PATH):
        raise BuildError(f"missing font {font.FONT_PATH} (package fonts-sil-andika)")
    ensure_emoji_package()
    run_jobs(STAGE, jobs(out_dir))
    import sheets
    sheets.write_all(out_dir)


if __name__ == "__main__":
    main(STAGE, build)
