"""Checks a built asset folder against assets/manifest.tsv: every file the
game loads is present and decodes (pictures fully, fonts as TrueType, particle
definitions as property lists with what an emitter needs, sounds with a sane
length), and atlas/index.tsv agrees with its pages and the single files.

Usage: check_files.py OUT_DIR        (exit 1 and a line per problem on failure)
"""

import os
import plistlib
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import activities, qoi, tables  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST = os.path.join(HERE, "manifest.tsv")
SOUND_LIMITS = {"word": (0.05, 2.0), "effect": (0.02, 1.5), "music": (30.0, 600.0)}
EMITTER_KEYS = ["maxParticles", "duration", "emitterType", "particleLifespan",
                "startParticleSize", "finishParticleSize", "startColorRed", "startColorGreen",
                "startColorBlue", "startColorAlpha", "blendFuncSource", "blendFuncDestination"]
GRAVITY_KEYS = ["speed", "angle", "gravityx", "gravityy"]
RADIAL_KEYS = ["maxRadius", "minRadius"]
ATLAS_HEADER = "name\tpage\tx\ty\tw\th"
ATLAS_MAX_SIDE = 512
SCREENS_HEADER = "screen\tfile"


def expand(pattern, ranges):
    """Every name a pattern with %d fields yields, the first range filling the first field."""
    if not ranges:
        return [pattern]
    a, b = (int(v) for v in ranges[0].split("-"))
    names = []
    for n in range(a, b + 1):
        head, sep, tail = pattern.partition("%d")
        if not sep:
            raise ValueError(f"pattern {pattern!r} has fewer %d than ranges")
        names.extend(head + str(n) + rest for rest in expand(tail, ranges[1:]))
    return names


def read_manifest(path=MANIFEST):
    entries = []
    for number, cols, _ in tables.rows(path):
        kind, pattern, ranges = cols[0], cols[1], cols[2:]
        if pattern.count("%d") != len(ranges):
            raise ValueError(f"{path}:{number}: {pattern!r} needs {pattern.count('%d')} ranges")
        listed = activities.table_pictures(pattern)
        entries.extend((kind, name) for name in (expand(pattern, ranges) if listed is None else listed))
    return entries


def check_image(path):
    from PIL import Image
    with Image.open(path) as img:
        img.load()
        if img.width < 1 or img.height < 1:
            return "picture has no pixels"
    return ""


def check_font(path):
    """A TrueType/OpenType file: sfnt header, table directory inside the file,
    the tables a renderer needs, and the head table's magic number."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12:
        return "font file too short"
    version, count = struct.unpack(">4sH", data[:6])
    if version not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        return f"not a TrueType/OpenType font (version {version!r})"
    tables = {}
    for i in range(count):
        entry = data[12 + 16 * i: 28 + 16 * i]
        if len(entry) < 16:
            return "table directory runs past the end of the file"
        tag, _, offset, length = struct.unpack(">4sIII", entry)
        if offset + length > len(data):
            return f"table {tag.decode('latin-1')} runs past the end of the file"
        tables[tag.decode("latin-1")] = (offset, length)
    needed = ["cmap", "head", "hhea", "hmtx", "maxp"]
    needed += ["glyf", "loca"] if version != b"OTTO" else ["CFF "]
    missing = [t for t in needed if t not in tables]
    if missing:
        return "font lacks table(s) " + ", ".join(missing)
    offset, length = tables["head"]
    if length < 16 or struct.unpack(">I", data[offset + 12: offset + 16])[0] != 0x5F0F3CF5:
        return "font head table has a bad magic number"
    return ""


def check_particle(path):
    try:
        with open(path, "rb") as f:
            plist = plistlib.load(f, fmt=plistlib.FMT_XML)
    except Exception as e:
        return f"not an XML property list: {e}"
    if not isinstance(plist, dict):
        return "property list is not a dictionary"
    keys = list(EMITTER_KEYS)
    keys += RADIAL_KEYS if plist.get("emitterType") == 1 else GRAVITY_KEYS
    missing = [k for k in keys if k not in plist]
    if missing:
        return "missing key(s) " + ", ".join(missing)
    bad = [k for k in keys if isinstance(plist[k], bool) or not isinstance(plist[k], (int, float))]
    if bad:
        return "non-numeric key(s) " + ", ".join(bad)
    if plist["maxParticles"] <= 0:
        return "maxParticles must be positive"
    if plist.get("textureImageData"):
        return ""
    texture = plist.get("textureFileName")
    if not isinstance(texture, str) or not texture:
        return "no textureFileName and no textureImageData"
    tex_path = os.path.join(os.path.dirname(path), texture)
    if not os.path.isfile(tex_path):
        return f"texture {texture!r} not found"
    problem = check_image(tex_path)
    return f"texture {texture!r}: {problem}" if problem else ""


def sound_length(path):
    """Decodes the whole file with sox; returns its length in seconds."""
    proc = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    m = re.search(r"Length \(seconds\):\s*([0-9.]+)", proc.stderr)
    if proc.returncode != 0 or not m:
        raise ValueError(proc.stderr.strip().splitlines()[-1] if proc.stderr.strip() else "sox failed")
    return float(m.group(1))


def check_sound(path, kind):
    try:
        length = sound_length(path)
    except ValueError as e:
        return f"does not decode: {e}"
    low, high = SOUND_LIMITS[kind]
    if not low <= length <= high:
        return f"lasts {length:.2f} s, a {kind} sound must last {low} to {high} s"
    return ""


def check_document(path):
    with open(path, "rb") as f:
        head = f.read(8)
    return "" if head.startswith(b"%PDF-") else "is not a PDF"


def check_one(out, kind, name):
    path = os.path.join(out, name)
    if not os.path.isfile(path):
        return "missing"
    try:
        if kind == "image":
            return check_image(path)
        if kind == "font":
            return check_font(path)
        if kind == "particle":
            return check_particle(path)
        if kind in SOUND_LIMITS:
            return check_sound(path, kind)
        if kind == "document":
            return check_document(path)
    except Exception as e:
        return f"{type(e).__name__}: {e}"
    return f"unknown kind {kind!r}"


def open_page(path):
    """An atlas page as an RGBA picture: PNG, or QOI for the quick pages."""
    from PIL import Image
    if path.endswith(".qoi"):
        with open(path, "rb") as f:
            width, height, rgba = qoi.decode(f.read())
        return Image.frombytes("RGBA", (width, height), rgba)
    with Image.open(path) as img:
        return img.convert("RGBA")


def check_atlas(out):
    """Problems with atlas/index.tsv: format, pages, rectangles, coverage."""
    from PIL import Image
    problems = []
    index = os.path.join(out, "atlas", "index.tsv")
    if not os.path.isfile(index):
        return ["atlas/index.tsv: missing"]
    with open(index) as f:
        lines = f.read().split("\n")
    if not lines or lines[0] != ATLAS_HEADER:
        return [f"atlas/index.tsv: header must be {ATLAS_HEADER!r}"]
    pages, seen, rects = {}, set(), {}
    for number, line in enumerate(lines[1:], 2):
        if not line:
            continue
        cols = line.split("\t")
        where = f"atlas/index.tsv:{number}"
        if len(cols) != 6:
            problems.append(f"{where}: expected 6 columns")
            continue
        name, page = cols[0], cols[1]
        try:
            x, y, w, h = (int(v) for v in cols[2:])
        except ValueError:
            problems.append(f"{where}: rectangle is not four integers")
            continue
        if name in seen:
            problems.append(f"{where}: {name} listed twice")
        seen.add(name)
        if page not in pages:
            page_path = os.path.join(out, page)
            if not os.path.isfile(page_path):
                problems.append(f"{where}: page {page} missing")
                pages[page] = None
            else:
                try:
                    pages[page] = open_page(page_path)
                except (OSError, ValueError) as e:
                    problems.append(f"{where}: page {page} unreadable: {e}")
                    pages[page] = None
        page_img = pages[page]
        if page_img is None:
            continue
        if x < 0 or y < 0 or w < 1 or h < 1 or x + w > page_img.width or y + h > page_img.height:
            problems.append(f"{where}: {name} rectangle lies outside {page}")
            continue
        source = os.path.join(out, name)
        if not os.path.isfile(source):
            problems.append(f"{where}: {name} has no single file")
            continue
        with Image.open(source) as img:
            img = img.convert("RGBA")
        if img.size != (w, h):
            problems.append(f"{where}: {name} is {img.width}x{img.height}, rectangle {w}x{h}")
        elif page_img.crop((x, y, x + w, y + h)).tobytes() != img.tobytes():
            problems.append(f"{where}: {name} pixels on {page} differ from the file")
        for other, (ox, oy, ow, oh) in rects.get(page, {}).items():
            if x < ox + ow and ox < x + w and y < oy + oh and oy < y + h:
                problems.append(f"{where}: {name} overlaps {other} on {page}")
        rects.setdefault(page, {})[name] = (x, y, w, h)
    for root, dirs, files in os.walk(out):
        dirs[:] = [d for d in dirs if d not in ("atlas", ".stamps", "contact_sheets", "icons")]
        for f in files:
            if not f.lower().endswith(".png"):
                continue
            rel = os.path.relpath(os.path.join(root, f), out).replace(os.sep, "/")
            with Image.open(os.path.join(root, f)) as img:
                small = img.width <= ATLAS_MAX_SIDE and img.height <= ATLAS_MAX_SIDE
            if small and rel not in seen:
                problems.append(f"atlas/index.tsv: {rel} ({img.width}x{img.height}) is not packed")
    return problems


def check_screen_files(out, entries):
    """Problems with atlas/screens.tsv: format, files that are not there, and
    manifest pictures, particle definitions or fonts that no screen lists."""
    path = os.path.join(out, "atlas", "screens.tsv")
    if not os.path.isfile(path):
        return ["atlas/screens.tsv: missing"]
    with open(path) as f:
        lines = f.read().splitlines()
    if not lines or lines[0] != SCREENS_HEADER:
        return [f"atlas/screens.tsv: header must be {SCREENS_HEADER!r}"]
    problems, listed = [], set()
    for number, line in enumerate(lines[1:], 2):
        cols = line.split("\t")
        if len(cols) != 2 or not all(cols):
            problems.append(f"atlas/screens.tsv:{number}: expected screen and file")
            continue
        if cols[1] not in listed and not os.path.isfile(os.path.join(out, cols[1])):
            problems.append(f"atlas/screens.tsv:{number}: {cols[1]} does not exist")
        listed.add(cols[1])
    pages = {}
    index = os.path.join(out, "atlas", "index.tsv")
    if os.path.isfile(index):
        with open(index) as f:
            pages = dict(line.split("\t")[:2] for line in f.read().splitlines()[1:] if line)
    for kind, name in entries:
        if kind in ("image", "particle", "font") and pages.get(name, name) not in listed:
            problems.append(f"atlas/screens.tsv: no screen lists {name}")
    return problems


def check(out):
    entries = read_manifest()
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda e: check_one(out, *e), entries))
    problems = [f"{name} ({kind}): {r}" for (kind, name), r in zip(entries, results) if r]
    problems += check_atlas(out)
    problems += check_screen_files(out, entries)
    return len(entries), problems


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    out = argv[1]
    if not os.path.isdir(out):
        print(f"asset check: {out} is not a folder", file=sys.stderr)
        return 1
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("asset check: missing Python module PIL (python3-pil)", file=sys.stderr)
        return 1
    count, problems = check(out)
    for p in problems:
        print(p)
    print(f"asset check: {count} files from the manifest, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
