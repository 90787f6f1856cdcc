"""Mock screens: each screen composed from the pictures at the positions,
anchors, scales, rotations and layer squeezes the game uses, as it looks at
rest after the opening animations. Pictures another stage has not built yet
are drawn as labelled placeholders. For review only."""

import functools
import math
import os

from common import activities
from common.jobs import Job

W, H = 1024, 768
SQUEEZE = 0.8


def mul(a, b):
    """Product of two affine maps (a, b, c, d, e, f): x' = a x + b y + c, y' = d x + e y + f."""
    return (a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
            a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5])


def inv(m):
    a, b, c, d, e, f = m
    det = a * e - b * d
    return (e / det, -b / det, (b * f - c * e) / det, -d / det, a / det, (c * d - a * f) / det)


IDENTITY = (1, 0, 0, 0, 1, 0)


def layer(squeeze=1.0):
    """A screen layer's map: horizontal scale about the screen's centre."""
    return (squeeze, 0, W / 2 * (1 - squeeze), 0, 1, 0)


def node(size, pos, scale=(1, 1), rot=0.0, anchor=(0.5, 0.5)):
    """Map from a node's own coordinates (y up) to its parent's."""
    w, h = size
    t = math.radians(-rot)  # positive rotation is clockwise
    cs, sn = math.cos(t), math.sin(t)
    sx, sy = scale
    ax, ay = anchor[0] * w, anchor[1] * h
    return (cs * sx, -sn * sy, pos[0] - (cs * sx * ax - sn * sy * ay),
            sn * sx, cs * sy, pos[1] - (sn * sx * ax + cs * sy * ay))


class Canvas:
    def __init__(self, out_dir, dry=False):
        """A dry canvas draws nothing and only records the pictures used."""
        from PIL import Image
        self.out = out_dir
        self.dry = dry
        self.used = set()
        self.img = None if dry else Image.new("RGBA", (W, H), (30, 30, 40, 255))

    def load(self, name, fallback=(120, 120)):
        from PIL import Image, ImageDraw
        path = os.path.join(self.out, name)
        if os.path.exists(path):
            return Image.open(path).convert("RGBA")
        img = Image.new("RGBA", fallback, (255, 255, 255, 150))
        d = ImageDraw.Draw(img)
        d.rectangle((0, 0, fallback[0] - 1, fallback[1] - 1), outline=(58, 58, 74, 255), width=3)
        d.text((6, fallback[1] // 2 - 6), name[:22], fill=(58, 58, 74, 255))
        return img

    def draw(self, name, pos, scale=(1, 1), rot=0.0, anchor=(0.5, 0.5), parent=IDENTITY,
             fallback=(120, 120), flip_x=False, opacity=1.0):
        """Draws a picture; returns its map (for children) and its size."""
        from PIL import Image
        if self.dry:
            self.used.add(name)
            return IDENTITY, fallback
        img = self.load(name, fallback)
        if flip_x:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        if opacity < 1:
            a = img.getchannel("A").point(lambda v: round(v * opacity))
            img.putalpha(a)
        w, h = img.size
        m = mul(parent, node((w, h), pos, scale, rot, anchor))
        # pixel (i, j), j down -> local (i, h - j) -> screen (x, y) -> output (x, H - y)
        to_local = (1, 0, 0, 0, -1, h)
        to_out = (1, 0, 0, 0, -1, H)
        full = mul(to_out, mul(m, to_local))
        layer_img = img.transform((W, H), Image.AFFINE, inv(full), resample=Image.BILINEAR)
        self.img.alpha_composite(layer_img)
        return m, (w, h)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.img.convert("RGB").save(path)


S = 2.6 * 44  # wide-screen offset along x in a landscape window


def home(c, with_gate=False):
    L = layer(SQUEEZE)
    c.draw("hs_bg.png", (512, 384), (1.3, 1), parent=L)
    c.draw("hs_cloud_1.png", (85 - 500 + 700, 850), parent=L)
    c.draw("hs_cloud_3.png", (85 - 500 + 1200, 750), parent=L)
    for n, pos in ((1, (973 + S, 194)), (2, (63 - S, 334)), (3, (101 - S, 656)), (4, (136 - S, 78)),
                   (5, (906 + S, 686))):
        c.draw(f"hs_obj_{n}.png", pos, parent=L)
    c.draw("hs_obj_6_1.png", (207 - S, 327), parent=L)
    c.draw("hs_obj_7_1.png", (893 + S, 326), parent=L)
    c.draw("hs_title.png", (509, 613), parent=L)
    c.draw("hs_play.png", (503, 335), parent=L)
    c.draw("hs_moregames.png", (351, 130), parent=L)
    c.draw("hs_soundOn.png", (665, 130), parent=L)
    if with_gate:
        gate(c, L)


def label(c, parent_map, size, text, colour, font_size=70):
    """A number label centred on a node, as the game draws it with its font."""
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype("/usr/share/fonts/truetype/andika/Andika-Bold.ttf", font_size)
    box = font.getbbox(text)
    img = Image.new("RGBA", (box[2] + 4, font_size + 20), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((2, 0), text, font=font, fill=colour)
    tmp = os.path.join(c.out, "..", "asset-work", "scenery", "mock_label.png")
    os.makedirs(os.path.dirname(tmp), exist_ok=True)
    img.save(tmp)
    c.draw(os.path.relpath(tmp, c.out), (size[0] / 2, size[1] / 2), parent=parent_map)


def gate(c, home_layer):
    c.draw("parentcontrol_Bg.png", (512, 384), (1.3, 1), parent=home_layer)
    c.draw("parentcontrol_Bg1.png", (512, 384), parent=home_layer)
    orange = (255, 127, 0, 255)
    for x, t, col in ((315, "12", orange), (508, "25", orange), (701, "37", (0, 255, 0, 255))):
        m, size = c.draw("parentcontrol_quesBox.png", (x, 500), parent=home_layer)
        label(c, m, size, t, col)
    c.draw("parentcontrol_Plus.png", (410, 500), parent=home_layer)
    c.draw("parentcontrol_Equal.png", (605, 500), parent=home_layer)
    for pos, t in (((410, 370), "37"), ((605, 370), "25"), ((410, 240), "8"), ((605, 240), "31")):
        m, size = c.draw("parentcontrol_quizBox.png", pos, parent=home_layer)
        label(c, m, size, t, (255, 255, 255, 255))
    c.draw("parentalcontrol_Cancel.png", (504, 120), parent=home_layer)


def intro(c):
    c.draw("Splash_ScreenLevel.png", (512, 384))
    for i in (1, 2, 3):
        c.draw("Dot.png", (570 + 35 * i, 181))


def level_map(c):
    L = layer(SQUEEZE)
    c.draw("ls_bg.png", (512, 384), (1.3, 1), parent=L)
    c.draw("common_home.png", (76 - S, 687), parent=L)
    for card, (pos, anchor, rot) in zip(activities.pictures("card"),
                                        (((335, 763), (0.5, 1), 0), ((825, 763), (0.5, 1), 0),
                                         ((238, 439), (0.359, 0.9), 20),
                                         ((722, 439), (0.359, 0.9), 20))):
        c.draw(card, pos, anchor=anchor, rot=rot, parent=L, fallback=(300, 340))


def picker(c):
    L = layer(SQUEEZE)
    c.draw("ls_sub_bg.png", (512, 384), (1.3, 1), parent=L)
    c.draw("common_next.png", (76 - 10 - S, 687), parent=L, flip_x=True)
    x, y = 243, 660
    spots = {}
    for n in range(1, 27):
        spots[n] = (x, y)
        if n % 6 == 0:
            x, y = 243, y - 109
        else:
            x += 120
    spots[25], spots[26] = (483, 224), (603, 224)
    for n in range(1, 27):
        m, (w, h) = c.draw(f"Subls_alpha_{n}.png", spots[n], anchor=(1, 0), parent=L,
                           fallback=(100, 100))
        if n > 1:
            c.draw("ls_sub_lock.png", (w / 2 + 35, h - 80), parent=m)


def tracing(c):
    c.draw("p1_capital_white_1.png", (321, 413), fallback=(360, 440))
    c.draw("p1_small_white_1.png", (730, 409), fallback=(360, 440))
    c.draw("p1_bg.png", (512, 384))
    c.draw("p1_bg_crop.png", (769, 384))
    for form, pos in (("capital", (321, 413)), ("small", (730, 409))):
        c.draw(f"p1_{form}_border_1.png", pos, fallback=(2, 2))
        c.draw(f"p1_{form}_dotted_1.png", pos, fallback=(2, 2))
    c.draw("common_menu.png", (64, 701 + 0), (0.8, 1))
    c.draw("common_next.png", (960, 701), (0.8, 1))


def picture_words(c):
    L = layer(SQUEEZE)
    c.draw("p2_bg.png", (512, 384), (1.3, 1), parent=L)
    c.draw("p2_cloud.png", (200, 715), (0.7, 0.7), parent=L)
    c.draw("p2_cloud.png", (760, 708), (0.85, 0.85), parent=L)
    c.draw("p2_alpha_round_1.png", (536, 601), parent=L, fallback=(200, 200))
    for i, pos in enumerate(((185, 295), (511, 295), (837, 295)), 1):
        m, (w, h) = c.draw("p2_gift_close.png" if i == 1 else "p2_gift_open.png", pos, parent=L)
        if i > 1:
            c.draw(f"p2_alpha_obj_1_{i}.png", (w / 2, h / 2 - 55), parent=m, fallback=(160, 160))
    c.draw("common_menu.png", (64 - S, 701), parent=L)
    c.draw("common_next.png", (960 + S, 701), parent=L)


def find_letter(c):
    c.draw("p3_window.png", (782, 510))
    c.draw("p3_cloud_1.png", (700, 665))
    c.draw("p3_cloud_2.png", (860, 658))
    c.draw("p3_bg.png", (512, 384))
    c.draw("p3_white_front.png", (512, 384))
    P = layer(0.85)
    for n, pos, rot in ((1, (185, 269), -20), (28, (538, 249), 25), (3, (825, 304), -10)):
        c.draw(f"p3_random_alpha_{n}.png", pos, (0.65, 0.65), rot=rot, parent=P, fallback=(200, 200))
    c.draw("p3_red_letter_28.png", (510, 600), (0.65, 0.65), parent=P, fallback=(200, 200))
    c.draw("common_menu.png", (64, 701), (0.8, 1))
    c.draw("common_next.png", (960, 701), (0.8, 1))


def guess_object(c):
    L = layer(SQUEEZE)
    c.draw("p4_bg.png", (512, 384), (1.3, 1), parent=L)
    for n, pos, rot in ((1, (534, 642), 0), (2, (798, 569), 0), (3, (54, 516), 0), (4, (278, 570), 0),
                        (6, (989 + S, 652), -20), (7, (968 + S, 405), 0)):
        c.draw(f"p4_obj_{n}.png", pos, rot=rot, parent=L)
    c.draw("common_menu.png", (64 - S, 701), parent=L)
    c.draw("common_next.png", (960 + S, 701), parent=L)
    c.draw("p4_alpha_main_1.png", (522, 657), parent=L, fallback=(200, 200))
    for i, x in enumerate((170, 511, 852), 1):
        m, (w, h) = c.draw("p7_box_1.png", (x, 353), parent=L)
        c.draw(f"p2_alpha_obj_{i}_{i}.png", (w / 2, h / 2 + 50), parent=m, fallback=(160, 160))
        c.draw("p7_box_2.png", (w / 2, h - 150), parent=m)
        if i == 3:
            c.draw("p7_box3.png", (w / 2, h - 150), parent=m)
        if i == 1:
            c.draw("p6_right_tick.png", (x, 353), parent=L)
        if i == 2:
            c.draw("p6_wrong_tick.png", (x, 353), parent=L)


SCREENS = {
    "home": home,
    "gate": functools.partial(home, with_gate=True),
    "intro": intro,
    "level_map": level_map,
    "picker": picker,
    "tracing": tracing,
    "picture_words": picture_words,
    "find_letter": find_letter,
    "guess_object": guess_object,
}


def compose(out, screen, target):
    c = Canvas(out)
    SCREENS[screen](c)
    c.save(target)


def jobs(out, sheet_dir):
    """One job per screen, rebuilt when a picture it shows changes or appears."""
    result = []
    for s in SCREENS:
        dry = Canvas(out, dry=True)
        SCREENS[s](dry)
        present = sorted(n for n in dry.used if os.path.exists(os.path.join(out, n)))
        missing = sorted(dry.used - set(present))
        target = os.path.join(sheet_dir, f"mock_{s}.png")
        here = os.path.abspath(__file__)
        result.append(Job(f"mock {s}", [target], functools.partial(compose, out, s, target),
                          key="mock1 missing:" + ",".join(missing),
                          sources=[here] + [os.path.join(out, n) for n in present]))
    return result
