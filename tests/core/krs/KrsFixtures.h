/*
 * On first use, runs one Python script that fills a folder with HDF5 files and parses the numbers
 * it prints into a lookup table. Tests reach it through fixtures(), check ok, take a file by name
 * with path() and compare the bits of a reader's floats with expected. Numbers are printed for
 * good.krs and mintyp1.krs; the other files are there to be opened. The script's print line and
 * the parsing loop in the constructor belong together, so a change to one needs the same change in
 * the other. All callers share one object and one set of files, so a test that writes to a file
 * changes it for the tests after it.
 */
#pragma once
// Results files made by h5py, a writer that is not ours: a well-formed file, its variants and the
// broken files a reader must refuse. One run of Python makes them all into a folder; it prints, for
// the well-formed file, every quantity as numpy computes it in single precision (float32 bit
// patterns in hex), so the reader is checked against an independent closed form.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "support/TempDir.h"

namespace krstest {

// The columns of a set follow the quantities flagged 1, so FLAGS and the default columns must
// change together: 0, 1, 5, 9 and 10 are q0, q1, q5, a and m. Set k holds the base values times k
// + 1. In expect() the factor divides quantities 0 and 5 before the cap at MAXVAL, and that order
// matters: with factor 2, row 3 of q5 gives 200 / 2 = 100, which the cap leaves alone, while
// capping first would give 50.
inline const char* kMakeFixtures = R"PY(
import sys, os
import numpy as np, h5py
d = sys.argv[1]
f32 = np.float32
TINY = f32(1e-20); ZERO = f32(1e-30); HUGE = f32(1e30)

def fixed(strings, width):
    return np.array([s.encode() for s in strings], dtype='S%d' % width)

def vlen_texts(strings):
    t = h5py.vlen_dtype(np.dtype('S1'))
    a = np.empty(len(strings), dtype=object)
    for i, s in enumerate(strings):
        a[i] = np.frombuffer(s.encode() + b'\0', dtype='S1')
    return a, t

def string_attr(obj, name, text, width=None):
    b = text.encode()
    w = width if width else max(len(b), 1)
    tid = h5py.h5t.C_S1.copy(); tid.set_size(w); tid.set_strpad(h5py.h5t.STR_NULLTERM)
    # Written through the file's own type: no conversion may cut the last character.
    aid = h5py.h5a.create(obj.id, name.encode(), tid, h5py.h5s.create(h5py.h5s.SCALAR))
    aid.write(np.array(b.ljust(w, b'\0'), dtype='S%d' % w), mtype=tid)

# quantity flags: 0 stored, 1 stored, 2 derived, 3 derived, 4 absent, 5 stored, 6-8 derived,
# 9, 10 stored, 11, 12 derived, 13 absent
FLAGS = [1, 1, 2, 2, 0, 1, 2, 2, 2, 1, 1, 2, 2, 0]
SHORT = ['   Damage', '  SF_B', ' 1/DAM', '1/SF_B', 'RelGrad', 'SPOT det.Result!',
         ' Log10', ' Log10 1/', ' 6.Root', ' Stress Ampl.', ' Mean Stress', ' R', ' atan',
         'unused']
FULL = ['Damage', 'Safety Factor B', 'Inverse(Damage)', 'Inverse(Safety Factor B)',
        'Relative Stress Gradient', 'SPOT - Detailed Result', 'Log10(Damage)',
        'Log10(Inverse Damage)', '6th Root(Damage)', 'Stress Amplitude', 'Mean Stress',
        'Stress Ratio R', 'arctan(Mean Stress/Amplitude Stress)', 'unused']
NODES = [4, 0, 2, 5, 1, 3]
q0 = np.array([2.5e-3, 1.0e-31, 350.0, 0.75, 3.0e-25, 64.0], dtype=f32)
q1 = np.array([1.5, 0.0, 1e-35, 250.0, 2.0, 0.3], dtype=f32)
q5 = np.array([-5.0, 1.0e-31, 7.0, 200.0, -1e-31, 0.125], dtype=f32)
a = np.array([0.0, 3.0, 0.0, 120.0, 1e-31, 2.0], dtype=f32)
m = np.array([0.0, -3.0, -1.0, 40.0, -1e-31, 0.0], dtype=f32)
MAXVAL = f32(100.0)

def structure(h, groups, labels=6, elements=5):
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(101, 101 + labels, dtype='i4'))
    h.create_dataset('/Structure/Elements/LABEL', data=np.arange(1, 1 + elements, dtype='i4'))
    gg = h.require_group('/Structure/Groups')
    for gid, name, nodes, elems in groups:
        g = gg.create_group('%012d' % gid)
        if name is not None: string_attr(g, 'NAME', name)
        if nodes is not None: g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
        if elems is not None: g.create_dataset('ELEMENTS', data=np.array(elems, dtype='i4'))

def results(h, gid=1, flags=FLAGS, short=SHORT, full=FULL, columns=None, width=16, mintyp=0,
            sets=1, maxval=MAXVAL):
    r = h.require_group('/Results')
    r['analysisGroup'] = h['/Structure/Groups/%012d' % gid]
    r['NODES'] = h['/Structure/Groups/%012d/NODES' % gid]
    rows = r['NODES'].shape[0]
    cols = columns if columns is not None else [q0, q1, q5, a, m]
    for k in range(sets):
        data = np.stack([c[:rows] * f32(k + 1) for c in cols], axis=1).astype(f32)
        s = r.create_dataset('Set%03d' % k, data=data)
        string_attr(s, 'NAME', 'Set %d' % k)
    r.create_dataset('ANALYSED', data=np.ones(rows, dtype='i4'))
    r.create_dataset('RESULT_DESCRIPTIONS', data=fixed(short, width))
    if full is not None:
        arr, t = vlen_texts(full)
        r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=arr, dtype=t)
    r.create_dataset('RESULT_SELECTIONS', data=np.array(flags, dtype='i4'))
    r.attrs.create('MINTYP', mintyp, dtype='i4')
    if maxval is not None: r.attrs.create('MAXVAL', maxval, dtype='f4')
    r.attrs.create('DSTTST', f32(4.0), dtype='f4')

GROUPS = [(1, 'Left', NODES, [1, 3]), (2, 'Right', [1, 3], None), (4, None, None, [0])]

def good(path, **kw):
    with h5py.File(path, 'w') as h:
        structure(h, GROUPS)
        results(h, **kw)

good(os.path.join(d, 'good.krs'))
good(os.path.join(d, 'nofull.krs'), full=None)
good(os.path.join(d, 'mintyp1.krs'), mintyp=1, sets=3)
good(os.path.join(d, 'nomaxval.krs'), maxval=None)
with h5py.File(os.path.join(d, 'noresults.krs'), 'w') as h:
    structure(h, GROUPS)

def bad(name, fn):
    with h5py.File(os.path.join(d, name + '.krs'), 'w') as h:
        fn(h)

def short_selections(h):
    structure(h, GROUPS); results(h, flags=FLAGS[:5])
def stored_beyond_columns(h):
    structure(h, GROUPS); results(h, columns=[q0, q1, q5, a])
def node_beyond(h):
    structure(h, [(1, 'Left', [0, 2, 99, 5, 1, 3], None)]); results(h)
def bad_group_name(h):
    structure(h, GROUPS); h['/Structure/Groups'].create_group('12')
def long_name(h):
    structure(h, GROUPS); string_attr(h['/Structure/Groups/000000000002'], 'NAME2', 'x')
    g = h['/Structure/Groups/000000000002']; del g.attrs['NAME']
    string_attr(g, 'NAME', 'N' * 300)
def dangling(h):
    structure(h, GROUPS); h['/Structure/Groups/000000000003'] = h5py.SoftLink('/nowhere')
def float_nodes(h):
    structure(h, [(1, 'Left', None, None)])
    h['/Structure/Groups/000000000001'].create_dataset('NODES', data=np.arange(6, dtype='f4'))
    results(h)
def int_set(h):
    structure(h, GROUPS); results(h)
    del h['/Results/Set000']; h['/Results'].create_dataset('Set000', data=np.zeros(6, dtype='i4'))
def int_descriptions(h):
    structure(h, GROUPS); results(h)
    del h['/Results/RESULT_DESCRIPTIONS']
    h['/Results'].create_dataset('RESULT_DESCRIPTIONS', data=np.zeros(14, dtype='i4'))
def huge_nodes(h):
    structure(h, [(1, 'Left', None, None)])
    h['/Structure/Groups/000000000001'].create_dataset('NODES', shape=(1 << 30,), dtype='i4',
                                                       chunks=(4096,))
    h['/Results/analysisGroup'] = h['/Structure/Groups/000000000001']
def huge_set(h):
    structure(h, GROUPS); results(h)
    del h['/Results/Set000']
    h['/Results'].create_dataset('Set000', shape=(6, 1 << 28), dtype='f4', chunks=(1, 4096))
def rows_disagree(h):
    structure(h, GROUPS); results(h)
    del h['/Results/Set000']
    h['/Results'].create_dataset('Set000', data=np.ones((4, 5), dtype='f4'))
def full_longer(h):
    structure(h, GROUPS); results(h, full=FULL + ['extra', 'more'])
def group_is_dataset(h):
    structure(h, GROUPS); h['/Structure/Groups'].create_dataset('000000000007', data=[1])
def array_name(h):
    structure(h, GROUPS)
    g = h['/Structure/Groups/000000000002']; del g.attrs['NAME']
    g.attrs.create('NAME', np.array([b'ab', b'cd', b'ef'], dtype='S2'))

for fn in [short_selections, stored_beyond_columns, node_beyond, bad_group_name, long_name,
           dangling, float_nodes, int_set, int_descriptions, huge_nodes, huge_set, rows_disagree,
           full_longer, group_is_dataset, array_name]:
    bad(fn.__name__, fn)

# Expected quantities of good.krs (set s, factor f), float32 bits in hex.
def expect(f, mintyp, set_index):
    k = f32(set_index + 1)
    v0, v1, v5, va, vm = q0 * k, q1 * k, q5 * k, a * k, m * k
    def scaled(v, q):
        v = v.copy()
        if q in (0, 5) and f > ZERO:
            big = np.abs(v) > ZERO
            v[big] = v[big] / f32(f)
        if q in (0, 1, 5):
            v = np.where(v > MAXVAL, MAXVAL, v).astype(f32)
        return v
    s0, s1, s5 = scaled(v0, 0), scaled(v1, 1), scaled(v5, 5)
    out = {0: s0, 1: s1, 5: s5, 9: va, 10: vm}
    out[2] = np.maximum(f32(1) / np.maximum(s0, TINY), TINY)
    out[3] = s1 if mintyp >= 1 else np.maximum(f32(1) / np.maximum(s1, ZERO), TINY)
    out[6] = np.log10(np.maximum(s0, TINY).astype(np.float64)).astype(f32)
    out[7] = np.log10((f32(1) / np.maximum(s0, TINY)).astype(np.float64)).astype(f32)
    out[8] = np.power(s0.astype(np.float64), 0.1666666716337204).astype(f32)
    r = np.empty_like(va)
    for i in range(len(va)):
        s = f32(vm[i] + va[i]); df = f32(vm[i] - va[i])
        if abs(s) < ZERO:
            p = f32(s * df)
            r[i] = HUGE if p > 0 else (-HUGE if p < 0 else (HUGE if df > 0 else (-HUGE if df < 0 else -TINY)))
        else:
            r[i] = f32(df / s)
    out[11] = r
    t = np.empty_like(va)
    for i in range(len(va)):
        if va[i] != 0:
            t[i] = f32(np.arctan2(np.float64(vm[i]), np.float64(va[i])) * np.float64(f32(57.29747)))
        else:
            t[i] = f32(90.0) if vm[i] >= 0 else f32(-90.0)
    out[12] = t
    return out

for name, f, mt, s in [('good', 1.0, 0, 0), ('good', 2.0, 0, 0), ('mintyp1', 1.0, 1, 2)]:
    for q, v in sorted(expect(f, mt, s).items()):
        print(name, f, s, q, ' '.join('%08x' % x for x in v.astype(f32).view(np.uint32)))
)PY";

// The fixtures folder, made once per test program; expected[name factor set quantity] = bits.
struct Fixtures {
  kvtest::TempDir dir;
  // Stays false unless the script exits with 0. The constructor reports no failure itself, so a
  // test has to check this before it relies on the files.
  bool ok = false;
  // Everything the script printed, kept on failure as well.
  std::string output;
  // The key is text with the factor as Python prints it, so "good 2.0 0 5" is found and "good 2 0
  // 5" is not. The values are in row order, one for each entry of the analysis group's NODES. For
  // "good 1.0 0 11" the value of row 3 is (40 - 120) / (40 + 120) = -0.5, stored as bf000000.
  // Quantities 4 and 13 are absent from the results and have no key.
  std::map<std::string, std::vector<unsigned>> expected;

  // Runs the script on the folder and turns each printed line into one entry: four words for the
  // key, then the bits. The loop also runs after a failed script, so expected may be partly filled
  // while ok is false.
  Fixtures() {
    kvtest::PythonResult r = kvtest::runPython(kMakeFixtures, {dir.path().string()});
    ok = r.status == 0;
    output = r.out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string name, factor, set, q;
      // The four words are read as text and not as numbers, which keeps the factor's spelling for
      // the key.
      ls >> name >> factor >> set >> q;
      std::vector<unsigned> bits;
      // Each further word is eight hex digits of a 32-bit pattern; 42c80000 is 100.0f. Bits let a
      // test compare exactly and tell -0.0f from 0.0f. A fifth word that does not begin as a hex
      // number makes stoul throw out of the constructor, so the script must not print other long
      // lines to its standard output.
      std::string hex;
      while (ls >> hex) bits.push_back(static_cast<unsigned>(std::stoul(hex, nullptr, 16)));
      // A line with the same four words as an earlier one replaces its values.
      expected[name + " " + factor + " " + set + " " + q] = bits;
    }
  }
  // Builds the path from a name without the suffix and does not check that the file exists. The
  // broken files carry the names of the Python functions that make them, such as "huge_set".
  std::string path(const std::string& name) const { return (dir / (name + ".krs")).string(); }
};

// A static local of an inline function is one object for the whole program, however many source
// files include this header. It is built at the first call, so a program that never calls this
// does not start Python, and later calls return the same object without running the script again.
inline const Fixtures& fixtures() {
  static Fixtures f;
  return f;
}

}  // namespace krstest
