#!/usr/bin/python3
"""The responses the stand-in MotionSolve's linear system gives, through scipy.

    motionsolve_reference.py FAKE DRIVE.txt RESPONSE.txt KIND

DRIVE.txt: one line per drive sample, one column per drive channel. RESPONSE.txt: one line per
response sample, columns: request 0 component 1, request 1 component 2. KIND 0: all drives in
one run; 1: one run per drive channel, joined one after the other. Prints the largest
difference between the file and the reference, relative to the reference's largest value.
The response lags the drive by one sample and starts with 0 (sample s is solver step s - 2).
"""
import importlib.util
import sys

import numpy as np
from scipy.signal import lfilter

spec = importlib.util.spec_from_file_location("fake", sys.argv[1])
fake = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fake)

x = np.atleast_2d(np.loadtxt(sys.argv[2]))
if x.shape[0] == 1:
    x = x.T
got = np.atleast_2d(np.loadtxt(sys.argv[3]))
kind = int(sys.argv[4])
S, n = x.shape


def run(drives):
    """Component 1 of request 0 and component 2 (= -y) of request 1, lagged by one sample."""
    y = [sum(lfilter(fake.fir(j, i), [1.0], drives[:, i]) for i in range(n)) for j in range(2)]
    out = np.zeros((S, 2))
    out[1:, 0] = y[0][:-1]
    out[1:, 1] = -y[1][:-1]
    return out


if kind == 0:
    want = run(x)
else:
    blocks = []
    for r in range(n):
        only = np.zeros_like(x)
        only[:, r] = x[:, r]
        blocks.append(run(only))
    want = np.vstack(blocks)
print(np.max(np.abs(got[: want.shape[0]] - want)) / np.max(np.abs(want)), got.shape[0], want.shape[0])
