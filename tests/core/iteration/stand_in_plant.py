"""The linear plant of the stand-in SIMPACK and ADAMS in their "--plant" mode: response j is
the sum over the drives i of a short FIR filter h_ji applied to drive i, DELAY samples late.
The drive road test knows the same filters (it loads this file)."""

DELAY = 2


def fir(j, i):
    """The filter from drive i to response j, without the delay."""
    return [0.5 * (j + 1) / (i + 1), 0.25 * (i - j) + 0.125, 0.1 * (1 - 2 * ((i + j) % 2))]


def taps(j, i):
    """The whole impulse response from drive i to response j, delay included."""
    return [0.0] * DELAY + fir(j, i)


def respond(drives, outputs):
    """The plant's outputs for the drives (lists of samples), one list per output."""
    n = len(drives[0]) if drives else 0
    ys = []
    for j in range(outputs):
        y = [0.0] * n
        for i, x in enumerate(drives):
            for m, c in enumerate(taps(j, i)):
                if c == 0.0:
                    continue
                for k in range(m, n):
                    y[k] += c * x[k - m]
        ys.append(y)
    return ys


def write_request_file(path, title, requests, times, outputs):
    """The solvers' request-file layout: two title lines, the request count, an id and a name
    line per request, then per step a time line and one line of six components per request
    (component 1 the output, component 2 its negative)."""
    with open(path, "w", newline="") as out:
        out.write("%s\n%s\n%5d\n" % (title, title, len(requests)))
        for rid, name in requests:
            out.write("%12d\n%s\n" % (rid, name))
        for k, t in enumerate(times):
            out.write(" %.7E\n" % t)
            for j in range(len(requests)):
                y = outputs[j][k]
                out.write(" " + "".join(" %12.5E" % v for v in (y, -y, 0.0, 0.0, 0.0, 0.0)) + "\n")
