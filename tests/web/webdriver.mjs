// A W3C WebDriver client just big enough for the browser test, with pages that answer
// the part of puppeteer's Page the test uses (goto, reload, evaluate, the touchscreen and
// mouse, an element's screenshot), so the same flow drives either.
import net from 'node:net';
import { spawnOwned, stopper } from './display.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

class WebDriverError extends Error {}

async function call(base, method, path, body) {
  if (method === 'POST' && body === undefined) body = {};
  let res;
  try {
    res = await fetch(base + path, {
      method, headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
  } catch (e) {
    throw new WebDriverError(`WebDriver ${method} ${path}: ${e.cause ? e.cause.message : e.message}`);
  }
  const text = await res.text();
  let json;
  try { json = JSON.parse(text); } catch { json = { value: text }; }
  if (!res.ok) {
    const v = json.value || {};
    throw new WebDriverError(`WebDriver ${method} ${path}: ${v.error || res.status} ${String(v.message || '').slice(0, 300)}`);
  }
  return json.value;
}

// The driver on a free port, in a process group with the browser it starts.
export async function startDriver(exe, env = process.env) {
  const port = await freePort();
  const child = spawnOwned(exe, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log = (log + d).slice(-2000); });
  let ended = null;
  child.once('exit', (code, sig) => { ended = code ?? sig; });
  child.once('error', (e) => { ended = e.message; });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + 20000;
  for (;;) {
    if (ended !== null) throw new Error(`${exe} ended (${ended}): ${log.trim().slice(-300)}`);
    try {
      const st = await call(base, 'GET', '/status');
      if (st && st.ready !== false) break;
    } catch { /* not listening yet */ }
    if (Date.now() > end) {
      await stopper(child)();
      throw new Error(`${exe} did not answer in 20 s`);
    }
    await sleep(100);
  }
  return { base, stop: stopper(child) };
}

// One session: the browser it opened, and its windows as pages.
export class Session {
  static async open(base, capabilities) {
    const v = await call(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    const s = new Session(base, v.sessionId);
    await s.cmd('POST', '/timeouts', { script: 600000, pageLoad: 120000, implicit: 0 });
    s.current = await s.cmd('GET', '/window');
    s.first = s.current;
    return s;
  }

  constructor(base, id) {
    this.base = base;
    this.id = id;
    this.current = null;
    this.first = null;
    this.firstTaken = false;
  }

  cmd(method, path, body) { return call(this.base, method, `/session/${this.id}${path}`, body); }

  async use(handle) {
    if (this.current === handle) return;
    await this.cmd('POST', '/window', { handle });
    this.current = handle;
  }

  // The session's first window, then a new tab for each further page.
  async newPage(profile = null) {
    let handle;
    if (!this.firstTaken) {
      this.firstTaken = true;
      handle = this.first;
    } else {
      handle = (await this.cmd('POST', '/window/new', { type: 'tab' })).handle;
    }
    const page = new Page(this, handle);
    if (profile) await page.setViewport(profile);
    return page;
  }

  close() { return this.cmd('DELETE', '').catch(() => {}); }
}

const ERRORS_HOOK = `
  if (!window.__palmoraTestErrors) {
    window.__palmoraTestErrors = [];
    window.addEventListener('error', (e) => window.__palmoraTestErrors.push(String(e.message || e.type)));
    window.addEventListener('unhandledrejection', (e) =>
      window.__palmoraTestErrors.push(String(e.reason && e.reason.message || e.reason)));
  }`;

export class Page {
  constructor(session, handle) {
    this.session = session;
    this.handle = handle;
    this.pointer = 'touch';
    this.logs = [];
    const self = this;
    // Each source keeps its pressed state between action calls until it is lifted.
    const holder = (type, id) => ({
      async down(x, y) {
        await self.act([{ type: 'pointer', id, parameters: { pointerType: type }, actions: [
          { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
          { type: 'pointerDown', button: 0 }] }]);
        return { end: () => self.act([{ type: 'pointer', id, parameters: { pointerType: type },
          actions: [{ type: 'pointerUp', button: 0 }] }]) };
      },
    });
    const finger = holder('touch', 'finger');
    const mouse = holder('mouse', 'mouse');
    let at = { x: 0, y: 0 };
    let pressed = null;
    this.touchscreen = { touchStart: (x, y) => finger.down(x, y) };
    this.mouse = {
      move: async (x, y) => { at = { x, y }; },
      down: async () => { pressed = await mouse.down(at.x, at.y); },
      up: async () => { if (pressed) await pressed.end(); pressed = null; },
    };
  }

  async cmd(method, path, body) {
    await this.session.use(this.handle);
    return this.session.cmd(method, path, body);
  }

  act(actions) { return this.cmd('POST', '/actions', { actions }); }

  // The window sized so that its viewport is the profile's (the browser's own bars vary).
  async setViewport({ width, height }) {
    let rect = { width, height };
    for (let i = 0; i < 3; ++i) {
      await this.cmd('POST', '/window/rect', rect);
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      const now = await this.cmd('GET', '/window/rect');
      rect = { width: now.width + width - inner[0], height: now.height + height - inner[1] };
    }
  }

  async goto(url) {
    await this.cmd('POST', '/url', { url });
    await this.hookErrors();
  }

  async reload() {
    await this.cmd('POST', '/refresh');
    await this.hookErrors();
  }

  // Errors after the page's scripts began (WebDriver has no event for those before).
  async hookErrors() {
    await this.cmd('POST', '/execute/sync', { script: ERRORS_HOOK, args: [] }).catch(() => {});
  }

  async pageErrors() {
    return (await this.evaluate(() => window.__palmoraTestErrors || [])) || [];
  }

  // fn runs in the page with the JSON arguments; a promise it gives is awaited.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn.toString()}).apply(null, args))
        .then((v) => done({ ok: v === undefined ? null : v }),
              (e) => done({ err: String(e && e.message || e) }));`;
    const r = await this.cmd('POST', '/execute/async', { script, args });
    if (r && r.err !== undefined) throw new Error(`in the page: ${r.err}`);
    return r ? r.ok : null;
  }

  async $(selector) {
    const el = await this.cmd('POST', '/element', { using: 'css selector', value: selector });
    const id = el[ELEMENT];
    return { screenshot: async () => this.cmd('GET', `/element/${id}/screenshot`) };
  }

  async close() {
    await this.cmd('DELETE', '/window').catch(() => {});
    if (this.session.current === this.handle) this.session.current = null;
    const left = await this.session.cmd('GET', '/window/handles').catch(() => []);
    if (left.length) await this.session.use(left[0]);
  }
}
