#!/usr/bin/python3
"""Drives the browser edition's page in headless Chromium for the tests.

Reads one JSON request a line on standard input and writes one JSON answer a line on standard
output. Events reach the page as a user makes them: keys through WebDriver, mouse clicks at a
control's centre, the wheel, a dropped file, the file picker answered with a path. Messages are
read from the page's dialog and closed with Enter; saved files are the browser's downloads, moved
into the session's team folder once complete.

Requests ({"do": ...}):
  start {folder}                  a fresh page over the team folder, ready to type
  send {step}                     one event (see `send`)
  prepareFile {path|null}         what the next file picker answers (null: cancelled)
  prepareClipboard {text}         what the clipboard holds
  shown {control}                 what a control shows
  droppedList {control}           a combo box's list as it opens: {width, itemsShown}
  measureText {text, points, bold, italic}
                                  how wide a text is in the page's font, in twips
  chrome                          what the page's boxes and lists keep of their width, in twips
  focus, messages, ended          the focused control, the messages so far, whether it ended
  keys {keys}                     key presses ({"key", "shift", "ctrl", "alt"} each) sent in turn,
                                  answering nothing they open (a message stays open)
  reload                          the page reloaded, ready to type again
  script {source, args}           a script run in the page, its value answered
  screenshot {path}               the page as drawn, a PNG at `path`
  stop                            the browser closed
Every answer is {"ok": true, "value": ...} or {"ok": false, "error": "..."}.

The page is served on 127.0.0.1 from the folder in RIVLO_WEB_PAGE; Chromium is RIVLO_CHROMIUM or
the one on PATH, with its driver RIVLO_CHROMEDRIVER or chromedriver on PATH.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import NoSuchWindowException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

KEYS = {
    "Tab": Keys.TAB,
    "Enter": Keys.RETURN,
    "Escape": Keys.ESCAPE,
    "Up": Keys.UP,
    "Down": Keys.DOWN,
    "Left": Keys.LEFT,
    "Right": Keys.RIGHT,
    "Home": Keys.HOME,
    "End": Keys.END,
    "PageUp": Keys.PAGE_UP,
    "PageDown": Keys.PAGE_DOWN,
    "Insert": Keys.INSERT,
    "Delete": Keys.DELETE,
    "F6": Keys.F6,
}

# Installed before the page's own scripts: counts the downloads the page starts (an <a download>
# clicked), the file pickers it opens and the messages closed, so the driver knows when to wait for
# a file and when to answer a picker, and notes the page's uncaught errors. It changes nothing the
# page does.
WATCH = r"""
(() => {
  window.__rivloWatch = {downloads: 0, pickers: 0, closed: 0, errors: []};
  window.addEventListener('error', (event) => window.__rivloWatch.errors.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => window.__rivloWatch.errors.push(String(event.reason)));
  window.addEventListener('close', (event) => {
    if (event.target instanceof HTMLDialogElement) window.__rivloWatch.closed++;
  }, true);
  const click = HTMLElement.prototype.click;
  HTMLElement.prototype.click = function () {
    if (this instanceof HTMLAnchorElement && this.hasAttribute('download')) window.__rivloWatch.downloads++;
    if (this instanceof HTMLInputElement && this.type === 'file') window.__rivloWatch.pickers++;
    return click.apply(this, arguments);
  };
  if (HTMLInputElement.prototype.showPicker) {
    const showPicker = HTMLInputElement.prototype.showPicker;
    HTMLInputElement.prototype.showPicker = function () {
      if (this.type === 'file') { window.__rivloWatch.pickers++; return undefined; }
      return showPicker.apply(this, arguments);
    };
  }
  const dispatch = EventTarget.prototype.dispatchEvent;
  EventTarget.prototype.dispatchEvent = function (event) {
    if (event.type === 'click' && this instanceof HTMLAnchorElement && this.hasAttribute('download'))
      window.__rivloWatch.downloads++;
    return dispatch.apply(this, arguments);
  };
})();
"""

# Resolves once the page's DOM has been still for `quiet` ms and a frame has been drawn. With
# `change` (an answer the page reads asynchronously: a file, the clipboard), the stillness counts
# only after the DOM has changed once, or after a second without a change.
SETTLE = r"""
const quiet = arguments[0], change = arguments[1], done = arguments[arguments.length - 1];
let last = performance.now(), changed = false;
const observer = new MutationObserver(() => { last = performance.now(); changed = true; });
observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
const started = performance.now();
const check = () => {
  const now = performance.now();
  const waited = change && !changed && now - started < 1000;
  if ((!waited && now - last >= quiet) || now - started > 5000) { observer.disconnect(); done(true); }
  else setTimeout(check, 5);
};
requestAnimationFrame(() => setTimeout(check, 0));
"""

SHOWN = r"""
const el = document.getElementById(arguments[0]);
if (!el) return null;
const shown = {text: '', enabled: true, visible: !el.hidden, selection: -1, value: 0, picture: '',
               lines: [], fontPoints: 0, minimum: 0, maximum: 0};
shown.enabled = !(el.disabled || el.getAttribute('aria-disabled') === 'true');
const role = el.getAttribute('role');
if (el.tagName === 'INPUT') {
  shown.text = el.value;
  shown.fontPoints = parseFloat(getComputedStyle(el).fontSize) * 72 / 96;
  const list = document.getElementById(el.id + '-list');
  if (list) {
    const items = [...list.querySelectorAll('[role=option]')];
    let at = items.findIndex(li => li.getAttribute('aria-selected') === 'true');
    if (at < 0) at = items.findIndex(li => li.textContent === el.value);
    shown.selection = at;
  }
} else if (role === 'listbox') {
  const lines = [...el.querySelectorAll('[role=option]')];
  shown.lines = lines.map(line => line.textContent);
  shown.selection = lines.findIndex(line => line.getAttribute('aria-selected') === 'true');
} else if (role === 'progressbar') {
  // The value its fill stands for in its range, once it is drawn.
  shown.minimum = Number(el.dataset.minimum);
  shown.maximum = Number(el.dataset.maximum);
  shown.value = Number(el.dataset.value || 0);
  const style = getComputedStyle(el);
  const track = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  if (track > 0 && el.firstElementChild) {
    const share = el.firstElementChild.getBoundingClientRect().width / track;
    shown.value = Math.round(shown.minimum + share * (shown.maximum - shown.minimum));
  }
} else if (el.tagName === 'IMG') {
  shown.picture = el.dataset.picture || '';
} else if (el.tagName === 'FIELDSET') {
  const legend = el.querySelector(':scope > legend');
  shown.text = legend ? legend.textContent : '';
} else {
  shown.text = el.textContent;
}
return shown;
"""

# A combo box's list shown where it is and read back: its width in pixels and how many items lie
# wholly inside it, scrolled to its top; then as it was.
DROPPED_LIST = r"""
const list = document.getElementById(arguments[0] + '-list');
if (!list) return null;
const hidden = list.hidden, top = list.scrollTop;
list.hidden = false;
list.scrollTop = 0;
const whole = list.getBoundingClientRect();
const inside = {top: whole.top + list.clientTop, bottom: whole.top + list.clientTop + list.clientHeight};
const items = [...list.querySelectorAll('[role=option]')].filter(li => {
  const at = li.getBoundingClientRect();
  return at.top >= inside.top - 0.5 && at.bottom <= inside.bottom + 0.5;
});
const shown = {width: Math.round(whole.width), itemsShown: items.length};
list.scrollTop = top;
list.hidden = hidden;
return shown;
"""

# How wide a text is in the page's font, in twips (15 to a CSS pixel), measured in a canvas of the
# driver's own in the family the window's boxes are drawn in.
MEASURE_TEXT = r"""
const [text, points, bold, italic] = arguments;
const canvas = window.__rivloMeasure || (window.__rivloMeasure = document.createElement('canvas').getContext('2d'));
const family = getComputedStyle(document.getElementById('txtName')).fontFamily;
canvas.font = `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${points * 96 / 72}px ${family}`;
return Math.round(canvas.measureText(text).width * 15);
"""

# What the page's boxes and lists keep of their width, in twips: a text box and a combo box their
# border, padding and a pixel for the caret; a list its border, and a scroll bar's width.
CHROME = r"""
const kept = (box) => {
  const style = getComputedStyle(box);
  const room = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 1;
  return Math.round((box.offsetWidth - room) * 15);
};
const list = getComputedStyle(document.getElementById('cboRuolo-list'));
const probe = document.createElement('div');
probe.style.cssText = 'position: absolute; visibility: hidden; width: 100px; height: 100px; overflow-y: scroll';
document.body.append(probe);
const scrollBar = probe.offsetWidth - probe.clientWidth;
probe.remove();
return [kept(document.getElementById('txtAlt')), kept(document.getElementById('cboRuolo')),
        Math.round((parseFloat(list.borderLeftWidth) + parseFloat(list.borderRightWidth)) * 15),
        Math.round(scrollBar * 15)];
"""

OPEN_MESSAGE = r"""
const box = document.getElementById('message');
if (!box || !box.open) return null;
const part = id => { const el = document.getElementById(id); return el ? el.innerText : ''; };
return {title: part('messageTitle'), text: part('messageText'), icon: box.dataset.icon || 'none',
        modal: box.matches(':modal')};
"""

DROP = r"""
const [name, data, kind] = arguments;
const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
const transfer = new DataTransfer();
transfer.items.add(new File([bytes], name, {type: kind}));
const frame = document.getElementById('frmRivlo') || document.body;
const box = frame.getBoundingClientRect();
const x = box.left + box.width / 2, y = box.top + box.height / 2;
const target = document.elementFromPoint(x, y) || document.body;
const at = {bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, dataTransfer: transfer};
target.dispatchEvent(new DragEvent('dragenter', at));
const over = new DragEvent('dragover', at);
target.dispatchEvent(over);
if (over.defaultPrevented) target.dispatchEvent(new DragEvent('drop', at));
else target.dispatchEvent(new DragEvent('dragleave', at));
return over.defaultPrevented;
"""


WHEEL = r"""
const [el, deltaY] = arguments;
const box = el.getBoundingClientRect();
const x = box.left + box.width / 2, y = box.top + box.height / 2;
const target = document.elementFromPoint(x, y) || el;
const event = new WheelEvent('wheel', {bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y,
                                       deltaY, deltaMode: WheelEvent.DOM_DELTA_PIXEL});
// What Chromium gives a wheel's own event of this size: 120 to a notch, positive away from the
// user. A constructed event cannot be given it, and Chromium fills it with the wrong sign.
for (const name of ['wheelDeltaY', 'wheelDelta']) Object.defineProperty(event, name, {value: -deltaY});
target.dispatchEvent(event);
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".mjs": "text/javascript",
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
    }

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(folder):
    """Serves `folder` on 127.0.0.1 at a free port; returns the server and its address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def find_program(variable, name):
    found = os.environ.get(variable) or shutil.which(name)
    if not found:
        raise RuntimeError("no %s: install it or set %s" % (name, variable))
    return found


def chromium_options(profile, downloads, width=1024, height=768):
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("RIVLO_CHROMIUM", "chromium")
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--user-data-dir=" + profile, "--force-device-scale-factor=1",
                 "--window-size=%d,%d" % (width, height), "--lang=it"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        "intl.accept_languages": "it",
    })
    # A prompt left open (the page asking before it is left) is the test's to answer.
    options.set_capability("unhandledPromptBehavior", "ignore")
    return options


def start_chromium(profile, downloads, width=1024, height=768, page_load_strategy="normal"):
    """Chromium under its driver; with page_load_strategy "none" a `get` returns once the
    navigation is under way instead of at the load event."""
    service = Service(find_program("RIVLO_CHROMEDRIVER", "chromedriver"), log_path=os.devnull)
    options = chromium_options(profile, downloads, width, height)
    options.page_load_strategy = page_load_strategy
    return webdriver.Chrome(service=service, options=options)


class Page:
    """One Chromium for the driver's life, a fresh page (tab, storage and downloads) per start."""

    def __init__(self, page_folder, width=1024, height=768):
        self.page_folder = page_folder
        self.width, self.height = width, height
        self.scratch = tempfile.mkdtemp(prefix="rivlo-web-")
        self.downloads = os.path.join(self.scratch, "downloads")
        os.mkdir(self.downloads)
        self.server, self.url = serve(page_folder)
        self.browser = start_chromium(os.path.join(self.scratch, "profile"), self.downloads, width, height)
        self.browser.set_script_timeout(30)
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        self.origin = self.url.rstrip("/")
        self.browser.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.spare = self.browser.current_window_handle
        self.tab = None
        self.folder = None
        self.next_file = None
        self.file_prepared = False
        self.shown_messages = []
        self.closed = False
        self.downloads_seen = 0
        self.pickers_seen = 0

    # ---- The page's life ---------------------------------------------------------------------

    def start(self, folder, width=None, height=None):
        self.close_tab()
        self.width, self.height = width or self.width, height or self.height
        self.folder = folder
        self.shown_messages = []
        self.closed = False
        self.next_file, self.file_prepared = None, False
        self.browser.switch_to.window(self.spare)
        # Nothing kept from the session before: no stored team, no cached page.
        self.browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": self.origin, "storageTypes": "all"})
        self.browser.switch_to.new_window("tab")
        self.tab = self.browser.current_window_handle
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        # A picker the page opens waits for the driver's answer; headless, Chromium would cancel it.
        self.browser.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
        self.browser.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": self.downloads})
        # The tab has the focus, as the window a user types into does (the clipboard needs it).
        self.browser.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": self.width, "height": self.height, "deviceScaleFactor": 1, "mobile": False})
        self.browser.get(self.url)
        self.wait_ready()
        self.after_event()

    def wait_ready(self):
        self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const wait = () => window.rivloReady ? window.rivloReady.then(() => done(true), e => done(String(e)))"
            " : setTimeout(wait, 10); wait();")
        self.downloads_seen = self.watch()["downloads"]
        self.pickers_seen = self.watch()["pickers"]

    def reload(self):
        self.browser.refresh()
        self.answer_leave_prompt(True)
        self.wait_ready()
        self.after_event()

    def close_tab(self):
        if self.tab is None:
            return
        try:
            self.browser.switch_to.window(self.tab)
            self.browser.close()
            self.answer_leave_prompt(True)
        except WebDriverException:
            pass
        self.tab = None
        self.browser.switch_to.window(self.spare)

    def answer_leave_prompt(self, leave):
        try:
            alert = self.browser.switch_to.alert
        except WebDriverException:
            return False
        if leave:
            alert.accept()
        else:
            alert.dismiss()
        return True

    def stop(self):
        try:
            self.browser.quit()
        finally:
            self.server.shutdown()
            shutil.rmtree(self.scratch, ignore_errors=True)

    # ---- Reading the page --------------------------------------------------------------------

    def run(self, source, *args):
        return self.browser.execute_script(source, *args)

    def watch(self):
        return self.run("return window.__rivloWatch || {downloads: 0, pickers: 0, closed: 0};")

    def settle(self, quiet=40, change=False):
        self.browser.execute_async_script(SETTLE, quiet, change)

    def element(self, control):
        return self.browser.find_element(By.ID, control)

    def shown(self, control):
        shown = self.run(SHOWN, control)
        if shown is None:
            raise RuntimeError("the page has no control " + control)
        return shown

    def read(self, control):
        """What a screen reader is told of a control: its node in Chromium's accessibility tree (role,
        name, and value or value text), and for a combo box the names of its drop-down button and list."""
        nodes = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_backend = {node.get("backendDOMNodeId"): node for node in nodes}
        by_id = {node["nodeId"]: node for node in nodes}
        root = self.browser.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]

        def node_of(element_id):
            found = self.browser.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": "#" + element_id})
            if not found.get("nodeId"):
                return None
            backend = self.browser.execute_cdp_cmd("DOM.describeNode", {"nodeId": found["nodeId"]})["node"]
            return by_backend.get(backend["backendNodeId"])

        def text_of(node):
            # A node read by its text alone (a label) has its words in the static texts below it.
            if node.get("role", {}).get("value") == "StaticText":
                return node.get("name", {}).get("value", "")
            return "".join(text_of(by_id[child]) for child in node.get("childIds", []) if child in by_id)

        def answer(node):
            if node is None:
                return None
            role = node.get("role", {}).get("value", "")
            name = node.get("name", {}).get("value", "")
            if role in ("generic", "none") and not name:
                name = text_of(node)
            properties = {prop["name"]: prop["value"].get("value") for prop in node.get("properties", [])}
            value = node.get("value", {}).get("value", "")
            return {"role": role, "name": name, "value": "" if value == "" else str(value),
                    "valueText": properties.get("valuetext") or "", "valueMax": properties.get("valuemax"),
                    "ignored": node.get("ignored", False)}

        read = answer(node_of(control))
        if read is None:
            raise RuntimeError("the page has no control " + control)
        read["drop"] = answer(node_of(control + "-drop"))
        read["list"] = answer(node_of(control + "-list"))
        return read

    def focus(self):
        return self.run("const el = document.activeElement;"
                        "return el && el !== document.body && el.id ? el.id : '';")

    def ended(self):
        if self.closed:
            return True
        try:
            self.browser.switch_to.window(self.tab)
        except NoSuchWindowException:
            self.closed = True
            self.browser.switch_to.window(self.spare)
            return True
        return bool(self.run(
            "const frame = document.getElementById('frmRivlo');"
            "return document.body.dataset.ended === '1' || document.body.classList.contains('ended')"
            " || !frame || frame.hidden;"))

    # ---- After every event: messages, pickers and downloads ----------------------------------

    def after_event(self):
        """Answers what the event opened, in turn, until the page waits for the user again."""
        for _ in range(50):
            watch = self.watch()
            if watch["pickers"] > self.pickers_seen:
                self.pickers_seen = watch["pickers"]
                self.answer_picker()
                continue
            if watch["downloads"] > self.downloads_seen:
                self.collect_downloads(watch["downloads"] - self.downloads_seen)
                self.downloads_seen = watch["downloads"]
                continue
            message = self.run(OPEN_MESSAGE)
            if message is not None:
                self.shown_messages.append(message)
                # Enter in the box, where the dialog put the focus. Another message may follow at
                # once, but this one must have closed.
                ActionChains(self.browser).send_keys(Keys.RETURN).perform()
                self.settle(10)
                if self.watch()["closed"] <= watch["closed"]:
                    raise RuntimeError("Enter did not close the message " + json.dumps(message, ensure_ascii=False))
                continue
            return
        raise RuntimeError("the page kept asking")

    def answer_picker(self):
        picker = self.element("openFile")
        file, prepared = self.next_file, self.file_prepared
        self.next_file, self.file_prepared = None, False
        if prepared and file:
            picker.send_keys(file)
        else:
            self.run("arguments[0].dispatchEvent(new Event('cancel', {bubbles: true}));", picker)
        self.settle(40, change=bool(prepared and file))

    def collect_downloads(self, count):
        """Waits for `count` downloads to finish and moves each into the team folder, in place of
        a file of its name, as a user saving over it does."""
        deadline = time.monotonic() + 20
        while True:
            names = os.listdir(self.downloads)
            done = [n for n in names if not n.endswith(".crdownload") and not n.startswith(".")]
            if len(done) >= count and len(done) == len(names):
                break
            if time.monotonic() > deadline:
                raise RuntimeError("downloads did not finish: %s" % names)
            time.sleep(0.01)
        for name in done:
            os.replace(os.path.join(self.downloads, name), os.path.join(self.folder, name))

    # ---- Events ------------------------------------------------------------------------------

    def active(self):
        return self.browser.switch_to.active_element

    def chord(self, key, mods):
        actions = ActionChains(self.browser)
        held = [k for k, on in ((Keys.CONTROL, mods.get("ctrl")), (Keys.SHIFT, mods.get("shift")),
                                (Keys.ALT, mods.get("alt"))) if on]
        for k in held:
            actions.key_down(k)
        actions.send_keys(key)
        for k in reversed(held):
            actions.key_up(k)
        actions.perform()

    def type_text(self, text):
        if text:
            ActionChains(self.browser).send_keys(text).perform()

    def centre_click(self, element):
        self.run("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'});", element)
        ActionChains(self.browser).move_to_element(element).click().perform()

    def send_event(self, step):
        what = step["what"]
        if what == "Key":
            key = KEYS.get(step["key"], step["key"].lower())
            self.chord(key, step.get("modifiers", {}))
            if step["key"] == "V" and step.get("modifiers", {}).get("ctrl"):
                self.settle(40, change=True)  # the clipboard is read asynchronously
        elif what == "AccessKey":
            self.chord(step["text"].lower(), {"alt": True})
        elif what == "Type":
            self.run("const el = document.activeElement;"
                     "if (el && el.setSelectionRange) el.setSelectionRange(el.value.length, el.value.length);")
            self.type_text(step["text"])
        elif what == "Retype":
            self.run("const el = document.activeElement; if (el && el.select) el.select();")
            self.type_text(step["text"])
        elif what == "Click":
            self.centre_click(self.element(step["control"]))
            self.settle(20)
        elif what == "MouseFocus":
            self.centre_click(self.element(step["control"]))
        elif what == "ChooseItem":
            self.choose(step["control"], step["text"])
        elif what == "ClickLine":
            lines = self.element("listDat").find_elements(By.CSS_SELECTOR, "[role=option]")
            self.centre_click(lines[step["number"]])
        elif what == "Wheel":
            self.wheel(self.element(step["control"]), step["number"])
        elif what == "Drop":
            self.drop(step["text"])
        elif what == "Close":
            self.close_window()
            return
        else:
            raise RuntimeError("not an event: " + what)
        self.after_event()

    def send(self, step):
        try:
            self.send_event(step)
        except NoSuchWindowException:
            # The page closed its own tab (it ended).
            self.tab = None
            self.closed = True
            self.browser.switch_to.window(self.spare)

    def choose(self, control, item):
        self.centre_click(self.element(control + "-drop"))
        listing = self.element(control + "-list")
        for option in listing.find_elements(By.CSS_SELECTOR, "[role=option]"):
            if option.text == item or option.get_attribute("textContent") == item:
                self.centre_click(option)
                return
        raise RuntimeError("%s has no item %s" % (control, item))

    def wheel(self, element, delta):
        """Whole notches as WebDriver's wheel, one event a notch, as a mouse sends them; a part of
        a notch (a fine-grained wheel or a touchpad) as a WheelEvent, which WebDriver cannot send:
        Chromium gives each of its wheel events a whole notch's wheelDelta, whatever its size."""
        if delta % 120 == 0:
            origin = ScrollOrigin.from_element(element)
            for _ in range(abs(delta) // 120):
                # Pixels down (towards the user) are positive in WebDriver, notches away are.
                ActionChains(self.browser).scroll_from_origin(origin, 0, -120 if delta > 0 else 120).perform()
            return
        self.run(WHEEL, element, -delta)

    def drop(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            data = base64.b64encode(file.read()).decode("ascii")
        self.run(DROP, name, data, "application/octet-stream")
        self.settle(40, change=True)

    def close_window(self):
        """The tab closed, as its close box does; the page's leave prompt, if any, answered
        with leave, and the prompt counted as no message of the page."""
        self.browser.switch_to.window(self.tab)
        try:
            self.browser.close()
            self.answer_leave_prompt(True)
        except NoSuchWindowException:
            pass
        self.tab = None
        self.closed = True
        self.browser.switch_to.window(self.spare)

    def prepare_clipboard(self, text):
        written = self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(() => done(true), e => done(String(e)));", text)
        if written is not True:
            raise RuntimeError("the clipboard could not be written: %s" % written)

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.browser.execute_cdp_cmd(
                "Page.captureScreenshot", {"format": "png", "fromSurface": True})["data"]))


def handle(page, request):
    what = request["do"]
    if what == "start":
        page.start(request["folder"], request.get("width"), request.get("height"))
    elif what == "send":
        page.send(request["step"])
    elif what == "prepareFile":
        page.next_file, page.file_prepared = request.get("path"), True
    elif what == "prepareClipboard":
        page.prepare_clipboard(request["text"])
    elif what == "shown":
        return page.shown(request["control"])
    elif what == "read":
        return page.read(request["control"])
    elif what == "droppedList":
        return page.run(DROPPED_LIST, request["control"])
    elif what == "measureText":
        return page.run(MEASURE_TEXT, request["text"], request["points"], request["bold"], request["italic"])
    elif what == "chrome":
        return page.run(CHROME)
    elif what == "focus":
        return page.focus()
    elif what == "messages":
        return page.shown_messages
    elif what == "ended":
        return page.ended()
    elif what == "keys":
        for key in request["keys"]:
            page.chord(KEYS.get(key["key"], key["key"].lower()), key)
            page.settle(10)
    elif what == "reload":
        page.reload()
    elif what == "script":
        return page.run(request["source"], *request.get("args", []))
    elif what == "settle":
        page.settle(request.get("quiet", 40))
    elif what == "screenshot":
        page.screenshot(request["path"])
    else:
        raise RuntimeError("no request " + what)
    return None


def main():
    page_folder = os.environ.get("RIVLO_WEB_PAGE")
    if not page_folder or not os.path.isfile(os.path.join(page_folder, "index.html")):
        print(json.dumps({"ok": False, "error": "RIVLO_WEB_PAGE names no built page"}), flush=True)
        return 1
    page = None
    try:
        for line in sys.stdin:
            if not line.strip():
                continue
            request = json.loads(line)
            if request["do"] == "stop":
                break
            try:
                if page is None:
                    page = Page(page_folder, request.get("width", 1024), request.get("height", 768))
                answer = {"ok": True, "value": handle(page, request)}
            except Exception as error:  # every failure is the test's to report
                said = error.msg if isinstance(error, WebDriverException) and error.msg else str(error)
                answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, said)}
            print(json.dumps(answer, ensure_ascii=False), flush=True)
    finally:
        if page is not None:
            page.stop()
    print(json.dumps({"ok": True, "value": None}), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
