# Seeds of the krsbytes harness: small results files written by h5py, a writer that is not
# ours, in the layouts the readers take (results with node groups, descriptions and sets;
# materials and weld seams) and in the storage forms HDF5 offers (compact and chunked data,
# deflate and shuffle filters, the newest file format with its B-tree and heap kinds).
#   /usr/bin/python3 tests/fuzz/KrsBytesSeeds.py tests/fuzz/corpus/krsbytes
import os, sys
import numpy as np, h5py

out = sys.argv[1]
f32 = np.float32


def string_attr(obj, name, text):
    b = text.encode()
    tid = h5py.h5t.C_S1.copy(); tid.set_size(max(len(b), 1)); tid.set_strpad(h5py.h5t.STR_NULLTERM)
    aid = h5py.h5a.create(obj.id, name.encode(), tid, h5py.h5s.create(h5py.h5s.SCALAR))
    aid.write(np.array(b.ljust(max(len(b), 1), b'\0'), dtype='S%d' % max(len(b), 1)), mtype=tid)


def results(h, **data_kw):
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(101, 107, dtype='i4'), **data_kw)
    h.create_dataset('/Structure/Elements/LABEL', data=np.arange(1, 5, dtype='i4'))
    gg = h.require_group('/Structure/Groups')
    for gid, name, nodes in [(1, 'Left', [4, 0, 2, 5, 1, 3]), (2, 'Right', [1, 3])]:
        g = gg.create_group('%012d' % gid)
        string_attr(g, 'NAME', name)
        g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
    r = h.require_group('/Results')
    r['analysisGroup'] = h['/Structure/Groups/000000000001']
    r['NODES'] = h['/Structure/Groups/000000000001/NODES']
    s = r.create_dataset('Set000', data=np.arange(30, dtype=f32).reshape(6, 5) * f32(0.25), **data_kw)
    string_attr(s, 'NAME', 'Set 0')
    r.create_dataset('ANALYSED', data=np.ones(6, dtype='i4'))
    r.create_dataset('RESULT_DESCRIPTIONS',
                     data=np.array([b'   Damage', b'  SF_B', b' 1/DAM', b'1/SF_B', b'RelGrad'], dtype='S16'))
    t = h5py.vlen_dtype(np.dtype('S1'))
    full = np.empty(5, dtype=object)
    for i, text in enumerate(['Damage', 'Safety Factor B', 'Inverse(Damage)', 'Inverse(SF B)', 'Gradient']):
        full[i] = np.frombuffer(text.encode() + b'\0', dtype='S1')
    r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=full, dtype=t)
    r.create_dataset('RESULT_SELECTIONS', data=np.array([1, 1, 2, 2, 0], dtype='i4'))
    r.attrs.create('MINTYP', 0, dtype='i4')
    r.attrs.create('MAXVAL', f32(100.0), dtype='f4')


def materials(h):
    m = h.create_group('/Materials/000000000001')
    string_attr(m, 'NAME', 'S355')
    for name, n in [('WOEHLERX', 4), ('WOEHLERY', 4), ('WOEHLERPARAMS', 5), ('HAIGHX', 3), ('HAIGHY', 3),
                    ('SURVPROB', 1)]:
        m.create_dataset(name, data=np.linspace(1, 2, n, dtype=f32))
    s = h.create_group('/WeldDefinition/Seams/00000000')
    string_attr(s, 'NAME', 'Seam A')
    for name in ['NODE_INDICES', 'NODE_LABELS', 'NODE_COLORS', 'ELEM_INDICES', 'ELEM_LABELS', 'ELEM_MAT']:
        s.create_dataset(name, data=np.arange(3, dtype='i4'))
    s.create_dataset('SSZ_GEOM_PARAMS', data=np.ones(4, dtype=f32))


def write(name, fill, libver='earliest'):
    path = os.path.join(out, name)
    with h5py.File(path, 'w', libver=libver) as h:
        fill(h)


write('seed-results', lambda h: results(h))
write('seed-results-chunked-deflate', lambda h: results(h, chunks=True, compression='gzip', shuffle=True))
write('seed-results-latest-format', lambda h: results(h), libver='latest')
write('seed-materials-seams', materials)
write('seed-empty', lambda h: None)
