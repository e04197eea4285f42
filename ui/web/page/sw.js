// Keeps the page, its module, the wasm, the pictures and the icons in a cache of their own, so the
// page opens with no network once it has been visited. Answers come from the network while there
// is one (so a new build is seen at once) and from the cache when there is none. scripts/build-web.sh
// names the cache after the build's files, so each new build comes with a new cache; the caches of
// earlier names are removed.

const CACHE = "rivlo-v1";

// The files a first visit keeps: scripts/build-web.sh writes in every file it puts into the built
// page (this worker aside: the browser keeps it itself). Served from its sources, the page has
// neither its module nor its pictures beside it, so only its address is listed; whatever else it
// fetches is kept as it comes.
const FILES = ["./"];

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
    event.respondWith(
        (async () => {
            try {
                const response = await fetch(request);
                if (response.ok && response.type === "basic") {
                    // Kept while the page already uses the answer, not before it gets it.
                    const copy = response.clone();
                    event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
                }
                return response;
            } catch (error) {
                const cache = await caches.open(CACHE);
                const kept = (await cache.match(request, { ignoreSearch: true })) ||
                    (request.mode === "navigate" ? await cache.match("index.html") : undefined);
                if (kept) {
                    return kept;
                }
                throw error;
            }
        })()
    );
});
