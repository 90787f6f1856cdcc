"""Sheets stage: the printable practice sheets, vector PDFs made with
rsvg-convert from the letter stage's shapes and guides. For every paper size
(A4, US Letter) one PDF per letter, one of the whole alphabet, a page per
letter, and the one-page certificate, into OUT_DIR/sheets.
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


def page_path(work, letter, paper):
    return os.path.join(work, f"page-{letter}-{paper.name}.svg")


def build_letter(letter, out_dir, work):
    alphas = [page.white_alpha(out_dir, letter, small) for small in (False, True)]
    for paper in page.PAPERS:
        svg = page_path(work, letter, paper)
        with open(svg + ".part", "w", encoding="utf-8") as f:
            f.write(page.page_svg(letter, paper, alphas))
        os.replace(svg + ".part", svg)
        to_pdf([svg], os.path.join(out_dir, page.sheet_name(letter, paper)))


def build_alphabet(paper, out_dir, work):
    to_pdf([page_path(work, n, paper) for n in range(1, 27)],
           os.path.join(out_dir, page.alphabet_name(paper)))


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
    words = os.path.join(HERE, "..", "words.tsv")
    letters = []
    for n in range(1, 27):
        shapes = [os.path.join(out_dir, f"p1_{form}_white_{n}.png") for form in ("capital", "small")]
        outputs = [os.path.join(out_dir, page.sheet_name(n, p)) for p in page.PAPERS]
        outputs += [page_path(work, n, p) for p in page.PAPERS]
        letters.append(Job(name=f"practice sheet {font.letter_char(n, False)}", outputs=outputs,
                           run=functools.partial(build_letter, n, out_dir, work),
                           key=RECIPE, sources=CODE + shapes + [words, font.FONT_PATH]))
    run_jobs(STAGE, letters)
    alphabet = [Job(name=page.alphabet_name(p), outputs=[os.path.join(out_dir, page.alphabet_name(p))],
                    run=functools.partial(build_alphabet, p, out_dir, work), key=RECIPE,
                    sources=[page_path(work, n, p) for n in range(1, 27)])
                for p in page.PAPERS]
    alphabet += [Job(name=certificate.certificate_name(p),
                     outputs=[os.path.join(out_dir, certificate.certificate_name(p))],
                     run=functools.partial(build_certificate, p, out_dir, work), key=RECIPE,
                     sources=[os.path.join(HERE, "certificate.py"), os.path.join(HERE, "page.py"),
                              font.FONT_PATH])
                 for p in page.PAPERS]
    run_jobs(STAGE, alphabet)


if __name__ == "__main__":
    main(STAGE, build)
