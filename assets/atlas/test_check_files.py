"""check_files on single files: manifest patterns expand to every name, and
each kind of file is accepted when sound and rejected with a reason when not.
Run: PYTHONPATH=assets python3 -m unittest discover -s assets/atlas"""

import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import check_files  # noqa: E402

from PIL import Image  # noqa: E402

ANDIKA = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
EMITTER = {k: 1 for k in check_files.EMITTER_KEYS + check_files.GRAVITY_KEYS} | {"emitterType": 0}


class ExpandTest(unittest.TestCase):
    def test_patterns(self):
        cases = [
            ("plain", "hs_bg.png", [], ["hs_bg.png"]),
            ("one range", "a_%d.png", ["1-3"], ["a_1.png", "a_2.png", "a_3.png"]),
            ("two ranges, first outer", "o_%d_%d.png", ["1-2", "1-2"],
             ["o_1_1.png", "o_1_2.png", "o_2_1.png", "o_2_2.png"]),
        ]
        for name, pattern, ranges, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_files.expand(pattern, ranges), expected)

    def test_manifest_names_are_unique_and_complete(self):
        names = [n for _, n in check_files.read_manifest()]
        self.assertEqual(len(names), len(set(names)))
        for n in ("p3_red_letter_52.png", "vocal_alpha_26_3.mp3", "Tool Entry & Exit 1.mp3"):
            self.assertIn(n, names)


class FileKindTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        Image.new("RGBA", (8, 8), (255, 0, 0, 255)).save(self.path("good.png"))
        with open(self.path("good.png"), "rb") as f:
            data = f.read()
        self.write("truncated.png", data[: len(data) // 2])
        self.write("text.png", b"not a picture")
        shutil.copy(ANDIKA, self.path("good.ttf"))
        with open(ANDIKA, "rb") as f:
            font = f.read()
        self.write("cut.ttf", font[:2000])
        self.write("ascii.ttf", b"hello world, not a font at all")
        self.plist("good.plist", dict(EMITTER, textureFileName="good.png"))
        self.plist("no_texture.plist", dict(EMITTER, textureFileName="gone.png"))
        self.plist("missing_key.plist", {k: v for k, v in EMITTER.items() if k != "maxParticles"}
                   | {"textureFileName": "good.png"})
        self.plist("text_number.plist", dict(EMITTER, speed="fast", textureFileName="good.png"))
        self.write("broken.plist", b"<plist><dict><key>x</key>")
        for name, seconds in (("short.mp3", 0.5), ("long.mp3", 2.5)):
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", self.path(name), "synth", str(seconds),
                            "sine", "440"], check=True, capture_output=True)
        self.write("noise.mp3", b"\x00" * 3000)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def path(self, name):
        return os.path.join(self.tmp, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def plist(self, name, value):
        with open(self.path(name), "wb") as f:
            plistlib.dump(value, f, fmt=plistlib.FMT_XML)

    def test_each_kind(self):
        cases = [  # kind, file, words of the problem ("" = accepted)
            ("image", "good.png", ""),
            ("image", "truncated.png", "Error"),
            ("image", "text.png", "Error"),
            ("image", "absent.png", "missing"),
            ("font", "good.ttf", ""),
            ("font", "cut.ttf", "past the end"),
            ("font", "ascii.ttf", "not a TrueType"),
            ("particle", "good.plist", ""),
            ("particle", "no_texture.plist", "not found"),
            ("particle", "missing_key.plist", "maxParticles"),
            ("particle", "text_number.plist", "non-numeric"),
            ("particle", "broken.plist", "property list"),
            ("effect", "short.mp3", ""),
            ("word", "long.mp3", "must last"),
            ("music", "short.mp3", "must last"),
            ("effect", "noise.mp3", "decode"),
        ]
        for kind, name, words in cases:
            with self.subTest(f"{kind} {name}"):
                problem = check_files.check_one(self.tmp, kind, name)
                if words:
                    self.assertIn(words, problem)
                else:
                    self.assertEqual(problem, "")


if __name__ == "__main__":
    unittest.main()
