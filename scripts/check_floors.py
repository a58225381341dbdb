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

tests/ and bench/ are outside the check. Usage: check_floors.py [ROOT]
(ROOT defaults to the checkout this script lies in). Exits 1 with one line
per fault, 0 with a summary when every folder keeps to its floor.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
LIBRARY = re.compile(r'nm_library\(\s*([A-Za-z0-9_]+)((?:\s+[^)\s]+)*)\s*\)')


def read_floors(architecture):
    """The floors of the drawing, lowest first: a list of folder sets."""
    in_section = False
    for line in architecture.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Floors"
            continue
        if in_section and "->" in line:
            return [set(name.strip() for name in floor.split(",") if name.strip())
                    for floor in line.split("->")]
    return None


def included_folders(path, folders):
    """(line number, folder) of every include of a src/ folder in the file."""
    found = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in folders:
                found.append((number, m.group(1)))
    return found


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


def check(root):
    faults = []
    architecture = root / "docs" / "ARCHITECTURE.md"
    floors = read_floors(architecture)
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
                if level[target] == level[folder]:
                    faults.append(f"{path.relative_to(root)}:{number}: includes {target}/, "
                                  f"which stands beside {folder}/")
                elif level[target] > level[folder]:
                    faults.append(f"{path.relative_to(root)}:{number}: includes {target}/, "
                                  f"which stands above {folder}/")
        cmake_file = src / folder / "CMakeLists.txt"
        links = linked_folders(cmake_file, folder) if cmake_file.exists() else None
        if links is None:
            continue
        for missing in sorted(includes - links):
            faults.append(f"src/{folder}/CMakeLists.txt: includes {missing}/ but does not link nm_{missing}")
        for extra in sorted(links - includes):
            faults.append(f"src/{folder}/CMakeLists.txt: links nm_{extra} but includes none of {extra}/")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} floor fault(s)")
        return 1
    print("every folder of src/ keeps to its floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
