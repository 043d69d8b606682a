"""The example step of the build run twice into a folder of its own, as a rebuild runs it: what
the user added or changed between the runs stays, what the build made and nobody touched is
brought up to date, and a folder an earlier build replaced whole on every run is taken over.

    RefreshExamplesTest.py REFRESH_SCRIPT SOURCE_EXAMPLES MAKE_EXAMPLES DEMO_SOLVER RESULTS_SCRIPT
"""
import hashlib
import os
import subprocess
import sys
import tempfile

refresh, source, maker, solver, results = sys.argv[1:]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def build(folder, staging):
    run = subprocess.run(["/usr/bin/python3", refresh, folder, staging, source, maker, solver, results],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"the example step failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    return run.stdout


with tempfile.TemporaryDirectory() as top:
    folder = os.path.join(top, "example")
    staging = os.path.join(top, "example-made")
    project = os.path.join(folder, "test-drive")
    # What an earlier build left, which replaced the folder on every run: a stale macro of its
    # own, and a file of the user's beside it.
    write(os.path.join(project, "FAHRT.MAC"), b"stale")
    write(os.path.join(project, "Notizen.txt"), b"kept before")
    build(folder, staging)
    made = os.path.join(staging, "test-drive", "FAHRT.MAC")
    check(read(os.path.join(project, "FAHRT.MAC")) == read(made), "the earlier build's macro was not replaced")
    check(read(os.path.join(project, "Notizen.txt")) == b"kept before", "the user's file was touched")
    for name in ("test-drive/FAHRT.PRJ", "test-drive/FAHRT1.RMS", "test-drive/results/Ziel.krs",
                 "iteration/Demo.xml", "charts/Verlauf.sga", "strain-gauges/DMS.PRJ", "rig/Pruefablauf.txt"):
        check(os.path.isfile(os.path.join(folder, name)), f"{name} was not made")

    # Between the builds the user adds a file, changes the filter file and the project (as a
    # run saves it) and removes the chart; one file still holds what an older build made.
    write(os.path.join(project, "Eigene.FIL"), b"BLOCKSIZE:256\n")
    fil = os.path.join(project, "FAHRT.FIL")
    changed = read(fil) + b"# mine\n"
    write(fil, changed)
    prj = os.path.join(project, "FAHRT.PRJ")
    saved = read(prj) + b"\0"
    write(prj, saved)
    os.remove(os.path.join(folder, "charts", "Verlauf.sga"))
    model = os.path.join(folder, "iteration", "Modell.xml")
    older = b"<MotionSolve/>\n"
    write(model, older)
    manifest = folder + ".made"
    lines = read(manifest).decode().splitlines()
    lines = [(hashlib.sha256(older).hexdigest() + "  iteration/Modell.xml") if l.endswith("  iteration/Modell.xml") else l
             for l in lines]
    write(manifest, ("\n".join(lines) + "\n").encode())

    said = build(folder, staging)
    check(read(os.path.join(project, "Eigene.FIL")) == b"BLOCKSIZE:256\n", "the added file was touched")
    check(read(fil) == changed, "the changed filter file was replaced")
    check(read(prj) == saved, "the project the user saved was replaced")
    check("FAHRT.FIL" in said and "FAHRT.PRJ" in said, f"the kept files were not named: {said!r}")
    check(read(model) == read(os.path.join(staging, "iteration", "Modell.xml")),
          "a file the build made and nobody changed was not brought up to date")
    check(os.path.isfile(os.path.join(folder, "charts", "Verlauf.sga")), "a removed example file was not made again")
    # A third build keeps the user's files still, though they are not the build's bytes.
    build(folder, staging)
    check(read(fil) == changed and read(prj) == saved, "a later build replaced the user's files")

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
