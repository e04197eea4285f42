// The files the user hands the window: chosen for an Open, or dropped on the page.

import { $, OPEN_FOLDER, view } from "./state.mjs";
import { run } from "./controller.mjs";
import { describe, showPageMessage } from "./effects.mjs";

// A file bigger than this is still bigger than any team file the window takes: what lies beyond
// it changes nothing but the memory it would take to copy.
const FILE_BYTES_COPIED = 8 * 1024 * 1024;

export async function chooseFile() {
    if (view.teamFolder && "showOpenFilePicker" in window) {
        try {
            const [handle] = await window.showOpenFilePicker({
                startIn: view.teamFolder,
                multiple: false,
                types: [{ description: "File squadra .DAT", accept: { "application/octet-stream": [".DAT", ".dat"] } }],
            });
            await openChosen(await handle.getFile());
        } catch (error) {
            if (error && error.name !== "AbortError") {
                console.warn("file picker:", error);
                showPageMessage(`Il file scelto non si può leggere: ${describe(error)}.`);
            }
            run("fileChosen", [""]);
        }
        return;
    }
    const input = $("openFile");
    input.value = "";
    view.awaitingFile = true;
    try {
        input.showPicker();
    } catch {
        input.click();
    }
}

// The file the user chose, for the Open that asked; one handed to the page's file input when no
// Open asked for it (the browser had already closed its dialog) opens as a file named from outside.
export async function openChosen(file, asked = true) {
    const path = `${OPEN_FOLDER}/${safeName(file.name)}`;
    let bytes;
    try {
        bytes = await readBytes(file);
    } catch (error) {
        showPageMessage(`Il file "${file.name}" non si può leggere: ${describe(error)}.`);
        if (asked) {
            run("fileChosen", [""]);
        }
        return;
    }
    putFile(path, bytes);
    run(asked ? "fileChosen" : "openNamed", [path], { [path]: bytes });
}

function safeName(name) {
    const cleaned = String(name).replace(/[/\0]/g, "_");
    return cleaned === "" || cleaned === "." || cleaned === ".." ? "_" : cleaned;
}

async function readBytes(file) {
    const part = file.size > FILE_BYTES_COPIED ? file.slice(0, FILE_BYTES_COPIED) : file;
    return new Uint8Array(await part.arrayBuffer());
}

export function putFile(path, bytes) {
    view.module.FS.writeFile(path, bytes);
}

function carriesFiles(event) {
    return event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files");
}

export function onDragOver(event) {
    if (carriesFiles(event)) {
        event.preventDefault();
        event.dataTransfer.dropEffect = view.messageOpen || view.ended ? "none" : "copy";
    }
}

export async function onDrop(event) {
    if (!carriesFiles(event)) {
        return;
    }
    // A file dropped anywhere on the page is the window's: the browser never opens it itself.
    event.preventDefault();
    if (view.messageOpen || view.ended || !view.win) {
        return;
    }
    const items = Array.from(event.dataTransfer.items || []).filter((item) => item.kind === "file");
    const files = Array.from(event.dataTransfer.files || []);
    // A folder is no team file: its path says it is a folder.
    const folders = new Set();
    items.forEach((item, at) => {
        const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
        if (entry && entry.isDirectory) {
            folders.add(at);
        }
    });
    const paths = files.map((file, at) => `${OPEN_FOLDER}/${safeName(file.name)}${folders.has(at) ? "/" : ""}`);
    if (!view.win.dropAccepted(paths)) {
        return;
    }
    if (!view.win.dropOpens(paths)) {
        // Not one team file: the window says why, and nothing of the files is read.
        run("filesDropped", [paths], {});
        return;
    }
    const file = files[0];
    let bytes;
    try {
        bytes = await readBytes(file);
    } catch (error) {
        showPageMessage(`Il file "${file.name}" trascinato non si può leggere: ${describe(error)}.`);
        return;
    }
    putFile(paths[0], bytes);
    run("filesDropped", [paths], { [paths[0]]: bytes });
}
