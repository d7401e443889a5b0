#!/usr/bin/env python3
"""Generates every sprite of Zoo Swap into assets/ (Python 3 standard library only).

    python3 tools/art/generate.py          write assets/Sprites/**, assets/Items/** and
                                           assets/README.md
    python3 tools/art/generate.py --check  regenerate in memory and fail when a committed
                                           sprite differs or is missing or stale

The output is deterministic (fixed random seeds, rounded numbers), so running it twice
gives the same bytes. The game never runs this program: its outputs are committed.
Files under assets/Sprites and assets/Items that the generator does not make are removed.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import animals  # noqa: E402
import backgrounds  # noqa: E402
import cells  # noqa: E402
import effects  # noqa: E402
import home  # noqa: E402
import items  # noqa: E402
import mapscene  # noqa: E402
import pieces  # noqa: E402
import readme  # noqa: E402
import tutorial  # noqa: E402
import ui  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
OWNED = ("Sprites", "Items")
MODULES = [animals, pieces, cells, effects, items, ui, tutorial, mapscene, home, backgrounds]

FORBIDDEN = re.compile(r"<(text|filter|mask|clipPath|use|style|image|pattern|symbol|foreignObject)"
                       r"[\s>/]|\sclass=|\sstyle=|objectBoundingBox")


def validate(path, text):
    """The rules of SDL_image's nanosvg, checked on every generated SVG."""
    problems = []
    head = re.match(r'<svg [^>]*width="(\d+)" height="(\d+)"', text)
    if not head:
        problems.append("no width and height in pixels")
    if FORBIDDEN.search(text):
        problems.append("uses an element or attribute nanosvg does not draw: %s"
                        % FORBIDDEN.search(text).group(0).strip())
    defined = set()
    defs_end = text.find("</defs>")
    for m in re.finditer(r'<(linear|radial)Gradient id="([^"]+)"([^>]*)>', text):
        if 'gradientUnits="userSpaceOnUse"' not in m.group(3):
            problems.append("gradient %s not in userSpaceOnUse" % m.group(2))
        if defs_end < 0 or m.start() > defs_end:
            problems.append("gradient %s defined outside the leading <defs>" % m.group(2))
        defined.add(m.group(2))
    for m in re.finditer(r"<\w+[^>]*>", text):
        tag = m.group(0)
        for paint in ("fill", "stroke"):
            if (' %s="url(' % paint) in tag and (" %s-opacity=" % paint) in tag:
                problems.append("%s-opacity on a gradient paint (nanosvg ignores it)" % paint)
    for m in re.finditer(r'url\(#([^)]+)\)', text):
        if m.group(1) not in defined:
            problems.append("reference to undefined gradient %s" % m.group(1))
    if problems:
        raise SystemExit("%s: %s" % (path, "; ".join(problems)))


def generate():
    files = {}

    def out(path, content):
        if path in files:
            raise SystemExit("generated twice: %s" % path)
        text = content if isinstance(content, str) else content.tostring()
        if path.endswith(".svg"):
            validate(path, text)
        top = path.split("/")[0]
        if top not in OWNED:
            raise SystemExit("outside the owned folders: %s" % path)
        files[path] = text

    for m in MODULES:
        m.build(out)
    return files


def owned_files_on_disk():
    found = set()
    for top in OWNED:
        root = os.path.join(ASSETS, top)
        for dirpath, _dirs, names in os.walk(root):
            for n in names:
                found.add(os.path.relpath(os.path.join(dirpath, n), ASSETS).replace(os.sep, "/"))
    return found


def main(argv):
    check = "--check" in argv
    files = generate()
    on_disk = owned_files_on_disk()
    if check:
        bad = []
        for path, text in sorted(files.items()):
            full = os.path.join(ASSETS, path)
            if not os.path.exists(full):
                bad.append("missing " + path)
            elif open(full, encoding="utf-8").read() != text:
                bad.append("differs " + path)
        for path in sorted(on_disk - set(files)):
            bad.append("stale " + path)
        for b in bad:
            print(b)
        print("%d sprites checked, %d problems" % (len(files), len(bad)))
        return 1 if bad else 0
    for path in sorted(on_disk - set(files)):
        os.remove(os.path.join(ASSETS, path))
    for path, text in sorted(files.items()):
        full = os.path.join(ASSETS, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    for top in OWNED:
        for dirpath, dirs, names in sorted(os.walk(os.path.join(ASSETS, top)), reverse=True):
            if not dirs and not names:
                os.rmdir(dirpath)
    total = sum(len(t.encode("utf-8")) for t in files.values())
    with open(os.path.join(ASSETS, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(readme.text(files, ASSETS))
    print("wrote %d files, %.1f KB, and assets/README.md" % (len(files), total / 1024.0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
