// What every test file shares: one server for the web build and one
// browser for all its tests, started before the first and closed after
// the last.
'use strict';

const { after, before } = require('node:test');
const { launch } = require('./browser');
const { startServer } = require('./server');

function useBrowserAndServer() {
  const suite = { server: null, browser: null };
  before(async () => {
    suite.server = await startServer();
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

module.exports = { useBrowserAndServer };
