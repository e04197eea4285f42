#!/usr/bin/python3
"""How long the browser edition's page takes to open the largest team files it accepts.

A team file may hold up to 1024 KB; the more lines it has, the more the roster list has to show.
Each file below is dropped on the page in headless Chromium, as a user drops it, and timed inside
the page from the drop to the first frame drawn after the roster list is filled (or the message
about the file is shown), with the list's layout forced before that frame. Goal: every file opens
in time linear in its size, at most about 1 s for the largest.

    RIVLO_WEB_PAGE=build-web/page bench/web_open.py [--rounds 5] [--only NAME]

The files:
  p-340k        340,000 lines "p" without a header (1.02 MB): refused with a message
  header+p      the five header lines, then lines "p" up to 1024 KB (about 349,500 lines)
  header+empty  the five header lines, then empty lines (LF alone) up to 1024 KB (about 1,048,500)
  header+p-{20k,40k,80k}  the same with 20,000, 40,000 and 80,000 lines "p", to see the growth
"""

import argparse
import base64
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import driver  # noqa: E402  (the tests' own browser start and server)

LIMIT = 1024 * 1024
HEADER = b"[data]\r\nintro=Squadra di prova\r\nid=n12\r\nlongname=Tigri\r\nshortname=TIG\r\n"


def filled(line, size=LIMIT):
    count = (size - len(HEADER)) // len(line)
    return HEADER + line * count


FILES = {
    "header+p-20k": HEADER + b"p\r\n" * 20000,
    "header+p-40k": HEADER + b"p\r\n" * 40000,
    "header+p-80k": HEADER + b"p\r\n" * 80000,
    "p-340k": b"p\r\n" * 340000,
    "header+p": filled(b"p\r\n"),
    "header+empty": filled(b"\n"),
}

# Drops the file on the window and answers, once the roster list shows its lines or a message
# is open and a frame has been drawn after it, the milliseconds since the drop and what it shows.
OPEN = r"""
const [name, data, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
const transfer = new DataTransfer();
transfer.items.add(new File([bytes], name, {type: 'application/octet-stream'}));
const frame = document.getElementById('frmRivlo');
const box = frame.getBoundingClientRect();
const x = box.left + box.width / 2, y = box.top + box.height / 2;
const target = document.elementFromPoint(x, y) || document.body;
const at = {bubbles: true, cancelable: true, composed: true, clientX: x, clientY: y, dataTransfer: transfer};
const list = document.getElementById('listDat');
const message = document.getElementById('message');
const before = list.innerHTML;
const started = performance.now();
target.dispatchEvent(new DragEvent('dragover', at));
target.dispatchEvent(new DragEvent('drop', at));
const check = () => {
  if (message.open || list.innerHTML.length !== before.length) {
    void list.scrollHeight; // the list laid out
    requestAnimationFrame(() => setTimeout(() => done({
      ms: performance.now() - started,
      lines: list.querySelectorAll('[role=option]').length,
      setSize: Number((list.querySelector('[role=option]') || list).getAttribute('aria-setsize') || 0),
      message: message.open ? document.getElementById('messageText').textContent : ''}), 0));
  } else {
    setTimeout(check, 0);
  }
};
setTimeout(check, 0);
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", action="append", help="a file's name from the list above (repeatable)")
    options = parser.parse_args()
    page_folder = os.environ.get("RIVLO_WEB_PAGE")
    if not page_folder or not os.path.isfile(os.path.join(page_folder, "index.html")):
        sys.exit("RIVLO_WEB_PAGE names no built page (a folder with index.html)")
    names = options.only or list(FILES)
    for name in names:
        if name not in FILES:
            sys.exit("no file %s: %s" % (name, ", ".join(FILES)))
        if len(FILES[name]) > LIMIT:
            sys.exit("%s is larger than a team file may be" % name)

    scratch = tempfile.mkdtemp(prefix="rivlo-web-open-")
    page = driver.Page(page_folder)
    try:
        page.browser.set_script_timeout(900)
        print("opening by drop, %d rounds each, a fresh page each round (ms from the drop):" % options.rounds)
        for name in names:
            data = base64.b64encode(FILES[name]).decode("ascii")
            lines = FILES[name].count(b"\n")
            times = []
            shown = None
            for _ in range(options.rounds):
                page.start(scratch)
                shown = page.browser.execute_async_script(OPEN, name + ".DAT", data)
                times.append(shown["ms"])
                page.run("document.getElementById('message').open && document.getElementById('message').close();")
            outcome = "message" if shown["message"] else "%d lines in the list" % max(shown["lines"], shown["setSize"])
            print("  %-14s %8d bytes %8d lines  median %8.1f  min %8.1f  (%s)" % (
                name, len(FILES[name]), lines, statistics.median(times), min(times), outcome))
    finally:
        page.stop()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
