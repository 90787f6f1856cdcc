"""Contact sheet of the effects and the music: a labelled spectrogram of each."""

import base64
import os
import subprocess
from typing import List
from xml.sax.saxutils import escape

from sounds import audio

CELL_W, CELL_H, LABEL_H, COLUMNS = 420, 180, 26, 3


def write_sheet(out_dir: str, names: List[str], path: str) -> None:
    scratch = audio.work_dir(out_dir, "sheet")
    cells = []
    for n, name in enumerate(names):
        png = os.path.join(scratch, f"{n}.png")
        subprocess.run(["sox", "-R", "-V1", os.path.join(out_dir, name), "-n", "spectrogram",
                        "-r", "-x", str(CELL_W), "-y", str(CELL_H), "-z", "90", "-o", png],
                       check=True)
        with open(png, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        x, y = (n % COLUMNS) * CELL_W, (n // COLUMNS) * (CELL_H + LABEL_H)
        label = f"{name}: {audio.duration(os.path.join(out_dir, name)):.2f} s"
        cells.append(f'<image x="{x}" y="{y}" width="{CELL_W}" height="{CELL_H}" '
                     f'href="data:image/png;base64,{data}"/>'
                     f'<text x="{x + 6}" y="{y + CELL_H + 18}" font-family="Andika" '
                     f'font-size="14" fill="#3A3A4A">{escape(label)}</text>')
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    w, h = COLUMNS * CELL_W, rows * (CELL_H + LABEL_H)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
           f'<rect width="{w}" height="{h}" fill="#FFFFFF"/>' + "".join(cells) + "</svg>")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", path], input=svg.encode(), check=True)
