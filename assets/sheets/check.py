"""Checks the practice sheets. Usage: check.py OUT_DIR

With poppler's tools: every PDF has the expected pages at A4 or US Letter
size, embeds all its fonts, and every page, rendered, shows both letter forms
with their guide dots and start markers inside the letter shapes (a dot off
the shape sits on the card's colour, a dot in a counter too), and the three
picture words; every page keeps its ink 5 mm or more inside the paper's
edge, and its writing rows measure at least 30 mm from the top line to the
baseline; the alphabet file is under 2 MB; the certificate is one page.
Exit status 0 when every check passes."""

import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from scipy import ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "letters"))

import certificate  # noqa: E402
import page  # noqa: E402
from common.report import report  # noqa: E402

# Page sizes in points, as pdfinfo prints them.
POINTS = {"a4": (595.276, 841.89), "us_letter": (612.0, 792.0)}
DPI = 100
CARD = np.array([0xE3, 0xF6, 0xFF])
DOT = np.array([0x8E, 0x8E, 0x9E])
GREEN_MIN_EXCESS = 40  # a start marker's green over its red
MARGIN_MM = 5
MAX_ALPHABET_BYTES = 2 * 1024 * 1024
INK = np.array([0x3A, 0x3A, 0x4A])
LINE = np.array([0x9A, 0x9A, 0xAA])


def run(tool, *args):
    result = subprocess.run([tool, *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{tool} {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def pdf_info(path):
    info = {}
    for line in run("pdfinfo", path).splitlines():
        key, _, value = line.partition(":")
        info[key.strip()] = value.strip()
    return info


def fonts(path):
    """(name, embedded) of every font, from pdffonts' table."""
    lines = run("pdffonts", path).splitlines()[2:]
    out = []
    for line in lines:
        fields = line.split()
        # name type [type...] encoding emb sub uni object id
        out.append((fields[0], fields[-5] == "yes"))
    return out


def near(image, colour, tolerance):
    return (np.abs(image.astype(int) - colour).max(axis=2) <= tolerance)


class Checker:
    def __init__(self, out):
        self.out = out
        self.failures = []

    def fail(self, message):
        self.failures.append(message)

    def document(self, name, paper, pages):
        path = os.path.join(self.out, name)
        if not os.path.exists(path):
            self.fail(f"missing {name}")
            return None
        info = pdf_info(path)
        if info.get("Pages") != str(pages):
            self.fail(f"{name}: {info.get('Pages')} pages, expected {pages}")
        size = info.get("Page size", "").split()
        want = POINTS[paper.name]
        if len(size) < 3 or abs(float(size[0]) - want[0]) > 0.5 or abs(float(size[2]) - want[1]) > 0.5:
            self.fail(f"{name}: page size {info.get('Page size')}, expected {want[0]} x {want[1]} pts")
        found = fonts(path)
        if not found:
            self.fail(f"{name}: no fonts (the words are text in Andika)")
        for font_name, embedded in found:
            if not embedded:
                self.fail(f"{name}: font {font_name} is not embedded")
        return path

    def margin(self, name, image, number):
        """The closest ink to the paper's edge, in millimetres."""
        ink = np.where(image.min(axis=2) < 245)
        if ink[0].size == 0:
            self.fail(f"{name}: page {number} is blank")
            return
        height, width = image.shape[:2]
        closest = min(ink[0].min(), ink[1].min(), height - 1 - ink[0].max(), width - 1 - ink[1].max())
        if closest * 25.4 / DPI < MARGIN_MM:
            self.fail(f"{name}: page {number}: ink {closest * 25.4 / DPI:.1f} mm from the edge, "
                      f"less than {MARGIN_MM} mm")

    def row_heights(self, name, image, number, paper):
        """Each writing row: from its top line (grey, across the content) to
        the next baseline (ink, across the content), in millimetres."""
        wide = image.shape[1] * page.CONTENT_W / paper.width * 0.7

        def lines(colour):
            rows = np.where(near(image, colour, 20).sum(axis=1) > wide)[0]
            # A line a few pixels thick is one line: keep the first row of each.
            return [r for i, r in enumerate(rows) if i == 0 or r - rows[i - 1] > 2]

        tops, bases = lines(LINE), lines(INK)
        heights = []
        for top in tops:
            below = [b for b in bases if b > top]
            if below and (not heights or top > heights[-1][1]):
                heights.append((top, below[0]))
        if len(heights) < 2:
            self.fail(f"{name}: page {number}: found {len(heights)} writing rows, expected 2")
        for top, base in heights:
            mm = (base - top) * 25.4 / DPI
            if mm < page.MIN_ROW_HEIGHT_MM - 0.5:
                self.fail(f"{name}: page {number}: a writing row {mm:.1f} mm from top to "
                          f"baseline, less than {page.MIN_ROW_HEIGHT_MM} mm")

    def rendered_page(self, name, png, letter, paper):
        image = np.asarray(Image.open(png).convert("RGB"))
        self.margin(name, image, letter)
        self.row_heights(name, image, letter, paper)
        card = near(image, CARD, 6)
        rows = np.where(card.mean(axis=1) > 0.5)[0]
        if rows.size == 0:
            self.fail(f"{name}: no letter card on page {letter}")
            return
        top, bottom = rows.min(), rows.max()
        cols = np.where(card[top:bottom + 1].mean(axis=0) > 0.5)[0]
        left, right = cols.min(), cols.max()
        area = image[top:bottom + 1, left:right + 1]
        on_card = card[top:bottom + 1, left:right + 1]
        rgb = area.astype(int)
        grey = near(area, DOT, 24)
        green = (rgb[:, :, 1] - rgb[:, :, 0] > GREEN_MIN_EXCESS) & (rgb[:, :, 1] > 150)
        guides = grey | green
        labels, count = ndimage.label(ndimage.binary_opening(guides))
        middle = (right - left) // 2
        for side, span in (("capital", slice(0, middle)), ("small", slice(middle, None))):
            if not grey[:, span].any():
                self.fail(f"{name}: page {letter}: the {side} letter has no guide dots")
            if not green[:, span].any():
                self.fail(f"{name}: page {letter}: the {side} letter has no start marker")
        for k in range(1, count + 1):
            blob = labels == k
            ring = ndimage.binary_dilation(blob, iterations=2) & ~blob
            if (ring & on_card).sum() > 0.25 * ring.sum():
                cy, cx = ndimage.center_of_mass(blob)
                self.fail(f"{name}: page {letter}: a guide at ({left + cx:.0f}, {top + cy:.0f}) "
                          "lies outside the letter shape")
        # The three pictures: drawn, in each third of the band they stand in.
        height = image.shape[0]
        dy = (paper.height - page.CONTENT_H) / 2
        band = image[int(height * (dy + page.PICTURES_Y) / paper.height):
                     int(height * (dy + page.PICTURES_Y + page.PICTURE_SIZE) / paper.height)]
        drawn = band.min(axis=2) < 235
        for third, part in enumerate(np.array_split(drawn, 3, axis=1)):
            if part.mean() < 0.01:
                self.fail(f"{name}: page {letter}: no picture in place {third + 1}")

    def certificate(self, paper):
        name = certificate.certificate_name(paper)
        path = self.document(name, paper, 1)
        if not path:
            return
        work = tempfile.mkdtemp()
        try:
            run("pdftoppm", "-r", str(DPI), "-png", path, os.path.join(work, "page"))
            for png in sorted(os.listdir(work)):
                self.margin(name, np.asarray(Image.open(os.path.join(work, png)).convert("RGB")), 1)
        finally:
            shutil.rmtree(work)

    def render(self, name, path, paper, letters):
        work = tempfile.mkdtemp()
        try:
            run("pdftoppm", "-r", str(DPI), "-png", path, os.path.join(work, "page"))
            pngs = sorted(os.listdir(work))
            if len(pngs) != len(letters):
                self.fail(f"{name}: rendered {len(pngs)} pages, expected {len(letters)}")
            for png, letter in zip(pngs, letters):
                self.rendered_page(name, os.path.join(work, png), letter, paper)
        finally:
            shutil.rmtree(work)


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} OUT_DIR", file=sys.stderr)
        return 2
    missing = [t for t in ("pdfinfo", "pdffonts", "pdftoppm") if shutil.which(t) is None]
    if missing:
        print(f"FAIL missing {', '.join(missing)} (package poppler-utils; run tools/install-deps.sh)")
        return 1
    check = Checker(sys.argv[1])
    for paper in page.PAPERS:
        # Every page is in the alphabet; each letter's own file is that page.
        alphabet = check.document(page.alphabet_name(paper), paper, 26)
        if alphabet and os.path.getsize(alphabet) >= MAX_ALPHABET_BYTES:
            check.fail(f"{page.alphabet_name(paper)}: {os.path.getsize(alphabet)} bytes, "
                       f"not under {MAX_ALPHABET_BYTES}")
        if alphabet:
            check.render(page.alphabet_name(paper), alphabet, paper, list(range(1, 27)))
        for letter in range(1, 27):
            name = page.sheet_name(letter, paper)
            path = check.document(name, paper, 1)
            if path and paper is page.PAPERS[0]:
                check.render(name, path, paper, [letter])
        check.certificate(paper)
    return report(check.failures, "practice sheets")


if __name__ == "__main__":
    sys.exit(main())
