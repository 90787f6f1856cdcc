// The site as platform/web/serve.py serves it: precompressed files with
// their Content-Encoding, the page's Content-Security-Policy and nosniff on
// every answer, no folder listings, no version in Server; and the whole page,
// its service worker included, running under that policy without a breach.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const zlib = require('node:zlib');
const { after, before, test } = require('node:test');
const { GamePage, launch } = require('../support/browser');
const { home } = require('../support/screens');
const { waitUntilOffline } = require('../support/offline');
const { siteFolder } = require('../support/server');
const { startServePy } = require('../support/serve_py');
const { recordWebAudio } = require('../support/web_audio_record');

let server;
let browser;
before(async () => {
  server = await startServePy(siteFolder());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// One raw request (the path sent exactly as given); resolves to
// {status, headers, body}.
function get(rawPath, headers = {}) {
  const { hostname, port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const request = http.request({ hostname, port, path: rawPath, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({
        status: response.statusCode, headers: response.headers, body: Buffer.concat(parts),
      }));
    });
    request.on('error', reject);
    request.end();
  });
}

const pagePolicy = () => /http-equiv="Content-Security-Policy" content="([^"]+)"/
  .exec(fs.readFileSync(path.join(siteFolder(), 'index.html'), 'utf8'))[1];

test('serve.py sends the smallest copy the browser takes, with its encoding', async () => {
  const site = siteFolder();
  const cases = [
    { file: 'brightpath.wasm', accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm' },
    { file: 'brightpath.wasm', accept: 'gzip', encoding: 'gzip', type: 'application/wasm' },
    { file: 'brightpath.wasm', accept: 'br;q=0, gzip', encoding: 'gzip', type: 'application/wasm' },
    { file: 'assets/manifest.json', accept: 'identity', encoding: undefined, type: 'application/json' },
    { file: 'manifest.webmanifest', accept: 'br', encoding: 'br', type: 'application/manifest+json' },
    { file: 'icons/icon-192.png', accept: 'gzip, br', encoding: undefined, type: 'image/png' },
  ];
  for (const c of cases) {
    const answer = await get('/' + c.file, { 'Accept-Encoding': c.accept });
    const label = `${c.file} with ${c.accept}`;
    assert.equal(answer.status, 200, label);
    assert.equal(answer.headers['content-encoding'], c.encoding, label);
    assert.equal(answer.headers['content-type'], c.type, label);
    assert.equal(answer.headers.vary, 'Accept-Encoding', label);
    const body = c.encoding === 'br' ? zlib.brotliDecompressSync(answer.body)
      : c.encoding === 'gzip' ? zlib.gunzipSync(answer.body) : answer.body;
    assert.ok(body.equals(fs.readFileSync(path.join(site, c.file))), label);
    if (c.encoding) assert.ok(answer.body.length < body.length * 0.9, label + ' is smaller');
  }
  // A page already held is not sent again.
  const first = await get('/index.html');
  const again = await get('/index.html', { 'If-Modified-Since': first.headers['last-modified'] });
  assert.equal(again.status, 304);
});

test('serve.py: every answer has the policy and nosniff; no listing, no version, no way out',
  async () => {
    for (const rawPath of ['/', '/assets/manifest.json', '/assets/', '/assets', '/icons/',
      '/brightpath.wasm.gz', '/../../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/nothing']) {
      const answer = await get(rawPath);
      assert.equal(answer.headers['content-security-policy'], pagePolicy(), rawPath);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff', rawPath);
      assert.equal(answer.headers.server, 'Brightpath', rawPath);
      const served = rawPath === '/' || rawPath === '/assets/manifest.json';
      assert.equal(answer.status, served ? 200 : 404, rawPath);
      if (!served) assert.doesNotMatch(answer.body.toString(), /manifest\.json|icon-|root:/, rawPath);
    }
  });

// Sends `bytes` as they are on a connection of its own; resolves to what
// came back once the server closed it, with the seconds that took.
function rawExchange(url, bytes) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const parts = [];
    const socket = net.connect(Number(port), hostname, () => { if (bytes) socket.write(bytes); });
    socket.on('data', (part) => parts.push(part));
    socket.on('error', reject);
    socket.on('close', () => resolve({
      text: Buffer.concat(parts).toString('latin1'), seconds: (Date.now() - started) / 1000,
    }));
  });
}

test('serve.py answers a malformed request 400 with a status line and every header', async () => {
  const requests = ['GET /\r\n\r\n', 'GARBAGE\r\n\r\n', 'GET / HTTP/1.x\r\n\r\n',
    'GET / HTTP/9.1\r\n\r\n', '\x16\x03\x01\x02\x00\x01\x00\x01\r\n\r\n',
    'GET / HTTP/1.1\r\nHost: x\r\n' + 'X: y\r\n'.repeat(200) + '\r\n'];
  for (const request of requests) {
    const label = JSON.stringify(request.slice(0, 24));
    const answer = await rawExchange(server.url, Buffer.from(request, 'latin1'));
    const [head] = answer.text.split('\r\n\r\n');
    const [statusLine, ...lines] = head.split('\r\n');
    assert.match(statusLine, /^HTTP\/1\.[01] (400|431|505) /, label);
    const headers = Object.fromEntries(lines.map((line) => {
      const colon = line.indexOf(':');
      return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
    }));
    assert.equal(headers['content-security-policy'], pagePolicy(), label);
    assert.equal(headers['x-content-type-options'], 'nosniff', label);
    assert.equal(headers.server, 'Brightpath', label);
    assert.equal(headers['cache-control'], 'no-cache', label);
  }
});

test('serve.py closes a connection that sends nothing, or stops half-way', async () => {
  const quick = await startServePy(siteFolder(), ['--idle-timeout', '1']);
  try {
    for (const bytes of [null, Buffer.from('GET / HTTP/1.1\r\nHost: x\r\n')]) {
      const answer = await rawExchange(quick.url, bytes);
      assert.equal(answer.text, '', 'nothing is answered to half a request');
      assert.ok(answer.seconds >= 0.9 && answer.seconds < 5, String(answer.seconds));
    }
    // A whole request is answered as ever.
    const whole = await rawExchange(quick.url, Buffer.from('GET / HTTP/1.1\r\nHost: x\r\n\r\n'));
    assert.match(whole.text, /^HTTP\/1\.[01] 200 /);
  } finally {
    await quick.close();
  }
});

// Records every breach of the page's policy, in the page and its workers.
function recordViolations() {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.violations.push(event.violatedDirective + ' ' + event.blockedURI);
  });
}

test('the page plays under its policy with no breach, and the policy holds', async () => {
  const game = await GamePage.open(browser, {
    offline: true,
    init: `(${recordViolations})(); (${recordWebAudio})();`,
  });
  try {
    await game.start(server.url + '?screen=' + home.name);
    await game.waitForScene(home.name);
    await game.waitFor(() => window.webAudioRecord.started.some((s) => s.loop));
    await waitUntilOffline(game);
    await game.play(home.busyMs);
    assert.deepEqual(await game.page.evaluate(() => window.violations), []);
    assert.ok(!game.console.some((line) => /Content Security Policy/i.test(line)),
      game.console.join('\n'));

    // An inline script is refused, and the breach reported.
    const ran = await game.page.evaluate(() => new Promise((resolve) => {
      window.inlineRan = false;
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.appendChild(script);
      setTimeout(() => resolve(window.inlineRan), 200);
    }));
    assert.equal(ran, false);
    assert.ok((await game.page.evaluate(() => window.violations))
      .some((v) => v.startsWith('script-src')));
  } finally {
    await game.close();
  }
});
