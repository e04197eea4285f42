// Events: the page's listeners, the message box's and the page bar's keys, presses and the focus.

import { $, byName, rows, view } from "./state.mjs";
import { run } from "./controller.mjs";
import { refocus } from "./scene.mjs";
import { messageDone } from "./effects.mjs";
import { onDragOver, onDrop, openChosen } from "./files.mjs";
import { hasUnsavedChanges } from "./session.mjs";
import { onKeyDown } from "./keys.mjs";
import { closeList, toggleList } from "./combo.mjs";
import { notePointer } from "./tools.mjs";
import {
    onBeforeInput,
    onClick,
    onCompositionEnd,
    onCompositionStart,
    onCopy,
    onInput,
    onPaste,
    onWheel,
} from "./input.mjs";

let pointerCause = null; // "MousePress" while a pointer press is being delivered

export function controlOf(target) {
    const el = target && target.closest ? target.closest("[data-control]") : null;
    return el ? byName.get(el.dataset.control) : null;
}

export function listen() {
    const frm = $("frmRivlo");

    document.addEventListener("pointerdown", onPointerDown, true);
    document.addEventListener("mousedown", onMouseDown, true);
    frm.addEventListener("focusin", onFocusIn);
    frm.addEventListener("focusout", onFocusOut);
    frm.addEventListener("keydown", onKeyDown);
    frm.addEventListener("beforeinput", onBeforeInput);
    frm.addEventListener("input", onInput);
    frm.addEventListener("compositionstart", onCompositionStart);
    frm.addEventListener("compositionend", onCompositionEnd);
    frm.addEventListener("click", onClick);
    frm.addEventListener("wheel", onWheel, { passive: false });
    frm.addEventListener("contextmenu", (event) => {
        if (!(event.target instanceof HTMLInputElement)) {
            event.preventDefault();
        }
    });
    document.addEventListener("paste", onPaste, true);
    document.addEventListener("copy", onCopy, true);
    document.addEventListener("dragover", onDragOver);
    document.addEventListener("drop", onDrop);

    const dialog = $("message");
    $("messageOk").addEventListener("click", () => dialog.close());
    document.addEventListener("keydown", onMessageKey, true);
    dialog.addEventListener("close", messageDone);
    document.addEventListener("keydown", onPaneKey);
    $("pageBar").addEventListener("keydown", onPageBarKey);

    const input = $("openFile");
    input.addEventListener("change", () => {
        const asked = view.awaitingFile;
        view.awaitingFile = false;
        const file = input.files && input.files[0];
        if (file) {
            openChosen(file, asked && view.win.waiting());
        } else if (asked) {
            run("fileChosen", [""]);
        }
    });
    input.addEventListener("cancel", () => {
        if (view.awaitingFile) {
            view.awaitingFile = false;
            run("fileChosen", [""]);
        }
    });

    window.addEventListener("beforeunload", (event) => {
        if (hasUnsavedChanges()) {
            event.preventDefault();
            event.returnValue = "";
        }
    });
}

// While a message is open its one button keeps the focus, whatever Tab and Shift+Tab do, and Enter
// closes it wherever the focus has gone, as a message box of the desktop does.
function onMessageKey(event) {
    if (!view.messageOpen) {
        return;
    }
    const ok = $("messageOk");
    if (event.key === "Tab") {
        event.preventDefault();
        event.stopPropagation();
        ok.focus();
    } else if (event.key === "Enter" || event.code === "NumpadEnter") {
        event.preventDefault();
        event.stopPropagation();
        $("message").close();
    } else if (document.activeElement !== ok && !$("message").contains(document.activeElement)) {
        ok.focus();
    }
}

// The window takes every Tab; F6 (or Shift+F6) moves between it and the page's bar, as between the
// panes of a desktop program, and back to the window where its focus was.
function onPaneKey(event) {
    if (event.key !== "F6" || event.ctrlKey || event.altKey || event.metaKey || view.messageOpen || view.ended) {
        return;
    }
    const bar = $("pageBar");
    event.preventDefault();
    if (bar.contains(document.activeElement)) {
        refocus();
    } else if (!bar.hidden) {
        $("teamFolder").focus();
    }
}

// In the bar, Tab, Shift+Tab and Escape go back to the window too: the bar has one button.
function onPageBarKey(event) {
    if ((event.key === "Tab" || event.key === "Escape") && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        refocus();
    }
}

function onPointerDown(event) {
    pointerCause = "MousePress";
    setTimeout(() => {
        pointerCause = null;
    }, 0);
    // A press outside an open list closes it.
    for (const row of rows) {
        if (row.list && !row.list.hidden && !row.list.contains(event.target) && event.target !== row.drop) {
            closeList(row);
        }
    }
}

function onMouseDown(event) {
    if (event.button === 2) {
        // The right button on the roster list opens its menu, once pressed; it selects no line.
        const row = controlOf(event.target);
        if (row && row.layout.kind === "ListBox" && !view.messageOpen && !view.ended) {
            event.preventDefault();
            notePointer(event);
            run("contextMenu", [row.layout.name]);
        }
        return;
    }
    if (event.button !== 0) {
        return;
    }
    const target = event.target;
    if (target.classList && target.classList.contains("drop")) {
        // The drop button gives the focus to its box and opens the list, as a combo box does.
        event.preventDefault();
        const row = byName.get(target.dataset.combo);
        if (row && !row.el.disabled) {
            if (document.activeElement !== row.el) {
                row.el.focus();
            }
            if (document.activeElement === row.el && !view.messageOpen) {
                toggleList(row);
            }
        }
        return;
    }
    if (target.closest && target.closest("ul.choices")) {
        event.preventDefault(); // the box keeps the focus while an item is chosen
        return;
    }
    const row = controlOf(target);
    if (!takesFocus(row) && !(target.closest && target.closest("#pageBar, dialog, #ended"))) {
        // A press on a label, a picture, a frame or beside the window leaves the focus where it is.
        event.preventDefault();
        return;
    }
    if (row && row.layout.kind === "Button" && view.win && view.win.takePress(row.layout.name)) {
        // The press was answered once its message was closed: it goes nowhere now.
        event.preventDefault();
        view.swallowClick = row.layout.name;
        setTimeout(() => {
            view.swallowClick = null;
        }, 1000);
    }
}

function takesFocus(row) {
    if (!row || row.el.hidden) {
        return false;
    }
    const el = row.el;
    if (el instanceof HTMLInputElement || el instanceof HTMLButtonElement) {
        return !el.disabled;
    }
    return row.layout.kind === "ListBox" && el.getAttribute("aria-disabled") !== "true";
}

function onFocusIn(event) {
    if (view.applying || view.replaying || view.messageOpen) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || event.target !== row.el) {
        return;
    }
    const cause = pointerCause || view.keyCause || "Program";
    run("focusGained", [row.layout.name, cause]);
}

function onFocusOut(event) {
    const row = controlOf(event.target);
    if (row && row.list && !row.list.hidden) {
        closeList(row);
    }
}
