// The report option word and the reporting configuration: plot columns, loaded files, and the
// "Reporting" XML written, read back and copied.
#include <gtest/gtest.h>

#include "core/tables/ReportSettings.h"
#include "platform/Profile.h"
#include "../general/PythonCheck.h"
#include "support/TempDir.h"

namespace {

// The tables point at the grids, and the settings model is given the channel and file tables, so
// the grids must stay declared before the tables and the tables before the models: members are
// built in that order. The hook captures this, so a copied Pages would still fill the original.
struct Pages {
  CGrid channelGrid, fileGrid, timeGrid;
  CGridTable channels{&channelGrid}, files{&fileGrid}, time{&timeGrid};
  CReportEinstellungenModel settings{channels, files};
  CReportTimeModel timePlot{time};
  std::vector<std::string> firstChannels;
  Pages() {
    // The hook hands one list of channel names to both pages, which keeps the rows of the channel
    // table and the time table in step; the list is also kept so that a test can look at it.
    settings.firstFile = [this](const std::vector<std::string>& names) {
      firstChannels = names;
      settings.SetInputFile(names);
      timePlot.SetInputFile(names);
    };
    settings.InitTables();
    timePlot.InitTable();
  }
  // Saving and loading take the pages through this list of base pointers, which are valid only as
  // long as the Pages object lives.
  std::vector<CReportTab*> all() { return {&settings, &timePlot}; }
};

// Stands in for reading a real file: a path containing "kaputt" fails and leaves the names
// untouched, any other path yields the same three channels.
bool fakeReader(const std::string& path, std::vector<std::string>& names) {
  if (path.find("kaputt") != std::string::npos) return false;
  names = {"Kraft", "Weg", "Moment"};
  return true;
}

// Each box adds its own bit: the first and third give 1 + 4 = 5, the third alone 4, all four 15.
TEST(ReportOptions, WordFromTheFourBoxesAndTheColourSetting) {
  EXPECT_EQ(CReportOptions::Word(true, false, true, false), 5);
  EXPECT_EQ(CReportOptions::Word(false, false, true, false), 4);
  EXPECT_EQ(CReportOptions::Word(true, true, true, true), 15);
  kv::Profile& p = kv::Profile::user();
  // The user profile outlives a single test, so the key is removed first; without it, printing in
  // colour is the default.
  p.removeKey("Settings", "bFarbe");
  EXPECT_TRUE(CReportOptions::PrintInColour(p));
  CReportOptions::SetPrintInColour(p, false);
  EXPECT_FALSE(CReportOptions::PrintInColour(p));
}

TEST(ReportSettings, FilesAreLoadedOnceAndTheFirstOneGivesTheChannels) {
  Pages pages;
  EXPECT_TRUE(pages.settings.AddFile("/daten/a.rsp", fakeReader));
  EXPECT_FALSE(pages.settings.AddFile("/daten/a.rsp", fakeReader));  // the same file twice
  EXPECT_FALSE(pages.settings.AddFile("/daten/kaputt.rsp", fakeReader));
  EXPECT_TRUE(pages.settings.AddFile("/daten/b.rsp", fakeReader));
  EXPECT_EQ(pages.settings.FileCount(), 2);
  // Row 0 holds the headings, so the first file is in row 1: its bare name in column 1, the number
  // of channels the reader returned in column 2, the full path in column 3.
  EXPECT_EQ(pages.files.GetItemText(1, 1), "a.rsp");
  EXPECT_EQ(pages.files.GetItemText(1, 2), "3");
  EXPECT_EQ(pages.files.GetItemText(2, 3), "/daten/b.rsp");
  EXPECT_EQ(pages.firstChannels.size(), 3u);
  EXPECT_EQ(pages.channels.GetItemText(2, 1), "Weg");
  EXPECT_EQ(pages.time.GetItemText(3, 1), "Moment");
  EXPECT_EQ(pages.time.GetItemText(3, 5), "normal");
  EXPECT_EQ(pages.time.GetItemText(1, 3), "0.000000");
  EXPECT_EQ(pages.time.GetItemText(0, 5), "Typ");
  // The argument is a table row, not a file index: row 1 is the first file, and the heading row 0
  // is refused even while a file is left.
  EXPECT_TRUE(pages.settings.RemoveFileOfRow(1));
  EXPECT_EQ(pages.settings.FileCount(), 1);
  EXPECT_FALSE(pages.settings.RemoveFileOfRow(0));
}

TEST(ReportSettings, TickingTheLastPlotColumnAddsAnother) {
  Pages pages;
  pages.settings.SetInputFile({"Kraft", "Weg"});
  CGrid& g = pages.channelGrid;
  // Two leading columns and two plot columns, so "Plot n" stands in column n + 1.
  ASSERT_EQ(g.GetColumnCount(), 4);
  EXPECT_EQ(pages.channels.GetItemText(0, 2), "Plot 1");
  EXPECT_EQ(pages.channels.GetItemText(0, 3), "Plot 2");
  EXPECT_EQ(g.GetCellType(1, 3), kCellCheck);
  g.SetCheck(1, 2, true);  // not the last column: nothing new
  pages.settings.UpdatePlotColumns();
  EXPECT_EQ(g.GetColumnCount(), 4);
  // Column 3 is the last one, so this tick makes the next update append column 4. The new cells
  // are check boxes and start unticked, even in the row whose tick caused them.
  g.SetCheck(2, 3, true);
  pages.settings.UpdatePlotColumns();
  ASSERT_EQ(g.GetColumnCount(), 5);
  EXPECT_EQ(pages.channels.GetItemText(0, 4), "Plot 3");
  EXPECT_EQ(g.GetCellType(2, 4), kCellCheck);
  EXPECT_FALSE(g.GetCheck(2, 4));
}

TEST(ReportSettings, ConfigurationRoundTripAndItsCopy) {
  kvtest::TempDir dir;
  const std::string path = (dir / "Reporting.xml").string();
  Pages pages;
  pages.settings.AddFile("/daten/a.rsp", fakeReader);
  pages.settings.WordTemplate = "/vorlagen/bericht.docx";
  pages.settings.CompareFiles = true;
  pages.channelGrid.SetCheck(1, 2, true);
  pages.time.SetItemText(2, 4, "12.5");
  ASSERT_TRUE(SaveReportingConfiguration(path, pages.all()));

  Pages loaded;
  ASSERT_TRUE(LoadReportingConfiguration(path, loaded.all()));
  EXPECT_EQ(loaded.settings.WordTemplate, "/vorlagen/bericht.docx");
  EXPECT_TRUE(loaded.settings.CompareFiles);
  // No file was added to these pages, so the channel names can only have come from the XML.
  EXPECT_EQ(loaded.channels.GetItemText(3, 1), "Moment");
  EXPECT_TRUE(loaded.channelGrid.GetCheck(1, 2));
  EXPECT_EQ(loaded.time.GetItemText(2, 4), "12.5");
  EXPECT_DOUBLE_EQ(loaded.timePlot.Scale.xAxis.logScale.min, -6.4);
  EXPECT_DOUBLE_EQ(loaded.timePlot.Scale.y2Axis.full.max, 896.44);

  // The copy is written beside the original, with "_copy" put before the extension.
  ASSERT_TRUE(RoundTripReportingConfiguration(path, pages.all()));
  EXPECT_TRUE(std::filesystem::exists(dir / "Reporting_copy.xml"));
  Pages copy;
  EXPECT_TRUE(LoadReportingConfiguration((dir / "Reporting_copy.xml").string(), copy.all()));
  // Both are XML other readers take, the copy (read and written again) too.
  const auto py = kvtest::runPython("import sys, xml.etree.ElementTree as E\n"
                                    "for f in sys.argv[1:]: print(E.parse(f).getroot().tag)",
                                    {path, (dir / "Reporting_copy.xml").string()});
  EXPECT_EQ(py.status, 0);
  EXPECT_EQ(py.out, "KOLVAR-Lab\nKOLVAR-Lab\n");

  // A hook for the time-plot document is written and then required.
  Pages hooked;
  int saved = 0;
  hooked.timePlot.saveTimePlot = [&](CXXMLFile& d, CXXMLFile::CElementPart* p) {
    ++saved;
    return d.AddElement(p, "TPlot") != nullptr;
  };
  // The result of the hook decides the whole load: if it returns false, loading fails even though
  // the rest of the file is readable.
  hooked.timePlot.loadTimePlot = [](CXXMLFile& d, CXXMLFile::CElementPart* p) { return d.FindChild(p, "TPlot") != nullptr; };
  EXPECT_FALSE(LoadReportingConfiguration(path, hooked.all()));  // no "TPlot" there
  // The same path is overwritten, this time with the "TPlot" element, so the load that was refused
  // above now succeeds.
  ASSERT_TRUE(SaveReportingConfiguration(path, hooked.all()));
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(LoadReportingConfiguration(path, hooked.all()));
  EXPECT_FALSE(LoadReportingConfiguration((dir / "fehlt.xml").string(), hooked.all()));
}

TEST(ReportSettings, TheConfigurationFileIsASetting) {
  kv::Profile& p = kv::Profile::user();
  // Without the key the path falls back to "Reporting.xml" in the folder of the profile file; a
  // stored path is returned as it stands.
  p.removeKey("Settings", "ReportingConfigFile");
  EXPECT_EQ(ReportingConfigurationPath(p), (p.path().parent_path() / "Reporting.xml").string());
  p.writeString("Settings", "ReportingConfigFile", "/tmp/anders.xml");
  EXPECT_EQ(ReportingConfigurationPath(p), "/tmp/anders.xml");
}

}  // namespace
