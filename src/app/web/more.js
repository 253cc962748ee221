// The second data package: every resource but the splash's and the title's (the build
// splits them: palmora.data is preloaded, palmora-more.data and its index come here),
// and the web fonts only later screens use. Fetched once the first downloads are done, so
// it never slows them; its files go into the program's file system as soon as both it
// and the program are there. Until then the game holds the first tap on the title
// (MoreData.cpp) and asks, through wanted(), for the loading bar.
(function () {
  'use strict';

  var INDEX = 'palmora-more.json';
  var DATA = 'palmora-more.data';
  var LATER_FACES = ['bold 20px "DSEG14 Classic"'];
  var RETRY_MS = [1000, 2000, 4000, 8000];
  // Downloads that arrived whole but not as listed, before the player is asked to reload
  // (the site changed under the page, so its file list no longer matches).
  var MAX_DAMAGED = 3;

  var state = {
    started: false,
    files: null,        // [{path, start, end}] once the index is in
    bytes: null,        // the package once it is in
    got: 0, total: 0,
    module: null,       // the program, once its runtime is up
    done: false,
    doneAt: null,
    waiting: false,     // a tap waits: the loading bar shows
    failures: 0,
    damaged: 0,         // downloads refused by their size or hash
    onDone: [],
    page: null          // the page's verify(name, buffer) and keep(name, buffer, type)
  };

  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var text = document.getElementById('loading-text');

  function showBar() {
    if (!state.waiting || state.done || !loading) return;
    var pct = state.total > 0 ? Math.round(100 * state.got / state.total) : 0;
    loading.hidden = false;
    loading.classList.remove('done');
    loading.classList.add('more');
    bar.style.width = pct + '%';
    loading.setAttribute('aria-valuenow', String(pct));
    text.textContent = state.damaged >= MAX_DAMAGED
      ? 'ゲームのデータが壊れています。ページを再読み込みしてください。 The game data is damaged; reload the page to fetch it again.'
      : state.failures > 0
      ? '接続を待っています… Waiting for the connection…'
      : '読み込み中… Loading… ' + (state.got / 1048576).toFixed(1) + ' / ' + (state.total / 1048576).toFixed(1) + ' MB';
  }

  function hideBar() {
    if (!loading || !loading.classList.contains('more')) return;
    loading.classList.remove('more');
    loading.classList.add('done');
    setTimeout(function () { loading.hidden = true; }, 400);
  }

  // Checked against the site's file list, and kept for offline play, as the page does
  // with its own downloads.
  function checked(name, bytes, type) {
    var page = state.page;
    if (!page) return Promise.resolve(bytes);
    return page.verify(name, bytes.buffer).then(function () {
      return page.keep(name, bytes.buffer, type);
    }, function (e) { e.damaged = true; throw e; }).then(function () { return bytes; });
  }

  function get(url, asJson) {
    // After a damaged copy, past the browser's cache: it would only give the same one again.
    return fetch(url, state.damaged > 0 ? { cache: 'reload' } : {}).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      if (asJson) {
        return response.arrayBuffer().then(function (b) {
          return checked(url, new Uint8Array(b), 'application/json');
        }).then(function (bytes) { return JSON.parse(new TextDecoder().decode(bytes)); });
      }
      state.total = Number(response.headers.get('Content-Length')) || state.total;
      if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      var reader = response.body.getReader();
      var chunks = [];
      state.got = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var out = new Uint8Array(state.got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out;
          }
          chunks.push(r.value);
          state.got += r.value.length;
          showBar();
          return pump();
        });
      }
      return pump();
    });
  }

  function fonts() {
    if (!document.fonts || !document.fonts.load) return Promise.resolve();
    return Promise.all(LATER_FACES.map(function (f) { return document.fonts.load(f, '0123456789 ABC'); }));
  }

  function fetchAll() {
    var index = state.files ? Promise.resolve(null) : get(INDEX, true);
    return index.then(function (ix) {
      if (ix) {
        if (!ix || !Array.isArray(ix.files)) throw new Error(INDEX + ': no file list');
        state.files = ix.files;
        state.total = ix.size || 0;
      }
      return Promise.all([get(DATA, false), fonts()]);
    }).then(function (parts) {
      if (parts[0].length !== state.total) {
        var cut = new Error(DATA + ': ' + parts[0].length + ' bytes, the index says ' + state.total);
        cut.damaged = true;
        throw cut;
      }
      return checked(DATA, parts[0], 'application/octet-stream');
    }).then(function (bytes) {
      state.bytes = bytes;
      install();
    }).catch(function (e) {
      state.failures++;
      if (e && e.damaged) state.damaged++;
      if (state.damaged >= MAX_DAMAGED) {
        console.error('palmora: the second data package is damaged (' + e.message + '); the page must be reloaded');
        showBar();
        return;
      }
      console.warn('palmora: the second data package did not load (' + (e && e.message) + '); trying again');
      showBar();
      setTimeout(fetchAll, RETRY_MS[Math.min(state.failures - 1, RETRY_MS.length - 1)]);
    });
  }

  // Both the bytes and the program are there: the files go where the game looks.
  function install() {
    var M = state.module;
    if (state.done || !M || !state.bytes) return;
    var FS = M.FS;
    state.files.forEach(function (f) {
      var path = '/res/' + f.path;
      var dir = path.substring(0, path.lastIndexOf('/'));
      try { FS.mkdirTree(dir); } catch (e) { /* there already */ }
      FS.writeFile(path, state.bytes.subarray(f.start, f.end), { canOwn: true });
    });
    state.done = true;
    state.doneAt = performance.now();
    state.bytes = null;
    hideBar();
    if (M._palmora_more_arrived) M._palmora_more_arrived();
    state.onDone.splice(0).forEach(function (fn) { fn(); });
  }

  window.palmoraMore = {
    // After the first downloads: the rest, in the background. `page` (optional) checks
    // and keeps a download: { verify(name, buffer), keep(name, buffer, type) }.
    fetch: function (page) {
      if (state.started) return;
      state.started = true;
      state.page = page || null;
      fetchAll();
    },
    // The program's runtime is up (its FS usable).
    attach: function (module) {
      state.module = module;
      module.palmoraMore = window.palmoraMore;
      install();
    },
    // The game holds a tap for it.
    wanted: function () {
      state.waiting = true;
      showBar();
    },
    whenDone: function (fn) {
      if (state.done) fn();
      else state.onDone.push(fn);
    },
    isDone: function () { return state.done; },
    // When the files went in (ms of the page's clock), null before.
    doneAt: function () { return state.done ? state.doneAt : null; }
  };
})();
