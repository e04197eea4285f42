// Keys: a key pressed in a control, as the controller names it.

import { view } from "./state.mjs";
import { run } from "./controller.mjs";
import { pageThroughLines } from "./roster.mjs";
import { controlOf } from "./events.mjs";
import { listKey, toggleList } from "./combo.mjs";

const SHIFT = 1;
const CTRL = 2;
const ALT = 4;

const KEY_NAMES = {
    Tab: "Tab",
    Enter: "Enter",
    Escape: "Escape",
    ArrowUp: "Up",
    ArrowDown: "Down",
    ArrowLeft: "Left",
    ArrowRight: "Right",
    Home: "Home",
    End: "End",
    PageUp: "PageUp",
    PageDown: "PageDown",
    Insert: "Insert",
    Delete: "Delete",
    F10: "F10",
    ContextMenu: "ContextMenu",
};
const LETTER_KEYS = new Set(["A", "C", "V", "X", "Y", "Z"]);

// The key as the controller names it, or null.
function keyNameOf(event) {
    if (KEY_NAMES[event.key]) {
        return KEY_NAMES[event.key];
    }
    if (event.code === "NumpadEnter") {
        return "Enter";
    }
    const match = /^Key([A-Z])$/.exec(event.code);
    if (match && LETTER_KEYS.has(match[1])) {
        return match[1];
    }
    return null;
}

function modifiersOf(event) {
    return (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0);
}

export function isPasteKey(key) {
    return (key.name === "V" && key.modifiers === CTRL) || (key.name === "Insert" && key.modifiers === SHIFT);
}

export function isCopyKey(key) {
    return (key.name === "C" && key.modifiers === CTRL) || (key.name === "Insert" && key.modifiers === CTRL);
}

function boxEdits(row) {
    if (!(row.el instanceof HTMLInputElement)) {
        return {};
    }
    return { canUndo: row.edits.undo > 0, canRedo: row.edits.redo > 0 };
}

export function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229 || event.metaKey || view.ended) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || event.target !== row.el) {
        return;
    }
    if (row.list && !row.list.hidden && listKey(row, event)) {
        return;
    }
    view.keyCause = "Keyboard";
    setTimeout(() => {
        view.keyCause = null;
    }, 0);

    const match = /^Key([A-Z])$/.exec(event.code);
    if (event.altKey && !event.ctrlKey && match) {
        const result = run("accessKey", [match[1]]);
        if (result.usedUp) {
            event.preventDefault();
            return;
        }
    }
    const name = keyNameOf(event);
    if (name === null) {
        return;
    }
    const modifiers = modifiersOf(event);
    const key = { name, modifiers, letNative: false };
    view.keyInProgress = key;
    let result;
    try {
        result = run("key", [name, modifiers, boxEdits(row)]);
    } finally {
        view.keyInProgress = null;
    }
    if (result.usedUp) {
        if (!key.letNative) {
            event.preventDefault();
        }
        return;
    }
    if (name === "Tab") {
        event.preventDefault(); // the focus moves only as the controller says
        return;
    }
    if (row.lines && (name === "PageUp" || name === "PageDown") && modifiers === 0) {
        // The list's own, as a list box of the system: a page less one line up or down.
        event.preventDefault();
        pageThroughLines(row, name === "PageDown");
        return;
    }
    if (row.list && event.altKey && (name === "Down" || name === "Up")) {
        event.preventDefault();
        toggleList(row);
    }
}
