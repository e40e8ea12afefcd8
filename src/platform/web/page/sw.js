// Keeps the page's files, so that a page once loaded opens without the network too.
//
// The page (index.html) comes from the network first, asked of the server every time (not of
// the browser's HTTP cache, which would keep an old copy for as long as the server's dates
// allow), so an update is taken at the next load. The files it names carry its version in
// their address (?v=...): one page loads one version's script and WebAssembly, never a mix,
// and those never change, so they come from the copy kept here first.
const VERSION = '@BREKO_WEB_VERSION@';
const CACHE = 'breko-' + VERSION;
const VERSIONED = ['breko_page.js', 'breko.js', 'breko.wasm'].map(f => f + '?v=' + VERSION);
const FILES = ['./', 'manifest.webmanifest', 'icon.svg', ...VERSIONED];

self.addEventListener('install', e => e.waitUntil((async () => {
  const cache = await caches.open(CACHE);
  await cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })));
  // The address without its final slash is outside this worker's reach: the server's redirect
  // to the folder, kept in the browser's HTTP cache, leads an offline start to it.
  await fetch(self.registration.scope.replace(/\/$/, ''), { redirect: 'manual', cache: 'reload' })
    .catch(() => {});
  await self.skipWaiting();
})()));

self.addEventListener('activate', e => e.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith('breko') && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
})()));

async function keep(request, response) {
  if (response.ok) {
    const copy = response.clone();
    const cache = await caches.open(CACHE);
    await cache.put(request, copy);
  }
  return response;
}

self.addEventListener('fetch', e => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  if (url.searchParams.has('v')) {
    e.respondWith(caches.match(e.request).then(r => r || fetch(e.request).then(n => keep(e.request, n))));
    return;
  }
  const page = e.request.mode === 'navigate';
  e.respondWith(fetch(url.href, { cache: 'no-cache', credentials: 'same-origin' })
    .then(n => keep(page ? './' : e.request, n))
    .catch(async () => (await caches.match(page ? './' : e.request, { ignoreSearch: true })) ||
                       Response.error()));
});
