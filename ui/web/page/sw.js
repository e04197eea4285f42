// Keeps the page, its module, the wasm, the pictures and the icons in a cache of their own, so the
// page opens with no network once it has been visited. scripts/build-web.sh names the cache after
// the build's files and writes that name in here, so a new build is a new worker: the browser, which
// looks for a new worker at every visit, installs it beside the page being used, and it fills a new
// cache and removes the caches of earlier names. A built page is answered from its cache first, as
// its files change only with the worker; so the visit after the one that found a new build opens
// the new build. Served from its sources, the page is answered from the network while there is
// one (so an edit is seen at once) and from the cache when there is none.

const CACHE = "rivlo-v1";

// The files a first visit keeps: scripts/build-web.sh writes in every file it puts into the built
// page (this worker aside: the browser keeps it itself). Served from its sources, the page has
// neither its module nor its pictures beside it, so only its address is listed; whatever else it
// fetches is kept as it comes.
const FILES = ["./"];

// Only the built page lists more than its address.
const CACHE_FIRST = FILES.length > 1;

self.addEventListener("install", (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(CACHE);
            // One missing file does not keep the others out of the cache.
            await Promise.all(
                FILES.map((file) =>
                    cache.add(new Request(file, { cache: "reload" })).catch((error) => console.warn(file, error))
                )
            );
            await self.skipWaiting();
        })()
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys()) {
                if (name.startsWith("rivlo-") && name !== CACHE) {
                    await caches.delete(name);
                }
            }
            await self.clients.claim();
        })()
    );
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(CACHE_FIRST ? fromCacheFirst(event) : fromNetworkFirst(event));
});

// The file as kept: under its own address, which is quick to find; else under it without its query,
// which has the cache look through every file; else, for the page itself, its index.html.
async function kept(request) {
    const cache = await caches.open(CACHE);
    return (await cache.match(request)) || (await cache.match(request, { ignoreSearch: true })) ||
        (request.mode === "navigate" ? await cache.match("index.html") : undefined);
}

// A file the cache does not have yet (a first visit before the worker has kept everything) comes
// from the network and is kept as it comes.
async function fromCacheFirst(event) {
    return (await kept(event.request)) || fetchAndKeep(event);
}

async function fromNetworkFirst(event) {
    try {
        return await fetchAndKeep(event);
    } catch (error) {
        const answer = await kept(event.request);
        if (answer) {
            return answer;
        }
        throw error;
    }
}

async function fetchAndKeep(event) {
    const response = await fetch(event.request);
    if (response.ok && response.type === "basic") {
        // Kept while the page already uses the answer, not before it gets it.
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
    }
    return response;
}
