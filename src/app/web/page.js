// The page around the game: the loading screen while the program and its data come in,
// a readable message when something cannot load, the game's area kept at the design's
// 3:4 inside the safe areas, the storage notice, the offline cache, and the test hook
// window.palmora.
(function () {
  'use strict';

  var DESIGN_ASPECT = 768 / 1024;
  var canvas = document.getElementById('game');
  var stage = document.getElementById('stage');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var loadingText = document.getElementById('loading-text');
  var started = false;
  var failed = false;

  var palmora = window.palmora = {
    titleShownAt: null,
    frames: 0,
    storagePersistent: null,
    state: function () {
      if (!window.Module || !Module._palmora_state) return { scene: 'loading' };
      return JSON.parse(Module.UTF8ToString(Module._palmora_state()));
    }
  };

  function showError(text) {
    if (failed) return;
    failed = true;
    loading.hidden = true;
    document.getElementById('error-text').textContent = text;
    document.getElementById('error').hidden = false;
  }
  document.getElementById('error-retry').addEventListener('click', function () { location.reload(); });

  window.addEventListener('error', function (e) {
    if (!started) showError('読み込み中にエラーが起きました。\nSomething failed while loading: ' + (e.message || e.type));
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (!started) showError('読み込み中にエラーが起きました。\nSomething failed while loading: ' + (e.reason && e.reason.message || e.reason));
  });

  // The game's area: the largest 3:4 box inside the safe areas.
  function layout() {
    var w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    var cw = Math.min(w, h * DESIGN_ASPECT), ch = cw / DESIGN_ASPECT;
    canvas.style.width = Math.floor(cw) + 'px';
    canvas.style.height = Math.floor(ch) + 'px';
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', function () { setTimeout(layout, 50); });
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  layout();

  // No page gestures over the game: pinch zoom (iOS ignores user-scalable), double-tap
  // zoom and pull-to-refresh.
  ['gesturestart', 'gesturechange'].forEach(function (t) {
    document.addEventListener(t, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // A phone may take the GPU away from a page in the background; the saves are out by
  // then, so a fresh start is the safe way back.
  canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextrestored', function () { location.reload(); });

  function progress(fraction, text) {
    var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = pct + '%';
    loading.setAttribute('aria-valuenow', String(pct));
    if (text) loadingText.textContent = text;
  }

  // Downloads with progress; answers the body as an ArrayBuffer.
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { onBytes(b.byteLength, b.byteLength); return b; });
      }
      var reader = response.body.getReader();
      var chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var out = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(r.value);
          got += r.value.length;
          onBytes(got, total);
          return pump();
        });
      }
      return pump();
    });
  }

  function loadFonts() {
    if (!document.fonts || !document.fonts.load) return Promise.resolve();
    // The faces of the splash and the title; more.js loads the others.
    var faces = ['bold 20px "DSEG7 Classic"', 'bold 20px "DejaVu Sans Condensed"'];
    return Promise.all(faces.map(function (f) { return document.fonts.load(f, '0123456789 ABC'); }))
      .catch(function (e) { console.warn('palmora: a web font did not load', e); });
  }

  function showStorageNotice() {
    var notice = document.getElementById('notice');
    notice.hidden = false;
    var hide = function () { notice.hidden = true; };
    setTimeout(hide, 7000);
    notice.addEventListener('click', hide);
  }

  // A link the browser would not open by itself (no tap behind it): one to tap.
  function offerLink(url) {
    var box = document.getElementById('link');
    var a = document.getElementById('link-open');
    a.href = url;
    box.hidden = false;
    var hide = function () { box.hidden = true; };
    a.onclick = function () { setTimeout(hide, 0); };
    document.getElementById('link-close').onclick = hide;
  }

  function onFrame() {
    palmora.frames++;
    if (palmora.frames === 1) {
      loading.classList.add('done');
      setTimeout(function () { loading.hidden = true; }, 400);
    }
    if (palmora.titleShownAt === null && Module._palmora_scene &&
        Module.UTF8ToString(Module._palmora_scene()) === 'title') {
      palmora.titleShownAt = performance.now();
      if (Module.storageUnavailable) showStorageNotice();
    }
  }

  function start() {
    var sizes = { data: [0, 0], wasm: [0, 0] };
    var report = function () {
      var got = sizes.data[0] + sizes.wasm[0], total = sizes.data[1] + sizes.wasm[1];
      progress(total > 0 ? 0.95 * got / total : 0, '読み込み中… Loading… ' + (got / 1048576).toFixed(1) + ' MB');
    };
    var data = download('palmora.data', function (g, t) { sizes.data = [g, t]; report(); })
      .catch(function (e) {
        throw new Error('ゲームのデータ (palmora.data) を読み込めません。\nThe game data (palmora.data) could not be loaded.\n' + e.message);
      });
    var wasm = download('palmora.wasm', function (g, t) { sizes.wasm = [g, t]; report(); })
      .catch(function (e) {
        throw new Error('ゲームのプログラム (palmora.wasm) を読み込めません。\nThe game program (palmora.wasm) could not be loaded.\n' + e.message);
      });
    Promise.all([data, wasm, loadFonts()]).then(function (parts) {
      progress(0.97, '起動中… Starting…');
      more().fetch();
      window.Module = {
        canvas: canvas,
        wasmBinary: parts[1],
        getPreloadedPackage: function () { return parts[0]; },
        print: function (t) { console.log(t); },
        printErr: function (t) { console.warn(t); },
        onFrame: onFrame,
        onFatal: function (msg) { showError(msg); },
        onBlockedLink: offerLink,
        onAbort: function (what) { showError('ゲームが停止しました。\nThe game stopped: ' + what); },
        onRuntimeInitialized: function () { started = true; more().attach(Module); }
      };
      var script = document.createElement('script');
      script.src = 'palmora.js';
      script.onerror = function () {
        showError('ゲームのプログラム (palmora.js) を読み込めません。\nThe game program (palmora.js) could not be loaded.');
      };
      document.body.appendChild(script);
    }).catch(function (e) { showError(e.message); });
  }

  // The second data package (more.js). Without it no screen past the title could open.
  function more() {
    if (window.palmoraMore) return window.palmoraMore;
    var missing = function () {
      showError('ゲームのプログラム (more.js) を読み込めません。\nThe game program (more.js) could not be loaded.');
    };
    return { fetch: missing, attach: missing, whenDone: function () {} };
  }

  // The offline cache fetches every file again: only once the page has its own, so the
  // first visit's downloads do not share the link with it.
  function registerServiceWorker() {
    if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                         location.hostname === 'localhost')) {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('palmora: no offline cache', e); });
    }
  }
  more().whenDone(registerServiceWorker);
  start();
})();
