// Where the game's controls are, in design units (1024 x 768, origin
// bottom-left), as the screens lay them out.
'use strict';

// The level map and the letter picker squeeze their layer to 0.8 of its
// width about the window's middle.
const squeezed = (x, y) => [512 + (x - 512) * 0.8, y];

module.exports = {
  splash: { name: 'SplashScreen' },
  home: {
    name: 'Main_screen',
    // Its layer is squeezed like the level map's.
    play: squeezed(503, 335),
    // Low on the buttons: Play's box, spinning, reaches down to y 123.
    moreGames: squeezed(351, 80),
    sound: squeezed(665, 80),
    // The grown-ups button in the bottom-right corner, on the screen.
    grownUps: [958, 62],
    // Touches count from 2.9 s; More games answers once its bounce is over.
    busyMs: 3000,
  },
  gate: {
    // The four answer slots, in the home layer's squeeze.
    slots: [squeezed(410, 370), squeezed(605, 370), squeezed(410, 240), squeezed(605, 240)],
    cancel: squeezed(504, 120),
  },
  corner: {
    name: 'ParentsCorner',
    // Places on the screen (the layer is squeezed, the controls placed for it).
    printLetter: [798, 400],
    printOpen: [938, 400],
    // Held for 2 s, it clears the progress.
    reset: [938, 240],
    // It ignores touches for its first half second.
    busyMs: 700,
  },
  intro: {
    name: 'SplashScreenForLevel',
    // It leads to the level map by itself after this long.
    leavesAfterMs: 5000,
  },
  levelMap: {
    name: 'Level_screen',
    // The middle of the level 1 picture, resting at (335, 763) by its top.
    level1: squeezed(335, 620),
    busyMs: 2600,
  },
  picker: {
    name: 'sublevel_screen',
    // Letter n's picture stands with its bottom-right corner on a grid from
    // (243, 660), 120 apart; these points lie in one letter's hit box only.
    letter1: squeezed(200, 720),
    letter2: squeezed(320, 720),
    busyMs: 4100,
  },
  tracing: {
    name: 'phase_1_tracing',
    // The page address that opens it straight on letter 1.
    query: '?screen=phase_1_tracing&letter=1&level=1',
    // Well inside the capital's and the small letter's boxes.
    capital: [321, 413],
    small: [730, 409],
    next: [960, 701],
    // The controls answer only after the screen's first second.
    gateMs: 1300,
  },
};
