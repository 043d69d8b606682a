#!/usr/bin/python3
"""Reference vectors for the numeric layer, computed with numpy and scipy.

Run once with Debian's /usr/bin/python3; the output is committed under
tests/fixtures/numeric/. Every line is "<name> <count> <values...>" with 17 significant digits.
"""
import os
import numpy as np
from scipy.interpolate import CubicSpline
from scipy.stats import norm

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "numeric")
rng = np.random.default_rng(20261216)


def line(name, values):
    values = np.asarray(values, dtype=float).ravel()
    return "%s %d %s\n" % (name, len(values), " ".join("%.17g" % v for v in values))


def packed(spectrum, n):
    """numpy's rfft result in the order r0, r1, i1, r2, i2, ... (r_{n/2} last for even n)."""
    out = [spectrum[0].real]
    for k in range(1, (n + 1) // 2):
        out += [spectrum[k].real, spectrum[k].imag]
    if n % 2 == 0 and n > 1:
        out.append(spectrum[n // 2].real)
    return out


def unpacked(p, n):
    spec = np.zeros(n // 2 + 1, dtype=complex)
    spec[0] = p[0]
    for k in range(1, (n + 1) // 2):
        spec[k] = p[2 * k - 1] + 1j * p[2 * k]
    if n % 2 == 0 and n > 1:
        spec[n // 2] = p[n - 1]
    return spec


def fft_lines():
    text = ""
    for n in (1, 2, 3, 8, 15, 64, 100):
        x = rng.uniform(-10, 10, n)
        text += line("fft%d_in" % n, x)
        text += line("fft%d_forward" % n, packed(np.fft.rfft(x), n))
        p = rng.uniform(-5, 5, n)
        text += line("fft%d_packed" % n, p)
        # Unnormalised inverse: numpy's irfft divides by n.
        text += line("fft%d_backward" % n, np.fft.irfft(unpacked(p, n), n) * n)
    x = rng.uniform(-1, 1, 37)
    y = rng.uniform(-1, 1, 11)
    text += line("conv_x", x)
    text += line("conv_y", y)
    text += line("conv_z", np.convolve(x, y))
    return text


def spline_lines():
    text = ""
    x = np.cumsum(rng.uniform(0.2, 1.5, 12))
    y = np.sin(x) + rng.uniform(-0.2, 0.2, 12)
    t = np.linspace(x[0] - 0.5, x[-1] + 0.5, 57)
    text += line("spline_x", x)
    text += line("spline_y", y)
    text += line("spline_t", t)
    text += line("spline_notaknot", CubicSpline(x, y, bc_type="not-a-knot")(t))
    text += line("spline_notaknot_d1", CubicSpline(x, y, bc_type="not-a-knot")(t, 1))
    text += line("spline_natural", CubicSpline(x, y, bc_type="natural")(t))
    text += line("spline_clamped", CubicSpline(x, y, bc_type=((1, 0.5), (1, -2.0)))(t))
    text += line("spline_mixed", CubicSpline(x, y, bc_type=((2, 1.5), "not-a-knot"))(t))
    x3 = np.array([0.0, 1.0, 3.0])
    y3 = np.array([1.0, -1.0, 2.0])
    t3 = np.linspace(-1, 4, 11)
    text += line("spline3_x", x3)
    text += line("spline3_y", y3)
    text += line("spline3_t", t3)
    text += line("spline3_notaknot", CubicSpline(x3, y3, bc_type="not-a-knot")(t3))
    # Every second sample of a ramp-like stretch, evaluated at every sample (the fade-in use).
    xs = np.arange(0, 21, 2, dtype=float)
    ys = rng.uniform(-3, 3, len(xs))
    ts = np.arange(0, 21, dtype=float)
    text += line("even_x", xs)
    text += line("even_y", ys)
    text += line("even_t", ts)
    text += line("even_notaknot", CubicSpline(xs, ys, bc_type="not-a-knot")(ts))
    text += line("even_natural", CubicSpline(xs, ys, bc_type="natural")(ts))
    return text


def normal_lines():
    p = np.array([1e-300, 1e-12, 1e-4, 0.001, 0.01, 0.025, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7,
                  0.8, 0.9, 0.975, 0.99, 0.999, 0.9999, 1 - 1e-12])
    return line("normal_p", p) + line("normal_z", norm.ppf(p))


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "reference_vectors.txt"), "w") as f:
        f.write(fft_lines() + spline_lines() + normal_lines())


if __name__ == "__main__":
    main()
