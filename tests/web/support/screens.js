// Where the game's controls are, in design units (1024 x 768, origin
// bottom-left), as the screens lay them out.
'use strict';

module.exports = {
  tracing: {
    name: 'phase_1_tracing',
    // Well inside the capital's and the small letter's boxes.
    capital: [321, 413],
    small: [730, 409],
    next: [960, 701],
    // The controls answer only after the screen's first second.
    gateMs: 1300,
  },
};
