// The roster list's menu and the dialogs of its tools, as the controller asks for them: a popup
// menu (role "menu") opened at the pointer or under the list's selected line, a small input for
// the overall, and the list of what differs from a team file. Each answers the controller once it
// closes.

import { $, byName } from "./state.mjs";
import { run } from "./controller.mjs";
import { refocus } from "./scene.mjs";
import { closeAllLists } from "./combo.mjs";

let menuShown = null; // { items, elements } while the menu is open
let lastPointer = { x: 0, y: 0 }; // where the pointer was last pressed, for a menu opened by it

export function notePointer(event) {
    lastPointer = { x: event.clientX, y: event.clientY };
}

export function menuOpen() {
    return menuShown !== null;
}

function element(tag, attributes = {}, text = "") {
    const el = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        el.setAttribute(name, value);
    }
    if (text) {
        el.textContent = text;
    }
    return el;
}

// ---- The menu ----------------------------------------------------------------------------------

function menuElement() {
    let menu = $("mnuRoster");
    if (!menu) {
        menu = element("div", { id: "mnuRoster", role: "menu", "aria-label": "Elenco", tabindex: "-1" });
        menu.hidden = true;
        menu.addEventListener("keydown", onMenuKey);
        menu.addEventListener("click", onMenuClick);
        // The right button's release over the menu opens no menu of the browser's.
        menu.addEventListener("contextmenu", (event) => event.preventDefault());
        menu.addEventListener("mouseover", (event) => {
            const item = event.target.closest("[role=menuitem]");
            if (item) {
                item.focus();
            }
        });
        document.body.append(menu);
        // A press anywhere else closes it with nothing chosen, as a menu of the desktop.
        document.addEventListener(
            "pointerdown",
            (event) => {
                if (menuShown && !menu.contains(event.target)) {
                    closeMenu(-1);
                }
            },
            true,
        );
    }
    return menu;
}

// A key as the menu shows it ("Alt+Su") in the names aria-keyshortcuts takes ("Alt+ArrowUp").
const KEY_PARTS = { Ctrl: "Control", Su: "ArrowUp", "Giù": "ArrowDown" };
function shortcutOf(keys) {
    return keys
        .split("+")
        .map((part) => KEY_PARTS[part] || part)
        .join("+");
}

// The item's text with its access key underlined.
function itemLabel(item) {
    const label = element("span", { class: "label" });
    const at = item.accessKey ? item.text.toLowerCase().indexOf(item.accessKey.toLowerCase()) : -1;
    if (at < 0) {
        label.textContent = item.text;
    } else {
        label.append(item.text.slice(0, at), element("u", {}, item.text[at]), item.text.slice(at + 1));
    }
    return label;
}

export function showMenu(effect) {
    closeAllLists();
    const menu = menuElement();
    menu.textContent = "";
    const elements = [];
    effect.items.forEach((item, index) => {
        if (item.separatorBefore && index > 0) {
            menu.append(element("div", { role: "separator" }));
        }
        const el = element("div", {
            role: "menuitem",
            id: `mnuRoster-${index}`,
            tabindex: "-1",
            "aria-label": item.text,
            "aria-disabled": item.enabled ? "false" : "true",
        });
        if (item.keys) {
            el.setAttribute("aria-keyshortcuts", shortcutOf(item.keys));
        }
        el.dataset.index = String(index);
        el.append(itemLabel(item), element("span", { class: "keys", "aria-hidden": "true" }, item.keys));
        menu.append(el);
        elements.push(el);
    });
    menuShown = { items: effect.items, elements };
    menu.hidden = false;
    // At the pointer, or under the list's selected line (its top without one), inside the page.
    let { x, y } = lastPointer;
    if (!effect.atPointer) {
        const list = byName.get("listDat").el;
        const line = list.querySelector("[role=option][aria-selected=true]");
        const box = list.getBoundingClientRect();
        const lineBox = line ? line.getBoundingClientRect() : null;
        const seen = lineBox && lineBox.bottom > box.top && lineBox.top < box.bottom;
        x = seen ? lineBox.left : box.left;
        y = seen ? lineBox.bottom : box.top;
    }
    const size = menu.getBoundingClientRect();
    x = Math.max(0, Math.min(x, window.innerWidth - size.width));
    y = y + size.height > window.innerHeight ? Math.max(0, y - size.height) : y;
    menu.style.left = `${x + window.scrollX}px`;
    menu.style.top = `${y + window.scrollY}px`;
    elements[0].focus();
}

function closeMenu(index) {
    if (!menuShown) {
        return;
    }
    const { items } = menuShown;
    menuShown = null;
    $("mnuRoster").hidden = true;
    // A disabled item chooses nothing.
    const chosen = index >= 0 && items[index] && items[index].enabled ? index : -1;
    run("menuChosen", [chosen]);
    if (!toolOpen()) {
        refocus();
    }
}

function onMenuClick(event) {
    const item = event.target.closest("[role=menuitem]");
    if (item && item.getAttribute("aria-disabled") !== "true") {
        closeMenu(Number(item.dataset.index));
    }
}

function onMenuKey(event) {
    if (!menuShown) {
        return;
    }
    const { elements, items } = menuShown;
    const at = elements.indexOf(document.activeElement);
    const move = (to) => elements[(to + elements.length) % elements.length].focus();
    event.preventDefault();
    event.stopPropagation();
    switch (event.key) {
    case "ArrowDown":
        move(at + 1);
        return;
    case "ArrowUp":
        move(at < 0 ? -1 : at - 1);
        return;
    case "Home":
        move(0);
        return;
    case "End":
        move(-1);
        return;
    case "Enter":
    case " ":
        if (at >= 0 && items[at].enabled) {
            closeMenu(at);
        }
        return;
    case "Escape":
    case "Tab":
        closeMenu(-1);
        return;
    default:
        break;
    }
    // An item's access key chooses it.
    const letter = event.key.length === 1 ? event.key.toUpperCase() : "";
    const keyed = items.findIndex((item) => item.accessKey && item.accessKey.toUpperCase() === letter);
    if (keyed >= 0 && items[keyed].enabled) {
        closeMenu(keyed);
    }
}

// ---- The dialogs -------------------------------------------------------------------------------

// A dialog with a title bar, built once: its parts by id (`${id}Title`, `${id}Caption`).
function dialogElement(id, build) {
    let dialog = $(id);
    if (!dialog) {
        dialog = element("dialog", { id, class: "tool", "aria-labelledby": `${id}Title` });
        dialog.append(element("div", { id: `${id}Title`, class: "toolTitle" }));
        build(dialog);
        document.body.append(dialog);
    }
    return dialog;
}

function button(id, text) {
    return element("button", { type: "button", id }, text);
}

export function askNumber(effect) {
    closeAllLists();
    const dialog = dialogElement("frmMedia", (d) => {
        const body = element("div", { class: "toolBody" });
        const caption = element("label", { id: "frmMediaCaption", for: "txtMedia" });
        const box = element("input", { id: "txtMedia", type: "text", inputmode: "numeric", autocomplete: "off" });
        // Digits only, as the height and age boxes take them.
        box.addEventListener("beforeinput", (event) => {
            if (event.data && !/^[0-9]+$/.test(event.data)) {
                event.preventDefault();
            }
        });
        box.addEventListener("keydown", (event) => {
            if (event.key === "Enter") {
                event.preventDefault();
                d.close("ok");
            }
        });
        body.append(caption, box);
        const buttons = element("div", { class: "toolButtons" });
        const ok = button("frmMediaOk", "OK");
        const cancel = button("frmMediaCancel", "Annulla");
        ok.addEventListener("click", () => d.close("ok"));
        cancel.addEventListener("click", () => d.close("cancel"));
        buttons.append(ok, cancel);
        d.append(body, buttons);
        d.addEventListener("close", () => {
            const given = d.returnValue === "ok";
            run("numberGiven", [given ? box.value : "", given]);
            if (!toolOpen()) {
                refocus();
            }
        });
    });
    $("frmMediaTitle").textContent = effect.title;
    $("frmMediaCaption").textContent = effect.prompt;
    const box = $("txtMedia");
    box.setAttribute("aria-label", effect.read);
    box.maxLength = effect.maxLength;
    box.value = effect.text;
    dialog.returnValue = "";
    dialog.showModal();
    box.focus();
    box.select();
}

export function showList(effect) {
    closeAllLists();
    const dialog = dialogElement("frmConfronto", (d) => {
        const body = element("div", { class: "toolBody" });
        body.append(
            element("p", { id: "frmConfrontoCaption" }),
            element("ul", { id: "lstDifferenze", role: "list", tabindex: "0" }),
        );
        const buttons = element("div", { class: "toolButtons" });
        const ok = button("frmConfrontoOk", "OK");
        ok.addEventListener("click", () => d.close());
        buttons.append(ok);
        d.append(body, buttons);
        d.addEventListener("close", () => {
            run("listClosed", []);
            if (!toolOpen()) {
                refocus();
            }
        });
    });
    $("frmConfrontoTitle").textContent = effect.title;
    $("frmConfrontoCaption").textContent = effect.heading;
    const rows = $("lstDifferenze");
    rows.setAttribute("aria-label", effect.read);
    rows.textContent = "";
    for (const row of effect.rows) {
        rows.append(element("li", {}, row));
    }
    dialog.showModal();
    $("frmConfrontoOk").focus();
}

// Whether a tools' dialog or the menu holds the page, as a modal does.
export function toolOpen() {
    return menuShown !== null || ["frmMedia", "frmConfronto"].some((id) => $(id) && $(id).open);
}
