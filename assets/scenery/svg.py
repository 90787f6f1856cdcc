"""Small SVG building blocks for the scenery pictures.

Every picture is authored in its own visual units (y grows downwards, as in
SVG). Pictures that the game only ever shows inside a layer squeezed to 0.8 of
its width are stored 1.25 times wider, so that they look round on screen.
"""

from common import palette as P

SQUEEZED = 1.25  # file width / visual width for pictures on squeezed layers

SHADOW_FILTER = (
    '<filter id="shadow" x="-20%" y="-20%" width="140%" height="150%">'
    '<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
    '<feOffset dx="0" dy="{dy}" result="b"/>'
    '<feFlood flood-color="' + P.INK + '" flood-opacity="0.28"/>'
    '<feComposite in2="b" operator="in"/>'
    '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>'
    '</filter>')


def doc(vw, vh, body, stretch=1.0, defs="", shadow=(4, 5)):
    """A whole SVG document; returns (text, file width, file height)."""
    fw, fh = round(vw * stretch), round(vh)
    filt = SHADOW_FILTER.format(blur=shadow[0], dy=shadow[1])
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fw}" height="{fh}" '
            f'viewBox="0 0 {vw} {vh}" preserveAspectRatio="none">'
            f'<defs>{filt}{defs}</defs>{body}</svg>')
    return text, fw, fh


def _hex(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    """Colour a moved a fraction t towards colour b."""
    x, y = _hex(a), _hex(b)
    return "#" + "".join(f"{round(p + (q - p) * t):02X}" for p, q in zip(x, y))


def dark(c, t=0.25):
    return mix(c, P.INK, t)


def light(c, t=0.4):
    return mix(c, P.WHITE, t)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def g(body, transform=None, **kw):
    return f'<g {attrs(transform=transform, **kw)}>{body}</g>'


def shadowed(body):
    return f'<g filter="url(#shadow)">{body}</g>'


def circle(cx, cy, r, fill, **kw):
    return f'<circle {attrs(cx=f"{cx:.2f}", cy=f"{cy:.2f}", r=f"{r:.2f}", fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f'<ellipse {attrs(cx=f"{cx:.2f}", cy=f"{cy:.2f}", rx=f"{rx:.2f}", ry=f"{ry:.2f}", fill=fill, **kw)}/>'


def rect(x, y, w, h, fill, rx=0, **kw):
    return f'<rect {attrs(x=f"{x:.2f}", y=f"{y:.2f}", width=f"{w:.2f}", height=f"{h:.2f}", rx=rx, fill=fill, **kw)}/>'


def path(d, fill, **kw):
    return f'<path {attrs(d=d, fill=fill, **kw)}/>'


def polygon(points, fill, **kw):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon {attrs(points=pts, fill=fill, **kw)}/>'


def line(x1, y1, x2, y2, stroke, width, **kw):
    a = attrs(x1=f"{x1:.2f}", y1=f"{y1:.2f}", x2=f"{x2:.2f}", y2=f"{y2:.2f}",
              stroke=stroke, stroke_width=width, stroke_linecap="round", **kw)
    return f"<line {a}/>"


def text(x, y, s, size, fill, rim=None, rim_width=0, anchor="middle", **kw):
    """Andika Bold text; an optional rim is painted under the fill."""
    stroke = attrs(stroke=rim, stroke_width=rim_width, stroke_linejoin="round",
                   paint_order="stroke") if rim else ""
    return (f'<text x="{x:.2f}" y="{y:.2f}" font-family="Andika" font-weight="bold" '
            f'font-size="{size}" text-anchor="{anchor}" fill="{fill}" {stroke} {attrs(**kw)}>{s}</text>')


def linear(id_, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}">{s}</radialGradient>'


def cloud(cx, cy, w, h, fill=P.WHITE, under=None):
    """A puffy flat cloud: a rounded base with three bumps on top."""
    body = ""
    if under:
        body += cloud_shape(cx, cy + h * 0.08, w, h, under)
    return body + cloud_shape(cx, cy, w, h, fill)


def cloud_shape(cx, cy, w, h, fill):
    base_h = h * 0.45
    out = rect(cx - w / 2, cy + h / 2 - base_h, w, base_h, fill, rx=base_h / 2)
    out += circle(cx - w * 0.22, cy + h * 0.12, h * 0.32, fill)
    out += circle(cx + w * 0.02, cy - h * 0.05, h * 0.45, fill)
    out += circle(cx + w * 0.25, cy + h * 0.1, h * 0.3, fill)
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill, inner=0.5, **kw):
    return polygon(star_points(cx, cy, r, r * inner), fill,
                   stroke_linejoin="round", **kw)


def sun(cx, cy, r, rays=12, face=False):
    import math
    out = ""
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        b = math.radians(i * 360 / rays + 180 / rays * 0.55)
        c = math.radians(i * 360 / rays - 180 / rays * 0.55)
        tip = (cx + r * 1.45 * math.cos(a), cy + r * 1.45 * math.sin(a))
        p1 = (cx + r * 1.02 * math.cos(b), cy + r * 1.02 * math.sin(b))
        p2 = (cx + r * 1.02 * math.cos(c), cy + r * 1.02 * math.sin(c))
        out += polygon([p1, tip, p2], P.ORANGE, stroke=P.ORANGE, stroke_width=r * 0.08,
                       stroke_linejoin="round")
    out += circle(cx, cy, r, P.SUN)
    out += circle(cx - r * 0.22, cy - r * 0.25, r * 0.5, light(P.SUN, 0.35), opacity="0.6")
    if face:
        out += smile_face(cx, cy + r * 0.05, r * 0.8)
    return out


def smile_face(cx, cy, r, eyes_closed=False):
    """Two eyes, rosy cheeks and a smile, sized for a face of radius r."""
    ex, ey, er = r * 0.36, r * 0.15, r * 0.12
    out = ""
    for sx in (-1, 1):
        if eyes_closed:
            out += path(f"M{cx + sx * ex - er * 1.2:.2f},{cy - ey:.2f} q{er * 1.2:.2f},{er * 1.2:.2f} {er * 2.4:.2f},0",
                        "none", stroke=P.INK, stroke_width=r * 0.08, stroke_linecap="round")
        else:
            out += ellipse(cx + sx * ex, cy - ey, er, er * 1.25, P.INK)
            out += circle(cx + sx * ex + er * 0.35, cy - ey - er * 0.45, er * 0.38, P.WHITE)
        out += ellipse(cx + sx * r * 0.58, cy + r * 0.18, r * 0.14, r * 0.09, P.CORAL, opacity="0.55")
    out += path(f"M{cx - r * 0.25:.2f},{cy + r * 0.2:.2f} q{r * 0.25:.2f},{r * 0.28:.2f} {r * 0.5:.2f},0",
                "none", stroke=P.INK, stroke_width=r * 0.08, stroke_linecap="round")
    return out


def flower(cx, cy, r, petal, centre=P.SUN, petals=6):
    import math
    out = ""
    for i in range(petals):
        a = math.radians(i * 360 / petals)
        out += circle(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.45, petal)
    return out + circle(cx, cy, r * 0.42, centre)


def button(cx, cy, d, colour, icon):
    """A round control: coloured disc with a white ring, a darker lower rim
    and one soft shadow; the icon is drawn in white over it."""
    r = d / 2
    out = circle(cx, cy, r, P.WHITE)
    out += circle(cx, cy + r * 0.05, r * 0.86, dark(colour, 0.22))
    out += circle(cx, cy - r * 0.02, r * 0.84, colour)
    out += path(f"M{cx - r * 0.62:.2f},{cy - r * 0.3:.2f} a{r * 0.7:.2f},{r * 0.7:.2f} 0 0 1 {r * 0.9:.2f},{-r * 0.42:.2f}",
                "none", stroke=light(colour, 0.5), stroke_width=r * 0.1, stroke_linecap="round",
                opacity="0.8")
    return shadowed(out) + icon


def wrap_group(body, dx=0, dy=0, rot=0, cx=0, cy=0):
    t = f"translate({dx:.2f},{dy:.2f})"
    if rot:
        t += f" rotate({rot:.2f},{cx:.2f},{cy:.2f})"
    return g(body, transform=t)


def text_width(s, size):
    """Advance width of s in Andika Bold at the given size (for fitting)."""
    from PIL import ImageFont
    font = ImageFont.truetype("/usr/share/fonts/truetype/andika/Andika-Bold.ttf", 1000)
    return font.getlength(s) * size / 1000


def letter_text(x, y, s, size, fill, rim=10):
    """A letter as the game shows letters: palette fill, an ink-dark rim (which
    keeps it 3:1 against any scenery), soft shadow."""
    return shadowed(text(x, y, s, size, fill, rim=P.LETTER_OUTLINE, rim_width=rim * 0.7))
