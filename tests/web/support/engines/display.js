// A virtual X display (Xvfb) for an engine that draws WebGL only in a
// window: started on a free display number, stopped when the test is done.
'use strict';

const { spawn } = require('node:child_process');

function startDisplay({ width = 2600, height = 1800 } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`,
    '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  xvfb.stderr.on('data', (chunk) => { errors += chunk; });
  return new Promise((resolve, reject) => {
    xvfb.once('error', (error) => reject(new Error('Xvfb did not start: ' + error.message)));
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${errors.trim()}`)));
    let number = '';
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (!number.includes('\n')) return;
      xvfb.removeAllListeners('exit');
      resolve({
        name: ':' + number.trim(),
        stop: () => new Promise((done) => {
          if (xvfb.exitCode !== null) return done();
          xvfb.once('exit', () => done());
          xvfb.kill();
        }),
      });
    });
  });
}

module.exports = { startDisplay };
