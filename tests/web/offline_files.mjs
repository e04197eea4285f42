// The built page's service worker run under node as a browser runs it when it installs: the files
// it asks its cache to keep must be the page's address and every file of the built folder (the
// worker aside, which the browser keeps itself): every picture, every icon, the module and every
// file of the page's sources; and no file the folder does not have, which would only fail to load.
// The cache it keeps them in is named after the build, not the sources' placeholder. Once
// installed, it answers the page's files from that cache without asking the network, keeps a file
// it did not have as it comes from the network, and on activating removes the caches of other
// builds, so that the visit after a new build's worker is installed opens the new build.
//
// Usage: node offline_files.mjs PAGE_DIR SOURCE_PAGE_DIR VERSION

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import vm from "node:vm";

const [pageDir, sourceDir, version] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
    if (!ok) {
        failures.push(what);
    }
}

// Every file under `folder`, as a path relative to it with "/" between folders, sorted.
function filesUnder(folder, under = "") {
    return readdirSync(join(folder, under), { withFileTypes: true })
        .flatMap((entry) => {
            const path = under === "" ? entry.name : `${under}/${entry.name}`;
            return entry.isDirectory() ? filesUnder(folder, path) : entry.isFile() ? [path] : [];
        })
        .sort();
}

// What a worker's global scope offers the script: its own location, the cache storage and
// requests, with every cache.add noted instead of fetched.
const origin = "http://127.0.0.1:8642";
const scope = new URL("/rivlo/", origin);
const listeners = new Map();
const opened = [];
const added = [];
const stored = new Map();
const fetched = [];
const deleted = [];
let cacheNames = [];
const worker = {
    location: new URL("sw.js", scope),
    addEventListener: (type, listener) => listeners.set(type, listener),
    skipWaiting: async () => undefined,
    clients: { claim: async () => undefined },
    caches: {
        open: async (name) => {
            opened.push(name);
            return {
                add: async (request) => {
                    added.push(request.url);
                    stored.set(request.url, `kept ${request.url}`);
                },
                match: async (request) => stored.get(typeof request === "string" ? new URL(request, scope).href : request.url),
                put: async (request, response) => {
                    stored.set(request.url, response);
                },
            };
        },
        keys: async () => cacheNames,
        delete: async (name) => deleted.push(name),
    },
    fetch: async (request) => {
        fetched.push(request.url);
        return { ok: true, type: "basic", clone: () => `fetched ${request.url}` };
    },
    Request: class {
        constructor(url, init) {
            this.url = new URL(url, worker.location).href;
            this.cache = init?.cache;
        }
    },
    URL,
    console,
};
worker.self = worker;
vm.runInNewContext(readFileSync(join(pageDir, "sw.js"), "utf8"), worker, { filename: "sw.js" });

const install = listeners.get("install");
check(typeof install === "function", "the worker listens for no install event");
if (install) {
    let installing = Promise.resolve();
    install({ waitUntil: (promise) => (installing = promise) });
    await installing;
}

check(
    opened.length > 0 && opened.every((name) => new RegExp(`^rivlo-${version.replaceAll(".", "\\.")}-[0-9a-f]{12}$`).test(name)),
    `the worker opens the caches ${JSON.stringify(opened)}, not one named rivlo-${version}-<the build's hash>`
);

const kept = added.map((url) => (url.startsWith(scope.href) ? url.slice(scope.href.length) : url));
const built = filesUnder(pageDir).filter((file) => file !== "sw.js");
const expected = ["", ...built];
const missing = expected.filter((file) => !kept.includes(file));
const extra = kept.filter((file) => !expected.includes(file));
const twice = kept.filter((file, i) => kept.indexOf(file) !== i);
check(missing.length === 0, `the worker keeps none of ${JSON.stringify(missing.map((file) => file || "./"))}`);
check(extra.length === 0, `the worker keeps ${JSON.stringify(extra)}, which the built page does not have`);
check(twice.length === 0, `the worker keeps ${JSON.stringify(twice)} more than once`);
check(added.length > 0 && added.every((url) => url.startsWith(scope.href)), "the worker keeps files outside the page");

// A built page's files come from its cache; one it has not kept comes from the network and is kept.
async function answer(url, mode = "cors") {
    const fetch = listeners.get("fetch");
    let answered;
    const waited = [];
    fetch({
        request: { url, method: "GET", mode },
        respondWith: (promise) => (answered = promise),
        waitUntil: (promise) => waited.push(promise),
    });
    const response = await answered;
    await Promise.all(waited);
    return response;
}
const wasm = new URL("rivlo-web.wasm", scope).href;
check((await answer(wasm)) === `kept ${wasm}` && (await answer(scope.href, "navigate")) === `kept ${scope.href}`,
    "the worker does not answer the module and the page from its cache");
check(fetched.length === 0, `the worker asks the network for ${JSON.stringify(fetched)}, which it keeps`);
const later = new URL("later.txt", scope).href;
await answer(later);
check(fetched.includes(later) && stored.get(later) === `fetched ${later}`, "the worker does not fetch and keep a file it did not keep");

// Activated, it removes the caches of other builds and keeps its own.
cacheNames = [...new Set(opened), `rivlo-${version}-000000000000`, "other"];
let activating = Promise.resolve();
listeners.get("activate")({ waitUntil: (promise) => (activating = promise) });
await activating;
check(JSON.stringify(deleted) === JSON.stringify([`rivlo-${version}-000000000000`]),
    `activated, the worker removes the caches ${JSON.stringify(deleted)}, not only the earlier build's`);

// The folder is the built page: its pictures and icons are there, and every file of its sources.
check(built.some((file) => /^pictures\/[^/]+\.bmp$/.test(file)), `${pageDir} has no pictures`);
check(built.some((file) => /^icons\/[^/]+\.png$/.test(file)), `${pageDir} has no icons`);
check(built.includes("rivlo-web.wasm") && built.includes("rivlo-web.mjs"), `${pageDir} has no module`);
// The modules of js/ are in the built rivlo.mjs, made one file with it.
for (const file of filesUnder(sourceDir)) {
    const bundled = /^js\/[^/]+\.mjs$/.test(file);
    check(file === "sw.js" || bundled || built.includes(file), `${pageDir} has no ${file} of the page's sources`);
}

if (failures.length > 0) {
    console.error(failures.join("\n"));
    process.exit(1);
}
console.log(`the service worker keeps the page and its ${built.length} files`);
