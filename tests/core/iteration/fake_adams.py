#!/usr/bin/python3
"""A stand-in ADAMS solver: runs one command file as the solver would.

    fake_adams.py [SOLVER ARGUMENTS ...] COMMAND.acf [exit]

Reads the model the command file names (its first line, ".adm" added when missing) in the
current folder, takes the X and Y data of every SPLINE statement, applies the known linear
system RESPONSE[j] = sum_i (1 + j + 2 i) * SPLINE[i] (splines in the order of their ids) and
writes <model>.req (time, then two responses, one line per step) and <model>.msg, whose last
line is the solver's end text. An argument "--crash" ends with status 3 and no end text.
"--plant" answers with the FIR plant of stand_in_plant.py instead, in the request-file layout
(one request per REQUEST statement of the model, in their order; component 1 the output).
"--hang" writes its process id to adams.pid in its folder and waits until it is killed.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stand_in_plant  # noqa: E402

args = [a for a in sys.argv[1:] if a != "exit"]
plant = "--plant" in args
if "--crash" in args:
    sys.exit(3)
if "--hang" in args:
    with open("adams.pid", "w") as f:
        f.write("%d\n" % os.getpid())
    while True:
        time.sleep(1)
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
if plant:
    requests = [(int(m.group(1)), "request_%s" % m.group(1))
                for m in (re.match(r"REQUEST/(\d+)", line, re.I) for line in lines) if m]
    outputs = stand_in_plant.respond([y for _, y in drive], len(requests))
    stand_in_plant.write_request_file(base + ".req", "ADAMS stand-in", requests, drive[0][0], outputs)
    with open(base + ".msg", "w", newline="") as msg:
        msg.write("command: file/command=%s\n\n Finished -----\n" % acf)
    sys.exit(0)
with open(base + ".req", "w", newline="") as out:
    for k in range(steps):
        ys = [sum((1 + j + 2 * c) * drive[c][1][k] for c in range(len(drive))) for j in range(2)]
        out.write("%.9g %.9g %.9g\n" % (drive[0][0][k], ys[0], ys[1]))
with open(base + ".msg", "w", newline="") as msg:
    msg.write("command: file/command=%s\n\n Finished -----\n" % acf)
