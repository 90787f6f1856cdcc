"""Icons stage: the program's icon, the smiling sun of the start-up logo on a
sky tile, rendered at every size a desktop or a browser asks for.

  icons/icon-<N>.png            N in 48 64 128 192 256 512: a rounded tile with
                                transparent corners (desktop menus, browser tabs)
  icons/icon-maskable-<N>.png   N in 192 512: the same art on a full square, the
                                sun inside the central safe circle (launchers
                                that cut their own shape)
  icons/apple-touch-icon.png    180 px, opaque square (home-screen bookmarks)

Each size is rendered from the vector art, not scaled down from the largest.

Usage: build.py OUT_DIR
"""

import functools
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "scenery"))
sys.path.insert(0, os.path.dirname(HERE))

from common import palette as P  # noqa: E402
from common.jobs import Job, main, require_tools, run_jobs  # noqa: E402
import picture  # noqa: E402
from svg import circle, doc, linear, path, radial, rect, sun  # noqa: E402

TILE_SIZES = (48, 64, 128, 192, 256, 512)
MASKABLE_SIZES = (192, 512)
APPLE_TOUCH_SIZE = 180
RECIPE_VERSION = "1"
VIEW = 512


def scene(sun_radius, corner):
    """The sky, a hill of grass and the sun, on a 512-unit square; `corner`
    rounds the tile (0: a full square)."""
    defs = linear("sky", [(0, P.SKY_TOP), (1, P.SKY_BOTTOM)])
    defs += radial("glow", [(0, P.SUN, 0.6), (1, P.SUN, 0)])
    defs += f'<clipPath id="tile"><rect width="{VIEW}" height="{VIEW}" rx="{corner}"/></clipPath>'
    body = rect(0, 0, VIEW, VIEW, "url(#sky)")
    body += path(f"M0,{VIEW * 0.80} C{VIEW * 0.3},{VIEW * 0.70} {VIEW * 0.7},{VIEW * 0.74} "
                 f"{VIEW},{VIEW * 0.78} L{VIEW},{VIEW} L0,{VIEW} Z", P.GRASS)
    body += circle(VIEW / 2, VIEW * 0.46, sun_radius * 1.9, "url(#glow)")
    body += sun(VIEW / 2, VIEW * 0.46, sun_radius, rays=12, face=True)
    return doc(VIEW, VIEW, f'<g clip-path="url(#tile)">{body}</g>', defs=defs)


def icons():
    """(file name, size, svg document) of every icon."""
    tile = scene(sun_radius=118, corner=VIEW * 0.22)
    # A maskable icon keeps what matters inside the circle of 40 % radius.
    maskable = scene(sun_radius=96, corner=0)
    out = [(f"icon-{n}.png", n, tile) for n in TILE_SIZES]
    out += [(f"icon-maskable-{n}.png", n, maskable) for n in MASKABLE_SIZES]
    out.append(("apple-touch-icon.png", APPLE_TOUCH_SIZE, maskable))
    return out


def build(out):
    require_tools("rsvg-convert")
    folder = os.path.join(out, "icons")
    work = os.path.join(os.path.dirname(out), "asset-work", "icons")
    code = [os.path.join(HERE, "build.py"), os.path.join(HERE, "..", "scenery", "svg.py")]
    jobs = []
    for name, size, (text, _, _) in icons():
        key = hashlib.sha256(f"{RECIPE_VERSION}|{size}|{text}".encode()).hexdigest()
        target = os.path.join(folder, name)
        jobs.append(Job(name, [target],
                        functools.partial(picture.render, text, size, size, target, work),
                        key=key, sources=code))
    run_jobs("icons", jobs)


if __name__ == "__main__":
    main("icons", build)
