#pragma once
// The report settings of a data document and the "Reporting" configuration of an automatic
// report, without their windows.
//
// The report option word: bit 0 (1) create a report file, bit 1 (2) show the cycles, bit 2 (4)
// warnings while reading cycles, bit 3 (8) overflow warnings. "Settings"/"bFarbe" (default 1)
// says whether plots print in colour.
//
// The reporting configuration is an XML configuration file with module "Reporting" (comment
// "Reporting-Configuration"); each page writes its own element below it: "Einstellungen"
// (Word template, channel table "Kanalauswahl", "VergleicheDateien") and "TimePlot" (channel
// table "Kanaele", scale record "ScaleInfoTest", time-plot document "TPlot").
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/general/ScaleXml.h"
#include "core/general/XXMLFile.h"
#include "core/tables/GridTable.h"

namespace kv {
class Profile;
}

struct CReportOptions {
  enum : int { kCreateFile = 1, kShowCycles = 2, kReadWarnings = 4, kOverflowWarnings = 8 };
  static int Word(bool createFile, bool showCycles, bool readWarnings, bool overflowWarnings) {
    return (createFile ? 1 : 0) + 2 * (showCycles ? 1 : 0) + 4 * (readWarnings ? 1 : 0) + 8 * (overflowWarnings ? 1 : 0);
  }
  static bool PrintInColour(const kv::Profile& profile);
  static void SetPrintInColour(kv::Profile& profile, bool colour);
};

// One page of the reporting configuration.
class CReportTab {
 public:
  virtual ~CReportTab() = default;
  virtual bool SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) = 0;
  virtual bool LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) = 0;
  // The channel names of the first file loaded on the settings page.
  virtual void SetInputFile(const std::vector<std::string>& /*channelNames*/) {}
};

// The settings page: channels per plot, the files to compare, the Word template.
class CReportEinstellungenModel : public CReportTab {
 public:
  // Channel names of a data file; false when it cannot be opened or its header read.
  using FileReader = std::function<bool(const std::string& path, std::vector<std::string>& names)>;
  static bool ReadFile(const std::string& path, std::vector<std::string>& names);

  CReportEinstellungenModel(CGridTable& channels, CGridTable& files);
  // Sets both tables up (channel table 1 x 4, file table 4 x 4, one fixed row and column).
  void InitTables();
  // False for a file that cannot be read or is loaded already; otherwise a new row of the file
  // table. The first file's channels go to `firstFile` (every page's SetInputFile).
  bool AddFile(const std::string& path, const FileReader& reader = ReadFile);
  // Removes the file of a row of the file table (path in column 3); false without one.
  bool RemoveFileOfRow(int row);
  int FileCount() const { return static_cast<int>(m_fileNames.size()); }
  std::function<void(const std::vector<std::string>&)> firstFile;

  void SetInputFile(const std::vector<std::string>& channelNames) override;
  // Columns 2 and beyond are check columns "Plot n"; one empty plot column always remains.
  void UpdatePlotColumns();
  bool SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) override;
  bool LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) override;

  std::string WordTemplate;
  bool CompareFiles = false;

 private:
  CGridTable& m_channels;
  CGridTable& m_files;
  std::map<std::string, std::vector<std::string>> m_fileNames;
  std::vector<std::string> m_order;  // paths in the order loaded
};

// The time-plot page: a row per channel with its range and plot type.
class CReportTimeModel : public CReportTab {
 public:
  explicit CReportTimeModel(CGridTable& table);
  void InitTable();
  void SetInputFile(const std::vector<std::string>& channelNames) override;
  bool SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) override;
  bool LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent) override;

  CScaleInfoNeu Scale;
  // The time-plot document ("TPlot") writes and reads itself through these once it exists;
  // without them the element is neither written nor required.
  std::function<bool(CXXMLFile&, CXXMLFile::CElementPart*)> saveTimePlot;
  std::function<bool(CXXMLFile&, CXXMLFile::CElementPart*)> loadTimePlot;

 private:
  CGridTable& m_table;
};

bool SaveReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages);
bool LoadReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages);
// Save, load, then parse again and write beside it with "_copy" before the extension, so the
// two files can be compared. False at the first step that fails.
bool RoundTripReportingConfiguration(const std::string& path, const std::vector<CReportTab*>& pages);
// Where that configuration lives: profile "Settings"/"ReportingConfigFile", by default
// "Reporting.xml" in the folder of the program's settings.
std::string ReportingConfigurationPath(const kv::Profile& profile);
