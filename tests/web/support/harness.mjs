// What the browser tests share: donut-service on a free loopback port, Debian's Chromium under
// Playwright, a closed port, and the console of a page.
import {spawn, execFileSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The native donut-service: $DONUT_SERVICE, else the first build that has one.
export function servicePath() {
  if (process.env.DONUT_SERVICE) return process.env.DONUT_SERVICE;
  for (const preset of ['asan', 'release', 'debug']) {
    const candidate = path.join(root, 'build', preset, 'bin', 'donut-service');
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('no donut-service built (cmake --build --preset asan --target donut-service)');
}

// Starts donut-service with `args`; resolves to {url, stop} once it listens.
export function startService(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(servicePath(), ['--port', '0', ...args], {stdio: ['ignore', 'pipe', 'inherit']});
    let out = '';
    const timer = setTimeout(() => reject(new Error('donut-service did not start')), 10000);
    child.on('error', reject);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)/m.exec(out);
      if (!match) return;
      clearTimeout(timer);
      const stop = () => new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      });
      resolve({url: match[1], stop, child});
    });
  });
}

// A loopback port that nobody listens on (taken, then given back).
export function closedPort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Chromium from $CHROMIUM or the PATH (Debian's /usr/bin/chromium).
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on the PATH (tools/install-deps.sh installs Debian\'s)');
}

// Headless Chromium: WebGL on SwiftShader, no calls home (this machine's network is closed).
export function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (process.env.DONUT_EXTRA_FLAGS) args.push(...process.env.DONUT_EXTRA_FLAGS.split(' '));
  return chromium.launch({executablePath: chromiumPath(), headless: true, args});
}

// Records every console message and page error of `page`: {type, text, url}.
export function recordConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push({type: m.type(), text: m.text(), url: m.location()?.url ?? ''}));
  page.on('pageerror', (e) => lines.push({type: 'pageerror', text: String(e), url: ''}));
  return lines;
}

// Resolves when a console line of `lines` matches `pattern` (or rejects after `ms`).
export async function waitForLine(lines, pattern, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const hit = lines.find((l) => pattern.test(l.text));
    if (hit) return hit;
    if (Date.now() > end) {
      throw new Error(`no console line like ${pattern} in ${ms} ms; got:\n` +
                      lines.map((l) => `  [${l.type}] ${l.text}`).join('\n'));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The game's web build: $DONUT_WEB_ROOT, else build/web/bin (the web preset's output, with the
// page copied beside the program).
export function webRoot() {
  return process.env.DONUT_WEB_ROOT || path.join(root, 'build', 'web', 'bin');
}

// The Linux program to compare with: $DONUT_PROGRAM, else the release build's, else the asan's.
export function linuxProgram() {
  if (process.env.DONUT_PROGRAM) return process.env.DONUT_PROGRAM;
  for (const preset of ['release', 'asan', 'debug']) {
    const candidate = path.join(root, 'build', preset, 'bin', 'donut');
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('no Linux donut program built (cmake --build --preset release)');
}

// Runs the Linux program headless with `args`; resolves to its standard output.
export function runLinux(args, timeoutMs = 600000) {
  return new Promise((resolve, reject) => {
    const child = spawn(linuxProgram(), ['--headless', ...args], {stdio: ['ignore', 'pipe', 'pipe']});
    let out = '';
    let err = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.stdout.on('data', (c) => { out += c; });
    child.stderr.on('data', (c) => { err += c; });
    child.on('error', reject);
    child.on('exit', (code) => {
      clearTimeout(timer);
      if (code === 0) resolve(out);
      else reject(new Error(`donut ${args.join(' ')} ended with ${code}:\n${err.slice(-2000)}`));
    });
  });
}

// How far two PNG pictures of the same size are apart: the mean difference of the colour
// channels (0-255) and the share of pixels where some channel differs by more than `near`.
// Decoded and compared in a blank page of `browser`.
export async function pictureDistance(browser, pngA, pngB, near = 48) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a, b, near]) => {
      const pixels = async (base64) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height);
      };
      const [x, y] = await Promise.all([pixels(a), pixels(b)]);
      if (x.width !== y.width || x.height !== y.height)
        return {mean: 255, share: 1, size: [x.width, x.height, y.width, y.height]};
      let sum = 0;
      let far = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > near) ++far;
      }
      const count = x.width * x.height;
      return {mean: sum / (count * 3), share: far / count};
    }, [pngA.toString('base64'), pngB.toString('base64'), near]);
  } finally {
    await page.close();
  }
}
