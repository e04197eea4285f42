// Calling the controller.

import { view } from "./state.mjs";
import { applyScene } from "./scene.mjs";
import { applyEffect, describe, showPageMessage } from "./effects.mjs";
import { deliverWrittenFiles } from "./folder.mjs";
import { keepSession, record } from "./session.mjs";

// Runs one call of the window and returns its answer ({usedUp, outputs}).
export function invoke(method, args) {
    const result = view.win[method](...args);
    return result && Array.isArray(result.outputs) ? result : { usedUp: false, outputs: [] };
}

// One event of the user: the call, its outputs applied, the files it saved delivered, and the
// session kept. `files` are the bytes of files the call's paths name (for a reload); `kept`, the
// arguments to keep for a reload where they differ from `args`.
export function run(method, args, files = null, kept = args) {
    if (view.ended || !view.win) {
        return { usedUp: false, outputs: [] };
    }
    let result;
    try {
        result = invoke(method, args);
    } catch (error) {
        console.error(method, error);
        showPageMessage(`Qualcosa non ha funzionato (${describe(error)}). La finestra resta com'era.`);
        return { usedUp: false, outputs: [] };
    }
    record(method, kept, files);
    applyOutputs(result.outputs);
    deliverWrittenFiles(opens(method, args));
    keepSession();
    return result;
}

// Whether a call hands the window a team file to open.
export function opens(method, args) {
    return (
        method === "openNamed" ||
        (method === "filesDropped" && view.win.dropOpens(args[0])) ||
        (method === "fileChosen" && args[0] !== "")
    );
}

export function applyOutputs(outputs) {
    for (const output of outputs) {
        if (view.ended) {
            return;
        }
        if (output.scene) {
            applyScene(output.scene);
        } else if (output.effect) {
            applyEffect(output);
        }
    }
}
