// The roster list.

import { run } from "./controller.mjs";

// A roster of up to this many lines has all of them in the list; a longer one only those in sight
// and this many on each side.
const WHOLE_ROSTER_LINES = 1000;
const ROSTER_LINES_AROUND = 50;

// The roster's lines. A roster of team-file size has every line in the list; a longer one (any
// file up to the size the window opens may be a million empty lines) has only the lines in sight
// and some around them, the room of the others kept by a gap above and below them, so that it
// opens and scrolls in time that grows with its lines alone. The texts are kept in a plain array.
export function showLines(row, lines, selection) {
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
    // A list with no lines is not scrolled; reading where it is would lay out the page.
    const scrollTop = state.shown.length === 0 && !windowed ? 0 : el.scrollTop;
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
    if (scrollTop !== 0) {
        el.scrollTop = scrollTop;
    }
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

export function pageThroughLines(row, down) {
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
