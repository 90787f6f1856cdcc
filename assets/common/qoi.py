"""QOI ("Quite OK Image" format, version 1.0), the lossless RGBA format the
atlas stage writes the first frame's pictures in: they decode several times
faster than PNG (engine/render/qoi_decode.cpp reads them). A file is a 14-byte
header ("qoif", width and height as big-endian 32-bit numbers, channels 3 or 4,
colour space 0 or 1), byte-aligned operations, and the end marker
00 00 00 00 00 00 00 01. Each operation yields the next pixel (or a run of
the last one), starting from opaque black:

  11111110 r g b       the pixel's colour, alpha as before
  11111111 r g b a     the whole pixel
  00iiiiii             the pixel in slot i of a 64-slot table (every pixel
                       seen goes into slot (3r + 5g + 7b + 11a) % 64)
  01rrggbb             each channel changed by -2..1 (stored +2), alpha as before
  10gggggg RRRRBBBB    green changed by -32..31 (stored +32); red and blue by
                       green's change plus -8..7 (stored +8)
  11nnnnnn             the last pixel n + 1 more times (1..62)

Both functions work on RGBA bytes, four to a pixel, rows from the top.
"""

import sys

MAGIC = b"qoif"
END_MARKER = bytes(7) + b"\x01"
HEADER_SIZE = 14
LONGEST_RUN = 62


def _slot(r, g, b, a):
    return (r * 3 + g * 5 + b * 7 + a * 11) % 64


def encode(width, height, rgba):
    """The QOI file of a width x height picture (channels 4, colour space 0)."""
    if len(rgba) != width * height * 4 or width < 1 or height < 1:
        raise ValueError("pixel data does not match the picture's size")
    out = bytearray(MAGIC + width.to_bytes(4, "big") + height.to_bytes(4, "big") + b"\x04\x00")
    index = [None] * 64
    prev = (0, 0, 0, 255)
    run = 0
    pixels = memoryview(bytes(rgba)).cast("I")  # one 32-bit word a pixel, for comparing
    previous_word = int.from_bytes(bytes(prev), sys.byteorder)
    data = bytes(rgba)
    last = width * height - 1
    for i, word in enumerate(pixels):
        if word == previous_word:
            run += 1
            if run == LONGEST_RUN or i == last:
                out.append(0xC0 | (run - 1))
                run = 0
            continue
        if run:
            out.append(0xC0 | (run - 1))
            run = 0
        px = tuple(data[4 * i: 4 * i + 4])
        slot = _slot(*px)
        if index[slot] == px:
            out.append(slot)
        else:
            index[slot] = px
            if px[3] == prev[3]:
                dr = (px[0] - prev[0] + 128) % 256 - 128
                dg = (px[1] - prev[1] + 128) % 256 - 128
                db = (px[2] - prev[2] + 128) % 256 - 128
                dr_dg, db_dg = dr - dg, db - dg
                if -2 <= dr <= 1 and -2 <= dg <= 1 and -2 <= db <= 1:
                    out.append(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2))
                elif -32 <= dg <= 31 and -8 <= dr_dg <= 7 and -8 <= db_dg <= 7:
                    out += bytes((0x80 | (dg + 32), (dr_dg + 8) << 4 | (db_dg + 8)))
                else:
                    out += bytes((0xFE, px[0], px[1], px[2]))
            else:
                out += bytes((0xFF,) + px)
        prev, previous_word = px, word
    out += END_MARKER
    return bytes(out)


def decode(data):
    """(width, height, RGBA bytes) of a QOI file; ValueError when it is not a
    whole, well-formed one (the rules the game's decoder applies)."""
    if len(data) < HEADER_SIZE + len(END_MARKER) or data[:4] != MAGIC:
        raise ValueError("not a QOI file")
    width, height = int.from_bytes(data[4:8], "big"), int.from_bytes(data[8:12], "big")
    if data[12] not in (3, 4) or data[13] > 1 or width < 1 or height < 1:
        raise ValueError("bad QOI header")
    count = width * height
    end = len(data) - len(END_MARKER)
    out = bytearray(count * 4)
    index = [(0, 0, 0, 0)] * 64
    r, g, b, a = 0, 0, 0, 255
    p, written = HEADER_SIZE, 0
    while written < count:
        if p >= end:
            raise ValueError("QOI data ends before the last pixel")
        op = data[p]
        p += 1
        if op in (0xFE, 0xFF):
            length = 3 if op == 0xFE else 4
            if end - p < length:
                raise ValueError("QOI data ends inside a pixel")
            r, g, b = data[p], data[p + 1], data[p + 2]
            if op == 0xFF:
                a = data[p + 3]
            p += length
        elif op >> 6 == 0:
            r, g, b, a = index[op]
        elif op >> 6 == 1:
            r, g, b = (r + (op >> 4 & 3) - 2) % 256, (g + (op >> 2 & 3) - 2) % 256, \
                (b + (op & 3) - 2) % 256
        elif op >> 6 == 2:
            if p >= end:
                raise ValueError("QOI data ends inside a pixel")
            dg = (op & 0x3F) - 32
            nxt = data[p]
            p += 1
            r, g, b = (r + dg - 8 + (nxt >> 4)) % 256, (g + dg) % 256, \
                (b + dg - 8 + (nxt & 0x0F)) % 256
        else:
            run = (op & 0x3F) + 1
            if run > count - written:
                raise ValueError("QOI run past the last pixel")
            out[4 * written: 4 * (written + run)] = bytes((r, g, b, a)) * run
            written += run
            continue
        index[_slot(r, g, b, a)] = (r, g, b, a)
        out[4 * written: 4 * written + 4] = bytes((r, g, b, a))
        written += 1
    if p != end or data[end:] != END_MARKER:
        raise ValueError("QOI data without its end marker after the last pixel")
    return width, height, bytes(out)
