/*
 * Reads the fonts, line width, flags and mark colour of a plot kind from the profile at
 * construction and writes most of them back at destruction. In between it keeps lists that refer
 * to each other by position: a curve carries a 1-based file number, the open file sits at that
 * number minus 1, and scale record i belongs to range record i. The range getters reduce the range
 * records to axis limits according to the layout mode. Removing a file therefore takes two steps,
 * one for its curves and one for its open file and name.
 */
#include "core/plots/MyPlotDoc.h"

#include <algorithm>
#include <stdexcept>

#include "core/dataio/Inputfile.h"
#include "core/general/FileChecks.h"
#include "core/general/KOLVARException.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

constexpr const char* kLastUsed = "Last_used";
constexpr const char* kFonts = "Fonts";
constexpr const char* kDefaultFace = "Times New Roman";

// The profile prefix of a kind's axis font, or empty for a kind that has none.
std::string AxisFontPrefix(const std::string& kind) {
  if (kind == "CTPlotDoc") return "TIME";
  if (kind == "C1DimPlot") return "1DIM";
  if (kind == "C3DimPlot") return "3DIM";
  if (kind == "CMatrixPlot") return "PSD";
  return {};
}

struct FontSetting {
  int height;
  int weight;
  std::string face;
};

// A missing key gives height -350, the caller's weight and the default face. Height and weight are
// checked separately, so a bad weight does not discard a good height and face.
FontSetting ReadFont(const kv::Profile& p, const std::string& prefix, int defaultWeight) {
  FontSetting f{static_cast<int>(p.getInt(kFonts, prefix + "_height", -350)),
                static_cast<int>(p.getInt(kFonts, prefix + "_weight", defaultWeight)),
                p.getString(kFonts, prefix + "_name", kDefaultFace)};
  // A positive height would be a cell height, which the sheets never store; such a value and
  // absurd sizes come from a damaged profile.
  if (f.height > 0 || f.height < -5000) {
    f.height = -350;
    f.face = kDefaultFace;
  }
  if (f.weight < 0 || f.weight > 5000) f.weight = 400;
  return f;
}

void WriteFont(kv::Profile& p, const std::string& prefix, const LogFontDesc& f) {
  p.writeInt(kFonts, prefix + "_height", f.height);
  p.writeInt(kFonts, prefix + "_weight", f.weight);
  p.writeString(kFonts, prefix + "_name", f.faceName);
}

// Accepts both separators: "data\run/a.psd" gives "a.psd". A path without a separator comes back
// whole, one ending in a separator gives an empty string.
std::string NamePart(const std::string& path) {
  const auto pos = path.find_last_of("\\/");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

}  // namespace

// Pieces that are absent stay 0: "10;20" gives 10 | 20 << 8 = 0x140A with blue 0. Only the low
// byte of a piece counts, so 300 becomes 44.
std::uint32_t ParseMarkColour(const std::string& text) {
  std::uint32_t rgb[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const auto end = text.find(';', start);
    // After a closing semicolon start equals text.size(), where substr still gives an empty string
    // instead of throwing.
    const std::string part =
        text.substr(std::min(start, text.size()), end == std::string::npos ? std::string::npos : end - start);
    rgb[k] = static_cast<std::uint32_t>(kv::parseInt(part)) & 0xFFu;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
}

// The closing semicolon does no harm on reading, because ParseMarkColour stops after three pieces.
// The top byte of the colour is dropped.
std::string FormatMarkColour(std::uint32_t c) {
  return kv::format("%i;%i;%i;", static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                    static_cast<int>((c >> 16) & 0xFF));
}

// The profile is kept as a pointer and written to by the destructor, so a profile passed in must
// outlive the document.
CMyPlotDoc::CMyPlotDoc(std::string kind, kv::Profile* profile)
    : m_kind(std::move(kind)), m_profile(profile ? profile : &kv::Profile::user()) {
  m_markColour = ParseMarkColour(m_profile->getString(kLastUsed, "Color_mark", "205;205;205;"));
  LoadPlotSettings();
}

// By now the derived part is gone and ClassName() would give the base name. SaveSettings picks its
// keys from m_kind for that reason to work here.
CMyPlotDoc::~CMyPlotDoc() { SaveSettings(); }

// Runs inside the constructor, where virtual calls do not reach the derived class, so the kind is
// taken from m_kind and not from ClassName().
void CMyPlotDoc::LoadPlotSettings() {
  kv::Profile& p = *m_profile;
  m_lineWidth = static_cast<int>(p.getInt(kLastUsed, "Pen_Width_Line", 15));
  const std::string prefix = AxisFontPrefix(m_kind);
  FontSetting axis{-350, 400, kDefaultFace};
  if (!prefix.empty()) axis = ReadFont(p, prefix + "_axle", 400);
  if (m_kind == "CMatrixPlot") m_lineWidth = static_cast<int>(p.getInt(kLastUsed, "Pen_Width_Frequ", 15));
  // The test follows both reads, so it covers the matrix plot's own key too. A missing key gives
  // 15, a stored width outside 0 to 200 gives 45.
  if (m_lineWidth < 0 || m_lineWidth > 200) m_lineWidth = 45;
  MakeLogFont(&m_axisFont, axis.face, axis.height, 0, axis.weight);
  // Both axis fonts start from the same setting, but SaveSettings stores only m_axisFont; a change
  // to m_axisFont2 lasts as long as the document.
  MakeLogFont(&m_axisFont2, axis.face, axis.height, 0, axis.weight);
  const FontSetting comment = ReadFont(p, "Comment", 200);
  MakeLogFont(&m_commentFont, comment.face, comment.height, 0, comment.weight);

  // The whole word is reset, so a later call drops every other bit that was set meanwhile. Section
  // and headers exclude each other here, and the section wins when both keys are nonzero.
  m_flags = 0x0000000C;
  if (p.getInt(kLastUsed, "Plot_test_item", 0) != 0)
    m_flags |= kPlotShowSection;
  else if (p.getInt(kLastUsed, "Plot_Header", 1) != 0)
    m_flags |= kPlotShowHeaders;
  ReadPageOrientation();
}

void CMyPlotDoc::ReadPageOrientation() {
  m_orientation = static_cast<int>(m_profile->getInt(kLastUsed, "Format_Plot", 1));
  if (m_orientation != 1 && m_orientation != 2) m_orientation = 1;
}

void CMyPlotDoc::ShowFileRecordText(int index) {
  if (!m_currentFileInfo || index < 0 || static_cast<std::size_t>(index) >= m_currentFileInfo->size()) return;
  m_header3 = (*m_currentFileInfo)[static_cast<std::size_t>(index)].Description;
  // The page layout fills the item only while it is empty, so a shown text is replaced here.
  if (m_texts.size() > 3 && m_texts[3]) m_texts[3]->m_text = m_header3;
}

void CMyPlotDoc::SaveSettings() {
  kv::Profile& p = *m_profile;
  // Declared before the first write and alive to the end of the function, so that all the writes
  // below fall within the batch.
  kv::Profile::Batch batch(p);
  const std::string prefix = AxisFontPrefix(m_kind);
  if (!prefix.empty()) WriteFont(p, prefix + "_axle", m_axisFont);
  WriteFont(p, "Comment", m_commentFont);
  // Each kind keeps its width under its own key: the frequency plot's width must not become
  // the width of the next time plot.
  if (m_kind == "CMatrixPlot")
    p.writeInt(kLastUsed, "Pen_Width_Frequ", m_lineWidth);
  else
    p.writeInt(kLastUsed, "Pen_Width_Line", m_lineWidth);
  p.writeInt(kLastUsed, "Plot_Header", (m_flags & kPlotShowHeaders) ? 1 : 0);
  p.writeInt(kLastUsed, "Plot_test_item", (m_flags & kPlotShowSection) ? 1 : 0);
}

// ---- range getters ----

namespace {

// An empty slot inside the list throws just like an index outside it.
const CPlotInformation& Record(const std::vector<std::unique_ptr<CPlotInformation>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[i])
    throw std::invalid_argument("plot information index out of range");
  return *list[i];
}

// The largest maximum (or smallest minimum) of records first, first + step, ...
double OverRecords(const std::vector<std::unique_ptr<CPlotInformation>>& list, int first,
                   int step, bool maximum) {
  double result = 0;
  // Marks whether a first value was taken. Starting from 0 instead would spoil ranges on one side
  // of zero: maxima -5 and -2 must give -2, not 0. The visited slots must not be null.
  bool any = false;
  for (int r = first; r < static_cast<int>(list.size()); r += step) {
    const double v = maximum ? list[r]->m_max : list[r]->m_min;
    if (!any || (maximum ? v > result : v < result)) result = v;
    any = true;
  }
  return result;
}

}  // namespace

// In the XY layout record 0 is the common x axis. In the pairs layout records 0, 2, 4, ... hold x
// and 1, 3, 5, ... hold y, hence the step of 2. Other layouts give 0.
double CMyPlotDoc::GetMaxX(int) {
  if (m_layoutMode == kLayoutXY) return Record(m_plotInfos, 0).m_max;
  if (m_layoutMode == kLayoutPairs) return OverRecords(m_plotInfos, 0, 2, true);
  return 0;
}

double CMyPlotDoc::GetMinX(int) {
  if (m_layoutMode == kLayoutXY) return Record(m_plotInfos, 0).m_min;
  if (m_layoutMode == kLayoutPairs) return OverRecords(m_plotInfos, 0, 2, false);
  return 0;
}

double CMyPlotDoc::GetMaxY(int i) {
  switch (m_layoutMode) {
    case kLayoutOneStrip: return OverRecords(m_plotInfos, 0, 1, true);
    case kLayoutShiftedStrip: return Record(m_plotInfos, i).m_max;
    case kLayoutXY: return OverRecords(m_plotInfos, 1, 1, true);
    case kLayoutPairs: return OverRecords(m_plotInfos, 1, 2, true);
    case kLayoutAllRecords: return OverRecords(m_plotInfos, 0, 1, true);
    default:
      // Reached by modes that equal none of the cases, such as 0x8 alone or combined bits. 0x4 |
      // 0x8 = 0xC still contains the shifted-strip bit, so with m_allRecords at 0 it takes the
      // largest maximum of all records.
      if ((m_layoutMode & kLayoutShiftedStrip) && m_allRecords == 0)
        return OverRecords(m_plotInfos, 0, 1, true);
      return Record(m_plotInfos, i).m_max;
  }
}

double CMyPlotDoc::GetMinY(int i) {
  switch (m_layoutMode) {
    case kLayoutOneStrip: return OverRecords(m_plotInfos, 0, 1, false);
    case kLayoutShiftedStrip: return Record(m_plotInfos, i).m_min;
    case kLayoutXY: return OverRecords(m_plotInfos, 1, 1, false);
    case kLayoutPairs: return OverRecords(m_plotInfos, 1, 2, false);
    case kLayoutAllRecords: return OverRecords(m_plotInfos, 0, 1, false);
    default: return Record(m_plotInfos, i).m_min;
  }
}

// ---- files and curves ----

void CMyPlotDoc::SetFileList(const std::vector<CInputfileinfo>* files,
                             const std::vector<unsigned>* channels) {
  if (files) {
    auto copy = std::make_unique<std::vector<CInputfileinfo>>();
    CopyProjectInfo(const_cast<std::vector<CInputfileinfo>*>(files), copy.get(), 0);
    if (copy->empty()) throw std::invalid_argument("empty file list");
    // The pointer stays good after the move below, since only the unique_ptr moves and not the
    // vector. Earlier lists stay in m_fileInfoLists too, so pointers into them hold until the
    // document ends. An empty copy has thrown before this, leaving the current list as it was.
    m_currentFileInfo = copy.get();
    m_fileInfoLists.push_back(std::move(copy));
  } else {
    m_currentFileInfo = nullptr;
  }
  if (channels) {
    // Only grows: after five channels, a call with three replaces entries 0 to 2 and leaves 3 and
    // 4 standing.
    if (m_selectedChannels.size() < channels->size()) m_selectedChannels.resize(channels->size());
    std::copy(channels->begin(), channels->end(), m_selectedChannels.begin());
  }
}

void CMyPlotDoc::SetFileNames(const std::vector<std::string>& names) {
  m_fileNames = names;
  m_fileCount = static_cast<int>(m_fileNames.size());
}

int CMyPlotDoc::AddFileChannel(int file, int channel) {
  // Channel 3 of file 2 becomes 0x00030002. The mask keeps a large or negative file number from
  // spilling into the channel half.
  m_curves.push_back(static_cast<std::uint32_t>(channel) << 16 | (static_cast<std::uint32_t>(file) & 0xFFFFu));
  return 1;
}

int CMyPlotDoc::GetCurveCount() const {
  return static_cast<int>(IsMatrixPlot() ? m_matrixCurves.size() : m_curves.size());
}

int CMyPlotDoc::GetCurveFileNumber(int i) const {
  if (IsMatrixPlot()) {
    if (i < 0 || i >= static_cast<int>(m_matrixCurves.size()))
      throw std::invalid_argument("curve index out of range");
    return m_matrixCurves[i]->m_fileNumber & 0xFFFF;
  }
  if (i < 0) throw std::invalid_argument("curve index out of range");
  if (i >= static_cast<int>(m_curves.size())) return 1;
  return static_cast<int>(m_curves[i] & 0xFFFFu);
}

// An index past the pairs counts as file 1, so a plot without curves gets its first open file. The
// result is null where the list holds an empty entry.
CInputfile* CMyPlotDoc::GetCurveFile(int i) {
  const unsigned n = static_cast<std::uint16_t>(GetCurveFileNumber(i));
  if (n == 0) throw std::invalid_argument("file number 0");
  if (n > m_openFiles.size()) throw CKOLVARException("GetAt failed");
  return m_openFiles[n - 1].get();
}

int CMyPlotDoc::SelectCurveChannel(int i) {
  if (IsMatrixPlot()) return 1;
  // Checked here because GetCurveFile would quietly answer for file 1 when the index lies past the
  // end.
  if (i < 0 || i >= static_cast<int>(m_curves.size()))
    throw std::invalid_argument("curve index out of range");
  CInputfile* file = GetCurveFile(i);
  int c = static_cast<int>(m_curves[i] >> 16);
  // Only the current channel is clipped; the pair in the curve list keeps its number.
  c = std::min(c, file->GetChannelCount());
  m_currentChannel = c;
  switch (file->GetMatrixType()) {
    case 502:
      // Two columns per channel: channel 3 uses x = 5 and y = 6, exchanged when the axes are
      // swapped.
      m_xColumn = m_swapAxes ? 2 * c : 2 * c - 1;
      m_yColumn = m_swapAxes ? 2 * c - 1 : 2 * c;
      m_zColumn = c;
      break;
    case 503:
      // Three columns per channel: channel 3 uses z = 7, x = 8 and y = 9. Swapping exchanges x and
      // y and leaves z alone.
      m_xColumn = m_swapAxes ? 3 * c : 3 * c - 1;
      m_yColumn = m_swapAxes ? 3 * c - 1 : 3 * c;
      m_zColumn = 3 * c - 2;
      break;
    default:
      m_xColumn = m_yColumn = m_zColumn = c;
  }
  return c & 0xFFFF;
}

// Goes through SelectCurveChannel, so the last matching curve stays current afterwards and its
// file must be open. Channels come in curve order, a channel drawn twice is listed twice, and a
// matrix plot gives 1 per element.
int CMyPlotDoc::GetChannelsOfFile(int file, std::vector<unsigned>* channels) {
  if (channels) channels->clear();
  int count = 0;
  for (int i = 0; i < GetCurveCount(); ++i) {
    if (GetCurveFileNumber(i) != file) continue;
    const int c = SelectCurveChannel(i);
    if (channels) channels->push_back(static_cast<unsigned>(c));
    ++count;
  }
  return count;
}

// Appends to the given list without clearing it. The pointers are borrowed from the document and
// end with their elements, for example in RemoveFileCurves.
int CMyPlotDoc::GetMatrixCurvesOfFile(int file, std::vector<CPlotM*>* curves) {
  int count = 0;
  for (auto& curve : m_matrixCurves) {
    if ((curve->m_fileNumber & 0xFFFF) != file) continue;
    if (curves) curves->push_back(curve.get());
    ++count;
  }
  return count;
}

void CMyPlotDoc::RemoveFileCurves(int file) {
  if (IsMatrixPlot()) {
    for (int i = static_cast<int>(m_matrixCurves.size()) - 1; i >= 0; --i)
      if ((m_matrixCurves[i]->m_fileNumber & 0xFFFF) == file)
        m_matrixCurves.erase(m_matrixCurves.begin() + i);
    return;
  }
  // Runs backwards so that an erase moves only entries already visited.
  for (int i = static_cast<int>(m_curves.size()) - 1; i >= 0; --i)
    if (static_cast<int>(m_curves[i] & 0xFFFFu) == file) m_curves.erase(m_curves.begin() + i);
  // Closes the gap in the numbering to match the shift in RemoveOpenFile: with file 2 removed,
  // 0x00010003 becomes 0x00010002, the channel half unchanged.
  for (auto& pair : m_curves) {
    const int n = static_cast<std::int16_t>(pair & 0xFFFFu);
    if (n > file) pair = (pair & 0xFFFF0000u) | static_cast<std::uint32_t>(n - 1);
  }
}

void CMyPlotDoc::AddOpenFile(std::unique_ptr<CInputfile> file) {
  m_openFiles.push_back(std::move(file));
}

void CMyPlotDoc::RemoveOpenFile(int index) {
  if (index < 0 || index >= static_cast<int>(m_openFiles.size())) return;
  // Must come before the erase, which destroys the file and would leave m_currentFile dangling.
  // The curve list is not touched here; its matching call is RemoveFileCurves(index + 1).
  if (m_currentFile == m_openFiles[index].get()) m_currentFile = nullptr;
  m_openFiles.erase(m_openFiles.begin() + index);
  if (index < static_cast<int>(m_fileNames.size())) m_fileNames.erase(m_fileNames.begin() + index);
  m_fileCount = static_cast<int>(m_fileNames.size());
}

void CMyPlotDoc::CloseOpenFiles() {
  m_currentFile = nullptr;
  m_openFiles.clear();
}

std::unique_ptr<CInputfile> CMyPlotDoc::ReplaceOpenFile(int index, std::unique_ptr<CInputfile> file) {
  if (index < 0 || index > static_cast<int>(m_openFiles.size()))
    throw std::invalid_argument("open file index out of range");
  if (index == static_cast<int>(m_openFiles.size())) {
    m_openFiles.push_back(std::move(file));
    return nullptr;
  }
  // Done before the swap, while `file` still holds the new object. After the swap it holds the old
  // one, and returning it passes ownership to the caller.
  if (m_currentFile == m_openFiles[index].get()) m_currentFile = file.get();
  std::swap(m_openFiles[index], file);
  return file;
}

// ---- scales ----

void CMyPlotDoc::SetScaleInfos(const std::vector<std::unique_ptr<CScaleInfo>>& scales) {
  // Never shrinks: records beyond the new ones stay and are still used by ApplyScaleInfos.
  if (m_scaleInfos.size() < scales.size()) m_scaleInfos.resize(scales.size());
  for (std::size_t i = 0; i < scales.size(); ++i) {
    // A null source also gets a record, one with the default values, and so replaces whatever the
    // slot held.
    auto record = std::make_unique<CScaleInfo>();
    if (scales[i]) {
      record->yAuto = scales[i]->yAuto;
      record->yMax = scales[i]->yMax;
      record->yMin = scales[i]->yMin;
      record->yFurther1 = scales[i]->yFurther1;
      record->yFurther2 = scales[i]->yFurther2;
    }
    m_scaleInfos[i] = std::move(record);
  }
}

// An automatic flag of 0 means fixed limits, which overwrite the computed ones; x and y are
// decided separately. There must be a range record for each scale record that is set, otherwise
// Record throws after the earlier ones have been changed.
void CMyPlotDoc::ApplyScaleInfos() {
  for (std::size_t i = 0; i < m_scaleInfos.size(); ++i) {
    const CScaleInfo* s = m_scaleInfos[i].get();
    if (!s) continue;
    CPlotInformation& r = const_cast<CPlotInformation&>(Record(m_plotInfos, static_cast<int>(i)));
    if (s->xAuto == 0) {
      r.m_xMax = s->xMax;
      r.m_xMin = s->xMin;
      r.m_xLogMax = s->xLogMax;
      r.m_xLogMin = s->xLogMin;
    }
    if (s->yAuto == 0) {
      r.m_max = s->yMax;
      r.m_min = s->yMin;
      r.m_upperDecade = s->yLogMax;
      r.m_lowerDecade = s->yLogMin;
      r.m_yAxis1 = s->yFurther1;
      r.m_yAxis2 = s->yFurther2;
      r.m_yAxis3 = s->y2Max;
      r.m_yAxis4 = s->y2Min;
    }
  }
}

// ---- report output ----

bool CMyPlotDoc::ReplaceHeaderPlaceholders(const std::vector<std::string>& fileNames,
                                           const std::string& channelName,
                                           const std::string& channelUnit,
                                           const std::string& testTrack,
                                           const std::string& pictureKey,
                                           const CFilename& pictureFile) {
  if (fileNames.empty()) throw std::invalid_argument("no file names");
  if (!m_wordOutput || !m_word) return true;
  // The first name decides for all: when it is empty, no file name key is replaced. Otherwise the
  // first file fills both "#+filename+#" and "#+filename1+#", the second "#+filename2+#".
  if (!fileNames[0].empty()) {
    m_word->ReplaceKey("#+filename+#", NamePart(fileNames[0]));
    for (std::size_t k = 1; k <= fileNames.size(); ++k)
      m_word->ReplaceKey(kv::format("#+filename%i+#", static_cast<int>(k)), NamePart(fileNames[k - 1]));
  }
  // An empty text leaves its key standing in the report, here and in the two lines below.
  if (!channelName.empty()) m_word->ReplaceKey("#+channelname+#", channelName);
  if (!channelUnit.empty()) m_word->ReplaceKey("#+channelunit+#", channelUnit);
  if (!testTrack.empty()) m_word->ReplaceKey("#+testtrack+#", testTrack);
  // The result is kept so that the move to the first line happens even when the picture failed.
  const bool pictured = m_word->InsertPicture(pictureKey, std::string(pictureFile));
  m_word->GoToFirstLine();
  return pictured;
}

// Stores the channel and file pairs only, not the matrix curve objects. The type name and
// "chan_sel" must stay the same as in ReadCurvesXml, which looks the element up by them.
bool CMyPlotDoc::WriteCurvesXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent,
                                const std::string& name) const {
  if (!parent) return false;
  CXXMLFile::CElement* element = xml.AddTypedElement(parent, name, "MyPlotDoc");
  if (!element) return false;
  return m_curves.SaveXml(xml, element, "chan_sel");
}

bool CMyPlotDoc::ReadCurvesXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent,
                               const std::string& name) {
  if (!parent) return false;
  CXXMLFile::CElement* element = xml.FindTypedElement(parent, name, "MyPlotDoc");
  // Without a matching element the current curves stay unchanged.
  if (!element) return false;
  return m_curves.LoadXml(xml, element, "chan_sel");
}
