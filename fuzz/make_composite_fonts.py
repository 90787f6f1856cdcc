#!/usr/bin/env python3
"""Writes the two composite-glyph fonts kept in fuzz/corpus/font.

Both pass a check that looks at each glyph once, in index order, and then
cost the rasteriser dearly when it expands a glyph's components in place:
  crash_component_chain: 65535 glyphs, each a component of the one before
    (recursion 65534 deep: the stack overflows);
  hang_component_fan: 24 glyphs, each two components of the one before
    (2^23 copies of the first glyph's outline for the last one);
  hang_component_fan_wide: 7 glyphs, each 12 components of the one before
    (nested no deeper than real fonts, but 12^6 outline copies).
Usage: make_composite_fonts.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def simple_square():
    # One contour of four on-curve points, coordinates as 16-bit deltas.
    header = struct.pack('>hhhhh', 1, 0, 0, 100, 100)
    body = struct.pack('>HH', 3, 0) + bytes([1, 1, 1, 1])
    body += struct.pack('>hhhh', 0, 100, 0, -100) + struct.pack('>hhhh', 0, 0, 100, 0)
    return header + body


def composite(component, copies):
    out = struct.pack('>hhhhh', -1, 0, 0, 100, 100)
    for i in range(copies):
        more = 0x20 if i + 1 < copies else 0
        # ARGS_ARE_XY_VALUES with byte offsets (0, 0).
        out += struct.pack('>HHbb', 0x0002 | more, component, 0, 0)
    return out


def font(glyphs):
    count = len(glyphs)
    glyf = b''
    loca = b''
    for g in glyphs:
        loca += struct.pack('>I', len(glyf))
        glyf += g + b'\0' * (len(g) % 2)
    loca += struct.pack('>I', len(glyf))
    head = struct.pack('>IIIIHH', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000)
    head += b'\0' * 16 + struct.pack('>hhhhHHhhh', 0, 0, 100, 100, 0, 8, 2, 1, 0)
    hhea = struct.pack('>Ihhh', 0x00010000, 800, -200, 0) + b'\0' * 24 + struct.pack('>H', count)
    hmtx = struct.pack('>Hh', 500, 0) * count
    maxp = struct.pack('>IH', 0x00005000, count)
    # Format 4: 'A' maps to the last glyph, then the closing segment.
    last = count - 1
    segments = [(0x41, 0x41, (last - 0x41) & 0xFFFF), (0xFFFF, 0xFFFF, 1)]
    sub = b''.join(struct.pack('>H', s[1]) for s in segments) + b'\0\0'
    sub += b''.join(struct.pack('>H', s[0]) for s in segments)
    sub += b''.join(struct.pack('>H', s[2]) for s in segments) + b'\0\0' * len(segments)
    sub = struct.pack('>HHHHHHH', 4, 14 + len(sub), 0, 4, 4, 1, 0) + sub
    cmap = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub
    tables = sorted({b'cmap': cmap, b'head': head, b'hhea': hhea, b'hmtx': hmtx,
                     b'loca': loca, b'glyf': glyf, b'maxp': maxp}.items())
    offset = 12 + 16 * len(tables)
    directory = struct.pack('>IHHHH', 0x00010000, len(tables), 0, 0, 0)
    data = b''
    for tag, table in tables:
        directory += tag + struct.pack('>III', 0, offset + len(data), len(table))
        data += table + b'\0' * (-len(table) % 4)
    return directory + data


def main():
    folder = sys.argv[1]
    chain = [simple_square()] + [composite(i - 1, 1) for i in range(1, 65535)]
    fan = [simple_square()] + [composite(i - 1, 2) for i in range(1, 24)]
    wide = [simple_square()] + [composite(i - 1, 12) for i in range(1, 7)]
    for name, glyphs in (('crash_component_chain', chain), ('hang_component_fan', fan),
                         ('hang_component_fan_wide', wide)):
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(font(glyphs))


if __name__ == '__main__':
    main()
