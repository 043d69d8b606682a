#!/usr/bin/python3
# Checks that every library below src/ includes only headers of its own folder or of libraries it
# links, directly or through what those link. The link graph comes from the configured build
# (one line per library: "<name> <folder> <linked library>..."), so it is the graph the linker
# sees. A header-only use of a library above (an inline function, a class declaration) links
# without complaint; this check catches it as the include it is.
import os
import re
import sys

src, graph_file = sys.argv[1], sys.argv[2]
folders = sys.argv[3:]  # the folders (relative to src) whose files are checked

links, folder_of, library_of = {}, {}, {}
with open(graph_file, encoding="utf-8") as f:
    for line in f:
        parts = line.split()
        if len(parts) < 2:
            continue
        name, folder = parts[0], parts[1]
        links[name] = [p for p in parts[2:] if p.startswith("kolvar_")]
        folder_of[name] = folder
        library_of[folder] = name


def reach(name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        for m in links.get(n, []):
            if m not in seen:
                seen.add(m)
                todo.append(m)
    return seen


def circle():
    # A path back to where it started, if the graph has one (depth-first, three colours).
    state, path = {}, []

    def visit(n):
        state[n] = 1
        path.append(n)
        for m in links.get(n, []):
            if state.get(m) == 1:
                return path[path.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        state[n] = 2
        path.pop()
        return None

    for n in sorted(links):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
faults = []
for folder in folders:
    own = library_of.get(folder)
    if own is None:
        faults.append(f"{folder}: no library of that folder in the link graph")
        continue
    allowed = {folder} | {folder_of[m] for m in reach(own) if m in folder_of}
    top = os.path.join(src, folder)
    for name in sorted(os.listdir(top)):
        if not name.endswith((".h", ".cpp")):
            continue
        text = open(os.path.join(top, name), encoding="utf-8", errors="replace").read()
        for header in include.findall(text):
            target = os.path.dirname(header)
            # Only includes that name a library folder count; "X.h" beside the file and
            # generated or system headers are not a library's.
            if target and target in library_of and target not in allowed:
                faults.append(f"src/{folder}/{name} includes {header}, but {own} does not link "
                              f"{library_of[target]}")
loop = circle()
if loop:
    faults.append("the link graph has a circle: " + " -> ".join(loop))
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
