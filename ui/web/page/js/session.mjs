// The session kept across a reload: every call the user's events made, replayed into a new window
// on the next visit, so the roster, the texts, the undo steps and the focus come back as they were.

import { rows, view } from "./state.mjs";
import { applyOutputs, invoke, opens, run } from "./controller.mjs";
import { refocus } from "./scene.mjs";
import { applyEffect } from "./effects.mjs";
import { putFile } from "./files.mjs";
import { deliverWrittenFiles } from "./folder.mjs";

// A file opened that is bigger than this is kept for a reload by its size alone: it is far bigger
// than a team file, and no more than its size decides what opening it does.
const FILE_BYTES_KEPT = 2 * 1024 * 1024;

const STORAGE_KEY = "rivlo.session";

let sessionLog = [];
let persisting = true;

export function record(method, args, files) {
    if (view.replaying || !persisting) {
        return;
    }
    const last = sessionLog[sessionLog.length - 1];
    if (method === "textEdited" && last && last.m === "textEdited" && last.a[0] === args[0]) {
        last.a = args; // only the last text of a run of edits in one box matters
        return;
    }
    const entry = { m: method, a: args };
    if (files) {
        entry.f = {};
        for (const [path, bytes] of Object.entries(files)) {
            entry.f[path] = bytes.length > FILE_BYTES_KEPT ? { size: bytes.length } : toBase64(bytes);
        }
    }
    sessionLog.push(entry);
}

export function keepSession() {
    if (view.replaying || !persisting || view.ended) {
        return;
    }
    try {
        localStorage.setItem(STORAGE_KEY, JSON.stringify({ log: sessionLog, layout: layoutSignature() }));
    } catch (error) {
        // Storage full or refused: the session is not kept rather than kept in part.
        console.warn("session not kept:", error);
        persisting = false;
        forgetSession();
    }
}

export function loadSession() {
    try {
        const kept = JSON.parse(localStorage.getItem(STORAGE_KEY) || "null");
        if (kept && Array.isArray(kept.log) && kept.layout === layoutSignature() && kept.log.length > 0) {
            return kept.log;
        }
    } catch (error) {
        console.warn("session:", error);
    }
    forgetSession();
    return null;
}

export function forgetSession() {
    sessionLog = [];
    try {
        localStorage.removeItem(STORAGE_KEY);
    } catch {
        // storage not available
    }
}

function layoutSignature() {
    return `${view.layout.controls.length}:${view.layout.focusOrder.join(",").length}`;
}

export function restore(log) {
    view.replaying = true;
    let failed = false;
    try {
        for (const entry of log) {
            if (entry.f) {
                for (const [path, kept] of Object.entries(entry.f)) {
                    putFile(path, typeof kept === "string" ? fromBase64(kept) : new Uint8Array(kept.size));
                }
            }
            entry.a = argumentsOf(entry);
            applyOutputs(invoke(entry.m, entry.a).outputs);
            deliverWrittenFiles(opens(entry.m, entry.a));
        }
    } catch (error) {
        console.warn("session not restored:", error);
        failed = true;
    } finally {
        view.replaying = false;
    }
    if (failed) {
        // Start again from an empty window rather than from half of the kept one.
        forgetSession();
        location.reload();
        return;
    }
    sessionLog = log;
    refocus();
    const waiting = view.replayWaiting;
    view.replayWaiting = null;
    if (waiting && view.win.waiting()) {
        if (waiting.effect === "ChooseFile") {
            // A file dialog cannot come back without the user's press: the choice is cancelled.
            run("fileChosen", [""]);
        } else {
            applyEffect(waiting);
        }
    }
}

// A call's arguments as the window takes them. The page of an earlier build kept a key's box edits
// and the dropped paths as JSON texts, and the clipboard's text with whether it was too large,
// which the window now judges itself: as many units as it reads at the most stand for a text too
// large.
function argumentsOf(entry) {
    if (entry.m === "clipboardRead" && entry.a.length === 2) {
        const asked = view.replayWaiting;
        return [entry.a[1] === true && asked && asked.limit ? "x".repeat(asked.limit) : String(entry.a[0])];
    }
    const at = { key: 2, filesDropped: 0 }[entry.m];
    if (at === undefined || typeof entry.a[at] !== "string") {
        return entry.a;
    }
    const args = [...entry.a];
    try {
        args[at] = JSON.parse(args[at]);
    } catch {
        args[at] = null;
    }
    return args;
}

function toBase64(bytes) {
    let text = "";
    const step = 0x8000;
    for (let at = 0; at < bytes.length; at += step) {
        text += String.fromCharCode.apply(null, bytes.subarray(at, at + step));
    }
    return btoa(text);
}

function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) {
        bytes[i] = raw.charCodeAt(i);
    }
    return bytes;
}

// What the user would lose: the texts of the boxes and the roster's lines.
export function snapshot() {
    const parts = [];
    for (const row of rows) {
        const kind = row.layout.kind;
        if (kind === "TextBox" || kind === "ComboBox") {
            parts.push(row.el.value);
        } else if (kind === "ListBox") {
            // One part for the whole list: a million lines are too many to spread as arguments.
            parts.push(JSON.stringify(row.lines ? row.lines.texts : []));
        }
    }
    return JSON.stringify(parts);
}

export function hasUnsavedChanges() {
    return !view.ended && view.win !== null && snapshot() !== view.baseline;
}
