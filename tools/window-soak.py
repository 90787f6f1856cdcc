#!/usr/bin/env python3
"""Plays the game in its real window with random taps and drags for a given
time and samples the program's resident size, to see whether memory grows
with play. Run it under a display, for example:

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 tools/window-soak.py \
        --minutes 60 --out soak.tsv ./build/bin/brightpath

The game gets its own store, documents folder and a do-nothing xdg-open
(the grown-ups' corner's Print would otherwise start a viewer for every
sheet). Escape is never sent: on the home screen it asks to quit, and the
sample must come from one process. Writes "seconds<TAB>rss_kb" lines and
ends with status 1 when the game ends before the time is up; at the end it
prints the start, the first and last ten minutes' means, the floor and the
peak on standard error.

--pause S sets the longest pause between two inputs (the default 0.6 s is
about a child's pace; 0.1 shows growth per input sooner), and --maps FILE
writes, at each sample, where the resident memory lies: the heap, anonymous
mappings (other threads' heaps, the GL driver's buffers), the GL driver's
and other libraries' pages, in kB. --store-from FILE starts from the
progress in FILE (a soak's store is left in its folder, named on standard
error at the end).
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1024, 768


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def mapping_kind(line):
    """The group a /proc/PID/smaps mapping header line counts under."""
    fields = line.split()
    path = fields[5] if len(fields) > 5 else ""
    if not path:
        return "anon"
    if path.startswith("["):
        return path.strip("[]")
    name = path.rsplit("/", 1)[-1]
    if "LLVM" in name:
        return "llvm"
    if "dri" in path or "gallium" in name or "mesa" in name.lower() or "GL" in name:
        return "gl"
    return "files"


def mapping_kb(pid):
    """Resident kB by mapping group."""
    groups = {}
    kind = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            if line[0] in "0123456789abcdef" and "-" in line.split(" ", 1)[0]:
                kind = mapping_kind(line)
            elif line.startswith("Rss:"):
                groups[kind] = groups.get(kind, 0) + int(line.split()[1])
    return groups


def summary(samples):
    """Start, the first and last ten minutes' means, the floor after the
    first ten minutes and the peak, in MB, of (seconds, kB) samples."""
    end = samples[-1][0]
    mb = lambda kb: kb / 1024
    mean = lambda xs: sum(xs) / len(xs) if xs else float("nan")
    first = [kb for t, kb in samples if t <= 600]
    last = [kb for t, kb in samples if t >= end - 600]
    later = [kb for t, kb in samples if t > 600] or [kb for _, kb in samples]
    return (f"start {mb(samples[0][1]):.1f} MB, first 10 min {mb(mean(first)):.1f}, "
            f"last 10 min {mb(mean(last)):.1f}, floor after 10 min {mb(min(later)):.1f}, "
            f"peak {mb(max(kb for _, kb in samples)):.1f}")


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def find_window(timeout=60):
    """The game's window and the process that owns it."""
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--name", "^Brightpath$"],
                             capture_output=True, text=True).stdout.split()
        if out:
            pid = subprocess.run(["xdotool", "getwindowpid", out[0]],
                                 capture_output=True, text=True).stdout.strip()
            if pid.isdigit():
                return out[0], int(pid)
        time.sleep(0.5)
    raise SystemExit("window-soak: the game's window did not appear")


def point(rng):
    return rng.randrange(WIDTH), rng.randrange(HEIGHT)


def tap(window, rng):
    x, y = point(rng)
    xdotool("mousemove", "--window", window, x, y, "click", 1)


def drag(window, rng):
    x, y = point(rng)
    xdotool("mousemove", "--window", window, x, y, "mousedown", 1)
    for _ in range(rng.randrange(3, 12)):
        x = min(WIDTH - 1, max(0, x + rng.randrange(-120, 121)))
        y = min(HEIGHT - 1, max(0, y + rng.randrange(-120, 121)))
        xdotool("mousemove", "--window", window, x, y)
        time.sleep(0.02)
    xdotool("mouseup", 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--sample-seconds", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default="-")
    parser.add_argument("--pause", type=float, default=0.6,
                        help="the longest pause between two inputs, in seconds")
    parser.add_argument("--maps", help="also write resident kB by mapping group to this file")
    parser.add_argument("--store-from", help="start from a copy of this store (progress made "
                        "before) instead of an empty one")
    parser.add_argument("--log", default=os.devnull, help="the game's standard error")
    parser.add_argument("--wrap", default="", help="a command to start the game under "
                        "(for example heaptrack), split at spaces")
    args, extra = parser.parse_known_args()

    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="window-soak-")
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
               XDG_DOCUMENTS_DIR=os.path.join(work, "Documents"))
    if args.store_from:
        shutil.copyfile(args.store_from, os.path.join(work, "settings"))
        if os.path.exists(args.store_from + ".history"):
            shutil.copyfile(args.store_from + ".history", os.path.join(work, "settings.history"))
    out = sys.stdout if args.out == "-" else open(args.out, "w", buffering=1)
    maps = open(args.maps, "w", buffering=1) if args.maps else None
    with open(args.log, "w") as log:
        game = subprocess.Popen([*args.wrap.split(), args.program, "--window", f"{WIDTH}x{HEIGHT}",
                                 "--store", os.path.join(work, "settings"), *extra],
                                env=env, stdout=log, stderr=log)
    try:
        window, pid = find_window()
        start = time.time()
        next_sample = start
        samples = []
        while time.time() - start < args.minutes * 60:
            if game.poll() is not None:
                print(f"window-soak: the game ended with status {game.returncode}", file=sys.stderr)
                return 1
            now = time.time()
            if now >= next_sample:
                samples.append((now - start, rss_kb(pid)))
                print(f"{samples[-1][0]:.0f}\t{samples[-1][1]}", file=out)
                if maps:
                    groups = sorted(mapping_kb(pid).items())
                    print(f"{now - start:.0f}\t" + "\t".join(f"{k}={v}" for k, v in groups),
                          file=maps)
                next_sample += args.sample_seconds
            (drag if rng.random() < 0.4 else tap)(window, rng)
            time.sleep(rng.uniform(min(0.05, args.pause), args.pause))
        samples.append((time.time() - start, rss_kb(pid)))
        print(f"{samples[-1][0]:.0f}\t{samples[-1][1]}", file=out)
        print(f"window-soak: {summary(samples)}", file=sys.stderr)
        print(f"window-soak: the game's store is {os.path.join(work, 'settings')}", file=sys.stderr)
        return 0
    finally:
        if game.poll() is None:
            os.kill(pid, 15)
            game.wait(timeout=30)


if __name__ == "__main__":
    sys.exit(main())
