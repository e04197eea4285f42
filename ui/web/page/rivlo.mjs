// The window in the browser: a thin view over the window's controller, which runs in the wasm
// module. The page builds the controls from the layout, turns the browser's events into the
// controller's calls, and applies the scenes and effects that come back. It owns what only the
// browser knows: the text being typed, a combo box's open list, the dialogs, the files the user
// picks or receives, and the page's own storage.

import createRivlo from "./rivlo-web.mjs";

const TEAM_FOLDER = "/team";
const OPEN_FOLDER = "/team-open";
const PICTURES = "pictures/";
const PICTURE_TYPE = ".bmp";
// A clear picture of one pixel: what an image box shows while it shows none.
const NO_PICTURE = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
const FONT_FAMILY = 'Verdana, "DejaVu Sans", sans-serif';
const TWIPS_PER_PIXEL = 15; // at 96 dots per inch
const PIXELS_PER_POINT = 96 / 72;
// A file bigger than this is still bigger than any team file the window takes: what lies beyond
// it changes nothing but the memory it would take to copy.
const FILE_BYTES_COPIED = 8 * 1024 * 1024;
// A file opened that is bigger than this is kept for a reload by its size alone: it is far bigger
// than a team file, and no more than its size decides what opening it does.
const FILE_BYTES_KEPT = 2 * 1024 * 1024;
// A roster of up to this many lines has all of them in the list; a longer one only those in sight
// and this many on each side.
const WHOLE_ROSTER_LINES = 1000;
const ROSTER_LINES_AROUND = 50;
// A paste is handed over in pieces of this many UTF-16 units, so a huge text is never copied whole.
const PASTE_PIECE = 4096;
const STORAGE_KEY = "rivlo.session";
const FOLDER_DB = "rivlo";
const FOLDER_STORE = "handles";
const FOLDER_KEY = "teamFolder";
const SHIFT = 1;
const CTRL = 2;
const ALT = 4;

const $ = (id) => document.getElementById(id);

let resolveReady;
window.rivloReady = new Promise((resolve) => {
    resolveReady = resolve;
});

// ---------------------------------------------------------------------------------------------
// State of the view

let module = null;
let win = null;
let layout = null;
const rows = []; // per layout row: { layout, el, drop, list, shown }
const byName = new Map(); // control name -> row
let applying = false; // the page itself is changing the DOM: its focus moves are not reported
let replaying = false;
let replayWaiting = null; // the last waiting effect met while replaying a kept session
let pointerCause = null; // "MousePress" while a pointer press is being delivered
let keyCause = null; // "Keyboard" while a key press is being delivered
let keyInProgress = null; // the keydown being handled, for copy and paste through the browser
let pendingPaste = null; // a ReadClipboard waiting for the paste event or the clipboard API
let pendingCopy = null; // a WriteClipboard waiting for the copy event
let messageOpen = null; // { controller: bool, after: function }
const pageMessages = [];
let swallowClick = null;
let ended = false;
let awaitingFile = false; // the file input was opened for a ChooseFile
let teamFolder = null; // a FileSystemDirectoryHandle the user picked
let baseline = "";
let sessionLog = [];
let persisting = true;

// ---------------------------------------------------------------------------------------------
// Start

start().catch((error) => {
    console.error(error);
    showStatus(`Rivlo non si è avviato: ${describe(error)}. Ricarica la pagina per riprovare.`);
});

async function start() {
    module = await createRivlo({ measureTextTwips });
    module.measureTextTwips = measureTextTwips;
    ensureFolder(TEAM_FOLDER);
    ensureFolder(OPEN_FOLDER);
    layout = module.WebWindow.layout();
    buildWindow();
    listen();
    fitToScreen();
    window.addEventListener("resize", fitToScreen);
    const folderReady = setUpTeamFolder();

    win = new module.WebWindow(TEAM_FOLDER);
    const kept = loadSession();
    applyOutputs(invoke("start", [""]).outputs);
    baseline = snapshot();
    if (kept) {
        restore(kept);
    }
    showStatus("");
    document.body.dataset.ready = "1";
    resolveReady();
    // The files for working offline are fetched once the window is ready, not in its way.
    registerServiceWorker();
    await folderReady;
}

function ensureFolder(path) {
    try {
        module.FS.mkdir(path);
    } catch {
        // there already
    }
}

function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
        return;
    }
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("service worker:", error));
}

function showStatus(text) {
    $("pageStatus").textContent = text;
}

// How wide a text is in a font of the window, as the controller asks for the counter.
const measureCanvas = document.createElement("canvas").getContext("2d");
function measureTextTwips(text, points, bold, italic) {
    measureCanvas.font = `${italic ? "italic " : ""}${bold ? "bold " : ""}${points * PIXELS_PER_POINT}px ${FONT_FAMILY}`;
    return Math.round(measureCanvas.measureText(String(text)).width * TWIPS_PER_PIXEL);
}

// ---------------------------------------------------------------------------------------------
// Building the window from the layout

function px(twips) {
    return Math.round(twips / TWIPS_PER_PIXEL);
}

function place(el, where) {
    el.style.left = `${px(where.left)}px`;
    el.style.top = `${px(where.top)}px`;
    el.style.width = `${px(where.width)}px`;
    el.style.height = `${px(where.height)}px`;
}

// A caption's text with "&" marking its access letter, drawn underlined ("&&" is an "&").
function fillCaption(el, caption) {
    el.textContent = "";
    let plain = "";
    for (let at = 0; at < caption.length; ++at) {
        const ch = caption[at];
        if (ch === "&" && at + 1 < caption.length) {
            const next = caption[++at];
            if (next === "&") {
                plain += "&";
                continue;
            }
            if (plain) {
                el.append(plain);
                plain = "";
            }
            const u = document.createElement("u");
            u.textContent = next;
            el.append(u);
            continue;
        }
        plain += ch;
    }
    if (plain) {
        el.append(plain);
    }
}

function colourOf(colour, kind, part) {
    switch (colour.source) {
    case "Given":
        return `rgb(${colour.rgb[0]}, ${colour.rgb[1]}, ${colour.rgb[2]})`;
    case "SystemWindow":
        return "var(--window)";
    case "SystemWindowText":
        return "var(--window-text)";
    default:
        if (part === "text") {
            return "var(--window-text)";
        }
        // Boxes and lists stand on the window colour, everything else on the face of a button.
        return kind === "TextBox" || kind === "ComboBox" || kind === "ListBox" ? "var(--window)" : "var(--button-face)";
    }
}

function applyLook(el, row) {
    const look = row.look;
    const face = colourOf(look.background, row.kind, "background");
    if (row.kind === "Frame") {
        // A frame is see-through, as on the desktop, so that the line of a frame it meets stays in
        // sight; only its caption stands on its face, over its own line.
        el.style.setProperty("--frame-face", face);
    } else {
        el.style.background = face;
    }
    el.style.color = colourOf(look.text, row.kind, "text");
    el.style.fontSize = `${look.font.points * PIXELS_PER_POINT}px`;
    el.style.fontWeight = look.font.bold ? "bold" : "normal";
    el.style.fontStyle = look.font.italic ? "italic" : "normal";
    if (row.kind === "Label" || row.kind === "TextBox" || row.kind === "ComboBox") {
        el.style.textAlign = look.align === "Centre" ? "center" : "left";
    }
}

function buildWindow() {
    const frm = $("frmRivlo");
    frm.style.width = `${px(layout.widthTwips)}px`;
    frm.style.height = `${px(layout.heightTwips)}px`;
    frm.setAttribute("aria-label", layout.caption);
    document.title = layout.caption;
    const frames = new Map();
    for (const row of layout.controls) {
        const parent = row.parent ? frames.get(row.parent) : frm;
        const built = buildControl(row);
        built.layout = row;
        built.shown = null;
        built.edits = { undo: 0, redo: 0 };
        const el = built.el;
        el.id = row.name;
        el.classList.add("control");
        el.dataset.control = row.name;
        place(el, row.place);
        applyLook(el, row);
        if (!row.everShown) {
            el.hidden = true;
        }
        parent.append(el);
        if (built.drop) {
            parent.append(built.drop, built.list);
            placeDrop(built, row.place);
        }
        if (row.kind === "Frame") {
            frames.set(row.name, el);
        }
        rows.push(built);
        byName.set(row.name, built);
    }
}

function buildControl(row) {
    switch (row.kind) {
    case "Frame": {
        const el = document.createElement("fieldset");
        if (row.caption) {
            const legend = document.createElement("legend");
            fillCaption(legend, row.caption);
            el.append(legend);
        }
        // The frame's line runs through the middle of its caption, and as far down where it has none,
        // as the desktop draws a frame: two frames that meet keep both their lines.
        el.style.setProperty("--line-top", `${Math.round((row.look.font.points * PIXELS_PER_POINT) / 2 + 1)}px`);
        return { el };
    }
    case "Label": {
        const el = document.createElement("div");
        el.className = "label";
        fillCaption(el, row.caption || "");
        return { el };
    }
    case "TextBox": {
        const el = document.createElement("input");
        el.type = "text";
        el.autocomplete = "off";
        el.spellcheck = false;
        if (row.typingLimit != null) {
            el.maxLength = row.typingLimit;
        }
        return { el };
    }
    case "ComboBox": {
        const el = document.createElement("input");
        el.type = "text";
        el.className = "combo";
        el.autocomplete = "off";
        el.spellcheck = false;
        el.setAttribute("role", "combobox");
        el.setAttribute("aria-expanded", "false");
        el.setAttribute("aria-autocomplete", "none");
        el.setAttribute("aria-controls", `${row.name}-list`);
        if (row.typingLimit != null) {
            el.maxLength = row.typingLimit;
        }
        const drop = document.createElement("button");
        drop.type = "button";
        drop.id = `${row.name}-drop`;
        drop.className = "drop";
        drop.tabIndex = -1;
        drop.dataset.combo = row.name;
        const list = document.createElement("ul");
        list.id = `${row.name}-list`;
        list.className = "choices";
        list.setAttribute("role", "listbox");
        list.dataset.combo = row.name;
        list.hidden = true;
        (row.items || []).forEach((item, index) => {
            const li = document.createElement("li");
            li.setAttribute("role", "option");
            li.setAttribute("aria-selected", "false");
            li.id = `${row.name}-item-${index}`;
            li.dataset.index = String(index);
            li.textContent = item;
            list.append(li);
        });
        list.style.font = "inherit";
        if (!row.everShown) {
            drop.hidden = true;
        }
        return { el, drop, list, current: -1 };
    }
    case "ListBox": {
        const el = document.createElement("div");
        el.className = "roster";
        el.setAttribute("role", "listbox");
        el.tabIndex = 0;
        return { el };
    }
    case "ImageBox": {
        const el = document.createElement("img");
        el.alt = "";
        // A picture whether it shows one or not, named by what it shows: with no picture it shows a
        // clear one, as an image with no source at all is left out of what a screen reader reads.
        el.setAttribute("role", "img");
        el.src = NO_PICTURE;
        el.dataset.picture = "";
        el.draggable = false;
        return { el };
    }
    case "Button": {
        const el = document.createElement("button");
        el.type = "button";
        fillCaption(el, row.caption || "");
        return { el };
    }
    case "ProgressBar": {
        const el = document.createElement("div");
        el.className = "bar";
        el.setAttribute("role", "progressbar");
        const range = row.range || {};
        // Drawn over the bars' range; read aloud as the percentage shown beside it (showReading).
        el.dataset.minimum = String(range.minimum ?? 1200);
        el.dataset.maximum = String(range.maximum ?? 2000);
        el.dataset.value = el.dataset.minimum;
        el.setAttribute("aria-valuemin", "0");
        el.setAttribute("aria-valuemax", "100");
        el.append(document.createElement("div"));
        return { el };
    }
    default:
        return { el: document.createElement("div") };
    }
}

function placeDrop(row, where) {
    const height = px(where.height);
    row.drop.style.left = `${px(where.left) + px(where.width) - 1 - parseFloat(getComputedStyle(row.drop).width || "17")}px`;
    row.drop.style.top = `${px(where.top) + 1}px`;
    row.drop.style.height = `${height - 2}px`;
    row.list.style.left = `${px(where.left)}px`;
    row.list.style.top = `${px(where.top) + height}px`;
    row.list.style.minWidth = `${px(where.width)}px`;
    row.list.style.fontSize = row.el.style.fontSize;
}

// The window as a whole, centred below the page's bar and scaled down when the screen is smaller
// than it.
function fitToScreen() {
    const desk = $("desk");
    const bar = $("pageBar");
    const above = bar.hidden ? 0 : bar.offsetHeight;
    desk.style.transform = "";
    const width = desk.offsetWidth;
    const height = desk.offsetHeight;
    const room = window.innerHeight - above;
    const scale = Math.min(1, window.innerWidth / width, room / height);
    desk.style.transform = scale < 1 ? `scale(${scale})` : "";
    const left = Math.max(0, Math.floor((window.innerWidth - width * scale) / 2));
    const top = above + Math.max(0, Math.floor((room - height * scale) / 2));
    desk.style.left = `${left}px`;
    desk.style.top = `${top}px`;
    document.body.dataset.scale = String(scale);
}

// ---------------------------------------------------------------------------------------------
// Calling the controller

// Runs one call of the window and returns its answer ({usedUp, outputs}).
function invoke(method, args) {
    const result = win[method](...args);
    return result && Array.isArray(result.outputs) ? result : { usedUp: false, outputs: [] };
}

// One event of the user: the call, its outputs applied, the files it saved delivered, and the
// session kept. `files` are the bytes of files the call's paths name (for a reload).
function run(method, args, files = null) {
    if (ended || !win) {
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
    record(method, args, files);
    applyOutputs(result.outputs);
    deliverWrittenFiles(opens(method, args));
    keepSession();
    return result;
}

// Whether a call hands the window a team file to open.
function opens(method, args) {
    return (
        method === "openNamed" ||
        (method === "filesDropped" && win.dropOpens(args[0])) ||
        (method === "fileChosen" && args[0] !== "")
    );
}

function applyOutputs(outputs) {
    for (const output of outputs) {
        if (ended) {
            return;
        }
        if (output.scene) {
            applyScene(output.scene);
        } else if (output.effect) {
            applyEffect(output);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

function applyScene(scene) {
    const wasApplying = applying;
    applying = true;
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
        applying = wasApplying;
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
        if (kind === "ComboBox") {
            markChoice(row, now.selection ?? -1);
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

// The roster's lines. A roster of team-file size has every line in the list; a longer one (any
// file up to the size the window opens may be a million empty lines) has only the lines in sight
// and some around them, the room of the others kept by a gap above and below them, so that it
// opens and scrolls in time that grows with its lines alone. The texts are kept in a plain array.
function showLines(row, lines, selection) {
    const el = row.el;
    if (!row.lines) {
        row.lines = { texts: [], first: 0, shown: [], selected: -1, lineHeight: 0 };
        el.addEventListener("scroll", () => renderLines(row), { passive: true });
    }
    const state = row.lines;
    if (lines !== undefined) {
        const texts = state.texts;
        let rebuild = lines.length !== texts.length || lines.length > WHOLE_ROSTER_LINES;
        if (!rebuild) {
            for (let at = 0; at < lines.length; ++at) {
                if (texts[at] !== lines[at]) {
                    state.shown[at].textContent = lines[at];
                }
            }
        }
        state.texts = lines;
        if (state.selected >= lines.length) {
            state.selected = -1;
        }
        if (rebuild) {
            renderLines(row, true);
        }
    }
    const count = state.texts.length;
    const now = selection >= 0 && selection < count ? selection : -1;
    if (state.selected !== now) {
        const was = lineElement(state, state.selected);
        if (was) {
            was.setAttribute("aria-selected", "false");
        }
        state.selected = now;
        const line = lineElement(state, now);
        if (line) {
            line.setAttribute("aria-selected", "true");
        }
    }
    if (now >= 0) {
        scrollToLine(row, now);
    } else {
        el.removeAttribute("aria-activedescendant");
    }
}

function lineElement(state, at) {
    return at >= state.first && at < state.first + state.shown.length ? state.shown[at - state.first] : null;
}

function makeLine(row, at, windowed) {
    const state = row.lines;
    const line = document.createElement("div");
    line.setAttribute("role", "option");
    line.setAttribute("aria-selected", at === state.selected ? "true" : "false");
    if (windowed) {
        line.setAttribute("aria-setsize", String(state.texts.length));
        line.setAttribute("aria-posinset", String(at + 1));
    }
    line.id = `${row.layout.name}-line-${at}`;
    line.dataset.row = String(at);
    line.textContent = state.texts[at];
    return line;
}

// Puts into the list the lines it shows: all of them, or for a long roster those in sight and
// ROSTER_LINES_AROUND on each side. `always` rebuilds them even where the same lines are in place.
function renderLines(row, always = false) {
    const el = row.el;
    const state = row.lines;
    const count = state.texts.length;
    let first = 0;
    let last = count;
    const windowed = count > WHOLE_ROSTER_LINES;
    if (windowed) {
        const height = lineHeight(row);
        const top = Math.floor(el.scrollTop / height);
        const inSight = Math.ceil(el.clientHeight / height) + 1;
        first = Math.max(0, top - ROSTER_LINES_AROUND);
        last = Math.min(count, top + inSight + ROSTER_LINES_AROUND);
    }
    if (!always && first === state.first && last === state.first + state.shown.length) {
        return;
    }
    const scrollTop = el.scrollTop;
    const lines = document.createDocumentFragment();
    const shown = [];
    for (let at = first; at < last; ++at) {
        const line = makeLine(row, at, windowed);
        shown.push(line);
        lines.append(line);
    }
    const focused = document.activeElement === el;
    el.textContent = "";
    if (windowed) {
        const height = lineHeight(row);
        lines.prepend(rosterGap(first * height));
        lines.append(rosterGap((count - last) * height));
    }
    el.append(lines);
    state.first = first;
    state.shown = shown;
    // Where the list was scrolled, as a list box keeps it when lines are added.
    el.scrollTop = scrollTop;
    if (focused && document.activeElement !== el) {
        el.focus({ preventScroll: true });
    }
    const selected = lineElement(state, state.selected);
    if (selected) {
        el.setAttribute("aria-activedescendant", selected.id);
    } else {
        el.removeAttribute("aria-activedescendant");
    }
}

function pageThroughLines(row, down) {
    const state = row.lines;
    const count = state.texts.length;
    if (state.selected < 0 || count === 0 || row.el.getAttribute("aria-disabled") === "true") {
        return;
    }
    const step = Math.max(1, Math.floor(row.el.clientHeight / lineHeight(row)) - 1);
    const next = Math.min(count - 1, Math.max(0, state.selected + (down ? step : -step)));
    if (next !== state.selected) {
        run("lineClicked", [next]);
    }
}

// The room of lines left out of the list, above or below those in it.
function rosterGap(height) {
    const gap = document.createElement("span");
    gap.className = "gap";
    gap.setAttribute("aria-hidden", "true");
    gap.style.height = `${height}px`;
    return gap;
}

// One line's height: every line has the same, an empty one too.
function lineHeight(row) {
    const state = row.lines;
    if (!state.lineHeight) {
        const probe = document.createElement("div");
        probe.textContent = "p";
        row.el.append(probe);
        state.lineHeight = parseFloat(getComputedStyle(probe).height) || 12;
        probe.remove();
    }
    return state.lineHeight;
}

// The selected line scrolled into sight, no further than needed.
function scrollToLine(row, at) {
    const el = row.el;
    const state = row.lines;
    if (state.texts.length > WHOLE_ROSTER_LINES) {
        const height = lineHeight(row);
        const top = at * height;
        if (top < el.scrollTop) {
            el.scrollTop = top;
        } else if (top + height > el.scrollTop + el.clientHeight) {
            el.scrollTop = top + height - el.clientHeight;
        }
        renderLines(row);
    }
    const line = lineElement(state, at);
    if (line) {
        el.setAttribute("aria-activedescendant", line.id);
        line.scrollIntoView({ block: "nearest" });
    }
}

function markChoice(row, selection) {
    for (const li of row.list.children) {
        li.setAttribute("aria-selected", Number(li.dataset.index) === selection ? "true" : "false");
    }
}

function focusControl(name, cause) {
    const row = byName.get(name);
    if (!row || messageOpen) {
        return;
    }
    const el = row.el;
    const wasApplying = applying;
    applying = true;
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
        applying = wasApplying;
    }
}

// Where the controller says the focus is, once the page has moved it elsewhere itself.
function refocus() {
    if (win && !ended && !messageOpen) {
        focusControl(win.focus(), "Program");
    }
}

// ---------------------------------------------------------------------------------------------
// Effects

function applyEffect(output) {
    switch (output.effect) {
    case "ShowMessage":
        if (replaying) {
            replayWaiting = output;
            return;
        }
        showMessage(output.title, output.text, output.icon, true, () => run("messageClosed", []));
        break;
    case "ChooseFile":
        if (replaying) {
            replayWaiting = output;
        } else {
            chooseFile();
        }
        break;
    case "ReadClipboard":
        if (replaying) {
            replayWaiting = output;
        } else {
            readClipboard(output.limit);
        }
        break;
    case "WriteClipboard":
        if (!replaying) {
            writeClipboard(output.text);
        }
        break;
    case "Quit":
        if (!replaying) {
            quit();
        }
        break;
    default:
        break;
    }
}

// The one message box: the controller's messages and the page's own, one after the other.
function showMessage(title, text, icon, fromController, after) {
    if (messageOpen) {
        pageMessages.push({ title, text, icon, fromController, after });
        return;
    }
    const dialog = $("message");
    $("messageTitle").textContent = title || "Rivlo";
    $("messageText").textContent = text;
    dialog.dataset.icon = String(icon || "None").toLowerCase();
    messageOpen = { fromController, after };
    closeAllLists();
    dialog.showModal();
    $("messageOk").focus();
}

function showPageMessage(text, icon = "Warning") {
    showMessage("Rivlo", text, icon, false, null);
}

function messageDone() {
    const done = messageOpen;
    messageOpen = null;
    if (!done) {
        return;
    }
    if (done.after) {
        done.after();
    }
    if (!messageOpen && pageMessages.length > 0) {
        const next = pageMessages.shift();
        showMessage(next.title, next.text, next.icon, next.fromController, next.after);
        return;
    }
    refocus();
}

async function chooseFile() {
    if (teamFolder && "showOpenFilePicker" in window) {
        try {
            const [handle] = await window.showOpenFilePicker({
                startIn: teamFolder,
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
    awaitingFile = true;
    try {
        input.showPicker();
    } catch {
        input.click();
    }
}

// The file the user chose, for the Open that asked; one handed to the page's file input when no
// Open asked for it (the browser had already closed its dialog) opens as a file named from outside.
async function openChosen(file, asked = true) {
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

function putFile(path, bytes) {
    module.FS.writeFile(path, bytes);
}

function readClipboard(limit) {
    const answer = (text) => {
        if (pendingPaste !== request) {
            return;
        }
        pendingPaste = null;
        const tooLarge = text.length > limit || utf8Length(text, limit) > limit;
        run("clipboardRead", tooLarge ? ["", true] : [text, false]);
    };
    const request = { answer };
    pendingPaste = request;
    const key = keyInProgress;
    if (key && isPasteKey(key)) {
        // The browser's own paste follows the key: its event brings the text without asking.
        key.letNative = true;
        setTimeout(() => fallbackRead(request, answer), 0);
        return;
    }
    fallbackRead(request, answer);
}

function fallbackRead(request, answer) {
    if (pendingPaste !== request) {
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

// The UTF-8 length of a text, counted no further than past `limit`.
function utf8Length(text, limit) {
    let bytes = 0;
    for (const ch of text) {
        const code = ch.codePointAt(0);
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes > limit) {
            break;
        }
    }
    return bytes;
}

function writeClipboard(text) {
    const key = keyInProgress;
    if (key && isCopyKey(key)) {
        key.letNative = true;
        pendingCopy = text;
        setTimeout(() => {
            if (pendingCopy === text) {
                pendingCopy = null;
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
    ended = true;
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

// ---------------------------------------------------------------------------------------------
// Saved files: a download, or the team folder the user picked

function deliverWrittenFiles(opened) {
    let written = [];
    try {
        written = win.writtenFiles();
    } catch (error) {
        console.error("writtenFiles", error);
    }
    if (written.length > 0 || opened) {
        baseline = snapshot();
    }
    if (replaying) {
        return;
    }
    for (const { name } of written) {
        let bytes;
        try {
            bytes = module.FS.readFile(`${TEAM_FOLDER}/${name}`);
        } catch (error) {
            showPageMessage(`Il file "${name}" salvato non si trova più: ${describe(error)}.`);
            continue;
        }
        if (teamFolder) {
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
    const folder = teamFolder;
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

async function setUpTeamFolder() {
    if (!("showDirectoryPicker" in window)) {
        return;
    }
    const button = $("teamFolder");
    $("pageBar").hidden = false;
    fitToScreen();
    button.addEventListener("click", pickTeamFolder);
    try {
        teamFolder = await loadFolderHandle();
    } catch (error) {
        console.warn("team folder:", error);
    }
    showTeamFolder();
}

async function pickTeamFolder() {
    try {
        const options = { id: "rivlo-squadre", mode: "readwrite" };
        if (teamFolder) {
            options.startIn = teamFolder;
        }
        teamFolder = await window.showDirectoryPicker(options);
        await storeFolderHandle(teamFolder).catch((error) => console.warn("team folder:", error));
    } catch (error) {
        if (error && error.name !== "AbortError") {
            showPageMessage(`La cartella non si può usare: ${folderProblem(error)}.`);
        }
    }
    showTeamFolder();
    refocus();
}

function showTeamFolder() {
    $("teamFolderName").textContent = !teamFolder
        ? "I file salvati vengono scaricati."
        : teamFolder.name
          ? `I file salvati vanno nella cartella "${teamFolder.name}".`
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

// ---------------------------------------------------------------------------------------------
// The session kept across a reload: every call the user's events made, replayed into a new window
// on the next visit, so the roster, the texts, the undo steps and the focus come back as they were.

function record(method, args, files) {
    if (replaying || !persisting) {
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

function keepSession() {
    if (replaying || !persisting || ended) {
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

function loadSession() {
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

function forgetSession() {
    sessionLog = [];
    try {
        localStorage.removeItem(STORAGE_KEY);
    } catch {
        // storage not available
    }
}

function layoutSignature() {
    return `${layout.controls.length}:${layout.focusOrder.join(",").length}`;
}

function restore(log) {
    replaying = true;
    let failed = false;
    try {
        for (const entry of log) {
            if (entry.f) {
                for (const [path, kept] of Object.entries(entry.f)) {
                    putFile(path, typeof kept === "string" ? fromBase64(kept) : new Uint8Array(kept.size));
                }
            }
            applyOutputs(invoke(entry.m, entry.a).outputs);
            deliverWrittenFiles(opens(entry.m, entry.a));
        }
    } catch (error) {
        console.warn("session not restored:", error);
        failed = true;
    } finally {
        replaying = false;
    }
    if (failed) {
        // Start again from an empty window rather than from half of the kept one.
        forgetSession();
        location.reload();
        return;
    }
    sessionLog = log;
    refocus();
    const waiting = replayWaiting;
    replayWaiting = null;
    if (waiting && win.waiting()) {
        if (waiting.effect === "ChooseFile") {
            // A file dialog cannot come back without the user's press: the choice is cancelled.
            run("fileChosen", [""]);
        } else {
            applyEffect(waiting);
        }
    }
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
function snapshot() {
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

function hasUnsavedChanges() {
    return !ended && win !== null && snapshot() !== baseline;
}

// ---------------------------------------------------------------------------------------------
// Events

function controlOf(target) {
    const el = target && target.closest ? target.closest("[data-control]") : null;
    return el ? byName.get(el.dataset.control) : null;
}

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

function isPasteKey(key) {
    return (key.name === "V" && key.modifiers === CTRL) || (key.name === "Insert" && key.modifiers === SHIFT);
}

function isCopyKey(key) {
    return (key.name === "C" && key.modifiers === CTRL) || (key.name === "Insert" && key.modifiers === CTRL);
}

function boxEdits(row) {
    if (!(row.el instanceof HTMLInputElement)) {
        return {};
    }
    return { canUndo: row.edits.undo > 0, canRedo: row.edits.redo > 0 };
}

function listen() {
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
        const asked = awaitingFile;
        awaitingFile = false;
        const file = input.files && input.files[0];
        if (file) {
            openChosen(file, asked && win.waiting());
        } else if (asked) {
            run("fileChosen", [""]);
        }
    });
    input.addEventListener("cancel", () => {
        if (awaitingFile) {
            awaitingFile = false;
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
    if (!messageOpen) {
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
    if (event.key !== "F6" || event.ctrlKey || event.altKey || event.metaKey || messageOpen || ended) {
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
            if (document.activeElement === row.el && !messageOpen) {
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
    if (row && row.layout.kind === "Button" && win && win.takePress(row.layout.name)) {
        // The press was answered once its message was closed: it goes nowhere now.
        event.preventDefault();
        swallowClick = row.layout.name;
        setTimeout(() => {
            swallowClick = null;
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
    if (applying || replaying || messageOpen) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || event.target !== row.el) {
        return;
    }
    const cause = pointerCause || keyCause || "Program";
    run("focusGained", [row.layout.name, cause]);
}

function onFocusOut(event) {
    const row = controlOf(event.target);
    if (row && row.list && !row.list.hidden) {
        closeList(row);
    }
}

function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229 || event.metaKey || ended) {
        return;
    }
    const row = controlOf(event.target);
    if (!row || event.target !== row.el) {
        return;
    }
    if (row.list && !row.list.hidden && listKey(row, event)) {
        return;
    }
    keyCause = "Keyboard";
    setTimeout(() => {
        keyCause = null;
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
    keyInProgress = key;
    let result;
    try {
        result = run("key", [name, modifiers, boxEdits(row)]);
    } finally {
        keyInProgress = null;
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

// A key while a combo box's list is open: the list's own. true when used up.
function listKey(row, event) {
    const items = row.list.children;
    const count = items.length;
    let current = row.current;
    switch (event.key) {
    case "ArrowDown":
        if (event.altKey) {
            closeList(row);
            break;
        }
        current = Math.min(count - 1, current + 1);
        break;
    case "ArrowUp":
        if (event.altKey) {
            closeList(row);
            break;
        }
        current = Math.max(0, current - 1);
        break;
    case "PageDown":
        current = Math.min(count - 1, current + 8);
        break;
    case "PageUp":
        current = Math.max(0, current - 8);
        break;
    case "Home":
        current = 0;
        break;
    case "End":
        current = count - 1;
        break;
    case "Enter":
        event.preventDefault();
        closeList(row);
        if (current >= 0) {
            run("itemChosen", [row.layout.name, current]);
        }
        return true;
    case "Escape":
        event.preventDefault();
        closeList(row);
        return true;
    case "Tab":
        closeList(row);
        return false;
    default:
        return false;
    }
    event.preventDefault();
    highlight(row, current);
    return true;
}

function toggleList(row) {
    if (row.list.hidden) {
        openList(row);
    } else {
        closeList(row);
    }
}

function openList(row) {
    closeAllLists();
    const items = Array.from(row.list.children);
    const chosen = items.findIndex((li) => li.textContent === row.el.value);
    row.list.hidden = false;
    // Below the box, or above it when the screen has no room below.
    row.list.style.top = `${row.el.offsetTop + row.el.offsetHeight}px`;
    if (row.list.getBoundingClientRect().bottom > window.innerHeight) {
        row.list.style.top = `${row.el.offsetTop - row.list.offsetHeight}px`;
    }
    row.el.setAttribute("aria-expanded", "true");
    highlight(row, chosen);
}

function closeList(row) {
    if (!row.list || row.list.hidden) {
        return;
    }
    row.list.hidden = true;
    row.el.setAttribute("aria-expanded", "false");
    row.el.removeAttribute("aria-activedescendant");
}

function closeAllLists() {
    for (const row of rows) {
        if (row.list) {
            closeList(row);
        }
    }
}

function highlight(row, index) {
    row.current = index;
    Array.from(row.list.children).forEach((li, at) => li.classList.toggle("current", at === index));
    const li = row.list.children[index];
    if (li) {
        row.el.setAttribute("aria-activedescendant", li.id);
        li.scrollIntoView({ block: "nearest" });
    } else {
        row.el.removeAttribute("aria-activedescendant");
    }
}

// A typed character goes into the box only when the box's rule lets it in.
function onBeforeInput(event) {
    if (applying || ended) {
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
                    ? win.characterPasses(name, characters[0].codePointAt(0))
                    : win.textPasses(name, event.data);
        }
        break;
    case "insertCompositionText":
        return; // judged when the composition ends
    case "deleteContentBackward":
        passes = win.characterPasses(name, 8);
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
function onCompositionStart(event) {
    const row = controlOf(event.target);
    if (row && row.el instanceof HTMLInputElement) {
        row.beforeComposition = row.el.value;
    }
}

function onCompositionEnd(event) {
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement) || applying || ended) {
        return;
    }
    const before = row.beforeComposition;
    row.beforeComposition = undefined;
    if (event.data && !win.textPasses(row.layout.name, event.data) && before !== undefined) {
        row.el.value = before;
        return;
    }
    run("textEdited", [row.layout.name, row.el.value]);
}

function onInput(event) {
    if (applying || ended) {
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

function onClick(event) {
    if (ended) {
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
        if (swallowClick === row.layout.name) {
            swallowClick = null;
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

function onWheel(event) {
    if (ended || (event.target.closest && event.target.closest("ul.choices"))) {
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

function onPaste(event) {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    if (pendingPaste) {
        event.preventDefault();
        pendingPaste.answer(text);
        return;
    }
    const row = controlOf(event.target);
    if (!row || !(row.el instanceof HTMLInputElement) || ended) {
        return;
    }
    event.preventDefault();
    pasteInto(row, text);
}

// Puts into a box what the box's rule keeps of a pasted text, where its selection is, as one step
// of the box's own undo.
function pasteInto(row, text) {
    const el = row.el;
    const name = row.layout.name;
    const length = Array.from(el.value).length;
    const start = el.selectionStart ?? el.value.length;
    const end = el.selectionEnd ?? start;
    const selected = Array.from(el.value.slice(start, end)).length;
    const limit = el.maxLength >= 0 ? el.maxLength : Infinity;
    let kept = "";
    let keptCount = 0;
    for (let at = 0; at < text.length && length - selected + keptCount < limit; ) {
        let size = Math.min(PASTE_PIECE, text.length - at);
        const last = text.charCodeAt(at + size - 1);
        if (at + size < text.length && last >= 0xd800 && last <= 0xdbff) {
            ++size; // a character of two units stays whole
        }
        const piece = win.pastedText(name, text.slice(at, at + size), length + keptCount, selected);
        kept += piece;
        keptCount += Array.from(piece).length;
        at += size;
    }
    if (Number.isFinite(limit)) {
        const room = Math.max(0, limit - (length - selected));
        const characters = Array.from(kept);
        if (characters.length > room) {
            kept = characters.slice(0, room).join("");
        }
    }
    if (kept === "") {
        return;
    }
    if (!document.execCommand("insertText", false, kept)) {
        el.setRangeText(kept, start, end, "end");
        el.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", data: kept, bubbles: true }));
    }
}

function onCopy(event) {
    if (pendingCopy === null) {
        return;
    }
    event.preventDefault();
    event.clipboardData.setData("text/plain", pendingCopy);
    pendingCopy = null;
}

function carriesFiles(event) {
    return event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files");
}

function onDragOver(event) {
    if (carriesFiles(event)) {
        event.preventDefault();
        event.dataTransfer.dropEffect = messageOpen || ended ? "none" : "copy";
    }
}

async function onDrop(event) {
    if (!carriesFiles(event)) {
        return;
    }
    // A file dropped anywhere on the page is the window's: the browser never opens it itself.
    event.preventDefault();
    if (messageOpen || ended || !win) {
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
    if (!win.dropAccepted(paths)) {
        return;
    }
    if (!win.dropOpens(paths)) {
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

function describe(error) {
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
