// The web build in Debian's Chromium, Firefox and WebKit, driven as a player would drive it.
//   node tests/web/run.mjs build-web/site
// Prints one line per case and closes with "N passed, N failed"; exits non-zero on a failure.
// WEBTEST_ENGINES=chromium,firefox,webkit picks the engines (all three unless set);
// WEBTEST_JOBS=N runs that many flows side by side (their time is mostly the game's own
// pace, not the processor's); WEBTEST_SEED=N seeds the game (3 unless set);
// WEBTEST_SHOTS=DIR keeps the play-screen frames the probes compare.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ENGINES } from './engines.mjs';
import {
  BLANK, MOUNT, POINTS, PROFILES, STORES, bonusWon, desktopPlayScript, enterPlay, holdLever, launch, lineUp,
  newPage, pageErrors, probeImages, readStore, storeFromBlank, runDesktop, setVisibility, state, startServer, tap, until,
  waitForTitle, waitGameSeconds, writeStoreFile,
} from './lib.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const SEED = Number(process.env.WEBTEST_SEED || 3);
const results = [];
const DEFAULT_JOBS = 3;
const engines = (process.env.WEBTEST_ENGINES || 'chromium,firefox,webkit').split(',').map((e) => e.trim())
  .filter(Boolean);

async function check(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    results.push(true);
    console.log(`ok   ${name}${note ? ` (${note})` : ''} [${((Date.now() - t0) / 1000).toFixed(1)} s]`);
    return true;
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
    return false;
  }
}

// Checks that build on each other: after a failure the later ones are skipped (and the
// end says how many) rather than each waiting out its own timeout. `alone` marks a check
// nothing after it needs.
function chain(prefix) {
  let broken = null;
  let skipped = 0;
  const step = async (name, fn, { alone = false } = {}) => {
    if (broken) {
      skipped++;
      return false;
    }
    const ok = await check(`${prefix}: ${name}`, fn);
    if (!ok && !alone) broken = name;
    return ok;
  };
  step.end = () => {
    if (skipped) console.log(`skip ${prefix}: the ${skipped} checks after "${broken}"`);
  };
  return step;
}

function assert(cond, msg) {
  if (!cond) throw new Error(msg);
}

const gamesOf = (s) => Number(s && s.games);
const bonusesOf = (s) => Number(s && s.big) + Number(s && s.reg);

// Design-space boxes (y down, 768-wide layout) of elements that stand still on the play
// screen: the name plate, the counter, the lever and its label, the data tab, the sides.
const PROBES = [
  { name: 'name plate', box: [200, 14, 368, 60], text: true },
  { name: 'counter START digits', box: [300, 140, 168, 104], text: true },
  { name: 'BIG panel', box: [110, 124, 180, 64], text: true },
  { name: 'REG panel', box: [478, 124, 180, 64], text: true },
  { name: 'data tab', box: [300, 262, 168, 32], text: true },
  { name: 'lever label', box: [320, 604, 128, 32], text: true },
  { name: 'lever knob', box: [350, 700, 68, 60] },
  { name: 'lower panel', box: [130, 920, 140, 60] },
  { name: 'reel window left', box: [112, 600, 160, 90] },
];

async function gotoGame(page, base, query = `?seed=${SEED}`) {
  await page.goto(`${base}/${query}`, { waitUntil: 'domcontentloaded', timeout: 60000 });
}

async function waitForStores(browser, base) {
  return until('the five stores in IndexedDB', async () => {
    const st = await storeFromBlank(browser, base);
    const ok = STORES.every((n) => typeof st[`${MOUNT}/${n}.plist`] === 'string' &&
      st[`${MOUNT}/${n}.plist`].includes('<plist'));
    return ok ? st : null;
  }, { timeout: 20000, every: 500 });
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.log(`FAIL the site: ${site}/index.html not found (make web)`);
    results.push(false);
    return;
  }
  const unknown = engines.filter((e) => !ENGINES[e]);
  if (unknown.length || !engines.length) {
    console.log(`FAIL WEBTEST_ENGINES: ${unknown.join(', ') || 'none'} (known: ${Object.keys(ENGINES).join(', ')})`);
    results.push(false);
    return;
  }
  // Each flow has a server (an origin, so a store) of its own: one going offline or
  // losing a file leaves the others alone.
  const withServer = (flow, ...args) => async () => {
    const server = await startServer(site);
    try {
      await flow(...args, server.url, server);
    } finally {
      await server.close();
    }
  };
  const flows = engines.map((e) => withServer(mainFlow, e));
  if (engines.includes('chromium')) {
    flows.push(withServer(damagedSaveFlow), withServer(phoneFlow), withServer(missingDataFlow), withServer(laterDataFlow));
  }
  const jobs = Math.max(1, Number(process.env.WEBTEST_JOBS) || DEFAULT_JOBS);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(jobs, flows.length) }, async () => {
    while (next < flows.length) await flows[next++]();
  }));
}

// The desktop build's play screen, made once for every engine's probes.
let desktopFrame = null;
function desktopPlayFrame() {
  if (!desktopFrame) {
    const run = runDesktop(desktopPlayScript(['at 10 shot play.png', 'at 10.2 quit']), { seed: SEED });
    desktopFrame = fs.readFileSync(path.join(run.dir, 'play.png')).toString('base64');
    fs.rmSync(run.dir, { recursive: true, force: true });
  }
  return desktopFrame;
}

async function noErrors(page) {
  const errs = await pageErrors(page);
  assert(errs.length === 0, `page errors: ${errs.join(' | ')}`);
}

// The same visit in each engine: title, sound, START and the selection, the play screen
// against the desktop build's, the lever, the stores, an offline reload that resumes, and
// a seeded bonus lined up.
async function mainFlow(engine, base, server) {
  const check = chain(engine);
  let browser = null;
  let page = null;
  const t0 = Date.now();
  try {
    let playShot = null;
    let before = null;
    await check('the browser starts and the page loads with its canvas, loading screen and error box', async () => {
      browser = await ENGINES[engine]();
      page = await browser.newPage(PROFILES.desktop);
      const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
      for (const id of ['game', 'loading', 'error']) assert(new RegExp(`id=["']${id}["']`).test(html), `index.html has no #${id}`);
      await gotoGame(page, base);
      await until('#game and window.palmora', () => page.evaluate(() => !!document.getElementById('game') && !!window.palmora),
        { timeout: 60000, every: 100 });
    });
    await check('the title shows', async () => {
      const t = await waitForTitle(page);
      await noErrors(page);
      return `first title frame ${Math.round(t)} ms after load`;
    });
    await check('sound starts with the first tap and the title music loops at its loop points', async () => {
      const audio = () => page.evaluate(() => {
        const A = window.Module && window.Module.webAudio;
        if (!A || !A.ctx) return null;
        const plays = Object.values(A.plays).map((p) => ({ path: p.path, loop: !!p.loop, live: !!p.source,
          loopStart: p.source ? p.source.loopStart : null, loopEnd: p.source ? p.source.loopEnd : null }));
        return { state: A.ctx.state, time: A.ctx.currentTime, plays };
      });
      const first = await audio();
      assert(first, 'no Web Audio player on the page');
      await waitGameSeconds(page, 2.4);
      await tap(page, POINTS.loginClose);
      const a = await until('the audio context to run', async () => {
        const x = await audio();
        return x && x.state === 'running' && x.plays.some((p) => p.loop && p.live) ? x : null;
      }, { timeout: 15000 });
      const music = a.plays.find((p) => p.loop && p.live);
      const loops = await page.evaluate(() =>
        JSON.parse(new TextDecoder().decode(window.Module.FS.readFile('/res/sound/loops.json'))));
      const key = Object.keys(loops).find((k) => music.path.endsWith(k));
      assert(key, `the music ${music.path} has no entry in sound/loops.json`);
      assert(Math.abs(music.loopStart - loops[key].loopStart) < 1e-3 && Math.abs(music.loopEnd - loops[key].loopEnd) < 1e-3,
        `${key} loops over ${music.loopStart}..${music.loopEnd}, not ${loops[key].loopStart}..${loops[key].loopEnd}`);
      // WebKit's sound output may take a moment to start after the context says it runs.
      const t0 = Date.now();
      await until('the audio clock to move', async () => (await audio()).time > a.time + 0.1, { timeout: 5000, every: 100 });
      return `before the tap: ${first.state}; then ${key.replace(/.*\//, '')} over ${music.loopStart.toFixed(3)}..` +
        `${music.loopEnd.toFixed(3)} s; the clock moved within ${Date.now() - t0} ms`;
    }, { alone: true });
    await check('the music decodes in this browser and loops seamlessly at its loop points', async () => {
      const res = await page.evaluate(async () => {
        const FS = window.Module.FS;
        const loops = JSON.parse(new TextDecoder().decode(FS.readFile('/res/sound/loops.json')));
        const ctx = new OfflineAudioContext(1, 1, 44100);
        const out = [];
        for (const [file, lp] of Object.entries(loops)) {
          const bytes = FS.readFile(`/res/${file}`);
          const buf = await ctx.decodeAudioData(bytes.slice().buffer);
          const x = buf.getChannelData(0);
          const s0 = Math.round(lp.loopStart * buf.sampleRate), s1 = Math.round(lp.loopEnd * buf.sampleRate);
          // What plays after the wrap must be what played after the loop's start: the
          // difference of the two stretches against the music's own level, lowest exactly
          // at the loop points (a sample off either way is clearly worse).
          const n = 8192;
          const ratio = (off) => {
            let diff = 0, level = 0;
            for (let i = -n; i < n; ++i) {
              diff += (x[s1 + off + i] - x[s0 + i]) ** 2;
              level += x[s0 + i] ** 2;
            }
            return Math.sqrt(diff / Math.max(level, 1e-12));
          };
          out.push({ file, rate: buf.sampleRate, length: buf.length, s1, ratio: ratio(0),
            neighbour: Math.min(ratio(-1), ratio(1)) });
        }
        return out;
      });
      assert(res.length >= 4, `${res.length} looping tracks in sound/loops.json`);
      const bad = res.filter((r) => !(r.s1 + 8193 <= r.length) || r.ratio > 0.25 || r.ratio > 0.8 * r.neighbour);
      assert(bad.length === 0, bad.map((r) => `${r.file}: seam difference ${(r.ratio * 100).toFixed(1)}% of the level ` +
        `(${(r.neighbour * 100).toFixed(1)}% a sample off), loop end ${r.s1} of ${r.length}`).join('; '));
      return res.map((r) => `${r.file.replace(/.*\//, '')} ${(r.ratio * 100).toFixed(1)}%`).join(', ');
    }, { alone: true });
    // WebKitGTK's driver delivers touch actions as mouse events: said in the names.
    const touch = () => (page && page.touchIsMouse ? 'touch, which WebKitGTK\'s driver sends as the mouse' : 'touch');
    await check(`START and the setting selection lead to the play screen (${touch()})`, async () => {
      await enterPlay(page);
      const s = await state(page);
      await waitGameSeconds(page, 0.5);
      const el = await page.$('#game');
      playShot = await el.screenshot({ encoding: 'base64' });
      return `scene ${s.scene}, ${s.games} games`;
    });
    await check('the play screen draws what the desktop build draws', async () => {
      assert(playShot, 'no play screen frame from the browser');
      const desk = desktopPlayFrame();
      if (process.env.WEBTEST_SHOTS) {
        fs.mkdirSync(process.env.WEBTEST_SHOTS, { recursive: true });
        fs.writeFileSync(path.join(process.env.WEBTEST_SHOTS, `play-${engine}.png`), Buffer.from(playShot, 'base64'));
        fs.writeFileSync(path.join(process.env.WEBTEST_SHOTS, 'play-desktop.png'), Buffer.from(desk, 'base64'));
      }
      const [web, nat] = await probeImages(browser, [playShot, desk], PROBES.map((p) => p.box));
      const bad = [];
      PROBES.forEach((p, i) => {
        const d = Math.max(...web[i].rgb.map((v, k) => Math.abs(v - nat[i].rgb[k])));
        if (d > 40) bad.push(`${p.name}: colour differs by ${d.toFixed(0)}`);
        if (p.text && web[i].spread < 0.4 * nat[i].spread) {
          bad.push(`${p.name}: detail ${web[i].spread.toFixed(1)} against ${nat[i].spread.toFixed(1)} (text missing?)`);
        }
      });
      assert(bad.length === 0, bad.join('; '));
      return `${PROBES.length} probes`;
    }, { alone: true });
    await check(`holding the lever plays games (${touch()})`, async () => {
      const g0 = gamesOf(await state(page));
      await holdLever(page, 'the game count to rise', (x) => gamesOf(x) >= g0 + 5);
      return `${g0} -> ${gamesOf(await state(page))} games`;
    });
    await check('the hidden page leaves the five stores in IndexedDB', async () => {
      await waitGameSeconds(page, 1.0);
      await setVisibility(page, true);
      // hidden, the frame loop stands: these are the counts the stores hold
      before = await state(page);
      await until('the music to pause in the hidden page', () => page.evaluate(() => {
        const A = window.Module.webAudio;
        return A.suspended || A.ctx.state !== 'running' ||
          !Object.values(A.plays).some((p) => p.loop && p.source && !p.paused);
      }), { timeout: 5000 });
      const st = await waitForStores(browser, base);
      const playing = st[`${MOUNT}/File_Playing_Data.plist`];
      assert(new RegExp(`<key>Total_Num</key>\\s*<integer>${before.games}</integer>`).test(playing),
        `File_Playing_Data.plist does not hold the ${before.games} games played`);
      return Object.keys(st).filter((k) => k.endsWith('.plist')).map((k) => k.slice(MOUNT.length + 1)).join(', ');
    });
    await check('the offline cache holds the site and serves the page', async () => {
      const sw = await until('the service worker to control the page', () => page.evaluate(async () => {
        const c = navigator.serviceWorker && navigator.serviceWorker.controller;
        if (!c || c.state !== 'activated') return null;
        const keys = (await caches.keys()).filter((k) => k.startsWith('palmora-'));
        const cached = keys.length === 1 ? (await (await caches.open(keys[0])).keys()).map((r) => new URL(r.url).pathname) : [];
        return cached.includes('/palmora.data') && cached.includes('/palmora.wasm') ? { cache: keys[0], files: cached.length } : null;
      }), { timeout: 30000, every: 250 });
      return `${sw.cache}, ${sw.files} files`;
    });
    // The page's checked downloads went into the cache before the worker installed.
    await check('the first visit fetched the program and each data package once', async () => {
      const big = ['/palmora.wasm', '/palmora.data', '/palmora-more.data'];
      const fetched = big.map((f) => `${f.slice(1)} ${server.requests[f] || 0}`).join(', ');
      assert(big.every((f) => server.requests[f] === 1), fetched);
      return fetched;
    }, { alone: true });
    // With the cache serving every file, an online reload would load nothing more than
    // this one does.
    await check('offline, a reload resumes the visit with its counts and plays (mouse)', async () => {
      assert(before, 'no state from before the reload');
      const refused0 = server.refused;
      server.setOffline(true);
      try {
        await page.reload({ waitUntil: 'domcontentloaded' });
        await waitForTitle(page);
        page.pointer = 'mouse';
        await enterPlay(page);
        const s = await state(page);
        assert(gamesOf(s) === gamesOf(before), `games ${s.games} after the reload, ${before.games} before`);
        assert(Number(s.big) === Number(before.big) && Number(s.reg) === Number(before.reg),
          `BIG/REG ${s.big}/${s.reg} after the reload, ${before.big}/${before.reg} before`);
        await holdLever(page, 'the game count to rise by the mouse', (x) => gamesOf(x) >= gamesOf(s) + 3);
        await noErrors(page);
        return `${s.games} games, BIG ${s.big}, REG ${s.reg}; ${server.refused - refused0} requests refused`;
      } finally {
        server.setOffline(false);
        page.pointer = 'touch';
      }
    });
    await check(`a seeded run wins a bonus and the three stops line it up (seed ${SEED})`, async () => {
      let s = await state(page);
      if (!bonusWon(s)) s = await holdLever(page, 'a bonus', bonusWon, 240000);
      const wonAt = gamesOf(s);
      await waitGameSeconds(page, 1.0);
      const waiting = await state(page);
      assert(bonusWon(waiting), `the line-up ended by itself (${waiting.bonusState})`);
      const after = await lineUp(page);
      assert(bonusesOf(after) >= 1, `BIG ${after.big} REG ${after.reg} after the bonus`);
      return `bonus at game ${wonAt}, then ${after.bonusState}, BIG ${after.big}, REG ${after.reg}`;
    });
  } finally {
    check.end();
    if (browser) await browser.close();
    console.log(`     ${engine}: ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  }
}

async function phoneFlow(base) {
  const { browser, close } = await launch();
  try {
    await check('phone profile (390x844 at 3x, touch only): title, play, lever', async () => {
      const page = await newPage(browser, PROFILES.phone);
      await gotoGame(page, base);
      await waitForTitle(page);
      const size = await page.evaluate(() => {
        const c = document.getElementById('game');
        return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio,
          sx: document.scrollingElement.scrollWidth, sy: document.scrollingElement.scrollHeight };
      });
      assert(size.dpr === 3, `devicePixelRatio ${size.dpr}`);
      assert(size.w >= size.cw * 2, `canvas ${size.w}x${size.h} for ${size.cw}x${size.ch} CSS pixels: not sharp at 3x`);
      assert(size.sx <= 390 && size.sy <= 844, `the page scrolls (${size.sx}x${size.sy})`);
      await enterPlay(page);
      const g0 = gamesOf(await state(page));
      await holdLever(page, 'the game count to rise', (x) => gamesOf(x) >= g0 + 5);
      assert(page.errors.length === 0, `page errors: ${page.errors.join(' | ')}`);
      return `canvas ${size.w}x${size.h}, ${gamesOf(await state(page))} games`;
    });
  } finally {
    await close();
  }
}

async function damagedSaveFlow(base) {
  const { browser, close } = await launch();
  const DAMAGED = '<?xml version="1.0"?><plist version="1.0"><dict><key>Game_Num</key><integ';
  try {
    await check('a damaged save in the browser store is kept as .corrupt and the game starts fresh', async () => {
      let page = await newPage(browser, PROFILES.desktop);
      await gotoGame(page, base);
      await waitForTitle(page);
      await enterPlay(page);
      await holdLever(page, 'a few games', (x) => gamesOf(x) >= 5);
      await waitGameSeconds(page, 0.5);
      const played = gamesOf(await state(page));
      await setVisibility(page, true);
      await waitForStores(browser, base);
      await page.close();

      const blank = await browser.newPage();
      await blank.goto(base + BLANK);
      await writeStoreFile(blank, `${MOUNT}/File_Playing_Data.plist`, DAMAGED);
      await blank.close();

      page = await newPage(browser, PROFILES.desktop);
      await gotoGame(page, base);
      await waitForTitle(page);
      await enterPlay(page);
      const s = await state(page);
      assert(gamesOf(s) === 0, `${s.games} games after the damaged save (${played} before): not a fresh start`);
      await setVisibility(page, true);
      const st = await until('the .corrupt copy in IndexedDB', async () => {
        const x = await storeFromBlank(browser, base);
        return x[`${MOUNT}/File_Playing_Data.plist.corrupt`] != null ? x : null;
      }, { timeout: 20000, every: 500 });
      assert(st[`${MOUNT}/File_Playing_Data.plist.corrupt`] === DAMAGED, 'the .corrupt copy is not the damaged file');
      assert(/<plist/.test(st[`${MOUNT}/File_Playing_Data.plist`] || '') &&
        st[`${MOUNT}/File_Playing_Data.plist`] !== DAMAGED, 'no fresh File_Playing_Data.plist beside it');
      assert(page.errors.length === 0, `page errors: ${page.errors.join(' | ')}`);
      return `${played} games before, fresh after`;
    });
  } finally {
    await close();
  }
}

async function missingDataFlow(base, server) {
  const { browser, close } = await launch();
  server.blocked.add('/palmora.data');
  try {
    await check('a missing data package gives a readable message in #error', async () => {
      const page = await newPage(browser, PROFILES.desktop);
      await gotoGame(page, base);
      const text = await until('the error box', async () => page.evaluate(() => {
        const e = document.getElementById('error');
        if (!e) return null;
        const st = getComputedStyle(e);
        const shown = st.display !== 'none' && st.visibility !== 'hidden' && e.getClientRects().length > 0;
        const t = (e.innerText || '').trim();
        return shown && t.length > 0 ? t : null;
      }), { timeout: 60000, every: 250 });
      assert(text.length >= 10, `message too short: "${text}"`);
      const title = await page.evaluate(() => window.palmora && window.palmora.titleShownAt);
      assert(title == null, 'the title showed without its data');
      return `"${text.replace(/\s+/g, ' ').slice(0, 90)}"`;
    });
  } finally {
    server.blocked.delete('/palmora.data');
    await close();
  }
}

// The second data package held back: the title still comes, drawn from the first alone;
// a tap on it waits with the loading bar; once the package is in, the tap goes on and the
// machine opens, and nothing was ever drawn or played without its file.
async function laterDataFlow(base, server) {
  const { browser, close } = await launch();
  server.blocked.add('/palmora-more.data');
  try {
    await check('without the second data package a tap waits with the loading bar, then goes on', async () => {
      const page = await newPage(browser, PROFILES.desktop);
      await gotoGame(page, base);
      await waitForTitle(page);
      await waitGameSeconds(page, 2.4);
      await tap(page, POINTS.loginClose);
      const bar = await until('the loading bar over the title', async () => page.evaluate(() => {
        const e = document.getElementById('loading');
        return e && !e.hidden && e.classList.contains('more') && getComputedStyle(e).display !== 'none'
          ? document.getElementById('loading-text').textContent : null;
      }), { timeout: 10000, every: 100 });
      assert(/title/.test((await state(page)).scene), 'the title went while the data was missing');
      server.blocked.delete('/palmora-more.data');
      await until('the second package in', async () => page.evaluate(() => window.palmoraMore.isDone()),
        { timeout: 30000, every: 200 });
      await until('the loading bar gone', async () => page.evaluate(() => document.getElementById('loading').hidden),
        { timeout: 5000, every: 100 });
      // The held tap closed the login bonus: START is free now.
      await waitGameSeconds(page, 0.6);
      await tap(page, POINTS.titleStart);
      await waitGameSeconds(page, 1.5);
      await tap(page, POINTS.selectionStart);
      await until('the play scene', async () => /game/.test((await state(page)).scene), { timeout: 30000 });
      const missing = page.logs.filter((l) => /missing/i.test(l));
      assert(missing.length === 0, `drawn or played without its file: ${missing.slice(0, 3).join(' | ')}`);
      assert(page.errors.length === 0, `page errors: ${page.errors.join(' | ')}`);
      return `"${bar.slice(0, 40)}"`;
    });
  } finally {
    server.blocked.delete('/palmora-more.data');
    await close();
  }
}

const started = Date.now();
try {
  await main();
} catch (e) {
  console.log(`FAIL the harness: ${e && e.stack ? e.stack : e}`);
  results.push(false);
}
console.log(`     all flows: ${((Date.now() - started) / 1000).toFixed(1)} s`);
const passed = results.filter(Boolean).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
