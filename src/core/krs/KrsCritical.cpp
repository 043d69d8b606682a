/*
 * Stores and reads back the critical results of a file, under /Results/Critical and its Rainflow
 * subgroup. Single values are attributes described by field lists, which writeRecord and
 * readRecord walk in the same way; lists and matrices are datasets handled by the layout helpers.
 * Most writers make the critical group on demand, but the rainflow and residuum writers need it to
 * exist, so another critical write has to come before them. Most functions return 0 for success
 * and 1 for failure with a text in m_why, while the rainflow writers and the spectral line
 * functions count what they handled.
 */
#include "core/krs/KrsCritical.h"

#include <algorithm>

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace {

constexpr const char* kCritical = "/Results/Critical";
constexpr const char* kRainflow = "/Results/Critical/Rainflow";

// at("APX") gives "/Results/Critical/APX"; rain() does the same below the Rainflow group.
std::string at(const char* name) { return std::string(kCritical) + "/" + name; }
std::string rain(const char* name) { return std::string(kRainflow) + "/" + name; }

// Reads every (name, output) of an attribute record; a missing one leaves its output.
void readInts(hid_t g, std::initializer_list<std::pair<const char*, int*>> items) {
  for (const auto& [name, out] : items) readIntAttribute(g, name, *out);
}
void readFloats(hid_t g, std::initializer_list<std::pair<const char*, float*>> items) {
  for (const auto& [name, out] : items) readFloatAttribute(g, name, *out);
}

// Clamps before the cast, because a negative int turned into an unsigned hsize_t would be a huge
// extent: count(-1) is 0.
hsize_t count(int n) { return static_cast<hsize_t>(std::max(n, 0)); }

}  // namespace

// The result is 1 for every text, so callers return it directly. The rainflow writers negate it to
// get their -1, which makes the value part of their contract.
int CriticalResultsLayout::fail(std::string why) {
  m_why = std::move(why);
  return 1;
}

bool CriticalResultsLayout::hasCritical() const { return m_file.pathExists("/Results/Critical/"); }
bool CriticalResultsLayout::hasCriticalRainflow() const {
  return m_file.pathExists("/Results/Critical/Rainflow/");
}
bool CriticalResultsLayout::hasCriticalEquivalentStress() const {
  return m_file.pathExists("/Results/Critical/EQSTRESS");
}

// Returns a bare handle rather than an Hdf5Id, so closing it is left to the caller.
hid_t CriticalResultsLayout::openCriticalGroup() const {
  return m_file.openGroup(m_file.getFileId(), kCritical);
}

// Does not make /Results: without it the returned handle is invalid, which the writers test before
// they go on.
Hdf5Id CriticalResultsLayout::openOrCreate() {
  bool created = false;
  layout::Status st;
  if (!m_file.pathExists("/Results/") || !layout::openOrCreateGroup(m_file, kCritical, created, st))
    return {};
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kCritical, H5P_DEFAULT));
  // Only a group made by this call gets the attribute; one found in the file keeps what it has.
  if (created && g.valid()) writeIntAttribute(g, "MERGETYP", 3);
  return g;
}

// One attribute of a record of the critical group: an int or a float.
struct CriticalField {
  const char* name;
  // One of the two pointers is set per field. The writer and the reader test i and otherwise
  // dereference f, so a field with neither would be a null access. The same pointer is the source
  // of a write and the target of a read.
  int* i = nullptr;
  float* f = nullptr;
  // Written by two records: whichever runs first sets it, so keeping it is no rewrite.
  bool shared = false;
};

namespace {

using Field = CriticalField;
// The field keeps the address of v, so the variable must outlive the list built from it.
Field intField(const char* name, int& v) { return {name, &v, nullptr}; }
Field floatField(const char* name, float& v) { return {name, nullptr, &v}; }

// Serves both directions, so a name changed here changes what is written and what is looked for,
// and values stored under the old name are no longer found.
std::vector<Field> nodeFields(CriticalNode& n) {
  return {intField("NODELABEL", n.label),
          floatField("CRITRESULTVALUE", n.resultValue),
          intField("CRITMATLABEL", n.materialLabel),
          intField("CRITNODETYPE", n.nodeType),
          intField("NUMWARNINGS", n.warnings),
          intField("MOSTDAMAGEDNODEGROUP", n.mostDamagedGroup)};
}
std::vector<Field> multiaxialityFields(CriticalMultiaxiality& m) {
  return {intField("MINNODELABEL", m.minLabel), floatField("MINMULTIAXDEG", m.minDegree),
          intField("MAXNODELABEL", m.maxLabel), floatField("MAXMULTIAXDEG", m.maxDegree),
          {"NUMWARNINGS", &m.warnings, nullptr, true}};
}
// Pairs names and variables by position: a with x, b with y, c with z. The write and read
// functions that use it must list both in the same order.
std::vector<Field> threeFloats(const char* a, const char* b, const char* c, float& x, float& y,
                               float& z) {
  return {floatField(a, x), floatField(b, y), floatField(c, z)};
}

}  // namespace

// Attributes keep the first value written (merges rely on it).
int CriticalResultsLayout::writeRecord(const std::vector<CriticalField>& fields) {
  Hdf5Id g = openOrCreate();
  if (!g.valid()) return fail("the critical group could not be made");
  // The loop does not stop at a failure, so the remaining attributes are still written. A failure
  // then outranks a kept value in the result.
  bool kept = false, failed = false;
  for (const CriticalField& f : fields) {
    const AttrWrite r = f.i ? writeIntAttribute(g, f.name, *f.i) : writeFloatAttribute(g, f.name, *f.f);
    failed = failed || r == AttrWrite::kFailed;
    // A kept value is reported only for a field that is not marked shared.
    kept = kept || (r == AttrWrite::kKeptExisting && !f.shared);
  }
  if (failed) return fail("an attribute of the critical group could not be written");
  // Sets m_why directly because fail() would return 1, and callers must be able to tell kept
  // values from a failure.
  if (kept) {
    m_why = "the critical group holds these values already; they were kept";
    return kCriticalKept;
  }
  return 0;
}

// A missing attribute leaves its output as it was.
int CriticalResultsLayout::readRecord(const std::vector<CriticalField>& fields) {
  // A missing group is the one failure here. Since absent attributes still give 0, a caller that
  // must notice them has to preset its variables.
  Hdf5Id g(m_file.openGroup(m_file.getFileId(), kCritical));
  if (!g.valid()) return fail("the file has no critical results");
  for (const CriticalField& f : fields)
    if (f.i)
      readIntAttribute(g, f.name, *f.i);
    else
      readFloatAttribute(g, f.name, *f.f);
  return 0;
}

int CriticalResultsLayout::writeCriticalNode(const CriticalNode& n) {
  // The field list needs pointers to non-const values, so it is built on a copy; writeRecord only
  // reads through them.
  CriticalNode v = n;
  return writeRecord(nodeFields(v));
}
int CriticalResultsLayout::readCriticalNode(CriticalNode& n) { return readRecord(nodeFields(n)); }

int CriticalResultsLayout::writeCriticalDamageParts(float mechanical, float environmental,
                                                    float creep) {
  // The parameters are passed by value and live until the call returns, so the field list may
  // point at them.
  return writeRecord(threeFloats("MECHANICALDAMAGE", "ENVIRONMENTALDAMAGE", "CREEPDAMAGE",
                                 mechanical, environmental, creep));
}
int CriticalResultsLayout::readCriticalDamageParts(float& mechanical, float& environmental,
                                                   float& creep) {
  return readRecord(threeFloats("MECHANICALDAMAGE", "ENVIRONMENTALDAMAGE", "CREEPDAMAGE",
                                mechanical, environmental, creep));
}

int CriticalResultsLayout::writeCriticalNotchStress(float total, float limit, float gradient) {
  return writeRecord(threeFloats("TOTALFESTRESS", "NOTCHSTRESSLIMIT", "RELATIVESTRESSGRAD", total,
                                 limit, gradient));
}
int CriticalResultsLayout::readCriticalNotchStress(float& total, float& limit, float& gradient) {
  return readRecord(threeFloats("TOTALFESTRESS", "NOTCHSTRESSLIMIT", "RELATIVESTRESSGRAD", total,
                                limit, gradient));
}

int CriticalResultsLayout::writeCriticalMultiaxiality(const CriticalMultiaxiality& m) {
  // A copy for the same reason as in writeCriticalNode.
  CriticalMultiaxiality v = m;
  return writeRecord(multiaxialityFields(v));
}
int CriticalResultsLayout::readCriticalMultiaxiality(CriticalMultiaxiality& m) {
  return readRecord(multiaxialityFields(m));
}

// Writes a new list only: an EQSTRESS already in the file makes createDataset fail, and the result
// is 1, not kCriticalKept. The group is made before the arguments are checked, so it can exist
// after a refused call.
int CriticalResultsLayout::writeCriticalEquivalentStress(const float* values, int n,
                                                         int stressType) {
  Hdf5Id g = openOrCreate();
  if (!g.valid()) return fail("the critical group could not be made");
  layout::Status st;
  if (n <= 0 || !values ||
      !layout::createDataset(m_file, at("EQSTRESS"), H5T_NATIVE_FLOAT, {count(n)}, H5T_NATIVE_FLOAT,
                             values, st))
    return fail("EQSTRESS could not be written");
  // createDataset hands back no handle, so the dataset is opened again to carry its attribute.
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), at("EQSTRESS").c_str(), H5P_DEFAULT));
  writeIntAttribute(ds, "STRESSTYPE", stressType);
  return 0;
}

// The values go to a local list first and reach the caller after a successful read. A missing
// STRESSTYPE is no error and leaves stressType as passed in.
int CriticalResultsLayout::readCriticalEquivalentStress(std::vector<float>& values,
                                                        int& stressType) {
  layout::Status st;
  std::vector<float> v;
  if (!layout::readList(m_file, at("EQSTRESS"), H5T_FLOAT, H5T_NATIVE_FLOAT, v, st))
    return fail(st.text);
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), at("EQSTRESS").c_str(), H5P_DEFAULT));
  readIntAttribute(ds, "STRESSTYPE", stressType);
  values = std::move(v);
  return 0;
}

int CriticalResultsLayout::writeCriticalSnCurve(const float params[5], int points, const float* x,
                                                const float* y) {
  Hdf5Id g = openOrCreate();
  if (!g.valid()) return fail("the critical group could not be made");
  // No points is a valid case: the group now exists, no curve is stored and the result is 0.
  if (points <= 0) return 0;
  if (!x || !y) return fail("no S-N curve given");
  layout::Status st;
  // The chain stops at the first dataset that cannot be made, and the text of that one is
  // returned.
  if (!layout::createDataset(m_file, at("WOEHLERPARAMS"), H5T_NATIVE_FLOAT, {5}, H5T_NATIVE_FLOAT,
                             params, st) ||
      !layout::createDataset(m_file, at("WOEHLERX"), H5T_NATIVE_FLOAT, {count(points)},
                             H5T_NATIVE_FLOAT, x, st) ||
      !layout::createDataset(m_file, at("WOEHLERY"), H5T_NATIVE_FLOAT, {count(points)},
                             H5T_NATIVE_FLOAT, y, st))
    return fail(st.text);
  return 0;
}

int CriticalResultsLayout::readCriticalSnCurve(float params[5], std::vector<float>& x,
                                               std::vector<float>& y) {
  layout::Status st;
  std::vector<float> px, py, p;
  if (!layout::readList(m_file, at("WOEHLERX"), H5T_FLOAT, H5T_NATIVE_FLOAT, px, st))
    return fail(st.text);
  // An empty x list counts as "no curve": the result is 0 and the caller's parameters and lists
  // stay as they were. A missing WOEHLERX is a failure instead.
  if (px.empty()) return 0;
  if (!layout::readList(m_file, at("WOEHLERY"), H5T_FLOAT, H5T_NATIVE_FLOAT, py, st) ||
      !layout::readList(m_file, at("WOEHLERPARAMS"), H5T_FLOAT, H5T_NATIVE_FLOAT, p, st))
    return fail(st.text);
  if (py.size() != px.size()) return fail("the S-N curve's coordinates differ in length");
  // Starts at zero, so a stored list of three parameters leaves the last two at 0; entries beyond
  // the fifth are ignored.
  float five[5] = {};
  std::copy_n(p.begin(), std::min<std::size_t>(p.size(), 5), five);
  // With fewer than four points the last two parameters are dropped whatever the file holds: a
  // curve of three points returns them as 0.
  if (px.size() < 4) five[3] = five[4] = 0;
  // The outputs are set only here, after the last check, so a failed read changes none of them.
  std::copy_n(five, 5, params);
  x = std::move(px);
  y = std::move(py);
  return 0;
}

int CriticalResultsLayout::writeCriticalHaigh(int h, const float* hx, const float* hy, int a,
                                              const float* apx, const float* apy, float critX,
                                              float critY) {
  Hdf5Id g = openOrCreate();
  if (!g.valid()) return fail("the critical group could not be made");
  layout::Status st;
  // The two diagrams, HAIGHX/HAIGHY and APX/APY, are handled independently, and either can be left
  // out with a count of 0.
  bool ok = true, kept = false;
  // A diagram already there is kept, not reported as written.
  if (h > 0 && m_file.pathExists(at("HAIGHX"))) {
    kept = true;
    // A count of 0 makes the block below skip this pair while the other pair and the critical
    // point are still handled.
    h = 0;
  }
  if (a > 0 && m_file.pathExists(at("APX"))) {
    kept = true;
    a = 0;
  }
  // A null list with a positive count fails before any dataset of the pair is made, as the &&
  // chain stops there.
  if (h > 0)
    ok = hx && hy &&
         layout::createDataset(m_file, at("HAIGHX"), H5T_NATIVE_FLOAT, {count(h)}, H5T_NATIVE_FLOAT,
                               hx, st) &&
         layout::createDataset(m_file, at("HAIGHY"), H5T_NATIVE_FLOAT, {count(h)}, H5T_NATIVE_FLOAT,
                               hy, st);
  // Tried only when the first pair went well; ok is still true when that pair was skipped.
  if (ok && a > 0)
    ok = apx && apy &&
         layout::createDataset(m_file, at("APX"), H5T_NATIVE_FLOAT, {count(a)}, H5T_NATIVE_FLOAT,
                               apx, st) &&
         layout::createDataset(m_file, at("APY"), H5T_NATIVE_FLOAT, {count(a)}, H5T_NATIVE_FLOAT,
                               apy, st);
  // The write stands to the left of || on purpose: with kept in front, a value of true would skip
  // the call and the attribute would not be written.
  for (const auto& [name, v] : {std::pair{"CRITHAIGHPOINTX", critX}, std::pair{"CRITHAIGHPOINTY", critY}})
    kept = writeFloatAttribute(g, name, v) == AttrWrite::kKeptExisting || kept;
  // Tested before kept, so a failure is not hidden behind a diagram that was already there.
  if (!ok) return fail("the Haigh diagram could not be written");
  if (kept) {
    m_why = "the critical group holds a Haigh diagram already; it was kept";
    return kCriticalKept;
  }
  return 0;
}

int CriticalResultsLayout::readCriticalHaigh(std::vector<float>& hx, std::vector<float>& hy,
                                             std::vector<float>& apx, std::vector<float>& apy,
                                             float& critX, float& critY) {
  Hdf5Id g(m_file.openGroup(m_file.getFileId(), kCritical));
  if (!g.valid()) return fail("the file has no critical results");
  // Read before the lists, so the point may already be set when the lists fail; a missing
  // attribute leaves its variable alone.
  readFloats(g, {{"CRITHAIGHPOINTX", &critX}, {"CRITHAIGHPOINTY", &critY}});
  layout::Status st;
  // Reads one pair straight into the caller's vectors, cleared first. An absent x list means an
  // empty pair and is no error; once it exists, the y list must exist too and have the same
  // length.
  auto pair = [&](const char* xs, const char* ys, std::vector<float>& x, std::vector<float>& y) {
    x.clear();
    y.clear();
    if (!m_file.pathExists(at(xs))) return true;
    return layout::readList(m_file, at(xs), H5T_FLOAT, H5T_NATIVE_FLOAT, x, st) &&
           layout::readList(m_file, at(ys), H5T_FLOAT, H5T_NATIVE_FLOAT, y, st) &&
           x.size() == y.size();
  };
  if (!pair("HAIGHX", "HAIGHY", hx, hy) || !pair("APX", "APY", apx, apy))
    return fail("the Haigh diagram is not a pair of lists of one length");
  return 0;
}

int CriticalResultsLayout::writeCriticalWeldStress(const CriticalWeldStress& w, bool rows4x3) {
  Hdf5Id g = openOrCreate();
  if (!g.valid()) return fail("the critical group could not be made");
  layout::Status st;
  // The flag changes the stored extents only. Both shapes take the twelve stresses in the order
  // they have in memory; nothing is transposed.
  const std::vector<hsize_t> dims =
      rows4x3 ? std::vector<hsize_t>{4, 3} : std::vector<hsize_t>{3, 4};
  // A dataset that could not be made is a failure, one already there is kept: neither is a
  // success.
  if (m_file.pathExists(at("WELDNODALSTRESS"))) {
    m_why = "the critical group holds weld stresses already; they were kept";
    return kCriticalKept;
  }
  if (!layout::createDataset(m_file, at("WELDNODALSTRESS"), H5T_NATIVE_FLOAT, dims,
                             H5T_NATIVE_FLOAT, w.stresses, st))
    return fail(st.text);
  // These attributes sit on the dataset, not on the critical group, so the reader has to open the
  // dataset for them.
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), at("WELDNODALSTRESS").c_str(), H5P_DEFAULT));
  writeIntAttribute(ds, "NODECOLOR", w.nodeColor);
  writeIntAttribute(ds, "ELEMENTLABEL", w.elementLabel);
  writeIntAttribute(ds, "MATERIALLABEL", w.materialLabel);
  writeIntAttribute(ds, "RESULTPOSITION", w.resultPosition);
  return 0;
}

int CriticalResultsLayout::readCriticalWeldStress(CriticalWeldStress& w) {
  layout::Status st;
  std::vector<hsize_t> dims;
  if (!layout::datasetExtents(m_file, at("WELDNODALSTRESS"), H5T_FLOAT, 2, dims, st))
    return fail(st.text);
  // Tests the product, so both {4, 3} and {3, 4} pass. It must come before the read, because the
  // buffer below holds exactly twelve floats. The shape found is not passed on to the caller.
  if (dims[0] * dims[1] != 12) return fail("WELDNODALSTRESS does not hold twelve stresses");
  float values[12];
  if (!layout::readBox(m_file, at("WELDNODALSTRESS"), H5T_FLOAT, H5T_NATIVE_FLOAT, {0, 0}, dims,
                       values, st))
    return fail(st.text);
  // Copied after the whole read has succeeded, so a failure leaves the caller's stresses as they
  // were.
  std::copy_n(values, 12, w.stresses);
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), at("WELDNODALSTRESS").c_str(), H5P_DEFAULT));
  readInts(ds, {{"NODECOLOR", &w.nodeColor},
                {"ELEMENTLABEL", &w.elementLabel},
                {"MATERIALLABEL", &w.materialLabel},
                {"RESULTPOSITION", &w.resultPosition}});
  return 0;
}

namespace {

// Each of the three lists must hold classes times classes entries, so 3 classes need nine in each.
// The caller passes the sizes, which lets the collective and the residuum share the test.
bool square(const CriticalRainflow& r, std::size_t intSize, std::size_t a, std::size_t b) {
  const std::size_t cc = static_cast<std::size_t>(r.classes) * static_cast<std::size_t>(r.classes);
  return intSize == cc && a == cc && b == cc;
}

}  // namespace

int CriticalResultsLayout::writeCriticalRainflow(const CriticalRainflow& r) {
  // The rainflow writes count what they wrote: 1 written, 0 a collective was there already (it
  // is not replaced), -1 for any other failure, which is never taken for a written one.
  if (!hasCritical()) return -fail("the rainflow collective needs the critical group");
  if (hasCriticalRainflow()) {
    // Called for its text alone; its 1 is dropped because 0 is the code for "already there".
    fail("the file has a rainflow collective already");
    return 0;
  }
  const std::size_t c = static_cast<std::size_t>(std::max(r.classes, 0));
  if (r.amplitude.size() != c || r.mean.size() != c ||
      !square(r, r.loadCycles.size(), r.cycleLimit.size(), r.damage.size()))
    return -fail("the collective's lists do not have its class count");
  bool created = false;
  layout::Status st;
  // Made only after the lists have been checked: hasCriticalRainflow looks at the group alone, so
  // a group left by refused input would pass for a stored collective.
  if (!layout::openOrCreateGroup(m_file, kRainflow, created, st)) return -fail(st.text);
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kRainflow, H5P_DEFAULT));
  writeIntAttribute(g, "COLLECTIVECLASS", r.classes);
  const hsize_t n = c;
  // Amplitude and mean have one value per class; the three matrices are n by n in row order. The
  // first failure ends the chain and leaves its text in st.
  const bool ok = layout::createDataset(m_file, rain("AMPLITUDE"), H5T_NATIVE_FLOAT, {n},
                                        H5T_NATIVE_FLOAT, r.amplitude.data(), st) &&
                  layout::createDataset(m_file, rain("MEAN"), H5T_NATIVE_FLOAT, {n},
                                        H5T_NATIVE_FLOAT, r.mean.data(), st) &&
                  layout::createDataset(m_file, rain("LOADCYCLE"), H5T_NATIVE_INT, {n, n},
                                        H5T_NATIVE_INT, r.loadCycles.data(), st) &&
                  layout::createDataset(m_file, rain("CYCLELIMIT"), H5T_NATIVE_FLOAT, {n, n},
                                        H5T_NATIVE_FLOAT, r.cycleLimit.data(), st) &&
                  layout::createDataset(m_file, rain("DAMAGE"), H5T_NATIVE_FLOAT, {n, n},
                                        H5T_NATIVE_FLOAT, r.damage.data(), st);
  writeIntAttribute(g, "WELD_MAX_DAMAGED_COMPONENT", r.weldMaxDamagedComponent);
  return ok ? 1 : -fail(st.text);
}

int CriticalResultsLayout::writeCriticalResiduum(const CriticalRainflow& r) {
  if (!hasCritical()) return -fail("the residuum needs the critical group");
  // Only the three residuum matrices are checked and stored here. The class count itself is not
  // written, so a reader relies on the COLLECTIVECLASS that writeCriticalRainflow stored.
  if (!square(r, r.residuumLoadCycles.size(), r.residuumCycleLimit.size(), r.residuumDamage.size()))
    return -fail("the residuum's lists do not have the class count");
  if (m_file.pathExists(rain("RESIDUUMLOADCYCLE"))) {
    fail("the file has a residuum already");
    return 0;
  }
  bool created = false;
  layout::Status st;
  // This can make the Rainflow group as well. A later writeCriticalRainflow would then find the
  // group and return 0 without writing, so the collective has to be written first.
  if (!layout::openOrCreateGroup(m_file, kRainflow, created, st)) return -fail(st.text);
  const hsize_t n = count(r.classes);
  const bool ok =
      layout::createDataset(m_file, rain("RESIDUUMLOADCYCLE"), H5T_NATIVE_INT, {n, n},
                            H5T_NATIVE_INT, r.residuumLoadCycles.data(), st) &&
      layout::createDataset(m_file, rain("RESIDUUMCYCLELIMIT"), H5T_NATIVE_FLOAT, {n, n},
                            H5T_NATIVE_FLOAT, r.residuumCycleLimit.data(), st) &&
      layout::createDataset(m_file, rain("RESIDUUMDAMAGE"), H5T_NATIVE_FLOAT, {n, n},
                            H5T_NATIVE_FLOAT, r.residuumDamage.data(), st);
  return ok ? 1 : -fail(st.text);
}

int CriticalResultsLayout::readCriticalRainflow(CriticalRainflow& r) {
  if (!hasCriticalRainflow()) return fail("the file has no rainflow collective");
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kRainflow, H5P_DEFAULT));
  // Everything is read into a fresh record that replaces r at the end. A failure leaves r
  // untouched, and attributes missing in the file come out with the record's defaults, not with
  // r's earlier values.
  CriticalRainflow out;
  readInts(g, {{"COLLECTIVECLASS", &out.classes},
               {"WELD_MAX_DAMAGED_COMPONENT", &out.weldMaxDamagedComponent}});
  layout::Status st;
  // Reads one square matrix into v, sized from the file only after both extents have matched the
  // class count: 5 classes need {5, 5} and give 25 values. With no classes the list stays empty
  // and no box is read.
  auto matrix = [&](const char* name, hid_t mem, H5T_class_t cls, auto& v) {
    std::vector<hsize_t> dims;
    if (!layout::datasetExtents(m_file, rain(name), cls, 2, dims, st)) return false;
    if (dims[0] != count(out.classes) || dims[1] != dims[0])
      return st.fail(kKrsReadFailed, rain(name) + " is not a square of the class count");
    v.resize(static_cast<std::size_t>(dims[0] * dims[1]));
    return v.empty() || layout::readBox(m_file, rain(name), cls, mem, {0, 0}, dims, v.data(), st);
  };
  // The class count was read above because each check here compares with it. A wrong length of
  // amplitude or mean puts no text into st, which is why the return falls back to a fixed one when
  // st.text is empty.
  if (!layout::readList(m_file, rain("AMPLITUDE"), H5T_FLOAT, H5T_NATIVE_FLOAT, out.amplitude,
                        st) ||
      !layout::readList(m_file, rain("MEAN"), H5T_FLOAT, H5T_NATIVE_FLOAT, out.mean, st) ||
      out.amplitude.size() != count(out.classes) || out.mean.size() != count(out.classes) ||
      !matrix("LOADCYCLE", H5T_NATIVE_INT, H5T_INTEGER, out.loadCycles) ||
      !matrix("CYCLELIMIT", H5T_NATIVE_FLOAT, H5T_FLOAT, out.cycleLimit) ||
      !matrix("DAMAGE", H5T_NATIVE_FLOAT, H5T_FLOAT, out.damage))
    return fail(st.text.empty() ? "the collective's lists do not have its class count" : st.text);
  // The residuum is optional and its first matrix decides: without it the three lists stay empty,
  // with it all three must be there and match the class count.
  if (m_file.pathExists(rain("RESIDUUMLOADCYCLE")) &&
      (!matrix("RESIDUUMLOADCYCLE", H5T_NATIVE_INT, H5T_INTEGER, out.residuumLoadCycles) ||
       !matrix("RESIDUUMCYCLELIMIT", H5T_NATIVE_FLOAT, H5T_FLOAT, out.residuumCycleLimit) ||
       !matrix("RESIDUUMDAMAGE", H5T_NATIVE_FLOAT, H5T_FLOAT, out.residuumDamage)))
    return fail(st.text);
  r = std::move(out);
  return 0;
}

// Returns 1 for written and 0 for failure, the reverse of most writers here, and sets no text of
// its own. A count of 0 or less still makes the dataset, with no entries.
int CriticalResultsLayout::writeSpectralLines(const float* lines, int n) {
  Hdf5Id g = openOrCreate();
  layout::Status st;
  if (!g.valid() || (n > 0 && !lines) ||
      !layout::createDataset(m_file, at("SPECTRAL_LINES"), H5T_NATIVE_FLOAT, {count(n)},
                             H5T_NATIVE_FLOAT, lines, st))
    return 0;
  return 1;
}

// Returns the number of lines, so 0 stands for a missing dataset, a failed read and an empty list
// alike. On a failure lines keeps its earlier content, so go by the result and not by the vector.
int CriticalResultsLayout::readSpectralLines(std::vector<float>& lines) {
  layout::Status st;
  if (!m_file.pathExists(at("SPECTRAL_LINES")) ||
      !layout::readList(m_file, at("SPECTRAL_LINES"), H5T_FLOAT, H5T_NATIVE_FLOAT, lines, st))
    return 0;
  return static_cast<int>(lines.size());
}

}  // namespace kv::krs
