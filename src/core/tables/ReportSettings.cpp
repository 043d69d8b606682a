/*
 * Keeps the contents of two report pages in tables that the caller owns and stores both as
 * elements below one "Reporting" element. A file added on the settings page has its channel names
 * read once, and the names of the first one go out through a callback, from which SetInputFile can
 * fill the channel rows of a page. InitTables and InitTable lay down the columns that the later
 * steps address by number, so they come first. Saving and loading walk the given pages in order
 * and stop at the first that fails.
 */
#include "core/tables/ReportSettings.h"

#include <algorithm>
#include <memory>

#include "core/tables/ChannelSelModel.h"
#include "core/general/ConfigXml.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

bool CReportOptions::PrintInColour(const kv::Profile& profile) { return profile.getInt("Settings", "bFarbe", 1) != 0; }

void CReportOptions::SetPrintInColour(kv::Profile& profile, bool colour) {
  profile.writeInt("Settings", "bFarbe", colour ? 1 : 0);
}

// ---------------------------------------------------------------- settings page

bool CReportEinstellungenModel::ReadFile(const std::string& path, std::vector<std::string>& names) {
  // The outcome is reduced to yes or no: a result other than Opened counts as unreadable.
  return CChannelSelModel::ReadChannelNames(path, names) == CChannelSelModel::OpenResult::Opened;
}

CReportEinstellungenModel::CReportEinstellungenModel(CGridTable& channels, CGridTable& files)
    : m_channels(channels), m_files(files) {}

// Columns 0 and 1 of the channel table take number and name, so UpdatePlotColumns turns the
// remaining columns 2 and 3 into "Plot 1" and "Plot 2".
void CReportEinstellungenModel::InitTables() {
  m_channels.InitGrid(1, 4, 1, 1);
  m_files.InitGrid(4, 4, 1, 1);
  UpdatePlotColumns();
}

// Loaded files are told apart by the exact text of their path. Nothing is stored until the reader
// has succeeded, so a refused file leaves map, order and table as they were.
bool CReportEinstellungenModel::AddFile(const std::string& path, const FileReader& reader) {
  if (m_fileNames.count(path)) return false;
  std::vector<std::string> names;
  if (!reader || !reader(path, names)) return false;
  m_fileNames[path] = names;
  m_order.push_back(path);
  // The empty rows the table starts with are filled first.
  const int row = static_cast<int>(m_fileNames.size());
  // Row 0 holds the headings, so the file count is also the row of the newest file. With the four
  // rows of InitTables, files one to three fill rows 1 to 3; the fourth gets row 4 and the table
  // grows to five rows.
  if (row >= m_files.GetRowCount()) m_files.SetRows(row + 1, m_files.GetFixedRowCount());
  m_files.SetItemText(row, 0, kv::format("%i", row));
  m_files.SetItemText(row, 1, CChannelSelModel::FileTitle(path));
  m_files.SetItemText(row, 2, kv::format("%i", static_cast<int>(names.size())));
  m_files.SetItemText(row, 3, path);
  m_files.GetGrid().AutoSize();
  // The test is on the count after adding, so the callback also runs for a file added after all
  // others were removed.
  if (m_fileNames.size() == 1 && firstFile) firstFile(names);
  return true;
}

// The path text in column 3 is the key to the loaded files. A heading row, a row outside the table
// or a row whose path is not loaded gives false and changes nothing.
bool CReportEinstellungenModel::RemoveFileOfRow(int row) {
  if (row < m_files.GetFixedRowCount() || row >= m_files.GetRowCount()) return false;
  const std::string path = m_files.GetItemText(row, 3);
  const auto it = m_fileNames.find(path);
  if (it == m_fileNames.end()) return false;
  // Map, order list and table row go together: AddFile takes its next row from the size of the
  // map, so a row left behind here would put the next file in the wrong place.
  m_fileNames.erase(it);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), path), m_order.end());
  m_files.GetGrid().DeleteRow(row);
  return true;
}

void CReportEinstellungenModel::SetInputFile(const std::vector<std::string>& channelNames) {
  const int n = static_cast<int>(channelNames.size());
  m_channels.SetRows(n + 1, 1);
  for (int k = 1; k <= n; ++k) {
    m_channels.SetItemText(k, 0, kv::format("%i", k));
    // Row k shows channel k, whose name stands at index k - 1 because row 0 is the heading.
    m_channels.SetItemText(k, 1, channelNames[static_cast<std::size_t>(k - 1)]);
  }
  // The scan reads the cells of the rows, so it has to follow the resizing.
  UpdatePlotColumns();
}

// Works in two steps: first each column from 2 on is made a plot column if it is not one yet, then
// the last one is searched for a tick. One call adds at most one column, and clearing ticks does
// not take columns away.
void CReportEinstellungenModel::UpdatePlotColumns() {
  CGrid& g = m_channels.GetGrid();
  auto makePlotColumn = [&](int c) {
    m_channels.SetColumnType(c, kCellCheck);
    m_channels.SetItemText(0, c, kv::format("Plot %d", c - 1));
  };
  for (int c = 2; c < g.GetColumnCount(); ++c) {
    // With no rows below the heading this stays true, and the empty heading alone decides. A
    // column that has a heading and check cells throughout is left alone, so its heading text
    // survives.
    bool check = true;
    for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
      if (g.GetCellType(r, c) != kCellCheck) check = false;
    if (!check || m_channels.GetItemText(0, c).empty()) makePlotColumn(c);
  }
  const int last = g.GetColumnCount() - 1;
  if (last < 2) return;
  bool ticked = false;
  for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
    if (g.GetCheck(r, last)) ticked = true;
  // A tick in the last column uses up the spare one. With columns 0 to 3, last is 3, the count
  // becomes 5 and the new column 4 is headed "Plot 3".
  if (ticked) {
    g.SetColumnCount(last + 2);
    makePlotColumn(last + 1);
  }
}

bool CReportEinstellungenModel::SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) {
  CXXMLFile::CElement* element = document.AddElement(parent, "Einstellungen");
  if (!element) return false;
  document.AddTextElement(element, "WordVorlage", WordTemplate);
  if (!m_channels.SaveXml(document, element, "Kanalauswahl")) return false;
  document.AddTextElement(element, "VergleicheDateien", kv::format("%i", CompareFiles ? 1 : 0));
  return true;
}

// Values are taken over as they are read and not rolled back: if the channel table fails,
// WordTemplate already holds the new text while CompareFiles keeps its old value.
bool CReportEinstellungenModel::LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) {
  CXXMLFile::CElement* element = document.FindChild(parent, "Einstellungen");
  if (!element) return false;
  WordTemplate = document.GetChildText(element, "WordVorlage");
  if (!m_channels.LoadXml(document, element, "Kanalauswahl")) return false;
  CompareFiles = kv::parseInt(document.GetChildText(element, "VergleicheDateien")) != 0;
  return true;
}

// ---------------------------------------------------------------- time-plot page

CReportTimeModel::CReportTimeModel(CGridTable& table) : m_table(table) {
  // Sample values that exercise every part of the stored form.
  Scale.xAxis.logScale.min = -6.4;
  Scale.y2Axis.full.max = 896.44;
}

// The column numbers used here are the ones SetInputFile fills: 1 name, 3 and 4 range, 5 plot
// type.
void CReportTimeModel::InitTable() {
  m_table.InitGrid(1, 6, 1, 1);
  m_table.SetItemText(0, 1, "Bezeichnung");
  m_table.SetItemText(0, 2, "-");
  m_table.SetItemText(0, 3, "Min");
  m_table.SetItemText(0, 4, "Max");
  m_table.SetItemText(0, 5, "Typ");
}

void CReportTimeModel::SetInputFile(const std::vector<std::string>& channelNames) {
  const int n = static_cast<int>(channelNames.size());
  m_table.SetRows(n + 1, 1);
  m_table.SetColumnType(5, kCellList);
  for (const char* type : {"normal", "overlay", "overlay2", "xy", "xy2"}) m_table.AddColumnListItem(5, type);
  for (int k = 1; k <= n; ++k) {
    m_table.SetItemText(k, 0, kv::format("%i", k));
    m_table.SetItemText(k, 1, channelNames[static_cast<std::size_t>(k - 1)]);
    // Reading the number and writing it back keeps the range but gives the cell a uniform text
    // with six decimals, so 2.5 shows as 2.500000.
    m_table.SetItemDouble(k, 3, m_table.GetItemDouble(k, 3), "%lf");
    m_table.SetItemDouble(k, 4, m_table.GetItemDouble(k, 4), "%lf");
    // Only an empty type is filled in, so a type already chosen stays.
    if (m_table.GetItemText(k, 5).empty()) m_table.SetItemText(k, 5, "normal");
  }
}

bool CReportTimeModel::SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) {
  CXXMLFile::CElement* element = document.AddElement(parent, "TimePlot");
  if (!element) return false;
  if (!m_table.SaveXml(document, element, "Kanaele")) return false;
  if (!Scale.WriteXml(document, element, "ScaleInfoTest")) return false;
  // An unset callback counts as success; one that is set can fail the whole page.
  if (saveTimePlot && !saveTimePlot(document, element)) return false;
  return true;
}

bool CReportTimeModel::LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) {
  CXXMLFile::CElement* element = document.FindChild(parent, "TimePlot");
  if (!element) return false;
  if (!m_table.LoadXml(document, element, "Kanaele")) return false;
  if (!Scale.ReadXml(document, element, "ScaleInfoTest")) return false;
  if (loadTimePlot && !loadTimePlot(document, element)) return false;
  return true;
}

// ---------------------------------------------------------------- configuration file

bool SaveReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages) {
  CXXMLFile document;
  CXXMLFile::CElement* module = WriteConfigXmlHeader(&document);
  if (!module) return false;
  CXXMLFile::CElement* reporting = document.AddElement(module, "Reporting");
  document.AddComment(reporting, "Reporting-Configuration");
  for (CReportTab* page : pages)
    if (!page->SaveXml(document, reporting)) return false;
  // Reached only when every page has written its element, so a failing page ends the save before
  // this write.
  return SaveConfigXml(&document, CFilename(path), nullptr);
}

bool LoadReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages) {
  CXXMLFile document;
  if (!LoadConfigXml(&document, CFilename(path), nullptr)) return false;
  CXXMLFile::CElement* reporting = CheckConfigXmlHeader(&document, "Reporting", nullptr);
  if (!reporting) return false;
  // Pages ahead of the failing one keep what they have loaded. The pointers are used unchecked, so
  // none may be null.
  for (CReportTab* page : pages)
    if (!page->LoadXml(document, reporting)) return false;
  return true;
}

// Loading goes into the same pages that were saved, so afterwards they hold what the file gave
// back.
bool RoundTripReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages) {
  if (!SaveReportingConfiguration(path, pages)) return false;
  if (!LoadReportingConfiguration(path, pages)) return false;
  // A fresh document is parsed from the file, so the copy reflects the file and not the pages.
  CXXMLFile document;
  document.SetFileName(path);
  if (!document.Parse()) return false;
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // A dot counts only behind the last slash: "a.b/report" becomes "a.b/report_copy", while
  // "a.b/report.xml" becomes "a.b/report_copy.xml".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string copy = hasExtension ? path.substr(0, dot) + "_copy" + path.substr(dot) : path + "_copy";
  document.SetFileName(copy);
  return document.Save();
}

std::string ReportingConfigurationPath(const kv::Profile& profile) {
  const std::string fallback = (profile.path().parent_path() / "Reporting.xml").string();
  return profile.getString("Settings", "ReportingConfigFile", fallback);
}
