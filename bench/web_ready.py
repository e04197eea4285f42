#!/usr/bin/python3
"""How soon the browser edition's page is ready to type, against a bare page.

The page is ready when its first scene is applied (window.rivloReady resolved, which sets
document.body.dataset.ready = "1" at the same moment). The bare page loads and runs an empty
WebAssembly module, made here, focuses a text box and marks itself ready the same way: the
difference is what the page itself costs. Both are served from one server on 127.0.0.1 and loaded
in one headless Chromium, in turn over many rounds, two ways:
  warm         the browser has loaded both before (its cache, and the page's offline cache);
  first visit  the browser's cache, the site's storage and service worker cleared before each
               load, as for a visitor who has never opened the page.
Each load is timed twice: inside the page, from the navigation's start to the mark (a mutation
observer installed before the page's own scripts sees it set); and from outside, by this script,
from the moment it asks for the page to the moment the browser tells it the mark is set (which
adds the driver's round trips, the same for both pages).

Also prints the size, gzipped, of everything the page transfers on a first visit but the
pictures (the goal: under 300 KB): what it fetched on its way to ready, and the whole page folder,
which its offline cache fetches on the same visit.

    RIVLO_WEB_PAGE=dist/rivlo-VERSION-web bench/web_ready.py [--rounds 40]

Goal: the page at most 2.0 times the bare page warm and 2.5 times on a first visit (medians).
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import driver  # noqa: E402  (the tests' own browser start and server)
from selenium.common.exceptions import JavascriptException, TimeoutException  # noqa: E402

# Records the moment the page marks itself ready, before any of its own scripts run.
MARK = r"""
(() => {
  const seen = () => {
    if (document.body && document.body.dataset.ready === '1' && window.__readyAt === undefined)
      window.__readyAt = performance.now();
  };
  new MutationObserver(seen).observe(document, {subtree: true, attributes: true, childList: true});
})();
"""

# A module with one function that does nothing, exported as "run".
EMPTY_WASM = bytes([
    0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00,  # magic, version
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,  # types: () -> ()
    0x03, 0x02, 0x01, 0x00,  # functions: one of type 0
    0x07, 0x07, 0x01, 0x03, 0x72, 0x75, 0x6E, 0x00, 0x00,  # exports: "run" = function 0
    0x0A, 0x04, 0x01, 0x02, 0x00, 0x0B,  # code: an empty body
])

BARE_PAGE = """<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>bare</title></head>
<body>
<input id="box">
<script type="module">
const { instance } = await WebAssembly.instantiateStreaming(fetch('empty.wasm'));
instance.exports.run();
document.getElementById('box').focus();
window.rivloReady = Promise.resolve();
document.body.dataset.ready = '1';
</script>
</body></html>
"""

PICTURES = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".ico", ".webp", ".svg")


# Waits for the mark in the page being loaded: answers the document's time origin (which tells it
# from the one before) and the time of the mark inside it.
WAIT = ("const done = arguments[arguments.length - 1];"
        "const wait = () => window.__readyAt !== undefined ? done([performance.timeOrigin, window.__readyAt])"
        " : setTimeout(wait, 1);"
        "wait();")


def ready_time(browser, url, first_visit=False):
    """(inside, outside): ms to the mark, measured in the page and by this script."""
    if first_visit:
        origin = url[:url.index("/", len("http://"))]
        browser.execute_cdp_cmd("Network.clearBrowserCache", {})
        browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    before = browser.execute_script("return performance.timeOrigin;")
    asked = time.perf_counter()
    browser.get(url)
    # The driver runs a script in whichever document is there: the one before until the new one
    # is under way, and a script left waiting in a document that goes away never answers.
    while True:
        if time.perf_counter() - asked > 60:
            raise RuntimeError("%s was not ready within a minute" % url)
        try:
            if browser.execute_script("return performance.timeOrigin;") == before:
                continue
            inside = browser.execute_async_script(WAIT)[1]
            break
        except (JavascriptException, TimeoutException):
            continue
    outside = (time.perf_counter() - asked) * 1000
    return inside, outside


def transferred(browser, url, root):
    """The files the page fetched on its way to ready, as paths under `root`."""
    ready_time(browser, url)
    names = browser.execute_script(
        "return [location.href, ...performance.getEntriesByType('resource').map(e => e.name)];")
    files = set()
    for name in names:
        path = urllib.parse.urlparse(name).path
        if path.endswith("/"):
            path += "index.html"
        local = os.path.join(root, urllib.parse.unquote(path).lstrip("/"))
        if os.path.isfile(local):
            files.add(os.path.realpath(local))
    return sorted(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=40)
    options = parser.parse_args()
    page = os.environ.get("RIVLO_WEB_PAGE")
    if not page or not os.path.isfile(os.path.join(page, "index.html")):
        sys.exit("RIVLO_WEB_PAGE names no built page (a folder with index.html)")

    root = tempfile.mkdtemp(prefix="rivlo-web-ready-")
    try:
        os.symlink(os.path.abspath(page), os.path.join(root, "page"))
        os.mkdir(os.path.join(root, "bare"))
        with open(os.path.join(root, "bare", "index.html"), "w", encoding="utf-8") as out:
            out.write(BARE_PAGE)
        with open(os.path.join(root, "bare", "empty.wasm"), "wb") as out:
            out.write(EMPTY_WASM)
        server, base = driver.serve(root)
        # The driver answers `get` as soon as the navigation is under way, not at the load event,
        # so that the time from outside ends at the mark, whichever comes first.
        browser = driver.start_chromium(os.path.join(root, "profile"), os.path.join(root, "downloads"),
                                        page_load_strategy="none")
        try:
            browser.set_script_timeout(5)
            browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MARK})
            urls = {"page": base + "page/", "bare": base + "bare/"}
            files = transferred(browser, urls["page"], root)
            times = {}
            for way, first_visit in (("warm", False), ("first visit", True)):
                # Each loaded a few times before the rounds.
                for _ in range(3):
                    for url in urls.values():
                        ready_time(browser, url, first_visit)
                for round_ in range(options.rounds):
                    order = ["page", "bare"] if round_ % 2 == 0 else ["bare", "page"]
                    for which in order:
                        inside, outside = ready_time(browser, urls[which], first_visit)
                        times.setdefault((way, "inside", which), []).append(inside)
                        times.setdefault((way, "outside", which), []).append(outside)
        finally:
            browser.quit()
            server.shutdown()

        print("ready to type, %d rounds each (ms):" % options.rounds)
        for way, goal in (("warm", 2.0), ("first visit", 2.5)):
            for seen in ("inside", "outside"):
                page_, bare = times[(way, seen, "page")], times[(way, seen, "bare")]
                print("  %-11s %-7s page median %6.1f min %6.1f   bare median %6.1f min %6.1f   "
                      "ratio median %.2f min %.2f (goal %.1f)" % (
                          way, seen, statistics.median(page_), min(page_), statistics.median(bare), min(bare),
                          statistics.median(page_) / statistics.median(bare), min(page_) / min(bare), goal))

        # The offline cache then fetches the rest of the folder on the same first visit.
        every = sorted(os.path.realpath(os.path.join(folder, name))
                       for folder, _, names in os.walk(os.path.realpath(page)) for name in names)
        for title, paths in (("fetched on the way to ready", files),
                             ("the whole page, as a first visit's offline cache fetches it", every)):
            total_raw = total_gzip = 0
            print("%s, pictures left out (bytes, gzipped -9):" % title)
            for path in paths:
                if path.lower().endswith(PICTURES):
                    continue
                with open(path, "rb") as file:
                    data = file.read()
                packed = len(gzip.compress(data, 9))
                total_raw += len(data)
                total_gzip += packed
                print("  %-28s %9d %9d" % (os.path.relpath(path, os.path.realpath(page)), len(data), packed))
            print("  %-28s %9d %9d  (%.1f KB gzipped; goal under 300 KB)" % (
                "total", total_raw, total_gzip, total_gzip / 1024))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
