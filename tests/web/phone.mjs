// The web build as a phone meets it, in Debian's headless Chromium: the game's box on a tall
// screen, the phone turned sideways, two tabs of one visit, a lost drawing context, a bad
// record in the browser store, a cut data package, and the saves carried to another browser
// as a file.
//   node tests/web/phone.mjs build-web/site [FLOW,...]   (screen tabs context record transfer package offline)
// Prints one line per case and closes with "N passed, N failed"; exits non-zero on a failure.
// PHONE_SHOTS=DIR keeps the phone's pictures (title and play screen, sideways).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {
  BLANK, MOUNT, PROFILES, desktopBinary, enterPlay, holdLever, launch, newPage, readStore, storeFromBlank, setVisibility, state, startServer,
  until, waitForTitle, waitGameSeconds,
} from './lib.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = process.env.PHONE_SHOTS || '';
const SEED = 3;
const results = [];
const PLAYING = `${MOUNT}/File_Playing_Data.plist`;
// The phone's screen and touch at one pixel per CSS pixel: where the pixels do not matter,
// nine times less to draw in software.
const LIGHT = { ...PROFILES.phone, deviceScaleFactor: 1 };

async function check(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    results.push(true);
    console.log(`ok   ${name}${note ? ` (${note})` : ''} [${((Date.now() - t0) / 1000).toFixed(1)} s]`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
  }
}

function assert(cond, msg) {
  if (!cond) throw new Error(msg);
}

const gamesOf = (s) => Number(s && s.games);
// The visit's game count as the store holds it.
const storedGames = (plist) => {
  const m = /<key>Total_Num<\/key>\s*<integer>(-?\d+)<\/integer>/.exec(plist || '');
  return m ? Number(m[1]) : null;
};

async function open(browser, base, profile = LIGHT, query = `?seed=${SEED}`) {
  const page = await newPage(browser, profile);
  await page.goto(`${base}/${query}`, { waitUntil: 'domcontentloaded', timeout: 60000 });
  return page;
}

async function playGames(page, n) {
  const g0 = gamesOf(await state(page));
  await holdLever(page, `${n} more games`, (x) => gamesOf(x) >= g0 + n);
  await waitGameSeconds(page, 0.3);
  return gamesOf(await state(page));
}

const messages = (page) => page.evaluate(() => window.palmora.messages.map((m) => m.key));

// Mean colour of page-pixel boxes [x, y, w, h] in a screenshot (PNG, base64).
async function meanColours(browser, png, boxes) {
  const p = await browser.newPage();
  try {
    return await p.evaluate(async (b64, bx) => {
      const img = new Image();
      await new Promise((res, rej) => { img.onload = res; img.onerror = rej; img.src = `data:image/png;base64,${b64}`; });
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return bx.map(([x, y, w, h]) => {
        const d = g.getImageData(x, y, w, h).data;
        let r = 0, gg = 0, b = 0;
        for (let i = 0; i < d.length; i += 4) { r += d[i]; gg += d[i + 1]; b += d[i + 2]; }
        const n = d.length / 4;
        return [r / n, gg / n, b / n];
      });
    }, png, boxes);
  } finally {
    await p.close();
  }
}

async function keepShot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

// --- the screen ----------------------------------------------------------------------------

async function screenFlow(base) {
  const { browser, close } = await launch();
  try {
    const page = await open(browser, base, PROFILES.phone);
    await check('a 390x844 phone shows the game 390x693, the narrowest layout whole', async () => {
      await waitForTitle(page);
      await waitGameSeconds(page, 3.2);  // the title's login bonus is up by then
      const box = await page.evaluate(() => {
        const r = document.getElementById('game').getBoundingClientRect();
        const c = document.getElementById('game');
        return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height };
      });
      assert(Math.round(box.w) === 390 && Math.round(box.h) === 693, `game box ${box.w}x${box.h}`);
      assert(box.x >= 0 && box.y >= 0 && box.y + box.h <= 844, `box at ${box.x},${box.y} leaves the screen`);
      assert(box.pw === 1170 && box.ph === 2079, `drawn at ${box.pw}x${box.ph} pixels`);
      await keepShot(page, 'phone-title.png');
      // The game's own pictures reach both edges; above and below is the page's band.
      const png = await page.screenshot({ encoding: 'base64' });
      const top = Math.round(box.y), bottom = Math.round(box.y + box.h);
      const [left, right, band, below] = await meanColours(browser, png, [
        [0, (top + 300) * 3, 6, 300], [390 * 3 - 6, (top + 300) * 3, 6, 300],
        [0, Math.max(0, top - 30) * 3, 390 * 3, 60], [0, (bottom + 4) * 3, 390 * 3, 30]]);
      const isBand = (c) => Math.abs(c[0] - 6) < 12 && Math.abs(c[1] - 26) < 12 && Math.abs(c[2] - 48) < 12;
      assert(!isBand(left) && !isBand(right), `the game does not reach the sides (${left} / ${right})`);
      assert(isBand(band), `above the game: ${band.map(Math.round)}`);
      assert(isBand(below) || below[2] > 60, `below the game: ${below.map(Math.round)}`);
      const tools = await page.evaluate(() => {
        const r = document.getElementById('save-export').getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, shown: r.width > 0 };
      });
      assert(tools.shown && tools.top >= bottom && tools.bottom <= 844, `save tools not in the band below (${JSON.stringify(tools)})`);
      // The engine's lines are information, and the renderer is the one the browser names.
      const renderer = page.logs.find((l) => /renderer: WebGL 2/.test(l)) || '';
      assert(renderer.startsWith('info: ') && !/\(WebKit WebGL\)/.test(renderer), `renderer line: "${renderer}"`);
      const warned = page.logs.filter((l) => l.startsWith('warn') && /palmora|renderer|to the background/.test(l));
      assert(warned.length === 0, `engine lines as warnings: ${warned.join(' | ')}`);
      return `box ${box.w}x${box.h} at y ${box.y}, canvas ${box.pw}x${box.ph}; ${renderer.slice(6, 80)}`;
    });

    await check('a 9:16 phone is filled edge to edge', async () => {
      await page.setViewport({ ...PROFILES.phone, width: 360, height: 640 });
      await until('the box to follow', async () => page.evaluate(() => {
        const r = document.getElementById('game').getBoundingClientRect();
        return Math.round(r.width) === 360 && Math.round(r.height) === 640;
      }), { timeout: 5000, every: 100 });
      await page.setViewport(PROFILES.phone);
      await until('the box back at 390x693', async () => page.evaluate(() =>
        Math.round(document.getElementById('game').getBoundingClientRect().height) === 693), { timeout: 5000, every: 100 });
    });

    await check('sideways the game waits under the rotate screen, upright it goes on', async () => {
      await enterPlay(page);
      await keepShot(page, 'phone-play.png');
      await page.setViewport({ ...PROFILES.phone, width: 844, height: 390 });
      const shown = await until('the rotate screen', async () => page.evaluate(() => {
        const r = document.getElementById('rotate');
        return !r.hidden && getComputedStyle(r).display !== 'none' ? r.innerText : null;
      }), { timeout: 5000, every: 100 });
      assert(shown.includes('縦向きでお楽しみください'), `rotate screen says "${shown}"`);
      await keepShot(page, 'phone-sideways.png');
      const f0 = await page.evaluate(() => window.palmora.frames);
      await new Promise((r) => setTimeout(r, 700));
      const f1 = await page.evaluate(() => window.palmora.frames);
      assert(f1 - f0 <= 1, `the game ran ${f1 - f0} frames sideways`);
      await page.setViewport(PROFILES.phone);
      await until('the rotate screen to go', async () => page.evaluate(() => document.getElementById('rotate').hidden),
        { timeout: 5000, every: 100 });
      const g = await playGames(page, 3);
      assert(page.errors.length === 0, `page errors: ${page.errors.join(' | ')}`);
      return `paused at ${f1 - f0} frames, ${g} games after`;
    });
  } finally {
    await close();
  }
}

// --- saves ---------------------------------------------------------------------------------

async function tabsFlow(base) {
  const { browser, close } = await launch();
  try {
    await check('a second tab says the saves are kept elsewhere; taking over loses no game', async () => {
      const a = await open(browser, base);
      await waitForTitle(a);
      await enterPlay(a);
      const played = await playGames(a, 6);
      // A tab in front hides the other, as on a phone.
      const b = await open(browser, base);
      await waitForTitle(b);  // the second tab shows the title, then waits there
      const bState = await until('the second tab to say so', async () => b.evaluate(() =>
        window.palmora.savesOwned === false && !document.getElementById('message').hidden
          ? document.getElementById('message-text').textContent : null), { timeout: 10000, every: 200 });
      assert(/別のタブ/.test(bState), `second tab says "${bState}"`);
      // Its files are the ones it read on opening: it hands out none of them.
      const bExport = await b.evaluate(() => {
        document.getElementById('save-export').click();
        return { exported: window.palmora.exported || null, says: document.getElementById('message-text').textContent };
      });
      assert(bExport.exported === null && /別のタブ/.test(bExport.says), `the second tab exported, saying "${bExport.says}"`);
      await a.bringToFront();
      const more = await playGames(a, 4);  // the owner plays on
      assert(more > played, 'the first tab stopped playing');
      // Take over: the first tab saves, lets go and says so; the second starts from its saves.
      await b.bringToFront();
      const reloaded = b.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 30000 });
      await b.evaluate(() => document.querySelector('#message-actions button').click());
      await reloaded;
      await waitForTitle(b);
      const aSays = await until('the first tab to say it stopped', async () => a.evaluate(() =>
        window.palmora.savesOwned === false ? document.getElementById('message-text').textContent : null),
      { timeout: 10000, every: 200 });
      assert(/引き継ぎ/.test(aSays), `first tab says "${aSays}"`);
      const bOwns = await b.evaluate(() => window.palmora.savesOwned);
      assert(bOwns === true, 'the second tab does not own the saves after taking over');
      const resumed = gamesOf(await state(b));
      assert(resumed === more, `the second tab resumed at ${resumed} games, the first had played ${more}`);
      // The first tab, hidden, writes nothing over the second's saves.
      await enterPlay(b);
      const bPlayed = await playGames(b, 3);
      await setVisibility(b, true);
      await until('the second tab\'s saves', async () =>
        storedGames((await storeFromBlank(browser, base))[PLAYING]) === bPlayed, { timeout: 10000, every: 300 });
      await setVisibility(a, true);
      await new Promise((r) => setTimeout(r, 1000));
      const after = storedGames((await storeFromBlank(browser, base))[PLAYING]);
      assert(after === bPlayed, `the store holds ${after} games after the first tab was hidden (the second played ${bPlayed})`);
      return `${more} games handed over, ${bPlayed} after`;
    });
  } finally {
    await close();
  }
}

async function contextFlow(base) {
  const { browser, close } = await launch();
  try {
    await check('a lost drawing context saves at once, says so, and the visit goes on after it', async () => {
      const page = await open(browser, base);
      await waitForTitle(page);
      await enterPlay(page);
      const played = await playGames(page, 7);
      await page.evaluate(() => {
        window.__lose = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.__lose.loseContext();
      });
      await until('the save after the loss', async () => page.evaluate(() => window.palmora.contextLostSaved === true),
        { timeout: 10000, every: 100 });
      const stored = storedGames((await storeFromBlank(browser, base))[PLAYING]);
      assert(stored === played, `the store holds ${stored} games after the loss, ${played} were played`);
      const says = await page.evaluate(() => document.getElementById('message-text').textContent);
      assert(/保存しました/.test(says), `the page says "${says}"`);
      const reloaded = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 30000 });
      await page.evaluate(() => window.__lose.restoreContext());
      await reloaded;
      await waitForTitle(page);
      const s = await state(page);
      assert(gamesOf(s) === played, `${s.games} games after the context came back, ${played} before`);
      await enterPlay(page);
      const more = await playGames(page, 3);
      return `${played} games saved, ${more} after`;
    });
    await check('a lost drawing context whose save the browser refuses says so, not that it saved', async () => {
      const page = (await browser.pages()).find((p) => p.url().startsWith(base));
      await page.evaluate(() => {
        const syncfs = Module.FS.syncfs;
        Module.FS.syncfs = (populate, cb) => (populate ? syncfs.call(Module.FS, populate, cb) : setTimeout(() => cb(new Error('QuotaExceededError')), 0));
        window.__lose = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.__lose.loseContext();
      });
      const says = await until('the notice', async () => page.evaluate(() =>
        window.palmora.contextLost && !document.getElementById('message').hidden
          ? document.getElementById('message-text').textContent : null), { timeout: 10000, every: 100 });
      assert(/refused to store/.test(says) && !/保存しました/.test(says), `the page says "${says}"`);
      assert(!(await page.evaluate(() => window.palmora.contextLostSaved)), 'the page counts the refused write as saved');
      return `"${says.replace(/\s+/g, ' ').slice(0, 50)}…"`;
    });
  } finally {
    await close();
  }
}

async function badRecordFlow(base) {
  const { browser, close } = await launch();
  try {
    await check('a store record without contents or mode is kept aside and saving goes on', async () => {
      let page = await open(browser, base);
      await waitForTitle(page);
      await enterPlay(page);
      await playGames(page, 4);
      await setVisibility(page, true);
      const before = await until('the saves', async () => {
        const st = await storeFromBlank(browser, base);
        return storedGames(st[PLAYING]) > 0 ? st : null;
      }, { timeout: 10000, every: 300 });
      await page.close();
      const blank = await browser.newPage();
      await blank.goto(base + BLANK);
      await blank.evaluate((mount, key) => new Promise((resolve, reject) => {
        const req = indexedDB.open(mount);
        req.onsuccess = () => {
          const tx = req.result.transaction('FILE_DATA', 'readwrite');
          tx.objectStore('FILE_DATA').put({ timestamp: new Date() }, key);
          tx.oncomplete = () => { req.result.close(); resolve(); };
          tx.onerror = () => reject(new Error('write failed'));
        };
        req.onerror = () => reject(new Error('open failed'));
      }), MOUNT, PLAYING);
      await blank.close();

      page = await open(browser, base);
      await waitForTitle(page);
      const info = await page.evaluate(() => ({ unavailable: Module.storageUnavailable, repaired: Module.storageRepaired }));
      assert(!info.unavailable, 'the store was given up');
      assert((info.repaired || []).includes(PLAYING), `repaired: ${JSON.stringify(info.repaired)}`);
      const keys = await messages(page);
      assert(!keys.includes('storage'), 'the page says this browser keeps no saves');
      await enterPlay(page);
      const fresh = gamesOf(await state(page));
      assert(fresh === 0, `${fresh} games: the damaged store did not start fresh`);
      const g = await playGames(page, 2);
      await setVisibility(page, true);
      const st = await until('a fresh store file beside the kept one', async () => {
        const x = await storeFromBlank(browser, base);
        return storedGames(x[PLAYING]) === g && x[`${PLAYING}.corrupt`] !== undefined ? x : null;
      }, { timeout: 10000, every: 300 });
      const history = `${MOUNT}/File_History_Data.plist`;
      // The other stores go on from where they were: one more day at the machine, not a first start.
      const days = (plist) => Number((/<key>ALLLKADOU<\/key>\s*<integer>(\d+)<\/integer>/.exec(plist || '') || [])[1]);
      assert(days(st[history]) === days(before[history]) + 1,
        `days at the machine ${days(before[history])} -> ${days(st[history])}: the history did not survive`);
      return `fresh visit at ${g} games, the record kept as .corrupt`;
    });
  } finally {
    await close();
  }
}

async function cutPackageFlow() {
  // The site with its data package cut in half.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'palmora-cut-'));
  for (const name of fs.readdirSync(site)) {
    if (name !== 'palmora.data') fs.symlinkSync(path.join(site, name), path.join(dir, name));
  }
  const data = fs.readFileSync(path.join(site, 'palmora.data'));
  fs.writeFileSync(path.join(dir, 'palmora.data'), data.subarray(0, data.length >> 1));
  const server = await startServer(dir);
  const { browser, close } = await launch();
  try {
    await check('a cut data package is refused with a readable message and never cached', async () => {
      const page = await open(browser, server.url);
      const text = await until('the error box', async () => page.evaluate(() => {
        const e = document.getElementById('error');
        return e.hidden ? null : e.innerText;
      }), { timeout: 30000, every: 200 });
      assert(/palmora\.data/.test(text) && /壊れ/.test(text), `error says "${text}"`);
      await new Promise((r) => setTimeout(r, 1500));
      const cached = await page.evaluate(async () => {
        const found = [];
        for (const k of await caches.keys()) {
          const c = await caches.open(k);
          if (await c.match('palmora.data')) found.push(k);
        }
        return { found, workers: (await navigator.serviceWorker.getRegistrations()).length };
      });
      assert(cached.found.length === 0, `cached in ${cached.found.join(', ')}`);
      const title = await page.evaluate(() => window.palmora.titleShownAt);
      assert(title == null, 'the title started on the cut package');
      return `"${text.replace(/\s+/g, ' ').slice(0, 70)}…", ${cached.workers} workers`;
    });
  } finally {
    await close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function transferFlow(base) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'palmora-saves-')), 'saves.palmora');
  let played = null;
  {
    const { browser, close } = await launch();
    try {
      await check('保存データを書き出す writes one file of the stores', async () => {
        const page = await open(browser, base);
        await waitForTitle(page);
        await enterPlay(page);
        await playGames(page, 9);
        played = await state(page);
        await page.click('#save-export');
        const text = await until('the export', async () => page.evaluate(() => window.palmora.exported || null),
          { timeout: 5000, every: 100 });
        assert(text.startsWith('PALMORA-SAVES 1\n') && /\nend [0-9a-f]{8}\n$/.test(text), 'not a save file');
        assert(storedGames(/File_Playing_Data\.plist \d+\n([\s\S]*?<\/plist>)/.exec(text)[1]) === gamesOf(played),
          'the file does not hold the games played');
        fs.writeFileSync(file, text);
        return `${text.length} bytes, ${played.games} games`;
      });
      await check('the desktop build takes the browser\'s file (--import) and gives it back (--export)', async () => {
        assert(played, 'nothing exported');
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'palmora-desktop-saves-'));
        try {
          const run = (...args) => spawnSync(desktopBinary(), ['--data-dir', path.join(dir, 'data'), ...args],
            { encoding: 'utf8', timeout: 60000 });
          const imported = run('--import', file);
          assert(imported.status === 0, `--import: ${imported.stderr}`);
          const games = storedGames(fs.readFileSync(path.join(dir, 'data', 'File_Playing_Data.plist'), 'utf8'));
          assert(games === gamesOf(played), `the desktop holds ${games} games, the browser played ${played.games}`);
          const back = path.join(dir, 'back.palmora');
          const exported = run('--export', back);
          assert(exported.status === 0, `--export: ${exported.stderr}`);
          // The same stores byte for byte (the header names the version that wrote it).
          const stores = (t) => t.slice(t.indexOf('\nfile '), t.lastIndexOf('\nend '));
          assert(stores(fs.readFileSync(back, 'utf8')) === stores(fs.readFileSync(file, 'utf8')), 'the stores changed on the way');
          return `${games} games on the desktop`;
        } finally {
          fs.rmSync(dir, { recursive: true, force: true });
        }
      });
    } finally {
      await close();
    }
  }
  const { browser, close } = await launch();
  try {
    await check('保存データを読み込む in a fresh browser resumes the same visit with the same counts', async () => {
      assert(played, 'nothing exported');
      const page = await open(browser, base);
      await waitForTitle(page);
      assert(gamesOf(await state(page)) === 0, 'the fresh browser is not fresh');
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), page.click('#save-import')]);
      const reloaded = page.waitForNavigation({ waitUntil: 'domcontentloaded', timeout: 30000 });
      await chooser.accept([file]);
      await reloaded;
      await waitForTitle(page);
      const s = await state(page);
      for (const k of ['games', 'big', 'reg', 'medals']) assert(s[k] === played[k], `${k}: ${s[k]}, exported ${played[k]}`);
      await enterPlay(page);
      const g = await playGames(page, 2);
      return `${s.games} games, ${s.big} BIG, ${s.reg} REG, ${s.medals} medals; ${g} after`;
    });
    await check('a damaged file is refused and the saves stay', async () => {
      const page = (await browser.pages()).find((p) => p.url().startsWith(base));
      const text = fs.readFileSync(file, 'utf8');
      const before = gamesOf(await state(page));
      const ok = await page.evaluate((t) => window.palmora.importSaves(t), text.slice(0, text.length - 40));
      assert(ok === false, 'a cut file was taken');
      const says = await page.evaluate(() => document.getElementById('message-text').textContent);
      assert(/読み込めません/.test(says), `the page says "${says}"`);
      assert(gamesOf(await state(page)) === before, 'the visit changed');
      return `"${says.replace(/\s+/g, ' ').slice(0, 60)}…"`;
    });
    await check('a file far larger than any save is refused unread and the game plays on', async () => {
      const page = (await browser.pages()).find((p) => p.url().startsWith(base));
      const before = gamesOf(await state(page));
      const ok = await page.evaluate(() => window.palmora.importSaves('PALMORA-SAVES 1\n' + 'x'.repeat(33 * 1048576)));
      assert(ok === false, 'the file was taken');
      const says = await page.evaluate(() => document.getElementById('message-text').textContent);
      assert(/This is not a PALMORA save file/.test(says), `the page says "${says}"`);
      const g = await playGames(page, 1);
      assert(g > before, `${g} games after playing on, ${before} before`);
    });
  } finally {
    await close();
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  }
}

// A first visit through a server that counts what is asked of it: the program and the data
// package come once (the page's checked copies go into the offline cache, so the service
// worker does not fetch them again), and the game then starts offline.
async function offlineFlow(base) {
  const counts = {};
  const proxy = http.createServer((req, res) => {
    const p = new URL(req.url, 'http://x').pathname;
    counts[p] = (counts[p] || 0) + 1;
    const up = http.request(`${base}${req.url}`, { method: req.method, headers: req.headers }, (r) => {
      res.writeHead(r.statusCode, r.headers);
      r.pipe(res);
    });
    up.on('error', () => res.writeHead(502).end());
    req.pipe(up);
  });
  await new Promise((r) => proxy.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${proxy.address().port}`;
  const { browser, close } = await launch();
  try {
    await check('a first visit fetches the program and the data once, and the next one plays offline', async () => {
      const page = await open(browser, url);
      await waitForTitle(page);
      await until('the offline cache', async () => page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return !!(reg && reg.active && navigator.serviceWorker.controller !== undefined &&
                  (await caches.keys()).length && reg.active.state === 'activated');
      }), { timeout: 30000, every: 250 });
      const once = ['/palmora.data', '/palmora.wasm'].map((f) => `${f} ${counts[f] || 0}`);
      assert(counts['/palmora.data'] === 1 && counts['/palmora.wasm'] === 1, `fetched: ${once.join(', ')}`);
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'domcontentloaded' });
      await waitForTitle(page);
      assert(page.errors.length === 0, `page errors: ${page.errors.join(' | ')}`);
      return once.join(', ');
    });
  } finally {
    await close();
    await new Promise((r) => { proxy.closeAllConnections?.(); proxy.close(r); });
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.log(`FAIL the site: ${site}/index.html not found (make web)`);
    results.push(false);
    return;
  }
  const server = await startServer(site);
  const flows = { screen: screenFlow, tabs: tabsFlow, context: contextFlow, record: badRecordFlow,
    transfer: transferFlow, package: cutPackageFlow, offline: offlineFlow };
  const only = process.argv[3] ? process.argv[3].split(',') : Object.keys(flows);
  try {
    for (const name of only) await flows[name](server.url);
  } finally {
    await server.close();
  }
}

const t0 = Date.now();
try {
  await main();
} catch (e) {
  console.log(`FAIL the harness: ${e && e.stack ? e.stack : e}`);
  results.push(false);
}
const passed = results.filter(Boolean).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed [${((Date.now() - t0) / 1000).toFixed(0)} s]`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
