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

A spline may take its data from a file instead: ", FILE = <RPC III file>" with ", CHANNEL = <n>"
(1-based) in its statement. With "--text-drive" the drive is the text file (".txt") that a FILE
argument of another statement names: one line per step, the time and then one column per drive
spline (in the order of their ids); it replaces the splines' own data. "--own-folder" sees only the
files of its current folder, as a solver on another host does: a FILE elsewhere cannot be read.
"""
import struct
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



def readable(path):
    """The file a FILE argument names, as this solver can reach it."""
    if "--own-folder" in args and os.path.dirname(os.path.abspath(path)) != os.getcwd():
        sys.exit("cannot read %s: not on this host" % path)
    return path


def read_rpc(path, channel):
    """Channel `channel` (1-based) of an RPC III time history: its samples and time step."""
    with open(readable(path), "rb") as f:
        data = f.read()
    head = {}
    for k in range(len(data) // 128):
        key = data[k * 128:k * 128 + 32].split(b"\0")[0].decode("latin-1").strip()
        if key:
            head[key] = data[k * 128 + 32:(k + 1) * 128].split(b"\0")[0].decode("latin-1").strip()
        if "NUM_PARAMS" in head and k + 1 >= int(head["NUM_PARAMS"]):
            break
    channels, ppf, ppg = int(head["CHANNELS"]), int(head["PTS_PER_FRAME"]), int(head["PTS_PER_GROUP"])
    count = int(head["FRAMES"]) * ppf
    short = head["DATA_TYPE"].upper().startswith("SHORT")
    size, code = (2, "<h") if short else (4, "<f")
    scale = float(head.get("SCALE.CHAN_%d" % channel, "1")) if short else 1.0
    at, values = 512 * int(head["NUM_HEADER_BLOCKS"]), []
    while len(values) < count:
        start = at + (channel - 1) * ppg * size
        take = min(ppg, count - len(values))
        values += [v[0] * scale for v in struct.iter_unpack(code, data[start:start + take * size])]
        at += channels * ppg * size
    return values, float(head["DELTA_T"])


def file_argument(line):
    m = re.match(r",\s*FILE\s*=\s*([^,]+)", line, re.I)
    return m.group(1).strip() if m else None


with open(model, newline="") as f:
    lines = f.read().split("\r\n")
splines, text_drive = {}, None
i = 0
while i < len(lines):
    m = re.match(r"SPLINE/(\d+)$", lines[i], re.I)
    if not m:
        named = file_argument(lines[i])
        if named and named.lower().endswith(".txt"):
            text_drive = named
        i += 1
        continue
    sid = int(m.group(1))
    text, statement = "", []
    i += 1
    while i < len(lines) and lines[i].startswith(","):
        text += lines[i]
        statement.append(lines[i])
        i += 1
    files = [file_argument(line) for line in statement if file_argument(line)]
    if files:
        channel = int(re.search(r"CHANNEL\s*=\s*(\d+)", text, re.I).group(1))
        ys, dt = read_rpc(files[0], channel)
        splines[sid] = ([k * dt for k in range(len(ys))], ys)
        continue
    xs = text.split("Y =")[0].replace(", X =", "")
    ys = text.split("Y =")[1]
    splines[sid] = ([float(v) for v in xs.split(",") if v.strip()],
                    [float(v) for v in ys.split(",") if v.strip()])
drive = [splines[k] for k in sorted(splines)]
if "--text-drive" in args:
    assert text_drive, "the model names no text drive"
    with open(readable(text_drive), newline="") as f:
        rows = [[float(v) for v in re.split(r"[\s,;]+", line.strip())] for line in f if line.strip()]
    assert all(len(r) == len(drive) + 1 for r in rows), "the text drive has a time and a column per spline"
    drive = [([r[0] for r in rows], [r[1 + c] for r in rows]) for c in range(len(drive))]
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
