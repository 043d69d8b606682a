#!/usr/bin/python3
"""A stand-in multi-body solver: writes its log line by line as a solver does and ends
with or without its end text.

    fake_solver.py LOG MODE [END_TEXT]

MODE "finish": a few progress lines, then END_TEXT in the last line, exit 0.
MODE "crash":  the progress lines only, exit 3 (a solver that died).
MODE "hang":   the progress lines, then waits until it is killed.
"""
import sys
import time

log, mode = sys.argv[1], sys.argv[2]
end_text = sys.argv[3] if len(sys.argv) > 3 else "TRANSIENT SIMULATION COMPLETED"
with open(log, "w", newline="") as f:
    for step in range(5):
        f.write("  step %d of 5, t = %.3f s\r\n" % (step + 1, step * 0.1))
        f.flush()
    if mode == "finish":
        f.write("\r\n" + end_text + "\r\n")
        sys.exit(0)
    if mode == "crash":
        sys.exit(3)
    while True:
        time.sleep(1)
