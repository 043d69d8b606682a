/*
 * Drives the file comparison dialog with real mouse clicks, on measurement files, result files and
 * Word templates that each test writes into a temporary folder. The fixture makes that folder the
 * current one and replaces the dialog's file chooser with a queue of answers; the template and
 * channel choosers are set in the tests. The clicks follow the order the dialog enables: first
 * file, second file, template, then channels and OK. The finished report is checked through
 * python-docx in one test and by its existence in the other, and messages are read from the
 * scripted report.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "../../core/counting/OneDimFixture.h"
#include "../../core/frequency/MatrixFixture.h"
#include "SyntheticLuran.h"
#include "TestScreens.h"
#include "core/general/SQLite3DB.h"
#include "gui/macro/Comp_Plot.h"
#include "office/PythonReader.h"
#include "office/TextDocument.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using kvgui::CComp_Plot;

// Member order matters: scoped refers to report, and profile lies inside dir, so both are built
// after what they use and destroyed before it.
struct CompPlot : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  // Taken at construction, before SetUp changes the folder; TearDown goes back to it so that the
  // process has left dir when dir is destroyed.
  std::filesystem::path before = std::filesystem::current_path();
  std::deque<QString> files;
  void SetUp() override { std::filesystem::current_path(dir.path()); }
  void TearDown() override { std::filesystem::current_path(before); }
  // Channel c is a sine of amplitude c around offset, so two runs with different offsets give
  // curves that can be told apart. The path is returned even if the write failed, since
  // EXPECT_TRUE does not stop the test.
  std::string Luran(const std::string& name, int channels, double offset) {
    const auto path = dir / name;
    EXPECT_TRUE(doctest::WriteLuran(path, channels, 400, 100.0, 10.0,
                                    [offset](int c, std::uint64_t k) { return offset + c * std::sin(0.05 * k); }));
    return path.string();
  }
  void Chooser(CComp_Plot& d) {
    // The queue is read at the time of the click, so a test may fill files after this call. An
    // empty queue answers with an empty name.
    d.chooseFile = [this](const QString&, const QString&) {
      if (files.empty()) return QString();
      QString f = files.front();
      files.pop_front();
      return f;
    };
  }
};

TEST_F(CompPlot, TwoFilesATemplateAndKeysMakeTheReport) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  const std::string run1 = Luran("run1.RMS", 3, 0.0), run2 = Luran("run2.RMS", 3, 1.0);
  const std::string narrow = Luran("narrow.RMS", 2, 0.0);
  {
    CSQLite3DB db;
    db.Open(dir / "statistics.db");
    // The table name is the file name in capitals with the dot turned into an underscore: run1.RMS
    // becomes RUN1_RMS.
    for (const char* t : {"RUN1_RMS", "RUN2_RMS"}) {
      db.ExecDML(std::string("CREATE TABLE ") + t +
                 " (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256), min real, max real, mean real,"
                 " rms real, crest real, damage real, SNk real);");
      for (int c = 1; c <= 3; ++c)
        db.ExecDML(std::string("INSERT INTO ") + t + " VALUES (" + std::to_string(c) + "," + std::to_string(c) +
                   ",'Kanal" + std::to_string(c) + "',-1,1,0,0.7,1.4,0,0);");
    }
  }
  // The counting results beside the data: three channels of rainflow matrices each.
  constexpr int n = 8, e = n + 1;
  // With e = 9 the three indices are 2 + 54 = 56, 1 + 45 = 46 and 3 + 63 = 66.
  for (const char* name : {"run1_RMS.RAI", "run2_RMS.RAI"})
    onedimtest::writeResult(dir.path(), name, 400, n, {{{2 + 6 * e, 3}}, {{1 + 5 * e, 4}}, {{3 + 7 * e, 2}}});
  // The spectra beside the data: the auto and cross spectra of the three channels.
  matrixfixture::MatrixSpec spec;
  spec.rows = spec.columns = 3;
  for (const char* name : {"run1_RMS.PSD", "run2_RMS.PSD"})
    ASSERT_TRUE(matrixfixture::WriteMatrixFixture(dir / name, spec, [](int r, int c, int line) {
      return std::complex<double>(r == c ? 1.0 + 0.01 * line : 0.1, 0.0);
    }));
  kv::office::TextDocument templ;
  templ.addParagraph("Vergleich #+filename+#");
  // The key holds one backslash; the size after it is part of the key's text and shows up again in
  // the key list.
  templ.addParagraph("#+TimePlot\\80x50+#");
  templ.addParagraph("#+Statistik+#");
  templ.addParagraph("#+RC_plot+#");
  templ.addParagraph("#+Level+#");
  templ.addParagraph("#+Rainflow+#");
  templ.addParagraph("#+PSD\\60x40+#");
  ASSERT_TRUE(templ.save(dir / "Vorlage.docx"));

  CComp_Plot d(nullptr, &profile);
  Chooser(d);
  d.chooseTemplate = [&](const QString&) { return QString::fromStdString((dir / "Vorlage.docx").string()); };
  // Channel numbers count from 1, and leaving out 2 shows that the choice is really used.
  d.chooseChannels = [](int n, std::vector<int>& channels) {
    EXPECT_EQ(n, 3);
    channels = {1, 3};
    return true;
  };
  d.show();
  EXPECT_FALSE(d.file2Button()->isEnabled());
  // One answer per click: run1 for the first button, then narrow, which is refused, and run2 for
  // the second.
  files = {QString::fromStdString(run1), QString::fromStdString(narrow), QString::fromStdString(run2)};
  QTest::mouseClick(d.file1Button(), Qt::LeftButton);
  EXPECT_EQ(d.file1Edit()->text(), "run1.RMS");
  EXPECT_EQ(d.channelEdit()->text(), "1-3");
  EXPECT_EQ(profile.getString("Last_used", "Extension1", ""), ".RMS");
  // Two channels against three: not taken, nothing enabled.
  QTest::mouseClick(d.file2Button(), Qt::LeftButton);
  EXPECT_EQ(d.file2Edit()->text(), "");
  EXPECT_FALSE(d.templateButton()->isEnabled());
  QTest::mouseClick(d.file2Button(), Qt::LeftButton);
  EXPECT_EQ(d.file2Edit()->text(), "run2.RMS");
  ASSERT_TRUE(d.templateButton()->isEnabled());
  QTest::mouseClick(d.templateButton(), Qt::LeftButton);
  EXPECT_EQ(d.templateEdit()->text(), "Vorlage.docx");
  // Each list preselects the key of its own kind, whatever the order in the template: PSD comes
  // last there but belongs to list 1.
  EXPECT_EQ(d.keyList(0)->currentText(), "#+TimePlot\\80x50+#");
  EXPECT_EQ(d.keyList(5)->currentText(), "#+Statistik+#");
  EXPECT_EQ(d.keyList(1)->currentText(), "#+PSD\\60x40+#");
  EXPECT_EQ(d.keyList(2)->currentText(), "#+Rainflow+#");
  EXPECT_EQ(d.keyList(3)->currentText(), "#+Level+#");
  EXPECT_EQ(d.keyList(4)->currentText(), "#+RC_plot+#");
  // The same template again: its keys once, not twice.
  QTest::mouseClick(d.templateButton(), Qt::LeftButton);
  // Seven entries fit the "----" at index 0 plus the six plot and statistics keys.
  EXPECT_EQ(d.keyList(0)->count(), 7);
  QTest::mouseClick(d.channelButton(), Qt::LeftButton);
  EXPECT_EQ(d.channelEdit()->text(), "1,3");
  // The profile keeps a blank after each number, the last one included, while the edit field shows
  // commas.
  EXPECT_EQ(profile.getString("Last_used", "File Compare", ""), "1 3 ");
  d.resize(d.sizeHint());
  kvtest::SaveScreen(&d, "macro-file-compare-dialog");

  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const auto out = dir / "Vorlage_1.docx";
  ASSERT_EQ(d.ReportPath(), out.string());
  // Five plot keys on two pages make the 10 inline shapes expected below; the two find calls check
  // that channel 1 comes before channel 3.
  const char* reader = R"(
import sys, docx
d = docx.Document(sys.argv[1])
text = "\n".join(p.text for p in d.paragraphs)
print(len(d.inline_shapes), text.count("Statistikwerte:"), text.count("#+"), text.count("Kanal1"), text.count("Kanal3"))
print(text.count("Vergleich run1.RMS"), text.find("Kanal1") < text.find("Kanal3"))
)";
  auto text = kvtest::runPython(reader, {out.string()});
  ASSERT_TRUE(text);
  // Two pages (channels 1 and 3), each with its time plot, statistics text (both files' columns
  // name the channel), spectrum, range-count, level-crossing and rainflow plot, and no key left.
  EXPECT_EQ(*text, "10 2 0 2 2\n2 True\n");
  EXPECT_TRUE(report.texts().empty()) << testing::PrintToString(report.texts());
}

TEST_F(CompPlot, NoKeyChosenWritesNothingAndMissingStatisticsOrResultsAreNamed) {
  const std::string run1 = Luran("a.RMS", 2, 0.0), run2 = Luran("b.RMS", 2, 1.0);
  kv::office::TextDocument templ;
  templ.addParagraph("#+Statistik+#");
  templ.addParagraph("#+RC_plot+#");
  ASSERT_TRUE(templ.save(dir / "S.docx"));
  CComp_Plot d(nullptr, &profile);
  Chooser(d);
  d.chooseTemplate = [&](const QString&) { return QString::fromStdString((dir / "S.docx").string()); };
  d.show();
  files = {QString::fromStdString(run1), QString::fromStdString(run2)};
  QTest::mouseClick(d.file1Button(), Qt::LeftButton);
  QTest::mouseClick(d.file2Button(), Qt::LeftButton);
  QTest::mouseClick(d.templateButton(), Qt::LeftButton);
  // The template fills just lists 4 and 5, so setting both to "----" leaves no key at all; OK
  // still accepts.
  d.keyList(4)->setCurrentIndex(0);  // "----"
  d.keyList(5)->setCurrentIndex(0);
  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(std::filesystem::exists(dir / "S_1.docx"));

  // With the key but no statistics of these files: the report is written all the same.
  CComp_Plot again(nullptr, &profile);
  Chooser(again);
  again.chooseTemplate = d.chooseTemplate;
  again.show();
  files = {QString::fromStdString(run1), QString::fromStdString(run2)};
  QTest::mouseClick(again.file1Button(), Qt::LeftButton);
  QTest::mouseClick(again.file2Button(), Qt::LeftButton);
  QTest::mouseClick(again.templateButton(), Qt::LeftButton);
  // Cleared so that the count below covers just the messages caused by OK.
  report.clear();
  QTest::mouseClick(again.okButton(), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(dir / "S_1.docx"));
  // Neither statistics nor counting results of these files: both named, the report written.
  ASSERT_EQ(report.texts().size(), 2u);
  // Statistics are reported first, under the data file's name, then the counting result under its
  // own: a.RMS leads to a_RMS.RAI.
  EXPECT_NE(report.texts()[0].find("a.RMS"), std::string::npos);
  EXPECT_NE(report.texts()[1].find("a_RMS.RAI"), std::string::npos);
}

}  // namespace
