"""The letter-picture contrast measure on small pictures with known answers."""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common import contrast  # noqa: E402


def picture(layers, size=40):
    """Square RGBA bytes: each layer (colour, fraction of rows, alpha) in turn."""
    out = np.zeros((size, size, 4))
    row = 0
    for colour, share, alpha in layers:
        rows = int(round(share * size))
        out[row:row + rows, :, :3] = contrast.hex_rgb(colour)
        out[row:row + rows, :, 3] = alpha * 255
        row += rows
    return out


class Ratio(unittest.TestCase):
    def test_known_pairs(self):
        cases = [("#FFFFFF", "#000000", 21.0), ("#FFFFFF", "#FFFFFF", 1.0),
                 ("#FF6B6B", "#FFFFFF", 2.78), ("#9B5DE5", "#2A2A38", 3.42)]
        for a, b, expected in cases:
            with self.subTest(a=a, b=b):
                self.assertAlmostEqual(contrast.ratio(contrast.hex_rgb(a), contrast.hex_rgb(b)),
                                       expected, places=2)


class PictureContrast(unittest.TestCase):
    def test_cases(self):
        cases = [
            # name, layers, expected ratio (None: too few opaque pixels)
            ("white letter on a pale card", [("#FFD6D6", 0.8, 1), ("#FFFFFF", 0.2, 1)], 1.33),
            ("dark outline on the pale card", [("#FFD6D6", 0.8, 1), ("#FFFFFF", 0.1, 1),
                                               ("#2A2A38", 0.1, 1)], 10.66),
            # A speck under 3 % does not count, however dark.
            ("a dark speck", [("#FFD6D6", 0.98, 1), ("#000000", 0.02, 1)], 1.0),
            # A soft shadow is not part of what the child sees as the letter.
            ("a shadow", [("#FF6B6B", 0.5, 1), ("#000000", 0.5, 0.35)], 1.0),
            ("nothing opaque", [("#000000", 1.0, 0.2)], None),
        ]
        for name, layers, expected in cases:
            with self.subTest(name):
                got = contrast.picture_contrast(picture(layers))
                if expected is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got[0], expected, places=1)


if __name__ == "__main__":
    unittest.main()
