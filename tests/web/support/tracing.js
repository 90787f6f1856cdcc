// Tracing letter 1 as a child does once the tracing screen runs: past its
// first second, one finger stroke through both letters, until the page has
// stored the completed activity.
'use strict';

const { tracing } = require('./screens');

async function traceLetterOne(game) {
  await game.play(tracing.gateMs);
  await game.drag(tracing.capital, tracing.small, 0.6);
  await game.waitFor(() => /\nlevels11 1\n/.test(localStorage.getItem('brightpath-settings')));
}

module.exports = { traceLetterOne };
