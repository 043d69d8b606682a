#!/usr/bin/env python3
"""Writes the material-file fixtures of the material tests with Python's own %-formatting.

The layout is written down here a second time, independently of the C++ writer: texts padded
with %-Ns, numbers in 10 columns (%10.2f, %10.4f, %10.0f, %10d, %10.4e with Python's two-digit
exponent, ten blanks for an absent value), CR LF line ends, Windows-1252 texts. Run it from the
repository root; it rewrites tests/fixtures/material/.
"""
import os
import sys

OUT = os.path.join("tests", "fixtures", "material")

B = " " * 10


def F2(v): return "%10.2f" % v
def F4(v): return "%10.4f" % v
def F0(v): return "%10.0f" % v
def I(v): return "%10d" % v
def E(v): return "%10.4e" % v


def group(fmts, values):
    if all(v == 0 for v in values):
        return B * len(values)
    return "".join(f(v) for f, v in zip(fmts, values))


def frame(number, lines):
    return ["    -1", "%6d" % number] + lines + ["    -1"]


def title(heading, version, text, stamp, origin, extra):
    return frame(201, ["%-17s%-3s" % (heading, version), "%-80s" % text, stamp,
                       "%-80s" % origin, "%-80s" % extra])


def strength(d):
    lines = ["%-20s%-60s" % (d["designation"], d["additional"]), "%-80s" % d["remark"],
             "%-80s" % d["source"]]
    pts = d["points"]
    lines.append(E(d["poisson"]) + E(d["mass"]) + E(d["expansion"]) + I(len(pts)) +
                 I(d["class"]) + F2(d["temperature"]) + F2(d["roughness"]) + F2(d["survival"]))
    lines.append(group([E] * 3, d["static_modulus"]) + group([E] * 5, d["static_rest"]))
    lines.append(group([E, F2, E], d["bilinear"]))
    for s, e in pts:
        lines.append(F4(s) + E(e))
    lines.append(group([E] * 3, d["cyclic_modulus"]) + group([E] * 3, d["cyclic_rest"]))
    st = d["stabilised"]
    if all(v == 0 for v in st):
        lines.append(B * 7)
    else:
        lines.append("".join(F4(v) for v in st[:6]) + B + F4(st[6]))
    lines.append(group([F4] * 3, d["statistics"]))
    lines.append("")
    for row in d["strength"]:
        lines.append(group([F2] * 5, row))
    lines += ["", ""]
    return frame(218, lines)


LINE_B = {
    1: "F2 F0 F2 B B B B", 2: "F2 F0 F2 F0 B B B", 3: "B F0 F2 F0 F2 B B",
    4: "F2 F0 F2 B F2 B B", 6: "F2 F2 F2 F2 B B B", 7: "F2 F2 F2 F2 F2 B B",
    8: "F2 F2 F2 B B B B", 9: "F2 F2 F2 F2 F2 B B",
}


def curve(c):
    lines = [I(c["type"]) + I(c["kind"]) + group([F2] * 6, c["conditions"])]
    fmts = LINE_B.get(c["type"], "F2 F2 F2 F2 F2 F2 F2").split()
    cols = {"F2": F2, "F0": F0, "B": lambda v: B}
    lines.append("".join(cols[f](v) for f, v in zip(fmts, c["params"])) + F2(c["survival"]))
    if c["type"] == 9:
        lines.append("".join(F2(v) for v in c["type9"]))
        lines.append(F2(c["sngg"]) + I(c["znd"]))
    return lines


def sn_set(designation, additional, specimen, source, specimen2, curves):
    lines = ["%-20s%-60s" % (designation, additional), "%-80s" % specimen, "%-80s" % source,
             "%-80s" % specimen2]
    for c in curves:
        lines += curve(c)
    return frame(223, lines)


STAMP = "17-12-26 08:00:00"

steel = {
    "designation": "42CrMo4", "additional": "vergütet, Probe Ø 10 mm",
    "remark": "Bemerkung", "source": "Prüfbericht 4711",
    "poisson": 0.3, "mass": 7.85e-6, "expansion": 1.2e-5, "class": 20,
    "temperature": 20.0, "roughness": 0.8, "survival": 50.0,
    "static_modulus": [210000.0, 0.0, 0.0],
    "static_rest": [1250.0, 0.12, 80800.0, 11.0, 310.0],
    "bilinear": [210000.0, 900.5, 2100.0],
    "points": [(100.25, 4.7619e-4), (250.0, 1.25e-3)],
    "cyclic_modulus": [205000.0, 205000.0, 205000.0],
    "cyclic_rest": [0.0, 0.0, 0.0],
    "stabilised": [1420.0, 0.1125, 1530.5, -0.087, 0.65, -0.61, 20.0],
    "statistics": [0.0, 0.0, 0.0],
    "strength": [[1100.0, 900.0, 640.0, 420.0, 10.0], [0, 0, 0, 0, 0],
                 [1200.0, 1000.0, 700.0, 480.0, 10.0], [700.0, 520.0, 380.0, 260.0, 10.0]],
}

empty_strength = {
    "designation": "", "additional": "", "remark": "", "source": "",
    "poisson": 0.0, "mass": 0.0, "expansion": 0.0, "class": 0,
    "temperature": 0.0, "roughness": 0.0, "survival": 0.0,
    "static_modulus": [0, 0, 0], "static_rest": [0] * 5, "bilinear": [0, 0, 0], "points": [],
    "cyclic_modulus": [0, 0, 0], "cyclic_rest": [0, 0, 0], "stabilised": [0] * 7,
    "statistics": [0, 0, 0], "strength": [[0] * 5] * 4,
}

curves0 = [
    {"type": 1, "kind": 1, "conditions": [-1.0, 1.0, 0.0, 10.0, 0.8, 20.0],
     "params": [5.0, 2000000.0, 420.0, 0, 0, 0, 0], "survival": 50.0},
    {"type": 9, "kind": 2, "conditions": [0, 0, 0, 0, 0, 0],
     "params": [1.5, 2.25, 0.3, 0.45, 3.75, 0, 0], "survival": 97.5,
     "type9": [300.0, 1100.0, 0.5, 0.25, 12.0], "sngg": 7.5, "znd": 1000000},
]
curves1 = [
    {"type": 3, "kind": 3, "conditions": [0.0, 2.2, 0.1, 8.0, 1.6, 80.0],
     "params": [0, 1000000.0, 250.0, 1000.0, 800.0, 0, 0], "survival": 90.0},
    {"type": 5, "kind": 4, "conditions": [0.5, 0, 0, 0, 0, 0],
     "params": [1.0, 2.0, 3.0, 4.0, 5.0, 6.25, 7.5], "survival": 10.0},
]

reference = (title("VARNO/FEST-FILE", "2.1", "Vergütungsstahl 42CrMo4", STAMP,
                   "C:\\Daten\\42CrMo4.fst", "zusätzlicher Text") +
             strength(steel) +
             sn_set("42CrMo4", "Flachprobe", "ungekerbt", "FKM-Richtlinie", "Kt = 1", curves0) +
             title("ZWEITER TITEL", "1", "", STAMP, "", "") +
             strength(empty_strength) +
             sn_set("42CrMo4 gekerbt", "", "", "", "", curves1))


def write(name, lines):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))


def main():
    write("reference.kvd", reference)
    return 0


if __name__ == "__main__":
    sys.exit(main())
