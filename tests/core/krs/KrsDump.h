#pragma once
// What h5py, a reader that is not ours, finds in a results file: one line per object and
// attribute, "path kind dtype shape values" and "path@attr dtype value".
#include <set>
#include <sstream>
#include <string>

#include "core/general/PythonCheck.h"

namespace krstest {

// One line per object and attribute: "path kind dtype shape values" and "path@attr dtype value".
inline const char* kDump = R"PY(
import sys, h5py, numpy as np
def val(v):
    if isinstance(v, np.ndarray):
        if v.dtype.kind == 'O':
            return '[' + ','.join((repr(bytes(x.tobytes())) if x.dtype.kind == 'S' else repr(x.tolist()))
                                  if isinstance(x, np.ndarray) else repr(x) for x in v) + ']'
        return repr(v.tolist())
    return repr(v.item() if hasattr(v, 'item') else v)
def tstr(t):
    if t.kind == 'O':
        b = h5py.check_vlen_dtype(t)
        return 'vlen(%s)' % b.str
    return t.str
with h5py.File(sys.argv[1], 'r') as h:
    # Every link, so an object reached by two hard links is listed under both names.
    def walk(g, base):
        for k in g:
            obj = g[k]
            visit(base + k, obj)
            if isinstance(obj, h5py.Group):
                walk(obj, base + k + '/')
    def visit(p, obj):
        if isinstance(obj, h5py.Dataset):
            print(p, 'dataset', tstr(obj.dtype), list(obj.shape), val(obj[()]))
        else:
            print(p, 'group')
        for k in sorted(obj.attrs):
            a = obj.attrs.get_id(k)
            print(p + '@' + k, a.dtype.str, val(obj.attrs[k]))
    walk(h, '/')
    for k in sorted(h['/'].attrs):
        print('/@' + k, h['/'].attrs.get_id(k).dtype.str, val(h['/'].attrs[k]))
    if '/Results/analysisGroup' in h:
        print('same', h['/Results/analysisGroup'] == h['/Structure/Groups/000000000001'],
              h['/Results/NODES'] == h['/Structure/Groups/000000000001/NODES'])
)PY";

inline std::set<std::string> dump(const std::string& path) {
  kvtest::PythonResult r = kvtest::runPython(kDump, {path});
  std::set<std::string> lines;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) lines.insert(line);
  if (r.status != 0) lines.insert("python failed");
  return lines;
}

}  // namespace krstest
