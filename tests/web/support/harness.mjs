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
