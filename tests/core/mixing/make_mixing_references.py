#!/usr/bin/python3
"""Reference solutions of the mixing programme in its slack form.

Variables are the n repeat counts x and one slack s_k per channel; the equalities
a_k'x + s_k = 1 (a_k,i = damage(i, k) / T_k) bind them, and the objective is the sum of s_k^2
over the used channels. The time rows, the repeat limits and (with q > 0) the band rows
q <= 1 - s_k <= 1/q are inequalities. SciPy's SLSQP solves each case from several starting
points; the best is written to tests/fixtures/mixing/fit_references.txt, which the C++ tests
read. Every case has full column rank over the used channels, so x is unique.

Run: /usr/bin/python3 tests/core/mixing/make_mixing_references.py
"""
import os
import numpy as np
from scipy.optimize import minimize

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "fixtures", "mixing", "fit_references.txt")


def solve(damage, durations, lo, hi, targets, used, tlo, thi, q):
    damage = np.asarray(damage, float)
    n, c = damage.shape
    a = np.zeros((c, n))
    for k in range(c):
        if targets[k] != 0:
            a[k] = damage[:, k] / targets[k]
    up = np.array([0.01 if m == 0 else float(m) for m in hi])
    used = np.asarray(used, bool)

    def obj(v):
        s = v[n:]
        return float(np.sum(s[used] ** 2))

    def grad(v):
        g = np.zeros(n + c)
        g[n:][used] = 2 * v[n:][used]
        return g

    cons = [{"type": "eq", "fun": lambda v, k=k: a[k] @ v[:n] + v[n + k] - 1.0,
             "jac": lambda v, k=k: np.concatenate([a[k], np.eye(c)[k]])} for k in range(c)]
    d = np.asarray(durations, float)
    cons.append({"type": "ineq", "fun": lambda v: d @ v[:n] - 3600.0 * tlo,
                 "jac": lambda v: np.concatenate([d, np.zeros(c)])})
    cons.append({"type": "ineq", "fun": lambda v: -(d @ v[:n]) + 3600.0 * thi,
                 "jac": lambda v: np.concatenate([-d, np.zeros(c)])})
    if q > 0:
        for k in range(c):
            if not used[k]:
                continue
            e = np.eye(c)[k]
            cons.append({"type": "ineq", "fun": lambda v, k=k: -v[n + k] - (q - 1.0),
                         "jac": lambda v, e=e: np.concatenate([np.zeros(n), -e])})
            cons.append({"type": "ineq", "fun": lambda v, k=k: v[n + k] - (q - 1.0) / q,
                         "jac": lambda v, e=e: np.concatenate([np.zeros(n), e])})
    bounds = [(float(lo[i]), float(up[i])) for i in range(n)] + [(None, None)] * c
    best = None
    rng = np.random.default_rng(7)
    for trial in range(6):
        x0 = np.array([min(up[i], max(lo[i], rng.uniform(1, 50))) for i in range(n)])
        v0 = np.concatenate([x0, 1 - a @ x0])
        r = minimize(obj, v0, jac=grad, constraints=cons, bounds=bounds, method="SLSQP",
                     options={"ftol": 1e-14, "maxiter": 2000})
        if r.success and (best is None or r.fun < best.fun):
            best = r
    assert best is not None
    return best.x[:n]


CASES = [
    # name, damage (n x c), durations, min, max, targets, used, tlo, thi, q
    ("free", [[1e-3, 2e-4, 5e-4, 1e-4], [2e-4, 1e-3, 1e-4, 6e-4], [4e-4, 3e-4, 9e-4, 2e-4]],
     [600, 900, 1200], [0, 0, 0], [999999999] * 3, [0.05, 0.04, 0.06, 0.03], [1, 1, 1, 1], 0, 1000, 0),
    ("unused channel", [[1e-3, 2e-4, 5e-4, 1e-4], [2e-4, 1e-3, 1e-4, 6e-4], [4e-4, 3e-4, 9e-4, 2e-4]],
     [600, 900, 1200], [0, 0, 0], [999999999] * 3, [0.05, 0.04, 0.06, 0.3], [1, 1, 1, 0], 0, 1000, 0),
    ("time bound", [[1e-3, 2e-4, 5e-4, 1e-4], [2e-4, 1e-3, 1e-4, 6e-4], [4e-4, 3e-4, 9e-4, 2e-4]],
     [600, 900, 1200], [0, 0, 0], [999999999] * 3, [0.05, 0.04, 0.06, 0.03], [1, 1, 1, 1], 40, 1000, 0),
    ("limits", [[1e-3, 2e-4, 5e-4, 1e-4], [2e-4, 1e-3, 1e-4, 6e-4], [4e-4, 3e-4, 9e-4, 2e-4]],
     [600, 900, 1200], [0, 30, 0], [20, 999999999, 999999999], [0.05, 0.04, 0.06, 0.03], [1, 1, 1, 1], 0, 1000, 0),
    ("band", [[1e-3, 2e-4, 5e-4], [2e-4, 1e-3, 1e-4]],
     [600, 900], [0, 0], [999999999] * 2, [0.05, 0.04, 0.022], [1, 1, 1], 0, 1000, 0.92),
]


def main():
    lines = []
    for name, damage, dur, lo, hi, targets, used, tlo, thi, q in CASES:
        x = solve(damage, dur, lo, hi, targets, used, tlo, thi, q)
        n, c = len(damage), len(damage[0])
        lines.append("case " + name.replace(" ", "_"))
        lines.append("%d %d %d %d %.6f" % (n, c, tlo, thi, q))
        for row in damage:
            lines.append(" ".join("%.17g" % v for v in row))
        for row in (dur, lo, hi, targets, used):
            lines.append(" ".join("%.17g" % v for v in row))
        lines.append(" ".join("%.12g" % v for v in x))
    # Population standard deviation of a set of ratios, for the statistics.
    ratios = [0.8, 1.1, 0.95, 1.3]
    lines.append("std %s %.17g" % (" ".join(str(r) for r in ratios), np.std(ratios, ddof=0)))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
