#!/usr/bin/env python3
"""Checks that the folders of src/ keep to their floors.

The floors are read from the drawing in docs/ARCHITECTURE.md (the line of
the "Floors" section such as `platform  ->  common  ->  app, estimatefile`):
folders named between two arrows share a floor, and a floor stands below
the ones to its right. The check fails when

- a folder of src/ stands on no floor of the drawing;
- a source of a folder includes a header of a folder beside it or above it;
- a library's link list (the nm_* targets of `nm_library(... LINKS ...)` in
  src/<folder>/CMakeLists.txt) differs from the folders its sources include.

The sub-folders of a folder are checked the same way against the folder's
own order, a line of the same section such as `designer: page -> surface ->
window`: a source in one sub-folder (or deeper in it) includes headers only
of the sub-folders to the left of its own. The check fails when a folder
with sub-folders has no order, when an order names a folder or sub-folder
that does not exist or leaves one out, and on an include beside or above.
An order reading `not yet layered` exempts the folder; its sub-folders that
include each other both ways are then reported, with the number of include
lines each way, without failing. Sources lying directly in a folder are
outside the sub-folder check.

A line of the same section such as `private to platform: db/cursor, db/sql`
keeps those sub-folders to their folder: a source outside src/platform/
including a header under platform/db/cursor/ fails the check, as does a
line naming a sub-folder that does not exist.

A line such as `kept out of editor/lines, editor/tools: editor/window/estimate_window.h`
keeps those headers out of the sources under those folders (the parts of
a window that take a narrow interface instead of the window's class); a
line naming a folder or header that does not exist fails too.

tests/ and bench/ are outside the check. Usage: check_floors.py [ROOT]
(ROOT defaults to the checkout this script lies in). Exits 1 with one line
per fault, 0 with a summary when every folder keeps to its floor.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
SUB_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/([A-Za-z0-9_]+)/')
ORDER = re.compile(r'^([A-Za-z0-9_]+):\s*(.*)$')
PRIVATE = re.compile(r'^private to ([A-Za-z0-9_]+):\s*(.*)$')
KEPT_OUT = re.compile(r'^kept out of ([^:]+):\s*(.*)$')
INCLUDE_PATH = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
NOT_LAYERED = "not yet layered"
LIBRARY = re.compile(r'nm_library\(\s*([A-Za-z0-9_]+)((?:\s+[^)\s]+)*)\s*\)')


def parse_floors(text):
    """'a -> b, c -> d' as floors, lowest first: a list of name sets."""
    return [set(name.strip() for name in floor.split(",") if name.strip())
            for floor in text.split("->")]


def names(text):
    return [name.strip().strip("/") for name in text.split(",") if name.strip()]


def read_floors(architecture):
    """The drawing of the "Floors" section, the orders of its folders, its
    private sub-folders and its kept-out headers: (floors or None, {folder:
    floors, or None when not yet layered}, {folder: [sub-folder paths
    private to it]}, [([folder paths], [header paths])])."""
    in_section = False
    floors = None
    orders = {}
    private = {}
    kept_out = []
    for line in architecture.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Floors"
            continue
        if not in_section:
            continue
        m = PRIVATE.match(line.strip())
        if m:
            private.setdefault(m.group(1), []).extend(names(m.group(2)))
            continue
        m = KEPT_OUT.match(line.strip())
        if m:
            kept_out.append((names(m.group(1)), names(m.group(2))))
            continue
        m = ORDER.match(line.strip())
        if m:
            rest = m.group(2).strip()
            orders[m.group(1)] = None if rest == NOT_LAYERED else parse_floors(rest)
        elif "->" in line and floors is None:
            floors = parse_floors(line)
    return floors, orders, private, kept_out


def included_folders(path, folders):
    """(line number, folder) of every include of a src/ folder in the file."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in folders:
                found.append((number, m.group(1)))
    return found


def sub_includes(path, folder, subs):
    """(line number, sub-folder) of every include of a sub-folder of folder."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = SUB_INCLUDE.match(line)
            if m and m.group(1) == folder and m.group(2) in subs:
                found.append((number, m.group(2)))
    return found


def check_sub_folders(root, folder, order, notes):
    """The faults of the sub-folders of src/<folder> against its order;
    the both-way includes of a folder not yet layered go to notes."""
    faults = []
    src = root / "src" / folder
    subs = sorted(p.name for p in src.iterdir() if p.is_dir())
    if order is not None:
        level = {name: i for i, floor in enumerate(order) for name in floor}
        for sub in subs:
            if sub not in level:
                faults.append(f"src/{folder}/{sub}: on no floor of the order of {folder}/")
        for name in sorted(level):
            if name not in subs:
                faults.append(f"docs/ARCHITECTURE.md: the order of {folder}/ names '{name}', "
                              f"which is not a sub-folder of src/{folder}/")
    counts = {}
    for sub in subs:
        for path in sorted((src / sub).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            for number, target in sub_includes(path, folder, subs):
                if target == sub:
                    continue
                counts[(sub, target)] = counts.get((sub, target), 0) + 1
                if order is None or sub not in level or target not in level:
                    continue
                fault = floor_fault(level, sub, target, f"{folder}/{sub}/", f"{folder}/{target}/")
                if fault:
                    faults.append(f"{path.relative_to(root)}:{number}: {fault}")
    if order is None:
        both = [f"{a} <-> {b} {n}/{counts[(b, a)]}" for (a, b), n in sorted(counts.items())
                if a < b and (b, a) in counts]
        notes.append(f"src/{folder}: {NOT_LAYERED}" + (": " + ", ".join(both) if both else ""))
    return faults


def floor_fault(level, here, target, here_name, target_name):
    """The fault of an include from `here` of `target` by their floors in
    `level`, or None when the include goes down."""
    if level[target] == level[here]:
        return f"includes {target_name}, which stands beside {here_name}"
    if level[target] > level[here]:
        return f"includes {target_name}, which stands above {here_name}"
    return None


def check_private(root, private):
    """The faults of includes of a folder's private sub-folders from
    outside the folder, and of private sub-folders that do not exist."""
    faults = []
    src = root / "src"
    hidden = []
    for folder, subs in sorted(private.items()):
        for sub in subs:
            if not (src / folder / sub).is_dir():
                faults.append(f"docs/ARCHITECTURE.md: names {folder}/{sub}/ private, "
                              f"which is not a folder of src/")
            hidden.append((folder, f"{folder}/{sub}/"))
    if not hidden:
        return faults
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        owner = path.relative_to(src).parts[0]
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE_PATH.match(line)
                if not m:
                    continue
                for folder, prefix in hidden:
                    if owner != folder and m.group(1).startswith(prefix):
                        faults.append(f"{path.relative_to(root)}:{number}: includes {prefix}, "
                                      f"which is private to {folder}/")
    return faults


def check_kept_out(root, kept_out):
    """The faults of sources under a folder including a header kept out of
    it, and of kept-out lines naming a folder or header that is not there."""
    faults = []
    src = root / "src"
    for folders, headers in kept_out:
        for header in headers:
            if not (src / header).is_file():
                faults.append(f"docs/ARCHITECTURE.md: keeps {header} out, which is not a file of src/")
        for folder in folders:
            if not (src / folder).is_dir():
                faults.append(f"docs/ARCHITECTURE.md: keeps headers out of {folder}/, "
                              f"which is not a folder of src/")
                continue
            for path in sorted((src / folder).rglob("*")):
                if path.suffix not in (".h", ".cpp") or not path.is_file():
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE_PATH.match(line)
                        if m and m.group(1) in headers:
                            faults.append(f"{path.relative_to(root)}:{number}: includes {m.group(1)}, "
                                          f"which is kept out of {folder}/")
    return faults


def linked_folders(cmake_file, folder):
    """The src/ folders a library links, or None without nm_library()."""
    text = re.sub(r"#.*", "", cmake_file.read_text(encoding="utf-8"))
    for m in LIBRARY.finditer(text):
        if m.group(1) != folder:
            continue
        words = m.group(2).split()
        if words[:1] != ["LINKS"]:
            return set()
        return {w[len("nm_"):] for w in words[1:] if w.startswith("nm_")}
    return None


def check(root, notes):
    faults = []
    architecture = root / "docs" / "ARCHITECTURE.md"
    floors, orders, private, kept_out = read_floors(architecture)
    if not floors:
        return [f"{architecture}: no floor drawing ('a -> b, c -> ...') under '## Floors'"]
    level = {name: i for i, floor in enumerate(floors) for name in floor}

    src = root / "src"
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in level:
            faults.append(f"src/{folder}: on no floor of docs/ARCHITECTURE.md")
    for name in sorted(level):
        if name not in folders:
            faults.append(f"docs/ARCHITECTURE.md: floor names '{name}', which is not a folder of src/")

    for folder in folders:
        if folder not in level:
            continue
        includes = set()
        for path in sorted((src / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            for number, target in included_folders(path, folders):
                if target == folder or target not in level:
                    continue
                includes.add(target)
                fault = floor_fault(level, folder, target, f"{folder}/", f"{target}/")
                if fault:
                    faults.append(f"{path.relative_to(root)}:{number}: {fault}")
        cmake_file = src / folder / "CMakeLists.txt"
        links = linked_folders(cmake_file, folder) if cmake_file.exists() else None
        if links is None:
            continue
        for missing in sorted(includes - links):
            faults.append(f"src/{folder}/CMakeLists.txt: includes {missing}/ but does not link nm_{missing}")
        for extra in sorted(links - includes):
            faults.append(f"src/{folder}/CMakeLists.txt: links nm_{extra} but includes none of {extra}/")

    for folder in folders:
        has_subs = any(p.is_dir() for p in (src / folder).iterdir())
        if folder not in orders:
            if has_subs:
                faults.append(f"src/{folder}: has sub-folders but no order in docs/ARCHITECTURE.md")
            continue
        faults.extend(check_sub_folders(root, folder, orders[folder], notes))
    for name in sorted(orders):
        if name not in folders:
            faults.append(f"docs/ARCHITECTURE.md: an order names '{name}', which is not a folder of src/")
    faults.extend(check_private(root, private))
    faults.extend(check_kept_out(root, kept_out))
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    notes = []
    faults = check(root.resolve(), notes)
    for note in notes:
        print(note)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} floor fault(s)")
        return 1
    print("every folder of src/ keeps to its floor, every sub-folder to its folder's order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
