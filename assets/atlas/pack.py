"""Atlas packing: places pictures on pages with a skyline packer (no
rotation, no trimming), then draws pages with each picture's edge pixels
extruded into its padding ring so that filtering never bleeds a neighbour."""

from dataclasses import dataclass
from typing import Dict, List, Tuple

MAX_PAGE = 2048
PAD = 2


@dataclass
class Placement:
    name: str
    page: int
    x: int  # top-left of the picture itself (inside its padding), page pixels
    y: int
    w: int
    h: int


class Skyline:
    """Bottom-left skyline over a page, origin at the top-left."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.segments = [[0, 0, width]]  # x, y, width

    def find(self, w, h):
        best = None
        for i, (x, _, _) in enumerate(self.segments):
            if x + w > self.width:
                break
            top, covered, j = 0, 0, i
            while covered < w:
                top = max(top, self.segments[j][1])
                covered += self.segments[j][2]
                j += 1
            if top + h > self.height:
                continue
            if best is None or (top + h, x) < (best[1] + h, best[0]):
                best = (x, top)
        return best

    def place(self, x, y, w, h):
        new = [x, y + h, w]
        out = []
        for sx, sy, sw in self.segments:
            if sx + sw <= x or sx >= x + w:
                out.append([sx, sy, sw])
                continue
            if sx < x:
                out.append([sx, sy, x - sx])
            if sx + sw > x + w:
                out.append([x + w, sy, sx + sw - (x + w)])
        out.append(new)
        out.sort()
        merged = []
        for seg in out:
            if merged and merged[-1][1] == seg[1] and merged[-1][0] + merged[-1][2] == seg[0]:
                merged[-1][2] += seg[2]
            else:
                merged.append(seg)
        self.segments = merged


def pack(sizes: Dict[str, Tuple[int, int]], page_size=MAX_PAGE, pad=PAD) -> List[Placement]:
    """Places every picture; the order (tallest first, then widest, then
    name) makes the result depend only on the names and sizes."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    pages: List[Skyline] = []
    result = []
    for name in order:
        w, h = sizes[name]
        cw, ch = w + 2 * pad, h + 2 * pad
        if cw > page_size or ch > page_size:
            raise ValueError(f"{name} ({w}x{h}) does not fit on a {page_size} page")
        for index, sky in enumerate(pages):
            spot = sky.find(cw, ch)
            if spot:
                break
        else:
            pages.append(Skyline(page_size, page_size))
            index, spot = len(pages) - 1, (0, 0)
        pages[index].place(spot[0], spot[1], cw, ch)
        result.append(Placement(name, index, spot[0] + pad, spot[1] + pad, w, h))
    return result


def page_extent(placements, page, pad=PAD):
    """Smallest power-of-two page that holds the placements on it."""
    w = max(p.x + p.w + pad for p in placements if p.page == page)
    h = max(p.y + p.h + pad for p in placements if p.page == page)

    def pot(v):
        n = 1
        while n < v:
            n *= 2
        return n
    return pot(w), pot(h)


def draw_page(placements, page, images, pad=PAD):
    """The page image: each picture at its place, its outermost rows and
    columns copied outwards into the padding."""
    from PIL import Image
    size = page_extent(placements, page, pad)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for p in placements:
        if p.page != page:
            continue
        img = images[p.name]
        out.paste(img, (p.x, p.y))
        w, h = p.w, p.h
        top, bottom = img.crop((0, 0, w, 1)), img.crop((0, h - 1, w, h))
        left, right = img.crop((0, 0, 1, h)), img.crop((w - 1, 0, w, h))
        for k in range(1, pad + 1):
            out.paste(top, (p.x, p.y - k))
            out.paste(bottom, (p.x, p.y + h - 1 + k))
            out.paste(left, (p.x - k, p.y))
            out.paste(right, (p.x + w - 1 + k, p.y))
        for cx, cy, dx, dy in ((0, 0, -1, -1), (w - 1, 0, 1, -1), (0, h - 1, -1, 1), (w - 1, h - 1, 1, 1)):
            corner = img.getpixel((cx, cy))
            for i in range(1, pad + 1):
                for j in range(1, pad + 1):
                    out.putpixel((p.x + cx + dx * i, p.y + cy + dy * j), corner)
    return out
