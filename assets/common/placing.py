"""Pictures laid on one another as the game draws a child on its parent, for
the asset checks: a child's centre at a point of the parent's picture, in
parent pixels with y up from its lower-left corner."""

import numpy as np


def placed(child, parent_shape, centre):
    """The child's values (a 2-D array, e.g. its alpha) on a zero canvas of
    the parent's size, centred at `centre`; parts outside the parent are cut
    off."""
    ph, pw = parent_shape
    ch, cw = child.shape
    left, top = round(centre[0] - cw / 2), round(ph - centre[1] - ch / 2)
    canvas = np.zeros((ph + 2 * ch, pw + 2 * cw), dtype=np.float32)
    canvas[top + ch:top + 2 * ch, left + cw:left + 2 * cw] = child
    return canvas[ch:ch + ph, cw:cw + pw]
