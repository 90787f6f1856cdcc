"""The activity table: a bad row stops the build naming its file and line,
and a row added to the table reaches the art, the asset check and the screen
table without any other edit.
Run: PYTHONPATH=assets python3 -m unittest discover -s assets/atlas"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ASSETS)
sys.path.insert(0, os.path.join(ASSETS, "scenery"))

import check_files  # noqa: E402
from atlas import screens  # noqa: E402
from common import activities  # noqa: E402
import level_map  # noqa: E402
import parents_corner  # noqa: E402

GOOD = ["1\tphase_1_tracing\tls_level_1.png\ttracing\tCORAL\ttop\tpc_mark_done_1.png\tCORAL\tboard.trace",
        "2\tphase_2_words\tls_level_2.png\tgift\tPURPLE\ttop\tpc_mark_done_2.png\tORANGE\tboard.words"]
FIFTH = "5\tphase_4_guess_objects\tls_level_5.png\tguess\tSUN\tbar\tpc_mark_done_5.png\tSUN\tboard.more"


def write_table(test, lines):
    """A table file of the lines after one comment line, removed after the test."""
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    path = os.path.join(folder, "activities.tsv")
    with open(path, "w") as f:
        f.write("# comment\n" + "".join(line + "\n" for line in lines))
    return path


class BadRowTest(unittest.TestCase):
    def test_bad_rows_name_file_and_line(self):
        row2 = GOOD[1].split("\t")

        def second(column, value):
            cols = list(row2)
            cols[activities.COLUMNS.index(column)] = value
            return "\t".join(cols)

        cases = [
            ("a column short", second("mark_text", "x")[:-2], "columns"),
            ("level out of order", second("level", "3"), "should be 2"),
            ("level not a number", second("level", "two"), "should be 2"),
            ("colour not in the palette", second("card_colour", "BLUE"), "not a colour"),
            ("palette helper, not a colour", second("mark_colour", "LETTER_CYCLE"), "not a colour"),
            ("unknown hang", second("card_hang", "side"), "card_hang"),
            ("card not a png", second("card", "ls_level_2.jpg"), "not a .png"),
            ("card named twice", second("card", "ls_level_1.png"), "already named at"),
            ("mark reuses a card", second("done_mark", "ls_level_1.png"), "already named at"),
            ("quote in a C++ string", second("mark_text", 'board"words'), "characters"),
            ("empty screen", second("screen", ""), "empty"),
        ]
        for name, bad, says in cases:
            with self.subTest(name):
                table = write_table(self, [GOOD[0], bad])
                with self.assertRaises(activities.TableError) as e:
                    activities.read(table)
                self.assertIn(f"{table}:3: ", str(e.exception))
                self.assertIn(says, str(e.exception))

    def test_empty_table_fails(self):
        with self.assertRaisesRegex(activities.TableError, "no activities"):
            activities.read(write_table(self, []))

    def test_generator_fails_without_writing(self):
        table = write_table(self, [GOOD[0], GOOD[1].replace("PURPLE", "MAUVE")])
        out = os.path.join(os.path.dirname(table), "rows.inc")
        run = subprocess.run([sys.executable, activities.__file__, "--cxx-rows", out, table],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn(f"{table}:3: card_colour 'MAUVE'", run.stderr)
        self.assertFalse(os.path.exists(out))

    def test_generator_writes_the_rows(self):
        table = write_table(self, GOOD)
        out = os.path.join(os.path.dirname(table), "rows.inc")
        run = subprocess.run([sys.executable, activities.__file__, "--cxx-rows", out, table],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(out) as f:
            rows = [line for line in f if not line.startswith("//")]
        self.assertEqual(rows, [
            '{1, "phase_1_tracing", "ls_level_1.png", "pc_mark_done_1.png", "board.trace"},\n',
            '{2, "phase_2_words", "ls_level_2.png", "pc_mark_done_2.png", "board.words"},\n'])


class AddedRowTest(unittest.TestCase):
    """A fifth activity in the table: its card and mark are drawn, the asset
    check wants them, and the level map and the corner list them."""

    def setUp(self):
        with open(activities.TABLE) as f:
            lines = [line.rstrip("\n") for line in f]
        self.saved = activities.TABLE
        activities.TABLE = write_table(self, lines + [FIFTH])

    def tearDown(self):
        activities.TABLE = self.saved

    def test_new_pictures_reach_every_reader(self):
        made = lambda name, svg, group: name  # noqa: E731
        self.assertIn("ls_level_5.png", level_map.pictures(made))
        self.assertIn("pc_mark_done_5.png", parents_corner.pictures(made))
        entries = check_files.read_manifest()
        for name in ("ls_level_5.png", "pc_mark_done_5.png"):
            self.assertIn(("image", name), entries)
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(check_files.check_one(out, "image", "ls_level_5.png"), "missing")
            uses = {(u.screen, u.name) for u in screens.read_table(screens.TABLE, out)}
        self.assertIn(("Level_screen", "ls_level_5.png"), uses)
        self.assertIn(("ParentsCorner", "pc_mark_done_5.png"), uses)

    def test_unknown_icon_names_the_row(self):
        third = "3\tPhase_3_findLetter\tls_level_3.png\tdance\tTEAL\tbar\tpc_mark_done_3.png\tTEAL\tboard.find"
        activities.TABLE = write_table(self, GOOD + [third])
        with self.assertRaisesRegex(activities.TableError, r"activities.tsv:4: card_icon 'dance'"):
            level_map.pictures(lambda *a: a[0])


if __name__ == "__main__":
    unittest.main()
