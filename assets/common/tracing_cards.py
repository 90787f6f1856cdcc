"""The two paper cards of the tracing desk, shared by the desk picture (which
draws them), the tracing letters (which are sized to stay on them) and the
letter checks. Design units, y up, origin at the screen's lower left."""

import math
from dataclasses import dataclass

MARGIN = 14      # paper left between a letter's outline and its card's edge


@dataclass(frozen=True)
class Card:
    x0: float
    x1: float
    y0: float
    y1: float
    tilt: float      # degrees clockwise on screen, about the card's centre

    @property
    def centre(self):
        return (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2

    def to_card(self, x, y):
        """Screen points (arrays or numbers) in the card's own upright frame,
        relative to its centre."""
        cx, cy = self.centre
        a = math.radians(self.tilt)  # undoes a clockwise turn
        dx, dy = x - cx, y - cy
        return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)

    def half_width_at(self, x, height, margin=MARGIN):
        """Largest half width of an upright box centred at x, `height` tall
        around the card's centre height, that stays `margin` inside the card."""
        lean = abs(math.sin(math.radians(self.tilt))) * height / 2
        return min(x - self.x0, self.x1 - x) - margin - lean


# The capital sits at x = 321, the small letter at x = 730; the capital's
# card ends before x = 514, where the desk picture is cut in two.
CAPITAL = Card(120, 510, 146, 676, -1.5)
SMALL = Card(536, 924, 142, 672, 1.5)
