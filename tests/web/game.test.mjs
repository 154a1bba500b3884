// The game's web build in Chromium (build/web/bin, or $DONUT_WEB_ROOT), against the Linux
// program of the same source: the consent dialog as Linux draws it, real clicks into the machine,
// the autoplay level's summary, the settings across a reload, and a play without the web service.
// Skipped while the web build is not there (./test builds it before the tests run).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {startService, launchBrowser, recordConsole, waitForLine, webRoot, runLinux,
  pictureDistance, closedPort} from './support/harness.mjs';

const rootDir = webRoot();
const built = existsSync(path.join(rootDir, 'donut.wasm')) && existsSync(path.join(rootDir, 'index.html'));
const skip = built ? false : `no web build in ${rootDir} (cmake --build --preset web)`;
const window = {width: 540, height: 960};
const autoplay = ['--autoplay', '--model', '2', '--levels', '1', '--seed', '3'];

let browser;
let service;
let scratch;
// The Linux program's pictures of the front screens at this window size, and where its buttons
// are (window pixels from the top left: the centre of each).
const linux = {screens: {}, buttons: {}, summary: null};

// The Linux program's front screens: consent, home, the model selection, the machine.
async function linuxFrontScreens() {
  const shot = (name) => path.join(scratch, `linux-${name}.png`);
  const script = path.join(scratch, 'front.script');
  writeFileSync(script, [
    'wait 1', `shot ${shot('consent')}`, 'find **/di/agree', 'tap **/di/agree',
    'wait 5', `shot ${shot('home')}`, 'find **/start', 'tap **/start',
    'wait 3.5', `shot ${shot('select')}`, 'find **/model#2', 'tap **/model#2',
    'wait 0.7', 'find **/sure', 'tap **/sure',
    // The machine once the new order's card has gone to its corner.
    'wait 9', `shot ${shot('machine')}`, ''].join('\n'));
  const data = path.join(scratch, 'linux-front-data');
  const out = await runLinux(['--window', `${window.width}x${window.height}`, '--seed', '1',
    '--data-dir', data, '--script', script]);
  const names = ['agree', 'start', 'model', 'sure'];
  const finds = out.split('\n').filter((l) => l.startsWith('['));
  assert.equal(finds.length, names.length, out);
  finds.forEach((line, i) => {
    const [node] = JSON.parse(line);
    linux.buttons[names[i]] = {x: node.x + node.w / 2, y: window.height - (node.y + node.h / 2)};
  });
  for (const name of ['consent', 'home', 'select', 'machine'])
    linux.screens[name] = readFileSync(shot(name));

  // The back key on the home screen: the exit dialog.
  const back = path.join(scratch, 'back.script');
  writeFileSync(back, ['wait 1', 'tap **/di/agree', 'wait 5', 'back', 'wait 1.5',
    `shot ${shot('exit')}`, ''].join('\n'));
  await runLinux(['--window', `${window.width}x${window.height}`, '--seed', '1',
    '--data-dir', path.join(scratch, 'linux-back-data'), '--script', back]);
  linux.screens.exit = readFileSync(shot('exit'));
}

before(async () => {
  if (skip) return;
  scratch = mkdtempSync(path.join(os.tmpdir(), 'donut-web-game-'));
  browser = await launchBrowser();
  service = await startService(['--web-root', rootDir]);
  await linuxFrontScreens();
  const out = await runLinux([...autoplay, '--data-dir', path.join(scratch, 'linux-autoplay-data')]);
  linux.summary = JSON.parse(out.trim().split('\n').pop());
});
after(async () => {
  await browser?.close();
  await service?.stop();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

async function open(query = '', useService = service) {
  const context = await browser.newContext({viewport: window, deviceScaleFactor: 1});
  const page = await context.newPage();
  const lines = recordConsole(page);
  await page.goto(`${useService.url}/${query}`);
  return {context, page, lines};
}

// The Linux screen the canvas looks most like now, and how far it is from it.
async function screen(page) {
  const picture = await page.locator('#canvas').screenshot();
  let best = {name: '', mean: 256, share: 1};
  for (const [name, reference] of Object.entries(linux.screens)) {
    const d = await pictureDistance(browser, picture, reference);
    if (d.mean < best.mean) best = {name, ...d};
  }
  return best;
}

// Waits until the canvas shows `name`: the nearest of the Linux screens, and near it (a mean
// difference under `within`), polling twice a second.
async function waitForScreen(page, name, ms = 30000, within = 12) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await screen(page);
    if (last.name === name && last.mean < within) return last;
    await page.waitForTimeout(500);
  }
  throw new Error(`the canvas never showed ${name}; last it looked like ${JSON.stringify(last)}`);
}

async function click(page, button) {
  const {x, y} = linux.buttons[button];
  await page.mouse.click(x, y);
}

// The settings file the game left in the browser's storage (IDBFS keeps each file in IndexedDB,
// in the database named after the mount point).
function storedSettings(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.json');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  }));
}

const errors = (lines) => lines.filter((l) => l.type === 'error' || l.type === 'pageerror');
// A summary line of the autoplay: the same members as on Linux but for the time it took.
const summaryOf = (line) => {
  const {time, ...rest} = JSON.parse(line);
  assert.equal(typeof time, 'number');
  return rest;
};

test('the game starts with the consent dialog, drawn as on Linux, and no console error', {skip}, async () => {
  const context = await browser.newContext({viewport: window, deviceScaleFactor: 1});
  const page = await context.newPage();
  const lines = recordConsole(page);
  // Every request of the page and of its workers.
  const fetched = [];
  context.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await page.goto(`${service.url}/`);
  try {
    // The same picture once its pop-in is over, but for the text's rasterizing (the web build's
    // own FreeType) and the edges' anti-aliasing: a stretched or shifted dialog is far over this.
    const shown = await waitForScreen(page, 'consent', 60000, 6);
    assert.ok(shown.share < 0.06, JSON.stringify(shown));
    assert.deepEqual(errors(lines), []);
    // The program's files are fetched once each: its workers start from the page's copy of the
    // script (each fetching its own made them wait for one another, a third of a second each).
    for (const file of ['/donut.js', '/donut.wasm', '/donut.data'])
      assert.equal(fetched.filter((f) => f === file).length, 1, `${file}: ${fetched.join(' ')}`);
  } finally {
    await context.close();
  }
});

// Clicks `button` until the canvas shows `next` (a button that is still coming in with its
// screen's animation takes no click, and a player taps again too); at most three clicks.
async function clickUntil(page, button, next, ms = 8000) {
  for (let attempt = 1; ; ++attempt) {
    await click(page, button);
    try {
      return await waitForScreen(page, next, ms);
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

// Real mouse clicks from the consent dialog through home and the model selection (model 2)
// into the machine, each screen awaited as the Linux program draws it.
async function playIntoTheMachine(page) {
  await waitForScreen(page, 'consent', 60000, 6);
  await clickUntil(page, 'agree', 'home');
  await clickUntil(page, 'start', 'select');
  await page.waitForTimeout(1000);
  await click(page, 'model');
  await page.waitForTimeout(700);
  await clickUntil(page, 'sure', 'machine', 20000);
}

test('real mouse clicks go from the consent through home and the model selection into the machine', {skip}, async () => {
  // The seed of the Linux pictures, so that the machine shows the same order.
  const {context, page, lines} = await open('?seed=1');
  try {
    await waitForScreen(page, 'consent', 60000, 6);
    // Silent until the first tap: the consent dialog's sound was dropped, and no AudioContext
    // is made before it.
    assert.ok(lines.some((l) => /^\[info\] audio: silent until the first tap/.test(l.text)));
    assert.ok(!lines.some((l) => /audio: unlocked/.test(l.text)));
    assert.equal(await page.evaluate(() => window.Module.donutWebAudio?.context), null);
    await playIntoTheMachine(page);
    await waitForLine(lines, /^\[info\] audio: unlocked by the first tap$/);
    // The game's sounds went through the browser's Web Audio, and SDL's audio never started.
    const sound = await page.evaluate(() => ({
      state: window.Module.donutWebAudio?.context?.state,
      started: window.Module.donutWebAudio?.started,
      sdl: Boolean(window.Module.SDL2?.audioContext),
    }));
    assert.deepEqual(sound.state, 'running');
    assert.ok(sound.started > 0, 'no effect of the game started');
    assert.equal(sound.sdl, false, 'SDL opened its audio');
    assert.deepEqual(errors(lines), []);
  } finally {
    await context.close();
  }
});

test('Escape and the browser\'s back button open the exit dialog', {skip}, async () => {
  for (const press of [(page) => page.keyboard.press('Escape'), (page) => page.goBack()]) {
    const {context, page, lines} = await open('?seed=1');
    try {
      await waitForScreen(page, 'consent', 60000, 6);
      await clickUntil(page, 'agree', 'home');
      // Once the home screen has settled, as the Linux program's back key came.
      await page.waitForTimeout(3000);
      const url = page.url();
      await press(page);
      await waitForScreen(page, 'exit', 10000);
      assert.equal(page.url(), url, 'the page was left');
      assert.deepEqual(errors(lines), []);
    } finally {
      await context.close();
    }
  }
});

test('autoplay plays the level in the page with the Linux summary, and a reload keeps the consent and the points', {skip, timeout: 1000000}, async () => {
  const {context, page, lines} = await open('?' + 'autoplay=1&model=2&levels=1&seed=3');
  try {
    // The level plays at the browser's pace: about 2.5 minutes here on 15 cores, 5.5 on two; the
    // bound leaves room for a slower machine.
    const line = await waitForLine(lines, /^\{"level": 1/, 900000);
    const summary = summaryOf(line.text);
    // The same line as the Linux program's: its members, and the level, model, points and rung of
    // a perfect level. The orders themselves differ: the game draws them with the C library's
    // rand(), whose sequence for a seed is glibc's on Linux and emscripten's in the page.
    const {time, ...expected} = linux.summary;
    assert.deepEqual(Object.keys(summary).sort(), Object.keys(expected).sort());
    for (const member of ['level', 'model', 'points', 'rung', 'mistakes'])
      assert.deepEqual(summary[member], expected[member], member);
    assert.equal(summary.orders.length, expected.orders.length);
    // Made what was ordered, so the level earned all its points.
    assert.equal(summary.made.length, summary.orders.length);
    summary.orders.forEach((order, i) => {
      for (const [field, value] of Object.entries(order))
        assert.equal(summary.made[i][field.replace(/^XuQiu/, '')], value, field);
    });
    assert.ok(summary.points > 0);
    assert.deepEqual(summary.mistakes, []);
    assert.deepEqual(errors(lines), []);

    // The program ends after its levels, having waited for no worker: from its start to its end
    // the console holds the game's own lines alone.
    await page.waitForSelector('#problem', {state: 'visible', timeout: 60000});
    assert.match(await page.textContent('#problem .why'), /The game has ended/);
    assert.deepEqual(lines.filter((l) => !/^\[(debug|info|warning|error)\] |^\{"level"/.test(l.text) &&
      !browserNote(l)), []);
    // A reload starts the game again from the storage.
    await page.waitForFunction(() => !window.Module?.donutSettingsSync?.busy);
    const settings = JSON.parse(await storedSettings(page));
    assert.equal(settings.yinsi_agree, true);
    assert.equal(settings.achievementNum, summary.points);
    lines.length = 0;
    await page.goto(`${service.url}/`);
    await waitForScreen(page, 'home');
    assert.equal(JSON.parse(await storedSettings(page)).achievementNum, summary.points);
    assert.deepEqual(errors(lines), []);
  } finally {
    await context.close();
  }
});

test('with the web service stopped the game still plays, and the console holds only the game\'s lines', {skip, timeout: 300000}, async () => {
  // The page comes from the service as always, but the game's service is a port where nobody
  // answers any more: every request of the game is refused from its first.
  const gone = await closedPort();
  const {context, page, lines} = await open(`?seed=1&service-url=http://127.0.0.1:${gone}`);
  try {
    await playIntoTheMachine(page);
    // The lists stay empty (each asked for and refused, asked again later) and the policy too.
    assert.ok(lines.some((l) => /http fail: .*appList\?type=1/.test(l.text)), 'no list was asked for');
    assert.ok(lines.some((l) => /http fail: .*protocal/.test(l.text)), 'the policy was not asked for');
    const strangers = lines.filter((l) => !/^\[(debug|info|warning|error)\] /.test(l.text) &&
      !browserNote(l));
    assert.deepEqual(strangers, []);
  } finally {
    await context.close();
  }
});

// What the browser says of its own, which the page cannot keep out of the console: each request
// refused by the stopped service. (The page's thread never waits for a worker, and the sound is
// the browser's own: emscripten's note on a wait and Chromium's on SDL's audio node are strangers.)
function browserNote(line) {
  return line.type === 'error' && /^Failed to load resource: net::ERR_CONNECTION_REFUSED$/.test(line.text);
}
