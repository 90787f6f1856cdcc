"""The screen table (assets/screens.tsv): which files each screen loads, how
its pictures are grouped onto atlas pages, and the per-screen file lists the
atlas stage writes to atlas/screens.tsv."""

import os
import plistlib
from dataclasses import dataclass
from typing import Dict, List, Optional

from common import tables
from common.jobs import BuildError

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ASSETS, "screens.tsv")
PACKINGS = ("screen", "letter", "quick")
SCREENS_HEADER = "screen\tfile"


@dataclass(frozen=True)
class Use:
    screen: str
    name: str
    letter: Optional[int]  # the page group's letter when packed by letter
    quick: bool = False  # a page of its own, in QOI


def expand(pattern, ranges):
    """Every name with its first %d's value: the first range fills the first
    %d, the next range the next (manifest.tsv's rule)."""
    if not ranges:
        return [(pattern, None)]
    a, b = (int(v) for v in ranges[0].split("-"))
    head, sep, tail = pattern.partition("%d")
    out = []
    for n in range(a, b + 1):
        out.extend((head + str(n) + rest, n) for rest, _ in expand(tail, ranges[1:]))
    return out


def particle_picture(out, definition):
    """The picture a particle definition names, or None when it cannot be read
    (check_definitions reports a bad definition)."""
    try:
        with open(os.path.join(out, definition), "rb") as f:
            picture = plistlib.load(f).get("textureFileName")
    except (OSError, plistlib.InvalidFileException, ValueError):
        return None
    return picture if isinstance(picture, str) and picture else None


def read_table(path, out):
    """The table's uses in order, each particle definition followed by its picture."""
    uses = []
    for number, cols, line in tables.rows(path):
        if len(cols) < 3 or cols[1] not in PACKINGS or cols[2].count("%d") != len(cols) - 3:
            raise BuildError(f"{path}:{number}: want screen, {'|'.join(PACKINGS)}, "
                             f"pattern and one range per %d: {line!r}")
        screen, packing = cols[0], cols[1]
        for name, letter in expand(cols[2], cols[3:]):
            uses.append(Use(screen, name, letter if packing == "letter" else None,
                            packing == "quick"))
            if name.endswith(".plist"):
                picture = particle_picture(out, name)
                if picture:
                    uses.append(Use(screen, picture, None))
    return uses


def quick_pictures(uses: List[Use]) -> List[str]:
    """The pictures some screen packs "quick", in the table's order."""
    return list(dict.fromkeys(u.name for u in uses if u.quick))


def page_groups(uses: List[Use], sizes: Dict[str, tuple]) -> List[List[str]]:
    """The pictures of `sizes` in page groups, in the table's order: a letter's
    pictures of a screen that packs by letter (a content pack's folder apart),
    then each screen's own, then
    the pictures several screens share, then the pictures no screen lists."""
    owners: Dict[str, List[str]] = {}
    by_letter: Dict[str, tuple] = {}
    for u in uses:
        owners.setdefault(u.name, [])
        if u.screen not in owners[u.name]:
            owners[u.name].append(u.screen)
        if u.letter is not None and u.name not in by_letter:
            by_letter[u.name] = (u.screen, u.letter)
    groups: Dict[tuple, List[str]] = {}
    for u in uses:
        if u.name not in sizes:
            continue
        if u.name in by_letter:
            # A content pack's own pictures (in its folder) get pages apart
            # from the default's of the same letter.
            key = ("letter",) + by_letter[u.name] + (os.path.dirname(u.name),)
        elif len(owners[u.name]) > 1:
            key = ("shared",)
        else:
            key = ("screen", u.screen)
        if u.name not in groups.setdefault(key, []):
            groups[key].append(u.name)
    shared = groups.pop(("shared",), [])
    listed = {n for members in groups.values() for n in members} | set(shared)
    unlisted = sorted(n for n in sizes if n not in listed)
    return [m for m in list(groups.values()) + [shared, unlisted] if m]


def screen_files(uses: List[Use], page_of: Dict[str, str], index_name: str) -> List[str]:
    """atlas/screens.tsv's lines: for every screen, the atlas index and each
    file its pictures, particle definitions and fonts are read from."""
    files: Dict[str, set] = {}
    for u in uses:
        files.setdefault(u.screen, {index_name}).add(page_of.get(u.name, u.name))
    return [SCREENS_HEADER] + [f"{screen}\t{f}" for screen, names in files.items()
                               for f in sorted(names)]
