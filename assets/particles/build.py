"""Particle stage: the particle definitions and their textures, plus a preview sheet.

usage: build.py OUT_DIR
"""

import functools
import os
import plistlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common.jobs import BuildError, Job, main, require_tools, run_jobs  # noqa: E402
from particles import definitions, preview, textures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CODE = [os.path.join(HERE, f) for f in ("definitions.py", "textures.py")]


def write_atomically(path: str, data: bytes) -> None:
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def write_definition(name: str, out_dir: str) -> None:
    data = plistlib.dumps(definitions.SYSTEMS[name], fmt=plistlib.FMT_XML, sort_keys=True)
    write_atomically(os.path.join(out_dir, name), data)


def write_texture(name: str, out_dir: str) -> None:
    proc = subprocess.run(["rsvg-convert", "-w", str(textures.SIZE), "-h", str(textures.SIZE)],
                          input=textures.texture_svg(name).encode(), capture_output=True)
    if proc.returncode != 0 or not proc.stdout:
        raise BuildError(f"rsvg-convert failed for {name}: {proc.stderr.decode().strip()}")
    write_atomically(os.path.join(out_dir, name), proc.stdout)


def write_preview(out_dir: str) -> None:
    sheets = os.path.join(os.path.dirname(out_dir), "contact_sheets")
    preview.write_sheet(definitions.SYSTEMS, os.path.join(sheets, "particles.png"))


def build(out_dir: str) -> None:
    require_tools("rsvg-convert")
    os.makedirs(out_dir, exist_ok=True)
    used = {str(d["textureFileName"]) for d in definitions.SYSTEMS.values()}
    unknown = used - set(textures.SHAPES)
    if unknown:
        raise BuildError("definitions use textures that are not drawn: " + ", ".join(unknown))
    jobs = [Job(name, [os.path.join(out_dir, name)],
                functools.partial(write_texture, name, out_dir), key=name, sources=CODE)
            for name in sorted(textures.SHAPES)]
    jobs += [Job(name, [os.path.join(out_dir, name)],
                 functools.partial(write_definition, name, out_dir), key=name, sources=CODE)
             for name in definitions.SYSTEMS]
    sheet = os.path.join(os.path.dirname(out_dir), "contact_sheets", "particles.png")
    jobs.append(Job("contact sheet", [sheet], functools.partial(write_preview, out_dir),
                    key="sheet", sources=CODE + [os.path.join(HERE, "preview.py"),
                                                 os.path.join(HERE, "simulate.py")]))
    run_jobs("particles", jobs)


if __name__ == "__main__":
    main("particles", build)
