#!/usr/bin/python3
"""Renders an HTML page in headless Chromium, as a screenshot and as a printed PDF, and
prints what is on them as JSON: the screenshot's share of pixels that are not white and
how many pixels show each colour asked for, and the PDF's pages and text.

Usage: browser_check.py FILE.html OUTDIR [#rrggbb ...]
Exits 77, saying why, when Chromium is not installed.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--hide-scrollbars"]


def chromium(page, *args):
    browser = shutil.which("chromium")
    with tempfile.TemporaryDirectory() as profile:
        command = [browser, *FLAGS, f"--user-data-dir={profile}", *args, "file://" + os.path.abspath(page)]
        # Chromium refuses to run as root inside its sandbox
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120, check=True)


def near(pixel, colour, slack=24):
    return all(abs(a - b) <= slack for a, b in zip(pixel, colour))


def main():
    page, out = sys.argv[1], sys.argv[2]
    colours = sys.argv[3:]
    if shutil.which("chromium") is None:
        print("chromium is not installed, so the page is not rendered: install the Debian package chromium",
              file=sys.stderr)
        return 77
    screenshot = os.path.join(out, "page.png")
    printed = os.path.join(out, "page.pdf")
    chromium(page, "--window-size=1000,9000", f"--screenshot={screenshot}")
    chromium(page, "--no-pdf-header-footer", f"--print-to-pdf={printed}")

    image = Image.open(screenshot).convert("RGB")
    total = image.width * image.height
    wanted = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in colours]
    counts = {c: 0 for c in colours}
    inked = 0
    for count, pixel in image.getcolors(total):
        if pixel != (255, 255, 255):
            inked += count
        for name, colour in zip(colours, wanted):
            if near(pixel, colour):
                counts[name] += count
    info = subprocess.run(["pdfinfo", printed], capture_output=True, text=True, check=True).stdout
    pages = int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))
    text = subprocess.run(["pdftotext", "-layout", printed, "-"], capture_output=True, text=True,
                          check=True).stdout
    print(json.dumps({"inked_share": inked / total, "colour_pixels": counts, "pages": pages,
                      "pdf_text": text}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
