#!/usr/bin/python3
# Checks the map of docs/ARCHITECTURE.md against the link graph of the configured build: every
# library of the graph has one row in the map's table (a row is "| `folder` | holds | links |"),
# and the row's links are exactly the libraries its CMakeLists.txt links. So the map cannot
# drift from the build: a new library, a moved one or a changed link line fails here until the
# page says it too.
import re
import sys

doc_file, graph_file = sys.argv[1], sys.argv[2]

graph = {}
with open(graph_file, encoding="utf-8") as f:
    for line in f:
        parts = line.split()
        if len(parts) >= 2:
            graph[parts[1]] = {p for p in parts[2:] if p.startswith("kolvar_")}
library_folder = {"kolvar_" + folder.replace("/", "_"): folder for folder in graph}

row = re.compile(r"^\|\s*`([a-z/]+)`\s*\|([^|]*)\|([^|]*)\|")
folder_name = re.compile(r"`([a-z/]+)`")
table, faults = {}, []
with open(doc_file, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        m = row.match(line)
        if not m:
            continue
        folder = m.group(1)
        if folder in table:
            faults.append(f"line {number}: `{folder}` has a second row in the table")
        table[folder] = set(folder_name.findall(m.group(3)))

for folder, links in sorted(graph.items()):
    if folder not in table:
        faults.append(f"`{folder}` (a library of the build) has no row in the table")
        continue
    wanted = {library_folder.get(l, l) for l in links}
    missing, extra = wanted - table[folder], table[folder] - wanted
    if missing:
        faults.append(f"`{folder}` links {', '.join(sorted(missing))}, which its row does not name")
    if extra:
        faults.append(f"`{folder}`'s row names {', '.join(sorted(extra))}, which it does not link")
# A configuration without windows has no gui/ libraries; their rows are then not checked.
has_gui = any(folder.startswith("gui/") for folder in graph)
for folder in sorted(set(table) - set(graph)):
    if folder.startswith("gui/") and not has_gui:
        continue
    faults.append(f"`{folder}` has a row but is no library of the build")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
