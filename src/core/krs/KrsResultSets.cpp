/*
 * Stores and reads result tables: float matrices with one row per entry of the analysis group and
 * one column per stored quantity, beside the texts, flags and attributes that explain them. Flag 1
 * marks a stored quantity and flag 2 a derived one; a stored quantity's column is the number of 1
 * flags before it. Reads resolve the flags, fetch a column, scale and clip it, and may spread it
 * over the whole structure. Node writes need createResultSets first, which sets up the row map and
 * open datasets they share. fail() records an error in m_st and take() hands it over.
 */
#include "core/krs/KrsResultSets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/krs/KrsBlocks.h"
#include "core/krs/KrsFill.h"
#include "platform/CLocale.h"

namespace kv::krs {

using layout::groupPath;
using layout::labelCount;
using layout::positionsInRange;
using layout::readInts;

namespace {

constexpr const char* kResults = "/Results/";
constexpr const char* kGroups = "/Structure/Groups/";
constexpr const char* kDescriptions = "/Results/RESULT_DESCRIPTIONS";
constexpr const char* kDescriptionsFull = "/Results/RESULT_DESCRIPTIONS_FULL";
constexpr const char* kSelections = "/Results/RESULT_SELECTIONS";
constexpr const char* kAnalysed = "/Results/ANALYSED";
constexpr const char* kAnalysisNodes = "/Results/analysisGroup/NODES";
constexpr const char* kAnalysisElements = "/Results/analysisGroup/ELEMENTS";
constexpr const char* kElementResults = "/Results/ELEMENTRESULTS";
constexpr const char* kElementAnalysed = "/Results/ELEMENTS_ANALYSED";
constexpr const char* kElementSelections = "/Results/ELEMENT_RESULT_SELECTIONS";
constexpr const char* kNodeLabels = "/Structure/Nodes/LABEL";
constexpr const char* kElementLabels = "/Structure/Elements/LABEL";

// The single-precision constants the derived quantities were always computed with.
constexpr float kTiny = 9.99999968e-21f;   // 1e-20
// A factor or stress sum must reach beyond this size to be used as a divisor; quantity 3 raises
// smaller values to it before inverting them.
constexpr float kZero = 1.00000000e-30f;   // 1e-30
// Stands for "without limit": the default upper clip bound, and the size of quantity 11 where its
// division is not possible.
constexpr float kHuge = 1.00000002e30f;    // 1e30
// One sixth rounded to single precision and then held in a double, which is why it differs from
// 1.0 / 6.0 in the eighth decimal.
constexpr double kSixthRoot = 0.1666666716337204;
constexpr float kDegrees = 57.29747f;
// Widest fixed description the reader accepts; the program writes a few dozen characters.
constexpr std::size_t kMaxDescriptionWidth = 1 << 16;

// Set 2 becomes "/Results/Set002"; the padding is a minimum width, so a number of four digits is
// written out in full.
std::string setPath(int set) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "/Results/Set%03d", set);
  return buf;
}

// First extent of a dataset of any type and rank, -1 when it is missing or not a simple one.
long long firstExtent(const Hdf5File& f, const char* path) {
  if (!f.pathExists(path)) return -1;
  Hdf5Id ds(H5Dopen2(f.getFileId(), path, H5P_DEFAULT));
  Hdf5Id space(ds.valid() ? H5Dget_space(ds) : -1);
  if (!space.valid()) return -1;
  const int rank = H5Sget_simple_extent_ndims(space);
  // The array below has room for eight dimensions, so a higher rank is refused before it is
  // filled. A scalar has rank 0 and no first extent.
  if (rank < 1 || rank > 8) return -1;
  hsize_t dims[8] = {};
  H5Sget_simple_extent_dims(space, dims, nullptr);
  // Callers cast the result to int, so an extent beyond the int range is answered like a missing
  // dataset.
  return dims[0] > 2147483647ULL ? -1 : static_cast<long long>(dims[0]);
}

}  // namespace

// Quantities 2, 3, 6, 7, 8, 11 and 12 are computed from stored ones when their flag is 2.
bool isDerived(int q) { return q == 2 || q == 3 || (q >= 6 && q <= 8) || q == 11 || q == 12; }

// `which` matters only for quantities 11 and 12, which have two sources. No source (0, 1, 9, 10)
// is itself derived, so readQuantity calls itself at most one level deep.
int derivedSource(int q, int which) {
  if (q == 3) return 1;
  if (q == 11 || q == 12) return which == 0 ? 9 : 10;
  return 0;
}

// Lower bounds are applied before an inverse or a logarithm, so v = 0 still gives a finite number:
// quantity 6 becomes log10(1e-20) = -20 and quantity 7 becomes 20. Only quantities 11 and 12 use
// mean, only quantity 3 uses minType.
float derivedValue(int q, float v, float mean, int minType) {
  switch (q) {
    case 2: return std::max(1.0f / std::max(v, kTiny), kTiny);
    // For minType below 1, v = 4 gives 0.25 and v = 0 gives 1e30. From 1 on the value passes
    // through unchanged.
    case 3: return minType < 1 ? std::max(1.0f / std::max(v, kZero), kTiny) : v;
    case 6: return static_cast<float>(std::log10(static_cast<double>(std::max(v, kTiny))));
    case 7: return static_cast<float>(std::log10(static_cast<double>(1.0f / std::max(v, kTiny))));
    case 8: return static_cast<float>(std::pow(static_cast<double>(v), kSixthRoot));
    case 11: {
      // v is the amplitude, mean the mean stress.
      const float sum = mean + v, diff = mean - v;
      // Lower stress over upper stress: an amplitude of 100 about a mean of 50 gives -50 / 150 =
      // -0.333.
      if (std::fabs(sum) >= kZero) return diff / sum;
      // The upper stress is practically zero here, so only a sign is left to find: that of the
      // product or, where the product vanishes, that of diff. An amplitude of 50 with a mean of
      // -50 has sum 0 and diff -100 and yields -1e30; both at zero yield -1e-20.
      const float prod = sum * diff;
      if (prod > 0) return kHuge;
      if (prod < 0) return -kHuge;
      if (diff > 0) return kHuge;
      if (diff < 0) return -kHuge;
      return -kTiny;
    }
    case 12:
      // A zero amplitude is decided by the sign of mean alone. With both at zero the answer is 90,
      // where atan2 would give 0.
      return v != 0.0f ? static_cast<float>(std::atan2(static_cast<double>(mean),
                                                       static_cast<double>(v)) * kDegrees)
                       : (mean >= 0.0f ? 90.0f : -90.0f);
    default:
      return 0.0f;
  }
}

// What a quantity read needs: the table, its flags and the bounds that apply to it.
struct ResultSetsLayout::Quantities {
  std::string path;
  std::vector<int> flags;
  // Below 1, quantity 3 is the inverse of quantity 1; from 1 on it equals quantity 1.
  int minType = 0;
  // Upper limit for quantities 0 and 1, and for 5 where clipSpot holds. It is applied after the
  // division by the factor.
  float maxVal = kHuge;
  bool clipSpot = true;       // node results clip quantity 5 too, element results do not
  // Null leaves the row count unchecked, as for element results, where readElementResultColumn
  // compares the counts itself.
  const char* rowsOf = nullptr;  // a list the table must have one row per entry of
};

// The result is always false, so a bool function can return this call directly; the int functions
// call it and then return their own 0 or -1.
bool ResultSetsLayout::fail(int code, std::string text) { return m_st.fail(code, std::move(text)); }

// Moving from a Status empties its text at best but leaves its code, so the member is reset
// explicitly. Without that the old failure would be handed out again by the next call.
layout::Status ResultSetsLayout::take() {
  layout::Status st = std::move(m_st);
  m_st = layout::Status{};
  return st;
}

bool ResultSetsLayout::hasResults() const { return m_file.pathExists(kResults); }

bool ResultSetsLayout::hasSet(int set) const { return set >= 0 && m_file.pathExists(setPath(set)); }

// --- descriptions and selections ----------------------------------------------------------------

bool ResultSetsLayout::readFlags(int n, std::vector<int>& flags) {
  std::vector<int> read;
  if (!m_file.pathExists(kSelections))
    return fail(kKrsMissing, "the results have descriptions but no RESULT_SELECTIONS");
  if (!readInts(m_file, kSelections, read))
    return fail(kKrsReadFailed, "RESULT_SELECTIONS is not a list of ints");
  // Too few flags would leave quantities without one, so that is a failure. Surplus flags are cut
  // off by the resize below.
  if (static_cast<int>(read.size()) < n)
    return fail(kKrsReadFailed, "RESULT_SELECTIONS is shorter than the descriptions");
  read.resize(static_cast<std::size_t>(n));
  flags = std::move(read);
  return true;
}

// A missing table gives 0 without a recorded failure, an unusable one gives 0 with a failure;
// callers tell the two apart by the status. `texts` is replaced only after a complete read.
int ResultSetsLayout::readResultDescriptionTable(std::vector<std::string>& texts) {
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kDescriptions)) return 0;
  Hdf5Id ds(H5Dopen2(file, kDescriptions, H5P_DEFAULT));
  Hdf5Id type(ds.valid() ? H5Dget_type(ds) : -1);
  // Variable-length strings are refused because HDF5 would deliver pointers for them, while the
  // code below expects the characters themselves, packed one record after the other.
  if (!type.valid() || H5Tget_class(type) != H5T_STRING || H5Tis_variable_str(type) != 0) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS is not a dataset of fixed-length strings");
    return 0;
  }
  const std::size_t width = H5Tget_size(type);
  std::vector<hsize_t> dims;
  // The width is the file's word and is multiplied into the size of the buffer, so it is bounded
  // before anything is allocated.
  if (width == 0 || width > kMaxDescriptionWidth || !checkedExtents(ds, 1, width, dims)) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS has an unusable shape");
    return 0;
  }
  const std::size_t n = static_cast<std::size_t>(dims[0]);
  // The strings arrive packed, `width` bytes each; one of the full width carries no zero.
  std::vector<char> packed(n * width);
  if (n > 0 && H5Dread(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, packed.data()) < 0) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS could not be read");
    return 0;
  }
  std::vector<std::string> t(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char* s = packed.data() + i * width;
    t[i].assign(s, strnlen(s, width));
  }
  texts = std::move(t);
  return static_cast<int>(n);
}

// Flags and texts are handed out together or not at all: a table without usable RESULT_SELECTIONS
// returns 0 and leaves both outputs as they were.
int ResultSetsLayout::readResultDescriptions(std::vector<int>& flags,
                                             std::vector<std::string>& texts) {
  std::vector<std::string> t;
  const int n = readResultDescriptionTable(t);
  if (n == 0) return 0;
  std::vector<int> f;
  if (!readFlags(n, f)) return 0;
  flags = std::move(f);
  texts = std::move(t);
  return n;
}

// Returns 0 for a missing, an empty and an unusable list, but only the unusable one records a
// failure. `out` is untouched when the list is missing or unusable.
int ResultSetsLayout::readListIfThere(const char* path, std::vector<int>& out) {
  if (!m_file.pathExists(path)) return 0;
  std::vector<int> read;
  if (!readInts(m_file, path, read)) {
    fail(kKrsReadFailed, std::string(path) + " is not a list of ints");
    return 0;
  }
  out = std::move(read);
  return static_cast<int>(out.size());
}

int ResultSetsLayout::readResultSelections(std::vector<int>& flags) {
  return readListIfThere(kSelections, flags);
}

// `names` holds texts only for quantities whose flag is not 0, so its index is not the quantity
// number: flags 1, 0, 2 put quantity 2 at names[1]. Without the full-text dataset the short
// descriptions serve, with their leading blanks cut off.
int ResultSetsLayout::readResultDescriptionsFull(std::vector<int>& flags,
                                                 std::vector<std::string>& texts,
                                                 std::vector<std::string>& names) {
  std::vector<int> f;
  std::vector<std::string> t;
  const int n = readResultDescriptions(f, t);
  if (n == 0) return 0;
  std::vector<std::string> out;
  hid_t file = m_file.getFileId();
  if (m_file.pathExists(file, kDescriptionsFull)) {
    Hdf5Id ds(H5Dopen2(file, kDescriptionsFull, H5P_DEFAULT));
    Hdf5Id type(ds.valid() ? H5Dget_type(ds) : -1);
    std::vector<hsize_t> dims;
    // Two layouts are accepted: a variable-length sequence of one-byte elements, which is what
    // writeDescriptions produces, and HDF5's variable-length string type.
    const bool sequence = type.valid() && H5Tget_class(type) == H5T_VLEN;
    const bool vlenString = type.valid() && H5Tget_class(type) == H5T_STRING &&
                            H5Tis_variable_str(type) > 0;
    Hdf5Id super(sequence ? H5Tget_super(type) : -1);
    // The base type is opened for a sequence only, so any type that is neither of the two layouts
    // fails here on an invalid id.
    if ((!vlenString && (!super.valid() || H5Tget_size(super) != 1 ||
                         (H5Tget_class(super) != H5T_STRING &&
                          H5Tget_class(super) != H5T_INTEGER))) ||
        !checkedExtents(ds, 1, sizeof(hvl_t), dims)) {
      fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL is not a dataset of variable-length texts");
      return 0;
    }
    // Entry i is paired with f[i] below, so more texts than flags would index past the flags.
    // Fewer texts are accepted.
    if (dims[0] > static_cast<hsize_t>(n)) {
      fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL is longer than the descriptions");
      return 0;
    }
    const std::size_t m = static_cast<std::size_t>(dims[0]);
    Hdf5Id space(H5Dget_space(ds));
    // The texts' lengths are the file's word: bounded by its size before they are read.
    const Hdf5VlenBudget budget(ds);
    if (vlenString) {
      Hdf5Id mem(H5Tcopy(H5T_C_S1));
      H5Tset_size(mem, H5T_VARIABLE);
      // HDF5 allocates one buffer per text and stores its address here; an entry that stays null
      // has no text and is skipped.
      std::vector<char*> recs(m, nullptr);
      if (m > 0 && H5Dread(ds, mem, H5S_ALL, H5S_ALL, budget.dxpl(), recs.data()) < 0) {
        fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL could not be read");
        return 0;
      }
      for (std::size_t i = 0; i < m; ++i)
        if (recs[i] && f[i] != 0) out.emplace_back(recs[i]);
      // The texts have been copied into `out`, so the library's buffers can go back. The transfer
      // property list is the one used for the read, because it decides which memory manager frees
      // them.
      if (m > 0) H5Dvlen_reclaim(mem, space, budget.dxpl(), recs.data());
    } else {
      // The file's own character type: converting into another string type could blank the
      // characters (a one-byte null-terminated string holds nothing but its zero).
      Hdf5Id mem(H5Tget_native_type(type, H5T_DIR_DEFAULT));
      std::vector<hvl_t> recs(m, hvl_t{0, nullptr});
      if (m > 0 && H5Dread(ds, mem, H5S_ALL, H5S_ALL, budget.dxpl(), recs.data()) < 0) {
        fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL could not be read");
        return 0;
      }
      for (std::size_t i = 0; i < m; ++i) {
        if (!recs[i].p || f[i] == 0) continue;
        // The stored length counts the terminating zero; a text without one ends at the length.
        const char* s = static_cast<const char*>(recs[i].p);
        out.emplace_back(s, strnlen(s, recs[i].len));
      }
      if (m > 0) H5Dvlen_reclaim(mem, space, budget.dxpl(), recs.data());
    }
  } else {
    for (int i = 0; i < n; ++i) {
      if (f[static_cast<std::size_t>(i)] == 0) continue;
      const std::string& s = t[static_cast<std::size_t>(i)];
      std::size_t b = s.find_first_not_of(" \t\r\n\v\f");
      // A text of blanks only becomes an empty name instead of being dropped, so the names after
      // it keep their places.
      out.push_back(b == std::string::npos ? std::string() : s.substr(b));
    }
  }
  flags = std::move(f);
  texts = std::move(t);
  names = std::move(out);
  return n;
}

// --- quantities ----------------------------------------------------------------------------------

int ResultSetsLayout::readStoredColumn(hid_t set, int column, int columns, int rows,
                                       std::vector<float>& values) {
  values.resize(static_cast<std::size_t>(rows));
  if (rows == 0) return 0;
  // Whole rows in blocks of about 1 MiB, the column picked out here: HDF5 reads a full-width
  // block straight into the buffer, where a one-column selection goes through its sieve buffer
  // and a gather per element (half again as slow for a set of 20 columns).
  const hsize_t width = static_cast<hsize_t>(columns);
  // A row of 20 columns takes 80 bytes, so a block holds 1048576 / 80 = 13107 rows. The lower
  // bound of 1 keeps the loop moving when a single row exceeds 1 MiB. The width is not zero, since
  // readQuantity has found at least one stored column.
  const hsize_t blockRows = std::max<hsize_t>(1, (hsize_t{1} << 20) / (width * sizeof(float)));
  // Sized for the smaller of a block and the whole table, so a small set does not cost a full
  // block.
  std::vector<float> block(static_cast<std::size_t>(std::min<hsize_t>(blockRows, rows) * width));
  Hdf5Id space(H5Dget_space(set));
  for (hsize_t first = 0; first < static_cast<hsize_t>(rows); first += blockRows) {
    // A Cancel of the thread's read watch is heard between blocks.
    if (Hdf5ReadWatch::StopNow()) {
      // A half-filled column must not reach the caller, so every early end of the loop empties it;
      // readQuantity then sees 0 rows.
      values.clear();
      fail(kKrsReadFailed, "the read of a result set was cancelled");
      return 0;
    }
    // The last block is shorter: of 30000 rows in blocks of 13107, the third one reads 30000 -
    // 26214 = 3786.
    const hsize_t n = std::min<hsize_t>(blockRows, static_cast<hsize_t>(rows) - first);
    hsize_t start[2] = {first, 0};
    hsize_t count[2] = {n, width};
    Hdf5Id mem(H5Screate_simple(2, count, nullptr));
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dread(set, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, block.data()) < 0) {
      values.clear();
      fail(kKrsReadFailed, "a result set could not be read");
      return 0;
    }
    const float* src = block.data() + column;
    float* dst = values.data() + first;
    // The block is row by row in memory, so the wanted value recurs every `width` floats, counted
    // from the column's offset.
    for (hsize_t r = 0; r < n; ++r) dst[r] = src[r * width];
  }
  return rows;
}

// Returns the number of rows, or 0 after a failure, for a quantity that is neither stored nor
// derivable, and for an empty table. A stored quantity is picked from its column; a derived one is
// computed from its sources, which this function reads by calling itself.
int ResultSetsLayout::readQuantity(const Quantities& t, int q, float factor,
                                   std::vector<float>& values) {
  values.clear();
  const int n = static_cast<int>(t.flags.size());
  if (q < 0 || q >= n) {
    fail(kKrsReadFailed, "quantity " + std::to_string(q) + " is not described in the results");
    return 0;
  }
  const int flag = t.flags[static_cast<std::size_t>(q)];
  if (flag == 1) {
    // With flags 1, 2, 0, 1, 1 the table has three stored columns, and quantity 3 lies in column
    // 1, because only quantity 0 is stored before it.
    int column = 0, storedTotal = 0;
    for (int i = 0; i < n; ++i) {
      if (t.flags[static_cast<std::size_t>(i)] != 1) continue;
      if (i < q) ++column;
      ++storedTotal;
    }
    Hdf5Id ds(H5Dopen2(m_file.getFileId(), t.path.c_str(), H5P_DEFAULT));
    std::vector<hsize_t> dims;
    if (!ds.valid() || !datasetHasClass(ds, H5T_FLOAT) ||
        !checkedExtents(ds, 2, sizeof(float), dims)) {
      fail(kKrsReadFailed, t.path + " is not a two-dimensional float dataset");
      return 0;
    }
    // Surplus columns are accepted. With fewer columns than stored quantities, the computed column
    // could lie outside the row.
    if (dims[1] < static_cast<hsize_t>(storedTotal)) {
      fail(kKrsReadFailed, "the selections store more quantities than " + t.path + " has columns");
      return 0;
    }
    const int rows = static_cast<int>(dims[0]);
    // Value r belongs to entry r of the list the rows follow.
    if (t.rowsOf && m_file.pathExists(t.rowsOf)) {
      Hdf5Id list(H5Dopen2(m_file.getFileId(), t.rowsOf, H5P_DEFAULT));
      std::vector<hsize_t> nd;
      // The rows carry no node number of their own; position in the list is the only link, so a
      // different count would assign values to the wrong nodes.
      if (!list.valid() || !checkedExtents(list, 1, 0, nd) || nd[0] != dims[0]) {
        fail(kKrsReadFailed, t.path + " has not one row per entry of " + t.rowsOf);
        return 0;
      }
    }
    if (readStoredColumn(ds, column, static_cast<int>(dims[1]), rows, values) == 0) return 0;
    if (q == 0 || q == 1 || q == 5) {
      // Quantity 5 is divided in either case but clipped only for node results. Quantity 1 is
      // clipped but not divided.
      const bool clip = q != 5 || t.clipSpot;
      // One pass: divide (x / 1 is x, so factor 1 skips it), then clip.
      const bool divide = q != 1 && factor > kZero && factor != 1.0f;
      for (float& v : values) {
        // The limit applies to the scaled value: 10 with factor 4 and limit 2 becomes 2.5 and then
        // 2. Values of practically no size are not divided.
        if (divide && std::fabs(v) > kZero) v = v / factor;
        if (clip) v = v > t.maxVal ? t.maxVal : v;
      }
    }
    return rows;
  }
  if (flag != 2 || !isDerived(q)) return 0;
  // The sources of a derived quantity, read once each; the rule is applied value by value.
  std::vector<float> first, second;
  // The factor goes into the sources, so a derived value follows from figures already scaled and
  // clipped: with factor 2 a stored 8 becomes 4, and quantity 2 is then 0.25.
  const int rows = readQuantity(t, derivedSource(q, 0), factor, first);
  if (q == 11 || q == 12) {
    readQuantity(t, derivedSource(q, 1), factor, second);
    // A second source that could not be read is empty, so the sizes differ and no ratio is formed
    // from one half of the pair.
    if (second.size() != first.size()) return 0;
  }
  values.resize(first.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    values[i] = derivedValue(q, first[i], second.empty() ? 0.0f : second[i], t.minType);
  return rows;
}

// A set that does not exist gives 0 rows without a recorded failure, which lets callers probe for
// one.
int ResultSetsLayout::readResultColumn(int set, int q, float factor, std::vector<float>& values) {
  values.clear();
  if (!hasSet(set)) return 0;
  Quantities t;
  t.path = setPath(set);
  t.rowsOf = kAnalysisNodes;
  // A file without MINTYP is read as 0: quantity 3 is then the inverse of quantity 1.
  readResultsIntAttribute("MINTYP", t.minType);
  readResultsFloatAttribute("MAXVAL", t.maxVal);
  std::vector<std::string> texts;
  if (readResultDescriptions(t.flags, texts) == 0) return 0;
  return readQuantity(t, q, factor, values);
}

// --- analysed flags and positions ---------------------------------------------------------------

bool ResultSetsLayout::readRowFlags(const char* table, const char* path,
                                    std::vector<int>& flags) {
  // False without a recorded failure means the table is missing; false with one means the flags do
  // not match its rows. The list is empty in both cases.
  flags.clear();
  const long long rows = firstExtent(m_file, table);
  if (rows < 0) return false;
  std::vector<int> out(static_cast<std::size_t>(rows), 1);
  // A file without the flags counts every row as analysed.
  if (rows > 0 && m_file.pathExists(path)) {
    std::vector<int> read;
    if (!readInts(m_file, path, read) || read.size() != out.size())
      return fail(kKrsReadFailed, std::string(path) + " has not one flag per row of " + table);
    out = std::move(read);
  }
  flags = std::move(out);
  return true;
}

// Set 0 supplies the row count for all sets, since createResultSets makes them over one common
// dataspace.
bool ResultSetsLayout::readAnalysedFlags(std::vector<int>& flags) {
  return readRowFlags(setPath(0).c_str(), kAnalysed, flags);
}

// Returns false without a recorded failure when ANALYSED or the group's NODES is absent. nodeCount
// is set even then, and `rows` as soon as ANALYSED has been found; positions changes only on
// success.
bool ResultSetsLayout::readAnalysedNodeIndices(std::vector<int>& positions, int& nodeCount,
                                               int& rows) {
  nodeCount = std::max(labelCount(m_file, kNodeLabels), 0);
  const long long r = firstExtent(m_file, kAnalysed);
  if (r < 0) return false;
  rows = static_cast<int>(r);
  std::vector<int> read;
  if (!m_file.pathExists(kAnalysisNodes)) return false;
  if (!readInts(m_file, kAnalysisNodes, read) || static_cast<long long>(read.size()) != r)
    return fail(kKrsReadFailed, "the analysis group's NODES has not one entry per ANALYSED flag");
  // The positions index arrays of the structure's node count.
  if (!positionsInRange(read, nodeCount))
    return fail(kKrsReadFailed, "the analysis group's NODES names a node beyond the structure");
  positions = std::move(read);
  return true;
}

// Returns the structure's node count, or 0 when the positions cannot be had. In a structure of 5
// nodes, positions 4, 1 with flags 1, 2 give byNode 0, 2, 0, 0, 1; a node outside the analysis
// group gets 0.
int ResultSetsLayout::readAnalysedFlagsByNode(std::vector<int>& byNode,
                                              std::vector<int>& positions, int& rows) {
  int nodeCount = 0;
  if (!readAnalysedNodeIndices(positions, nodeCount, rows)) return 0;
  std::vector<int> flags;
  if (readAnalysedFlags(flags)) {
    byNode.assign(static_cast<std::size_t>(nodeCount), 0);
    const std::size_t n = std::min(flags.size(), positions.size());
    for (std::size_t i = 0; i < n; ++i) byNode[static_cast<std::size_t>(positions[i])] = flags[i];
  } else {
    m_st = layout::Status{};  // no flags: every node counts as analysed
    byNode.assign(static_cast<std::size_t>(nodeCount), 1);
  }
  return nodeCount;
}

// The return value counts rows of the analysis, even where `values` has been widened to one entry
// per node.
int ResultSetsLayout::readResultColumnByNode(int set, int q, float factor,
                                             std::vector<float>& values,
                                             std::vector<int>& byNode) {
  // A column that could not be read is not spread into zeros that look like results.
  if (readResultColumn(set, q, factor, values) == 0) return 0;
  std::vector<int> positions;
  int rows = 0;
  const int nodeCount = readAnalysedFlagsByNode(byNode, positions, rows);
  if (nodeCount == 0) return rows;
  if (rows < nodeCount) {
    std::vector<float> spread(static_cast<std::size_t>(nodeCount), 0.0f);
    const std::size_t n = std::min({values.size(), positions.size(), static_cast<std::size_t>(rows)});
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t p = static_cast<std::size_t>(positions[i]);
      // Only nodes flagged 1 take their value. Positions 4, 1 with values 7, 9 and flags 1, 2
      // spread over 5 nodes as 0, 0, 0, 0, 7.
      if (byNode[p] == 1) spread[p] = values[i];
    }
    values = std::move(spread);
  }
  return rows;
}

// Moves the rows flagged 1 or 2 to the front in place, keeps their order and returns how many
// there are. The vectors are not shortened, so entries past that count are leftovers. Flags 0, 1,
// 2 move rows 1 and 2 to places 0 and 1.
int ResultSetsLayout::compactAnalysedRows(std::vector<int>& rowValues, std::vector<int>& positions,
                                          int width, int rows) {
  if (rows <= 0 || width < 0 || positions.size() < static_cast<std::size_t>(rows) ||
      rowValues.size() < static_cast<std::size_t>(rows) * static_cast<std::size_t>(width)) {
    if (rows > 0) fail(kKrsReadFailed, "the rows to compact are shorter than their count");
    return 0;
  }
  std::vector<int> flags;
  readAnalysedFlags(flags);
  const std::size_t w = static_cast<std::size_t>(width);
  int kept = 0;
  for (int r = 0; r < rows; ++r) {
    // A row without a flag (more rows than the sets have) is not analysed.
    const int flag = static_cast<std::size_t>(r) < flags.size() ? flags[static_cast<std::size_t>(r)] : 0;
    if (flag != 1 && flag != 2) continue;
    // `kept` never runs ahead of r, so the target row has already been examined and does not
    // overlap the source row.
    if (kept != r) {
      std::copy_n(rowValues.begin() + static_cast<std::ptrdiff_t>(r * w), w,
                  rowValues.begin() + static_cast<std::ptrdiff_t>(kept * w));
      positions[static_cast<std::size_t>(kept)] = positions[static_cast<std::size_t>(r)];
    }
    ++kept;
  }
  return kept;
}

// Fills one row per result row and one column per entry of `quantities`, with entry e of row i at
// out[i * c + e]. A negative entry leaves its column at zero.
int ResultSetsLayout::readResultMatrix(std::vector<float>& out, float factor,
                                       const std::vector<int>& quantities, int& set,
                                       bool& fromSet1, bool lastDelivering) {
  out.clear();
  const long long rows = firstExtent(m_file, setPath(0).c_str());
  const std::size_t c = quantities.size();
  if (rows <= 0 || c == 0) return 0;
  out.resize(static_cast<std::size_t>(rows) * c);
  fillFloat1D(out.data(), 0.0f, static_cast<int>(out.size()));
  std::vector<float> column;
  // The first quantity is tried on set 1. If that delivers nothing, `set` is overwritten with 0;
  // otherwise the caller's choice of set stands for the reads below.
  if (readResultColumn(1, quantities[0], factor, column) == 0) {
    set = 0;
    fromSet1 = false;
  } else {
    fromSet1 = true;
  }
  int result = 0;
  for (std::size_t e = 0; e < c; ++e) {
    if (quantities[e] < 0) continue;
    const int got = readResultColumn(set, quantities[e], factor, column);
    // If quantity 0 delivers 100 rows and quantity 5, asked for last, delivers none, the result is
    // 100 with lastDelivering and 0 without.
    if (!lastDelivering || got > 0) result = got;
    // A column may come back short or empty; the cells it does not reach keep the zero from the
    // fill above.
    const std::size_t n = std::min(column.size(), static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < n; ++i) out[i * c + e] = column[i];
  }
  return result;
}

// A result of 1 says that the descriptions and flags could be read. `values` can still be empty
// then, as when quantity 0 is not stored.
int ResultSetsLayout::readDamageForMerge(std::vector<float>& values, bool& fitted) {
  values.clear();
  fitted = false;
  if (!m_file.pathExists(kDescriptions)) return 0;
  std::vector<int> flags;
  std::vector<std::string> texts;
  if (readResultDescriptions(flags, texts) == 0) {
    if (!failed()) fail(kKrsMissing, "RESULT_SELECTIONS does not open");
    return 0;
  }
  int fit = 0;
  {
    Hdf5Id sel(H5Dopen2(m_file.getFileId(), kSelections, H5P_DEFAULT));
    // Without the attribute `fit` stays 0, so such results count as not fitted.
    readIntAttribute(sel, "MERGEFIT", fit);
  }
  // Index 0 exists, because readResultDescriptions returned at least one quantity and as many
  // flags.
  if (flags[0] == 1) {
    const int set = hasSet(2) ? 2 : 0;
    // A file that stores the main result carries DSTTST; without it the values stay undivided.
    float divisor = 1.0f;
    if (!readResultsFloatAttribute("DSTTST", divisor) && !hasResults()) {
      fail(kKrsMissing, "/Results does not open");
      return 0;
    }
    readResultColumn(set, 0, divisor, values);
  }
  fitted = fit == 1;
  return 1;
}

// --- writing the sets ---------------------------------------------------------------------------

int ResultSetsLayout::createResultSets(const char* descriptions, int width, const int* flags,
                                       int n, const std::vector<std::string>& setNames,
                                       int groupId, const std::vector<std::string>& fullNames) {
  hid_t file = m_file.getFileId();
  // The open datasets belong to the results about to be deleted, so they are closed first. The row
  // map and the stored columns are emptied with them, since the node writers use all of these
  // together.
  closeResultSets();
  m_nodeRow.clear();
  m_storedIndices.clear();
  m_rows = m_stored = 0;
  m_quantities = n < 0 ? 0 : n;
  deleteResults();
  Hdf5Id results(H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!results.valid()) {
    fail(kKrsResultsGroup, "the group /Results/ could not be created");
    return -1;
  }
  const std::string group = groupPath(groupId);
  if (!m_file.pathExists(group + "/NODES")) {
    fail(kKrsMissing, "node group " + std::to_string(groupId) + " has no NODES");
    return -1;
  }
  for (const char* member : {"NODES", "ELEMENTS"}) {
    if (!m_file.pathExists(group + "/" + member)) continue;
    Hdf5Id ds(H5Dopen2(file, (group + "/" + member).c_str(), H5P_DEFAULT));
    writeIntAttribute(ds, "MERGETYP", 4);
    // The lists under /Results are additional hard links to the group's own datasets. No values
    // are copied, and a change made through one path shows in the other.
    H5Olink(ds, results, member, H5P_DEFAULT, H5P_DEFAULT);
  }
  H5Lcreate_hard(file, group.c_str(), results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  std::vector<int> nodes;
  readInts(m_file, kAnalysisNodes, nodes);
  m_rows = nodes.size();
  // Maps a node position to its row: NODES 4, 1 gives row 0 to position 4 and row 1 to position 1.
  // Of a position listed twice, the later row wins.
  for (std::size_t r = 0; r < nodes.size(); ++r) m_nodeRow[nodes[r]] = static_cast<int>(r);
  {
    Hdf5Id ag(H5Gopen2(file, "/Results/analysisGroup", H5P_DEFAULT));
    writeIntAttribute(ag, "MERGETYP", 4);
  }
  // Columns are handed out in increasing quantity order, the same rule by which readQuantity
  // counts the 1 flags before a quantity.
  for (int j = 0; j < m_quantities; ++j)
    if (flags[j] == 1) m_storedIndices.push_back(static_cast<hsize_t>(j));
  m_stored = m_storedIndices.size();

  hsize_t dims[2] = {m_rows, m_stored};
  Hdf5Id setSpace(H5Screate_simple(2, dims, nullptr));
  for (std::size_t k = 0; k < setNames.size(); ++k) {
    Hdf5Id ds(H5Dcreate2(file, setPath(static_cast<int>(k)).c_str(), H5T_NATIVE_FLOAT, setSpace,
                         H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    writeStringAttribute(ds, "NAME", setNames[k], 0);
    // The dataset stays open under its set number until closeResultSets; writeNodeResult and
    // copyNodeResult look it up there.
    m_sets.push_back(std::move(ds));
  }
  // Every row starts out as not analysed; writeNodeResult sets the flag together with the row's
  // values.
  std::vector<int> zeros(static_cast<std::size_t>(m_rows), 0);
  m_file.createIntArray(results, "ANALYSED", zeros.data(), static_cast<int>(m_rows));
  results.reset();

  // The full names come after everything else: a failure there leaves the sets, ANALYSED and
  // the selections in place.
  writeDescriptions(descriptions, width, m_quantities, true);
  m_file.createIntArray(file, kSelections, flags, m_quantities);
  {
    Hdf5Id ds(H5Dopen2(file, kSelections, H5P_DEFAULT));
    writeIntAttribute(ds, "MERGETYP", 6);
    writeIntAttribute(ds, "MERGEFIT", 0);
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);

  hsize_t nq = static_cast<hsize_t>(m_quantities);
  // Describes the caller's row in memory: one element per quantity, of which the stored ones are
  // selected. Flags 1, 2, 0, 1 select elements 0 and 3, and these land in file columns 0 and 1.
  m_selection.reset(H5Screate_simple(1, &nq, nullptr));
  // HDF5 refuses a point selection without points, so results that store nothing select none
  // explicitly.
  if (m_stored > 0)
    H5Sselect_elements(m_selection, H5S_SELECT_SET, m_stored, m_storedIndices.data());
  else
    H5Sselect_none(m_selection);

  // The fixed-length table has been written above, so this call is limited to the full names; an
  // empty list writes nothing.
  writeDescriptions(nullptr, 0, 0, false, fullNames);
  return 0;
}

bool ResultSetsLayout::writeResultDescriptions(const char* descriptions, int width, int n,
                                               const std::vector<std::string>& fullNames) {
  return writeDescriptions(descriptions, width, n, true) && writeDescriptions(nullptr, 0, 0, false, fullNames);
}

bool ResultSetsLayout::writeDescriptions(const char* descriptions, int width, int n, bool shortOnes,
                                         const std::vector<std::string>& fullNames) {
  hid_t file = m_file.getFileId();
  if (shortOnes) {
    // `descriptions` must hold n records of `width` bytes each without separators. A negative n
    // counts as zero.
    hsize_t nd = static_cast<hsize_t>(std::max(n, 0));
    Hdf5Id space(H5Screate_simple(1, &nd, nullptr));
    Hdf5Id type(H5Tcopy(H5T_C_S1));
    // HDF5 has no string type of size zero, so the width is raised to 1 for the type; the write
    // below asks for the real width and is then left out.
    H5Tset_size(type, static_cast<std::size_t>(std::max(width, 1)));
    H5Tset_strpad(type, H5T_STR_NULLTERM);
    Hdf5Id ds(H5Dcreate2(file, kDescriptions, type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (!ds.valid() ||
        (nd > 0 && width > 0 && descriptions && H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, descriptions) < 0))
      return fail(kKrsCreate, "RESULT_DESCRIPTIONS could not be written");
    writeIntAttribute(ds, "MERGETYP", 5);
    H5Fflush(file, H5F_SCOPE_GLOBAL);
  }
  if (fullNames.empty()) return true;
  Hdf5Id base(H5Tcopy(H5T_C_S1));
  // A sequence of one-character strings, which readResultDescriptionsFull recognises as its
  // sequence layout.
  Hdf5Id type(H5Tvlen_create(base));
  std::vector<hvl_t> recs(fullNames.size());
  for (std::size_t i = 0; i < fullNames.size(); ++i) {
    // The length counts the terminating zero.
    recs[i].len = fullNames[i].size() + 1;
    // hvl_t takes a pointer that is not const, but writing only reads through it. The records
    // point into fullNames, which must therefore stay unchanged until the write is done.
    recs[i].p = const_cast<char*>(fullNames[i].c_str());
  }
  hsize_t m = fullNames.size();
  Hdf5Id space(H5Screate_simple(1, &m, nullptr));
  Hdf5Id ds(H5Dcreate2(file, kDescriptionsFull, type, space, H5P_DEFAULT, H5P_DEFAULT,
                       H5P_DEFAULT));
  if (!ds.valid() || H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, recs.data()) < 0)
    return fail(kKrsCreate, "RESULT_DESCRIPTIONS_FULL could not be written");
  writeIntAttribute(ds, "MERGETYP", 5);
  return true;
}

// `values` has one float for each described quantity, stored or not; m_selection picks out the
// stored ones. A node outside the analysis group or an unknown set returns false without a
// recorded failure. After closeResultSets no set is known, so createResultSets has to come first.
bool ResultSetsLayout::writeNodeResult(const float* values, int node, int set, int analysed) {
  auto it = m_nodeRow.find(node);
  if (it == m_nodeRow.end() || set < 0 || static_cast<std::size_t>(set) >= m_sets.size())
    return false;
  const hsize_t row = static_cast<hsize_t>(it->second);
  if (m_stored > 0) {
    Hdf5Id space(H5Dget_space(m_sets[static_cast<std::size_t>(set)]));
    hsize_t start[2] = {row, 0};
    hsize_t count[2] = {1, m_stored};
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dwrite(m_sets[static_cast<std::size_t>(set)], H5T_NATIVE_FLOAT, m_selection, space,
                 H5P_DEFAULT, values) < 0)
      return fail(kKrsCreate, "a node row could not be written");
  }
  // The flag follows the values, so a row whose values could not be written is not marked as
  // analysed. It is set even when no quantity is stored.
  const bool ok = m_file.writeIntElement(static_cast<int>(row), kAnalysed, &analysed) == 1;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return ok;
}

bool ResultSetsLayout::copyNodeResult(int from, int to, int set) {
  // A position outside the analysis group has no row; looking it up must not invent row 0.
  auto src = m_nodeRow.find(from);
  auto dst = m_nodeRow.find(to);
  if (src == m_nodeRow.end() || dst == m_nodeRow.end() || set < 0 ||
      static_cast<std::size_t>(set) >= m_sets.size())
    return false;
  hid_t ds = m_sets[static_cast<std::size_t>(set)];
  if (m_stored > 0) {
    // This buffer holds the stored columns only, so a plain dataspace of one row serves for
    // memory; m_selection would expect a row of all quantities.
    std::vector<float> row(static_cast<std::size_t>(m_stored));
    hsize_t count[2] = {1, m_stored};
    Hdf5Id mem(H5Screate_simple(2, count, nullptr));
    Hdf5Id space(H5Dget_space(ds));
    hsize_t start[2] = {static_cast<hsize_t>(src->second), 0};
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dread(ds, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, row.data()) < 0)
      return false;
    // Source and target rows have the same shape, so only the row number of the selection changes.
    start[0] = static_cast<hsize_t>(dst->second);
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dwrite(ds, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, row.data()) < 0)
      return false;
  }
  int flag = 0;
  // The target's flag is written only after the source's has been read. ANALYSED has no set of its
  // own, so the copied flag applies to every set.
  bool ok = m_file.readIntElement(src->second, kAnalysed, flag) == 1 &&
            m_file.writeIntElement(dst->second, kAnalysed, &flag) == 1;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return ok;
}

// The row map stays, but with m_sets empty every later node write or copy returns false.
void ResultSetsLayout::closeResultSets() {
  m_sets.clear();
  m_selection.reset();
}

// This also ends the node writing: the sets are closed before the flush and have to be created
// again for further rows.
herr_t ResultSetsLayout::flush() {
  closeResultSets();
  return H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
}

// A file without /Results is an ordinary case, so HDF5's error output is silenced around the call
// and the negative status alone tells of it. Only links go: the analysis group lives on under
// /Structure/Groups through its other hard link.
herr_t ResultSetsLayout::deleteResults() {
  m_file.setErrorPrinting(false);
  const herr_t st = H5Ldelete(m_file.getFileId(), "/Results", H5P_DEFAULT);
  m_file.setErrorPrinting(true);
  return st;
}

bool ResultSetsLayout::writeResultTable(const int* flags, int n, const int* analysed, int rows,
                                        const float* values, int columns) {
  bool created = false;
  if (!layout::openOrCreateGroup(m_file, "/Results", created, m_st)) return false;
  Hdf5Id results(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  // Each helper returns how many values it wrote, so any other number is a failure; the chain
  // stops at the first one.
  const bool ok =
      m_file.createFloatMatrix(results, "Set000", values, columns, rows) == rows * columns &&
      m_file.createIntArray(results, "ANALYSED", analysed, rows) == rows &&
      m_file.createIntArray(results, "RESULT_SELECTIONS", flags, n) == n;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return ok || fail(kKrsCreate, "the result table could not be written");
}

// --- the results-file object's row and table operations ---------------------------------------

int ResultSetsLayout::openResultSet(int set) {
  // The set opened before is dropped even if the new one turns out unusable, so readResultRow
  // cannot go on delivering rows of the old one. The return value is the number of columns, 0 on
  // failure.
  m_rowSet.reset();
  m_rowSetRows = m_rowSetColumns = 0;
  std::vector<hsize_t> dims;
  if (!hasSet(set) || !layout::datasetExtents(m_file, setPath(set), H5T_FLOAT, 2, dims, m_st))
    return 0;
  m_rowSet.reset(H5Dopen2(m_file.getFileId(), setPath(set).c_str(), H5P_DEFAULT));
  m_rowSetRows = dims[0];
  m_rowSetColumns = dims[1];
  return static_cast<int>(dims[1]);
}

// Reads `count` whole rows, converted to double; the buffer must hold count times the column
// number returned by openResultSet. Returns 0 on success and -1 on failure.
int ResultSetsLayout::readResultRow(double* buffer, int row, int count) {
  if (!m_rowSet.valid()) {
    fail(kKrsMissing, "no result set is open for row reads");
    return -1;
  }
  // The sum is formed in hsize_t, where two ints cannot overflow it. In a set of 10 rows, row 8
  // with count 3 gives 11 and is refused.
  if (row < 0 || count < 0 || static_cast<hsize_t>(row) + static_cast<hsize_t>(count) > m_rowSetRows) {
    fail(kKrsReadFailed, "rows " + std::to_string(row) + "+" + std::to_string(count) +
                             " lie outside the open result set");
    return -1;
  }
  if (count == 0 || m_rowSetColumns == 0) return 0;
  hsize_t start[2] = {static_cast<hsize_t>(row), 0};
  hsize_t n[2] = {static_cast<hsize_t>(count), m_rowSetColumns};
  Hdf5Id space(H5Dget_space(m_rowSet));
  Hdf5Id mem(H5Screate_simple(2, n, nullptr));
  if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, n, nullptr) < 0 ||
      H5Dread(m_rowSet, H5T_NATIVE_DOUBLE, mem, space, H5P_DEFAULT, buffer) < 0) {
    fail(kKrsReadFailed, "rows of the open result set could not be read");
    return -1;
  }
  return 0;
}

int ResultSetsLayout::readDatasetRow(const std::string& path, int row, std::vector<float>& values) {
  std::vector<hsize_t> dims;
  if (!layout::datasetExtents(m_file, path, H5T_FLOAT, 2, dims, m_st)) return 0;
  std::vector<float> v(static_cast<std::size_t>(dims[1]));
  if (row < 0 || (!v.empty() && !layout::readBox(m_file, path, H5T_FLOAT, H5T_NATIVE_FLOAT,
                                                 {static_cast<hsize_t>(row), 0}, {1, dims[1]},
                                                 v.data(), m_st))) {
    // Keeps the more exact failure if one has been recorded; a negative row never reaches readBox
    // and gets its message here.
    if (!failed()) fail(kKrsReadFailed, "row " + std::to_string(row) + " lies outside " + path);
    return 0;
  }
  values = std::move(v);
  return static_cast<int>(values.size());
}

bool ResultSetsLayout::writeResultSetFromMatrix(const std::vector<float>& values,
                                                const std::vector<int>& analysed, int set) {
  std::vector<int> flags;
  std::vector<std::string> texts;
  const int n = readResultDescriptions(flags, texts);
  std::vector<hsize_t> dims;
  if (n == 0 || !layout::datasetExtents(m_file, setPath(set), H5T_FLOAT, 2, dims, m_st))
    return failed() || fail(kKrsMissing, "no descriptions for the result set");
  const hsize_t rows = dims[0];
  const auto stored = static_cast<hsize_t>(std::count(flags.begin(), flags.end(), 1));
  // `values` covers all quantities, the set only the stored ones. For flags 1, 2, 1 and 4 rows the
  // set must be 4 by 2, the matrix must have 12 values and there must be 4 analysed flags.
  if (dims[1] != stored || values.size() != rows * static_cast<hsize_t>(n) ||
      analysed.size() != rows)
    return fail(kKrsReadFailed, "the matrix does not match " + setPath(set));
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), setPath(set).c_str(), H5P_DEFAULT));
  if (rows > 0 && stored > 0) {
    // The memory side selects the stored quantities' columns; they fill the set's columns in
    // increasing order.
    hsize_t md[2] = {rows, static_cast<hsize_t>(n)};
    Hdf5Id mem(H5Screate_simple(2, md, nullptr));
    // A new dataspace starts with everything selected, so it is emptied first; joined to the full
    // selection, the single columns would change nothing.
    H5Sselect_none(mem);
    for (int j = 0; j < n; ++j) {
      if (flags[static_cast<std::size_t>(j)] != 1) continue;
      hsize_t start[2] = {0, static_cast<hsize_t>(j)};
      hsize_t count[2] = {rows, 1};
      H5Sselect_hyperslab(mem, H5S_SELECT_OR, start, nullptr, count, nullptr);
    }
    if (H5Dwrite(ds, H5T_NATIVE_FLOAT, mem, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
      return fail(kKrsCreate, setPath(set) + " could not be written");
  }
  std::vector<hsize_t> ad;
  if (!layout::datasetExtents(m_file, kAnalysed, H5T_INTEGER, 1, ad, m_st) || ad[0] != rows)
    return fail(kKrsReadFailed, "ANALYSED has not one flag per row of " + setPath(set));
  Hdf5Id a(H5Dopen2(m_file.getFileId(), kAnalysed, H5P_DEFAULT));
  if (rows > 0 && H5Dwrite(a, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, analysed.data()) < 0)
    return fail(kKrsCreate, "ANALYSED could not be written");
  return true;
}

// Overwrites the flags in place, so the dataset keeps its length and its MERGETYP and MERGEFIT
// attributes. A different number of flags is refused.
bool ResultSetsLayout::writeResultSelections(const std::vector<int>& flags) {
  std::vector<hsize_t> dims;
  if (!layout::datasetExtents(m_file, kSelections, H5T_INTEGER, 1, dims, m_st)) return false;
  if (dims[0] != flags.size())
    return fail(kKrsReadFailed, "RESULT_SELECTIONS does not have one flag per given flag");
  Hdf5Id ds(H5Dopen2(m_file.getFileId(), kSelections, H5P_DEFAULT));
  if (!flags.empty() && H5Dwrite(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, flags.data()) < 0)
    return fail(kKrsCreate, "RESULT_SELECTIONS could not be written");
  return true;
}

// Returns 1 after describing the node, -1 when it has nothing to show and 0 when the set is
// missing or a value cannot be read. Lines are appended to what the caller passed, and those added
// before a failed read remain.
int ResultSetsLayout::describeNodeResults(int node, float factor, int set,
                                          std::vector<std::string>& lines) {
  if (!hasSet(set)) return 0;
  std::vector<int> flags;
  std::vector<std::string> texts;
  const int n = readResultDescriptions(flags, texts);
  std::vector<int> byNode, positions;
  int rows = 0;
  const int nodeCount = readAnalysedFlagsByNode(byNode, positions, rows);
  if (n == 0 || node < 0 || node >= nodeCount) return -1;
  int row = -1;
  // Runs to the end on purpose: of a node listed twice the last row counts, which matches byNode,
  // where the later flag overwrites the earlier one.
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (positions[i] == node) row = static_cast<int>(i);
  const int flag = byNode[static_cast<std::size_t>(node)];
  if (flag == 0 || flag == 2) {
    lines.push_back(flag == 0 ? "Not Analysed" : "Not Analysed (filtered)");
    return -1;
  }
  if (flag != 1 || row < 0) return -1;
  int minType = 0;
  float maxVal = kHuge;
  readResultsIntAttribute("MINTYP", minType);
  readResultsFloatAttribute("MAXVAL", maxVal);
  float kept[11] = {};  // values of quantities 0, 1, 9 and 10 for the derived ones
  int column = 0;
  char buf[64];
  for (int q = 0; q < n; ++q) {
    const int f = flags[static_cast<std::size_t>(q)];
    std::string text = texts[static_cast<std::size_t>(q)];
    // For a text of blanks only the search yields npos; the minimum turns that into the text's
    // length, and the whole text is erased.
    text.erase(0, std::min(text.size(), text.find_first_not_of(" \t")));
    if (f == 1) {
      float v = 0;
      if (!layout::readBox(m_file, setPath(set), H5T_FLOAT, H5T_NATIVE_FLOAT,
                           {static_cast<hsize_t>(row), static_cast<hsize_t>(column)}, {1, 1}, &v,
                           m_st))
        return 0;
      ++column;
      if ((q == 0 || q == 5) && factor > kZero && std::fabs(v) > kZero) v = v / factor;
      if (q < 2) v = std::min(v, maxVal);
      // Every source has a lower number than the quantities derived from it, so a single pass in
      // order finds them filled. A source that is not stored counts as 0.
      if (q == 0 || q == 1 || q == 9 || q == 10) kept[q] = v;
      // Load-case numbers read as counts with decimals, every other value in three digits.
      const bool fixed = std::string("CritLoadComb").find(text) != std::string::npos;
      // `fixed` holds for a text that occurs within "CritLoadComb", so a shortened form of the
      // word matches too. The value 12 then prints as 12.000 instead of 12.
      snprintfC(buf, sizeof buf, fixed ? "%.3f" : "%.3g", static_cast<double>(v));
      lines.push_back(text + ": " + buf);
    } else if (f == 2) {
      const int src = isDerived(q) ? derivedSource(q, 0) : -1;
      // kept[10] is handed over for every derived quantity, though only 11 and 12 use it. A
      // quantity flagged 2 without a rule shows 0.
      const float v = src < 0 ? 0.0f : derivedValue(q, kept[src], kept[10], minType);
      snprintfC(buf, sizeof buf, "%.3g", static_cast<double>(v));
      lines.push_back(text + ": " + buf);
    }
  }
  return 1;
}

// --- analysis group -----------------------------------------------------------------------------

int ResultSetsLayout::nextGroupId() {
  // Finds the first gap in the ids. Zero-padded names come in number order, so member j should be
  // id j + 1: members 1, 2, 4 give 3, and members 1, 2, 3 give 4.
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kGroups)) return 1;
  Hdf5Id root(H5Gopen2(file, kGroups, H5P_DEFAULT));
  H5G_info_t info{};
  if (!root.valid() || H5Gget_info(root, &info) < 0) return 1;
  for (hsize_t j = 0; j < info.nlinks; ++j) {
    char name[258] = {};
    H5Lget_name_by_idx(root, ".", H5_INDEX_NAME, H5_ITER_INC, j, name, sizeof name, H5P_DEFAULT);
    if (std::strtoll(name, nullptr, 10) != static_cast<long long>(j + 1))
      return static_cast<int>(j + 1);
  }
  return static_cast<int>(info.nlinks + 1);
}

std::string ResultSetsLayout::makeUniqueGroupName(const std::string& name) {
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kGroups)) return name;
  Hdf5Id root(H5Gopen2(file, kGroups, H5P_DEFAULT));
  H5G_info_t info{};
  if (!root.valid() || H5Gget_info(root, &info) < 0) return name;
  std::vector<std::string> taken;
  for (hsize_t j = 0; j < info.nlinks; ++j) {
    char member[258] = {};
    H5Lget_name_by_idx(root, ".", H5_INDEX_NAME, H5_ITER_INC, j, member, sizeof member,
                       H5P_DEFAULT);
    Hdf5Id g(H5Gopen2(root, member, H5P_DEFAULT));
    std::string n;
    if (g.valid()) m_file.readStringAttribute(g, "NAME", n);
    taken.push_back(n);
  }
  std::string candidate = name;
  // With "A" and "A1" taken, "A" becomes "A2". The number is always added to the original name, so
  // suffixes do not pile up.
  for (int counter = 1;
       std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++counter)
    candidate = name + std::to_string(counter);
  return candidate;
}

// Returns the id of the new group, the negated id when the group was made but the file already had
// an analysis group, and 0 on failure. Ids start at 1, so the sign and the zero are unambiguous.
int ResultSetsLayout::createAnalysisGroup(const unsigned* nodes, int nodeCount,
                                          const unsigned* elements, int elementCount,
                                          const std::string& name) {
  hid_t file = m_file.getFileId();
  const int id = nextGroupId();
  const std::string unique = makeUniqueGroupName(name);
  for (const char* g : {"/Structure", "/Structure/Groups"})
    if (m_file.createGroup(file, g) != 0) {
      fail(kKrsCreate, std::string("the group ") + g + " could not be created");
      return 0;
    }
  const std::string path = groupPath(id);
  // A file keeps the analysis group it was first given (its result rows follow that group).
  const bool linkedBefore = m_file.pathExists(file, "/Results/analysisGroup");
  Hdf5Id group(H5Gcreate2(file, path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!group.valid()) {
    fail(kKrsCreate, "the node group " + path + " could not be created");
    return 0;
  }
  writeStringAttribute(group, "NAME", unique, 0);
  if (m_file.createUIntArray(group, "NODES", nodes, nodeCount) != nodeCount) {
    fail(kKrsCreate, "the NODES of " + path + " could not be written");
    return 0;
  }
  const bool withElements = elementCount > 0;
  if (withElements &&
      m_file.createUIntArray(group, "ELEMENTS", elements, elementCount) != elementCount) {
    fail(kKrsCreate, "the ELEMENTS of " + path + " could not be written");
    return 0;
  }
  group.reset();
  if (linkedBefore) {
    H5Fflush(file, H5F_SCOPE_GLOBAL);
    return -id;
  }
  Hdf5Id results(m_file.pathExists(file, kResults)
                     ? H5Gopen2(file, kResults, H5P_DEFAULT)
                     : H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  m_file.setErrorPrinting(false);
  H5Lcreate_hard(file, path.c_str(), results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  for (const char* member : {"NODES", "ELEMENTS"}) {
    // Without elements the new group has no such dataset, so there is nothing to link.
    if (std::strcmp(member, "ELEMENTS") == 0 && !withElements) continue;
    Hdf5Id ds(H5Dopen2(results, (std::string("analysisGroup/") + member).c_str(), H5P_DEFAULT));
    // After this "/Results/NODES", which readResultNodeLabels reads, is the same dataset as the
    // group's own list.
    if (ds.valid()) H5Olink(ds, results, member, H5P_DEFAULT, H5P_DEFAULT);
  }
  m_file.setErrorPrinting(true);
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  return id;
}

// A structure without labels yields -1 as its count, and the positions are then not bounded from
// above. `out` is replaced only after both checks have passed.
int ResultSetsLayout::readPositions(const char* path, const char* labels, const char* what,
                                    std::vector<int>& out) {
  std::vector<int> read;
  if (!readInts(m_file, path, read)) {
    fail(kKrsReadFailed, std::string("the analysis group's ") + what + " is not a list of ints");
    return 0;
  }
  if (!positionsInRange(read, labelCount(m_file, labels))) {
    fail(kKrsReadFailed, std::string("the analysis group's ") + what + " has a position beyond the structure");
    return 0;
  }
  out = std::move(read);
  return static_cast<int>(out.size());
}

int ResultSetsLayout::readAnalysisGroupNodes(std::vector<int>& nodes) {
  nodes.clear();
  if (!m_file.pathExists(kAnalysisNodes)) {
    fail(kKrsMissing, "the results have no analysis group nodes");
    return 0;
  }
  return readPositions(kAnalysisNodes, kNodeLabels, "NODES", nodes);
}

int ResultSetsLayout::readAnalysisGroupElements(std::vector<int>& elements) {
  // An analysis group without elements is ordinary and gives 0 without a failure, whereas missing
  // nodes are recorded as one.
  if (!m_file.pathExists(kAnalysisElements)) return 0;
  return readPositions(kAnalysisElements, kElementLabels, "ELEMENTS", elements);
}

int ResultSetsLayout::readNodeLabels(std::vector<int>& labels) {
  return readListIfThere(kNodeLabels, labels);
}

namespace {

// labels[i] = all[positions[i]]; false when a position lies outside `all`.
bool labelsAt(const std::vector<int>& positions, const std::vector<int>& all,
              std::vector<int>& labels) {
  // `labels` must already have room for every position. The range check comes before the loop, so
  // a failure leaves it unchanged.
  if (!positionsInRange(positions, static_cast<int>(all.size()))) return false;
  for (std::size_t i = 0; i < positions.size(); ++i)
    labels[i] = all[static_cast<std::size_t>(positions[i])];
  return true;
}

}  // namespace

int ResultSetsLayout::readResultNodeLabels(std::vector<int>& labels, int minimumSize) {
  std::vector<int> positions, all;
  if (!readInts(m_file, "/Results/NODES", positions) || !readInts(m_file, kNodeLabels, all)) {
    fail(kKrsMissing, "/Results/NODES or the node labels are missing");
    return 0;
  }
  // Padded with zeros up to minimumSize: three result nodes and a minimum of 5 give five labels,
  // the last two 0, and a return value of 5.
  std::vector<int> out(std::max(positions.size(), static_cast<std::size_t>(std::max(minimumSize, 0))), 0);
  if (!labelsAt(positions, all, out)) {
    fail(kKrsReadFailed, "/Results/NODES names a node beyond the structure");
    return 0;
  }
  labels = std::move(out);
  return static_cast<int>(labels.size());
}

int ResultSetsLayout::readResultElementLabels(std::vector<int>& labels) {
  std::vector<int> positions, all;
  if (!readInts(m_file, "/Results/ELEMENTS", positions) || !readInts(m_file, kElementLabels, all)) {
    fail(kKrsMissing, "/Results/ELEMENTS or the element labels are missing");
    return 0;
  }
  std::vector<int> out(positions.size(), 0);
  if (!labelsAt(positions, all, out)) {
    fail(kKrsReadFailed, "/Results/ELEMENTS names an element beyond the structure");
    return 0;
  }
  labels = std::move(out);
  return static_cast<int>(labels.size());
}

// --- element results ----------------------------------------------------------------------------

herr_t ResultSetsLayout::writeElementResultTable(const int* flags, int quantities,
                                                 const int* analysed, int rows,
                                                 const float* values, int columns) {
  // The table is added to existing results and never creates /Results itself. On success the
  // flush's status is returned, otherwise -1.
  if (!hasResults()) {
    fail(kKrsMissing, "element results need /Results/");
    return -1;
  }
  Hdf5Id results(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  const bool ok =
      m_file.createFloatMatrix(results, "ELEMENTRESULTS", values, columns, rows) == rows * columns &&
      m_file.createIntArray(results, "ELEMENTS_ANALYSED", analysed, rows) == rows &&
      m_file.createIntArray(results, "ELEMENT_RESULT_SELECTIONS", flags, quantities) == quantities;
  const herr_t st = H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  if (!ok) {
    // A flushed file is no success when the table is not in it.
    fail(kKrsCreate, "the element result table could not be written");
    return -1;
  }
  return st;
}

// Reads the first column of the given row only; `value` changes only when 1 is returned.
int ResultSetsLayout::readElementResultValue(int row, float& value) {
  std::vector<hsize_t> dims;
  if (row < 0 || !layout::datasetExtents(m_file, kElementResults, H5T_FLOAT, 2, dims, m_st))
    return 0;
  float v = 0;
  if (!layout::readBox(m_file, kElementResults, H5T_FLOAT, H5T_NATIVE_FLOAT,
                       {static_cast<hsize_t>(row), 0}, {1, 1}, &v, m_st))
    return 0;
  value = v;
  return 1;
}

int ResultSetsLayout::readElementResultFirstColumn(std::vector<float>& values) {
  std::vector<hsize_t> dims;
  if (!layout::datasetExtents(m_file, kElementResults, H5T_FLOAT, 2, dims, m_st)) return 0;
  std::vector<float> v(static_cast<std::size_t>(dims[0]));
  // A box one column wide needs a column, so a table of width 0 is sorted out before the read. A
  // table without rows is no failure and gives 0.
  if (dims[1] == 0 ||
      (!v.empty() && !layout::readBox(m_file, kElementResults, H5T_FLOAT, H5T_NATIVE_FLOAT, {0, 0},
                                      {dims[0], 1}, v.data(), m_st))) {
    if (!failed()) fail(kKrsReadFailed, "ELEMENTRESULTS has no columns");
    return 0;
  }
  values = std::move(v);
  return static_cast<int>(values.size());
}

int ResultSetsLayout::readElementResultSelections(std::vector<int>& flags) {
  return readListIfThere(kElementSelections, flags);
}

bool ResultSetsLayout::readElementAnalysedFlags(std::vector<int>& flags) {
  return readRowFlags(kElementResults, kElementAnalysed, flags);
}

int ResultSetsLayout::readElementResultColumn(int q, float factor, std::vector<float>& values,
                                              bool byPosition) {
  // Follows the node results, but takes the flags from the elements' own selections and needs no
  // descriptions. The result counts table rows, or with byPosition the elements of the structure.
  values.clear();
  if (!m_file.pathExists(kElementResults)) return 0;
  Quantities t;
  t.path = kElementResults;
  t.clipSpot = false;
  readResultsIntAttribute("MINTYP", t.minType);
  readResultsFloatAttribute("MAXVAL", t.maxVal);
  if (readElementResultSelections(t.flags) == 0) return 0;
  const int rows = readQuantity(t, q, factor, values);
  if (!byPosition || rows == 0) return rows;
  const int elementCount = labelCount(m_file, kElementLabels);
  std::vector<int> positions;
  // Row r belongs to entry r of the analysis group's ELEMENTS. Spreading needs equal counts and
  // positions inside the structure, as each position becomes an index below.
  if (elementCount < 0 || !readInts(m_file, kAnalysisElements, positions) ||
      positions.size() != values.size() || !positionsInRange(positions, elementCount)) {
    values.clear();
    fail(kKrsReadFailed, "the element results are not one row per element of the analysis group");
    return 0;
  }
  // Elements outside the analysis group stay 0. Positions 3, 0 with values 5, 6 in a structure of
  // 4 elements give 6, 0, 0, 5.
  std::vector<float> spread(static_cast<std::size_t>(elementCount), 0.0f);
  for (std::size_t i = 0; i < positions.size(); ++i)
    spread[static_cast<std::size_t>(positions[i])] = values[i];
  values = std::move(spread);
  return elementCount;
}

int ResultSetsLayout::readElementResultMatrix(std::vector<float>& out, float factor,
                                              const std::vector<int>& quantities) {
  out.clear();
  const long long rows = firstExtent(m_file, kElementResults);
  const std::size_t c = quantities.size();
  if (rows <= 0 || c == 0) return 0;
  out.assign(static_cast<std::size_t>(rows) * c, 0.0f);
  std::vector<float> column;
  for (std::size_t e = 0; e < c; ++e) {
    if (quantities[e] < 0) continue;
    // Read in table order, not by position, because row i of the matrix is row i of the table. A
    // quantity that delivers nothing leaves zeros, and the row count returned at the end does not
    // depend on it.
    readElementResultColumn(quantities[e], factor, column, false);
    const std::size_t n = std::min(column.size(), static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < n; ++i) out[i * c + e] = column[i];
  }
  return static_cast<int>(rows);
}

// --- attributes ---------------------------------------------------------------------------------

bool ResultSetsLayout::replaceAttribute(const char* name, int kind, const void* value, int width) {
  // `kind` tells what `value` points to: 0 an int, 1 a float, 2 a double, anything else a
  // std::string. The two must agree, because the pointer is cast without a check. `width` counts
  // for strings only.
  if (!hasResults()) return fail(kKrsMissing, "/Results/ is missing");
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  m_file.setErrorPrinting(false);
  // Type and shape of an HDF5 attribute are fixed when it is made, so the old one is removed to
  // let a text of another length or a value of another type take its name.
  deleteAttributeIfExists(g, name);
  m_file.setErrorPrinting(true);
  AttrWrite w = AttrWrite::kFailed;
  switch (kind) {
    case 0: w = writeIntAttribute(g, name, *static_cast<const int*>(value)); break;
    case 1: w = writeFloatAttribute(g, name, *static_cast<const float*>(value)); break;
    case 2: w = writeDoubleAttribute(g, name, *static_cast<const double*>(value)); break;
    default:
      w = writeStringAttribute(g, name, *static_cast<const std::string*>(value), width);
      break;
  }
  g.reset();
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return w == AttrWrite::kWritten ||
         fail(kKrsCreate, std::string("the attribute ") + name + " could not be written");
}

bool ResultSetsLayout::writeResultsIntAttribute(const char* name, int value) {
  return replaceAttribute(name, 0, &value, 0);
}
bool ResultSetsLayout::writeResultsFloatAttribute(const char* name, float value) {
  return replaceAttribute(name, 1, &value, 0);
}
bool ResultSetsLayout::writeResultsDoubleAttribute(const char* name, double value) {
  return replaceAttribute(name, 2, &value, 0);
}
bool ResultSetsLayout::writeResultsStringAttribute(const char* name, const std::string& value,
                                                   int width) {
  return replaceAttribute(name, 3, &value, width);
}

// Opens /Results for a single call of `read`, which gets the group's id and returns whether it
// found its attribute. The id is closed on return and must not be kept. Nothing is recorded as a
// failure, so callers can ask for an optional attribute with its default already in place.
template <typename Read>
bool ResultSetsLayout::readResultsAttribute(Read read) const {
  // Only an existing "/Results" is opened; a missing attribute leaves the output unchanged.
  if (!hasResults()) return false;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  return g.valid() && read(g.get());
}

bool ResultSetsLayout::readResultsIntAttribute(const char* name, int& out) const {
  return readResultsAttribute([&](hid_t g) { return readIntAttribute(g, name, out); });
}

bool ResultSetsLayout::readResultsFloatAttribute(const char* name, float& out) const {
  return readResultsAttribute([&](hid_t g) { return readFloatAttribute(g, name, out); });
}

bool ResultSetsLayout::readResultsStringAttribute(const char* name, std::string& out) const {
  return readResultsAttribute([&](hid_t g) { return m_file.readStringAttribute(g, name, out); });
}

bool ResultSetsLayout::writeResultAttributes(const ResultAttributes& a, bool all) {
  bool ok = writeResultsIntAttribute("ISVALIDRESULT", 1);
  // The write stands before `&& ok`, so every attribute is attempted even after one has failed,
  // while a single failure still makes the result false.
  ok = writeResultsIntAttribute("MAXMOD", a.maxMod) && ok;
  ok = writeResultsIntAttribute("MINTYP", a.minType) && ok;
  ok = writeResultsIntAttribute("ISPWON", a.isPwOn) && ok;
  if (all) ok = writeResultsIntAttribute("WELD_ON", a.weldOn) && ok;
  ok = writeResultsStringAttribute("STRUCTFILE", a.structFile, a.structFileWidth) && ok;
  ok = writeResultsFloatAttribute("DSTTST", a.dstTst) && ok;
  // Without `all` these attributes are not touched, so values written earlier stay in the file.
  if (all) {
    ok = writeResultsIntAttribute("STATISTIC_INFL", a.statisticInfl) && ok;
    ok = writeResultsDoubleAttribute("SURVIVAL_PROB_ANALYSIS", a.survivalProbAnalysis) && ok;
    ok = writeResultsIntAttribute("SPOTDBPROTECTED", a.spotDbProtected) && ok;
    ok = writeResultsIntAttribute("WELDDBPROTECTED", a.weldDbProtected) && ok;
  }
  return ok;
}

// --- copies -------------------------------------------------------------------------------------

namespace {

// The target's attribute of that name when it has the source's type and shape; one of another
// type or shape is removed (writing the source's values into it would fail, or read past them)
// and the attribute made anew.
hid_t copyTarget(hid_t to, const char* name, hid_t type, hid_t space) {
  if (H5Aexists(to, name) > 0) {
    Hdf5Id old(H5Aopen(to, name, H5P_DEFAULT));
    Hdf5Id oldType(old.valid() ? H5Aget_type(old) : -1);
    Hdf5Id oldSpace(old.valid() ? H5Aget_space(old) : -1);
    // Both comparisons must answer with a clear yes; an error code is negative and counts as a
    // difference. On a match the open id is released to the caller, who has to close it.
    if (oldType.valid() && oldSpace.valid() && H5Tequal(oldType, type) > 0 &&
        H5Sextent_equal(oldSpace, space) > 0)
      return old.release();
    old.reset();
    if (H5Adelete(to, name) < 0) return -1;
  }
  return H5Acreate2(to, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
}

}  // namespace

// Goes on after a failed attribute and copies the rest, but then returns -1. Otherwise the result
// is the number of attributes of the source, skipped object references included.
int copyAttributes(hid_t from, hid_t to) {
  H5O_info_t info{};
  if (H5Oget_info(from, &info) < 0) return -1;
  bool failed = false;
  for (hsize_t i = 0; i < info.num_attrs; ++i) {
    // Creation order may not be available on the source object, so name order is the fallback for
    // the same index.
    Hdf5Id a(H5Aopen_by_idx(from, ".", H5_INDEX_CRT_ORDER, H5_ITER_INC, i, H5P_DEFAULT,
                            H5P_DEFAULT));
    if (!a.valid())
      a.reset(H5Aopen_by_idx(from, ".", H5_INDEX_NAME, H5_ITER_INC, i, H5P_DEFAULT, H5P_DEFAULT));
    if (!a.valid()) {
      failed = true;
      continue;
    }
    char name[256] = {};
    H5Aget_name(a, sizeof name, name);
    Hdf5Id type(H5Aget_type(a));
    Hdf5Id space(H5Aget_space(a));
    // An object reference points to a place inside its own file and would mean nothing in the
    // other one, so it is left out without counting as a failure.
    if (H5Tequal(type, H5T_STD_REF_OBJ) > 0) continue;
    // A bitfield is read in its stored type, so its bits pass through as they are; everything else
    // goes through the matching type of this machine.
    Hdf5Id mem(H5Tget_class(type) == H5T_BITFIELD ? H5Tcopy(type)
                                                   : H5Tget_native_type(type, H5T_DIR_DEFAULT));
    hssize_t count = H5Sget_simple_extent_npoints(space);
    if (count < 0 || !mem.valid()) {
      failed = true;
      continue;
    }
    // The additional byte keeps the buffer from being empty, so data() is a usable address even
    // for an attribute without elements.
    std::vector<unsigned char> buf(static_cast<std::size_t>(count) * H5Tget_size(mem) + 1);
    if (H5Aread(a, mem, buf.data()) < 0) {
      failed = true;
      continue;
    }
    Hdf5Id t(copyTarget(to, name, type, space));
    if (!t.valid() || H5Awrite(t, mem, buf.data()) < 0) failed = true;
    // Variable-length values (the texts h5py writes by default) were read into memory the
    // library allocated; it is given back once they are written.
    if (H5Tdetect_class(mem, H5T_VLEN) > 0 || H5Tis_variable_str(mem) > 0) {
#if H5_VERSION_GE(1, 12, 0)
      H5Treclaim(mem, space, H5P_DEFAULT, buf.data());
#else
      H5Dvlen_reclaim(mem, space, H5P_DEFAULT, buf.data());
#endif
    }
  }
  return failed ? -1 : static_cast<int>(info.num_attrs);
}

// Copies the whole /Structure tree and the attributes of the root group. The target must not have
// a /Structure yet, since H5Ocopy does not overwrite an existing link.
bool ResultSetsLayout::copyStructureFrom(Hdf5File& other) {
  hid_t file = m_file.getFileId();
  if (other.getFileId() < 0) return fail(kKrsMissing, "the results file " + other.path() + " does not open");
  if (H5Ocopy(other.getFileId(), "/Structure", file, "/Structure", H5P_DEFAULT, H5P_DEFAULT) < 0)
    return fail(kKrsCreate, "the structure of " + other.path() + " could not be copied");
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  bool ok = copyGroupAttributesFrom(other, "/");
  // Only a /Results made here receives the source's attributes, and no result tables come with
  // them. A target that already has the group keeps it as it is.
  if (other.pathExists("/Results") && !m_file.pathExists("/Results")) {
    Hdf5Id from(H5Gopen2(other.getFileId(), "/Results", H5P_DEFAULT));
    Hdf5Id to(H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (from.valid() && to.valid() && copyAttributes(from, to) < 0)
      ok = fail(kKrsCreate, "an attribute of /Results could not be copied");
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  return ok;
}

// Needs the group in both files. Attributes of the same name are overwritten, while others that
// only the target has remain.
bool ResultSetsLayout::copyGroupAttributesFrom(Hdf5File& other, const char* group) {
  if (!other.pathExists(group) || !m_file.pathExists(group))
    return fail(kKrsMissing, std::string("the group ") + group + " is missing on one side");
  Hdf5Id from(H5Gopen2(other.getFileId(), group, H5P_DEFAULT));
  Hdf5Id to(H5Gopen2(m_file.getFileId(), group, H5P_DEFAULT));
  if (!from.valid() || !to.valid()) return fail(kKrsMissing, std::string(group) + " does not open");
  const bool copied = copyAttributes(from, to) >= 0;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  if (!copied) return fail(kKrsCreate, std::string("an attribute of ") + group + " could not be copied");
  return true;
}

}  // namespace kv::krs
