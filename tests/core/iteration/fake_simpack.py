#!/usr/bin/python3
"""A stand-in SIMPACK: runs a model's post-processing script as the solver's batch mode would.

    fake_simpack.py --db DATABASE --version 8|9 [--crash] SCRIPT.qs

Reads the substitution variables of DATABASE/mbs_db_ip/Datei_Input.sys ($_NoP, $_t_end,
$_Input_Function), the input-function file they name (DATABASE/input_functions/...), applies
the known linear system RESPONSE[j] = sum_i (1 + j + 2 i) * DRIVE[i] to the drive and writes the
CSV the script's AsciiExporter.exportToFile names (time, then two responses) in its current
folder. Version 8 keeps the run marker <model>.flag while it runs, as the model's script does:
it makes the marker when it is missing (on a remote host, where this system cannot) and removes
it at the end. Version 9 writes its end text to spckgui.log and to its standard output.
--crash ends with status 3 before any of that.
--plant answers with the FIR plant of stand_in_plant.py (with its delay) instead.
--hang writes its process id to simpack.pid in its folder and waits until it is killed.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stand_in_plant  # noqa: E402

args = sys.argv[1:]
db = args[args.index("--db") + 1]
version = args[args.index("--version") + 1]
script = args[-1]
model = os.path.splitext(os.path.basename(script))[0]
if "--crash" in args:
    sys.exit(3)
if version == "8" and not os.path.exists(model + ".flag"):
    with open(model + ".flag", "w") as f:
        f.write("running")
if "--hang" in args:
    with open("simpack.pid", "w") as f:
        f.write("%d\n" % os.getpid())
    while True:
        time.sleep(1)

with open(script, newline="") as f:
    qs = f.read()
target = re.search(r'exportToFile\(\s*"([^"]+)"', qs, re.I).group(1)

with open(os.path.join(db, "mbs_db_ip", "Datei_Input.sys"), newline="") as f:
    sysfile = f.read()
nop = int(re.search(r"\$_NoP \) =  '(\d+)'", sysfile).group(1))
t_end = float(re.search(r"\$_t_end \) =  '([^']+)'", sysfile).group(1))
name = re.search(r"\$_Input_Function \) =  '\"([^\"]+)\"'", sysfile).group(1)

channels = []
with open(os.path.join(db, "input_functions", name), newline="") as f:
    lines = f.read().split("\r\n")
i = 0
times = []
while i < len(lines):
    if lines[i].startswith("$I_K"):
        i += 5
        values, times = [], []
        while i < len(lines) and lines[i].startswith("  ") and not lines[i].startswith("$"):
            t, v = lines[i].split()
            times.append(float(t))
            values.append(float(v))
            i += 1
        channels.append(values)
    else:
        i += 1
assert all(len(c) == nop for c in channels), "sample count differs from $_NoP"
assert abs(t_end - nop * (times[1] - times[0])) < 1e-6 * max(t_end, 1), "end time"

plant = stand_in_plant.respond(channels, 2) if "--plant" in args else None
with open(target, "w", newline="") as out:
    for k in range(nop):
        if plant:
            ys = [plant[0][k], plant[1][k]]
        else:
            ys = [sum((1 + j + 2 * c) * channels[c][k] for c in range(len(channels))) for j in range(2)]
        out.write("%.9g, %.9g, %.9g\n" % (times[k], ys[0], ys[1]))

if version == "8":
    if os.path.exists(model + ".flag"):
        os.remove(model + ".flag")
else:
    with open("spckgui.log", "w") as log:
        log.write("Simulation done.\nCompressing SBR ... successfully finished\n")
    print("Compressing SBR ... successfully finished")
