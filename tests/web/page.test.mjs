// The page (web/): its loading, canvas, options, storage, back button and messages, with a
// stand-in program (tests/web/page/PageProbe.cpp) in place of the game.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import path from 'node:path';
import {root, startService, launchBrowser, recordConsole, waitForLine} from './support/harness.mjs';

const pageDir = path.join(root, 'build', 'web-tests', 'page');
let browser;
let service;

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'donut.wasm')),
            'build the browser test programs first (tests/web/build.sh)');
  browser = await launchBrowser();
  service = await startService(['--web-root', pageDir]);
});
after(async () => {
  await browser?.close();
  await service?.stop();
});

async function open(query = '', options = {}) {
  const context = await browser.newContext({viewport: options.viewport ?? {width: 540, height: 960},
                                            deviceScaleFactor: options.scale ?? 1});
  const page = await context.newPage();
  const lines = recordConsole(page);
  if (options.before) await options.before(page);
  await page.goto(`${service.url}/${query}`);
  return {context, page, lines};
}

const errors = (lines) => lines.filter((l) => l.type === 'error' || l.type === 'pageerror');

test('the address\'s query becomes the program\'s options, after the bar has loaded both files', async () => {
  const {context, page, lines} = await open('?autoplay=1&model=2&levels=1&seed=3&demo=0');
  try {
    const args = await waitForLine(lines, /^probe args /);
    assert.equal(args.text, `probe args --autoplay --model 2 --levels 1 --seed 3 --data-dir /data ` +
                            `--service-url ${service.url} --window 540x960`);
    await page.waitForSelector('#loading', {state: 'hidden'});
    assert.equal(await page.getAttribute('.bar', 'aria-valuenow'), '100');
    assert.ok(await page.isHidden('#problem'));
    assert.deepEqual(errors(lines), []);
  } finally {
    await context.close();
  }
});

test('the canvas is the largest 9:16 box in the window, its pixels times the pixel ratio', async () => {
  const cases = [
    {viewport: {width: 540, height: 960}, scale: 2, box: [0, 0, 540, 960], pixels: [1080, 1920]},
    {viewport: {width: 1280, height: 720}, scale: 1, box: [437.5, 0, 405, 720], pixels: [406, 722]},
    {viewport: {width: 400, height: 900}, scale: 3, box: [0, 94.4, 400, 711.1], pixels: [1200, 2133]},
  ];
  for (const c of cases) {
    const {context, page, lines} = await open('', c);
    try {
      const canvas = await waitForLine(lines, /^probe canvas /);
      assert.equal(canvas.text, `probe canvas ${c.pixels[0]} ${c.pixels[1]}`, JSON.stringify(c.viewport));
      const box = await page.locator('#canvas').boundingBox();
      const got = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * 10) / 10);
      for (let i = 0; i < 4; ++i) assert.ok(Math.abs(got[i] - c.box[i]) <= 0.6, `${got} for ${c.box}`);
    } finally {
      await context.close();
    }
  }
});

test('the settings outlive a reload (IndexedDB)', async () => {
  const {context, page, lines} = await open();
  try {
    await waitForLine(lines, /^probe visits 1$/);
    // The copy to the browser's storage follows the write within a few frames.
    await page.waitForFunction(() => window.Module?.donutSettingsSync && !window.Module.donutSettingsSync.busy);
    lines.length = 0;
    await page.reload();
    await waitForLine(lines, /^probe visits 2$/);
    assert.deepEqual(errors(lines), []);
  } finally {
    await context.close();
  }
});

test('Escape and the browser\'s back button reach the program as the back key', async () => {
  const {context, page, lines} = await open();
  try {
    await waitForLine(lines, /^probe args /);
    const url = page.url();
    await page.mouse.click(270, 480);
    await page.keyboard.press('Escape');
    await waitForLine(lines, /^probe back$/);
    lines.length = 0;
    await page.goBack();
    await waitForLine(lines, /^probe back$/);
    assert.equal(page.url(), url);
    lines.length = 0;
    await page.goBack();
    await waitForLine(lines, /^probe back$/);
    assert.equal(page.url(), url);
  } finally {
    await context.close();
  }
});

test('the page\'s host: the browser\'s language, screenshots as downloads, web links in a new tab', async () => {
  const context = await browser.newContext({viewport: {width: 540, height: 960}, locale: 'fr-FR'});
  // The app's store page, answered here (the machine has no network).
  await context.route('https://apps.example/**', (r) => r.fulfill({body: 'store', contentType: 'text/plain'}));
  const page = await context.newPage();
  const lines = recordConsole(page);
  try {
    await page.goto(`${service.url}/`);
    await waitForLine(lines, /^probe args /);
    const download = page.waitForEvent('download');
    const popup = context.waitForEvent('page');
    await page.mouse.click(270, 480);
    await waitForLine(lines, /^probe host done$/);
    assert.ok(lines.some((l) => l.text === 'probe language 9'), 'French is 9');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'donut-1.png');
    const bytes = await new Promise((resolve, reject) => {
      file.createReadStream().then((stream) => {
        const parts = [];
        stream.on('data', (c) => parts.push(c));
        stream.on('end', () => resolve(Buffer.concat(parts)));
        stream.on('error', reject);
      }, reject);
    });
    assert.equal(bytes.toString('latin1'), '\x89PNG probe picture');
    const tab = await popup;
    await tab.waitForLoadState();
    assert.equal(tab.url(), 'https://apps.example/donut?id=7');
    // The other link is no web link: refused, with a log line, and no second tab.
    assert.ok(lines.some((l) => /host: not opening "market:\/\/details\?id=7": only http and https links are opened/.test(l.text)));
    assert.equal(context.pages().length, 2);
    assert.deepEqual(errors(lines), []);
  } finally {
    await context.close();
  }
});

test('a browser without what the game needs, or a program that fails to load, gets a message', async () => {
  const cases = [
    {name: 'no WebAssembly', before: (p) => p.addInitScript(() => { delete window.WebAssembly; }),
     says: /cannot run WebAssembly/},
    {name: 'no WebGL', before: (p) => p.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    }), says: /no WebGL/},
    {name: 'script missing', before: (p) => p.route('**/donut.js', (r) => r.fulfill({status: 404})),
     says: /could not be loaded \(donut\.js: HTTP status 404\)/},
    {name: 'program missing', before: (p) => p.route('**/donut.wasm', (r) => r.fulfill({status: 404})),
     says: /could not be loaded \(donut\.wasm: HTTP status 404\)/},
    {name: 'program broken', before: (p) => p.route('**/donut.wasm', (r) => r.fulfill({status: 200, body: 'no wasm'})),
     says: /could not start/},
  ];
  for (const c of cases) {
    const {context, page} = await open('', {before: c.before});
    try {
      await page.waitForSelector('#problem', {state: 'visible', timeout: 15000});
      assert.match(await page.textContent('#problem .why'), c.says, c.name);
      assert.ok(await page.isHidden('#loading'), c.name);
    } finally {
      await context.close();
    }
  }
});
