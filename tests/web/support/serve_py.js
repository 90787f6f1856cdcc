// platform/web/serve.py, the server the README gives, on a free loopback
// port for the length of a test file.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const SERVE = path.resolve(__dirname, '..', '..', '..', 'platform', 'web', 'serve.py');

// Resolves to {url, close()} once serve.py says where it listens; `options`
// go before the folder.
function startServePy(folder, options = []) {
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const child = spawn(python, [SERVE, '--port', '0', '--quiet', ...options, folder],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.once('exit', (code) => reject(new Error('serve.py ended with ' + code + ': ' + out)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /open (http:\/\/\S+) in a browser/.exec(out);
      if (!found) return;
      child.removeAllListeners('exit');
      resolve({
        url: found[1],
        close: () => new Promise((done) => {
          child.once('exit', done);
          child.kill();
        }),
      });
    });
  });
}

module.exports = { startServePy };
