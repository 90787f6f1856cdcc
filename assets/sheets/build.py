"""Sheets stage: the printable practice sheets, vector PDFs made with
rsvg-convert from the letter stage's shapes and guides. For every paper size
(A4, US Letter) one PDF per letter and one of the whole alphabet, a page per
letter, into OUT_DIR/sheets, and into OUT_DIR/<tag>/sheets for a content pack
whose words or sheet title differ from the default pack's; and the one-page
certificate (in the default pack's words) into OUT_DIR/sheets.
Usage: build.py OUT_DIR"""

import functools
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LETTERS = os.path.join(HERE, "..", "letters")
sys.path.insert(0, LETTERS)

from common.jobs import BuildError, Job, main, require_tools, run_jobs  # noqa: E402

import certificate  # noqa: E402
import font  # noqa: E402
from common import packs  # noqa: E402
import page  # noqa: E402

STAGE = "sheets"
CODE = [os.path.join(HERE, "page.py"), os.path.join(HERE, "build.py")] + [
    os.path.join(LETTERS, f) for f in ("tracing.py", "strokes.py", "font.py", "objects.py")]
RECIPE = "sheets 2"


def to_pdf(svg_paths, out_pdf):
    """One page per SVG, in order, as a vector PDF (fonts embedded)."""
    part = out_pdf + ".part"
    result = subprocess.run(["rsvg-convert", "-f", "pdf", "-o", part] + list(svg_paths),
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed on {svg_paths[0]}: {result.stderr.strip()}")
    os.replace(part, out_pdf)


def page_path(work, pack, letter, paper):
    return os.path.join(work, pack.tag, f"page-{letter}-{paper.name}.svg")


def build_letter(tag, letter, out_dir, work):
    pack = packs.pack(tag)
    alphas = [page.white_alpha(out_dir, letter, small) for small in (False, True)]
    for paper in page.PAPERS:
        svg = page_path(work, pack, letter, paper)
        os.makedirs(os.path.dirname(svg), exist_ok=True)
        with open(svg + ".part", "w", encoding="utf-8") as f:
            f.write(page.page_svg(letter, paper, alphas, pack))
        os.replace(svg + ".part", svg)
        to_pdf([svg], os.path.join(out_dir, pack.out_name(page.sheet_name(letter, paper))))


def build_alphabet(tag, paper, out_dir, work):
    pack = packs.pack(tag)
    to_pdf([page_path(work, pack, n, paper) for n in range(1, packs.LETTERS + 1)],
           os.path.join(out_dir, pack.out_name(page.alphabet_name(paper))))



def build_certificate(paper, out_dir, work):
    svg = os.path.join(work, f"certificate-{paper.name}.svg")
    with open(svg + ".part", "w", encoding="utf-8") as f:
        f.write(certificate.certificate_svg(paper))
    os.replace(svg + ".part", svg)
    to_pdf([svg], os.path.join(out_dir, certificate.certificate_name(paper)))


def build(out_dir):
    require_tools("rsvg-convert")
    if not os.path.exists(font.FONT_PATH):
        raise BuildError(f"missing font {font.FONT_PATH} (package fonts-sil-andika)")
    work = os.path.join(os.path.dirname(out_dir), "asset-work", STAGE)
    os.makedirs(work, exist_ok=True)
    os.makedirs(os.path.join(out_dir, "sheets"), exist_ok=True)
    letters, alphabets = [], []
    for pack in filter(packs.own_sheets, packs.all_packs()):
        os.makedirs(os.path.join(out_dir, pack.out_name("sheets")), exist_ok=True)
        tables = [pack.source("words.tsv"), pack.source("texts.tsv")]
        for n in range(1, packs.LETTERS + 1):
            shapes = [os.path.join(out_dir, f"p1_{form}_white_{n}.png")
                      for form in ("capital", "small")]
            outputs = [os.path.join(out_dir, pack.out_name(page.sheet_name(n, p)))
                       for p in page.PAPERS]
            outputs += [page_path(work, pack, n, p) for p in page.PAPERS]
            letters.append(Job(name=f"{pack.out_name('practice sheet')} {pack.capital(n)}",
                               outputs=outputs,
                               run=functools.partial(build_letter, pack.tag, n, out_dir, work),
                               key=RECIPE, sources=CODE + shapes + tables + [font.FONT_PATH]))
        alphabets += [Job(name=pack.out_name(page.alphabet_name(p)),
                          outputs=[os.path.join(out_dir, pack.out_name(page.alphabet_name(p)))],
                          run=functools.partial(build_alphabet, pack.tag, p, out_dir, work),
                          key=RECIPE,
                          sources=[page_path(work, pack, n, p)
                                   for n in range(1, packs.LETTERS + 1)])
                      for p in page.PAPERS]
    run_jobs(STAGE, letters)
    alphabets += [Job(name=certificate.certificate_name(p),
                      outputs=[os.path.join(out_dir, certificate.certificate_name(p))],
                      run=functools.partial(build_certificate, p, out_dir, work), key=RECIPE,
                      sources=[os.path.join(HERE, "certificate.py"), os.path.join(HERE, "page.py"),
                               font.FONT_PATH])
                  for p in page.PAPERS]
    run_jobs(STAGE, alphabets)


if __name__ == "__main__":
    main(STAGE, build)
