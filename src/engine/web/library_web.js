// The browser's side of the web backend (linked with --js-library). The C++ side is in
// WebRunner.cpp, WebGraphics.cpp, WebText.cpp and WebAudioPlayer.cpp.
mergeInto(LibraryManager.library, {
  // --- the store ---------------------------------------------------------------------
  // The writable directory lives in IndexedDB. It is read in before the game starts; a
  // browser that refuses it (private modes) leaves the directory in memory, and the page
  // learns so through Module.storageUnavailable.
  $palmoraStore: {
    dir: null, inFlight: false, pending: false, ok: false, waiting: [], lastError: null,
    // IDBFS's own database layout (one database per mount, store FILE_DATA).
    DB_VERSION: 21, STORE: 'FILE_DATA',
    // A record IDBFS cannot take in (no mode, or a file without contents) would stop the
    // whole read and with it every save. Such a record is read as that one file damaged:
    // what it holds is kept beside it as NAME.corrupt (as the game keeps a damaged file),
    // and the store whose file it was starts fresh.
    repair: function (dir, then) {
      var req;
      try { req = indexedDB.open(dir, palmoraStore.DB_VERSION); } catch (e) { then(); return; }
      req.onupgradeneeded = function (e) {
        var db = e.target.result;
        var st = db.objectStoreNames.contains(palmoraStore.STORE) ? e.target.transaction.objectStore(palmoraStore.STORE)
                                                                    : db.createObjectStore(palmoraStore.STORE);
        if (!st.indexNames.contains('timestamp')) st.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onerror = function (e) { e.preventDefault(); then(); };
      req.onsuccess = function () {
        var db = req.result;
        var finish = function () { try { db.close(); } catch (e) {} then(); };
        var tx;
        try { tx = db.transaction([palmoraStore.STORE], 'readwrite'); } catch (e) { finish(); return; }
        var st = tx.objectStore(palmoraStore.STORE);
        var keys = {}, bad = [];
        var cur = st.openCursor();
        cur.onsuccess = function () {
          var c = cur.result;
          if (c) {
            keys[c.key] = true;
            var v = c.value;
            var mode = v && typeof v.mode === 'number' ? v.mode : null;
            var isDir = mode !== null && (mode & 61440) === 16384;
            var isFile = mode !== null && (mode & 61440) === 32768;
            if (!v || !(v.timestamp instanceof Date) || !(isDir || (isFile && v.contents && v.contents.length !== undefined)))
              bad.push({ key: c.key, value: v });
            c.continue();
            return;
          }
          bad.forEach(function (b) {
            var aside = b.key + '.corrupt';
            for (var n = 1; keys[aside]; ++n) aside = b.key + '.corrupt.' + n;
            keys[aside] = true;
            var v = b.value, bytes;
            if (v && v.contents && v.contents.length !== undefined) bytes = new Uint8Array(v.contents);
            else {
              var text = '';
              try { text = JSON.stringify(v); } catch (e) { text = String(v); }
              bytes = new TextEncoder().encode(text || '');
            }
            st.put({ timestamp: new Date(), mode: 33206, contents: bytes }, aside);
            st.delete(b.key);
            console.info('palmora: a damaged save record ' + b.key + ' kept as ' + aside + '; that store starts fresh');
          });
          Module.storageRepaired = bad.map(function (b) { return String(b.key); });
        };
        tx.oncomplete = finish;
        tx.onerror = function (e) { e.preventDefault(); finish(); };
        tx.onabort = finish;
      };
    },
    // What the page may tell of the store (private windows keep it only for the session).
    probe: function () {
      var info = Module.storageInfo = { persisted: null, quota: null };
      if (!navigator.storage) return;
      if (navigator.storage.persist) {
        // Asked, not awaited: a refusal only means the browser may evict under pressure.
        navigator.storage.persist().then(function (granted) { info.persisted = Module.storagePersisted = granted; },
                                         function () { info.persisted = Module.storagePersisted = false; });
      }
      if (navigator.storage.estimate) {
        navigator.storage.estimate().then(function (e) { info.quota = e && e.quota || 0; }, function () {});
      }
    }
  },

  palmora_web_mount_storage__deps: ['$palmoraStore'],
  palmora_web_mount_storage: function (dirPtr) {
    var dir = UTF8ToString(dirPtr);
    palmoraStore.dir = dir;
    var done = function (ok) {
      palmoraStore.ok = ok;
      Module.storageUnavailable = !ok;
      if (!ok && Module.onStorageUnavailable) Module.onStorageUnavailable();
      _palmora_web_storage_ready(ok ? 1 : 0);
    };
    // The page's flush callbacks: run once every save asked for so far is in the store,
    // with the write's error (null when it landed). Without a store nothing lands: the
    // page checks Module.storageUnavailable before it says anything is kept.
    Module.whenSavesFlushed = function (cb) {
      var st = palmoraStore;
      if (!st.ok || (!st.inFlight && !st.pending)) { setTimeout(function () { cb(st.lastError); }, 0); return; }
      st.waiting.push(cb);
    };
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
    if (typeof indexedDB === 'undefined' || !indexedDB) { done(false); return; }
    palmoraStore.probe();
    var mount = function () {
      try {
        FS.mount(IDBFS, {}, dir);
      } catch (e) { done(false); return; }
      var settled = false;
      // A store that never answers must not keep the game from starting.
      var timer = setTimeout(function () {
        if (settled) return;
        settled = true;
        console.error('palmora: the browser store does not answer; playing without it');
        done(false);
      }, 10000);
      FS.syncfs(true, function (err) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (err) console.error('palmora: the browser store cannot be read:', err);
        done(!err);
      });
    };
    var repaired = false;
    var afterRepair = function () { if (!repaired) { repaired = true; mount(); } };
    setTimeout(afterRepair, 5000);  // a store too slow to look through is read as it is
    palmoraStore.repair(dir, afterRepair);
  },

  // After every save point: one write-out in flight, at most one more asked for.
  palmora_web_flush_storage__deps: ['$palmoraStore'],
  palmora_web_flush_storage: function () {
    var st = palmoraStore;
    if (!st.ok) return;
    // A tab that does not own the saves never writes the store (another tab does).
    if (Module.savesOwned === false) return;
    if (st.inFlight) { st.pending = true; return; }
    var answer = function (err) {
      var w = st.waiting; st.waiting = [];
      w.forEach(function (cb) { try { cb(err); } catch (e) { console.error(e); } });
    };
    var run = function () {
      st.pending = false;
      // Checked before every write, the queued one too: a tab whose lock was taken while a
      // write was in flight must not put its older files over the new owner's.
      if (Module.savesOwned === false) {
        answer(st.lastError = new Error('the saves belong to another tab'));
        return;
      }
      st.inFlight = true;
      FS.syncfs(false, function (err) {
        st.inFlight = false;
        if (err) console.error('palmora: the browser store cannot be written:', err);
        st.lastError = err || null;
        Module.storageFlushes = (Module.storageFlushes || 0) + 1;
        if (st.pending) { run(); return; }
        answer(st.lastError);
      });
    };
    run();
  },

  // --- the page ----------------------------------------------------------------------
  palmora_web_watch_page: function () {
    // The game runs only while nothing holds it: the page hidden, or what the page asks for
    // through Module.holdGame(reason, on) (the phone turned sideways, the drawing context
    // lost). The first hold runs the background step, which saves.
    var holds = {}, held = false;
    var update = function () {
      var h = Object.keys(holds).some(function (k) { return holds[k]; });
      if (h === held) return;
      held = h;
      _palmora_web_page_hidden(h ? 1 : 0);
    };
    var set = function (h) { holds.hidden = h; update(); };
    Module.holdGame = function (reason, on) { holds[reason] = !!on; update(); };
    Module.gameHeld = function () { return held; };
    document.addEventListener('visibilitychange', function () { set(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { set(true); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) set(false); });
    // Long presses, drags and double taps over the game belong to the game.
    var canvas = document.getElementById('game');
    if (canvas) {
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      canvas.addEventListener('dblclick', function (e) { e.preventDefault(); });
      canvas.addEventListener('dragstart', function (e) { e.preventDefault(); });
    }
  },

  palmora_web_fail: function (msgPtr) {
    var msg = UTF8ToString(msgPtr);
    console.error('palmora: ' + msg);
    if (Module.onFatal) Module.onFatal(msg);
  },

  palmora_web_frame_done: function () {
    if (Module.onFrame) Module.onFrame();
  },

  palmora_web_vibrate: function (ms) {
    if (!navigator.vibrate) return 0;
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
  },

  palmora_web_open_tab: function (urlPtr) {
    var url = UTF8ToString(urlPtr);
    Module.openedLinks = (Module.openedLinks || []).concat([url]);
    var w = null;
    try { w = window.open(url, '_blank'); } catch (e) { w = null; }
    if (w) {
      try { w.opener = null; } catch (e) {}
      return 1;
    }
    // A popup blocker took it (the game opened it after the tap's event had passed): the
    // page offers the link to tap instead.
    if (Module.onBlockedLink) { Module.onBlockedLink(url); return 1; }
    return 0;
  },

  // The GPU's own name where the browser gives it (Chromium, WebKit); the masked one else.
  palmora_web_renderer_name__deps: ['malloc'],
  palmora_web_renderer_name: function () {
    var name = null;
    try {
      var gl = GLctx;
      var ext = gl.getExtension('WEBGL_debug_renderer_info');
      name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    } catch (e) { name = null; }
    if (!name) return 0;
    name = String(name);
    var n = lengthBytesUTF8(name) + 1;
    var ptr = _malloc(n);
    stringToUTF8(name, ptr, n);
    return ptr;
  },

  palmora_web_query__deps: ['malloc'],
  palmora_web_query: function (namePtr) {
    var v = null;
    try { v = new URLSearchParams(location.search).get(UTF8ToString(namePtr)); } catch (e) { v = null; }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var ptr = _malloc(n);
    stringToUTF8(v, ptr, n);
    return ptr;
  },

  // --- labels ------------------------------------------------------------------------
  $palmoraText: { canvas: null, ctx: null },

  palmora_web_draw_text__deps: ['$palmoraText', 'malloc'],
  palmora_web_draw_text: function (textPtr, fontPtr, sizePx, bold, hAlign, lineHeightPx, maxWidthPx, out) {
    var text = UTF8ToString(textPtr);
    var font = (bold ? 'bold ' : '') + sizePx.toFixed(2) + 'px ' + UTF8ToString(fontPtr);
    var T = palmoraText;
    if (!T.canvas) {
      // A canvas in the document, marked Japanese, so that the fallback faces the browser
      // picks for kanji are Japanese ones (not Chinese forms of the same characters).
      T.canvas = document.createElement('canvas');
      T.canvas.lang = 'ja';
      T.canvas.setAttribute('aria-hidden', 'true');
      T.canvas.style.display = 'none';
      document.body.appendChild(T.canvas);
      T.ctx = T.canvas.getContext('2d', { willReadFrequently: true });
      if ('lang' in T.ctx) T.ctx.lang = 'ja';
    }
    var ctx = T.ctx;
    ctx.font = font;
    var isSpace = function (c) { return c === ' ' || c === '\t' || c === '\u3000'; };
    var isCjk = function (c) {
      var p = c.codePointAt(0);
      return (p >= 0x2E80 && p <= 0x9FFF) || (p >= 0xF900 && p <= 0xFAFF) || (p >= 0xFF00 && p <= 0xFFEF);
    };
    var noBreakBefore = '、。，．・：；？！ー）」』】〕〉》｝…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ!),.:;?';
    var width = function (s) { return ctx.measureText(s.replace(/\t/g, ' ')).width; };

    // Lines: '\n', then, with a maximum width, the last break that fits.
    var lines = [];
    var paragraphs = text.split('\n');
    for (var p = 0; p < paragraphs.length; ++p) {
      var chars = Array.from(paragraphs[p]);
      if (maxWidthPx <= 0 || chars.length === 0) { lines.push(chars.join('')); continue; }
      var ls = 0;
      while (ls < chars.length) {
        var lastBreak = ls, k = ls, w = 0;
        for (; k < chars.length; ++k) {
          if (k > ls && (isSpace(chars[k - 1]) ||
                         ((isCjk(chars[k - 1]) || isCjk(chars[k])) && noBreakBefore.indexOf(chars[k]) < 0)))
            lastBreak = k;
          w = width(chars.slice(ls, k + 1).join(''));
          if (w > maxWidthPx && k > ls) break;
        }
        if (k >= chars.length) { lines.push(chars.slice(ls).join('')); break; }
        var cut = lastBreak > ls ? lastBreak : k;
        var end = cut;
        while (end > ls && isSpace(chars[end - 1])) --end;
        lines.push(chars.slice(ls, end).join(''));
        ls = cut;
        while (ls < chars.length && isSpace(chars[ls])) ++ls;
      }
    }
    if (lines.length === 0) lines.push('');

    var m = ctx.measureText('Mg\u3042');
    var ascent = Math.ceil(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : sizePx * 0.88);
    var descent = Math.ceil(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : sizePx * 0.24);
    var fontHeight = ascent + descent;
    var lineBox = lineHeightPx > 0 ? Math.max(1, Math.round(lineHeightPx)) : fontHeight;
    var widths = lines.map(function (l) { return Math.ceil(width(l)); });
    var maxW = Math.max.apply(null, widths);
    var h = lineBox * lines.length;
    HEAP32[out >> 2] = maxW;
    HEAP32[(out >> 2) + 1] = h;
    if (maxW <= 0 || h <= 0) return 0;
    var scale = 1;
    if (maxW > 4096 || h > 4096) {
      scale = 4096 / (Math.max(maxW, h) + 2);
      maxW = Math.ceil(maxW * scale);
      h = Math.ceil(h * scale);
      HEAP32[out >> 2] = maxW;
      HEAP32[(out >> 2) + 1] = h;
    }
    T.canvas.width = maxW;
    T.canvas.height = h;
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.clearRect(0, 0, maxW / scale, h / scale);
    ctx.font = font;
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    for (var l = 0; l < lines.length; ++l) {
      var x = hAlign === 1 ? (maxW / scale - widths[l]) / 2 : hAlign === 2 ? maxW / scale - widths[l] : 0;
      var baseline = l * lineBox + Math.floor((lineBox - fontHeight) / 2) + ascent;
      ctx.fillText(lines[l].replace(/\t/g, ' '), x, baseline);
    }
    var img = ctx.getImageData(0, 0, maxW, h).data;
    var ptr = _malloc(img.length);
    HEAPU8.set(img, ptr);
    // The glyphs are white; only alpha counts (edges blended onto transparent darken).
    for (var i = ptr; i < ptr + img.length; i += 4) { HEAPU8[i] = 255; HEAPU8[i + 1] = 255; HEAPU8[i + 2] = 255; }
    return ptr;
  },

  // --- sound ---------------------------------------------------------------------------
  $palmoraAudio: {
    ctx: null, master: null, clips: {}, loops: {}, plays: {}, finished: [], suspended: false,
    clip: function (path) {
      var A = palmoraAudio;
      var c = A.clips[path];
      if (c) return c;
      c = A.clips[path] = { buffer: null, failed: false, waiting: [] };
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
      if (!bytes) {
        c.failed = true;
        console.info('palmora: no sound file ' + path);
        return c;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      var ok = function (buffer) {
        c.buffer = buffer;
        var w = c.waiting; c.waiting = [];
        w.forEach(function (f) { f(); });
      };
      var bad = function (e) {
        c.failed = true;
        console.info('palmora: sound ' + path + ' cannot be decoded', e);
        var w = c.waiting; c.waiting = [];
        w.forEach(function (f) { f(); });
      };
      try {
        var pr = A.ctx.decodeAudioData(copy, ok, bad);
        if (pr && pr.catch) pr.catch(function () {});
      } catch (e) { bad(e); }
      return c;
    },
    // Starts the source of a play at its offset (seconds into the clip).
    startSource: function (id) {
      var A = palmoraAudio;
      var p = A.plays[id];
      if (!p || p.paused || p.source) return;
      var c = A.clips[p.path];
      if (!c || !c.buffer) return;
      var src = A.ctx.createBufferSource();
      src.buffer = c.buffer;
      var lp = A.loops[p.path];
      if (p.loop) {
        src.loop = true;
        if (lp && lp.end > lp.start && lp.end <= c.buffer.duration + 0.001) {
          src.loopStart = lp.start;
          src.loopEnd = Math.min(lp.end, c.buffer.duration);
        }
      }
      src.connect(p.gain);
      src.onended = function () {
        try { src.disconnect(); } catch (e) {}
        if (A.plays[id] !== p || p.source !== src) return;  // stopped or paused by us
        p.source = null;
        delete A.plays[id];
        try { p.gain.disconnect(); } catch (e) {}
        A.finished.push(id);
      };
      var offset = p.offset;
      if (p.loop && offset >= c.buffer.duration) offset = src.loopStart || 0;
      p.startedAt = A.ctx.currentTime - offset;
      p.source = src;
      src.start(0, Math.max(0, offset));
    },
    position: function (p) {
      var A = palmoraAudio;
      var c = A.clips[p.path];
      var t = A.ctx.currentTime - p.startedAt;
      if (!c || !c.buffer) return p.offset;
      if (p.loop) {
        var s = p.source ? p.source.loopStart : 0, e = p.source && p.source.loopEnd > 0 ? p.source.loopEnd : c.buffer.duration;
        if (t > e && e > s) t = s + ((t - s) % (e - s));
      }
      return t;
    }
  },

  palmora_web_audio_open__deps: ['$palmoraAudio'],
  palmora_web_audio_open: function () {
    var A = palmoraAudio;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    try { A.ctx = new Ctx(); } catch (e) { return 0; }
    A.master = A.ctx.createGain();
    A.master.connect(A.ctx.destination);
    // Browsers start sound only after a gesture: the first touch, click or key.
    var unlock = function () {
      if (!A.ctx) return;
      if (!A.suspended && A.ctx.state !== 'running') A.ctx.resume();
      if (A.ctx.state === 'running') {
        ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown'].forEach(function (t) {
          window.removeEventListener(t, unlock, true);
        });
      }
    };
    ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown'].forEach(function (t) {
      window.addEventListener(t, unlock, true);
    });
    Module.audioContext = A.ctx;
    Module.webAudio = A;  // what plays, for the page's tests
    return 1;
  },

  palmora_web_audio_load__deps: ['$palmoraAudio'],
  palmora_web_audio_load: function (pathPtr) { palmoraAudio.clip(UTF8ToString(pathPtr)); },

  palmora_web_audio_unload__deps: ['$palmoraAudio'],
  palmora_web_audio_unload: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    if (path === '') palmoraAudio.clips = {};
    else delete palmoraAudio.clips[path];
  },

  palmora_web_audio_duration__deps: ['$palmoraAudio'],
  palmora_web_audio_duration: function (pathPtr) {
    var c = palmoraAudio.clips[UTF8ToString(pathPtr)];
    return c && c.buffer ? c.buffer.duration : -1;
  },

  palmora_web_audio_loop_points__deps: ['$palmoraAudio'],
  palmora_web_audio_loop_points: function (pathPtr, start, end) {
    palmoraAudio.loops[UTF8ToString(pathPtr)] = { start: start, end: end };
  },

  palmora_web_audio_play__deps: ['$palmoraAudio'],
  palmora_web_audio_play: function (id, pathPtr, loop, volume) {
    var A = palmoraAudio;
    var path = UTF8ToString(pathPtr);
    var gain = A.ctx.createGain();
    gain.gain.value = volume;
    gain.connect(A.master);
    var p = A.plays[id] = { path: path, loop: !!loop, gain: gain, paused: false, offset: 0, startedAt: 0, source: null };
    var c = A.clip(path);
    var drop = function () {
      delete A.plays[id];
      try { gain.disconnect(); } catch (e) {}
      A.finished.push(-id);
    };
    if (c.failed) { drop(); return; }
    if (c.buffer) { A.startSource(id); return; }
    c.waiting.push(function () {
      if (A.plays[id] !== p) return;
      if (c.failed) { drop(); return; }
      A.startSource(id);
    });
  },

  palmora_web_audio_volume__deps: ['$palmoraAudio'],
  palmora_web_audio_volume: function (id, volume) {
    var p = palmoraAudio.plays[id];
    if (p) p.gain.gain.value = volume;
  },

  palmora_web_audio_pause__deps: ['$palmoraAudio'],
  palmora_web_audio_pause: function (id) {
    var A = palmoraAudio;
    var p = A.plays[id];
    if (!p || p.paused) return;
    p.paused = true;
    if (p.source) {
      p.offset = A.position(p);
      var s = p.source;
      p.source = null;
      try { s.stop(); } catch (e) {}
    }
  },

  palmora_web_audio_resume__deps: ['$palmoraAudio'],
  palmora_web_audio_resume: function (id) {
    var A = palmoraAudio;
    var p = A.plays[id];
    if (!p || !p.paused) return;
    p.paused = false;
    A.startSource(id);
  },

  palmora_web_audio_stop__deps: ['$palmoraAudio'],
  palmora_web_audio_stop: function (id) {
    var A = palmoraAudio;
    var p = A.plays[id];
    if (!p) return;
    delete A.plays[id];
    if (p.source) { var s = p.source; p.source = null; try { s.stop(); } catch (e) {} }
    try { p.gain.disconnect(); } catch (e) {}
  },

  palmora_web_audio_suspend__deps: ['$palmoraAudio'],
  palmora_web_audio_suspend: function (suspended) {
    var A = palmoraAudio;
    A.suspended = !!suspended;
    if (!A.ctx) return;
    if (suspended) A.ctx.suspend();
    else A.ctx.resume();
  },

  palmora_web_audio_take_finished__deps: ['$palmoraAudio'],
  palmora_web_audio_take_finished: function (ids, capacity) {
    var A = palmoraAudio;
    var n = Math.min(capacity, A.finished.length);
    for (var i = 0; i < n; ++i) HEAP32[(ids >> 2) + i] = A.finished[i];
    A.finished.splice(0, n);
    return n;
  },

  palmora_web_audio_close__deps: ['$palmoraAudio'],
  palmora_web_audio_close: function () {
    var A = palmoraAudio;
    if (A.ctx) { try { A.ctx.close(); } catch (e) {} }
    A.ctx = null;
    A.plays = {};
    A.clips = {};
  }
});
