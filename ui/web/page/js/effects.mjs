// Effects: the message box, the clipboard and the end of the window.

import { $, view } from "./state.mjs";
import { applyOutputs, invoke, run } from "./controller.mjs";
import { refocus } from "./scene.mjs";
import { chooseFile } from "./files.mjs";
import { forgetSession } from "./session.mjs";
import { isCopyKey, isPasteKey } from "./keys.mjs";
import { closeAllLists } from "./combo.mjs";

export function applyEffect(output) {
    switch (output.effect) {
    case "ShowMessage":
        if (view.replaying) {
            view.replayWaiting = output;
            return;
        }
        showMessage(output.title, output.text, output.icon);
        break;
    case "ChooseFile":
        if (view.replaying) {
            view.replayWaiting = output;
        } else {
            chooseFile();
        }
        break;
    case "ReadClipboard":
        if (view.replaying) {
            view.replayWaiting = output;
        } else {
            readClipboard(output.limit);
        }
        break;
    case "WriteClipboard":
        if (!view.replaying) {
            writeClipboard(output.text);
        }
        break;
    case "Quit":
        if (!view.replaying) {
            quit();
        }
        break;
    default:
        break;
    }
}

// The one message box, for the window's messages and the page's own: the window shows them one at
// a time, each when the one before is closed.
function showMessage(title, text, icon) {
    const dialog = $("message");
    $("messageTitle").textContent = title || "Rivlo";
    $("messageText").textContent = text;
    dialog.dataset.icon = String(icon || "None").toLowerCase();
    view.messageOpen = true;
    closeAllLists();
    if (!dialog.open) {
        dialog.showModal();
    }
    $("messageOk").focus();
}

// A message of the page's own, shown in its turn among the window's.
export function showPageMessage(text, icon = "Warning") {
    let outputs;
    try {
        outputs = invoke("showOwnMessage", [text, icon]).outputs;
    } catch (error) {
        // The window cannot say when: shown now.
        console.error("showOwnMessage", error);
        showMessage("", text, icon);
        return;
    }
    applyOutputs(outputs);
}

export function messageDone() {
    if (!view.messageOpen) {
        return;
    }
    view.messageOpen = false;
    run("messageClosed", []);
    if (!view.messageOpen) {
        refocus();
    }
}

// `units`: how much of the clipboard's text the window reads at the most; it judges the rest.
function readClipboard(units) {
    const answer = (text) => {
        if (view.pendingPaste !== request) {
            return;
        }
        view.pendingPaste = null;
        const read = text.slice(0, units);
        // A text as long as the window reads is too large whatever it holds: the session keeps it
        // as the earlier page did, without its text, which would be rewritten on every later event.
        run("clipboardRead", [read], null, read.length >= units ? ["", true] : [read]);
    };
    const request = { answer };
    view.pendingPaste = request;
    const key = view.keyInProgress;
    if (key && isPasteKey(key)) {
        // The browser's own paste follows the key: its event brings the text without asking.
        key.letNative = true;
        setTimeout(() => fallbackRead(request, answer), 0);
        return;
    }
    fallbackRead(request, answer);
}

function fallbackRead(request, answer) {
    if (view.pendingPaste !== request) {
        return;
    }
    if (!navigator.clipboard || !navigator.clipboard.readText) {
        answer("");
        return;
    }
    navigator.clipboard.readText().then(answer, (error) => {
        console.warn("clipboard:", error);
        answer("");
    });
}

function writeClipboard(text) {
    const key = view.keyInProgress;
    if (key && isCopyKey(key)) {
        key.letNative = true;
        view.pendingCopy = text;
        setTimeout(() => {
            if (view.pendingCopy === text) {
                view.pendingCopy = null;
                writeThroughApi(text);
            }
        }, 0);
        return;
    }
    writeThroughApi(text);
}

function writeThroughApi(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((error) => {
            console.warn("clipboard:", error);
            showPageMessage("Non è stato possibile copiare negli appunti: il browser non lo permette.");
        });
    }
}

function quit() {
    view.ended = true;
    forgetSession();
    closeAllLists();
    document.body.classList.add("ended");
    document.body.dataset.ended = "1";
    $("frmRivlo").hidden = true;
    const note = document.createElement("div");
    note.id = "ended";
    note.setAttribute("role", "status");
    const text = document.createElement("p");
    text.textContent = "Rivlo è stato chiuso. Quello che non avevi salvato è andato perso.";
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = "Riapri Rivlo";
    again.addEventListener("click", () => location.reload());
    note.append(text, again);
    document.body.append(note);
    again.focus();
    // An installed app's window, or a tab a script opened, closes as the desktop window does; the
    // browser keeps any other tab open on the note above.
    window.close();
}

export function describe(error) {
    if (!error) {
        return "errore sconosciuto";
    }
    if (error.name === "NotReadableError") {
        return "il file non è leggibile";
    }
    if (error.name === "NotFoundError") {
        return "il file non esiste più";
    }
    if (error instanceof RangeError || /memory/i.test(String(error.message))) {
        return "la memoria non basta";
    }
    return error.message ? String(error.message) : String(error);
}
