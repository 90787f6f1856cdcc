// What the offline tests share: a copy of the web build to change, its
// stamp (package_assets.py --stamp), and waiting for the page to be saved.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const PACKAGER = path.resolve(__dirname, '..', '..', '..', 'platform', 'web', 'package_assets.py');

// A copy of the site in a fresh temporary folder, removed when the process ends.
function copySite(from) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brightpath-site-'));
  fs.cpSync(from, folder, { recursive: true });
  process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// Writes the folder's asset list and service worker anew after a change.
function restamp(folder) {
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const run = spawnSync(python, [PACKAGER, '--stamp', folder], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error('restamp failed: ' + run.stderr + run.stdout);
  return JSON.parse(fs.readFileSync(path.join(folder, 'assets', 'manifest.json'))).version;
}

function buildOf(folder) {
  return JSON.parse(fs.readFileSync(path.join(folder, 'assets', 'manifest.json'))).version;
}

// Waits until the service worker holds every file of the build.
async function waitUntilOffline(game, timeout = 120000) {
  await game.waitFor(() => window.brightpathStatus.offline &&
    window.brightpathStatus.offline.state === 'ready', undefined, timeout);
}

// The caches the page's origin holds, by name.
function cacheNames(game) {
  return game.page.evaluate(() => caches.keys());
}

module.exports = { buildOf, cacheNames, copySite, PACKAGER, restamp, waitUntilOffline };
