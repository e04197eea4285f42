// A combo box's list: opened and closed, and the keys it takes while open.

import { rows } from "./state.mjs";
import { run } from "./controller.mjs";

// A key while a combo box's list is open: the list's own. true when used up.
export function listKey(row, event) {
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
        current = Math.min(count - 1, current + row.shown.itemsShown);
        break;
    case "PageUp":
        current = Math.max(0, current - row.shown.itemsShown);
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

export function toggleList(row) {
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

export function closeList(row) {
    if (!row.list || row.list.hidden) {
        return;
    }
    row.list.hidden = true;
    row.el.setAttribute("aria-expanded", "false");
    row.el.removeAttribute("aria-activedescendant");
}

export function closeAllLists() {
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
