// Keeps the page, its module, the wasm, the pictures and the icons in a cache of their own, so the
// page opens with no network once it has been visited. Answers come from the network while there
// is one (so a new build is seen at once) and from the cache when there is none. scripts/build-web.sh
// names the cache after the build's files, so each new build comes with a new cache; the caches of
// earlier names are removed.

const CACHE = "rivlo-v1";

const PICTURES = ("A A1 A2 A3 AA AA1 AS B B1 B2 B3 B4 B5 B6 BB BB1 BS C C1 C2 CC CC1 CS D D1 D2 DD DD1 DS " +
    "E E1 E2 EE EE1 ES F F1 F2 F3 FF FF1 FS G G1 GG GG1 GS H H1 HS I1 I2 I3 J1 K1 L1 L2 L3 M1 N1 O1 P1")
    .split(" ")
    .map((name) => `pictures/${name}.bmp`);

const FILES = [
    "./",
    "index.html",
    "rivlo.css",
    "rivlo.mjs",
    "rivlo-web.mjs",
    "rivlo-web.wasm",
    "manifest.webmanifest",
    "icons/rivlo-16.png",
    "icons/rivlo-32.png",
    "icons/rivlo-48.png",
    "icons/rivlo-64.png",
    "icons/rivlo-128.png",
    "icons/rivlo-256.png",
    ...PICTURES,
];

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
            const cache = await caches.open(CACHE);
            try {
                const response = await fetch(request);
                if (response.ok && response.type === "basic") {
                    await cache.put(request, response.clone());
                }
                return response;
            } catch (error) {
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
