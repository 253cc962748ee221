// Figures of the web build: download sizes, time to the title (on this machine, and a first
// visit over a phone's link: 9 Mbit/s, 80 ms, throttled by the browser), frame rate during
// a bonus (desktop and phone profiles, against the desktop build's frame on this machine)
// and the page's memory after a full day of play. Reports only; it asserts nothing.
//   node bench/web/run.mjs build-web/site [--skip-day | --day-only | --link-only] [--day-minutes=60]
//                                          [--link-runs=3]
// Needs tests/web's node modules (scripts/install-deps.sh) and, for the ratio, build/bench.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  BLANK, MOUNT, POINTS, PROFILES, REPO, readStore, until, writeStoreFile, bonusWon, enterPlay, holdLever, launch, lineUp, newPage, sleep, startServer, state,
  tap, waitForTitle, waitGameSeconds,
} from '../../tests/web/lib.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const skipDay = process.argv.includes('--skip-day');
const dayOnly = process.argv.includes('--day-only');
const linkOnly = process.argv.includes('--link-only');
const linkRuns = Number((process.argv.find((a) => a.startsWith('--link-runs=')) || '=3').split('=')[1]);
// A phone's link: 9 Mbit/s down, 80 ms latency (Chromium's throttling, per request).
const LINK = { offline: false, latency: 80, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 };
// A cap on the day's wall time (minutes): the bonus games run at the machine's own pace.
const dayMinutes = Number((process.argv.find((a) => a.startsWith('--day-minutes=')) || '=60').split('=')[1]);
const DAY_GAMES = 10400;
const SEED = 3;
const KB = 1024;
const MB = 1024 * 1024;


function line(label, value) { console.log(`${label.padEnd(44)} ${value}`); }

function sizes() {
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const wasm = gz('palmora.wasm');
  const js = gz('palmora.js');
  line('palmora.wasm + palmora.js, gzip -9', `${((wasm + js) / KB).toFixed(1)} KB (wasm ${(wasm / KB).toFixed(1)}, js ${(js / KB).toFixed(1)}; goal <= 350 KB)`);
  const data = fs.statSync(path.join(site, 'palmora.data')).size;
  const more = fs.existsSync(path.join(site, 'palmora-more.data')) ? fs.statSync(path.join(site, 'palmora-more.data')).size : 0;
  line('palmora.data + palmora-more.data', `${((data + more) / MB).toFixed(2)} MB (goal <= 6 MB; first ${(data / MB).toFixed(2)} MB, the rest ${(more / MB).toFixed(2)} MB)`);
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
    // when the game's first frame (the splash) is drawn, noted by the page itself
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        if (window.palmora && window.palmora.frames > 0) window.__firstFrameAt = performance.now();
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    const out = [];
    for (const visit of ['first visit', 'second visit (cache)', 'third visit (cache)']) {
      if (out.length === 0) await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
      else await page.reload({ waitUntil: 'domcontentloaded' });
      const title = await waitForTitle(page);
      out.push([visit, title, await page.evaluate(() => window.__firstFrameAt)]);
    }
    for (const [visit, t, first] of out) {
      line(`page load to the title's first frame, ${visit}`,
        `${Math.round(t)} ms (first frame, the splash, at ${Math.round(first)} ms; the splash shows 3 s)`);
    }
  } finally {
    await close();
  }
}

// A first visit (a new profile: nothing cached, no service worker) over the throttled link:
// when the splash's first frame, the title and the second data package came, in ms from
// the navigation. Each run is a browser of its own.
async function linkFirstVisit(base) {
  const rows = [];
  for (let i = 0; i < linkRuns; ++i) {
    const { browser, close } = await launch();
    try {
      const page = await newPage(browser, PROFILES.phone);
      await page.evaluateOnNewDocument(() => {
        const look = () => {
          if (window.palmora && window.palmora.frames > 0) window.__firstFrameAt = performance.now();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions', LINK);
      await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded', timeout: 120000 });
      const title = await waitForTitle(page);
      // A site of one package (an older build, for comparison) has everything by then.
      if (await page.evaluate(() => !!window.palmoraMore)) {
        await page.waitForFunction(() => window.palmoraMore.doneAt() != null, { timeout: 120000, polling: 100 });
      }
      const [first, more] = await page.evaluate(() => [window.__firstFrameAt,
        window.palmoraMore ? window.palmoraMore.doneAt() : window.__firstFrameAt]);
      rows.push({ title, first, more });
    } finally {
      await close();
    }
  }
  const fmt = (v) => (v / 1000).toFixed(2);
  for (const [i, r] of rows.entries()) {
    line(`first visit, 9 Mbit/s 80 ms, run ${i + 1}`,
      `title at ${fmt(r.title)} s (goal <= 4.0; the splash's first frame at ${fmt(r.first)} s, the rest of the data in at ${fmt(r.more)} s)`);
  }
}

// From the play screen into a bonus: the lever held until one is won, then lined up.
async function intoBonus(page) {
  await holdLever(page, 'a bonus', bonusWon, 300000);
  await waitGameSeconds(page, 1.0);
  await lineUp(page);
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
    // A day is played on auto-turbo credits (the login bonus grants 500; a day wants more):
    // the first visit writes the stores, the credits are raised in the store, then the day.
    let page = await newPage(browser, PROFILES.desktop);
    await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
    await waitForTitle(page);
    const rootKey = `${MOUNT}/File_Root_Data.plist`;
    await until('the stores', async () => (await readStore(page))[rootKey], { timeout: 30000 });
    await page.close();
    const blank = await browser.newPage();
    await blank.goto(base + BLANK);
    const root = (await readStore(blank))[rootKey];
    const raised = root.replace(/(<key>AUTOTURBO<\/key>\s*<integer>)\d+/, `$1${DAY_GAMES * 2}`);
    if (raised === root) throw new Error('no AUTOTURBO entry in File_Root_Data.plist');
    await writeStoreFile(blank, rootKey, raised);
    await blank.close();
    page = await newPage(browser, PROFILES.desktop);
    await page.goto(`${base}/?seed=${SEED}`, { waitUntil: 'domcontentloaded' });
    await waitForTitle(page);
    await enterPlay(page);
    const t0 = Date.now();
    let last = -1, lastChange = Date.now(), lastReport = 0, s = await state(page);
    // Played with the desktop keys: Space held is the lever held, Z X C the stop buttons
    // that are live (line-ups and the bonus games stopped by hand).
    const samples = [];
    const keys = ['z', 'x', 'c'];
    await page.focus('#game');
    await page.keyboard.down('Space');
    try {
      while (Number(s.games) < DAY_GAMES && Date.now() - lastChange < 60000 && Date.now() - t0 < dayMinutes * 60000) {
        s = await state(page);
        if (s.stopsLive) {
          for (let i = 0; i < 3; ++i) if (s.stops[i]) await page.keyboard.press(keys[i]);
        } else if (Date.now() - lastChange > 2000) {
          // the lever let go (as after a bonus): pressed anew
          await page.keyboard.up('Space');
          await sleep(60);
          await page.keyboard.down('Space');
          lastChange = Date.now() - 1000;
        } else {
          await sleep(40);
        }
        if (Number(s.games) !== last) { last = Number(s.games); lastChange = Date.now(); }
        if (Date.now() - lastReport > 30000) {
          lastReport = Date.now();
          if (Date.now() - t0 > (samples.length + 1) * 300000) samples.push([s.games, await memory(page)]);
          process.stderr.write(`  day: ${s.games} games, BIG ${s.big}, REG ${s.reg}, ${s.bonusState}, ${Math.round((Date.now() - t0) / 1000)} s\n`);
        }
      }
    } finally {
      await page.keyboard.up('Space').catch(() => {});
    }
    await sleep(2000);
    const mem = await memory(page);
    const games = Number((await state(page)).games);
    const parts = [`JS heap ${mem.heap != null ? (mem.heap / MB).toFixed(1) + ' MB' : 'n/a'}`,
      `wasm memory ${mem.wasm != null ? (mem.wasm / MB).toFixed(1) + ' MB' : 'n/a'}`];
    const total = (mem.heap || 0) + (mem.wasm || 0);
    line(`page memory after ${games} games (${Math.round((Date.now() - t0) / 1000)} s)`, `${(total / MB).toFixed(1)} MB (${parts.join(', ')})`);
    for (const [g, m] of samples) line(`  on the way, after ${g} games`, `JS heap ${(m.heap / MB).toFixed(1)} MB, wasm ${(m.wasm / MB).toFixed(1)} MB`);
  } finally {
    await close();
  }
}

async function memory(page) {
  return page.evaluate(() => {
    if (window.gc) window.gc();
    const heap = performance.memory ? performance.memory.usedJSHeapSize : null;
    // emscripten's memory: a global of the page's script unless the module exports it
    const m = window.Module || {};
    const mem = m.wasmMemory || window.wasmMemory;
    const heap8 = m.HEAP8 || window.HEAP8;
    const wasm = mem ? mem.buffer.byteLength : heap8 ? heap8.length : null;
    return { heap, wasm };
  });
}

const server = await startServer(site);
try {
  if (linkOnly) {
    sizes();
    await linkFirstVisit(server.url);
  } else if (!dayOnly) {
    sizes();
    await linkFirstVisit(server.url);
    await titleTimes(server.url);
    const desktopMs = desktopFrameMs();
    if (desktopMs) line('desktop build, bonus frame (software renderer)', `${desktopMs.toFixed(1)} ms`);
    await bonusFps(server.url, 'desktop', desktopMs);
    await bonusFps(server.url, 'phone', desktopMs);
  }
  if (!skipDay && !linkOnly) await dayMemory(server.url);
} finally {
  await server.close();
}
