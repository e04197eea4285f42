// Saved files: a download, or the team folder the user picked.

import { $, TEAM_FOLDER, view } from "./state.mjs";
import { fitToScreen } from "./build.mjs";
import { refocus } from "./scene.mjs";
import { describe, showPageMessage } from "./effects.mjs";
import { snapshot } from "./session.mjs";

const FOLDER_DB = "rivlo";
const FOLDER_STORE = "handles";
const FOLDER_KEY = "teamFolder";

export function deliverWrittenFiles(opened) {
    let written = [];
    try {
        written = view.win.writtenFiles();
    } catch (error) {
        console.error("writtenFiles", error);
    }
    if (written.length > 0 || opened) {
        view.baseline = snapshot();
    }
    if (view.replaying) {
        return;
    }
    for (const { name } of written) {
        let bytes;
        try {
            bytes = view.module.FS.readFile(`${TEAM_FOLDER}/${name}`);
        } catch (error) {
            showPageMessage(`Il file "${name}" salvato non si trova più: ${describe(error)}.`);
            continue;
        }
        if (view.teamFolder) {
            saveIntoFolder(name, bytes.slice());
        } else {
            download(name, bytes);
        }
    }
}

function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Writes the file into the picked folder as the desktop saves it: the earlier file kept beside it
// as ".bak", each written whole (a writable stream replaces the file only when closed), then read
// back and compared. On any failure the file is downloaded instead, and a message says why.
async function saveIntoFolder(name, bytes) {
    const folder = view.teamFolder;
    try {
        if (!(await mayWrite(folder, true))) {
            throw Object.assign(new Error("permesso negato"), { name: "NotAllowedError" });
        }
        let earlier = null;
        try {
            const existing = await folder.getFileHandle(name);
            earlier = new Uint8Array(await (await existing.getFile()).arrayBuffer());
        } catch (error) {
            if (error.name !== "NotFoundError") {
                throw error;
            }
        }
        if (earlier) {
            await writeWhole(await folder.getFileHandle(`${name}.bak`, { create: true }), earlier);
        }
        const target = await folder.getFileHandle(name, { create: true });
        await writeWhole(target, bytes);
        const back = new Uint8Array(await (await target.getFile()).arrayBuffer());
        if (!sameBytes(back, bytes)) {
            const where = earlier ? ` La versione precedente è in "${name}.bak".` : "";
            showPageMessage(
                `Il file "${name}" è stato scritto nella cartella "${folder.name}", ma rileggendolo è diverso da quello salvato.${where} Il file giusto viene scaricato.`
            );
            download(name, bytes);
        }
    } catch (error) {
        console.warn("team folder:", error);
        showPageMessage(
            `Il file "${name}" non è stato scritto nella cartella "${folder.name}": ${folderProblem(error)}. Il file rimasto nella cartella è quello di prima; il nuovo viene scaricato.`
        );
        download(name, bytes);
    }
}

async function writeWhole(handle, bytes) {
    const stream = await handle.createWritable();
    try {
        await stream.write(bytes);
        await stream.close();
    } catch (error) {
        await stream.abort().catch(() => {});
        throw error;
    }
}

function sameBytes(a, b) {
    if (a.length !== b.length) {
        return false;
    }
    for (let i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) {
            return false;
        }
    }
    return true;
}

function folderProblem(error) {
    switch (error && error.name) {
    case "NotAllowedError":
    case "SecurityError":
        return "il browser non ha il permesso di scriverci";
    case "NotFoundError":
        return "la cartella non esiste più";
    case "QuotaExceededError":
        return "non c'è abbastanza spazio";
    case "NoModificationAllowedError":
    case "InvalidModificationError":
    case "InvalidStateError":
        return "il file è in uso o protetto da scrittura";
    case "TypeMismatchError":
        return "al suo posto c'è una cartella";
    default:
        return `errore imprevisto (${describe(error)})`;
    }
}

async function mayWrite(handle, ask) {
    if (!handle.queryPermission) {
        return true;
    }
    const options = { mode: "readwrite" };
    if ((await handle.queryPermission(options)) === "granted") {
        return true;
    }
    return ask && (await handle.requestPermission(options)) === "granted";
}

export async function setUpTeamFolder() {
    if (!("showDirectoryPicker" in window)) {
        return;
    }
    const button = $("teamFolder");
    $("pageBar").hidden = false;
    fitToScreen();
    button.addEventListener("click", pickTeamFolder);
    try {
        view.teamFolder = await loadFolderHandle();
    } catch (error) {
        console.warn("team folder:", error);
    }
    showTeamFolder();
}

async function pickTeamFolder() {
    try {
        const options = { id: "rivlo-squadre", mode: "readwrite" };
        if (view.teamFolder) {
            options.startIn = view.teamFolder;
        }
        view.teamFolder = await window.showDirectoryPicker(options);
        await storeFolderHandle(view.teamFolder).catch((error) => console.warn("team folder:", error));
    } catch (error) {
        if (error && error.name !== "AbortError") {
            showPageMessage(`La cartella non si può usare: ${folderProblem(error)}.`);
        }
    }
    showTeamFolder();
    refocus();
}

function showTeamFolder() {
    $("teamFolderName").textContent = !view.teamFolder
        ? "I file salvati vengono scaricati."
        : view.teamFolder.name
          ? `I file salvati vanno nella cartella "${view.teamFolder.name}".`
          : "I file salvati vanno nella cartella scelta.";
}

function openFolderDb() {
    return new Promise((resolve, reject) => {
        const request = indexedDB.open(FOLDER_DB, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(FOLDER_STORE);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
}

async function loadFolderHandle() {
    const db = await openFolderDb();
    return new Promise((resolve, reject) => {
        const request = db.transaction(FOLDER_STORE).objectStore(FOLDER_STORE).get(FOLDER_KEY);
        request.onsuccess = () => resolve(request.result || null);
        request.onerror = () => reject(request.error);
    });
}

async function storeFolderHandle(handle) {
    const db = await openFolderDb();
    return new Promise((resolve, reject) => {
        const transaction = db.transaction(FOLDER_STORE, "readwrite");
        transaction.objectStore(FOLDER_STORE).put(handle, FOLDER_KEY);
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => reject(transaction.error);
    });
}
