// A private X display and sound server for the browsers that need them: Firefox draws
// no WebGL headless, and neither Firefox nor WebKit lets an AudioContext run without a
// sound server. Both are the test's own children, gone when it ends.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Each helper runs in a process group of its own (a driver's browser with it), ended with
// the test however the test ends: a signal, an exception or process.exit.
const live = new Set();
const dirs = new Set();
function endGroup(child, sig) {
  try { process.kill(-child.pid, sig); } catch { /* gone */ }
}
process.on('exit', () => {
  for (const c of live) endGroup(c, 'SIGKILL');
  for (const d of dirs) fs.rmSync(d, { recursive: true, force: true });
});
for (const [sig, n] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
  process.once(sig, () => process.exit(128 + n));
}

// A private temporary folder, removed by remove() or when the test ends.
export function ownDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  dirs.add(dir);
  return { dir, remove: () => { dirs.delete(dir); fs.rmSync(dir, { recursive: true, force: true }); } };
}

export function spawnOwned(exe, args, options) {
  const child = spawn(exe, args, { ...options, detached: true });
  live.add(child);
  child.once('exit', () => live.delete(child));
  child.once('error', () => live.delete(child));
  return child;
}

export function stopper(child) {
  return () => new Promise((resolve) => {
    if (!live.has(child)) { resolve(); return; }
    const t = setTimeout(() => endGroup(child, 'SIGKILL'), 3000);
    child.once('exit', () => { clearTimeout(t); endGroup(child, 'SIGKILL'); resolve(); });
    endGroup(child, 'SIGTERM');
  });
}

export function which(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch { /* next */ }
  }
  return null;
}

// Keeps the last lines a child wrote, for the message when it fails.
function tail(stream) {
  let text = '';
  stream.on('data', (d) => { text = (text + d).slice(-2000); });
  return () => text.trim().split('\n').slice(-4).join(' | ');
}

// Xvfb on the first free display number (it picks one and writes it to fd 3).
export async function startXvfb() {
  const exe = which('Xvfb');
  if (!exe) throw new Error('Xvfb not found (Debian package xvfb: scripts/install-deps.sh)');
  const child = spawnOwned(exe, ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const log = tail(child.stderr);
  const display = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb gave no display in 20 s: ${log()}`)), 20000);
    child.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) { clearTimeout(timer); resolve(`:${out.trim()}`); }
    });
    child.once('exit', (code, sig) => { clearTimeout(timer); reject(new Error(`Xvfb ended (${code ?? sig}): ${log()}`)); });
    child.once('error', (e) => { clearTimeout(timer); reject(e); });
  });
  return { display, stop: stopper(child) };
}

// PulseAudio with one null sink, reached through its own XDG_RUNTIME_DIR. Anonymous
// clients: a browser run as root or with another HOME has no cookie of it.
export async function startPulse() {
  const exe = which('pulseaudio');
  if (!exe) throw new Error('pulseaudio not found (Debian package pulseaudio: scripts/install-deps.sh)');
  const { dir, remove } = ownDir('palmora-pulse-');
  fs.chmodSync(dir, 0o700);
  const env = { ...process.env, XDG_RUNTIME_DIR: dir, HOME: dir, XDG_CONFIG_HOME: path.join(dir, 'config') };
  delete env.PULSE_SERVER;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const child = spawnOwned(exe, ['-n', '--daemonize=no', '--system=no', '--exit-idle-time=-1', '--use-pid-file=no',
    '--disable-shm=yes', '--log-target=stderr', '--log-level=error',
    '-L', 'module-native-protocol-unix auth-anonymous=1', '-L', 'module-null-sink sink_name=palmora_test'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const log = tail(child.stderr);
  let ended = null;
  child.once('exit', (code, sig) => { ended = code ?? sig; });
  child.once('error', (e) => { ended = e.message; });
  const socket = path.join(dir, 'pulse', 'native');
  const end = Date.now() + 20000;
  while (!fs.existsSync(socket)) {
    if (ended !== null) {
      remove();
      throw new Error(`pulseaudio ended (${ended}): ${log()}`);
    }
    if (Date.now() > end) {
      await stopper(child)();
      remove();
      throw new Error(`pulseaudio made no socket in 20 s: ${log()}`);
    }
    await sleep(50);
  }
  const stop = stopper(child);
  return {
    env: { XDG_RUNTIME_DIR: dir, PULSE_SERVER: `unix:${socket}` },
    stop: async () => { await stop(); remove(); },
  };
}
