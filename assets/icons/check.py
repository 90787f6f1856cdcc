"""Checks the built icons: every size is there, square and of its size; the
tiles have transparent corners, the maskable and home-screen icons none.

Usage: check.py OUT_DIR        (exit 1 and a line per problem on failure)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build  # noqa: E402


def problems(out):
    from PIL import Image
    found = []
    for name, size, _ in build.icons():
        path = os.path.join(out, "icons", name)
        if not os.path.isfile(path):
            found.append(f"{name}: missing")
            continue
        with Image.open(path) as img:
            if img.format != "PNG" or img.size != (size, size):
                found.append(f"{name}: {img.format} {img.size}, expected PNG {size}x{size}")
                continue
            alpha = img.convert("RGBA").getchannel("A")
            corner, centre = alpha.getpixel((0, 0)), alpha.getpixel((size // 2, size // 2))
            if centre != 255:
                found.append(f"{name}: the centre is not opaque")
            if name.startswith("icon-") and not name.startswith("icon-maskable"):
                if corner != 0:
                    found.append(f"{name}: the corner is not transparent")
            elif alpha.getextrema()[0] != 255:
                found.append(f"{name}: has transparent pixels")
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    issues = problems(sys.argv[1])
    for line in issues:
        print(line)
    sys.exit(1 if issues else 0)
