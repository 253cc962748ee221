// Figures of the web build: download sizes, time to the title, frame rate during a bonus
// (desktop and phone profiles, against the desktop build's frame on this machine) and the
// page's memory after a full day of play. Reports only; it asserts nothing.
//   node bench/web/run.mjs build-web/site [--skip-day]
// Needs tests/web's node modules (scripts/install-deps.sh) and, for the ratio, build/bench.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  POINTS, PROFILES, REPO, enterPlay, launch, newPage, sleep, startServer, state, tap, touchHold, until,
  waitForTitle, waitGameSeconds,
} from '../../tests/web/lib.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const skipDay = process.argv.includes('--skip-day');
const DAY_GAMES = 10400;
const SEED = 3;
const KB = 1024;
const MB = 1024 * 1024;

const bonusWon = (s) => !!s && s.bonusState === 'LineUp';

function line(label, value) { console.log(`${label.padEnd(44)} ${value}`); }

function sizes() {
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const wasm = gz('palmora.wasm');
  const js = gz('palmora.js');
  line('palmora.wasm + palmora.js, gzip -9', `${((wasm + js) / KB).toFixed(1)} KB (wasm ${(wasm / KB).toFixed(1)}, js ${(js / KB).toFixed(1)}; goal <= 350 KB)`);
  const data = fs.statSync(path.join(site, 'palmora.data')).size;
  line('palmora.data', `${(data / MB).toFixed(2)} MB (goal <= 6 MB)`);
}

// The desktop build's frame during a bonus, software renderer, from the frame benchmark.
function desktopFrameMs() {
  const exe = path.join(REPO, 'build', 'bench', 'bench_play_frame');
  if (!fs.existsSync(exe)) return null;
  const r = spawnSync(exe, ['--benchmark_filter=BM_PlayBonusFrameSoftware', '--benchmark_format=json'],
    { encoding: 'utf8', timeout: 300000 });
  try {
    const b = JSON.parse(r.stdout).benchmarks[0];
    return b.time_unit === 'ms' ? b.real_time : b.real_time / 1e6;
  } catch {
    return null;
  }
}

async function titleTimes(base) {
  const { browser, close } = await launch();
  try {
    const page = await newPage(browser, PROFILES.desktop);
    const out = [];
    for (const visit of ['first visit', 'second visit (cache)', 'third visit (cache)']) {
      if (out.length === 0) await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
      else await page.reload({ waitUntil: 'domcontentloaded' });
      out.push([visit, await waitForTitle(page)]);
    }
    for (const [visit, t] of out) line(`page load to the title's first frame, ${visit}`, `${Math.round(t)} ms`);
  } finally {
    await close();
  }
}

// From the play screen into a bonus: the lever held until one is won, then lined up.
async function intoBonus(page) {
  let s = await state(page);
  const h = await touchHold(page, POINTS.lever);
  try {
    s = await until('a bonus', async () => { const x = await state(page); return bonusWon(x) ? x : null; },
      { timeout: 300000, every: 100 });
  } finally {
    await h.end();
  }
  await waitGameSeconds(page, 1.0);
  for (const p of POINTS.stops) {
    await tap(page, p);
    await waitGameSeconds(page, 0.4);
  }
  await until('the bonus to start', async () => !bonusWon(await state(page)), { timeout: 20000 });
}

async function bonusFps(base, profileName, desktopMs) {
  const { browser, close } = await launch();
  try {
    const page = await newPage(browser, PROFILES[profileName]);
    await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
    await waitForTitle(page);
    await enterPlay(page);
    await intoBonus(page);
    await waitGameSeconds(page, 1.5);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const f0 = await page.evaluate(() => window.palmora.frames);
    const m0 = await metric();
    const t0 = Date.now();
    // The bonus games go on: the three stops pressed once a second as the desktop script does.
    while (Date.now() - t0 < 10000) {
      for (const p of POINTS.stops) await tap(page, p);
      await sleep(700);
    }
    const f1 = await page.evaluate(() => window.palmora.frames);
    const m1 = await metric();
    const secs = (Date.now() - t0) / 1000;
    const fps = (f1 - f0) / secs;
    const busy = ((m1.TaskDuration - m0.TaskDuration) * 1000) / Math.max(1, f1 - f0);
    const ratio = desktopMs ? ` = ${(1000 / fps / desktopMs).toFixed(2)}x the desktop's ${desktopMs.toFixed(1)} ms frame` : '';
    line(`bonus frames per second, ${profileName} profile`, `${fps.toFixed(1)} fps (${(1000 / fps).toFixed(1)} ms a frame${ratio}; main thread ${busy.toFixed(1)} ms a frame)`);
  } finally {
    await close();
  }
}

async function dayMemory(base) {
  const { browser, close } = await launch(['--js-flags=--expose-gc']);
  try {
    const page = await newPage(browser, PROFILES.desktop);
    await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
    await waitForTitle(page);
    await enterPlay(page);
    const t0 = Date.now();
    let last = -1, lastChange = Date.now(), s = await state(page);
    // The lever held in stretches, the stops tapped between them for line-ups and bonus games.
    while (Number(s.games) < DAY_GAMES && Date.now() - lastChange < 60000) {
      const h = await touchHold(page, POINTS.lever);
      await sleep(3000);
      await h.end();
      for (const p of POINTS.stops) { await tap(page, p); await sleep(150); }
      s = await state(page);
      if (Number(s.games) !== last) { last = Number(s.games); lastChange = Date.now(); }
    }
    await sleep(2000);
    const mem = await page.evaluate(() => {
      if (window.gc) window.gc();
      const heap = performance.memory ? performance.memory.usedJSHeapSize : null;
      // emscripten's memory: a global of the page's script unless the module exports it
      const m = window.Module || {};
      const mem = m.wasmMemory || window.wasmMemory;
      const heap8 = m.HEAP8 || window.HEAP8;
      const wasm = mem ? mem.buffer.byteLength : heap8 ? heap8.length : null;
      return { heap, wasm };
    });
    const games = Number((await state(page)).games);
    const parts = [`JS heap ${mem.heap != null ? (mem.heap / MB).toFixed(1) + ' MB' : 'n/a'}`,
      `wasm memory ${mem.wasm != null ? (mem.wasm / MB).toFixed(1) + ' MB' : 'n/a'}`];
    const total = (mem.heap || 0) + (mem.wasm || 0);
    line(`page memory after ${games} games (${Math.round((Date.now() - t0) / 1000)} s)`, `${(total / MB).toFixed(1)} MB (${parts.join(', ')})`);
  } finally {
    await close();
  }
}

const server = await startServer(site);
try {
  sizes();
  await titleTimes(server.url);
  const desktopMs = desktopFrameMs();
  if (desktopMs) line('desktop build, bonus frame (software renderer)', `${desktopMs.toFixed(1)} ms`);
  await bonusFps(server.url, 'desktop', desktopMs);
  await bonusFps(server.url, 'phone', desktopMs);
  if (!skipDay) await dayMemory(server.url);
} finally {
  await server.close();
}
