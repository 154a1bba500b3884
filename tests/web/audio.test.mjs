// The browser's sound backend, by its wasm test program (tests/web/audio) in Chromium: the
// program runs its cases and waits for a gesture before the second, which is a real click of
// the mouse or a real tap, as a player's first.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import path from 'node:path';
import {root, startService, launchBrowser, recordConsole, waitForLine} from './support/harness.mjs';

const bin = path.join(root, 'build', 'web-tests', 'bin');
let browser;

before(async () => {
  assert.ok(existsSync(path.join(bin, 'audio_web_tests.wasm')),
            'build the browser test programs first (tests/web/build.sh)');
  browser = await launchBrowser();
});
after(async () => browser?.close());

// The runs: the player's first gesture a click of the mouse, or a tap on a touch screen (whose
// touchstart and pointerdown are no gesture to the browser yet: its end is); and a browser that
// gives no AudioContext.
const runs = [
  {title: 'unlocked by a click', group: 'all', cases: 11, options: {},
    gesture: (page) => page.mouse.click(20, 20)},
  {title: 'unlocked by a tap', group: 'all', cases: 11, options: {hasTouch: true},
    gesture: (page) => page.touchscreen.tap(20, 20)},
  {title: 'without an AudioContext', group: 'nocontext', cases: 1, options: {},
    init: () => { window.AudioContext = function() { throw new Error('no sound here'); }; }},
];

for (const run of runs) {
  test(`sound in the browser, ${run.title}`, async (t) => {
    const service = await startService(['--web-root', bin]);
    const context = await browser.newContext(run.options);
    const page = await context.newPage();
    try {
      if (run.init) await page.addInitScript(run.init);
      const lines = recordConsole(page);
      await page.goto(`${service.url}/test.html?program=audio_web_tests&args=${run.group}`);
      if (run.gesture) {
        await waitForLine(lines, /^web-test waiting for a gesture$/, 30000);
        await run.gesture(page);
      }
      const done = await waitForLine(lines, /^web-test done/, 60000);
      const results = lines.filter((l) => /^web-test (ok|FAILED) /.test(l.text));
      for (const r of results) {
        const [, verdict, name, why] = /^web-test (ok|FAILED) ([^\s:]+):? ?(.*)$/.exec(r.text);
        await t.test(name, () => assert.equal(verdict, 'ok', why));
      }
      assert.equal(results.length, run.cases, 'cases run');
      assert.match(done.text, / 0 failed$/);
      // Nothing but the program's own lines (and the test page's missing icon): no note from the
      // browser about a deprecated audio node or a context made before a gesture, no error.
      assert.deepEqual(lines.filter((l) => l.type !== 'log' && !l.url.endsWith('/favicon.ico')), []);
    } finally {
      await context.close();
      await service.stop();
    }
  });
}
