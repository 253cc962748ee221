// Runs a desktop script file (the --script format) in the browser build and saves the
// shots it takes; with --compare, sets each beside the desktop's picture of the same name.
//
//   node tests/web/script.mjs SITE SCRIPT [--data DIR]... [--seed N] [--out DIR] [--compare DIR] [--via-url]
//
//   node tests/web/script.mjs build-web/site tools/screens/screens.script \
//        --data tools/screens/data --seed 3 --out build-web/screens --compare build/screens
//
// The page is handed the script and the save files (window.palmoraTest), or with --via-url
// the script is put on the site and named in the page's URL (?script=FILE); the game steps
// its frames by the animation interval on a manual clock, as a headless desktop run does,
// so the steps land on the same frames. Exits 1 when the run fails or a shot is missing.
import fs from 'node:fs';
import path from 'node:path';
import { launch, newPage, startServer, until } from './lib.mjs';

function parseArgs(argv) {
  const o = { site: null, script: null, data: [], seed: null, out: 'build-web/script-shots', compare: null, viaUrl: false };
  const rest = [];
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--data') o.data.push(value());  // a later folder's files win
    else if (a === '--seed') o.seed = value();
    else if (a === '--out') o.out = value();
    else if (a === '--compare') o.compare = value();
    else if (a === '--via-url') o.viaUrl = true;
    else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else rest.push(a);
  }
  if (rest.length !== 2) throw new Error('usage: script.mjs SITE SCRIPT [--data DIR]... [--seed N] [--out DIR] [--compare DIR]');
  [o.site, o.script] = rest;
  return o;
}

// The last step's time, to size the wait (a step without "at" keeps the time before it).
function endTime(text) {
  let t = 0;
  for (const line of text.split('\n')) {
    const m = /^\s*at\s+([0-9.]+)/.exec(line);
    if (m) t = Math.max(t, Number(m[1]));
  }
  return t;
}

// Mean difference per channel (0..255) and the share of pixels more than 48 apart, after
// both pictures are drawn at the design size.
async function differences(browser, pairs) {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><title>compare</title>');
  const out = await page.evaluate(async (list) => {
    const load = (b64) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = () => reject(new Error('not a PNG'));
      img.src = 'data:image/png;base64,' + b64;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = 768;
      c.height = 1024;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0, 768, 1024);
      return ctx.getImageData(0, 0, 768, 1024).data;
    };
    const res = [];
    for (const [name, a, b] of list) {
      const pa = pixels(await load(a)), pb = pixels(await load(b));
      let sum = 0, far = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
        sum += d;
        if (d > 48 * 3) ++far;
      }
      res.push({ name, mean: sum / (pa.length / 4) / 3, far: far / (pa.length / 4) });
    }
    return res;
  }, pairs);
  await page.close();
  return out;
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const text = fs.readFileSync(o.script, 'utf8');
  const files = {};
  for (const dir of o.data) {
    for (const name of fs.readdirSync(dir)) {
      const p = path.join(dir, name);
      if (fs.statSync(p).isFile()) files[name] = fs.readFileSync(p, 'utf8');
    }
  }
  const wanted = [...text.matchAll(/^\s*(?:at\s+[0-9.]+\s+)?shot\s+(\S+)/gm)].map((m) => m[1]);
  const server = await startServer(o.site);
  const { browser, close } = await launch();
  let failed = false;
  let served = null;
  try {
    const page = await newPage(browser);
    await page.evaluateOnNewDocument((script, saves) => {
      window.palmoraTest = script === null ? { files: saves } : { script, files: saves };
    }, o.viaUrl ? null : text, files);
    const params = new URLSearchParams();
    if (o.seed !== null) params.set('seed', o.seed);
    if (o.viaUrl) {
      served = path.join(o.site, `script-${process.pid}.script`);
      fs.writeFileSync(served, text);
      params.set('script', path.basename(served));
    }
    const query = params.toString() ? `?${params}` : '';
    const t0 = Date.now();
    await page.goto(`${server.url}/${query}`);
    // Real time follows game time at 45 frames a second; a slow software renderer takes longer.
    const timeout = (endTime(text) * 4 + 60) * 1000;
    await until('the script to finish', () => page.evaluate(() => !!(window.Module && Module.scriptDone) ||
      !document.getElementById('error').hidden), { timeout, every: 500 });
    const error = await page.evaluate(() => (document.getElementById('error').hidden ? null
      : document.getElementById('error-text').textContent));
    if (error) throw new Error(`the page failed: ${error}`);
    const shots = await page.evaluate(() => (Module.shots || []).map((s) => {
      let b64 = null;
      if (s.ok) {
        const bytes = Module.FS.readFile(s.path);
        let bin = '';
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        b64 = btoa(bin);
      }
      return { path: s.path, ok: s.ok, b64 };
    }));
    fs.mkdirSync(o.out, { recursive: true });
    const byName = new Map();
    for (const s of shots) {
      const name = path.basename(s.path);
      if (!s.ok) continue;
      fs.writeFileSync(path.join(o.out, name), Buffer.from(s.b64, 'base64'));
      byName.set(name, s.b64);
    }
    console.log(`ran ${o.script} in the browser in ${((Date.now() - t0) / 1000).toFixed(1)} s: ` +
      `${byName.size} of ${wanted.length} shots in ${o.out}`);
    for (const w of wanted) {
      if (!byName.has(path.basename(w))) {
        console.log(`FAIL shot ${w} was not written`);
        failed = true;
      }
    }
    if (page.errors.length) {
      console.log(`FAIL page errors: ${page.errors.join(' | ')}`);
      failed = true;
    }
    if (o.compare) {
      const pairs = [];
      for (const [name, b64] of byName) {
        const desk = path.join(o.compare, name);
        if (fs.existsSync(desk)) pairs.push([name, b64, fs.readFileSync(desk).toString('base64')]);
      }
      for (const d of await differences(browser, pairs)) {
        console.log(`  ${d.name}: mean difference ${d.mean.toFixed(2)} of 255, ${(d.far * 100).toFixed(2)}% of pixels far apart`);
      }
    }
  } catch (e) {
    console.log(`FAIL ${e && e.message ? e.message : e}`);
    failed = true;
  } finally {
    if (served) fs.rmSync(served, { force: true });
    await close();
    await server.close();
  }
  process.exit(failed ? 1 : 0);
}

main();
