// The HTTP client's browser backend, by its wasm test program (tests/web/net) in Chromium,
// against donut-service on the page's own origin with the switches each group needs.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import path from 'node:path';
import {root, startService, closedPort, launchBrowser, recordConsole, waitForLine} from './support/harness.mjs';

const bin = path.join(root, 'build', 'web-tests', 'bin');
let browser;

before(async () => {
  assert.ok(existsSync(path.join(bin, 'http_web_tests.wasm')),
            'build the browser test programs first (tests/web/build.sh)');
  browser = await launchBrowser();
});
after(async () => browser?.close());

const groups = [
  {group: 'plain', switches: [], cases: 9},
  {group: 'slow', switches: ['--delay-ms', '2000'], cases: 4},
  {group: 'faults', switches: ['--fail-rate', '1'], cases: 1},
  {group: 'big', switches: ['--policy-words', '300000'], cases: 1},
  {group: 'cut', switches: ['--truncate'], cases: 1},
];

for (const {group, switches, cases} of groups) {
  test(`http in the browser: ${group}`, async (t) => {
    const service = await startService(['--web-root', bin, ...switches]);
    const page = await browser.newPage();
    try {
      const lines = recordConsole(page);
      const closed = await closedPort();
      await page.goto(`${service.url}/test.html?program=http_web_tests&args=${group},${service.url},${closed}`);
      const done = await waitForLine(lines, /^web-test done/, 60000);
      const results = lines.filter((l) => /^web-test (ok|FAILED) /.test(l.text));
      for (const r of results) {
        const [, verdict, name, why] = /^web-test (ok|FAILED) ([^\s:]+):? ?(.*)$/.exec(r.text);
        await t.test(name, () => assert.equal(verdict, 'ok', why));
      }
      assert.equal(results.length, cases, `cases run in group ${group}`);
      assert.match(done.text, / 0 failed$/);
      assert.ok(await page.evaluate(() => self.crossOriginIsolated), 'page not cross-origin isolated');
    } finally {
      await page.close();
      await service.stop();
    }
  });
}
