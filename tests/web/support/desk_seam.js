// The tracing desk's join, looked for in a screenshot of the tracing screen:
// the worst column of device pixels near design x 514 and on how many rows
// it is darker than the desk a design unit to either side.
'use strict';

const DESIGN_WIDTH = 1024;

const luminance = (p) => (p[0] * 3 + p[1] * 6 + p[2]) / 10;

function deskSeam(image) {
  const unit = image.width / DESIGN_WIDTH;
  const step = Math.max(1, Math.round(unit));
  let worst = { rows: 0, designX: 0 };
  for (let x = Math.floor(506 * unit); x < Math.ceil(522 * unit); ++x) {
    let rows = 0;
    for (let y = 0; y < image.height; ++y) {
      const around = Math.min(luminance(image.at(x - step, y)), luminance(image.at(x + step, y)));
      if (luminance(image.at(x, y)) < around - 24) ++rows;
    }
    if (rows > worst.rows) worst = { rows, designX: x / unit };
  }
  return { ...worst, fraction: worst.rows / image.height };
}

module.exports = { deskSeam };
