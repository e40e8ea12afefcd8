// Keeps the page's files, so that a page once loaded opens without the network too. The
// network comes first, so a new build is taken as soon as it is there; the copy kept is used
// only when the network fails.
const CACHE = 'breko';
const FILES = ['./', 'index.html', 'breko_page.js', 'breko.js', 'breko.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', e => e.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES))));
self.addEventListener('activate', e => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', e => {
  if (e.request.method !== 'GET') return;
  e.respondWith(fetch(e.request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then(c => c.put(e.request, copy));
    }
    return response;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
