// The service worker of the pages: once the suite has been opened from a web
// server, every file of its folder is kept in the browser, so that the pages
// start and the programs run with the network gone, and the suite can be
// installed as an app.
//
// The build writes the list of files and a version, a hash of their
// contents: a new build is a new service worker, which keeps the new files
// in a cache of its own and then removes the old one. The files are
// answered from the cache; a page's address with a query (?args=...) is
// the page's file; the folder's own address is index.html. Anything not in
// the list goes to the network as usual.
'use strict';

const version = '@VERSION@';
const files = [@FILES@
];

// One cache per folder and version: another copy of the suite elsewhere on
// the same server keeps its own.
const scope = new URL(self.registration.scope);
const prefix = 'kymo ' + scope.pathname + ' ';
const name = prefix + version;

self.addEventListener('install', event => {
    event.waitUntil((async () => {
        const cache = await caches.open(name);
        // Past the browser's HTTP cache, which may hold the files of the
        // build before.
        await cache.addAll(files.map(f => new Request(f, { cache: 'reload' })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', event => {
    event.waitUntil((async () => {
        for (const key of await caches.keys())
            if (key.startsWith(prefix) && key !== name)
                await caches.delete(key);
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', event => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== scope.origin)
        return;
    const navigation = request.mode === 'navigate';
    const key = navigation && url.pathname === scope.pathname ? new URL('index.html', scope).href : request;
    // Looked up by the cache's name, which does not make the cache again
    // when a newer service worker has just removed it.
    event.respondWith(caches.match(key, { cacheName: name, ignoreSearch: navigation })
        .then(kept => kept || fetch(request)));
});
