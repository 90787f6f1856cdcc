"""The letter picker's tiles and the grid the game lays them out in, shared
by the tiles (letter stage), the board behind them (scenery stage) and the
checks. On-screen units are design units after the picker layer's 0.8
squeeze; y is up."""

SQUEEZE = 0.8

# Each tile is set by its lower-right corner: six columns 120 apart (right
# edges at x = 243 .. 843 before the squeeze), rows 109 apart from y = 660
# down to 224; the last row's two tiles at x = 483 and 603.
COLUMN_RIGHTS = [243 + 120 * k for k in range(6)]
ROW_BOTTOMS = [660 - 109 * k for k in range(5)]


def corners():
    """Letter number -> the lower-right corner of its tile, in layer units."""
    out = {n: (COLUMN_RIGHTS[(n - 1) % 6], ROW_BOTTOMS[(n - 1) // 6]) for n in range(1, 25)}
    out[25], out[26] = (483, ROW_BOTTOMS[4]), (603, ROW_BOTTOMS[4])
    return out

# A tile is drawn in on-screen units (VIEW) and stored 1.25 times wider
# (FILE). The game takes a letter for a touch whose 80 x 80 square meets a
# 100 x 100 square set at the centre of the tile's picture, trying letters
# from 1 up; with every letter open, the touches that reach letter n are
# those within 60 across of 40 right of that centre, which is 5 right of the
# lock's place (file width / 2 + 35, file height - 80 from the tile's lower
# left). So the card is centred on the lock's place across, and the badge
# the lock lies on is at the middle of its lower edge, below the letters;
# the picture is transparent to the left of the card, over the neighbour's
# transparent right part, and what shows stays within the 120 x 109 cell.
FILE = (180, 96)
VIEW = (144, 96)
BADGE_AT = ((FILE[0] / 2 + 35) * VIEW[0] / FILE[0], FILE[1] - 80)
BADGE_RADIUS = 15
CARD_WIDTH = 86
# x0, y0, x1, y1; a little right of the lock, towards the middle of the touches.
CARD = (BADGE_AT[0] + 2 - CARD_WIDTH / 2, 10, BADGE_AT[0] + 2 + CARD_WIDTH / 2, 84)


def screen_x(layer_x):
    """Where a point of the squeezed layer appears across the screen."""
    return 512 + (layer_x - 512) * SQUEEZE


def cards_extent():
    """(x0, y0, x1, y1) on screen of all the tiles' cards and badges at rest."""
    x0, y0, x1, y1 = CARD
    left = screen_x(COLUMN_RIGHTS[0] - FILE[0]) + x0
    right = screen_x(COLUMN_RIGHTS[-1] - FILE[0]) + max(x1, BADGE_AT[0] + BADGE_RADIUS)
    bottom = ROW_BOTTOMS[-1] + min(y0, BADGE_AT[1] - BADGE_RADIUS)
    return left, bottom, right, ROW_BOTTOMS[0] + y1
