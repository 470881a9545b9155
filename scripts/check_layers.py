#!/usr/bin/env python3
"""Checks that every folder of src/ includes only itself and the folders below it.

The order is read from docs/architecture.md: the lines of its fenced block that
starts with ```layers, top folder first. Engine libraries (SDL, Box2D, SQLite)
may be included only from src/platform/. Prints each breach with file and line,
and exits 1 when there is any.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "architecture.md"
ENGINE_ONLY = re.compile(r"^(SDL|box2d/|sqlite3)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_order():
    text = DOC.read_text(encoding="utf-8")
    block = re.search(r"^```layers\n(.*?)^```", text, re.S | re.M)
    if not block:
        sys.exit(f"{DOC}: no ```layers block giving the folder order")
    folders = [line.split()[0] for line in block.group(1).splitlines() if line.strip()]
    return list(reversed(folders))  # bottom first


def main(src_root=ROOT / "src"):
    order = read_order()
    rank = {name: i for i, name in enumerate(order)}
    breaches = []
    for path in sorted(src_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src_root)
        folder = rel.parts[0]
        if folder not in rank:
            breaches.append(f"src/{rel}: folder {folder}/ is not in the order of {DOC.relative_to(ROOT)}")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"src/{rel}:{number}"
            if kind == "<":
                if ENGINE_ONLY.match(target) and folder != "platform":
                    breaches.append(f"{where}: includes <{target}>; only platform/ may include engine libraries")
                continue
            if "/" not in target:
                continue  # a file beside this one
            to = target.split("/")[0]
            if to not in rank:
                breaches.append(f"{where}: includes \"{target}\" from unknown folder {to}/")
            elif rank[to] > rank[folder]:
                breaches.append(f"{where}: {folder}/ includes \"{target}\", but {to}/ sits above {folder}/")
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} include(s) against the folder order; see {DOC.relative_to(ROOT)}")
        return 1
    print("Every folder includes only the folders below it (" + " < ".join(order) + ").")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "src"))
