#!/usr/bin/python3
"""How soon the browser edition's page is ready to type, against a bare page.

The page is ready when its first scene is applied (window.rivloReady resolved, which sets
document.body.dataset.ready = "1" at the same moment). The bare page loads and runs an empty
WebAssembly module, made here, and marks itself ready the same way: the difference is what the
page itself costs. Both are served from one server on 127.0.0.1 and loaded in one headless
Chromium with a warm cache, in turn over many rounds; the time is measured inside the page, from
the navigation's start to the mark.

Also prints the size, gzipped, of everything the page transfers on a first visit but the
pictures (the goal: under 300 KB): what it fetched on its way to ready, and the whole page folder,
which its offline cache fetches on the same visit.

    RIVLO_WEB_PAGE=build-web/page bench/web_ready.py [--rounds 40]
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import driver  # noqa: E402  (the tests' own browser start and server)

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
<script type="module">
const { instance } = await WebAssembly.instantiateStreaming(fetch('empty.wasm'));
instance.exports.run();
window.rivloReady = Promise.resolve();
document.body.dataset.ready = '1';
</script>
</body></html>
"""

PICTURES = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".ico", ".webp", ".svg")


def ready_time(browser, url):
    browser.get(url)
    return browser.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "const wait = () => window.__readyAt !== undefined ? done(window.__readyAt) : setTimeout(wait, 1);"
        "wait();")


def transferred(browser, url, root):
    """The files the page fetched on its way to ready, as paths under `root`."""
    browser.get(url)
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
        browser = driver.start_chromium(os.path.join(root, "profile"), os.path.join(root, "downloads"))
        try:
            browser.set_script_timeout(60)
            browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MARK})
            urls = {"page": base + "page/", "bare": base + "bare/"}
            files = transferred(browser, urls["page"], root)
            # Warm: each loaded a few times before the rounds.
            for _ in range(3):
                for url in urls.values():
                    ready_time(browser, url)
            times = {"page": [], "bare": []}
            for round_ in range(options.rounds):
                order = ["page", "bare"] if round_ % 2 == 0 else ["bare", "page"]
                for which in order:
                    times[which].append(ready_time(browser, urls[which]))
        finally:
            browser.quit()
            server.shutdown()

        print("ready to type, warm cache, %d rounds (ms from navigation start):" % options.rounds)
        for which in ("page", "bare"):
            print("  %-4s  median %7.1f  min %7.1f" % (which, statistics.median(times[which]), min(times[which])))
        print("  ratio page / bare: median %.2f, min %.2f" % (
            statistics.median(times["page"]) / statistics.median(times["bare"]),
            min(times["page"]) / min(times["bare"])))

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
