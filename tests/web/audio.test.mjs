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

// The player's first gesture: a click of the mouse, or a tap on a touch screen (whose touchstart
// and pointerdown are no gesture to the browser yet: its end is).
const gestures = [
  {name: 'a click', options: {}, make: (page) => page.mouse.click(20, 20)},
  {name: 'a tap', options: {hasTouch: true}, make: (page) => page.touchscreen.tap(20, 20)},
];

for (const gesture of gestures) {
  test(`sound in the browser, unlocked by ${gesture.name}`, async (t) => {
    const service = await startService(['--web-root', bin]);
    const context = await browser.newContext(gesture.options);
    const page = await context.newPage();
    try {
      const lines = recordConsole(page);
      await page.goto(`${service.url}/test.html?program=audio_web_tests`);
      await waitForLine(lines, /^web-test waiting for a gesture$/, 30000);
      await gesture.make(page);
      const done = await waitForLine(lines, /^web-test done/, 60000);
      const results = lines.filter((l) => /^web-test (ok|FAILED) /.test(l.text));
      for (const r of results) {
        const [, verdict, name, why] = /^web-test (ok|FAILED) ([^\s:]+):? ?(.*)$/.exec(r.text);
        await t.test(name, () => assert.equal(verdict, 'ok', why));
      }
      assert.equal(results.length, 11, 'cases run');
      assert.match(done.text, / 0 failed$/);
      // Nothing but the program's own lines (and the test page's missing icon): no note from the
      // browser about a deprecated audio node or a context made before a gesture.
      assert.deepEqual(lines.filter((l) => l.type !== 'log' && !l.url.endsWith('/favicon.ico')), []);
    } finally {
      await context.close();
      await service.stop();
    }
  });
}
