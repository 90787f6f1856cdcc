// A sound server (PulseAudio) with one silent sink, for an engine that runs
// its sound only with a server to play to (Firefox: without one, its sound
// context never leaves 'suspended'): started on a socket in a folder of its
// own, stopped when the test is done. Nothing is heard; time passes as it
// would on a speaker.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');

const PULSEAUDIO = process.env.BRIGHTPATH_PULSEAUDIO || '/usr/bin/pulseaudio';

async function startSoundServer() {
  if (!fs.existsSync(PULSEAUDIO)) throw new Error(`no ${PULSEAUDIO}: run make deps`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brightpath-sound-'));
  const socket = path.join(folder, 'native');
  const server = spawn(PULSEAUDIO, ['-n', '--daemonize=no', '--exit-idle-time=-1',
    '--use-pid-file=no', '--disallow-module-loading', '-L', 'module-null-sink sink_name=silent',
    '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`], {
    env: { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, PULSE_RUNTIME_PATH: folder },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  const stop = () => new Promise((done) => {
    const removed = () => {
      fs.rmSync(folder, { recursive: true, force: true });
      done();
    };
    if (server.exitCode !== null || server.signalCode !== null) return removed();
    server.once('exit', removed);
    server.kill();
  });
  for (let attempt = 0; attempt < 100 && !fs.existsSync(socket); ++attempt) {
    if (server.exitCode !== null) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  if (!fs.existsSync(socket)) {
    await stop();
    throw new Error('the sound server did not start: ' + errors.trim());
  }
  return { address: 'unix:' + socket, stop };
}

module.exports = { startSoundServer };
