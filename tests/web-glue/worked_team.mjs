// The browser module driven as the page drives it, under node: the team of worked_team.json typed
// into a WebWindow over the module's in-memory file system, then saved. The bytes saved there must
// be the fixture's, which the Linux build's test of the same glue saves too; and the scenes, sent
// as the rows that changed, must add up to the window the user expects.
//
// Usage: node --no-experimental-fetch worked_team.mjs MODULE_DIR SESSION.json EXPECTED.DAT

import { webcrypto } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

// A browser always has crypto, which the module draws its temporary files' names from; node before
// 19 (Debian 12 has 18) keeps it in node:crypto only.
if (globalThis.crypto === undefined) {
    globalThis.crypto = webcrypto;
}

const [moduleDir, sessionFile, expectedFile] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
    if (!ok) {
        failures.push(what);
    }
}

const { default: createRivlo } = await import(pathToFileURL(join(moduleDir, "rivlo-web.mjs")).href);
const measured = [];
const module = await createRivlo({
    wasmBinary: readFileSync(join(moduleDir, "rivlo-web.wasm")),
    // The page measures with a canvas; here every character is 100 twips wide.
    measureTextTwips: (text, points, bold, italic) => {
        measured.push({ text, points, bold, italic });
        return [...text].length * 100;
    },
});
const session = JSON.parse(readFileSync(sessionFile, "utf8"));
const layout = module.WebWindow.layout();
const win = new module.WebWindow("/team");

// The window as a view keeps it: every row by name, from the rows each scene sends (the roster's
// lines only when they changed).
const shown = new Map();
let focus = null;
let scenes = 0;
const messages = [];
let lastOutputs = [];

function apply(answer) {
    lastOutputs = answer.outputs;
    for (const output of answer.outputs) {
        if (output.scene) {
            ++scenes;
            for (const row of output.scene.controls) {
                check(layout.controls[row.index].name === row.name, `row ${row.index} is ${row.name}`);
                shown.set(row.name, { ...shown.get(row.name), ...row });
            }
            focus = output.scene.focus;
        } else if (output.effect === "ShowMessage") {
            messages.push(output.text);
        }
    }
    const last = answer.outputs[answer.outputs.length - 1];
    if (last && last.effect === "ShowMessage") {
        check(win.waiting(), "a message waits for its answer");
        apply(win.messageClosed());
    }
    return answer;
}

function type(control, text) {
    apply(win.focusGained(control, "MousePress"));
    apply(win.textEdited(control, text));
}

apply(win.start(""));
check(shown.size === layout.controls.length, `the first scene has every row (${shown.size})`);
check(focus === "cmdApri", `the focus starts on cmdApri, not ${focus}`);

// The first scene's rows are all there; an event that changes one box sends far fewer.
for (const [control, text] of session.header) {
    type(control, text);
}
const oneEdit = win.textEdited("txtIntro", "Squadra di prova");
check(oneEdit.outputs.every((o) => !o.scene || o.scene.controls.length < 5), "an edit sends only the rows it changed");
apply(oneEdit);

session.players.forEach(([name, outOfRole]) => {
    if (outOfRole !== null) {
        for (const [control, text] of session.workedExample) {
            type(control, text === null ? outOfRole : text);
        }
    }
    // Enter leaves the name box as Tab does, which enables Avanti.
    type("txtName", name);
    apply(win.key("Enter", 0, {}));
    apply(win.click("cmdNext"));
});
check(shown.get("lblPos").text === "23", `the counter reads 23, not ${shown.get("lblPos").text}`);
check(shown.get("listDat").items.length === 5 + 23, `the list holds 28 lines, not ${shown.get("listDat").items.length}`);
check(shown.get("cmdSave").enabled, "Salva is enabled once the roster is complete");
check(shown.get("listDat").items.some((line) => line.includes("Mazzè")), "a name beyond ASCII reaches the list as typed");
check(JSON.stringify(win.writtenFiles()) === "[]", "nothing is saved before Salva");

apply(win.click("cmdSave"));
const saved = win.writtenFiles();
check(JSON.stringify(saved) === JSON.stringify([{ name: session.savedAs }]), `saved ${JSON.stringify(saved)}`);
check(JSON.stringify(win.writtenFiles()) === "[]", "the saved files are told once");
const bytes = Buffer.from(module.FS.readFile(`/team/${session.savedAs}`));
const expected = readFileSync(expectedFile);
check(bytes.equals(expected), `the saved file differs from ${expectedFile}:\n${bytes.toString("latin1")}`);
check(messages.length === 2, `two messages (the roster complete, the file made), not:\n${messages.join("\n")}`);
// The module's folder is the page's own: the message names the file as the user downloads it.
check(messages[1] === `File creato con successo\n${session.savedAs}`, `the file made is told as:\n${messages[1]}`);
check(measured.length > 0 && measured.every((m) => m.points > 0), "the counter is measured by the page's function");

// Saving again keeps the earlier file as the backup and tells the team file alone.
apply(win.click("cmdSave"));
check(JSON.stringify(win.writtenFiles()) === JSON.stringify([{ name: session.savedAs }]), "a second save is told again");
check(Buffer.from(module.FS.readFile(`/team/${session.savedAs}.bak`)).equals(expected), "the backup holds the first save");

// A chosen file that is no team file is named as the user chose it, not by the page's folder.
module.FS.mkdir("/team-open");
module.FS.writeFile("/team-open/Vuoto.DAT", "ciao\r\n");
const before = messages.length;
apply(win.openNamed("/team-open/Vuoto.DAT"));
const refusal = messages.slice(before).join("\n");
check(refusal.startsWith('Il file "Vuoto.DAT" non è un file di squadra'), `the refusal reads:\n${refusal}`);

// Names the window does not know are events it ignores.
const ignored = '{"usedUp":false,"outputs":[]}';
check(JSON.stringify(win.click("cmdNessuno")) === ignored, "a click on an unknown button does nothing");
check(JSON.stringify(win.key("F13", 0, {})) === ignored, "an unknown key does nothing");
check(JSON.stringify(win.focusGained("txtName", "Telepathy")) === ignored, "an unknown focus cause does nothing");
// Box edits that are no object, dropped paths that are no array: the defaults, nothing dropped.
check(win.key("Tab", 0, "{}").usedUp === true, "box edits that are no object still let Tab move on");
check(!win.dropAccepted("[]") && !win.dropAccepted([1, null]), "paths that are no texts drop nothing");

if (failures.length > 0) {
    console.error(failures.join("\n"));
    process.exit(1);
}
console.log(`worked team: ${scenes} scenes, ${messages.length} messages, ${bytes.length} bytes as expected`);
