// What the browser test and the web benchmark share: a static server, the browser, the
// game's design space on the page, taps and holds, the browser store and the desktop
// build's frames.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { which } from './display.mjs';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const DESIGN_W = 768;
export const DESIGN_H = 1024;

// Design points the desktop scripts use (x from the left of the 768-wide layout, y up).
export const POINTS = {
  loginClose: [470, 360],
  titleStart: [384, 432],
  selectionStart: [417, 176],
  lever: [384, 300],
  stops: [[223, 196], [384, 196], [545, 196]],
};

export const STORES = ['File_Coin_Data', 'File_History_Data', 'File_Mission_Data', 'File_Playing_Data',
  'File_Root_Data'];
export const MOUNT = '/palmora';

export const PROFILES = {
  desktop: { width: 768, height: 1024, deviceScaleFactor: 1, isMobile: false, hasTouch: true },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon', '.mp3': 'audio/mpeg', '.woff2': 'font/woff2', '.woff': 'font/woff',
  '.ttf': 'font/ttf', '.otf': 'font/otf', '.css': 'text/css; charset=utf-8', '.txt': 'text/plain',
};

// Same-origin page that runs no game: the store is read and written from it while the
// game is not running, so the game's own writes cannot race the test's.
export const BLANK = '/__blank.html';

// A static server on 127.0.0.1 and a free port. `blocked` holds URL paths answered 404;
// after setOffline(true) every request fails as on a lost network (the connection drops)
// and is counted in `refused`. `requests` counts what was asked for, by URL path.
export function startServer(root) {
  const blocked = new Set();
  const link = { offline: false, refused: 0 };
  const requests = {};
  const rootAbs = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (link.offline) {
      link.refused++;
      req.socket.destroy();
      return;
    }
    let p;
    try {
      p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    requests[p] = (requests[p] || 0) + 1;
    if (p === BLANK) {
      res.writeHead(200, { 'Content-Type': MIME['.html'], 'Cache-Control': 'no-store' });
      res.end('<!doctype html><title>blank</title>');
      return;
    }
    if (p.endsWith('/')) p += 'index.html';
    const file = path.resolve(rootAbs, '.' + p);
    if (blocked.has(p) || !file.startsWith(rootAbs + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const type = MIME[path.extname(file).toLowerCase()] || 'application/octet-stream';
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        blocked,
        requests,
        setOffline: (v) => { link.offline = v; },
        get refused() { return link.refused; },
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(() => r()); }),
      });
    });
  });
}

export function findChromium() {
  const env = process.env.CHROMIUM;
  if (env) return env;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    const p = which(name);
    if (p) return p;
  }
  throw new Error('no chromium found on PATH (install Debian\'s chromium: scripts/install-deps.sh) or set $CHROMIUM');
}

// A browser with a new, empty profile: no cache, no store, no service worker of a run before.
export async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'palmora-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-precise-memory-info', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir, args, protocolTimeout: 600000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

export async function newPage(browser, profile = PROFILES.desktop) {
  const page = await browser.newPage();
  page.errors = [];
  page.logs = [];
  page.on('pageerror', (e) => page.errors.push(String(e && e.message || e)));
  page.on('console', (m) => page.logs.push(`${m.type()}: ${m.text()}`));
  await page.setViewport(profile);
  return page;
}

// Errors the page threw: puppeteer hears them all, a WebDriver page those after its load.
export async function pageErrors(page) {
  return page.pageErrors ? page.pageErrors() : page.errors;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function state(page) {
  return page.evaluate(() => (window.palmora && typeof window.palmora.state === 'function'
    ? window.palmora.state() : null));
}

// Polls fn (in node) until it gives a truthy value; a readable error names what was awaited.
export async function until(what, fn, { timeout = 60000, every = 250 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await fn();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last instanceof Error ? ` (${last.message})` : ''}`);
    await sleep(every);
  }
}

// Polled from node rather than by the browser's own waiting: WebDriver has none.
export async function waitForTitle(page, timeout = 120000) {
  return until('the title', () => page.evaluate(() => window.palmora && window.palmora.titleShownAt),
    { timeout, every: 100 });
}

// Waits for the game to draw `n` more frames (game time runs by frames, not the wall clock).
export async function waitFrames(page, n, timeout = 120000) {
  const start = await page.evaluate(() => window.palmora.frames);
  await until(`${n} frames`, async () => (await page.evaluate(() => window.palmora.frames)) >= start + n,
    { timeout, every: 50 });
}
export const FPS = 45;
export const waitGameSeconds = (page, s) => waitFrames(page, Math.ceil(s * FPS));

// A design point (x from the layout's left, y up) in page pixels: the height is fixed, a
// wider or narrower canvas shows more or less of the sides around the centred layout.
export async function toPage(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('game').getBoundingClientRect();
    return { l: b.left, t: b.top, w: b.width, h: b.height };
  });
  const s = r.h / DESIGN_H;
  const visibleW = r.w / s;
  return { x: r.l + (x + (visibleW - DESIGN_W) / 2) * s, y: r.t + (DESIGN_H - y) * s };
}

// Presses go by touch, or by the mouse on a page whose `pointer` is 'mouse'.
export async function touchHold(page, point) {
  const p = await toPage(page, point);
  if (page.pointer !== 'mouse') return page.touchscreen.touchStart(p.x, p.y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  return { end: () => page.mouse.up() };
}

export async function tap(page, point) {
  const h = await touchHold(page, point);
  await sleep(60);
  await h.end();
}

export function isPlayScene(s) { return !!s && /game|play|slot/i.test(String(s.scene)); }
export function isTitleScene(s) { return !!s && /title/i.test(String(s.scene)); }

// From the title to the machine as the desktop scripts go: the login bonus closed when it
// shows, START, then the setting selection's START.
export async function enterPlay(page) {
  await waitGameSeconds(page, 2.4);
  await tap(page, POINTS.loginClose);
  await waitGameSeconds(page, 0.6);
  await tap(page, POINTS.titleStart);
  await waitGameSeconds(page, 1.5);
  await tap(page, POINTS.selectionStart);
  const s = await until('the play scene', async () => isPlayScene(await state(page)), { timeout: 30000 });
  // the scene's entrance: touches wait for it as they do on the desktop
  await waitGameSeconds(page, 2.0);
  return s;
}

// A won bonus waits in the line-up until the three reels are stopped on it.
export const bonusWon = (s) => !!s && s.bonusState === 'LineUp';

// The lever held by touch until `pred` holds for the game's state; gives that state.
export async function holdLever(page, what, pred, timeout = 30000) {
  const h = await touchHold(page, POINTS.lever);
  try {
    return await until(what, async () => { const s = await state(page); return pred(s) ? s : null; },
      { timeout, every: 100 });
  } finally {
    await h.end();
  }
}

// A bonus waiting in the line-up stopped on by the three stop buttons, left to right;
// gives the state once the line-up is over.
export async function lineUp(page) {
  for (const p of POINTS.stops) {
    await tap(page, p);
    await waitGameSeconds(page, 0.4);
  }
  return until('the bonus to start', async () => {
    const s = await state(page);
    return !bonusWon(s) && s.bonusState !== 'none' ? s : null;
  }, { timeout: 20000 });
}

// --- the browser store (emscripten's IDBFS: one database per mount, store FILE_DATA) ----

export async function readStore(page) {
  return page.evaluate((mount) => new Promise((resolve, reject) => {
    const req = indexedDB.open(mount);
    req.onerror = () => reject(new Error(`cannot open IndexedDB ${mount}`));
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve({});
        return;
      }
      const out = {};
      const tx = db.transaction('FILE_DATA', 'readonly');
      const cur = tx.objectStore('FILE_DATA').openCursor();
      cur.onsuccess = () => {
        const c = cur.result;
        if (!c) return;
        const v = c.value;
        out[c.key] = v && v.contents ? new TextDecoder().decode(v.contents) : null;
        c.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(out); };
      tx.onerror = () => { db.close(); reject(new Error('reading FILE_DATA failed')); };
    };
  }), MOUNT);
}

// The store as a fresh blank page of the site reads it (no game running there).
export async function storeFromBlank(browser, base) {
  const p = await browser.newPage();
  try {
    await p.goto(base + BLANK);
    return await readStore(p);
  } finally {
    await p.close();
  }
}

// Replaces one file's bytes in the store, keeping the entry's other fields.
export async function writeStoreFile(page, key, text) {
  return page.evaluate((mount, k, t) => new Promise((resolve, reject) => {
    const req = indexedDB.open(mount);
    req.onerror = () => reject(new Error(`cannot open IndexedDB ${mount}`));
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const st = tx.objectStore('FILE_DATA');
      const get = st.get(k);
      get.onsuccess = () => {
        const old = get.result;
        if (!old) { reject(new Error(`no entry ${k} in the store`)); tx.abort(); return; }
        st.put({ ...old, timestamp: new Date(), contents: new TextEncoder().encode(t) }, k);
      };
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onerror = () => { db.close(); reject(new Error(`writing ${k} failed`)); };
    };
  }), MOUNT, key, text);
}

// The page hidden as a phone does when the user switches away, then shown again.
export async function setVisibility(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// --- pixels: both frames are read in a page of their own -------------------------------

// Mean colour and luminance spread of design-space boxes ([x, y, w, h], y down from the
// top, x in the 768-wide layout) in each PNG (as base64).
export async function probeImages(browser, pngs, boxes) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (images, bx, dw, dh) => {
      const load = (b64) => new Promise((res, rej) => {
        const img = new Image();
        img.onload = () => res(img);
        img.onerror = () => rej(new Error('image did not decode'));
        img.src = `data:image/png;base64,${b64}`;
      });
      const out = [];
      for (const b64 of images) {
        const img = await load(b64);
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const s = img.height / dh;
        const off = (img.width / s - dw) / 2;
        out.push(bx.map(([x, y, w, h]) => {
          const px = Math.round((x + off) * s), py = Math.round(y * s);
          const pw = Math.max(1, Math.round(w * s)), ph = Math.max(1, Math.round(h * s));
          const d = g.getImageData(px, py, pw, ph).data;
          let r = 0, gg = 0, b = 0, l = 0, l2 = 0;
          const n = d.length / 4;
          for (let i = 0; i < d.length; i += 4) {
            r += d[i]; gg += d[i + 1]; b += d[i + 2];
            const lum = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
            l += lum; l2 += lum * lum;
          }
          const mean = l / n;
          return { rgb: [r / n, gg / n, b / n], spread: Math.sqrt(Math.max(0, l2 / n - mean * mean)) };
        }));
      }
      return out;
    }, pngs, boxes, DESIGN_W, DESIGN_H);
  } finally {
    await page.close();
  }
}

export function desktopBinary() {
  const p = process.env.PALMORA_DESKTOP || path.join(REPO, 'build', 'palmora');
  if (!fs.existsSync(p)) throw new Error(`desktop build ${p} not found (make build)`);
  return p;
}

// Runs the desktop build headless with a script; returns the directory it ran in.
export function runDesktop(scriptText, { seed = 1, window = null, data = null } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'palmora-desktop-'));
  const dataDir = data || path.join(dir, 'data');
  fs.mkdirSync(dataDir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'run.script'), scriptText);
  const args = ['--headless', '--seed', String(seed), '--data-dir', dataDir, '--script', 'run.script'];
  if (window) args.push('--window', window);
  const started = process.hrtime.bigint();
  const r = spawnSync(desktopBinary(), args, { cwd: dir, encoding: 'utf8', timeout: 300000 });
  const wallMs = Number(process.hrtime.bigint() - started) / 1e6;
  if (r.status !== 0) throw new Error(`desktop run failed (${r.status}): ${(r.stderr || '').slice(-400)}`);
  return { dir, wallMs, stdout: r.stdout, stderr: r.stderr };
}

// The desktop script that reaches the play screen as enterPlay does, then `extra` lines.
export function desktopPlayScript(extra) {
  return ['at 5.4 down 470 360', 'at 5.5 up 470 360', 'at 6 down 384 432', 'at 6.1 up 384 432',
    'at 7.5 down 417 176', 'at 7.6 up 417 176', ...extra].join('\n') + '\n';
}
