"""Review pictures: a contact sheet per picture group, and a mock of each
screen composed from the game's own positions (mocks.py)."""

import functools
import os

from common.jobs import Job

FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
CELL = 260


def _font(size):
    from PIL import ImageFont
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def checker(w, h, a=(236, 236, 240, 255), b=(214, 214, 222, 255), step=16):
    from PIL import Image, ImageDraw
    img = Image.new("RGBA", (w, h), a)
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range((y // step % 2) * step, w, 2 * step):
            d.rectangle((x, y, x + step - 1, y + step - 1), fill=b)
    return img


def contact_sheet(out_path, title, files):
    """A grid of the given PNG files, each fitted in a cell over a checker
    pattern (so transparency shows), with its name and pixel size."""
    from PIL import Image, ImageDraw
    cols = min(4, max(1, len(files)))
    rows = (len(files) + cols - 1) // cols
    label_h = 40
    sheet = Image.new("RGBA", (cols * CELL, 50 + rows * (CELL + label_h)), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    d.text((10, 10), title, fill=(58, 58, 74, 255), font=_font(26))
    for i, f in enumerate(files):
        x, y = (i % cols) * CELL, 50 + (i // cols) * (CELL + label_h)
        bg = checker(CELL - 10, CELL - 10)
        img = Image.open(f).convert("RGBA")
        w, h = img.size
        s = min((CELL - 10) / w, (CELL - 10) / h, 1.0)
        view = img.resize((max(1, round(w * s)), max(1, round(h * s))), Image.LANCZOS)
        bg.alpha_composite(view, ((bg.width - view.width) // 2, (bg.height - view.height) // 2))
        sheet.paste(bg, (x + 5, y))
        d.text((x + 6, y + CELL - 6), f"{os.path.basename(f)}  {w}x{h}", fill=(58, 58, 74, 255),
               font=_font(14))
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    sheet.convert("RGB").save(out_path)


def sheet_dir(out):
    return os.path.join(os.path.dirname(out), "contact_sheets")


def jobs(out, pics):
    sheets = sheet_dir(out)
    groups = {}
    for p in pics:
        groups.setdefault(p.group, []).append(p)
    result = []
    for group, members in sorted(groups.items()):
        files = [os.path.join(out, p.name) for p in members]
        target = os.path.join(sheets, f"scenery_{group.replace(' ', '_')}.png")
        result.append(Job(f"sheet {group}", [target],
                          functools.partial(contact_sheet, target, group, files),
                          key="sheet1", sources=files))
    return result
