// The window in the browser: a thin view over the window's controller, which runs in the wasm
// module. The page builds the controls from the layout, turns the browser's events into the
// controller's calls, and applies the scenes and effects that come back. It owns what only the
// browser knows: the text being typed, a combo box's open list, the dialogs, the files the user
// picks or receives, and the page's own storage.
//
// This file starts the page; the parts it is made of are in js/, one file for each job.

import createRivlo from "./rivlo-web.mjs";
import { $, OPEN_FOLDER, TEAM_FOLDER, view } from "./js/state.mjs";
import { buildWindow, controlChrome, fitToScreen, measurePageBar, measureTextTwips } from "./js/build.mjs";
import { applyOutputs, invoke } from "./js/controller.mjs";
import { describe } from "./js/effects.mjs";
import { setUpTeamFolder } from "./js/folder.mjs";
import { loadSession, restore, snapshot } from "./js/session.mjs";
import { listen } from "./js/events.mjs";

const WASM_FILE = "rivlo-web.wasm";

let resolveReady;
window.rivloReady = new Promise((resolve) => {
    resolveReady = resolve;
});

start().catch((error) => {
    console.error(error);
    showStatus(`Rivlo non si è avviato: ${describe(error)}. Ricarica la pagina per riprovare.`);
});

async function start() {
    const module = loadModule();
    measurePageBar();
    view.module = await module;
    view.module.measureTextTwips = measureTextTwips;
    view.module.controlChrome = controlChrome;
    ensureFolder(TEAM_FOLDER);
    ensureFolder(OPEN_FOLDER);
    view.layout = view.module.WebWindow.layout();
    buildWindow();
    listen();
    fitToScreen();
    window.addEventListener("resize", fitToScreen);
    const folderReady = setUpTeamFolder();

    view.win = new view.module.WebWindow(TEAM_FOLDER);
    const kept = loadSession();
    applyOutputs(invoke("start", [""]).outputs);
    view.baseline = snapshot();
    if (kept) {
        restore(kept);
    }
    showStatus("");
    document.body.dataset.ready = "1";
    resolveReady();
    // The files for working offline are fetched once the window is ready, not in its way.
    registerServiceWorker();
    await folderReady;
}

// The module, over the code index.html has compiled already (or is compiling); where it has not,
// or that failed, over the code fetched again.
function loadModule() {
    const options = { measureTextTwips, controlChrome };
    let failed;
    const failure = new Promise((resolve, reject) => {
        failed = reject;
    });
    if (window.rivloWasm) {
        options.instantiateWasm = (imports, received) => {
            window.rivloWasm
                .catch(() =>
                    fetch(WASM_FILE, { credentials: "same-origin" })
                        .then((response) => response.arrayBuffer())
                        .then((bytes) => WebAssembly.compile(bytes))
                )
                .then((code) => WebAssembly.instantiate(code, imports))
                .then((instance) => received(instance), failed);
            return {};
        };
    }
    return Promise.race([createRivlo(options), failure]);
}

function ensureFolder(path) {
    try {
        view.module.FS.mkdir(path);
    } catch {
        // there already
    }
}

function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
        return;
    }
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("service worker:", error));
}

function showStatus(text) {
    $("pageStatus").textContent = text;
}
