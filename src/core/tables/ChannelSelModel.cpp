/*
 * Turns the caller's counts, matrices and list into filled channel grids, and writes the grids'
 * selection back into those same arrays. The constructor derives file names, columns and rows per
 * tab from the document class, and nearly every later decision branches on that class name. Check
 * has to pass before Preselect and StoreSelection, which index the arrays without testing their
 * sizes. OpenFiles comes before BuildTab and Preselect because the names it collects become row
 * titles and cell texts, and BuildTab comes before Preselect, which addresses the cells by row and
 * column. The Word template choice at the end is independent of the grids and shares only
 * FileTitle.
 */
#include "core/tables/ChannelSelModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/general/ChannelSelection.h"
#include "core/services/OfficeConversions.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadOnly = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

std::string channelTitle(int k) { return kv::format("Channel %i", k); }

}  // namespace

// File channels count from 1, so channel k ends up in names[k - 1]. The names are cleared only
// once the header has been read, so an earlier failure leaves the caller's vector as it was. A
// standard exception from any of the file calls in the block is reported as Failed and does not
// leave the function.
CChannelSelModel::OpenResult CChannelSelModel::ReadChannelNames(const std::string& path,
                                                                std::vector<std::string>& names) {
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), 0));
  if (!f) return OpenResult::NoObject;
  try {
    if (!f->Open(kReadOnly, true)) {
      f->FreeBuffers();
      return OpenResult::Failed;
    }
    // The file is open from here on, so the failure paths below abort it before freeing the
    // buffers; the failed open above only frees them.
    if (!f->ReadHeader(0)) {
      f->Abort();
      f->FreeBuffers();
      return OpenResult::Failed;
    }
    names.clear();
    for (int k = 1; k <= f->GetChannelCount(); ++k) names.push_back(f->GetChannelName(k));
    f->Close();
  } catch (const std::exception&) {
    f->Abort();
    f->FreeBuffers();
    return OpenResult::Failed;
  }
  return OpenResult::Opened;
}

// The matrices and counts are held by reference, the document, list and channel names by pointer,
// so all of them must outlive the model.
CChannelSelModel::CChannelSelModel(const CChannelSelDocument* document, std::vector<SelectionMatrix>& matrices,
                                   const std::vector<ChannelCounts>& counts, std::vector<std::uint32_t>* list,
                                   const std::string& fileName, const std::vector<std::string>* channelNames)
    : m_document(document), m_matrices(matrices), m_counts(counts), m_list(list), m_channelNames(channelNames) {
  m_docClass = document ? document->ClassName() : "Other";
  const int tabs = std::max<int>(1, static_cast<int>(counts.size()));
  if (document) {
    if (m_docClass == "CTPlotDoc" || m_docClass == "C1DimPlot") {
      m_fileNames = document->FileNames();
      m_columns.push_back(counts.empty() ? 0 : static_cast<int>(counts[0].size()));
    } else if (m_docClass == "CMatrixPlot") {
      const std::vector<std::string> names = document->FileNames();
      // Single-file mode keeps at most the first file and therefore gives at most one tab.
      const int n = document->SingleFileMode() ? std::min<int>(1, static_cast<int>(names.size()))
                                               : static_cast<int>(names.size());
      for (int t = 0; t < n; ++t) {
        m_fileNames.push_back(names[static_cast<std::size_t>(t)]);
        // A file without a counts entry still gets its tab, with zero columns.
        m_columns.push_back(t < static_cast<int>(counts.size()) ? static_cast<int>(counts[static_cast<std::size_t>(t)].size()) : 0);
      }
    } else if (m_docClass == "CProjektDoc" || m_docClass == "CSingleDoc") {
      const std::vector<std::string> names = document->FileNames();
      m_fileNames.push_back(names.empty() ? std::string() : names[0]);
      // These documents have exactly one column, however many counts the caller passes.
      m_columns.push_back(1);
    }
  } else {
    m_fileNames.push_back(fileName);
    m_columns.push_back(counts.empty() ? 0 : static_cast<int>(counts[0].size()));
  }
  // Pads with zero so that there is an entry for each counts tab and at least one in total. A
  // class name not handled above gets its zero columns here.
  m_columns.resize(static_cast<std::size_t>(std::max<int>(tabs, static_cast<int>(m_columns.size()))), 0);
  m_maxChannels.assign(m_columns.size(), 0);
  for (std::size_t t = 0; t < m_columns.size() && t < counts.size(); ++t) {
    // Outside matrix plots only the first tab exists, so further counts are ignored.
    if (!IsMatrixPlot() && t > 0) break;
    const ChannelCounts& c = counts[t];
    // Only columns that are shown may raise the row number: a project with counts {4, 9} has one
    // column and gets 4 rows, not 9.
    const auto used = std::min<std::size_t>(c.size(), static_cast<std::size_t>(std::max(0, m_columns[t])));
    for (std::size_t j = 0; j < used; ++j) m_maxChannels[t] = std::max(m_maxChannels[t], static_cast<int>(c[j]));
  }
}

// Overwrites from the front and never shortens: two names set over three leave the third in place.
// The result is the number of names given, not the number held.
int CChannelSelModel::SetFileNames(const std::vector<std::string>& names) {
  if (m_fileNames.size() < names.size()) m_fileNames.resize(names.size());
  std::copy(names.begin(), names.end(), m_fileNames.begin());
  return static_cast<int>(names.size());
}

bool CChannelSelModel::IsFileGrid() const {
  return m_docClass == "CTPlotDoc" || m_docClass == "C1DimPlot" || m_docClass == "CProjektDoc" ||
         m_docClass == "CSingleDoc" || m_docClass == "Other";
}

// A matrix plot without files has no tab at all; every other class has one, even when its grid is
// empty.
int CChannelSelModel::TabCount() const { return IsMatrixPlot() ? static_cast<int>(m_fileNames.size()) : 1; }

int CChannelSelModel::ColumnCount(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_columns.size()) ? m_columns[static_cast<std::size_t>(tab)] : 0;
}

int CChannelSelModel::MaxChannels(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_maxChannels.size()) ? m_maxChannels[static_cast<std::size_t>(tab)] : 0;
}

// Returns a reference, so a tab without counts needs an object that outlives the call; the static
// empty vector serves for that.
const CChannelSelModel::ChannelCounts& CChannelSelModel::countsOf(int tab) const {
  static const ChannelCounts none;
  return tab >= 0 && tab < static_cast<int>(m_counts.size()) ? m_counts[static_cast<std::size_t>(tab)] : none;
}

// Stops at the first mismatch and reports it with numbers from 1. Arrays may be larger than needed
// but not smaller: counts {4, 6} over matrix columns of 4 and 5 cells fail at j = 1, named as
// column 2.
bool CChannelSelModel::Check(std::string& error) const {
  if (m_counts.empty()) {
    error = kv::LoadString(39812);
    return false;
  }
  const int tabs = TabCount();
  for (int t = 0; t < tabs; ++t) {
    const ChannelCounts& c = countsOf(t);
    const int columns = ColumnCount(t);
    if (static_cast<int>(c.size()) < columns) {
      error = kv::format(kv::LoadString(39813).c_str(), t + 1,
                         static_cast<int>(c.size()), columns);
      return false;
    }
    if (t >= static_cast<int>(m_matrices.size())) {
      error = kv::format(kv::LoadString(39814).c_str(), t + 1);
      return false;
    }
    const SelectionMatrix& m = m_matrices[static_cast<std::size_t>(t)];
    for (int j = 0; j < columns; ++j) {
      // Reading c[j] relies on the test above, which has ensured at least as many counts as
      // columns.
      if (j >= static_cast<int>(m.size()) || m[static_cast<std::size_t>(j)].size() < c[static_cast<std::size_t>(j)]) {
        error = kv::format(kv::LoadString(39815).c_str(), j + 1,
                           t + 1, j < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(j)] : 0u);
        return false;
      }
    }
  }
  // These classes take a file name for each column. Projects and single files are left out because
  // the constructor gives them one name and one column.
  if (m_docClass == "CTPlotDoc" || m_docClass == "C1DimPlot" || m_docClass == "Other") {
    if (static_cast<int>(m_fileNames.size()) < ColumnCount(0)) {
      error = kv::format(kv::LoadString(39816).c_str(), static_cast<int>(m_fileNames.size()),
                         ColumnCount(0));
      return false;
    }
  }
  return true;
}

// Only projects, single files and the case without a document read files here; plot documents
// supply their names through their own methods, so for them this succeeds with an empty list.
bool CChannelSelModel::OpenFiles(const ChannelNameReader& reader) {
  m_inputFiles.clear();
  std::vector<std::string> paths;
  if (m_docClass == "CProjektDoc" || m_docClass == "CSingleDoc") {
    if (m_document) paths.push_back(m_document->FirstDataFile());
  } else if (m_docClass == "Other") {
    // The error_code form reports a file-system error as "not a regular file" instead of throwing.
    // Only the first name is tested; if it fails, no file is opened and the row titles fall back.
    std::error_code ec;
    if (!m_fileNames.empty() && !m_fileNames[0].empty() && std::filesystem::is_regular_file(m_fileNames[0], ec))
      paths = m_fileNames;
  }
  for (const std::string& path : paths) {
    OpenedFile file;
    // An empty path skips the reader but still gets an entry, because entry j must stay the file
    // of column j.
    const OpenResult r = path.empty() ? OpenResult::NoObject : reader(path, file.names);
    if (r == OpenResult::Failed) {
      // One failed file discards the names already read, so no partly filled list remains.
      m_inputFiles.clear();
      return false;
    }
    file.opened = r == OpenResult::Opened;
    m_inputFiles.push_back(std::move(file));
  }
  // A project whose first file makes no object keeps an empty list.
  if ((m_docClass == "CProjektDoc" || m_docClass == "CSingleDoc") && !m_inputFiles.empty() && !m_inputFiles[0].opened)
    m_inputFiles.clear();
  return true;
}

// Accepts both separators, so "a/b\c.dat" gives "c.dat". A path ending in a separator gives an
// empty title.
std::string CChannelSelModel::FileTitle(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Here k counts from 1. For file grids the presence of the caller's list decides between real
// channel names and numbered titles. An opened file with fewer names than rows gives empty titles
// for the rest, so the row number still matches the channel.
std::string CChannelSelModel::rowTitle(int tab, int k) const {
  auto fileName = [&](std::size_t file, int channel) -> std::string {
    if (file >= m_inputFiles.size() || !m_inputFiles[file].opened) return {};
    const auto& names = m_inputFiles[file].names;
    return channel >= 1 && channel <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(channel - 1)]
                                                                     : std::string();
  };
  if (m_docClass == "CTPlotDoc" || m_docClass == "C1DimPlot")
    return m_list ? m_document->CurveFileChannelName(k) : channelTitle(k);
  if (m_docClass == "CMatrixPlot") return m_document->RowDescription(tab, k);
  if (m_docClass == "CProjektDoc" || m_docClass == "CSingleDoc")
    return m_list && !m_inputFiles.empty() ? fileName(0, k) : channelTitle(k);
  if (m_docClass == "Other") {
    const bool opened = !m_inputFiles.empty() && m_inputFiles[0].opened;
    if (m_list && opened) return fileName(0, k);
    // Rows beyond the caller's names fall through to the numbered form: with three names, row 5
    // becomes "Channel 5".
    if (m_channelNames && k - 1 < static_cast<int>(m_channelNames->size()))
      return (*m_channelNames)[static_cast<std::size_t>(k - 1)];
    return channelTitle(k);
  }
  return {};
}

// Only adds rows and columns, so it expects an empty grid. The rows follow the longest column;
// Preselect later disables the surplus cells of shorter ones.
void CChannelSelModel::BuildTab(int tab, CChannelGrid& grid) const {
  for (int k = 1; k <= MaxChannels(tab); ++k) grid.AddRow(rowTitle(tab, k));
  if (IsFileGrid()) {
    for (int j = 0; j < ColumnCount(0) && j < static_cast<int>(m_fileNames.size()); ++j)
      grid.AddColumn(FileTitle(m_fileNames[static_cast<std::size_t>(j)]));
  } else if (IsMatrixPlot()) {
    for (std::size_t j = 0; j < countsOf(tab).size(); ++j)
      grid.AddColumn(m_document->ColumnDescription(tab, static_cast<int>(j) + 1));
  }
}

CChannelGrid* CChannelSelModel::listGrid(const std::vector<CChannelGrid*>& grids) const {
  return grids.empty() ? nullptr : grids.back();
}

// The selection comes from the list when there is one, and the matrices are then not consulted.
// The closing loop runs in both cases and sets unavailable cells and texts.
void CChannelSelModel::Preselect(const std::vector<CChannelGrid*>& grids) const {
  const int tabs = std::min<int>(TabCount(), static_cast<int>(grids.size()));
  if (m_list) {
    if (CChannelGrid* g = listGrid(grids)) {
      // Must precede the selecting, so that the cells are listed in the caller's order and not
      // sorted.
      g->Ordered = true;
      // The high half is the row and the low half the column, both from 1: 0x00030002 selects row
      // index 2, column index 1.
      for (std::uint32_t v : *m_list) g->SelectCell(static_cast<int>(v >> 16) - 1, static_cast<int>(v & 0xFFFF) - 1);
    }
  } else {
    for (int t = 0; t < tabs; ++t) grids[static_cast<std::size_t>(t)]->Ordered = false;
    if (IsMatrixPlot()) {
      int s = 0;
      for (int t = 0; t < tabs; ++t) {
        CChannelGrid& g = *grids[static_cast<std::size_t>(t)];
        // The offset is the number of cells selected on earlier pages: pages with 4, 3 and 2 cells
        // get offsets 0, 4 and 7.
        g.ColourOffset = s;
        const ChannelCounts& c = countsOf(t);
        const SelectionMatrix& m = m_matrices[static_cast<std::size_t>(t)];
        for (std::size_t j = 0; j < c.size() && j < m.size(); ++j)
          for (unsigned k = 0; k < c[j] && k < m[j].size(); ++k)
            if (m[j][k]) g.SelectCell(static_cast<int>(k), static_cast<int>(j));
        s += g.CountSelected();
        // Switched on only after this page is filled, so that Notify does not announce each
        // preselected cell.
        g.Notify = true;
      }
    } else if (m_docClass != "Other" && IsFileGrid() && tabs > 0) {
      CChannelGrid& g = *grids[0];
      const ChannelCounts& c = countsOf(0);
      const SelectionMatrix& m = m_matrices[0];
      for (int j = 0; j < ColumnCount(0); ++j)
        for (unsigned k = 0; k < c[static_cast<std::size_t>(j)]; ++k)
          if (m[static_cast<std::size_t>(j)][k]) g.SelectCell(static_cast<int>(k), j);
    }
  }
  for (int t = 0; t < tabs; ++t) {
    CChannelGrid& g = *grids[static_cast<std::size_t>(t)];
    const ChannelCounts& c = countsOf(t);
    for (int j = 0; j < ColumnCount(t); ++j) {
      const auto count = static_cast<int>(c[static_cast<std::size_t>(j)]);
      // With 8 rows and a column of 3 channels, rows 3 to 7 of that column have no channel behind
      // them and become unavailable.
      for (int k = count; k < MaxChannels(t); ++k) g.DisableCell(k, j);
      for (int k = 0; k < count; ++k) {
        std::string text;
        if (m_docClass == "CTPlotDoc" || m_docClass == "C1DimPlot") {
          // The channel name stands before the line feed because the cell tip shows the text only
          // up to there.
          text = m_document->InputChannelName(j, k + 1) + "\n" + m_fileNames[static_cast<std::size_t>(j)];
        } else if (IsMatrixPlot()) {
          text = m_document->RowDescription(t, k + 1) + " - " + m_document->ColumnDescription(t, j + 1);
        } else if (m_docClass == "Other" && !m_inputFiles.empty()) {
          const auto file = static_cast<std::size_t>(j);
          if (file < m_inputFiles.size() && m_inputFiles[file].opened) {
            const auto& names = m_inputFiles[file].names;
            const std::string name = k < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k)] : std::string();
            text = name + "\n" + m_fileNames[file];
          }
        }
        if (!text.empty()) g.SetCellText(k, j, text);
      }
    }
  }
}

// Emptying the list first makes an ordered grid list its cells column by column, instead of
// appending them to earlier choices.
void CChannelSelModel::SelectAll(int tab, CChannelGrid& grid) const {
  grid.ClearSelectionList();
  const ChannelCounts& c = countsOf(tab);
  for (int j = 0; j < ColumnCount(tab) && j < static_cast<int>(c.size()); ++j)
    for (int k = 0; k < static_cast<int>(c[static_cast<std::size_t>(j)]); ++k)
      if (!grid.IsUnavailable(k, j)) grid.SelectCell(k, j);
}

void CChannelSelModel::ClearAll(int tab, CChannelGrid& grid) const {
  const ChannelCounts& c = countsOf(tab);
  for (int j = 0; j < ColumnCount(tab) && j < static_cast<int>(c.size()); ++j)
    for (int k = 0; k < static_cast<int>(c[static_cast<std::size_t>(j)]); ++k)
      if (!grid.IsUnavailable(k, j)) grid.DeselectCell(k, j);
}

void CChannelSelModel::SelectDiagonal(int tab, CChannelGrid& grid) const {
  grid.ClearSelectionList();
  ClearAll(tab, grid);
  // The shorter side limits the diagonal: 3 rows and 5 columns give (0,0), (1,1) and (2,2).
  // Unavailable cells on it are skipped.
  for (int k = 0; k < ColumnCount(tab); ++k)
    if (k < grid.GetRowCount() && k < grid.GetColumnCount() && !grid.IsUnavailable(k, k)) grid.SelectCell(k, k);
}

// A change on one page shifts the offsets of all pages after it, so the whole row of pages is
// recomputed.
void CChannelSelModel::RenumberPages(const std::vector<CChannelGrid*>& grids) const {
  if (!IsMatrixPlot()) return;
  int s = 0;
  for (CChannelGrid* g : grids) {
    g->ColourOffset = s;
    s += static_cast<int>(g->GetSelectedRows().size());
  }
}

int CChannelSelModel::CountForOk(const std::vector<CChannelGrid*>& grids) const {
  int s = 0;
  const int tabs = std::min<int>(TabCount(), static_cast<int>(grids.size()));
  for (int t = 0; t < tabs; ++t) {
    CChannelGrid& g = *grids[static_cast<std::size_t>(t)];
    if (IsMatrixPlot()) g.ColourOffset = s;
    s += g.CountSelected();
  }
  return s;
}

// Every cell within the counts is overwritten with 1 or 0, so a preselecting value such as 5 comes
// back as 1. Matrix cells beyond the counts keep their values.
void CChannelSelModel::StoreSelection(const std::vector<CChannelGrid*>& grids) const {
  const int tabs = std::min<int>(TabCount(), static_cast<int>(grids.size()));
  for (int t = 0; t < tabs; ++t) {
    const CChannelGrid& g = *grids[static_cast<std::size_t>(t)];
    const ChannelCounts& c = countsOf(t);
    SelectionMatrix& m = m_matrices[static_cast<std::size_t>(t)];
    for (int j = 0; j < ColumnCount(t); ++j)
      for (int k = 0; k < static_cast<int>(c[static_cast<std::size_t>(j)]); ++k)
        m[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = g.IsSelected(k, j) ? 1 : 0;
  }
  // The list is cleared even when there is no grid to refill it from.
  if (m_list) {
    m_list->clear();
    // Reverses the decoding in Preselect: row index 2, column index 1 is stored as 0x00030002.
    // Each half has 16 bits, which limits row and column numbers to 65535.
    if (const CChannelGrid* g = listGrid(grids))
      for (std::size_t i = 0; i < g->GetSelectedRows().size(); ++i)
        m_list->push_back(((g->GetSelectedRows()[i] + 1) & 0xFFFFu) << 16 | ((g->GetSelectedColumns()[i] + 1) & 0xFFFFu));
  }
}

// ---------------------------------------------------------------- Word template

bool CWordTemplateChoice::Load(const std::string& path, kv::UserReport& report) {
  // Without a new path and without an earlier template this returns false silently, since nothing
  // was chosen that could be reported.
  if (!path.empty()) m_template = path;
  if (m_template.empty()) return false;
  std::ifstream probe(m_template, std::ios::binary);
  if (!probe) {
    report.show(m_template + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    // Only the path is dropped here; title, keys, keyword and the output switch keep their earlier
    // values.
    m_template.clear();
    return false;
  }
  // The probe only tests that the file opens, and is closed before the keys are collected from the
  // same file.
  probe.close();
  m_title = CChannelSelModel::FileTitle(m_template);
  const std::size_t cut = m_template.find_last_of("/\\");
  // The stored directory keeps its trailing separator. A bare file name leaves the setting
  // unchanged.
  if (cut != std::string::npos) kv::Profile::user().writeString("Last_used", "TemplatePath", m_template.substr(0, cut + 1));
  // Only the keys of the template now chosen are offered.
  m_keys.clear();
  // A template that cannot be read has said so: it is no choice.
  if (CollectWordTemplateKeys(CFilename(m_template), m_keys) < 0) {
    // Unlike the failed probe above, this also switches Word output off, because the earlier keys
    // are already gone.
    m_template.clear();
    m_output = false;
    return false;
  }
  const std::vector<std::string> texts = KeyTexts();
  if (!texts.empty()) {
    ChooseKey(texts.front());
    m_output = true;
  } else {
    // A readable template without keys still counts as loaded, but there is nothing to fill in, so
    // output stays off.
    m_keyword.clear();
    m_output = false;
  }
  return true;
}

// The layout size is parsed from the key text, so keyword, width and height change together.
void CWordTemplateChoice::ChooseKey(const std::string& key) {
  m_keyword = key;
  const auto [w, h] = ParseImageSize(key);
  m_width = w;
  m_height = h;
}

// Searches the result before each insertion, which keeps the order of first appearance: keys A, B,
// A give A, B.
std::vector<std::string> CWordTemplateChoice::KeyTexts() const {
  std::vector<std::string> out;
  for (const CKey_for_Word& k : m_keys)
    if (std::find(out.begin(), out.end(), k.GetKey()) == out.end()) out.push_back(k.GetKey());
  return out;
}
