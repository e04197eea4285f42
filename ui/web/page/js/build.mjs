// Building the window from the layout.

import { $, byName, NO_PICTURE, rows, view } from "./state.mjs";

const FONT_FAMILY = 'Verdana, "DejaVu Sans", sans-serif';
const TWIPS_PER_PIXEL = 15; // at 96 dots per inch
const PIXELS_PER_POINT = 96 / 72;

// How wide a text is in a font of the window, as the controller asks for the counter.
const measureCanvas = document.createElement("canvas").getContext("2d");
export function measureTextTwips(text, points, bold, italic) {
    measureCanvas.font = `${italic ? "italic " : ""}${bold ? "bold " : ""}${points * PIXELS_PER_POINT}px ${FONT_FAMILY}`;
    return Math.round(measureCanvas.measureText(String(text)).width * TWIPS_PER_PIXEL);
}

// What the window's boxes and lists keep of their width for themselves, in twips, as the rules of
// look ask it (form::ControlChrome): [a text box, a combo box, a list's border, a scroll bar]. A
// box keeps its border, its padding (a combo box's holds its drop button) and a pixel for the caret.
export function controlChrome() {
    const first = (kind) => rows.find((row) => row.layout.kind === kind && row.layout.everShown);
    const kept = (box) => {
        const style = getComputedStyle(box);
        const room = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 1;
        return Math.round((box.offsetWidth - room) * TWIPS_PER_PIXEL);
    };
    const combo = first("ComboBox");
    const list = getComputedStyle(combo.list);
    const probe = document.createElement("div");
    probe.style.cssText = "position: absolute; visibility: hidden; width: 100px; height: 100px; overflow-y: scroll";
    document.body.append(probe);
    const scrollBar = probe.offsetWidth - probe.clientWidth;
    probe.remove();
    return [
        kept(first("TextBox").el),
        kept(combo.el),
        Math.round((parseFloat(list.borderLeftWidth) + parseFloat(list.borderRightWidth)) * TWIPS_PER_PIXEL),
        Math.round(scrollBar * TWIPS_PER_PIXEL),
    ];
}

export function px(twips) {
    return Math.round(twips / TWIPS_PER_PIXEL);
}

// The CSS size of a font of `points` points.
export function fontSize(points) {
    return `${points * PIXELS_PER_POINT}px`;
}

export function place(el, where) {
    el.style.left = `${px(where.left)}px`;
    el.style.top = `${px(where.top)}px`;
    el.style.width = `${px(where.width)}px`;
    el.style.height = `${px(where.height)}px`;
}

// A caption's text with "&" marking its access letter, drawn underlined ("&&" is an "&").
export function fillCaption(el, caption) {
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
    el.style.fontSize = fontSize(look.font.points);
    el.style.fontWeight = look.font.bold ? "bold" : "normal";
    el.style.fontStyle = look.font.italic ? "italic" : "normal";
    if (row.kind === "Label" || row.kind === "TextBox" || row.kind === "ComboBox") {
        el.style.textAlign = look.align === "Centre" ? "center" : "left";
    }
}

export function buildWindow() {
    const frm = $("frmRivlo");
    frm.style.width = `${px(view.layout.widthTwips)}px`;
    frm.style.height = `${px(view.layout.heightTwips)}px`;
    frm.setAttribute("aria-label", view.layout.caption);
    document.title = view.layout.caption;
    const frames = new Map();
    for (const row of view.layout.controls) {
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
        // Drawn over the bars' range; read aloud as the percentage shown beside it (showReading).
        el.dataset.minimum = String(row.range.minimum);
        el.dataset.maximum = String(row.range.maximum);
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

// Every drop-down button is as wide (--drop-width): placed by the style's own value, as reading a
// style makes the browser lay out the page so far.
export function placeDrop(row, where) {
    const height = px(where.height);
    row.drop.style.left = `calc(${px(where.left) + px(where.width) - 1}px - var(--drop-width))`;
    row.drop.style.top = `${px(where.top) + 1}px`;
    row.drop.style.height = `${height - 2}px`;
    row.list.style.left = `${px(where.left)}px`;
    row.list.style.top = `${px(where.top) + height}px`;
    // The list in the box's own font, whatever smaller one the box shows its text in.
    if (!row.list.style.fontSize) {
        row.list.style.fontSize = row.el.style.fontSize;
    }
}

// The page's bar's height (shown or not): read once, before the window is built, as reading a size
// makes the browser lay out the whole page.
let barHeight = null;

export function measurePageBar() {
    if (barHeight === null) {
        const bar = $("pageBar");
        const hidden = bar.hidden;
        bar.hidden = false;
        barHeight = bar.offsetHeight;
        bar.hidden = hidden;
    }
}

// The window as a whole, centred below the page's bar and scaled down when the screen is smaller
// than it. Its size is the one buildWindow gave it, so placing it asks the browser for no layout.
export function fitToScreen() {
    const desk = $("desk");
    const frm = $("frmRivlo");
    const bar = $("pageBar");
    measurePageBar();
    const above = bar.hidden ? 0 : barHeight;
    const width = parseFloat(frm.style.width);
    const height = parseFloat(frm.style.height);
    const room = window.innerHeight - above;
    const scale = Math.min(1, window.innerWidth / width, room / height);
    desk.style.transform = scale < 1 ? `scale(${scale})` : "";
    const left = Math.max(0, Math.floor((window.innerWidth - width * scale) / 2));
    const top = above + Math.max(0, Math.floor((room - height * scale) / 2));
    desk.style.left = `${left}px`;
    desk.style.top = `${top}px`;
    document.body.dataset.scale = String(scale);
}
