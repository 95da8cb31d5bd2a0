// The offline cache: the page's files, kept per build, served from the cache first so that the
// game starts again without network. A new build has a new cache name and drops the old one.
var CACHE = 'zandor-@ZANDOR_SITE_VERSION@';
var FILES = ['./', 'index.html', 'zandor.js', 'zandor.wasm', 'zandor.data', 'manifest.webmanifest'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('zandor-') === 0 && n !== CACHE; })
                           .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(hit) {
      return hit || fetch(request);
    });
  }));
});
