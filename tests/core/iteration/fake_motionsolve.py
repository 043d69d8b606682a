#!/usr/bin/python3
"""A stand-in MotionSolve: reads the drive from the model's Reference_Spline elements, runs a
known linear system and writes the results in the request layout with its log.

    fake_motionsolve.py [--mode MODE] MODEL.xml

Every Post_Request of the model (in document order, request j counted from 0) answers in its
component 1 with  y_j = sum_i h_ji * x_i  (h_ji a short FIR filter, see fir() below) and in
component 2 with -y_j; components 3..6 are 0. x_i is the i-th spline in document order. One
output step per spline point, at the point's time: step k holds y at point k.

MODE "finish" (default): MODEL.plt and MODEL.log with "TRANSIENT SIMULATION COMPLETED".
MODE "die":     the log without its end text, no results, exit 3.
MODE "badplt":  the log with its end text, but the .plt stops after its head lines.
MODE "noplt":   the log with its end text, no results at all.
MODE "hang":    waits until it is killed.
MODE "slowstart": as "finish", after a second of starting up before the log is opened.
MODE "linger":  as "finish", then stays another 0.3 s after its end text before it exits.
The log's second line names the process id, so a test can see whether it still runs.
"""
import os
import sys
import time
import xml.etree.ElementTree as ET


def fir(j, i):
    """The filter from drive i to response j (known to the tests)."""
    return [0.5 * (j + 1) / (i + 1), 0.25 * (i - j) + 0.125, 0.1 * (1 - 2 * ((i + j) % 2))]


def main():
    args = sys.argv[1:]
    mode = "finish"
    if len(args) >= 2 and args[0] == "--mode":
        mode, args = args[1], args[2:]
    model = args[0]
    stem = os.path.splitext(model)[0]
    log_path, plt_path = stem + ".log", stem + ".plt"
    if mode == "slowstart":
        time.sleep(1.0)
    with open(log_path, "w", newline="") as log:
        log.write(" MotionSolve stand-in\r\n pid %d\r\n reading %s\r\n" % (os.getpid(), os.path.basename(model)))
        log.flush()
        if mode == "hang":
            while True:
                time.sleep(1)
        if mode == "die":
            sys.exit(3)
        if mode == "noplt":
            log.write("\r\n TRANSIENT SIMULATION COMPLETED\r\n")
            return
        root = ET.parse(model).getroot()
        drives = []
        for spline in root.iter("Reference_Spline"):
            values = [float(line.split()[1]) for line in (spline.text or "").splitlines() if line.strip()]
            drives.append(values)
        requests = [(int(r.get("id")), r.get("comment", "")) for r in root.iter("Post_Request")]
        points = len(drives[0]) if drives else 0
        with open(plt_path, "w", newline="") as out:
            out.write("MotionSolve stand-in\n")
            out.write("results of %s\n" % os.path.basename(model))
            out.write("%5d\n" % len(requests))
            if mode != "badplt":
                for rid, comment in requests:
                    out.write("%12d\n%s\n" % (rid, comment))
                for k in range(points):
                    out.write(" %.7E\n" % (k * 0.001))
                    for j in range(len(requests)):
                        y = 0.0
                        for i, x in enumerate(drives):
                            for m, c in enumerate(fir(j, i)):
                                if k - m >= 0:
                                    y += c * x[k - m]
                        comps = [y, -y, 0.0, 0.0, 0.0, 0.0]
                        out.write(" " + "".join(" %12.5E" % v for v in comps) + "\n")
        log.write("\r\n TRANSIENT SIMULATION COMPLETED\r\n")
    if mode == "linger":
        time.sleep(0.3)


if __name__ == "__main__":
    main()
