"""The activity table (assets/activities.tsv): a letter's activities in order,
with the pictures the asset build makes for each. Run as a script it writes
the game's C++ rows of the table:

    activities.py --cxx-rows OUT [TABLE]

A malformed table stops with "TABLE:LINE: what is wrong"."""

import os
import re
import sys
from dataclasses import dataclass

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from common import palette, tables  # noqa: E402
from common.jobs import BuildError  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "activities.tsv")
COLUMNS = ("level", "screen", "card", "card_icon", "card_colour", "card_hang", "done_mark",
           "mark_colour", "mark_text")
PICTURE_COLUMNS = ("card", "done_mark")
HANGS = ("top", "bar")
# Everything but the level ends up in a C++ string literal: plain names only.
NAME = re.compile(r"[A-Za-z0-9_.\-]+")


class TableError(BuildError):
    pass


@dataclass(frozen=True)
class Activity:
    level: int
    screen: str
    card: str
    card_icon: str
    card_colour: str
    card_hang: str
    done_mark: str
    mark_colour: str
    mark_text: str
    where: str  # "path:line", for messages about this row


def _colour(value, where, column):
    if not value.isupper() or not isinstance(getattr(palette, value, None), str):
        raise TableError(f"{where}: {column} {value!r} is not a colour of common/palette.py")


def read(path=None):
    """The activities in order; TableError names the file and line of a bad row."""
    path = path or TABLE
    try:
        found = list(tables.rows(path))
    except OSError as e:
        raise TableError(f"{path}: cannot read: {e.strerror}") from None
    activities, pictures = [], {}
    for number, cols, line in found:
        where = f"{path}:{number}"
        if len(cols) != len(COLUMNS):
            raise TableError(f"{where}: want {len(COLUMNS)} tab-separated columns "
                             f"({', '.join(COLUMNS)}), found {len(cols)}: {line!r}")
        row = dict(zip(COLUMNS, cols))
        if row["level"] != str(len(activities) + 1):
            raise TableError(f"{where}: level {row['level']!r} should be {len(activities) + 1} "
                             "(levels count 1, 2, ... in order)")
        for column in COLUMNS[1:]:
            if not NAME.fullmatch(row[column]):
                raise TableError(f"{where}: {column} {row[column]!r} is empty or has "
                                 "characters other than letters, digits, '_', '.', '-'")
        for column in PICTURE_COLUMNS:
            name = row[column]
            if not name.endswith(".png"):
                raise TableError(f"{where}: {column} {name!r} is not a .png picture")
            if name in pictures:
                raise TableError(f"{where}: {column} {name!r} is already named at {pictures[name]}")
            pictures[name] = where
        if row["card_hang"] not in HANGS:
            raise TableError(f"{where}: card_hang {row['card_hang']!r} is not one of {', '.join(HANGS)}")
        _colour(row["card_colour"], where, "card_colour")
        _colour(row["mark_colour"], where, "mark_colour")
        row["level"] = int(row["level"])
        activities.append(Activity(**row, where=where))
    if not activities:
        raise TableError(f"{path}: no activities")
    return activities


def pictures(column, path=None):
    """Every activity's picture of a column ("card" or "done_mark"), in order."""
    if column not in PICTURE_COLUMNS:
        raise TableError(f"{path or TABLE}: no picture column {column!r} (want one of {', '.join(PICTURE_COLUMNS)})")
    return [getattr(a, column) for a in read(path)]


def table_pictures(pattern, path=None):
    """The pictures a manifest or screen table pattern "activities:COLUMN"
    stands for, or None for any other pattern."""
    if not pattern.startswith("activities:"):
        return None
    return pictures(pattern[len("activities:"):], path)


def cxx_rows(activities):
    """The C++ initialisers of shell::activities::kInOrder, one per activity."""
    head = "// Generated from assets/activities.tsv by assets/common/activities.py.\n"
    return head + "".join(f'{{{a.level}, "{a.screen}", "{a.card}", "{a.done_mark}", "{a.mark_text}"}},\n'
                          for a in activities)


def main(argv):
    if len(argv) not in (3, 4) or argv[1] != "--cxx-rows":
        print(f"usage: {argv[0]} --cxx-rows OUT [TABLE]", file=sys.stderr)
        return 2
    try:
        text = cxx_rows(read(argv[3] if len(argv) == 4 else None))
    except TableError as e:
        print(f"activity table: {e}", file=sys.stderr)
        return 1
    out = argv[2]
    try:
        with open(out) as f:
            if f.read() == text:
                return 0  # unchanged: keep its time so nothing recompiles
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "w") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
