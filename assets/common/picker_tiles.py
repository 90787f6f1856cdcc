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

# A tile is drawn in on-screen units (VIEW) and stored 1.25 times wider
# (FILE), within its 120 x 109 grid cell.
FILE = (120, 96)
VIEW = (96, 96)
CARD = (2, 8, 88, 84)          # x0, y0, x1, y1 in the tile, on-screen units from its lower left
# The game sets a closed letter's lock at (file width / 2 + 35, file height
# - 80) from the tile's lower-left corner; the tile keeps a round badge,
# free of letters, there.
BADGE_AT = ((FILE[0] / 2 + 35) * VIEW[0] / FILE[0], FILE[1] - 80)
BADGE_RADIUS = 15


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
