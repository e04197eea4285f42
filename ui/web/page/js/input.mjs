// Typing, pasting, copying, clicks and the wheel.

import { byName, view } from "./state.mjs";
import { run } from "./controller.mjs";
import { controlOf } from "./events.mjs";
import { closeList } from "./combo.mjs";

// A paste is handed over in pieces of this many UTF-16 units, so a huge text is never copied whole.

// A typed character goes into the box only when the box's rule lets it in.
export function onBeforeInput(event) {
    if (view.applying || view.ended) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement)) {
        return;
    }
    const name = row.layout.name;
    let passes = true;
    switch (event.inputType) {
    case "insertText":
    case "insertReplacementText":
        if (event.data) {
            const characters = Array.from(event.data);
            passes =
                characters.length === 1
                    ? view.win.characterPasses(name, characters[0].codePointAt(0))
                    : view.win.textPasses(name, event.data);
        }
        break;
    case "insertCompositionText":
        return; // judged when the composition ends
    case "deleteContentBackward":
        passes = view.win.characterPasses(name, 8);
        break;
    case "insertFromPaste":
    case "insertFromDrop":
        // A paste goes through onPaste; a drop of text from elsewhere in the same way.
        if (event.dataTransfer) {
            event.preventDefault();
            pasteInto(row, event.dataTransfer.getData("text/plain"));
        }
        return;
    default:
        return;
    }
    if (!passes) {
        event.preventDefault();
    }
}

// Text composed by an input method is typed text too: judged whole once composed, and taken back
// when the box's rule does not let it in.
export function onCompositionStart(event) {
    const row = controlOf(event.target);
    if (row && row.el instanceof HTMLInputElement) {
        row.beforeComposition = row.el.value;
    }
}

export function onCompositionEnd(event) {
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement) || view.applying || view.ended) {
        return;
    }
    const before = row.beforeComposition;
    row.beforeComposition = undefined;
    if (event.data && !view.win.textPasses(row.layout.name, event.data) && before !== undefined) {
        row.el.value = before;
        return;
    }
    run("textEdited", [row.layout.name, row.el.value]);
}

export function onInput(event) {
    if (view.applying || view.ended) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement) || event.target !== row.el) {
        return;
    }
    const edits = row.edits;
    if (event.inputType === "historyUndo") {
        edits.undo = Math.max(0, edits.undo - 1);
        edits.redo += 1;
    } else if (event.inputType === "historyRedo") {
        edits.redo = Math.max(0, edits.redo - 1);
        edits.undo += 1;
    } else {
        edits.undo += 1;
        edits.redo = 0;
    }
    if (event.isComposing) {
        return;
    }
    run("textEdited", [row.layout.name, row.el.value]);
}

export function onClick(event) {
    if (view.ended) {
        return;
    }
    const li = event.target.closest ? event.target.closest("ul.choices > li") : null;
    if (li) {
        const row = byName.get(li.parentElement.dataset.combo);
        closeList(row);
        run("itemChosen", [row.layout.name, Number(li.dataset.index)]);
        return;
    }
    const row = controlOf(event.target);
    if (!row) {
        return;
    }
    if (row.layout.kind === "Button") {
        if (view.swallowClick === row.layout.name) {
            view.swallowClick = null;
            return;
        }
        if (!row.el.disabled) {
            run("click", [row.layout.name]);
        }
        return;
    }
    if (row.layout.kind === "ListBox" && row.el.getAttribute("aria-disabled") !== "true") {
        const line = event.target.closest("[data-row]");
        if (line) {
            run("lineClicked", [Number(line.dataset.row)]);
        }
    }
}

// The wheel in 1/120 of a notch, positive when turned away from the user. The browser reports
// the distance scrolled down (towards the user), a pixel for each 1/120 of a notch, or in lines
// (three to a notch) or pages.
function wheelDelta(event) {
    switch (event.deltaMode) {
    case WheelEvent.DOM_DELTA_LINE:
        return Math.round(-event.deltaY * 40);
    case WheelEvent.DOM_DELTA_PAGE:
        return Math.round(-event.deltaY * 120);
    default:
        return Math.round(-event.deltaY);
    }
}

export function onWheel(event) {
    if (view.ended || (event.target.closest && event.target.closest("ul.choices"))) {
        return;
    }
    const row = controlOf(event.target);
    if (!row) {
        return;
    }
    const delta = wheelDelta(event);
    if (delta === 0) {
        return;
    }
    const result = run("wheel", [row.layout.name, delta]);
    if (result.usedUp) {
        event.preventDefault();
    }
}

export function onPaste(event) {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    if (view.pendingPaste) {
        event.preventDefault();
        view.pendingPaste.answer(text);
        return;
    }
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement) || view.ended) {
        return;
    }
    event.preventDefault();
    pasteInto(row, text);
}

// Puts into a box what the window keeps of a pasted text for it, where its selection is, as one
// step of the box's own undo.
function pasteInto(row, text) {
    const el = row.el;
    const length = Array.from(el.value).length;
    const start = el.selectionStart ?? el.value.length;
    const end = el.selectionEnd ?? start;
    const selected = Array.from(el.value.slice(start, end)).length;
    const kept = view.win.pastedIntoBox(row.layout.name, text, length, selected);
    if (kept === "") {
        return;
    }
    if (!document.execCommand("insertText", false, kept)) {
        el.setRangeText(kept, start, end, "end");
        el.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", data: kept, bubbles: true }));
    }
}

export function onCopy(event) {
    if (view.pendingCopy === null) {
        return;
    }
    event.preventDefault();
    event.clipboardData.setData("text/plain", view.pendingCopy);
    view.pendingCopy = null;
}
