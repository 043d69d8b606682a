/*
 * Keeps a list of count-result file names and a list of curve pairs (channel and file number), and
 * turns them into drawable curves with damage figures and axis ranges. The entry points that open,
 * add or step change those lists or the display bits and then call LoadCountFile, which opens what
 * is not yet open and rebuilds m_curveInfos from nothing. Axis getters read m_curveInfos, while
 * the panel and legend texts go back to the open files through selectCurve. File numbers in the
 * pairs count from 1, so a name must be in the list before a curve refers to it. Two free
 * functions at the end gather the files, records and headers from a result document.
 */
#include "core/plots/OneDimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/counting/OneDimTexts.h"
#include "core/dataio/CountMatrix.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjectFile.h"
#include "core/project/RainSDoc.h"
#include "core/general/ColourTable.h"
#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kOpenForReading = 0x8040;  // binary, shared

// The six values assigned here replace whatever the profile holds for them; other parameters keep
// the profile's value, or the built-in one when profile is null.
CMainDamageParams PlotDamageDefaults(kv::Profile* profile) {
  CMainDamageParams p = profile ? CMainDamageParams(*profile) : CMainDamageParams();
  p.TanaTen = 0.0;
  p.TanaComp = 0.0;
  p.LC = 10000000.0;
  p.ELim = 1000.0;
  p.k = 5.0;
  p.MeanStress = 0;
  return p;
}

// Accepts both separators because stored paths may use either: "C:\data\a.x" and "data/a.x" both
// give "a.x". A path ending in a separator gives an empty name.
std::string BaseName(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// An empty name matches nothing, not even another empty name, so a plot without a source path
// blocks no save. The error_code forms keep file system errors from being thrown out of the
// comparison.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const std::filesystem::path pa = CFilename(a).ToPath(), pb = CFilename(b).ToPath();
  // When both files exist the file system decides, so links and different spellings of one file
  // still match. Otherwise there is nothing to compare on disk, and the normalised paths have to
  // agree.
  if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec))
    return std::filesystem::equivalent(pa, pb, ec);
  return std::filesystem::weakly_canonical(pa, ec) == std::filesystem::weakly_canonical(pb, ec);
}

// The archive form of the stored record: little-endian numbers, counted strings.
class RecordWriter {
 public:
  void byte(std::uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) { raw(&v, 2); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void u32(std::uint32_t v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  // The length prefix grows with the text: one byte below 255, else the marker 0xFF and two bytes,
  // else both markers and four bytes. A text of 300 characters starts with FF 2C 01. The strict
  // comparisons matter, because a length of exactly 255 written as one byte would read as the
  // marker.
  void text(const std::string& s) {
    if (s.size() < 0xFF) {
      byte(static_cast<std::uint8_t>(s.size()));
    } else if (s.size() < 0xFFFF) {
      byte(0xFF);
      u16(static_cast<std::uint16_t>(s.size()));
    } else {
      byte(0xFF);
      u16(0xFFFF);
      u32(static_cast<std::uint32_t>(s.size()));
    }
    m_bytes.append(s);
  }
  // List lengths use a two-byte prefix with 0xFFFF as the marker for a four-byte count, unlike
  // text lengths, which start with one byte.
  void count(std::size_t n) {
    if (n < 0xFFFF) {
      u16(static_cast<std::uint16_t>(n));
    } else {
      u16(0xFFFF);
      u32(static_cast<std::uint32_t>(n));
    }
  }
  const std::string& bytes() const { return m_bytes; }

 private:
  // Copies the value's bytes in memory order without padding, so n has to be the exact stored
  // width.
  void raw(const void* p, std::size_t n) {
    // The record is little-endian on every machine the program runs on.
    m_bytes.append(static_cast<const char*>(p), n);
  }
  std::string m_bytes;
};

}  // namespace

C1DimPlot::C1DimPlot(kv::Profile* profile)
    : CMyPlotDoc("C1DimPlot", profile), m_damageParams(PlotDamageDefaults(profile)) {}

C1DimPlot::~C1DimPlot() = default;

// ---- axis ranges ------------------------------------------------------------------------------

double C1DimPlot::GetMaxX(int) {
  // Without this the start value of -1e300 would be returned as an axis limit.
  if (m_curveInfos.empty()) return 0.0;
  // Compares the whole display word, so the percent axis applies when cumulative damage is the
  // sole bit set. With any further kind the curves' own ranges are used.
  if (m_display == kShowCumulativeDamage) {
    double d = 0.0;
    for (const OneDimCurve& c : m_curveInfos) d = std::max(d, c.damage);
    // The largest damage sets the axis: with a reference of 0.2 and a largest damage of 0.5 it
    // ends at 250 percent. A zero reference gives 100 instead of a division by zero.
    const double percent = m_refDamage != 0.0 ? d / m_refDamage * 100.0 : 100.0;
    return m_logX ? NextDecade(percent) : percent;
  }
  double v = -1e300;
  for (const OneDimCurve& c : m_curveInfos) v = std::max(v, m_logX ? c.valueAxisLogMax : c.valueAxisMax);
  return v;
}

double C1DimPlot::GetMinX(int) {
  if (m_curveInfos.empty()) return 0.0;
  // A logarithmic axis cannot start at zero, so it begins at 0.1 percent.
  if (m_display == kShowCumulativeDamage) return m_logX ? 0.1 : 0.0;
  double v = 1e300;
  for (const OneDimCurve& c : m_curveInfos) v = std::min(v, m_logX ? c.valueAxisLogMin : c.valueAxisMin);
  return v;
}

double C1DimPlot::GetMaxY(int) {
  if (m_curveInfos.empty()) return 0.0;
  double v = -1e300;
  for (const OneDimCurve& c : m_curveInfos) v = std::max(v, m_logY ? c.argAxisLogMax : c.argAxisMax);
  return v;
}

double C1DimPlot::GetMinY(int) {
  if (m_curveInfos.empty()) return 0.0;
  double v = 1e300;
  for (const OneDimCurve& c : m_curveInfos) v = std::min(v, m_logY ? c.argAxisLogMin : c.argAxisMin);
  return v;
}

// ---- files ------------------------------------------------------------------------------------

void C1DimPlot::OpenCountFiles() {
  // Starts behind the files already open, which makes repeated calls cheap but also means that a
  // changed name at an earlier position is not noticed. Whoever replaces names must call
  // CloseCountFiles first.
  for (std::size_t i = static_cast<std::size_t>(GetOpenFileCount()); i < m_fileNames.size(); ++i) {
    std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(m_fileNames[i]), 0));
    if (!f || !f->Open(kOpenForReading, true)) continue;
    if (!f->ReadHeader(1) || !IsPlottableCountingResult(*f)) continue;
    AddOpenFile(std::move(f));
  }
  m_fileCount = static_cast<int>(m_fileNames.size());
}

void C1DimPlot::CloseCountFiles() { CloseOpenFiles(); }

// Returns null for a file number outside 1 to the open file count, and then leaves *channel
// untouched. Callers therefore start their channel at 0 and test the pointer before using either.
CInputfile* C1DimPlot::selectCurve(int i, int* channel) {
  const int number = GetCurveFileNumber(i);
  if (number < 1 || number > GetOpenFileCount()) return nullptr;
  const int c = SelectCurveChannel(i);
  if (channel) *channel = c;
  return GetCurveFile(i);
}

// Works in passes: open files, refuse old layouts, collect class count and type, derive the
// curves, then append the extra curves and lay the user scales over the result. Later passes rely
// on members set by earlier ones, so the order matters.
void C1DimPlot::LoadCountFile() {
  m_classCount = 0;
  m_curveInfos.clear();
  m_fileCount = static_cast<int>(m_fileNames.size());
  OpenCountFiles();
  ++m_loadCount;
  const int curves = GetCurveCount();
  // Time-at-level results of the old layout carry no matrices the plot can read.
  for (int i = 0; i < curves; ++i) {
    CInputfile* f = selectCurve(i);
    if (!f) continue;
    const int type = f->GetMatrixType();
    // One such curve abandons the whole load. The check runs before anything is derived, so
    // m_curveInfos stays empty and the axis getters return 0.
    if ((type == 501 || type == 502) && f->Header().fileTypeText != "TIME AT LEVEL VERSION 2.5") {
      CloseCountFiles();
      return;
    }
  }
  for (int i = 0; i < curves; ++i) {
    CInputfile* f = selectCurve(i);
    if (!f) continue;
    m_classCount = std::max(m_classCount, f->GetClassCount());
    m_resultType = f->GetMatrixType();
    // Type 503 forces its own display. This has to happen before the settings below copy
    // m_display.
    if (m_resultType == 503) m_display = kShowRevolutions;
  }
  OneDimSettings s;
  s.display = m_display;
  s.cumulative = m_cumulative;
  s.cumulativeSplit = m_cumulativeSplit;
  s.minerMode = m_minerMode;
  s.params = m_damageParams;
  std::size_t k = 0;
  // Writes the table colour into the slot on each load, growing the list when needed, so a curve
  // at the same position gets the same colour after a reload.
  auto colourFor = [this](std::size_t entry, int tableEntry) {
    if (m_colours.size() <= entry) m_colours.resize(entry + 1, GetColourTableEntry(tableEntry));
    m_colours[entry] = GetColourTableEntry(tableEntry);
    return m_colours[entry];
  };
  for (int i = 0; i < curves; ++i) {
    int channel = 0;
    CInputfile* f = selectCurve(i, &channel);
    if (!f) continue;
    m_currentFile = f;
    ShownCountMatrix m;
    if (!ReadShownCountMatrix(*f, channel, m_sliceIndex, m_cube, m)) continue;
    // The slice reported by the read is kept, so that the following curves and the legend refer to
    // the same one.
    if (m.type == 503) m_sliceIndex = m.slice;
    // Each display bit that is set yields a curve of its own. Two channels with two kinds give
    // four entries: both kinds of the first channel, then both of the second. An index into
    // m_curveInfos is therefore not an index into m_curves; c.curve holds the latter.
    for (std::uint32_t kind : kOneDimKindOrder) {
      if (!(m_display & kind)) continue;
      OneDimCurve c = DeriveOneDimCurve(kind, s, m, *f, channel, m_xColumn, m_yColumn);
      c.curve = i;
      c.colour = colourFor(k, static_cast<int>(k));
      // These members are overwritten for each curve and end up describing the last one derived,
      // which is what the block program below is built from.
      m_curveDamage = c.damage;
      m_damagePos = c.damagePos;
      m_damageNeg = c.damageNeg;
      m_curveDamageClasses = c.classDamage;
      // The reference comes from the first curve pair. If that pair is shown in several kinds, the
      // last of them sets it.
      if (i == 0) m_refDamage = c.damage;
      m_curveInfos.push_back(std::move(c));
      ++k;
    }
  }
  // Cumulative damage is drawn in percent of the first curve's damage, so that curves compare.
  for (OneDimCurve& c : m_curveInfos)
    if (c.kind == kShowCumulativeDamage && m_refDamage > 0.0)
      for (double& v : c.values) v *= c.damage / m_refDamage;
  // Appended after the scaling and the damage bookkeeping, so the S-N curve affects neither the
  // reference damage nor the class damage used below.
  if (m_display & kShowSnCurve) {
    OneDimCurve c = SnCurveInfo(m_damageParams);
    c.colour = colourFor(m_curveInfos.size(), 0);
    m_curveInfos.push_back(std::move(c));
  }
  // Needs the class damage and file left by the loop above; if no curve gave class damage, no
  // block curve is added.
  if ((m_display & kShowBlockProgram) && m_currentFile && !m_curveDamageClasses.empty()) {
    m_blockLevels = 5;
    // The arrays have 100 fixed places and outlive a load, so old levels are cleared before the
    // new ones are written. The first m_blockLevels entries go into the curve.
    m_blockCycles.fill(0.0);
    m_blockRanges.fill(0.0);
    m_blockProgram = BuildBlockProgram(std::max(1, m_yColumn), m_minerMode, m_curveDamageClasses.data(),
                                       m_currentFile, m_damageParams, m_blockLevels,
                                       m_blockCycles.data(), m_blockRanges.data()) != 0;
    OneDimCurve c = BlockProgramInfo(std::vector<double>(m_blockCycles.begin(), m_blockCycles.begin() + m_blockLevels),
                                     std::vector<double>(m_blockRanges.begin(), m_blockRanges.begin() + m_blockLevels));
    c.colour = colourFor(m_curveInfos.size(), static_cast<int>(m_curveInfos.size()));
    m_curveInfos.push_back(std::move(c));
  }
  // Comes last because each load derives fresh ranges that would otherwise replace the user's.
  applyUserScales();
}

// Scale record i belongs to curve info i, and surplus entries on either side are ignored. The two
// axes are handled separately: a flag of 0 puts the user's linear and logarithmic limits in place,
// any other value keeps the derived ones.
void C1DimPlot::applyUserScales() {
  for (std::size_t i = 0; i < m_curveInfos.size() && i < m_scaleInfos.size(); ++i) {
    const CScaleInfo* s = m_scaleInfos[i].get();
    if (!s) continue;
    OneDimCurve& c = m_curveInfos[i];
    if (s->xAuto == 0) {
      c.valueAxisMax = s->xMax;
      c.valueAxisMin = s->xMin;
      c.valueAxisLogMax = s->xLogMax;
      c.valueAxisLogMin = s->xLogMin;
    }
    if (s->yAuto == 0) {
      c.argAxisMax = s->yMax;
      c.argAxisMin = s->yMin;
      c.argAxisLogMax = s->yLogMax;
      c.argAxisLogMin = s->yLogMin;
    }
  }
}

// A temporary reader checks the file before any member changes, so a false return leaves the plot
// as it was. The reader is closed before LoadCountFile opens the file again.
bool C1DimPlot::OpenCountingResult(const std::string& path) {
  CRPCFile f{CFilename(path)};
  if (!f.Open(kOpenForReading, true) || !f.ReadHeader(0) || !IsPlottableCountingResult(f)) return false;
  m_classCount = f.GetClassCount();
  const int type = f.GetMatrixType();
  f.Close();
  m_header1 = "1-dim Plot";
  m_sourcePath = path;
  m_fileNames.push_back(path);
  // Channel 1 of file number 1, which means the call expects a plot that holds no files yet.
  AddFileChannel(1, 1);
  m_drawMode = kStyleBars;
  // Each kind of result opens with its own spectrum (a dwell vector has no range counts).
  m_display = DisplayForMatrixType(type);
  LoadCountFile();
  return true;
}

int C1DimPlot::OpenRainflowFile(const std::string& path, kv::UserReport& report) {
  if (path.empty()) return 0;
  int firstByte = -1;
  {
    std::ifstream probe(CFilename(path).ToPath(), std::ios::binary);
    if (!probe) return 0;
    firstByte = probe.get();
  }
  // A counting-result project: its files become a file group of the plot, stepped through with
  // the next and previous file commands.
  if (firstByte == 0xC0 || firstByte == PROJECT_VERSION_RESULTS) return openResultList(path, report);
  int fileChannels = 0;
  // Any answer but 1 ends the call with that code before the lists or the profile are touched.
  if (const int fits = checkAddedResult(path, report, &fileChannels); fits != 1) return fits;
  m_fileNames.push_back(path);
  m_fileCount = static_cast<int>(m_fileNames.size());
  const CFilename name(path);
  Profile().writeString("Last_used", "Count_Extension", "*." + std::string(name.GetExtension(false)));
  Profile().writeString("Last_used", "Rainflow_File", path);
  // Relies on m_fileCount already including the new file, since that number is used for the added
  // pairs.
  addChannelsOfFirstFile(fileChannels);
  LoadCountFile();
  return 2;
}

int C1DimPlot::checkAddedResult(const std::string& path, kv::UserReport& report, int* channels) {
  CRPCFile f{CFilename(path)};
  if (!f.Open(kOpenForReading, true) || !f.ReadHeader(0)) return 0;
  const int type = f.GetMatrixType();
  // The type has to match only when files are open and a type is known, so the first file of a
  // plot may be of any plottable type. A plot of type 501 refuses a 502 file.
  const bool fits = IsPlottableCountingResult(f) &&
                    !(GetOpenFileCount() > 0 && m_resultType != 0 && m_resultType != type);
  // Set even when the file is then refused; it stays unset only when the file cannot be read.
  if (channels) *channels = f.GetChannelCount();
  f.Close();
  if (!fits) {
    report.show("Kann Datei nicht Öffnen\nFalsches Format?", "Fehler! ", kv::MsgIcon::Warning);
    return 2;
  }
  return 1;
}

// Names are compared as exact strings, so another spelling of a held path counts as a new file.
// The plot is reloaded and true returned even when the curve was already there.
bool C1DimPlot::AddCountingChannel(const std::string& path, int channel, kv::UserReport& report) {
  const auto known = std::find(m_fileNames.begin(), m_fileNames.end(), path);
  // File numbers count from 1: a name found at index 1 is file 2. For an unknown name the value is
  // replaced after the name has been added.
  int file = static_cast<int>(known - m_fileNames.begin()) + 1;
  if (known == m_fileNames.end()) {
    if (checkAddedResult(path, report, nullptr) != 1) return false;
    m_fileNames.push_back(path);
    m_fileCount = static_cast<int>(m_fileNames.size());
    file = m_fileCount;
  }
  // The channel sits in the upper 16 bits and the file number in the lower 16, so channel 3 of
  // file 2 is 0x00030002. A channel below 1 is taken as 1.
  const std::uint32_t pair = static_cast<std::uint32_t>(std::max(1, channel)) << 16 | static_cast<std::uint32_t>(file);
  if (std::find(m_curves.begin(), m_curves.end(), pair) == m_curves.end()) AddFileChannel(file, std::max(1, channel));
  LoadCountFile();
  return true;
}

// If file 1 shows channels 1, 4 and 6 and the added file has 4, channel 6 falls back to 1, which
// is already listed, leaving 1 and 4. A channel count of 0 turns them all into 1. The new pairs go
// to file m_fileCount, so the added file must be the last name.
void C1DimPlot::addChannelsOfFirstFile(int fileChannels) {
  // The channels that file 1 shows, on the added file as far as it has them.
  std::vector<int> channels;
  for (std::uint32_t pair : std::vector<std::uint32_t>(m_curves.begin(), m_curves.end())) {
    if ((pair & 0xFFFF) != 1) continue;
    int c = static_cast<int>(pair >> 16);
    if (c > fileChannels) c = 1;
    if (std::find(channels.begin(), channels.end(), c) == channels.end()) channels.push_back(c);
  }
  if (channels.empty()) channels.push_back(1);
  for (int c : channels) AddFileChannel(m_fileCount, c);
}

int C1DimPlot::openResultList(const std::string& path, kv::UserReport& report) {
  CProRaiDoc list;
  if (list.OnOpenDocument(CFilename(path), report)) {
    const std::vector<CInputfileinfo>& files = list.GetFileList();
    // One index, m_selectedFile, steps through all groups together, so a further list joins only
    // if it is as long as the first group.
    const std::size_t needed = m_fileGroups.empty() ? files.size() : m_fileGroups.front().size();
    if (!files.empty() && files.size() == needed) {
      // The separator follows the style of the given path: a backslash if it contains one, else a
      // slash.
      const std::string folder = CFilename(path).GetDirectory(true, CFilename(path).find('\\') != std::string::npos ? '\\' : '/');
      std::vector<std::string> group;
      for (const CInputfileinfo& f : files) group.push_back(folder + std::string(f.FileName));
      // An index left from earlier stepping may lie beyond this list, so it goes back to the first
      // file.
      if (static_cast<std::size_t>(m_selectedFile) >= group.size()) m_selectedFile = 0;
      m_fileNames.push_back(group[static_cast<std::size_t>(m_selectedFile)]);
      m_fileGroups.push_back(std::move(group));
    }
  }
  m_fileCount = static_cast<int>(m_fileNames.size());
  if (m_fileNames.empty()) return 2;
  // Stays 0 when the last file cannot be read, in which case its curves use channel 1.
  int fileChannels = 0;
  {
    CRPCFile f{CFilename(m_fileNames.back())};
    if (f.Open(kOpenForReading, true) && f.ReadHeader(0)) fileChannels = f.GetChannelCount();
  }
  addChannelsOfFirstFile(fileChannels);
  LoadCountFile();
  return 2;
}

// ---- stored settings --------------------------------------------------------------------------

bool C1DimPlot::StoreSettings(const std::string& path) const {
  // The plot's own count files are inputs, so a target that is the same file as the source or as a
  // listed name is refused before anything is built.
  if (path.empty() || SameFile(path, m_sourcePath)) return false;
  for (const std::string& name : m_fileNames)
    if (SameFile(path, name)) return false;
  // The record is put together in memory in a fixed order. Fields carry no tags, so adding,
  // dropping or moving one shifts everything a reader finds after it.
  RecordWriter w;
  w.byte(0x90);
  w.i32(m_sheet.PageWidth());
  w.i32(m_sheet.PageHeight());
  w.text(m_header1);
  w.i32(static_cast<std::int32_t>(m_scaleInfos.size()));
  const int n = static_cast<int>(m_curves.size());
  w.i32(n);
  // Stores just the channel half of each pair: 0x00030002 is written as 3.
  for (int i = 0; i < n; ++i) w.i32(static_cast<std::int32_t>(m_curves[static_cast<std::size_t>(i)] >> 16));
  for (int i = 0; i < n; ++i) {
    // There can be fewer curve infos than pairs, for example after files that could not be opened.
    // Zeros are then written so that the number of ranges still agrees with n.
    const OneDimCurve* c = static_cast<std::size_t>(i) < m_curveInfos.size() ? &m_curveInfos[static_cast<std::size_t>(i)] : nullptr;
    const double argMax = c ? c->argAxisMax : 0.0, argMin = c ? c->argAxisMin : 0.0;
    w.f64(argMax);
    w.f64(argMin);
    // A curve without a user scale record stores the ranges it is drawn with.
    const CScaleInfo* s = static_cast<std::size_t>(i) < m_scaleInfos.size() ? m_scaleInfos[static_cast<std::size_t>(i)].get() : nullptr;
    w.f64(s ? s->yMax : argMax);
    w.f64(s ? s->yMin : argMin);
  }
  w.i32(static_cast<std::int32_t>(m_texts.size()));
  for (const auto& t : m_texts) {
    // A null text is written as an empty one with zero values, because the count above already
    // includes it.
    w.text(t ? t->m_text : std::string());
    for (int v = 0; v < 4; ++v) w.i32(t ? t->m_values1[v] : 0);
    w.i32(t ? t->m_x : 0);
    w.i32(t ? t->m_y : 0);
    w.i32(t ? t->m_angle : 0);
  }
  w.text(m_currentFile ? std::string(m_currentFile->GetMainPath()) : std::string());
  // The curve records: one per load, each an empty list of numbers.
  w.count(static_cast<std::size_t>(m_loadCount));
  for (int i = 0; i < m_loadCount; ++i) {
    // The first record spells out its class: marker 0xFFFF, a zero, the name length 6 and the
    // name. Later ones refer back with 0x8001. Three loads give one full class entry and two
    // references, each followed by an empty list. The 6 must equal the length of the name.
    if (i == 0) {
      w.u16(0xFFFF);
      w.u16(0);
      w.u16(6);
      const std::string cls = "CPlot1";
      for (char ch : cls) w.byte(static_cast<std::uint8_t>(ch));
    } else {
      w.u16(0x8001);
    }
    w.count(0);
  }
  // Through a temporary file: a failed save leaves the settings file as it was.
  return kv::writeFileAtomically(CFilename(path).ToPath(), std::string_view(w.bytes().data(), w.bytes().size()));
}

// ---- texts ------------------------------------------------------------------------------------

C1DimPlot::PanelDamage C1DimPlot::PanelDamageOf(int curve) {
  PanelDamage d;
  int channel = 0;
  CInputfile* f = selectCurve(curve, &channel);
  ShownCountMatrix m;
  if (!f || !ReadShownCountMatrix(*f, channel, m_sliceIndex, m_cube, m)) return d;
  // The S-N curve is an overlay and must not hide that a single time display is selected. Any
  // other selection, including several kinds at once, is evaluated from the range counts.
  const std::uint32_t shown = m_display & ~static_cast<std::uint32_t>(kShowSnCurve);
  const bool time = shown == kShowTimeAtLevel || shown == kShowRevolutions;
  const std::uint32_t kind = time ? shown : kShowRangeCounts;
  const double rate = f->GetSampleRate(-1);
  const std::vector<double> values =
      BuildOneDimSpectrum(kind, m, 0, rate > 0 ? 1.0 / rate : 0.0, m_xColumn, m_yColumn, *f);
  OneDimSettings s;
  s.display = shown;
  s.minerMode = m_minerMode;
  s.params = m_damageParams;
  const OneDimDamage dmg = CalcOneDimDamage(s, *f, m_yColumn, m.classCount, values);
  d.damage = dmg.sum;
  d.pos = dmg.pos;
  d.neg = dmg.neg;
  return d;
}

// The first pass finds the widest file and channel names, the second builds the lines with those
// widths so that the columns align.
std::vector<std::string> C1DimPlot::DamagePanelLines() {
  std::vector<std::string> lines = DamagePanelHead(m_damageParams, m_display & ~static_cast<std::uint32_t>(kShowSnCurve), m_minerMode);
  const int curves = GetCurveCount();
  std::size_t fileWidth = 0, nameWidth = 0;
  for (int k = 0; k < curves; ++k) {
    CInputfile* f = selectCurve(k);
    if (!f) continue;
    fileWidth = std::max(fileWidth, BaseName(f->GetMainPath()).size());
    nameWidth = std::max(nameWidth, f->GetChannelName(m_yColumn).size());
  }
  for (int k = 0; k < curves; ++k) {
    const PanelDamage d = PanelDamageOf(k);
    CInputfile* f = selectCurve(k);
    if (!f) continue;
    lines.push_back(DamagePanelCurveLine(f->GetChannelName(m_yColumn), static_cast<int>(nameWidth), d.damage, d.pos,
                                         d.neg, m_display & ~static_cast<std::uint32_t>(kShowSnCurve),
                                         BaseName(f->GetMainPath()), static_cast<int>(fileWidth),
                                         m_fileNames.size() > 1));
  }
  return lines;
}

std::vector<std::string> C1DimPlot::LegendLines() {
  std::vector<std::string> lines;
  int fileWidth = 0;
  // With fewer than two open files the width stays 0. Otherwise it is the longest name plus one:
  // names of 5 and 8 characters give 9.
  if (GetOpenFileCount() >= 2)
    for (int i = 0; i < GetOpenFileCount(); ++i)
      fileWidth = std::max(fileWidth, 1 + static_cast<int>(BaseName(GetOpenFile(i)->GetMainPath()).size()));
  for (int k = 0; k < GetCurveCount(); ++k) {
    CInputfile* f = selectCurve(k);
    if (!f) continue;
    // Type 503 results are shown one slice at a time, so their line also names the third channel
    // and the slice's upper class edge.
    const bool three = f->GetMatrixType() == 503;
    lines.push_back(LegendLine(BaseName(f->GetMainPath()), fileWidth, static_cast<unsigned>(m_yColumn),
                               f->GetChannelName(m_yColumn), f->GetChannelUnit(m_yColumn),
                               three ? f->GetChannelName(m_zColumn) : std::string(),
                               three ? f->GetClassUpperEdge(m_zColumn, static_cast<unsigned>(m_sliceIndex)) : 0.0,
                               three));
  }
  return lines;
}

// ---- stepping ---------------------------------------------------------------------------------

void C1DimPlot::StepChannel(int step) {
  // With nothing but the S-N curve shown there is no channel to step.
  if ((m_display & ~static_cast<std::uint32_t>(kShowSnCurve)) == 0) return;
  for (std::size_t j = 0; j < m_curves.size(); ++j) {
    const int file = GetCurveFileNumber(static_cast<int>(j));
    int c = 0;
    CInputfile* f = selectCurve(static_cast<int>(j), &c);
    if (!f) continue;
    int n = f->GetChannelCount();
    if (m_display == kShowRevolutions) n /= 2;
    if (m_display == kShowThreeAxis) n /= 3;
    // The division above can give 0, which would make the remainder below undefined.
    if (n < 1) continue;
    // Channels run from 1 to n, so a remainder of 0 stands for n. With n = 8, stepping up from 7
    // gives 0 and so 8, from 8 gives 1, and stepping down from 1 gives 0 and so 8.
    int next = (c + step) % n;
    if (next < 1) next += n;
    m_curves[j] = static_cast<std::uint32_t>(next) << 16 | (static_cast<std::uint32_t>(file) & 0xFFFFu);
  }
  LoadCountFile();
}

bool C1DimPlot::StepFile(int step) {
  if (m_fileGroups.empty()) return false;
  // The first group's length serves for all groups, which openResultList keeps equally long.
  const int n = static_cast<int>(m_fileGroups[0].size());
  if (n <= 1) return false;
  // Indexes count from 0 and wrap: with three files, 2 steps up to 0 and 0 steps down to 2.
  if (step > 0) m_selectedFile = m_selectedFile == n ? 0 : (m_selectedFile + 1) % n;
  else m_selectedFile = m_selectedFile == 0 ? n - 1 : (m_selectedFile - 1) % n;
  for (std::size_t g = 0; g < m_fileGroups.size(); ++g) {
    if (m_fileGroups[g].size() <= static_cast<std::size_t>(m_selectedFile)) continue;
    if (m_fileNames.size() <= g) m_fileNames.resize(g + 1);
    m_fileNames[g] = m_fileGroups[g][static_cast<std::size_t>(m_selectedFile)];
  }
  ShowFileRecordText(m_selectedFile);
  // The names were replaced in place, and LoadCountFile opens only names beyond the open files.
  // Without this close the old files would be shown again.
  CloseCountFiles();
  LoadCountFile();
  return true;
}

// The bit stays set, so later loads rebuild the block program as well.
void C1DimPlot::BuildBlockProgramCurve() {
  m_display |= kShowBlockProgram;
  LoadCountFile();
}

std::optional<CountingPlotSource> ReadCountingChannelSource(const std::string& path, int channel,
                                                             kv::UserReport& report) {
  CRainSDoc result;
  if (!result.OnOpenDocument(CFilename(path), report) || result.m_files.empty()) return std::nullopt;
  const CInputfileinfo& first = result.m_files.front();
  // Only the first record's type is checked. The channel is passed on without being compared with
  // the file's channel count.
  if (first.ResultType != MATRIX_RAINFLOW && first.ResultType != MATRIX_TIME_AT_LEVEL_2) {
    report.show(kv::LoadString(1619), "ERROR", kv::MsgIcon::Error);
    return std::nullopt;
  }
  CountingPlotSource s = CountingPlotSourceOf(result);
  s.channel = channel;
  return s;
}

CountingPlotSource CountingPlotSourceOf(const CKolvarDoc& doc) {
  CountingPlotSource s;
  for (const CInputfileinfo& f : doc.m_files)
    s.files.push_back(f.Directory.empty() ? std::string(doc.m_folder) + std::string(f.FileName)
                                          : std::string(f.GetPath()));
  // Files and records keep the same order and length, so one index serves both.
  s.records = doc.m_files;
  s.header1 = doc.m_appendixText;
  s.header2 = doc.m_objectText;
  if (!doc.m_files.empty()) s.header3 = doc.m_files.front().Description;
  return s;
}
