#!/usr/bin/env python3
"""Every include reaches only into its own library or one it links.

Reads the libraries and their sources from the CMakeLists files
(add_library / target_sources / target_link_libraries), follows the link
graph, and checks every `#include "folder/file.h"` of every library source
against it. Also fails on an include without a folder, and on a cycle in the
link graph. Run by CTest (label layout); prints one line per fault.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
skip = {"build", "tests", "bench", ".git", ".ci", "help", "cmake", "scripts", "data"}

owner = {}   # source path (relative) -> library
links = {}   # library -> set of linked libraries (ours only)
for top in sorted(os.listdir(root)):
    cm = os.path.join(root, top, "CMakeLists.txt")
    if top in skip or not os.path.isfile(cm):
        continue
    text = re.sub(r"#[^\n]*", "", open(cm, encoding="utf-8").read())
    for m in re.finditer(r"(add_library|target_sources|add_executable)\(\s*(\S+)([^)]*)\)", text):
        name, body = m.group(2), m.group(3)
        links.setdefault(name, set())
        for word in body.split():
            if word.endswith((".h", ".cpp", ".inc")):
                owner[os.path.join(top, word)] = name
    for m in re.finditer(r"target_link_libraries\(\s*(\S+)([^)]*)\)", text):
        for word in m.group(2).split():
            if word.startswith("pers_"):
                links.setdefault(m.group(1), set()).add(word)

faults = []

def closure(lib, path=()):
    if lib in path:
        faults.append("cycle in the link graph: " + " -> ".join(path + (lib,)))
        return set()
    out = {lib}
    for dep in links.get(lib, ()):
        out |= closure(dep, path + (lib,))
    return out

reach = {lib: closure(lib) for lib in links}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
for path, lib in sorted(owner.items()):
    # The program on top may use every library; no library may include it.
    if path.startswith("app/"):
        continue
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        continue
    for inc in include.findall(open(full, encoding="utf-8").read()):
        if inc.endswith((".moc", ".inc")) and "/" not in inc and path.endswith(".cpp"):
            continue
        if "/" not in inc:
            faults.append(f"{path}: include without its folder: {inc}")
            continue
        target = owner.get(inc)
        if target is None:
            if not inc.startswith(("tests/", "bench/")) and not inc.endswith(".inc"):
                faults.append(f"{path}: {inc} belongs to no library")
            continue
        if target not in reach.get(lib, {lib}):
            faults.append(f"{path} ({lib}) includes {inc} ({target}), which {lib} does not link")

for f in faults:
    print(f)
print(f"{len(owner)} sources in {len(links)} targets checked, {len(faults)} faults")
sys.exit(1 if faults else 0)
