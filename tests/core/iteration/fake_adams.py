#!/usr/bin/python3
"""A stand-in ADAMS solver: runs one command file as the solver would.

    fake_adams.py [SOLVER ARGUMENTS ...] COMMAND.acf [exit]

Reads the model the command file names (its first line, ".adm" added when missing) in the
current folder, takes the X and Y data of every SPLINE statement, applies the known linear
system RESPONSE[j] = sum_i (1 + j + 2 i) * SPLINE[i] (splines in the order of their ids) and
writes <model>.req (time, then two responses, one line per step) and <model>.msg, whose last
line is the solver's end text. An argument "--crash" ends with status 3 and no end text.
"""
import os
import re
import sys

args = [a for a in sys.argv[1:] if a != "exit"]
if "--crash" in args:
    sys.exit(3)
acf = args[-1]
with open(acf, newline="") as f:
    command = f.read()
model = command.split("\n", 1)[0]
if not model.endswith(".adm"):
    model += ".adm"
steps = int(re.search(r"STEPS= (\d+)", command).group(1))
end = float(re.search(r"END= ([0-9.]+)", command).group(1))

with open(model, newline="") as f:
    lines = f.read().split("\r\n")
splines = {}
i = 0
while i < len(lines):
    m = re.match(r"SPLINE/(\d+)$", lines[i])
    if not m:
        i += 1
        continue
    sid = int(m.group(1))
    text = ""
    i += 1
    while i < len(lines) and lines[i].startswith(","):
        text += lines[i]
        i += 1
    xs = text.split("Y =")[0].replace(", X =", "")
    ys = text.split("Y =")[1]
    splines[sid] = ([float(v) for v in xs.split(",") if v.strip()],
                    [float(v) for v in ys.split(",") if v.strip()])
drive = [splines[k] for k in sorted(splines)]
assert all(len(x) == steps and len(y) == steps for x, y in drive), "steps differ"
assert abs(drive[0][0][-1] + (drive[0][0][1] - drive[0][0][0]) - end) < 1e-6 * max(end, 1)

base = os.path.splitext(model)[0]
with open(base + ".req", "w", newline="") as out:
    for k in range(steps):
        ys = [sum((1 + j + 2 * c) * drive[c][1][k] for c in range(len(drive))) for j in range(2)]
        out.write("%.9g %.9g %.9g\n" % (drive[0][0][k], ys[0], ys[1]))
with open(base + ".msg", "w", newline="") as msg:
    msg.write("command: file/command=%s\n\n Finished -----\n" % acf)
