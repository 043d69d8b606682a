// The scratch file: its record layouts as HDF5 and h5py see them, the path-name system, scan
// tables and the transfer of a scan's values; files made by h5py (well-formed and broken) read
// by us.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/KolvarScratch.h"
#include "core/krs/KrsErrors.h"
#include "support/TempDir.h"

using namespace kv::krs;
using namespace kv::krs::scratch_types;

namespace {

// The backslashes are part of the test: the name after the last one, "model.odb", has to be found
// on a platform whose own separator is the slash.
const char* kLong = "C:\\runs\\model.odb";

// Builds one scan record. The time follows from the step, so step 2 gives 1.0, which the expected
// h5py output relies on. Each copy stops one byte short of its field, so a long text never
// overwrites the last byte, which is kept for the terminating zero.
ScanInfo scan(int step, int increment, int loadcase, const char* subtitle) {
  ScanInfo s;
  s.position = 7;
  s.step = step;
  s.increment = increment;
  s.loadcase = loadcase;
  s.time = 0.5f * static_cast<float>(step);
  std::strncpy(s.subtitle, subtitle, sizeof s.subtitle - 1);
  std::strncpy(s.text1, "first", sizeof s.text1 - 1);
  std::strncpy(s.text2, "second", sizeof s.text2 - 1);
  return s;
}

// Runs a script on the file and returns what it printed. A failed script yields its output behind
// a prefix instead, so the comparison in the test fails and shows the Python error.
std::string python(const char* script, const std::string& path, const std::string& arg = "") {
  kvtest::PythonResult r = kvtest::runPython(script, {path, arg});
  return r.status == 0 ? r.out : "python failed: " + r.out;
}

// What h5py sees of a scratch file: record sizes, member offsets, extents, references.
const char* kLayout = R"PY(
import sys, h5py, numpy as np
def offs(dt):
    return ' '.join('%s@%d' % (n, dt.fields[n][1]) for n in dt.names)
with h5py.File(sys.argv[1], 'r') as h:
    p = h['/INTERN_PATH_NAME_SYSTEM']
    print('pns', p.dtype.itemsize, offs(p.dtype), p.shape, p.maxshape, p.chunks)
    print('paths', [r['Path'].decode() for r in p[()]], [h[r['Ref']].name for r in p[()]])
    g = '/FeAdapter/ID1_model.odb/Stress/ElementNodal'
    s = h[g + '/SCANINFO']
    info = s.dtype['ScanInfo']
    print('scan', s.dtype.itemsize, offs(s.dtype), s.shape, s.maxshape)
    print('info', info.itemsize, offs(info), info['Subtitle'].itemsize)
    r = s[()]
    print('rec', [h[x].name for x in r['DS-Ref']], r['ScanInfo']['Step'].tolist(),
          r['ScanInfo']['Subtitle'].tolist(), r['ScanInfo']['Time'].tolist())
    d = h[g + '/DATA00001']
    el = d.dtype
    node = h5py.check_vlen_dtype(el['Node Tensors'])
    print('elem', el.itemsize, offs(el), node.itemsize, offs(node), node['Tensor'].itemsize,
          offs(node['Tensor']))
    print('data', d.shape, d.maxshape, d.chunks, int(d.attrs['AVAILABLE']),
          h5py.check_enum_dtype(el['Element Type'])['Tetra10'])
    t = h['/FeAdapter/ID1_model.odb/Temperature/DATA00000']
    print('temp', t.dtype.itemsize, offs(t.dtype))
    e = h['/FeAdapter/ID1_model.odb/DeformationDegree/ElementNodal/DATA00000']
    print('defo', e.dtype.itemsize, offs(h5py.check_vlen_dtype(e.dtype['Node Scalars'])))
)PY";

// Offsets and sizes are compared as numbers because the records are copied between memory and file
// by these layouts. A member that moves would make existing files unreadable or shift their
// values.
TEST(KolvarScratch, TypesHaveTheRecordLayouts) {
  struct Case {
    const char* name;
    hid_t (*make)();
    std::size_t size;
    std::vector<std::pair<const char*, std::size_t>> members;
  };
  // In the scan record the three texts of 129 bytes start at 16, 145 and 274 and end at 403, so
  // the next integer is aligned to 404. The time ends at 412 and the record is padded to 416. The
  // wrapped record adds an 8-byte object reference, 416 + 8 = 424, and the path record is 1024 + 8
  // = 1032.
  const Case cases[] = {
      {"tensor",
       createStressTensorType,
       24,
       {{"Sigma XX", 0},
        {"Sigma XY", 4},
        {"Sigma XZ", 8},
        {"Sigma YY", 12},
        {"Sigma YZ", 16},
        {"Sigma ZZ", 20}}},
      {"node scalar", createNodeScalarType, 8, {{"Node Label", 0}, {"Value", 4}}},
      {"scalar", createScalarDataType, 8, {{"Label", 0}, {"Value", 4}}},
      {"scan",
       createScanInfoType,
       416,
       {{"Position", 0},
        {"Step", 8},
        {"Increment", 12},
        {"Subtitle", 16},
        {"Text1", 145},
        {"Text2", 274},
        {"Loadcase Nr", 404},
        {"Time", 408}}},
      {"wrapped", createWrappedScanInfoType, 424, {{"ScanInfo", 0}, {"DS-Ref", 416}}},
      {"path", createPathType, 1032, {{"Path", 0}, {"Ref", 1024}}},
      {"element tensors",
       createElementNodalTensorTypes,
       sizeof(ElementRecord),
       {{"Element Label", 0}, {"Element Type", 4}, {"Node Tensors", 8}}},
      {"element scalars",
       createElementNodalScalarTypes,
       sizeof(ElementRecord),
       {{"Element Label", 0}, {"Element Type", 4}, {"Node Scalars", 8}}},
  };
  for (const Case& c : cases) {
    // Each make call creates a new HDF5 type, and the wrapper takes it over so that it is closed
    // at the end of the round.
    Hdf5Id t(c.make());
    ASSERT_TRUE(t.valid()) << c.name;
    EXPECT_EQ(H5Tget_size(t), c.size) << c.name;
    // The member count is checked as well, since the loop below looks only for expected names and
    // would miss an extra member.
    ASSERT_EQ(H5Tget_nmembers(t), static_cast<int>(c.members.size())) << c.name;
    for (const auto& [member, offset] : c.members) {
      // Members are looked up by name because HDF5 returns a negative index for an unknown one,
      // which must be caught before the cast to unsigned.
      const int i = H5Tget_member_index(t, member);
      ASSERT_GE(i, 0) << c.name << " " << member;
      EXPECT_EQ(H5Tget_member_offset(t, static_cast<unsigned>(i)), offset)
          << c.name << " " << member;
    }
  }
  Hdf5Id tensor(createStressTensorType());
  // The node type nests the tensor type: a label of 4 bytes and then the 24 bytes of the tensor,
  // 28 in all.
  Hdf5Id node(createNodeTensorType(tensor));
  EXPECT_EQ(H5Tget_size(node), 28u);
  EXPECT_EQ(H5Tget_member_offset(node, static_cast<unsigned>(H5Tget_member_index(node, "Tensor"))),
            4u);
  Hdf5Id info(createScanInfoType());
  Hdf5Id text(H5Tget_member_type(info, static_cast<unsigned>(H5Tget_member_index(info, "Text2"))));
  // Room for 128 characters and a terminating zero.
  EXPECT_EQ(H5Tget_size(text), 129u);
}

TEST(KolvarScratch, InitialisedFileIsReadByH5py) {
  kvtest::TempDir dir;
  const std::string path = (dir / "scratch.kts").string();
  {
    CKolvarTemporaryScratch s(path, true, true);
    ASSERT_FALSE(s.hasOpenError());
    // The last two scans share step 2 and increment 1 and differ in their loadcase, yet each gets
    // a dataset of its own, DATA00001 and DATA00002.
    s.initElementNodalStresses(
        kLong, {scan(1, 1, 10, "load A"), scan(2, 1, 20, "load B"), scan(2, 1, 30, "again")});
    s.initTemperatures(kLong, {scan(1, 1, 10, "t")});
    s.initDeformationDegree(kLong, {scan(1, 1, 10, "d")});
    // The script opens the file in another process, so everything must be written and the file
    // released before it starts.
    s.closeScratch();
  }
  // File ids count from 1 but datasets from 0, hence ID1 next to DATA00000. A dataset that was
  // only initialised has one record, can grow without limit in chunks of 10000 and carries
  // AVAILABLE 0. An element record takes 24 bytes: two integers of 4 and the 16-byte length and
  // pointer of a variable-length member.
  EXPECT_EQ(python(kLayout, path),
            "pns 1032 Path@0 Ref@1024 (1,) (None,) (10000,)\n"
            "paths ['C:\\\\runs\\\\model.odb'] ['/FeAdapter/ID1_model.odb']\n"
            "scan 424 ScanInfo@0 DS-Ref@416 (3,) (3,)\n"
            "info 416 Position@0 Step@8 Increment@12 Subtitle@16 Text1@145 Text2@274 "
            "Loadcase Nr@404 Time@408 129\n"
            "rec ['/FeAdapter/ID1_model.odb/Stress/ElementNodal/DATA00000', "
            "'/FeAdapter/ID1_model.odb/Stress/ElementNodal/DATA00001', "
            "'/FeAdapter/ID1_model.odb/Stress/ElementNodal/DATA00002'] [1, 2, 2] "
            "[b'load A', b'load B', b'again'] [0.5, 1.0, 1.0]\n"
            "elem 24 Element Label@0 Element Type@4 Node Tensors@8 28 Node Label@0 Tensor@4 24 "
            "Sigma XX@0 Sigma XY@4 Sigma XZ@8 Sigma YY@12 Sigma YZ@16 Sigma ZZ@20\n"
            "data (1,) (None,) (10000,) 0 118\n"
            "temp 8 Label@0 Value@4\n"
            "defo 24 Node Label@0 Value@4\n");
}

TEST(KolvarScratch, PathNameSystemGivesShortNames) {
  kvtest::TempDir dir;
  CKolvarTemporaryScratch s((dir / "pns.kts").string(), true, true);
  // A new file answers 0 and an empty name for an unknown path, so a lookup before any
  // registration is no error.
  EXPECT_EQ(s.getLastPNSFileID(), 0);
  EXPECT_EQ(s.lookupShortNameInPNS(kLong), "");
  struct Case {
    std::string longPath, shortName;
  };
  // The cases build on each other and their order matters. A number is used up only by a path not
  // seen before: the repeated third case keeps ID1, and "plain" after it gets ID3. Both separators
  // count, so the last case is cut at its slash, not at its last backslash.
  const Case cases[] = {
      {kLong, "ID1_model.odb"},
      {"/home/u/b.rst", "ID2_b.rst"},
      {kLong, "ID1_model.odb"},                   // registered again: nothing changes
      {"plain", "ID3_plain"},                     // no separator: the whole path
      {"D:\\out\\", "ID4_"},                      // ends with a separator
      {"D:\\x\\sub/inner.op2", "ID5_inner.op2"},  // no slash may reach a group name
  };
  for (const Case& c : cases) {
    // A path seen before gets another quantity: its temperatures exist already.
    if (s.isLongPathExistInPNS(c.longPath))
      s.initShellThickness(c.longPath, {});
    else
      s.initTemperatures(c.longPath, {});
    EXPECT_EQ(s.lookupShortNameInPNS(c.longPath), c.shortName) << c.longPath;
  }
  EXPECT_EQ(s.getLastPNSFileID(), 5);
  // This is the next free number as text, one more than the 5 paths registered so far.
  EXPECT_EQ(s.nextFileId(), "6");
  EXPECT_TRUE(s.isLongPathExistInPNS("plain"));
  // Paths are compared whole, so the beginning of a registered one is not a match.
  EXPECT_FALSE(s.isLongPathExistInPNS("plai"));
  EXPECT_FALSE(s.hasScanInfo("never", 2, 4));
  // The path field has 1024 bytes, so 1024 characters would leave no room for the terminating
  // zero. Such a path is refused, not cut, because two cut paths could become equal.
  EXPECT_THROW(s.createPathNameSystem(std::string(1024, 'a')), XHdf5KrsError);
}

TEST(KolvarScratch, ScanLookupAndErrors) {
  kvtest::TempDir dir;
  CKolvarTemporaryScratch s((dir / "scan.kts").string(), true, true);
  s.initElementNodalStresses(kLong,
                             {scan(1, 1, 10, "a"), scan(2, 1, 20, "b"), scan(2, 1, 30, "c")});
  const std::string table = s.scanInfoPath(kLong, 0, 0);
  EXPECT_EQ(table, "/FeAdapter/ID1_model.odb/Stress/ElementNodal/SCANINFO");
  struct Case {
    int mode, step, increment, loadcase;
    std::string found;  // "" for none
  };
  // Mode 0 searches by step and increment, mode 1 by loadcase, and mode 2 finds nothing even for
  // values that exist. Step 2 with increment 1 fits two records and the first one wins, DATA00001;
  // only loadcase 30 leads to DATA00002.
  const Case cases[] = {
      {0, 2, 1, 0, "DATA00001"}, {1, 0, 0, 30, "DATA00002"}, {0, 3, 1, 0, ""}, {2, 1, 1, 10, ""}};
  for (const Case& c : cases) {
    Hdf5Id ds = s.findScanDataset(table, c.mode, c.step, c.increment, c.loadcase);
    char name[256] = {};
    if (ds.valid()) H5Iget_name(ds, name, sizeof name);
    // With no dataset the name is empty and find_last_of returns npos. Adding 1 wraps that to 0,
    // so the substring is empty and equals the expected "".
    EXPECT_EQ(std::string(name).substr(std::string(name).find_last_of('/') + 1), c.found)
        << c.mode << " " << c.step;
  }
  std::vector<ScanInfo> infos;
  s.getScanInfos(infos, kLong, 0, 0);
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_STREQ(infos[2].subtitle, "c");
  EXPECT_EQ(infos[1].loadcase, 20);
  EXPECT_TRUE(s.hasScanInfo(kLong, 0, 0));
  // A scan that is listed in the table is not yet available: that needs data written to its
  // dataset.
  EXPECT_FALSE(s.isAvailableForStep(kLong, 0, 0, 1, 1));

  // The message, function and code are all compared, so the exception is caught by hand.
  // ADD_FAILURE catches the case where nothing is thrown, which would otherwise pass unnoticed.
  try {
    s.initElementNodalStresses(kLong, {scan(1, 1, 10, "a")});
    ADD_FAILURE() << "a second init must fail";
  } catch (const XHdf5KrsError& e) {
    EXPECT_STREQ(e.what(), "SCANINFO already exist in kts file for the given file");
    // The function named is the shared routine that failed, not initElementNodalStresses, which
    // the test called.
    EXPECT_EQ(e.function(), "CKolvarTemporaryScratch::initTensorData");
    EXPECT_EQ(e.code(), 1002);
  }
  try {
    // The scan table for this path exists, so it is the unknown step 9 that makes the write fail.
    // A writer doesn't add scans; they must be given at initialisation.
    s.writeScalarData(kLong, 0, 0, 9, 9, {{1, 2.0f}});
    ADD_FAILURE() << "an unknown scan must fail";
  } catch (const XHdf5KrsError& e) {
    EXPECT_STREQ(e.what(), "The given Step or/and  Increment value does not found in kts file");
    EXPECT_EQ(e.code(), 1003);
  }
}

// Makes n elements whose contents follow from their index, so a record read back from the wrong
// place is noticed. The node count runs 1, 2, 3 and starts over: index 4 has label 5 and two
// nodes. The first tensor value rises with the index and the last one falls, and all stay small
// enough for a float to hold exactly.
std::vector<ElementTensors> elements(int n, float base) {
  std::vector<ElementTensors> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    out[i].label = i + 1;
    out[i].type = 118;
    NodeTensor t;
    t.label = 1000 + i;
    t.tensor = {base + i, 1, 2, 3, 4, base - i};
    out[i].nodes.assign(static_cast<std::size_t>(1 + i % 3), t);
  }
  return out;
}

TEST(KolvarScratch, ScanDataRoundTripsInBlocksAndShrinks) {
  kvtest::TempDir dir;
  const std::string path = (dir / "data.kts").string();
  {
    CKolvarTemporaryScratch s(path, true, true);
    s.initElementNodalStresses(kLong, {scan(1, 1, 10, "a"), scan(1, 2, 20, "b")});
    s.initTemperatures(kLong, {scan(1, 1, 10, "a")});
    s.initDeformationDegree(kLong, {scan(1, 1, 10, "a")});

    // Never written: one record of zeros.
    std::vector<ElementTensors> tensors;
    // The same untouched record gives two answers: the tensor read drops it because its label is
    // 0, while the scalar reads return it. An empty tensor list therefore doesn't show that the
    // dataset has no records.
    s.readElementNodalTensor(kLong, 0, 0, 1, 2, tensors);
    EXPECT_TRUE(tensors.empty());
    std::vector<ElementScalars> scalars;
    s.readElementNodalScalarData(kLong, 4, 0, 1, 1, scalars);
    ASSERT_EQ(scalars.size(), 1u);
    EXPECT_EQ(scalars[0].label, 0);
    EXPECT_TRUE(scalars[0].nodes.empty());
    std::vector<NodalScalar> values;
    s.readScalarData(kLong, 2, 4, 1, 1, values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].label, 0);

    struct Case {
      int count;
      std::vector<hsize_t> blocks;
    };
    // Blocks hold 50000 records at most: 120000 is split into two full blocks and one of 20000,
    // and 100000 gives exactly two with no empty third. The order matters too, since each write is
    // smaller than the one before and must cut the dataset down, or old records would be read
    // back.
    const Case cases[] = {{120000, {50000, 50000, 20000}}, {100000, {50000, 50000}}, {3, {3}}};
    for (const Case& c : cases) {
      std::vector<ElementTensors> in = elements(c.count, static_cast<float>(c.count));
      s.writeElementNodalTensor(kLong, 0, 0, 1, 2, in);
      EXPECT_EQ(s.lastBlocks(), c.blocks) << c.count;
      std::vector<ElementTensors> back;
      s.readElementNodalTensor(kLong, 0, 0, 1, 2, back);
      ASSERT_EQ(back.size(), in.size()) << c.count;
      // Every 997th record is enough here. As 997 leaves 1 when divided by 3, the samples go
      // through all three node counts.
      for (std::size_t i = 0; i < in.size(); i += 997) {
        ASSERT_EQ(back[i].nodes.size(), in[i].nodes.size());
        EXPECT_EQ(back[i].nodes[0].tensor.zz, in[i].nodes[0].tensor.zz);
        EXPECT_EQ(back[i].label, in[i].label);
      }
    }
    EXPECT_TRUE(s.isAvailableForStep(kLong, 0, 0, 1, 2));
    EXPECT_FALSE(s.isAvailableForStep(kLong, 0, 0, 1, 1));
    // Loadcase 20 belongs to the scan with step 1 and increment 2, so both questions lead to the
    // same dataset.
    EXPECT_TRUE(s.isAvailableForLoadcase(kLong, 0, 0, 20));

    // Label 0 is left out of the tensor read and kept by the scalar read.
    std::vector<ElementTensors> withZero = elements(2, 1);
    withZero[0].label = 0;
    s.writeElementNodalTensor(kLong, 0, 0, 1, 2, withZero);
    tensors.clear();
    s.readElementNodalTensor(kLong, 0, 0, 1, 2, tensors);
    ASSERT_EQ(tensors.size(), 1u);
    EXPECT_EQ(tensors[0].label, 2);
    std::vector<ElementScalars> es(2);
    es[0].nodes = {{5, 0.25f}, {6, 0.5f}};
    es[1].label = 9;
    s.writeElementNodalScalarData(kLong, 4, 0, 1, 1, es);
    scalars.clear();
    s.readElementNodalScalarData(kLong, 4, 0, 1, 1, scalars);
    ASSERT_EQ(scalars.size(), 2u);
    EXPECT_EQ(scalars[0].nodes.size(), 2u);
    EXPECT_EQ(scalars[0].nodes[1].value, 0.5f);

    s.writeScalarData(kLong, 2, 4, 1, 1, {{1, 1.5f}, {2, 2.5f}, {3, 3.5f}});
    s.writeScalarData(kLong, 2, 4, 1, 1, {{4, 4.5f}});
    // The vector still holds the record read earlier. One value afterwards shows that the read
    // replaces the contents, and that the second write left none of the three records before it.
    s.readScalarData(kLong, 2, 4, 1, 1, values);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].label, 4);
    s.closeScratch();
  }
  // The file still has both tensor records, label 0 included, so that label is skipped in reading
  // and not in writing. AVAILABLE is 1 for the scan that was written and stays 0 for the other.
  EXPECT_EQ(python(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    g = '/FeAdapter/ID1_model.odb/'
    d = h[g + 'Stress/ElementNodal/DATA00001']
    print(d.shape, [(int(r['Element Label']), len(r['Node Tensors'])) for r in d[()]],
          int(d.attrs['AVAILABLE']), int(h[g + 'Stress/ElementNodal/DATA00000'].attrs['AVAILABLE']))
    t = h[g + 'Temperature/DATA00000']
    print(t.shape, t[()].tolist())
)PY",
                   path),
            "(2,) [(0, 1), (2, 2)] 1 0\n(1,) [(4, 4.5)]\n");
}

// Scratch files made by h5py: one well-formed, and broken variants of it.
const char* kMake = R"PY(
import sys, h5py, numpy as np
path, kind = sys.argv[1], sys.argv[2]
S = lambda n: h5py.string_dtype('ascii', n) if False else np.dtype('S%d' % n)
info = np.dtype({'names': ['Position', 'Step', 'Increment', 'Subtitle', 'Text1', 'Text2',
                           'Loadcase Nr', 'Time'],
                 'formats': ['<i4', '<i4', '<i4', 'S129', 'S129', 'S129', '<i4', '<f4'],
                 'offsets': [0, 8, 12, 16, 145, 274, 404, 408], 'itemsize': 416})
wrapped = np.dtype({'names': ['ScanInfo', 'DS-Ref'], 'formats': [info, h5py.ref_dtype],
                    'offsets': [0, 416], 'itemsize': 424})
pathrec = np.dtype({'names': ['Path', 'Ref'], 'formats': ['S1024', h5py.ref_dtype],
                    'offsets': [0, 1024], 'itemsize': 1032})
scal = np.dtype([('Label', '<i4'), ('Value', '<f4')])
with h5py.File(path, 'w') as h:
    g = h.create_group('/FeAdapter/ID1_a.odb/Temperature')
    d = g.create_dataset('DATA00000', data=np.array([(3, 1.25), (8, -2.0)], dtype=scal),
                         maxshape=(None,), chunks=(10000,))
    d.attrs.create('AVAILABLE', 1, dtype='i4')
    pns = np.zeros(1, dtype=pathrec)
    pns[0]['Path'] = b'C:\\x\\a.odb'
    pns[0]['Ref'] = h['/FeAdapter/ID1_a.odb'].ref
    if kind == 'nonul':
        pns[0]['Path'] = b'x' * 1024
    if kind == 'groupref':
        pns[0]['Ref'] = d.ref
    h.create_dataset('/INTERN_PATH_NAME_SYSTEM', data=pns, maxshape=(None,), chunks=(10000,))
    rec = np.zeros(1, dtype=wrapped)
    rec[0]['ScanInfo']['Step'] = 4
    rec[0]['ScanInfo']['Increment'] = 1
    rec[0]['ScanInfo']['Subtitle'] = b's' * 129   # no room left for a terminating zero
    rec[0]['DS-Ref'] = d.ref
    if kind == 'foreign':
        rec[0]['DS-Ref'] = g.ref
    if kind == 'dangling':
        tmp = g.create_dataset('GONE', data=np.zeros(3, dtype=scal))
        rec[0]['DS-Ref'] = tmp.ref
        del g['GONE']
    if kind == 'size':
        small = np.dtype({'names': ['ScanInfo', 'DS-Ref'], 'formats': [info, h5py.ref_dtype],
                          'offsets': [0, 420], 'itemsize': 428})
        r2 = np.zeros(1, dtype=small); r2[0]['ScanInfo'] = rec[0]['ScanInfo']; r2[0]['DS-Ref'] = d.ref
        g.create_dataset('SCANINFO', data=r2)
    elif kind == 'empty':
        g.create_dataset('SCANINFO', shape=(0,), dtype=wrapped)
    else:
        g.create_dataset('SCANINFO', data=rec)
)PY";

TEST(KolvarScratch, ReadsFilesOfAnotherWriterAndRefusesBrokenOnes) {
  kvtest::TempDir dir;
  {
    const std::string path = (dir / "good.kts").string();
    ASSERT_EQ(kvtest::runPython(kMake, {path, "good"}).status, 0);
    // Opened without write access: reading a file made elsewhere must not depend on changing it
    // first.
    CKolvarTemporaryScratch s(path, false, false);
    EXPECT_EQ(s.lookupShortNameInPNS("C:\\x\\a.odb"), "ID1_a.odb");
    std::vector<ScanInfo> infos;
    s.getScanInfos(infos, "C:\\x\\a.odb", 2, 4);
    ASSERT_EQ(infos.size(), 1u);
    // The script fills all 129 bytes of the subtitle and leaves no terminating zero. The reader
    // has to give up the last character, or strlen would run on into the next field.
    EXPECT_EQ(std::strlen(infos[0].subtitle), 128u);  // cut inside its field
    std::vector<NodalScalar> values;
    s.readScalarData("C:\\x\\a.odb", 2, 4, 4, 1, values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].label, 8);
    EXPECT_EQ(values[1].value, -2.0f);
    EXPECT_TRUE(s.isAvailableForStep("C:\\x\\a.odb", 2, 4, 4, 1));
  }
  struct Broken {
    const char* kind;
    const char* message;
  };
  // Each kind spoils one thing in the good file. The references lead to an object of the wrong
  // sort or to a deleted dataset, the record is 428 bytes instead of 424, the table has no rows,
  // or the path fills its field without a zero. All of them must end in the same exception type
  // and code 1003, each with a message that tells where reading stopped.
  const Broken broken[] = {
      {"nonul", "A path record of '/INTERN_PATH_NAME_SYSTEM' has no terminating zero"},
      {"groupref", "The dereferenced hdf5-object is not found"},
      {"foreign",
       "The scan table '/FeAdapter/ID1_a.odb/Temperature/SCANINFO' refers to no data dataset"},
      {"dangling",
       "The scan table '/FeAdapter/ID1_a.odb/Temperature/SCANINFO' refers to no data dataset"},
      {"size", "Error by reading ScanInfo Data"},
      {"empty", "The dimension of the ScanInfo data is unavailable"},
  };
  for (const Broken& b : broken) {
    const std::string path = (dir / (std::string(b.kind) + ".kts")).string();
    ASSERT_EQ(kvtest::runPython(kMake, {path, b.kind}).status, 0) << b.kind;
    CKolvarTemporaryScratch s(path, false, false);
    std::vector<NodalScalar> values;
    try {
      s.readScalarData("C:\\x\\a.odb", 2, 4, 4, 1, values);
      ADD_FAILURE() << b.kind << " was read";
    } catch (const XHdf5KrsError& e) {
      EXPECT_STREQ(e.what(), b.message) << b.kind;
      EXPECT_EQ(e.code(), 1003) << b.kind;
    }
    // A refused file must leave the caller's list empty, with no half-read values in it.
    EXPECT_TRUE(values.empty()) << b.kind;
    s.closeScratch();
  }
}

TEST(KolvarScratch, CloseLetsGoOfThePath) {
  kvtest::TempDir dir;
  const std::string path = (dir / "c.kts").string();
  CKolvarTemporaryScratch a(path, true, true);
  a.initTemperatures(kLong, {scan(1, 1, 1, "x")});
  EXPECT_TRUE(fileRegistry().isHeld(path));
  // The object a is still alive below, so only this call frees the path. Without it, b would ask
  // for other flags on a held file, which the registry refuses.
  a.closeScratch();
  EXPECT_FALSE(fileRegistry().isHeld(path));
  CKolvarTemporaryScratch b(path, false, false);
  EXPECT_FALSE(b.hasOpenError());
  EXPECT_TRUE(b.hasScanInfo(kLong, 2, 4));
  EXPECT_GE(b.openScratch(1), 0);
  // The count comes from the file and not from the object: one path was registered through a and
  // none through b, yet b answers 1.
  EXPECT_EQ(b.getLastPNSFileID(), 1);
}

}  // namespace
