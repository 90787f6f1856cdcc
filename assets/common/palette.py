"""The one palette every picture of the game is drawn from."""

SKY_TOP = "#8FD3FF"
SKY_BOTTOM = "#E3F6FF"
GRASS = "#7CCF5A"
SUN = "#FFD23F"
CORAL = "#FF6B6B"
ORANGE = "#FF9F1C"
PURPLE = "#9B5DE5"
TEAL = "#2EC4B6"
INK = "#3A3A4A"
WHITE = "#FFFFFF"
# Ink deepened for the outline of letters: every letter colour (purple too)
# stands at least 3:1 against it, and it against every pale tile.
LETTER_OUTLINE = "#2A2A38"

# Each letter keeps one colour on every screen: A coral, B orange, ... cycling.
LETTER_CYCLE = [CORAL, ORANGE, SUN, GRASS, TEAL, PURPLE]


def letter_colour(letter: int) -> str:
    """Colour of letter 1..26 (1 = A)."""
    return LETTER_CYCLE[(letter - 1) % len(LETTER_CYCLE)]
