// Runs the audio devices' case table on the page's Web Audio device, a step
// at a time: after each step it waits as asked, then until the device's
// fetches and decodes have settled. Sound is locked until the page's first
// tap, which makes the sound context, as the game's start screen does. The
// test reads window.audioCases: its state ('loading', 'ready', 'running'),
// its sound ('locked' until the tap, then the sound context's state once it
// has been asked to run), and after a run the outcome of each case or the
// error.
'use strict';

(function () {
  const cases = (window.audioCases = {
    state: 'loading', sound: 'locked', outcomes: null, error: null,
  });

  window.Module = {
    onRuntimeInitialized() {
      cases.state = 'ready';
    },
  };

  function unlock(event) {
    if (event.type === 'touchend') event.preventDefault();
    if (cases.sound !== 'locked') return;
    cases.sound = 'unlocking';
    const context = new AudioContext();
    window.Module.audioContext = context;
    context.resume().catch(() => {}).then(() => {
      cases.sound = context.state;
      document.getElementById('tap').textContent = 'Sound ' + context.state;
    });
  }
  document.addEventListener('touchend', unlock, { passive: false });
  document.addEventListener('click', unlock);

  const call = (name, type, types = [], args = []) =>
    window.Module.ccall(name, type, types, args);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  async function runCase(index, silent) {
    window.audioGraph.begin();
    const skip = call('audio_cases_begin', 'string', ['number', 'number'], [index, silent ? 1 : 0]);
    const outcome = JSON.parse(call('audio_cases_outcome', 'string'));
    if (skip) return { name: outcome.name, skipped: skip };
    const late = [];
    for (let step = 1; ; ++step) {
      const wait = call('audio_cases_step', 'number');
      if (wait < 0) break;
      if (wait > 0) await sleep(wait * 1000);
      if (!(await window.audioGraph.settle())) late.push(`step ${step}: the device had not settled after 10 s`);
    }
    const done = JSON.parse(call('audio_cases_outcome', 'string'));
    done.failures.push(...late);
    return done;
  }

  // Runs every case of `table` (its text), each on a new Web Audio device,
  // or on a device that plays nothing when `silent`; returns at once, the
  // outcome comes in window.audioCases.
  cases.run = function (table, silent) {
    if (cases.state !== 'ready') return false;
    cases.state = 'running';
    cases.outcomes = cases.error = null;
    (async () => {
      const count = call('audio_cases_load', 'number', ['string'], [table]);
      if (count < 0) throw new Error('the page did not take the case table (see its log)');
      const outcomes = [];
      for (let index = 0; index < count; ++index) outcomes.push(await runCase(index, silent));
      cases.outcomes = outcomes;
    })().catch((error) => {
      cases.error = String(error && error.stack || error);
    }).finally(() => {
      cases.state = 'ready';
    });
    return true;
  };
}());
