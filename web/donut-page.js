// The page of the game's web build: checks what the browser can do, loads the program and its
// asset pack with a bar of the bytes fetched, keeps the canvas at 9:16 and sharp, mounts the
// player's storage, turns the address's query into the program's options, and makes Escape and
// the browser's back button the game's back key. Anything that stops the game becomes a message
// on the page, never a blank one.
(function () {
  'use strict';

  const script = document.currentScript;
  const program = (script && script.dataset.program) || 'donut';
  // The data folder in the program's file system: the browser's IndexedDB, through IDBFS.
  const dataDir = '/data';
  // The program's switches without a value (docs/program.md); every other option takes one.
  const flags = new Set(['headless', 'realtime', 'paced', 'open-links', 'demo', 'autoplay',
                         'no-draw']);

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const bar = loading.querySelector('.bar');
  const what = loading.querySelector('.what');
  const problem = document.getElementById('problem');
  let stopped = false;

  // The game cannot go on: one message instead of the game.
  function fail(why, hint) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    problem.querySelector('.why').textContent = why;
    problem.querySelector('.hint').textContent = hint || '';
    problem.hidden = false;
    console.warn('page: ' + why);
  }

  // ?autoplay=1&model=2&levels=1&seed=3 → --autoplay --model 2 --levels 1 --seed 3. A switch is
  // on with 1, true, yes or nothing and left out with 0, false or no.
  function programArguments(query, size) {
    const args = [];
    const given = new Set();
    for (const [rawName, value] of query) {
      const name = rawName.replace(/^-+/, '');
      if (!/^[a-z][a-z-]*$/.test(name)) {
        console.warn('page: ignored the address parameter "' + rawName + '"');
        continue;
      }
      given.add(name);
      if (flags.has(name)) {
        if (!/^(0|false|no|off)$/i.test(value)) args.push('--' + name);
      } else {
        args.push('--' + name, value);
      }
    }
    // The page's own answers, unless the address gives others: the storage, the web service of
    // this same origin (no request leaves it) and the window the canvas offers.
    if (!given.has('data-dir')) args.push('--data-dir', dataDir);
    if (!given.has('service-url')) args.push('--service-url', location.origin);
    if (!given.has('window')) args.push('--window', size.width + 'x' + size.height);
    return args;
  }

  // The largest 9:16 rectangle in the window, in CSS pixels, and the canvas's pixels behind it
  // (times the device pixel ratio, so that the game is sharp on dense screens).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = Math.min(window.innerWidth, window.innerHeight * 9 / 16);
    const cssHeight = cssWidth * 16 / 9;
    canvas.style.setProperty('--donut-w', cssWidth + 'px');
    canvas.style.setProperty('--donut-h', cssHeight + 'px');
    // Even numbers of pixels keep the 9:16 exact enough for the game's layout.
    const width = Math.max(2, Math.round(cssWidth * ratio / 2) * 2);
    return {width, height: Math.round(width * 16 / 9)};
  }

  function whatTheBrowserLacks() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return ['This browser cannot run WebAssembly, which the game is made of.',
              'Use a current version of Chrome, Firefox, Safari or Edge.'];
    }
    const probe = document.createElement('canvas');
    if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
      return ['This browser has no WebGL, which the game draws with.',
              'Turn on hardware acceleration (or WebGL) in the browser\'s settings, or use another browser.'];
    }
    if (!window.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
      return ['The page was not served cross-origin isolated, so the game\'s threads cannot run.',
              'Serve it with "./run --web" (donut-service --web-root), which sends the headers it needs.'];
    }
    return null;
  }

  // Fetches `url` whole, telling `progress` the bytes received (and the total when known).
  async function fetchBytes(url, progress) {
    const response = await fetch(url, {cache: 'no-cache'});
    if (!response.ok) throw new Error(url + ': HTTP status ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress(0, total);
    if (!response.body) {
      const whole = new Uint8Array(await response.arrayBuffer());
      progress(whole.length, whole.length);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      progress(received, Math.max(total, received));
    }
    const whole = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  // One bar for every file: the bytes fetched of all of them against their sizes.
  function loadingBar(names) {
    const state = {};
    for (const name of names) state[name] = {received: 0, total: 0};
    return (name) => (received, total) => {
      state[name] = {received, total};
      let all = 0;
      let sum = 0;
      for (const s of Object.values(state)) {
        all += s.received;
        sum += s.total;
      }
      const share = sum ? Math.min(1, all / sum) : 0;
      fill.style.width = (share * 100).toFixed(1) + '%';
      bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
      what.textContent = 'Loading… ' + (all / 1048576).toFixed(1) + ' of ' +
                         (sum ? (sum / 1048576).toFixed(1) : '?') + ' MB';
    };
  }

  // The browser's back button is the game's back key: one entry of our own in the history,
  // put back at every press. Browsers skip entries made before the player has done anything, so
  // it is made at the first gesture.
  function pressBack() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {key: 'Escape', code: 'Escape', bubbles: true,
                                             cancelable: true});
      // SDL reads the legacy key code, which a made-up event does not carry.
      Object.defineProperty(event, 'keyCode', {get: () => 27});
      Object.defineProperty(event, 'which', {get: () => 27});
      window.dispatchEvent(event);
    }
  }
  function takeTheBackButton() {
    let armed = false;
    const arm = () => {
      if (armed) return;
      armed = true;
      history.pushState({donut: 'game'}, '');
      for (const kind of ['pointerdown', 'keydown', 'touchstart'])
        window.removeEventListener(kind, arm, true);
    };
    for (const kind of ['pointerdown', 'keydown', 'touchstart'])
      window.addEventListener(kind, arm, true);
    window.addEventListener('popstate', () => {
      if (!armed || stopped) return;
      history.pushState({donut: 'game'}, '');
      pressBack();
    });
  }

  // The data folder lives in IndexedDB: mounted and read before the program starts (the
  // settings store copies it back after each write, engine/settings/web).
  function mountStorage() {
    FS.mkdir(dataDir);
    if (typeof IDBFS === 'undefined') {
      console.warn('page: this build keeps no settings across visits (no IDBFS)');
      return;
    }
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('donut-storage');
    FS.syncfs(true, (error) => {
      if (error) console.warn('page: the saved settings could not be read (' + error + '); the game starts fresh');
      removeRunDependency('donut-storage');
    });
  }

  // The game is over: a closing message instead of the canvas (status: the program's).
  function ended(status) {
    if (stopped) return;
    stopped = true;
    canvas.style.visibility = 'hidden';
    problem.querySelector('.title').textContent = 'Thanks for playing';
    problem.querySelector('.why').textContent =
        status ? 'The game ended with status ' + status + '.' : 'The game has ended.';
    problem.querySelector('.hint').textContent = 'Reload the page to play again.';
    problem.hidden = false;
  }

  // The program's log: its lines carry their level ("[error] …"), which picks the console's.
  function printError(line) {
    if (/^\[error\]/.test(line)) console.error(line);
    else if (/^\[warn/.test(line)) console.warn(line);
    else console.log(line);
  }

  async function start() {
    const lacks = whatTheBrowserLacks();
    if (lacks) {
      fail(lacks[0], lacks[1]);
      return;
    }
    window.addEventListener('error', (e) => fail('The game stopped: ' + (e.message || e.error)));
    window.addEventListener('unhandledrejection', (e) => fail('The game stopped: ' + e.reason));
    const size = fit();
    const args = programArguments(new URLSearchParams(location.search), size);
    takeTheBackButton();
    window.addEventListener('resize', fit);
    canvas.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});

    const progress = loadingBar(['js', 'wasm', 'data']);
    let js;
    let wasm;
    let data;
    try {
      [js, wasm, data] = await Promise.all([fetchBytes(program + '.js', progress('js')),
                                            fetchBytes(program + '.wasm', progress('wasm')),
                                            fetchBytes(program + '.data', progress('data'))]);
    } catch (e) {
      fail('The game could not be loaded (' + e.message + ').',
           'Check that the web service is running and reload the page.');
      return;
    }
    what.textContent = 'Starting…';
    const started = performance.now();

    // The program's script runs from the bytes fetched above, and every worker of the program
    // starts from the same copy: a worker that fetched it itself would wait for the others (the
    // browser lets one request of the same address go at a time), a third of a second each.
    const script = new Blob([js], {type: 'text/javascript'});
    window.Module = {
      canvas,
      mainScriptUrlOrBlob: script,
      // The program's other files are beside the page, not beside the Blob's address.
      locateFile: (file) => file,
      arguments: args,
      print: (line) => console.log(line),
      printErr: printError,
      preRun: [mountStorage],
      // The bytes fetched above, so that nothing is fetched twice.
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports)
          .then((result) => receive(result.instance, result.module))
          .catch((e) => fail('The game could not start (' + e.message + ').'));
        return {};
      },
      getPreloadedPackage: () => data.buffer,
      onRuntimeInitialized() {
        loading.hidden = true;
        fit();
        window.donutPage.startedMs = performance.now() - started;
      },
      onAbort: (why) => fail('The game stopped (' + why + ').', 'Reload the page to play again.'),
      // The game quits (its exit dialog), or the program ends by itself (an autoplay's last
      // level): the page says so instead of a still canvas.
      onDonutExit: () => ended(0),
      onExit: ended,
    };
    window.donutPage = {args, size, bytes: js.length + wasm.length + data.length};
    const loader = document.createElement('script');
    loader.src = URL.createObjectURL(script);
    loader.onerror = () => fail('The game could not be loaded (' + program + '.js did not run).',
                                'Reload the page to try again.');
    document.body.appendChild(loader);
  }

  start();
})();
