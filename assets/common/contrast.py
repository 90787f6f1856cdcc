"""WCAG 2 contrast of colours and of letter pictures.

A letter picture passes when the colour that covers most of its opaque
pixels and the best-contrasting colour that covers at least MIN_SHARE of
them stand at least MIN_RATIO apart: a letter drawn on a card is told from
the card, a letter on its own is told by its outline from its fill."""

import numpy as np

MIN_RATIO = 3.0
MIN_SHARE = 0.03
# Pixels at least this opaque count (a pane a little see-through too); soft
# shadows and edges do not.
OPAQUE = 0.85
# Colours closer than this (per channel, 0..255) count as one, so the
# anti-aliased edge of a fill does not split it.
BIN = 8


def _linear(channel):
    c = np.asarray(channel, dtype=np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def luminance(rgb):
    """Relative luminance of 0..255 RGB (the last axis)."""
    lin = _linear(rgb)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def ratio(a, b):
    la, lb = float(luminance(np.asarray(a))), float(luminance(np.asarray(b)))
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def picture_contrast(rgba):
    """(ratio, main colour, best partner) of an RGBA picture (floats 0..1, or
    bytes), or None when fewer than 100 pixels are opaque."""
    pixels = np.asarray(rgba, dtype=np.float64)
    if pixels.max() <= 1.0:
        pixels = pixels * 255.0
    opaque = pixels[pixels[..., 3] >= OPAQUE * 255.0][:, :3]
    if len(opaque) < 100:
        return None
    bins = np.round(opaque / BIN).astype(np.int64)
    keys = (bins[:, 0] * 64 + bins[:, 1]) * 64 + bins[:, 2]
    uniq, inverse, counts = np.unique(keys, return_inverse=True, return_counts=True)
    sums = np.zeros((len(uniq), 3))
    np.add.at(sums, inverse, opaque)
    means = sums / counts[:, None]
    main = means[np.argmax(counts)]
    shares = counts / len(opaque)
    candidates = means[shares >= MIN_SHARE]
    ratios = [ratio(main, c) for c in candidates]
    best = int(np.argmax(ratios))
    return ratios[best], tuple(int(round(v)) for v in main), \
        tuple(int(round(v)) for v in candidates[best])
