// The browser benchmark (not a test): the autoplay level in the page against the same level of
// the Linux program, in one run.
//   node bench/web/web-bench.mjs [--model 2] [--levels 1] [--seed 3] [--json FILE]
// Needs the web build (build/web/bin, or $DONUT_WEB_ROOT), the release program and donut-service
// (or $DONUT_PROGRAM, $DONUT_SERVICE), and the project's Node.js packages (npm ci). It reports:
// - the page's frames per second during the level against the animation frames the browser
//   offered (a frame the program's turn took too long for is one it skipped);
// - the update time per frame (p50, p99, over every frame of the run but the ones that build a
//   screen) in the page beside the Linux program's for the same level, both from the program's
//   own --profile (in the page it is written to the program's memory file system and read back),
//   and their ratio; the same for the drawing's submission, and the page's whole turns;
// - the time from the navigation to the program's first frame, which draws the consent dialog;
// - what the page downloads: the program, its pack, its workers' script and the page.
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {startService, launchBrowser, webRoot, runLinux} from '../../tests/web/support/harness.mjs';

const options = {model: '2', levels: '1', seed: '3', json: ''};
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: node bench/web/web-bench.mjs [--model 1|2] [--levels N] [--seed N] [--json FILE]');
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}

// Counts, before the page's own scripts run, every animation frame the browser offers (a loop
// of its own) and every turn of the program (the callbacks others ask for), with their times.
function instrument() {
  const offered = [];
  const turns = [];
  const real = window.requestAnimationFrame.bind(window);
  const count = (t) => {
    offered.push(t);
    real(count);
  };
  real(count);
  window.requestAnimationFrame = (callback) => real((t) => {
    const start = performance.now();
    callback(t);
    turns.push([start, performance.now() - start]);
  });
  window.donutBench = {offered, turns};
}

const percentile = (sorted, p) => sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)] : null;

// Where the page's program writes its profile, in its own memory file system.
const pageProfile = '/tmp/donut-profile.json';

async function pageRun(browser, service) {
  const context = await browser.newContext({viewport: {width: 540, height: 960}, deviceScaleFactor: 1});
  const page = await context.newPage();
  await page.addInitScript(instrument);
  let summary = null;
  let summaryAt = 0;
  page.on('console', (m) => {
    if (m.text().startsWith('{"level"')) {
      summary = JSON.parse(m.text());
      summaryAt = Date.now();
    }
  });
  const query = `autoplay=1&model=${options.model}&levels=${options.levels}&seed=${options.seed}` +
                `&profile=${pageProfile}`;
  await page.goto(`${service.url}/?${query}`);
  const firstFrame = await page.waitForFunction(() => window.donutBench.turns[0]?.[0], null,
                                                {timeout: 120000, polling: 50});
  const firstFrameMs = await firstFrame.jsonValue();
  const deadline = Date.now() + 30 * 60 * 1000;
  while (!summary && Date.now() < deadline) await page.waitForTimeout(250);
  if (!summary) throw new Error('the page played no level in 30 minutes');
  // The program writes its profile as it ends, after the summary line.
  const profileText = await (await page.waitForFunction((file) => {
    try {
      return new TextDecoder().decode(window.Module.FS.readFile(file));
    } catch {
      return false;
    }
  }, pageProfile, {timeout: 60000, polling: 250})).jsonValue();
  const profile = JSON.parse(profileText);
  const result = await page.evaluate(() => {
    const {offered, turns} = window.donutBench;
    const start = turns[0][0];
    const end = performance.now();
    const seen = offered.filter((t) => t >= start && t <= end).length;
    const bytes = performance.getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .filter((e) => /\/(donut[^/]*|index\.html|)$/.test(new URL(e.name).pathname))
      .map((e) => ({file: new URL(e.name).pathname, bytes: e.encodedBodySize || e.transferSize || 0}));
    return {seconds: (end - start) / 1000, offered: seen, turns: turns.length,
            durations: turns.map((t) => t[1]), bytes};
  });
  await context.close();
  const sorted = result.durations.sort((a, b) => a - b);
  return {
    first_frame_ms: Math.round(firstFrameMs),
    level_wall_s: result.seconds,
    fps: result.turns / result.seconds,
    offered_fps: result.offered / result.seconds,
    turn_ms: {p50: percentile(sorted, 0.5), p99: percentile(sorted, 0.99), max: sorted[sorted.length - 1]},
    update_us: profile.update_us,
    draw_us: profile.draw_us,
    screens: screensOf(profile),
    profile,
    download: result.bytes,
    download_bytes: result.bytes.reduce((n, e) => n + e.bytes, 0),
    summary,
  };
}

const screensOf = (report) => report.screens.map((s) => ({screen: s.screen, frames: s.frames,
  update_us: {p50: s.update_us?.p50, p99: s.update_us?.p99},
  draw_us: s.draw_us ? {p50: s.draw_us.p50, p99: s.draw_us.p99} : null}));

async function linuxRun(scratch) {
  const profile = path.join(scratch, 'profile.json');
  const out = await runLinux(['--autoplay', '--model', options.model, '--levels', options.levels,
    '--seed', options.seed, '--profile', profile, '--data-dir', path.join(scratch, 'data')]);
  const report = JSON.parse(readFileSync(profile, 'utf8'));
  return {
    update_us: report.update_us,
    draw_us: report.draw_us,
    screens: screensOf(report),
    profile: report,
    level_wall_s: report.levels?.[0]?.wall_s,
    summary: JSON.parse(out.trim().split('\n').pop()),
  };
}

const scratch = mkdtempSync(path.join(os.tmpdir(), 'donut-web-bench-'));
const service = await startService(['--web-root', webRoot()]);
const browser = await launchBrowser();
try {
  const [web, linux] = [await pageRun(browser, service), await linuxRun(scratch)];
  const report = {options, web, linux};
  const ms = (v) => (v == null ? '-' : v.toFixed(2));
  const us = (v) => (v == null ? '-' : (v / 1000).toFixed(3));
  const ratio = web.update_us.p99 / linux.update_us.p99;
  report.update_p99_ratio = ratio;
  if (options.json) writeFileSync(options.json, JSON.stringify(report, null, 2) + '\n');
  console.log(`page: ${web.fps.toFixed(1)} frames/s of ${web.offered_fps.toFixed(1)} offered over ` +
              `${web.level_wall_s.toFixed(1)} s`);
  console.log(`update per frame (ms): page p50 ${us(web.update_us.p50)}, p99 ${us(web.update_us.p99)}; ` +
              `linux p50 ${us(linux.update_us.p50)}, p99 ${us(linux.update_us.p99)}; ` +
              `p99 page/linux ${ratio.toFixed(2)} (at most 3)`);
  console.log(`draw submission per frame (ms): page p50 ${us(web.draw_us?.p50)}, p99 ` +
              `${us(web.draw_us?.p99)}; linux p50 ${us(linux.draw_us?.p50)}, p99 ${us(linux.draw_us?.p99)}`);
  console.log(`page: a whole turn (update, drawing, the browser's share) p50 ${ms(web.turn_ms.p50)} ms, ` +
              `p99 ${ms(web.turn_ms.p99)} ms`);
  console.log(`page: first frame (the consent dialog) ${web.first_frame_ms} ms after the ` +
              `navigation; download ${(web.download_bytes / 1048576).toFixed(2)} MiB`);
  const linuxScreens = new Map(linux.screens.map((s) => [s.screen, s]));
  for (const s of web.screens) {
    const l = linuxScreens.get(s.screen);
    console.log(`  ${s.screen}: update p99 page ${us(s.update_us.p99)} ms, linux ${us(l?.update_us.p99)} ms`);
  }
  console.log(`points: page ${web.summary.points}, linux ${linux.summary.points}`);
} finally {
  await browser.close();
  await service.stop();
  rmSync(scratch, {recursive: true, force: true});
}
