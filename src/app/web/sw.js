// Offline play: every file of the site is cached at the first visit, and later visits are
// served from the cache. The cache's name changes with the files (the build fills it in),
// so a new build is fetched whole once and the old cache is dropped. Every file is checked
// against the site's file list (files.json: size and hash) before it is kept, so a cut or
// mixed-up download is never served again; what the page already fetched and checked is in
// the cache before this worker installs, and is not fetched a second time.
const CACHE = 'palmora-@CACHE_VERSION@';
const FILES = [
  './',
  @FILES@
];

let listed = null;  // files.json's entries by site path ("palmora.data")

function loadList(cache) {
  if (listed) return Promise.resolve(listed);
  return fetch('./files.json', { cache: 'no-cache' })
    .then((r) => (r.ok ? r.json() : Promise.reject(new Error(`files.json: ${r.status}`))))
    .then((list) => {
      if (list.cache !== CACHE) throw new Error(`files.json is of another build (${list.cache})`);
      listed = list.files || {};
      return cache.put('./files.json', new Response(JSON.stringify(list), { headers: { 'Content-Type': 'application/json' } }))
        .then(() => listed);
    });
}

function sitePath(url) {
  const scope = new URL('./', self.location.href).href;
  return url.startsWith(scope) ? url.slice(scope.length) : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The response when it is the listed file, else a rejection naming what is wrong.
function checked(path, response) {
  const want = listed && listed[path];
  if (!want || !response.ok) return Promise.resolve(response);
  return response.clone().arrayBuffer().then((body) => {
    if (body.byteLength !== want.size) throw new Error(`${path}: ${body.byteLength} of ${want.size} bytes`);
    if (!want.sha256 || !self.crypto || !crypto.subtle) return response;
    return crypto.subtle.digest('SHA-256', body).then((d) => {
      if (hex(d) !== want.sha256) throw new Error(`${path}: not the listed contents`);
      return response;
    });
  });
}

function fillCache(cache) {
  return Promise.all(FILES.map((f) => {
    const url = new URL(f, self.location.href).href;
    return cache.match(url).then((hit) => {
      if (hit) return checked(sitePath(url), hit).catch(() => fetchInto(cache, url));
      return fetchInto(cache, url);
    });
  }));
}

function fetchInto(cache, url) {
  return fetch(url, { cache: 'no-cache' })
    .then((r) => checked(sitePath(url), r))
    .then((r) => {
      if (!r.ok) throw new Error(`${url}: ${r.status}`);
      return cache.put(url, r);
    });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => loadList(cache).then(() => fillCache(cache)))
    .then(() => self.skipWaiting())
    .catch((e) => {
      // Nothing half-checked is kept: the next visit tries again.
      return caches.delete(CACHE).then(() => { throw e; });
    }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('palmora-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) =>
        hit || fetch(request).then((response) => {
          const path = sitePath(request.url.split('?')[0]);
          // Kept only when it checks out against the list; served either way (the page
          // checks it too and says what is wrong).
          if (response.ok && path !== null && path !== 'files.json' && !path.startsWith('screenshots/')) {
            const copy = response.clone();
            loadList(cache).then(() => checked(path, copy)).then((r) => cache.put(request, r)).catch(() => {});
          }
          return response;
        }))));
});
