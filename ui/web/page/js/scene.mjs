// Scenes: what the controller says each control shows, and where the focus is.

import { byName, NO_PICTURE, rows, view } from "./state.mjs";
import { fillCaption, fontSize, place, placeDrop, px } from "./build.mjs";
import { showLines } from "./roster.mjs";
import { closeList } from "./combo.mjs";

const PICTURES = "pictures/";
const PICTURE_TYPE = ".bmp";

export function applyScene(scene) {
    const wasApplying = view.applying;
    view.applying = true;
    try {
        for (const change of scene.controls) {
            const row = rows[change.index] || byName.get(change.name);
            if (row) {
                applyRow(row, change);
            }
        }
        if (scene.focus) {
            focusControl(scene.focus, scene.focusCause);
        }
    } finally {
        view.applying = wasApplying;
    }
}

function applyRow(row, now) {
    const el = row.el;
    const kind = row.layout.kind;
    const before = row.shown || {};
    switch (kind) {
    case "Label":
        if (now.text !== undefined && now.text !== before.text) {
            fillCaption(el, now.text);
        }
        break;
    case "Frame":
    case "Button":
        break;
    case "TextBox":
    case "ComboBox":
        if (now.text !== undefined && el.value !== now.text) {
            el.value = now.text;
            row.edits = { undo: 0, redo: 0 };
        }
        // The font the controller gives its text: its own, or a smaller one the text fits in.
        if (now.font !== undefined && el.style.fontSize !== fontSize(now.font)) {
            el.style.fontSize = fontSize(now.font);
        }
        if (kind === "ComboBox") {
            markChoice(row, now.selection ?? -1);
            // How wide its list opens, and how many items it shows before it scrolls.
            if (now.listWidth !== undefined) {
                row.list.style.width = `${px(now.listWidth)}px`;
            }
            if (now.itemsShown !== undefined) {
                row.list.style.setProperty("--items-shown", String(now.itemsShown));
            }
        }
        break;
    case "ListBox":
        // The lines come only when they changed.
        showLines(row, now.items, now.selection ?? -1);
        break;
    case "ImageBox":
        if (now.picture !== undefined && now.picture !== el.dataset.picture) {
            el.dataset.picture = now.picture;
            if (now.picture) {
                el.src = `${PICTURES}${encodeURIComponent(now.picture)}${PICTURE_TYPE}`;
            } else {
                el.src = NO_PICTURE;
            }
        }
        break;
    case "ProgressBar":
        if (now.minimum !== undefined) {
            el.dataset.minimum = String(now.minimum);
            el.dataset.maximum = String(now.maximum);
        }
        if (now.value !== undefined) {
            const low = Number(el.dataset.minimum);
            const high = Number(el.dataset.maximum);
            const share = high > low ? Math.min(1, Math.max(0, (now.value - low) / (high - low))) : 0;
            el.dataset.value = String(now.value);
            el.firstChild.style.width = `${share * 100}%`;
        }
        break;
    default:
        break;
    }
    if (now.read && (!before.read || now.read.name !== before.read.name || now.read.value !== before.read.value)) {
        showReading(row, now.read);
    }
    if (now.enabled !== undefined) {
        setEnabled(row, now.enabled);
    }
    if (now.visible !== undefined) {
        el.hidden = !now.visible;
        if (row.drop) {
            row.drop.hidden = !now.visible;
            if (!now.visible) {
                closeList(row);
            }
        }
    }
    if (now.place && !samePlace(now.place, before.place || row.layout.place)) {
        place(el, now.place);
        if (row.drop) {
            placeDrop(row, now.place);
        }
    }
    row.shown = { ...before, ...now };
}

// What a screen reader reads: a box or bar is named by the label the layout says names it, and
// everything else by the name the controller gives (a picture by what it shows, the roster list and
// txtOffset by their own names, a frame or button by its caption); a label reads its own text. A
// combo box's list and drop-down button are named after the box; a bar's value is its percentage.
function showReading(row, read) {
    const { el, layout: laid } = row;
    const named = (node, name) => (name ? node.setAttribute("aria-label", name) : node.removeAttribute("aria-label"));
    if (laid.kind === "Label") {
        return;
    }
    if (laid.labelledBy && laid.kind !== "ImageBox") {
        el.setAttribute("aria-labelledby", laid.labelledBy);
    } else {
        named(el, read.name);
    }
    if (row.drop) {
        row.list.setAttribute("aria-labelledby", laid.labelledBy);
        named(row.drop, `Apri l'elenco di ${read.name}`);
    }
    if (laid.kind === "ProgressBar") {
        // The percentage as it is shown, and its number on the scale of a hundred.
        const percent = parseInt(read.value, 10);
        if (Number.isFinite(percent)) {
            el.setAttribute("aria-valuenow", String(percent));
            el.setAttribute("aria-valuetext", read.value);
        } else {
            el.removeAttribute("aria-valuenow");
            el.removeAttribute("aria-valuetext");
        }
    }
}

function samePlace(a, b) {
    return a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height;
}

function setEnabled(row, enabled) {
    const el = row.el;
    if (el instanceof HTMLInputElement || el instanceof HTMLButtonElement) {
        el.disabled = !enabled;
        if (row.drop) {
            row.drop.disabled = !enabled;
            if (!enabled) {
                closeList(row);
            }
        }
    } else {
        el.setAttribute("aria-disabled", enabled ? "false" : "true");
        if (row.layout.kind === "ListBox") {
            if (enabled) {
                el.tabIndex = 0;
            } else {
                el.removeAttribute("tabindex");
            }
        }
    }
}

function markChoice(row, selection) {
    for (const li of row.list.children) {
        li.setAttribute("aria-selected", Number(li.dataset.index) === selection ? "true" : "false");
    }
}

function focusControl(name, cause) {
    const row = byName.get(name);
    if (!row || view.messageOpen) {
        return;
    }
    const el = row.el;
    const wasApplying = view.applying;
    view.applying = true;
    try {
        if (document.activeElement === el) {
            return;
        }
        el.focus({ preventScroll: true });
        // A box reached by the keyboard has its text selected whole.
        if (cause === "Keyboard" && el instanceof HTMLInputElement) {
            el.select();
        }
    } finally {
        view.applying = wasApplying;
    }
}

// Where the controller says the focus is, once the page has moved it elsewhere itself.
export function refocus() {
    if (view.win && !view.ended && !view.messageOpen) {
        focusControl(view.win.focus(), "Program");
    }
}
