/*
 * Shows chosen elements of spectral matrix files as curves over frequency. An element names a
 * file, a row and a column; element i, curve record i and the band values at i belong together, so
 * a file that fails to open still gets a record, marked as not loaded. Opening, adding and
 * reloading all end in LoadMatrixData, which opens pending files, reads each element through
 * ReadCurveLines, derives axis limits and then computes the scales that DataToDevice and
 * XToFrequency use. The records hold limits and scales but no line values, so the readout reads
 * the file again. Whoever changes the elements must clear the records with DeleteContents before
 * the next load, as Reload does.
 */
#include "core/plots/MatrixPlot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ColourTable.h"
#include "core/general/Filename.h"
#include "core/general/MeasurementInfo.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// A report that keeps quiet: the plot skips files it cannot read without a message.
class QuietReport final : public kv::UserReport {
 public:
  // Every question is answered with Ok and shown to nobody, so opening goes on without waiting for
  // a person.
  kv::MsgAnswer ask(const kv::MessageRequest&) override { return kv::MsgAnswer::Ok; }
};

// Null when the file cannot be opened; callers must test for it. On success the caller owns the
// file.
std::unique_ptr<CInputfile> OpenMatrix(const CFilename& path) {
  QuietReport quiet;
  std::unique_ptr<CInputfile> f(OpenInputFile(path, 0, quiet));
  if (!f) return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

}  // namespace

// Returns (upper, lower) with 5 % headroom. A minimum of exactly 0 is replaced by a thousandth of
// the maximum, so that a logarithmic axis has a positive lower end: (200, 0) gives (210, 0.2),
// while (200, -40) gives (210, -42). Two zeros, as from an empty curve, give the axis 0.001 to 1
// instead of one without height.
std::pair<double, double> MatrixAxisLimits(double max, double min) {
  if (max == 0.0 && min == 0.0) return {1.0, 0.001};
  if (min == 0.0 && max > 0.0) return {max + 0.05 * max, max / 1000.0};
  return {max + 0.05 * max, min - 0.05 * std::fabs(min)};
}

// Widens limits to whole powers of ten and returns (upper, lower). For (210, 0.2) the exponents
// are trunc(2.32 + 1) = 3 and trunc(-0.70 - 1) = -1, so the axis runs from 0.1 to 1000.
std::pair<double, double> MatrixAxisDecades(double axisMax, double axisMin) {
  // A limit that is not positive has no decade (real parts of a negative spectrum): the upper
  // decade then is 1 and the lower one six decades below, instead of a NaN axis.
  double upper = 1.0;
  // trunc cuts towards zero, which rounds a positive logarithm down and a negative one up. That is
  // why 1 is added only above 1: 0.05 has the logarithm -1.3 and already becomes 0.1. The lower
  // limit needs the opposite correction and subtracts 1 at or below 1.
  if (axisMax > 0.0)
    upper = std::pow(10.0, std::trunc(axisMax > 1.0 ? std::log10(axisMax) + 1.0 : std::log10(axisMax)));
  double lower = upper / 1000000.0;
  if (axisMin > 0.0)
    lower = std::pow(10.0, std::trunc(axisMin > 1.0 ? std::log10(axisMin) : std::log10(axisMin) - 1.0));
  // At most six decades are shown, so that one tiny value does not squeeze the rest of the curve
  // into the top of the panel.
  if (lower < upper / 1000000.0) lower = upper / 1000000.0;
  // Equal decades would make the logarithmic span 0; one decade is the least the axis gets.
  if (lower == upper) lower = upper / 10.0;
  return {upper, lower};
}

CMatrixPlot::CMatrixPlot(kv::Profile* profile) : CMyPlotDoc("CMatrixPlot", profile) {
  displayMode = kMatrixAmplitudePhase;
  logFrequency = 0;
  m_logY = 1;
  m_flags &= ~kPlotShowSection;
}

CMatrixPlot::~CMatrixPlot() = default;

// File, row and column all count from 1. The new element has no curve record until the next load.
void CMatrixPlot::AddElement(int file, int row, int column) {
  m_matrixCurves.push_back(std::make_unique<CChannelSelect>(file, row, column));
}

// Throws for an index without a record. The cast is valid because LoadMatrixData puts only
// CMatrixCurveInfo objects into the list.
CMatrixCurveInfo& CMatrixPlot::Curve(int i) const {
  if (i < 0 || i >= static_cast<int>(m_plotInfos.size()) || !m_plotInfos[i])
    throw std::invalid_argument("curve index out of range");
  return static_cast<CMatrixCurveInfo&>(*m_plotInfos[i]);
}

// The low 16 bits of the file number are the position in the file list, counted from 1. A number
// outside the list throws, but a file that is in the list and could not be opened comes back as
// null, so callers have to handle both.
CInputfile* CMatrixPlot::ElementFile(int i) const {
  const int n = Element(i).m_fileNumber & 0xFFFF;
  if (n < 1 || n > GetFileCount() || n > GetOpenFileCount())
    throw std::invalid_argument("element names a file outside the list");
  return GetOpenFile(n - 1);
}

SpectrumDisplay CMatrixPlot::Display() const {
  SpectrumDisplay d;
  d.displayMode = displayMode;
  d.kind = m_spectrumKind;
  d.integration = m_integration;
  d.factor = m_integrationFactor;
  return d;
}

// ---- files ----

bool CMatrixPlot::OpenFromFile(const CFilename& path) {
  // The measured object and its description from the side files become header texts 2 and 3.
  std::string object;
  CInputfileinfo record;
  WriteMeasurementInfo(0, 0, path, nullptr, &object, &record);
  // The last used appendix from the profile becomes header text 1.
  return OpenMatrixFiles({path}, Profile().getString("Last_used", "Appendix", ""), object, record.Description);
}

bool CMatrixPlot::OpenMatrixFiles(const std::vector<CFilename>& paths, const std::string& appendix,
                                  const std::string& object, const std::string& section) {
  // Both early returns come before the document is changed, so a false result leaves it as it was.
  // Only the first file has to open; a later one that fails merely leaves its curve empty.
  if (paths.empty()) return false;
  std::unique_ptr<CInputfile> f = OpenMatrix(paths.front());
  if (!f) return false;
  lineCount = static_cast<unsigned>(std::max(0, f->GetLines()));
  m_lineSpacing = f->GetSampleRate(-1);
  frequencyStep = m_lineSpacing;
  // This file was opened only for its line count and spacing; LoadMatrixData opens it again
  // together with the others.
  f.reset();
  for (const CFilename& p : paths) m_fileNames.push_back(p);
  m_fileCount = GetFileCount();
  m_header1 = appendix;
  m_header2 = object;
  m_header3 = section;
  // Each file starts with its element (1, 1), shown over the whole range of the first file.
  for (int i = 1; i <= GetFileCount(); ++i) AddElement(i, 1, 1);
  LoadMatrixData(0.0, lineCount * m_lineSpacing, 0.0);
  return true;
}

bool CMatrixPlot::AddMatrixFile(const CFilename& path) {
  std::unique_ptr<CInputfile> f = OpenMatrix(path);
  // An empty matrix is refused here, before the profile, the file list or the elements are
  // touched.
  if (!f || f->GetLines() == 0 || f->GetRows() == 0 || f->GetColumns() == 0) return false;
  m_flags &= ~0x1u;
  Profile().writeString("Last_used", "Matrix_Extension", "*." + path.GetExtension());
  Profile().writeString("Last_used", "Matrix_File", path);
  m_fileNames.push_back(path);
  m_fileCount = GetFileCount();
  std::vector<CPlotM*> first;
  // The new file shows the same elements as file 1: if that shows (1, 1) and (2, 3), a file added
  // as number 3 gets these two as well.
  GetMatrixCurvesOfFile(1, &first);
  std::vector<std::pair<int, int>> copies;
  for (CPlotM* e : first) copies.emplace_back(e->m_rowChannel, e->m_columnChannel);
  for (const auto& [row, column] : copies) AddElement(m_fileCount, row, column);
  f.reset();
  // The old records and open files go before the load, which then opens the whole list afresh and
  // builds a record for every element. The shown frequency range stays.
  DeleteContents();
  CloseFiles();
  LoadMatrixData(fromFrequency, toFrequency, m_xOffset);
  return true;
}

// Opens only the files listed since the last call, because it starts at the number already open. A
// file that fails is handed on as a null pointer, to keep the open files in step with the names;
// ElementFile relies on equal positions in both lists.
void CMatrixPlot::OpenPendingFiles() {
  for (int i = GetOpenFileCount(); i < GetFileCount(); ++i) {
    AddOpenFile(OpenMatrix(CFilename(m_fileNames[static_cast<std::size_t>(i)])));
    m_currentFile = nullptr;
  }
}

void CMatrixPlot::CloseFiles() { CloseOpenFiles(); }

// ---- loading ----

void CMatrixPlot::DeleteContents() {
  // LoadMatrixData appends its records, so without this step Curve(i) would still return the old
  // ones. Elements and open files are kept.
  m_plotInfos.clear();
  m_loadedCurves = 0;
  m_bandRms.clear();
  m_bandK.clear();
}

void CMatrixPlot::Reload() {
  DeleteContents();
  LoadMatrixData(fromFrequency, toFrequency, m_xOffset);
}

void CMatrixPlot::ReloadWhole() {
  DeleteContents();
  // GetMaxFrequency is evaluated before the load opens anything, so the files must still be open
  // here; with none open the upper limit would be 0.
  LoadMatrixData(0.0, GetMaxFrequency(), 0.0);
}

// Reads element i into `out` and converts it for display; false only when its file is not open. A
// file without lines returns true with empty vectors, so callers must also check out.lines. It
// also sets m_currentFile and m_lineSpacing and, for a file with lines, overwrites the stored band
// values of the curve.
bool CMatrixPlot::ReadCurveLines(int i, std::int64_t bandFrom, std::int64_t bandTo, std::int64_t convertFrom,
                                 std::int64_t convertTo, MatrixCurveLines& out) {
  CInputfile* f = ElementFile(i);
  m_currentFile = f;
  if (!f) return false;
  const CPlotM& e = Element(i);
  out.lines = std::max(0, f->GetLines());
  out.df = f->GetSampleRate(-1);
  out.windowCode = f->GetWindowTypeCode();
  m_lineSpacing = out.df;
  double *re = nullptr, *im = nullptr;
  f->ReadCountMatrix(e.m_rowChannel, e.m_columnChannel, &re, &im, nullptr);
  // Filled with zeros first: when the file delivers no matrix data, the curve is a zero line and
  // not leftover memory.
  out.values1.assign(static_cast<std::size_t>(out.lines), 0.0);
  out.values2.assign(static_cast<std::size_t>(out.lines), 0.0);
  if (re && im) {
    std::copy(re, re + out.lines, out.values1.begin());
    std::copy(im, im + out.lines, out.values2.begin());
  }
  if (out.lines <= 0) return true;
  // The band values need the spectrum as read, so they are computed before ConvertSpectrum changes
  // the values for the display.
  const SpectrumBandValues band = ComputeBandValues(out.values1.data(), out.values2.data(), out.lines, bandFrom,
                                                    bandTo, out.windowCode, out.df, m_vdiFilter);
  if (i < static_cast<int>(m_bandRms.size())) {
    m_bandRms[static_cast<std::size_t>(i)] = band.rms;
    m_bandK[static_cast<std::size_t>(i)] = band.k;
  }
  ConvertSpectrum(out.values1.data(), out.values2.data(), out.lines, convertFrom, convertTo, out.windowCode, out.df,
                  Display());
  return true;
}

void CMatrixPlot::LoadMatrixData(double lower, double upper, double xOffset) {
  m_fileCount = GetFileCount();
  m_xOffset = xOffset;
  const int elements = ElementCount();
  // The loop below writes the band values by element index, so both lists need one entry per
  // element, also after elements were added or replaced.
  if (m_bandRms.size() != static_cast<std::size_t>(elements)) {
    m_bandRms.assign(static_cast<std::size_t>(elements), 0.0);
    m_bandK.assign(static_cast<std::size_t>(elements), 0.0);
  }
  OpenPendingFiles();
  fromFrequency = lower;
  toFrequency = upper;
  if (GetOpenFileCount() == 0) throw std::invalid_argument("no open matrix file");
  // The range is counted in lines of the first file that could be opened.
  CInputfile* first = nullptr;
  for (int k = 0; k < GetOpenFileCount() && !first; ++k) first = GetOpenFile(k);
  if (!first) throw std::invalid_argument("no open matrix file");
  const double df0 = first->GetSampleRate(-1);
  const int lines0 = std::max(0, first->GetLines());
  m_logLower = lower;
  m_logUpper = upper;
  const double q1 = df0 > 0 ? lower / df0 : 0.0;
  firstLine = q1 < 0 ? 0 : static_cast<std::uint64_t>(q1);
  const double q2 = df0 > 0 ? upper / df0 + 1.0 : 0.0;
  lastLine = q2 > lines0 ? static_cast<std::uint64_t>(lines0) : static_cast<std::uint64_t>(std::max(0.0, q2));

  bool firstCurve = true;
  for (int i = 0; i < elements; ++i) {
    CInputfile* f = ElementFile(i);
    m_currentFile = f;
    // Zero has no logarithm; a tiny positive start lets ComputeCurveScales find a logarithmic
    // frequency scale.
    if (lower == 0.0) {
      m_logLower = 1e-8;
      m_logUpper = upper;
    }
    auto info = std::make_unique<CMatrixCurveInfo>();
    if (!f) {
      // A file that could not be opened: its elements keep their places and show nothing.
      info->m_loaded = false;
      info->m_valid = 0;
      m_plotInfos.push_back(std::move(info));
      continue;
    }
    m_currentLines = f->GetLines();
    m_currentBlocks = f->GetNumBlocks();
    m_windowCode = f->GetWindowTypeCode();
    m_largestMatrixStore = std::max(m_largestMatrixStore, f->GetMatrixStore());
    const double df = f->GetSampleRate(-1);
    if (firstCurve) {
      m_firstCurveFirstLine = firstLine;
      m_firstCurveEndLine = lastLine;
      frequencyStep = df;
      info->m_dResolutionRatio = 1.0;
      firstCurve = false;
    } else {
      info->m_dResolutionRatio = df > 0 ? frequencyStep / df : 1.0;
    }
    // ReadCurveLines stores no band values for a file without lines; zeroing them here keeps older
    // ones from staying.
    m_bandRms[static_cast<std::size_t>(i)] = 0.0;
    m_bandK[static_cast<std::size_t>(i)] = 0.0;
    MatrixCurveLines c;
    ReadCurveLines(i, 0, c.lines = f->GetLines(), 0, f->GetLines(), c);
    valueType = f->GetMatrixType();
    ++m_loadedCurves;
    info->m_dValueAxisMax = upper;
    info->m_dValueAxisMin = lower;
    info->m_dValueAxisLogMax = upper;
    info->m_dValueAxisLogMin = 0.01;
    // The shown lines of the first file mapped onto this file's lines by frequency.
    const double ratio = info->m_dResolutionRatio;
    const std::int64_t mappedFirst = static_cast<std::int64_t>(static_cast<double>(m_firstCurveFirstLine) * ratio);
    const std::int64_t mappedLast = static_cast<std::int64_t>(std::ceil(static_cast<double>(m_firstCurveEndLine) * ratio));
    // The inner maximum keeps the first point at 0 for a file without lines, where c.lines - 1
    // would be -1.
    info->m_nFirstPoint = std::min<std::int64_t>(mappedFirst, std::max(0, c.lines - 1));
    info->m_nLastPoint = std::min<std::int64_t>(mappedLast, c.lines - 1);
    info->m_dStartRemainder = static_cast<double>(m_firstCurveFirstLine) * frequencyStep -
                              static_cast<double>(info->m_nFirstPoint) * df;
    for (std::int64_t j = info->m_nFirstPoint; j < c.lines && j < mappedLast; ++j) {
      const double a = c.values1[static_cast<std::size_t>(j)], b = c.values2[static_cast<std::size_t>(j)];
      info->m_dArgMax = std::max(info->m_dArgMax, a);
      info->m_dArgMin = std::min(info->m_dArgMin, a);
      info->m_dArg2Max = std::max(info->m_dArg2Max, b);
      info->m_dArg2Min = std::min(info->m_dArg2Min, b);
    }
    // A pair still the wrong way round, as a range without lines can leave it, becomes 0 and 0,
    // for which MatrixAxisLimits has a usable axis.
    if (info->m_dArgMax < info->m_dArgMin) info->m_dArgMax = info->m_dArgMin = 0.0;
    if (info->m_dArg2Max < info->m_dArg2Min) info->m_dArg2Max = info->m_dArg2Min = 0.0;
    std::tie(info->m_dArgAxisMax, info->m_dArgAxisMin) = MatrixAxisLimits(info->m_dArgMax, info->m_dArgMin);
    std::tie(info->m_dArg2AxisMax, info->m_dArg2AxisMin) = MatrixAxisLimits(info->m_dArg2Max, info->m_dArg2Min);
    std::tie(info->m_dArgAxisLogMax, info->m_dArgAxisLogMin) =
        MatrixAxisDecades(info->m_dArgAxisMax, info->m_dArgAxisMin);
    // The base's range fields mirror the first panel, for the code that reads any plot.
    info->m_max = info->m_dArgAxisMax;
    info->m_min = info->m_dArgAxisMin;
    info->m_xMax = upper;
    info->m_xMin = lower;
    m_plotInfos.push_back(std::move(info));
  }
  // Colours follow the curve's position and are set again on each load.
  for (int i = 0; i < CurveCount(); ++i) {
    if (static_cast<int>(m_colours.size()) <= i) m_colours.resize(static_cast<std::size_t>(i) + 1);
    m_colours[static_cast<std::size_t>(i)] = GetColourTableEntry(i);
  }
  m_currentFile = nullptr;
  // The person's limits have to replace the automatic ones before any scale is computed, because
  // ComputeCurveScales takes the y range over all loaded curves and not only its own.
  ApplyUserScales();
  // Scales for the last laid-out sheet, so that the readout and the zoom of a reloaded plot map
  // points before its next drawing.
  for (int i = 0; i < CurveCount(); ++i)
    if (Curve(i).m_loaded) ComputeCurveScales(i, m_sheet.PlotWidth(), m_sheet.PlotHeight());
  m_readout1.assign(m_plotInfos.size(), 0.0);
  m_readout2.assign(m_plotInfos.size(), 0.0);
  // Called last, when limits, scales and readout lists are complete. A load that throws does not
  // get here.
  if (m_afterLoad) m_afterLoad();
}

// The highest end frequency among the elements' files. Elements whose file is not open or not in
// the list are passed over; without any file the result is 0.
double CMatrixPlot::GetMaxFrequency() {
  double f = 0.0;
  for (int i = 0; i < ElementCount(); ++i) {
    CInputfile* file = nullptr;
    try {
      file = ElementFile(i);
    } catch (const std::invalid_argument&) {
      continue;
    }
    if (file) f = std::max(f, file->GetLines() * file->GetSampleRate(-1));
  }
  return f;
}

// Scale records belong to curves by position. The x and y limits are taken over separately, each
// only when its automatic flag is 0; a missing record leaves the curve automatic.
void CMatrixPlot::ApplyUserScales() {
  for (std::size_t i = 0; i < m_scaleInfos.size() && i < m_plotInfos.size(); ++i) {
    const CScaleInfo* s = m_scaleInfos[i].get();
    if (!s) continue;
    CMatrixCurveInfo& r = Curve(static_cast<int>(i));
    if (s->xAuto == 0) {
      r.m_dValueAxisMax = s->xMax;
      r.m_dValueAxisMin = s->xMin;
      r.m_dValueAxisLogMax = s->xLogMax;
      r.m_dValueAxisLogMin = s->xLogMin;
    }
    if (s->yAuto == 0) {
      r.m_dArgAxisMax = s->yMax;
      r.m_dArgAxisMin = s->yMin;
      r.m_dArgAxisLogMax = s->yLogMax;
      r.m_dArgAxisLogMin = s->yLogMin;
      r.m_dArg2AxisMax = s->y2Max;
      r.m_dArg2AxisMin = s->y2Min;
      r.m_dArg2AxisLogMax = s->y2LogMax;
      r.m_dArg2AxisLogMin = s->y2LogMin;
    }
  }
}

// Copies the limits now in use into the scale records. Both flags are set to automatic, so a
// record changes nothing at the next load until a flag is cleared, and earlier manual choices end
// here.
void CMatrixPlot::FillScaleRecords() {
  if (m_scaleInfos.size() < m_plotInfos.size()) m_scaleInfos.resize(m_plotInfos.size());
  for (std::size_t i = 0; i < m_plotInfos.size(); ++i) {
    if (!m_scaleInfos[i]) m_scaleInfos[i] = std::make_unique<CScaleInfo>();
    CScaleInfo& s = *m_scaleInfos[i];
    const CMatrixCurveInfo& r = Curve(static_cast<int>(i));
    s.xAuto = s.yAuto = 1;
    s.xMax = r.m_dValueAxisMax;
    s.xMin = r.m_dValueAxisMin;
    s.xLogMax = r.m_dValueAxisLogMax;
    s.xLogMin = r.m_dValueAxisLogMin;
    s.yMax = r.m_dArgAxisMax;
    s.yMin = r.m_dArgAxisMin;
    s.yLogMax = r.m_dArgAxisLogMax;
    s.yLogMin = r.m_dArgAxisLogMin;
    s.y2Max = r.m_dArg2AxisMax;
    s.y2Min = r.m_dArg2AxisMin;
    s.y2LogMax = r.m_dArg2AxisLogMax;
    s.y2LogMin = r.m_dArg2AxisLogMin;
  }
}

// ---- limits ----

double CMatrixPlot::GetMaxX(int i) {
  // Throws through Curve when there is no such record, unlike the y limits, which ignore their
  // index and return 0 without curves.
  const CMatrixCurveInfo& r = Curve(i);
  return logFrequency ? r.m_dValueAxisLogMax : r.m_dValueAxisMax;
}

double CMatrixPlot::GetMinX(int i) {
  const CMatrixCurveInfo& r = Curve(i);
  return logFrequency ? r.m_dValueAxisLogMin : r.m_dValueAxisMin;
}

namespace {

// The extreme of one field over the loaded curves; 0 without any.
template <typename Field>
double OverCurves(const std::vector<std::unique_ptr<CPlotInformation>>& list, Field field, bool maximum) {
  // The first loaded curve sets the start value. Starting from 0 would be wrong for negative data:
  // the maxima -5 and -3 must give -3.
  double result = 0;
  bool any = false;
  for (const auto& p : list) {
    const auto& r = static_cast<const CMatrixCurveInfo&>(*p);
    if (!r.m_loaded) continue;
    const double v = r.*field;
    if (!any || (maximum ? v > result : v < result)) result = v;
    any = true;
  }
  return result;
}

}  // namespace

double CMatrixPlot::GetMaxY(int) {
  // All curves share one y axis, so the index is not used.
  return OverCurves(m_plotInfos, m_logY ? &CMatrixCurveInfo::m_dArgAxisLogMax : &CMatrixCurveInfo::m_dArgAxisMax, true);
}

double CMatrixPlot::GetMinY(int) {
  return OverCurves(m_plotInfos, m_logY ? &CMatrixCurveInfo::m_dArgAxisLogMin : &CMatrixCurveInfo::m_dArgAxisMin, false);
}

double CMatrixPlot::GetSecondMinY(int) {
  if (m_plotInfos.empty()) return 0.0;
  // The phase panel has a fixed axis from -180 to 180, whatever the data are.
  if (displayMode == kMatrixAmplitudePhase) return -180.0;
  return OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArg2AxisMin, false);
}

double CMatrixPlot::GetSecondMaxY(int) {
  if (m_plotInfos.empty()) return 0.0;
  if (displayMode == kMatrixAmplitudePhase) return 180.0;
  return OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArg2AxisMax, true);
}

// ---- geometry ----

std::vector<CMatrixPlot::PanelRect> CMatrixPlot::Panels(int width, int height) const {
  (void)width;
  // Device y is 0 at the top and becomes negative downwards; each pair is the top and bottom of a
  // panel. With a height of 600 and a margin of 10, real and imaginary parts get -10 to -290 and
  // -310 to -590, amplitude and phase -10 to -390 and -410 to -590. ComputeCurveScales and
  // DataToDevice repeat this division, so all three must change together.
  const int g = m_stripOffset, h = height;
  if (displayMode == kMatrixRealImag) return {{-g, -(h / 2 - g)}, {-(h / 2 + g), -(h - g)}};
  if (displayMode == kMatrixAmplitudePhase) return {{-g, -(2 * h / 3 - g)}, {-(2 * h / 3 + g), -(h - g)}};
  return {{-g, -(h - g)}};
}

// Scales are device units per data unit, or per decade for logarithmic axes. An amplitude panel of
// 380 units (height 600, margin 10) over the decades 0.1 to 1000 gets 95 per decade. Limits must
// be final and the size current when this runs.
void CMatrixPlot::ComputeCurveScales(int i, int width, int height) {
  CMatrixCurveInfo& r = Curve(i);
  const double g = m_stripOffset, w = width, h = height;
  const double rangeX = GetMaxX(i) - GetMinX(i);
  r.m_dScaleX = rangeX != 0 ? w / rangeX : 0.0;
  r.m_dScaleLogX = m_logLower > 0 && m_logUpper > m_logLower ? w / std::log10(m_logUpper / m_logLower) : 0.0;
  // The linear panels always scale by the linear limits and the logarithmic ones by the decades,
  // whatever the y switch says, so that both mappings of DataToDevice have their scale.
  const double maxY = OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArgAxisMax, true);
  const double minY = OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArgAxisMin, false);
  const double maxLog = OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArgAxisLogMax, true);
  const double minLog = OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArgAxisLogMin, false);
  const double max2 = GetSecondMaxY(0), min2 = GetSecondMinY(0);
  const double rangeY = maxY - minY;
  const double logSpan = maxLog > 0 && minLog > 0 ? std::log10(maxLog) - std::log10(minLog) : 0.0;
  // A range of 0 gives 0 here instead of a division by zero, and the checks at the end turn that
  // into a small positive scale.
  auto div = [](double a, double b) { return b != 0 ? a / b : 0.0; };
  if (displayMode == kMatrixRealImag) {
    r.m_dScaleY = div(h / 2 - 2 * g, rangeY);
    r.m_dScaleY2 = div(h / 2 - 2 * g, max2 - min2);
  } else if (displayMode == kMatrixAmplitudePhase) {
    r.m_dScaleY = div(2 * h / 3 - 2 * g, rangeY);
    r.m_dScaleY2 = div(h / 3 - 2 * g, max2 - min2);
    r.m_dScaleLogY = div(2 * h / 3 - 2 * g, logSpan);
  } else {
    r.m_dScaleY = div(h - 2 * g, rangeY);
    r.m_dScaleLogY = div(h - 2 * g, logSpan);
  }
  // A panel with its maximum below its minimum, or no room inside its margins, still gets a
  // usable scale.
  if (!(r.m_dScaleY > 0)) r.m_dScaleY = 0.1;
  // The negated comparison also catches NaN, which a test for <= 0 would let through.
  if (!(r.m_dScaleY2 > 0)) r.m_dScaleY2 = 0.1;
  // With real and imaginary parts no logarithmic scale is computed above; DataToDevice draws both
  // panels linearly in that mode.
  if (!(r.m_dScaleLogY > 0)) r.m_dScaleLogY = 0.1;
}

CMatrixPlot::Point CMatrixPlot::DataToDevice(double frequency, double value, int i, int height) const {
  const CMatrixCurveInfo& r = Curve(i);
  const double g = m_stripOffset, h = height;
  Point p;
  if (logFrequency) {
    if (frequency == 0.0) frequency = 1e-8;
    const float d = static_cast<float>(std::log10(frequency) - std::log10(m_logLower > 0 ? m_logLower : 1e-8));
    p.x = static_cast<int>(d * r.m_dScaleLogX);
  } else {
    const float d = static_cast<float>(frequency - fromFrequency);
    p.x = static_cast<int>(d * r.m_dScaleX);
  }
  // The limit functions are not const but only read the records, so the cast changes nothing.
  const auto self = const_cast<CMatrixPlot*>(this);
  if (m_panel == 0) {
    // Real parts can be negative and have no logarithm, so their panel is linear even with the y
    // switch on logarithmic.
    const bool logarithmic = m_logY && displayMode != kMatrixRealImag;
    if (!logarithmic) {
      const double maxY = OverCurves(m_plotInfos, &CMatrixCurveInfo::m_dArgAxisMax, true);
      p.y = static_cast<int>((value - maxY) * r.m_dScaleY - g);
    } else {
      const double minY = self->GetMinY(0), maxY = self->GetMaxY(0);
      // Values at or below the axis, and NaN, are drawn on the lower edge of the panel.
      if (!(value > minY)) value = minY;
      const double lv = value > 0 ? std::log10(value) : std::log10(1e-300);
      const double lm = maxY > 0 ? std::log10(maxY) : 0.0;
      // With 95 units per decade, a maximum of 1000 and a margin of 10, the value 10 lies two
      // decades down: y = -2 * 95 - 10 = -200.
      p.y = static_cast<int>((lv - lm) * r.m_dScaleLogY - g);
    }
  } else {
    const double max2 = self->GetSecondMaxY(0);
    // The whole-number division matches Panels; otherwise the curve could be a unit off its frame.
    const double top = displayMode == kMatrixRealImag ? static_cast<double>(height / 2) : static_cast<double>(2 * height / 3);
    (void)h;
    p.y = static_cast<int>((value - max2) * r.m_dScaleY2 - top - g);
  }
  return p;
}

// Turns a device x back into a frequency with the scales of curve 0. With 100 units per decade and
// a lower limit of 1, u = 200 gives 100. Without a scale the start of the range is returned, and
// without curves 0.
double CMatrixPlot::XToFrequency(double u) const {
  if (m_plotInfos.empty()) return 0.0;
  const CMatrixCurveInfo& r = Curve(0);
  if (logFrequency) {
    if (r.m_dScaleLogX == 0) return m_logLower;
    return static_cast<float>(std::pow(10.0, u / r.m_dScaleLogX + std::log10(m_logLower > 0 ? m_logLower : 1e-8)));
  }
  if (r.m_dScaleX == 0) return m_xOffset;
  return static_cast<float>(u / r.m_dScaleX + m_xOffset);
}

// Gives one value per curve, 0 where nothing can be read. Since ReadCurveLines is called with the
// shown range, the stored band values afterwards describe that range and no longer the whole file
// as after loading.
void CMatrixPlot::ReadoutAt(double frequency, std::vector<double>& values1, std::vector<double>* values2) {
  values1.assign(m_plotInfos.size(), 0.0);
  if (values2) values2->assign(m_plotInfos.size(), 0.0);
  for (int i = 0; i < CurveCount(); ++i) {
    if (!Curve(i).m_loaded) continue;
    const double ratio = Curve(i).m_dResolutionRatio;
    MatrixCurveLines c;
    const auto from = static_cast<std::int64_t>(static_cast<double>(firstLine) * ratio);
    const auto to = static_cast<std::int64_t>(static_cast<double>(lastLine) * ratio);
    // A curve whose file has gone from the list reads as nothing; the readout is made from the
    // mouse and must not end the program.
    bool read = false;
    try {
      read = ReadCurveLines(i, from, to, from, to + 1, c);
    } catch (const std::exception&) {
    }
    if (!read || c.lines <= 0) continue;
    std::uint64_t k = c.df > 0 && frequency > 0 ? static_cast<std::uint64_t>(frequency / c.df) : 0;
    if (k >= static_cast<std::uint64_t>(c.lines - 1)) k = static_cast<std::uint64_t>(c.lines - 1);
    values1[static_cast<std::size_t>(i)] = c.values1[k];
    if (values2) (*values2)[static_cast<std::size_t>(i)] = c.values2[k];
  }
}

// ---- stepping and selections ----

void CMatrixPlot::StepElements(int dr, int dc) {
  for (int i = 0; i < ElementCount(); ++i) {
    CInputfile* f = ElementFile(i);
    if (!f) continue;
    m_currentFile = f;
    // At least 1, because an empty file would otherwise mean a remainder by zero.
    const int rows = std::max(1, f->GetRows()), columns = std::max(1, f->GetColumns());
    CPlotM& e = Element(i);
    // Rows and columns count from 1 and wrap round. With 6 rows, 6 + 1 gives 1, while 1 - 1 and 5
    // + 1 both leave the remainder 0, which becomes 6. A negative remainder is greater than -rows,
    // so adding rows once is enough.
    int r = (e.m_rowChannel + dr) % rows, c = (e.m_columnChannel + dc) % columns;
    if (r < 1) r += rows;
    if (c < 1) c += columns;
    e.m_rowChannel = r;
    e.m_columnChannel = c;
  }
}

// The number of diagonal elements that every open file has: files of 6 x 6 and 3 x 8 give 3 rows,
// 6 columns and so 3. Without an open file it is 0.
int CMatrixPlot::GetDiagonalCount() {
  int rows = 0, columns = 0;
  bool any = false;
  for (int k = 0; k < GetOpenFileCount(); ++k) {
    CInputfile* f = GetOpenFile(k);
    if (!f) continue;
    m_currentFile = f;
    rows = any ? std::min(rows, f->GetRows()) : f->GetRows();
    columns = any ? std::min(columns, f->GetColumns()) : f->GetColumns();
    any = true;
  }
  m_diagonalRows = rows;
  m_diagonalColumns = columns;
  return std::min(rows, columns);
}

void CMatrixPlot::ShowDiagonal(int d) { ShowElementOfAllFiles(d, d); }

// Replaces the whole element list by one element per file. The curve records still describe the
// old elements until the plot is reloaded.
void CMatrixPlot::ShowElementOfAllFiles(int row, int column) {
  ClearElements();
  for (int f = 1; f <= GetFileCount(); ++f) AddElement(f, row, column);
}

// The file numbers of the selection are dropped; only row and column are passed on.
std::vector<MatrixElement> CMatrixPlot::SelectionElements() const {
  std::vector<MatrixElement> out;
  for (const CChannelSelect& s : m_selection) out.emplace_back(s.m_rowChannel, s.m_columnChannel);
  return out;
}

// ---- outputs ----

int CMatrixPlot::ExportSpectra(kv::UserReport& report) {
  std::vector<CFilename> files;
  for (const std::string& n : m_fileNames) files.emplace_back(n);
  std::vector<MatrixElement> elements;
  for (int i = 0; i < ElementCount(); ++i) elements.emplace_back(Element(i).m_rowChannel, Element(i).m_columnChannel);
  // The leading :: is needed: without it the name would find this method and not the free
  // function.
  return ::ExportSpectra(files, elements, Display(), m_vdiFilter, report);
}

int CMatrixPlot::WriteZeroedCopy(kv::UserReport& report, CFilename* copyPath) {
  if (!m_selectionReady) return 0;
  int result = 0;
  // Only the first file of the list is copied.
  if (!m_fileNames.empty()) result = ::WriteZeroedCopy(CFilename(m_fileNames[0]), SelectionElements(), report, copyPath);
  // The selection ends whatever the result, so after a failed write the elements have to be chosen
  // again.
  m_selection.clear();
  m_zeroingMode = 0;
  return result;
}

std::string CMatrixPlot::PictureName() const {
  if (m_fileNames.empty()) return {};
  const CFilename first(m_fileNames[0]);
  // The extension becomes part of the name, which keeps files differing only in it apart. A first
  // file with the extension mtx and the elements (1, 1) and (2, 3) gives a name ending in
  // "_mtx_1_1_2_3".
  std::string name = first.RemoveExtension(false) + "_" + first.GetExtension();
  for (int i = 0; i < ElementCount(); ++i)
    name += kv::format("_%i_%i", Element(i).m_rowChannel, Element(i).m_columnChannel);
  return name;
}
