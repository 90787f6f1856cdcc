"""Small wrappers around sox and lame used by every sound recipe.

All intermediate audio is 16-bit mono WAV at RATE; the game files are mp3.
"""

import os
import subprocess
from array import array
from typing import Sequence

from common.jobs import BuildError

RATE = 44100
# Bit rate of the shipped mp3 files (mono).
MP3_KBPS = 96


def run(cmd: Sequence[str]) -> str:
    """Runs a command, returning its stderr; fails naming the command on error."""
    proc = subprocess.run(list(cmd), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        raise BuildError(f"{' '.join(cmd)} failed ({proc.returncode}): {proc.stderr.strip()}")
    return proc.stderr


def sox(*args: str) -> str:
    # -V1 keeps sox to real errors; clipping warnings would only repeat what the
    # level checks below already guard against.
    return run(["sox", "-R", "-V1", *args])


def duration(path: str) -> float:
    out = subprocess.run(["soxi", "-D", path], stdout=subprocess.PIPE, text=True, check=True)
    return float(out.stdout.strip())


def read_samples(path: str) -> array:
    """Decodes any file sox reads into mono float samples in [-1, 1] at RATE."""
    raw = subprocess.run(
        ["sox", "-R", "-V1", path, "-t", "f32", "-r", str(RATE), "-c", "1", "-"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if raw.returncode != 0:
        raise BuildError(f"cannot decode {path}: {raw.stderr.decode().strip()}")
    samples = array("f")
    samples.frombytes(raw.stdout)
    return samples


def write_samples(path: str, samples: Sequence[float]) -> None:
    """Writes mono float samples as 16-bit WAV at RATE (sox clamps and dithers)."""
    data = array("f", samples)
    proc = subprocess.run(
        ["sox", "-R", "-V1", "-t", "f32", "-r", str(RATE), "-c", "1", "-", "-b", "16", path],
        input=data.tobytes(), stderr=subprocess.PIPE, check=False)
    if proc.returncode != 0:
        raise BuildError(f"cannot write {path}: {proc.stderr.decode().strip()}")


def encode_mp3(wav: str, mp3: str, kbps: int = MP3_KBPS) -> None:
    """Encodes a mono WAV as a constant bit rate mp3, written atomically.

    lame writes its header with the encoder delay and padding, which gapless
    decoders (mpg123, which the desktop mixer uses, and browsers) trim."""
    tmp = mp3 + ".part"
    run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "-q", "2", wav, tmp])
    os.replace(tmp, mp3)


def work_dir(out_dir: str, *parts: str) -> str:
    """The stage's scratch folder beside OUT_DIR, created on demand."""
    path = os.path.join(os.path.dirname(os.path.abspath(out_dir)), "asset-work", "sounds", *parts)
    os.makedirs(path, exist_ok=True)
    return path
