// The page around the game: the loading screen while the program and its data come in
// (each checked against the site's file list), a readable message when something cannot
// load, the game's box (height fixed, the width between the layout's narrowest and widest),
// the rotate screen on a phone held sideways, one tab at a time keeping the saves, the lost
// drawing context, the saves as a file, the home-screen offer, the storage notices, the
// offline cache, and the test hook window.palmora.
(function () {
  'use strict';

  // The visible widths the layout supports, over its fixed height of 1024 points.
  var NARROWEST = 576 / 1024, WIDEST = 768 / 1024;
  var LOCK = 'palmora-saves';
  var canvas = document.getElementById('game');
  var stage = document.getElementById('stage');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var loadingText = document.getElementById('loading-text');
  var started = false;
  var failed = false;
  var fileList = null;  // files.json: the cache's name and each file's size and hash

  var palmora = window.palmora = {
    titleShownAt: null,
    frames: 0,
    storagePersistent: null,
    savesOwned: null,
    messages: [],  // every message shown, for the tests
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

  // --- messages: one at a time at the top, with buttons --------------------------------
  var messageBox = document.getElementById('message');
  var messageKey = null;
  // actions: [{ label, run }]; sticky messages stay until replaced or closed.
  function showMessage(key, text, actions, sticky) {
    messageKey = key;
    palmora.messages.push({ key: key, text: text });
    document.getElementById('message-text').textContent = text;
    var row = document.getElementById('message-actions');
    row.textContent = '';
    (actions || []).forEach(function (a) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = a.label;
      b.addEventListener('click', function () { a.run(); });
      row.appendChild(b);
    });
    messageBox.dataset.key = key;
    messageBox.hidden = false;
    clearTimeout(showMessage.timer);
    if (!sticky) showMessage.timer = setTimeout(function () { hideMessage(key); }, 8000);
  }
  function hideMessage(key) {
    if (key && messageKey !== key) return;
    messageBox.hidden = true;
    messageKey = null;
  }
  document.getElementById('message-close').addEventListener('click', function () { hideMessage(); });

  // --- holding the game: what the page needs it paused for -------------------------------
  // The first hold runs the game's background step (it saves); the last one let go resumes.
  // Holds take effect once the title is up: the splash plays out under them.
  var holds = {};
  function hold(reason, on) {
    holds[reason] = !!on;
    if (palmora.titleShownAt !== null && window.Module && Module.holdGame) Module.holdGame(reason, on);
  }
  function applyHolds() {
    Object.keys(holds).forEach(function (r) { if (holds[r]) Module.holdGame(r, true); });
  }

  // --- the game's box ----------------------------------------------------------------------
  // The largest box inside the safe areas whose aspect is in the layout's range: a tall
  // phone shows the narrowest layout full width, a 9:16 one fills the screen, wider ones
  // the whole layout with bands beside it.
  function phoneSideways() {
    var touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
    return touch && window.innerWidth > window.innerHeight && window.innerHeight < 600;
  }
  function layout() {
    var w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    var aspect = Math.max(NARROWEST, Math.min(WIDEST, w / h));
    var cw = Math.min(w, h * aspect), ch = Math.min(h, cw / aspect);
    cw = Math.floor(cw);
    ch = Math.floor(ch);
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    // The band below the game holds the save tools when it is tall enough.
    var below = (h - ch) / 2;
    document.body.classList.toggle('band-below', below >= 40);
    document.documentElement.style.setProperty('--band', Math.max(0, Math.floor(below)) + 'px');
    var sideways = phoneSideways();
    document.getElementById('rotate').hidden = !sideways;
    if (sideways !== !!holds.rotated) hold('rotated', sideways);
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', function () { setTimeout(layout, 50); });
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  layout();

  // No page gestures over the game: pinch zoom (iOS ignores user-scalable), double-tap
  // zoom and pull-to-refresh. The page's own buttons keep their taps.
  ['gesturestart', 'gesturechange'].forEach(function (t) {
    document.addEventListener(t, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // --- the drawing context -----------------------------------------------------------------
  // A phone takes the GPU away under memory pressure: the game is saved at once and waits;
  // when the context comes back the page starts afresh from those saves.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    palmora.contextLost = true;
    hold('context', true);
    var saved = function (err) {
      if (err) {
        showMessage('context', '画面の描画が止まりました。' + WRITE_FAILED + '\nDrawing stopped. ' + WRITE_FAILED_EN +
                    ' (' + (err.message || err) + ')', [], true);
        return;
      }
      if (!window.Module || Module.storageUnavailable || palmora.savesOwned === false) {
        // Nothing was written: the restart after the loss begins from the saves as they were.
        showMessage('context', '画面の描画が止まりました。このタブでは記録が保存されないため、描画が戻ると前の記録から再開します。\n' +
                    'Drawing stopped. This tab does not keep progress: when drawing comes back the game restarts ' +
                    'from the saves as they were.', [], true);
        return;
      }
      palmora.contextLostSaved = true;
      showMessage('context', '画面の描画が止まりました。ここまでの記録は保存しました。描画が戻ると続きから再開します。\n' +
                  'Drawing stopped; your progress is saved. The game resumes when drawing comes back.', [], true);
    };
    if (window.Module && Module.whenSavesFlushed) Module.whenSavesFlushed(saved);
    else saved(null);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    showMessage('context', '再開しています… Resuming…', [], true);
    var go = function () { location.reload(); };
    if (window.Module && Module.whenSavesFlushed) Module.whenSavesFlushed(go);
    else go();
  });

  function progress(fraction, text) {
    var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = pct + '%';
    loading.setAttribute('aria-valuenow', String(pct));
    if (text) loadingText.textContent = text;
  }

  // --- downloads, checked against the file list --------------------------------------------
  function loadFileList() {
    return fetch('files.json', { cache: 'no-cache' })
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (list) { fileList = list && list.files ? list : null; }, function () { fileList = null; });
  }

  function hex(buffer) {
    return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }

  // Refuses a download whose size or hash is not the listed one (cut short, or mixed with
  // another build); the hash is checked where the browser can compute one.
  function verify(name, buffer) {
    var want = fileList && fileList.files[name];
    if (!want) return Promise.resolve(buffer);
    if (buffer.byteLength !== want.size) {
      return Promise.reject(new Error(name + ': ' + buffer.byteLength + ' / ' + want.size + ' bytes'));
    }
    if (!want.sha256 || !window.crypto || !crypto.subtle) return Promise.resolve(buffer);
    return crypto.subtle.digest('SHA-256', buffer).then(function (d) {
      if (hex(d) !== want.sha256) throw new Error(name + ': its contents are not those of this version');
      return buffer;
    });
  }

  // A checked download goes straight into the offline cache, so the service worker does
  // not fetch it a second time.
  function keepOffline(name, buffer, type) {
    if (!fileList || !fileList.cache || !window.caches || navigator.serviceWorker && navigator.serviceWorker.controller) {
      return Promise.resolve();
    }
    var url = new URL(name, location.href).href;
    return caches.open(fileList.cache)
      .then(function (c) {
        return c.put(url, new Response(buffer.slice(0), { headers: { 'Content-Type': type, 'Content-Length': String(buffer.byteLength) } }));
      })
      .catch(function (e) { console.info('palmora: not kept for offline play: ' + name, e); });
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
      .catch(function (e) { console.info('palmora: a web font did not load', e); });
  }

  // --- one tab keeps the saves -------------------------------------------------------------
  // The tab holding the lock owns the saves. Another one shows the game paused and says so;
  // taking over asks the owner to save and let go (it then stops saving and says so), and
  // the new owner starts afresh from those saves.
  var channel = window.BroadcastChannel ? new BroadcastChannel(LOCK) : null;
  var NOT_OWNED = '別のタブで PALMORA を遊んでいます。このタブでは記録を保存しません。\n' +
                  'PALMORA is open in another tab; this tab does not save.';
  var HANDED_OVER = '別のタブに引き継ぎました。このタブでは記録を保存しません。\n' +
                    'Play moved to another tab; this tab no longer saves.';
  var NOT_A_SAVE_FILE = 'PALMORA の保存データのファイルではありません。\nThis is not a PALMORA save file.';
  var MAX_IMPORT_BYTES = 32 * 1048576;
  var WRITE_FAILED = 'ブラウザが記録の書き込みを断りました (空き容量が足りないか、保存が止められています)。';
  var WRITE_FAILED_EN = 'The browser refused to store your progress (no space left, or storage is blocked).';

  function claimSaves() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(function (release) { claimSaves.release = release; });
      }).catch(function () {
        // Taken from us (another tab took over without an answer from this one).
        if (palmora.savesOwned) stopSaving(HANDED_OVER);
      });
    });
  }

  function setOwned(owned, why) {
    palmora.savesOwned = owned;
    if (!window.Module) return;
    Module.savesOwned = owned;
    if (Module._palmora_set_saves_owned) {
      var n = Module.lengthBytesUTF8(why || '') + 1;
      var p = Module._malloc(n);
      Module.stringToUTF8(why || '', p, n);
      Module._palmora_set_saves_owned(owned ? 1 : 0, p);
      Module._free(p);
    }
  }

  var notOwnedText = NOT_OWNED;
  function stopSaving(text) {
    setOwned(false, text);
    hold('tabs', true);
    document.body.classList.add('not-owner');
    notOwnedText = text;
    showNotOwned();
  }
  // Also the answer to the save tools in such a tab: its files are older than the owner's.
  function showNotOwned() {
    showMessage('tabs', notOwnedText, [{ label: 'このタブで遊ぶ Play here', run: takeOver }], true);
  }

  // The owner, asked to let go: saves, waits for the store, lets go, answers.
  function handOver() {
    if (!palmora.savesOwned) return;
    hold('tabs', true);
    var done = function (err) {
      if (err) {
        // The saves are not all in the store: this tab keeps them (and the lock) and plays on.
        hold('tabs', false);
        showMessage('tabs', '別のタブに引き継げませんでした。' + WRITE_FAILED + '\nCould not hand play over. ' +
                    WRITE_FAILED_EN + ' (' + (err.message || err) + ')', [], true);
        if (channel) channel.postMessage({ type: 'refused' });
        return;
      }
      stopSaving(HANDED_OVER);
      if (claimSaves.release) claimSaves.release();
      if (channel) channel.postMessage({ type: 'released' });
    };
    if (window.Module && Module.whenSavesFlushed) Module.whenSavesFlushed(done);
    else done(null);
  }

  function takeOver() {
    showMessage('tabs', '引き継いでいます… Taking over…', [], true);
    var reload = function () { location.reload(); };
    var answered = false;
    if (channel) {
      channel.onmessage = function (e) {
        if (e.data && e.data.type === 'released' && !answered) { answered = true; reload(); }
        else if (e.data && e.data.type === 'refused' && !answered) {
          // The owner could not save: taking its lock now would lose its latest progress.
          answered = true;
          channel.onmessage = onChannel;
          showMessage('tabs', 'もう一方のタブが記録を保存できなかったため、引き継ぎませんでした。\n' +
                      'The other tab could not save its progress, so play stays there.',
                      [{ label: 'このタブで遊ぶ Play here', run: takeOver }], true);
        } else onChannel(e);
      };
      channel.postMessage({ type: 'handover' });
    }
    // An owner that does not answer (a frozen tab) loses the lock without saving again.
    setTimeout(function () {
      if (answered) return;
      answered = true;
      if (!navigator.locks) { reload(); return; }
      navigator.locks.request(LOCK, { steal: true }, function () { reload(); });
    }, 4000);
  }

  function onChannel(e) {
    if (e.data && e.data.type === 'handover') handOver();
  }
  if (channel) channel.onmessage = onChannel;

  // --- the saves as a file -------------------------------------------------------------------
  function saveFileName() {
    var d = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return 'palmora-saves-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '.palmora';
  }

  function exportSaves() {
    if (!window.Module || !Module._palmora_export_saves) return;
    // This tab's files are the ones it read when it opened: the owner's are newer.
    if (palmora.savesOwned === false) { showNotOwned(); return; }
    // Once the game is up, what is in memory is saved first (as at any save point).
    var text = Module.UTF8ToString(Module._palmora_export_saves(palmora.titleShownAt !== null ? 1 : 0));
    var blob = new Blob([text], { type: 'application/octet-stream' });
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = saveFileName();
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    palmora.exported = text;
    showMessage('export', '保存データを書き出しました (' + a.download + ')。\nSaves written to ' + a.download + '.');
  }

  function refuseImport(error) {
    showMessage('import', '保存データを読み込めませんでした。今の記録はそのままです。\n' + error);
    return Promise.resolve(false);
  }

  function importBytes(bytes) {
    if (!window.Module || !Module._palmora_import_saves) return Promise.resolve(false);
    if (palmora.savesOwned === false) {
      showNotOwned();
      return Promise.resolve(false);
    }
    if (Module.storageUnavailable) {
      showMessage('import', 'このブラウザでは記録を保存できないため、保存データを読み込めません。\n' +
                  'Saves cannot be loaded here: this browser does not keep them.');
      return Promise.resolve(false);
    }
    // Far beyond any save file; a larger one is not read into the game's memory at all.
    if (bytes.length > MAX_IMPORT_BYTES) return refuseImport(NOT_A_SAVE_FILE);
    var error;
    hold('import', true);
    try {
      var p = Module._malloc(bytes.length + 1);
      if (!p) return refuseImport('保存データのファイルが大きすぎて読み込めません。\nThe save file is too large to read.');
      try {
        Module.HEAPU8.set(bytes, p);
        error = Module.UTF8ToString(Module._palmora_import_saves(p, bytes.length));
      } finally {
        Module._free(p);
      }
      if (error) return refuseImport(error);
    } finally {
      if (error !== '') hold('import', false);
    }
    showMessage('import', '保存データを読み込みました。再開します… Saves loaded; restarting…', [], true);
    return new Promise(function (resolve) {
      Module.whenSavesFlushed(function (err) {
        if (err) {
          // The files replaced in memory are not in the store: this tab no longer saves,
          // and a reload goes on from what the browser kept.
          hold('import', false);
          showMessage('import', '読み込んだ保存データをブラウザに書き込めませんでした。' + WRITE_FAILED +
                      '再読み込みすると、ブラウザに残っている記録で再開します。\n' + WRITE_FAILED_EN +
                      ' Reload to go on from the saves the browser kept. (' + (err.message || err) + ')',
                      [{ label: '再読み込み Reload', run: function () { location.reload(); } }], true);
          resolve(false);
          return;
        }
        resolve(true);
        location.reload();
      });
    });
  }
  palmora.importSaves = function (text) { return importBytes(new TextEncoder().encode(text)); };

  document.getElementById('save-export').addEventListener('click', exportSaves);
  var picker = document.getElementById('save-file');
  document.getElementById('save-import').addEventListener('click', function () { picker.value = ''; picker.click(); });
  picker.addEventListener('change', function () {
    var f = picker.files && picker.files[0];
    if (!f) return;
    if (f.size > MAX_IMPORT_BYTES) { refuseImport(NOT_A_SAVE_FILE); return; }
    f.arrayBuffer().then(function (b) { return importBytes(new Uint8Array(b)); });
  });
  document.getElementById('tools-toggle').addEventListener('click', function () {
    document.body.classList.toggle('tools-open');
  });

  // --- what the browser keeps ----------------------------------------------------------------
  function showStorageNotice() {
    showMessage('storage', 'このブラウザでは記録が保存されません。\nProgress will not be kept in this browser.');
  }

  // A private window keeps the store only until it closes; it cannot be asked, but its
  // quota is far below a normal profile's, and it refuses to make the store lasting.
  function checkPrivateWindow() {
    var info = Module.storageInfo;
    if (!info || info.quota === null) return;
    var tiny = info.quota > 0 && info.quota < 200 * 1048576;
    palmora.privateWindow = tiny;
    if (tiny) {
      showMessage('private', 'プライベートウィンドウでは、ウィンドウを閉じると記録が消えます。' +
                  '残すには「保存データを書き出す」をお使いください。\n' +
                  'This looks like a private window: saves end when it closes. Use “保存データを書き出す” to keep them.');
    }
  }

  // --- the home screen: offered once, after the first visit ----------------------------------
  var installPrompt = null;
  window.addEventListener('beforeinstallprompt', function (e) { e.preventDefault(); installPrompt = e; });
  function standalone() {
    return navigator.standalone === true || (window.matchMedia &&
      (matchMedia('(display-mode: standalone)').matches || matchMedia('(display-mode: fullscreen)').matches));
  }
  function offerHomeScreen() {
    var visits = 0;
    try {
      visits = Number(localStorage.getItem('palmora.visits') || 0) + 1;
      localStorage.setItem('palmora.visits', String(visits));
      if (visits < 2 || localStorage.getItem('palmora.homeOffered') || standalone()) return;
    } catch (e) { return; }
    var ios = /iPhone|iPad|iPod/.test(navigator.userAgent) || (/Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1);
    var offered = function () { try { localStorage.setItem('palmora.homeOffered', '1'); } catch (e) {} };
    if (installPrompt) {
      offered();
      showMessage('home', 'PALMORA をホーム画面に追加すると、すぐに遊べて記録も消えにくくなります。\n' +
                  'Add PALMORA to your home screen: it opens at once and keeps its saves.',
                  [{ label: 'ホーム画面に追加 Add', run: function () { hideMessage('home'); installPrompt.prompt(); } }]);
    } else if (ios) {
      offered();
      showMessage('home', 'ホーム画面に追加するには、共有ボタン (□↑) から「ホーム画面に追加」を選んでください。' +
                  'Safari は7日間開かれないサイトの記録を消すことがありますが、ホーム画面の PALMORA は消されません。\n' +
                  'To add PALMORA to the home screen, tap Share (□↑), then “Add to Home Screen”.', [], true);
    }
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
      applyHolds();
      if (Module.storageUnavailable) showStorageNotice();
      else if (palmora.savesOwned !== false) {
        checkPrivateWindow();
        if (!palmora.privateWindow) offerHomeScreen();
      }
    }
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !(location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                              location.hostname === 'localhost')) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.info('palmora: no offline cache', e); });
  }

  function start() {
    var sizes = { data: [0, 0], wasm: [0, 0] };
    var report = function () {
      var got = sizes.data[0] + sizes.wasm[0], total = sizes.data[1] + sizes.wasm[1];
      progress(total > 0 ? 0.95 * got / total : 0, '読み込み中… Loading… ' + (got / 1048576).toFixed(1) + ' MB');
    };
    var listed = loadFileList();
    var data = listed.then(function () {
      return download('palmora.data', function (g, t) { sizes.data = [g, t]; report(); });
    }).catch(function (e) {
      throw new Error('ゲームのデータ (palmora.data) を読み込めません。\nThe game data (palmora.data) could not be loaded.\n' + e.message);
    }).then(function (b) {
      return verify('palmora.data', b).catch(function (e) {
        throw new Error('ゲームのデータ (palmora.data) が壊れています (途中で切れているか、別の版のものです)。' +
                        '再読み込みしてください。\nThe game data (palmora.data) is damaged or incomplete; reload to fetch it again.\n' + e.message);
      });
    });
    var wasm = listed.then(function () {
      return download('palmora.wasm', function (g, t) { sizes.wasm = [g, t]; report(); });
    }).catch(function (e) {
      throw new Error('ゲームのプログラム (palmora.wasm) を読み込めません。\nThe game program (palmora.wasm) could not be loaded.\n' + e.message);
    }).then(function (b) {
      return verify('palmora.wasm', b).catch(function (e) {
        throw new Error('ゲームのプログラム (palmora.wasm) が壊れています。再読み込みしてください。\n' +
                        'The game program (palmora.wasm) is damaged or incomplete; reload to fetch it again.\n' + e.message);
      });
    });
    Promise.all([data, wasm, loadFonts(), claimSaves()]).then(function (parts) {
      progress(0.97, '起動中… Starting…');
      var owned = parts[3];
      // The rest of the data comes now; the offline cache is filled once it is in too, so
      // the worker's own fetches never share the link with the first visit's downloads.
      more().fetch({ verify: verify, keep: keepOffline });
      Promise.all([keepOffline('palmora.data', parts[0], 'application/octet-stream'),
                   keepOffline('palmora.wasm', parts[1], 'application/wasm')])
        .then(function () { more().whenDone(registerServiceWorker); });
      window.Module = {
        canvas: canvas,
        wasmBinary: parts[1],
        getPreloadedPackage: function () { return parts[0]; },
        // The engine's log is information, not a warning.
        print: function (t) { console.log(t); },
        printErr: function (t) { console.info(t); },
        onFrame: onFrame,
        onFatal: function (msg) { showError(msg); },
        onBlockedLink: offerLink,
        onAbort: function (what) { showError('ゲームが停止しました。\nThe game stopped: ' + what); },
        onRuntimeInitialized: function () {
          started = true;
          setOwned(owned, owned ? '' : NOT_OWNED);
          if (!owned) stopSaving(NOT_OWNED);
          more().attach(Module);
        }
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
  start();
})();
