"""Atlas packing and pages: placements stay on the page, never overlap with
their padding, repeat exactly for the same input; pages carry each picture
unchanged with its edges extruded; check_files accepts a good atlas and names
what is wrong with a bad one. Run: PYTHONPATH=assets python3 -m unittest
discover -s assets/atlas"""

import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import pack  # noqa: E402
import check_files  # noqa: E402
import build as atlas_build  # noqa: E402
from common import qoi  # noqa: E402
from common.jobs import BuildError  # noqa: E402

from PIL import Image  # noqa: E402


def random_sizes(seed, count, largest):
    rng = random.Random(seed)
    return {f"p{i}.png": (rng.randint(1, largest), rng.randint(1, largest)) for i in range(count)}


class PackTest(unittest.TestCase):
    CASES = [  # name, sizes, page size
        ("many small", random_sizes(1, 300, 64), 512),
        ("mixed", random_sizes(2, 120, 300), 1024),
        ("exact page fill", {"a.png": (508, 508)}, 512),
        ("thin strips", {f"s{i}.png": (1, 200) for i in range(50)} | {"w.png": (500, 1)}, 256 + 256),
    ]

    def test_placements_fit_and_never_overlap_with_padding(self):
        for name, sizes, page in self.CASES:
            with self.subTest(name):
                placed = pack.pack(sizes, page_size=page)
                self.assertEqual(sorted(p.name for p in placed), sorted(sizes))
                cells = {}
                for p in placed:
                    self.assertEqual((p.w, p.h), sizes[p.name])
                    cell = (p.x - pack.PAD, p.y - pack.PAD, p.x + p.w + pack.PAD, p.y + p.h + pack.PAD)
                    self.assertGreaterEqual(min(cell[0], cell[1]), 0, p)
                    self.assertLessEqual(max(cell[2], cell[3]), page, p)
                    cells.setdefault(p.page, []).append(cell)
                for page_cells in cells.values():
                    page_cells.sort()
                    for i, a in enumerate(page_cells):
                        for b in page_cells[i + 1:]:
                            if b[0] >= a[2]:
                                break
                            overlap = a[1] < b[3] and b[1] < a[3]
                            self.assertFalse(overlap, f"{a} overlaps {b}")

    def test_same_input_in_any_order_gives_the_same_placements(self):
        sizes = random_sizes(3, 80, 200)
        reordered = dict(reversed(list(sizes.items())))
        self.assertEqual(pack.pack(sizes, 1024), pack.pack(reordered, 1024))

    def test_too_large_picture_is_refused(self):
        with self.assertRaises(ValueError):
            pack.pack({"big.png": (510, 10)}, page_size=512)

    def test_page_holds_pictures_unchanged_with_extruded_edges(self):
        rng = random.Random(4)
        images = {}
        for i, (w, h) in enumerate(((5, 7), (1, 1), (12, 3))):
            img = Image.new("RGBA", (w, h))
            img.putdata([tuple(rng.randrange(256) for _ in range(4)) for _ in range(w * h)])
            images[f"i{i}.png"] = img
        placed = pack.pack({n: im.size for n, im in images.items()}, page_size=64)
        page = pack.draw_page(placed, 0, images)
        for p in placed:
            img = images[p.name]
            self.assertEqual(page.crop((p.x, p.y, p.x + p.w, p.y + p.h)).tobytes(), img.tobytes())
            for k in range(1, pack.PAD + 1):
                for x in range(p.w):
                    self.assertEqual(page.getpixel((p.x + x, p.y - k)), img.getpixel((x, 0)))
                    self.assertEqual(page.getpixel((p.x + x, p.y + p.h - 1 + k)), img.getpixel((x, p.h - 1)))
                for y in range(p.h):
                    self.assertEqual(page.getpixel((p.x - k, p.y + y)), img.getpixel((0, y)))
                    self.assertEqual(page.getpixel((p.x + p.w - 1 + k, p.y + y)), img.getpixel((p.w - 1, y)))
            self.assertEqual(page.getpixel((p.x - pack.PAD, p.y - pack.PAD)), img.getpixel((0, 0)))


class AtlasFolderTest(unittest.TestCase):
    """The stage over a small folder, then check_files' atlas check over it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "assets")
        os.makedirs(os.path.join(self.out, "sub"))
        rng = random.Random(5)
        for name, size in (("a b&c.png", (40, 30)), ("sub/d.png", (16, 16)), ("huge.png", (600, 20)),
                           ("e.png", (512, 512))):
            img = Image.new("RGBA", size, tuple(rng.randrange(256) for _ in range(4)))
            img.save(os.path.join(self.out, name))

    def tearDown(self):
        self.tmp.cleanup()

    def build(self):
        atlas_build.build(self.out)

    def index(self):
        with open(os.path.join(self.out, "atlas", "index.tsv")) as f:
            return f.read()

    def page_bytes(self):
        with open(os.path.join(self.out, "atlas", "page_0.png"), "rb") as f:
            return f.read()

    def test_packs_small_pictures_only_and_checks_clean(self):
        self.build()
        rows = [line.split("\t") for line in self.index().splitlines()]
        self.assertEqual(rows[0], check_files.ATLAS_HEADER.split("\t"))
        self.assertEqual(sorted(r[0] for r in rows[1:]), ["a b&c.png", "e.png", "sub/d.png"])
        self.assertTrue(all(r[1] == "atlas/page_0.png" for r in rows[1:]))
        self.assertEqual(check_files.check_atlas(self.out), [])

    def test_rebuild_is_identical(self):
        self.build()
        first = (self.index(), self.page_bytes())
        os.remove(os.path.join(self.out, "atlas", ".stamps", "index.tsv.key"))
        self.build()
        second = (self.index(), self.page_bytes())
        self.assertEqual(first, second)

    def test_check_names_each_fault(self):
        faults = [  # what is broken, how, the words the report must contain
            ("changed picture", lambda: Image.new("RGBA", (40, 30), (1, 2, 3, 4)).save(
                os.path.join(self.out, "a b&c.png")), "differ"),
            ("unpacked picture", lambda: Image.new("RGBA", (8, 8)).save(
                os.path.join(self.out, "new.png")), "not packed"),
            ("missing page", lambda: os.remove(os.path.join(self.out, "atlas", "page_0.png")), "missing"),
            ("bad header", lambda: self.rewrite_index(lambda t: t.replace("name\t", "file\t", 1)), "header"),
            ("rectangle off page", lambda: self.rewrite_index(
                lambda t: t.replace("\t40\t30", "\t4000\t30")), "outside"),
        ]
        for what, breakit, words in faults:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.build()
                breakit()
                problems = check_files.check_atlas(self.out)
                self.assertTrue(any(words in p for p in problems), problems)

    def rewrite_index(self, change):
        path = os.path.join(self.out, "atlas", "index.tsv")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(change(text))


class EditedPictureTest(unittest.TestCase):
    """An edited picture redraws only the pages that hold it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "assets")
        os.makedirs(self.out)
        # Five of 500 x 500: four fill page 0, the fifth goes on page 1.
        for n in range(5):
            Image.new("RGBA", (500, 500), (40 * n, 90, 200, 255)).save(
                os.path.join(self.out, f"p{n}.png"))

    def tearDown(self):
        self.tmp.cleanup()

    def pages(self):
        """{page file: (bytes, mtime)}, and {picture: page file}."""
        folder = os.path.join(self.out, "atlas")
        found = {}
        for f in sorted(os.listdir(folder)):
            if f.startswith("page_"):
                path = os.path.join(folder, f)
                with open(path, "rb") as data:
                    found[f] = (data.read(), os.stat(path).st_mtime_ns)
        with open(os.path.join(folder, "index.tsv")) as f:
            rows = [line.split("\t") for line in f.read().splitlines()[1:]]
        return found, {r[0]: os.path.basename(r[1]) for r in rows}

    def test_only_the_edited_pictures_page_is_written_again(self):
        atlas_build.build(self.out)
        before, page_of = self.pages()
        self.assertEqual(sorted(before), ["page_0.png", "page_1.png"])
        for edited in ("p0.png", "p4.png"):
            with self.subTest(edited=edited):
                img = Image.open(os.path.join(self.out, edited)).convert("RGBA")
                img.putpixel((10, 10), (1, 2, 3, 255))
                img.save(os.path.join(self.out, edited))
                atlas_build.build(self.out)
                after, page_of_after = self.pages()
                self.assertEqual(page_of_after, page_of)
                for page, (data, mtime) in before.items():
                    if page == page_of[edited]:
                        self.assertNotEqual(after[page][0], data)
                    else:
                        self.assertEqual(after[page], (data, mtime), page)
                before = after

    def test_nothing_changed_writes_nothing(self):
        atlas_build.build(self.out)
        before, _ = self.pages()
        atlas_build.build(self.out)
        self.assertEqual(self.pages()[0], before)


class ScreenPagesTest(unittest.TestCase):
    """Pictures go on their screen's pages (a letter's on its own when packed
    by letter, shared ones on shared pages), and atlas/screens.tsv names each
    screen's pages, single files and particle definitions with their pictures."""

    TABLE = "\n".join([
        "# screen, packing, pattern, ranges",
        "Home\tscreen\thome_%d.png\t1-2",
        "Home\tscreen\tback.png",
        "Home\tscreen\tstars.plist",
        "Home\tscreen\tfonts/f.ttf",
        "Trace\tletter\tt_%d_%d.png\t1-2\t1-2",
        "Trace\tscreen\tback.png",
        "Quiz\tscreen\tt_%d_%d.png\t1-2\t1-2",
    ]) + "\n"

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "assets")
        os.makedirs(self.out)
        for name, size in (("home_1.png", (30, 20)), ("home_2.png", (20, 30)), ("back.png", (8, 8)),
                           ("star.png", (4, 4)), ("wide.png", (900, 10)), ("stray.png", (5, 5))):
            Image.new("RGBA", size, (200, 100, 50, 255)).save(os.path.join(self.out, name))
        for letter in (1, 2):
            for n in (1, 2):
                Image.new("RGBA", (16, 16), (letter * 50, n * 50, 0, 255)).save(
                    os.path.join(self.out, f"t_{letter}_{n}.png"))
        import plistlib
        with open(os.path.join(self.out, "stars.plist"), "wb") as f:
            plistlib.dump({"textureFileName": "star.png"}, f)
        self.table = os.path.join(self.tmp.name, "screens.tsv")
        with open(self.table, "w") as f:
            f.write(self.TABLE)

    def tearDown(self):
        self.tmp.cleanup()

    def test_groups_and_screen_files(self):
        atlas_build.build(self.out, table=self.table)
        with open(os.path.join(self.out, "atlas", "index.tsv")) as f:
            page = {line.split("\t")[0]: line.split("\t")[1] for line in f.read().splitlines()[1:]}
        with open(os.path.join(self.out, "atlas", "screens.tsv")) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], "screen\tfile")
        files = {}
        for line in lines[1:]:
            screen, name = line.split("\t")
            files.setdefault(screen, set()).add(name)
        self.assertEqual(page["home_1.png"], page["home_2.png"])
        self.assertEqual(page["t_1_1.png"], page["t_1_2.png"])
        self.assertNotEqual(page["t_1_1.png"], page["t_2_1.png"])
        shared = page["back.png"]
        self.assertEqual(page["star.png"], page["home_1.png"], "a definition's picture is its screen's")
        self.assertEqual(len({shared, page["home_1.png"], page["t_1_1.png"], page["stray.png"]}), 4)
        self.assertNotIn("wide.png", page)
        self.assertEqual(files["Home"], {"atlas/index.tsv", page["home_1.png"], shared,
                                         "stars.plist", "fonts/f.ttf"})
        self.assertEqual(files["Trace"], {"atlas/index.tsv", page["t_1_1.png"], page["t_2_1.png"],
                                          shared})
        self.assertEqual(files["Quiz"], {"atlas/index.tsv", page["t_1_1.png"], page["t_2_1.png"]})


def mixed_picture(width, height, seed):
    """RGBA bytes that exercise every QOI operation: runs (longer than one op
    holds), small and larger steps, repeats of older colours, alpha changes."""
    rng = random.Random(seed)
    palette = [tuple(rng.randrange(256) for _ in range(4)) for _ in range(5)]
    out, px = bytearray(), [10, 20, 30, 255]
    for i in range(width * height):
        kind = (i // 37) % 6
        if kind == 1:
            px = [(c + rng.randint(-2, 1)) % 256 for c in px[:3]] + [px[3]]
        elif kind == 2:
            dg = rng.randint(-30, 30)
            px = [(px[0] + dg + rng.randint(-8, 7)) % 256, (px[1] + dg) % 256,
                  (px[2] + dg + rng.randint(-8, 7)) % 256, px[3]]
        elif kind == 3:
            px = list(rng.choice(palette))
        elif kind == 4:
            px = [rng.randrange(256) for _ in range(4)]
        out += bytes(px)  # kind 0 and 5: runs of the last pixel
    return bytes(out)


class QoiTest(unittest.TestCase):
    def test_round_trip_is_exact(self):
        for width, height, seed in ((1, 1, 1), (200, 3, 2), (63, 64, 3)):
            with self.subTest(size=(width, height)):
                rgba = mixed_picture(width, height, seed)
                self.assertEqual(qoi.decode(qoi.encode(width, height, rgba)), (width, height, rgba))

    def test_damaged_files_are_refused(self):
        good = qoi.encode(20, 20, mixed_picture(20, 20, 4))
        for what, data in (("cut short", good[:-20]), ("no end marker", good[:-1] + b"\x02"),
                           ("trailing bytes", good + b"\x00"), ("bad magic", b"qoiF" + good[4:]),
                           ("two channels", good[:12] + b"\x02" + good[13:]),
                           ("more pixels than data", good[:8] + (21).to_bytes(4, "big") + good[12:])):
            with self.subTest(what):
                with self.assertRaises(ValueError):
                    qoi.decode(data)


class QuickPageTest(unittest.TestCase):
    """A "quick" picture gets a QOI page of its own at its own size, whatever
    its size, and check_files reads and compares it like any page."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "assets")
        os.makedirs(os.path.join(self.out, "intro"))
        for name, size, seed in (("intro/logo.png", (700, 9), 6), ("small.png", (10, 10), 7)):
            Image.frombytes("RGBA", size, mixed_picture(*size, seed)).save(os.path.join(self.out, name))
        self.table = os.path.join(self.tmp.name, "screens.tsv")
        with open(self.table, "w") as f:
            f.write("Start\tquick\tintro/logo.png\nStart\tscreen\tsmall.png\n")

    def tearDown(self):
        self.tmp.cleanup()

    def test_quick_picture_on_its_own_qoi_page(self):
        atlas_build.build(self.out, table=self.table)
        with open(os.path.join(self.out, "atlas", "index.tsv")) as f:
            rows = {line.split("\t")[0]: line.split("\t")[1:] for line in f.read().splitlines()[1:]}
        self.assertEqual(rows["intro/logo.png"], ["atlas/intro_logo.qoi", "0", "0", "700", "9"])
        self.assertEqual(rows["small.png"][0], "atlas/page_0.png")
        with open(os.path.join(self.out, "atlas", "intro_logo.qoi"), "rb") as f:
            width, height, rgba = qoi.decode(f.read())
        with Image.open(os.path.join(self.out, "intro", "logo.png")) as img:
            self.assertEqual((width, height, rgba), (700, 9, img.convert("RGBA").tobytes()))
        with open(os.path.join(self.out, "atlas", "screens.tsv")) as f:
            self.assertIn("Start\tatlas/intro_logo.qoi", f.read().splitlines())
        self.assertEqual(check_files.check_atlas(self.out), [])
        with open(os.path.join(self.out, "atlas", "intro_logo.qoi"), "r+b") as f:
            f.truncate(100)
        self.assertTrue(any("unreadable" in p for p in check_files.check_atlas(self.out)))

    def test_palette_picture_is_refused(self):
        Image.new("P", (4, 4)).save(os.path.join(self.out, "intro", "logo.png"))
        with self.assertRaises(BuildError):
            atlas_build.build(self.out, table=self.table)


if __name__ == "__main__":
    unittest.main()
