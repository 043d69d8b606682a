// The diagnosis window over a project of two surveyed files: the criterion shown, the limits a
// person ticks and types (files and values outside marked red), the double click that opens the
// clicked file's channel, and the workbook written twice from one window.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "core/timeplot/TPlotDoc.h"
#include "gui/shell/Extrem.h"
#include "gui/timeplot/TPlotView.h"
#include "office/Workbook.h"
#include "platform/ProgressSink.h"
#include "support/TempDir.h"

namespace {

class ExtremTest : public ShellTest {
 protected:
  CProjektDoc doc;
  void SetUp() override {
    std::vector<CInputfileinfo> list;
    for (int i = 0; i < 2; ++i) {
      const std::string name = "RUN" + std::to_string(i + 1) + ".RMS";
      // Channel 1: a sine of amplitude 4 + i; channel 2: a constant 2.
      ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 1000, 100.0, 10.0, [i](int c, std::uint64_t k) {
        return c == 1 ? (4.0 + i) * std::sin(0.0314159 * k) : 2.0;
      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.EndSample = r.SampleCount = 1000;
      r.SampleRate = 100.0;
      list.push_back(r);
    }
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_title = "TEST.PRJ";
    ASSERT_TRUE(doc.TakeFileList(list));
    kv::ScriptedProgressSink sink;
    Diagnose(doc, sink, report);
    ASSERT_EQ(doc.m_runAborted, 0);
  }
  static QColor Back(QTableWidget* t, int r, int c) { return t->item(r, c)->background().color(); }
};

TEST_F(ExtremTest, LimitsMarkFilesAndValuesOfTheShownCriterion) {
  CExtrem w(doc);
  ASSERT_EQ(w.table()->rowCount(), 2);     // one row per file
  ASSERT_EQ(w.table()->columnCount(), 4);  // name, OK, two channels
  EXPECT_EQ(w.criterionBox()->count(), 9);
  EXPECT_EQ(w.limitsTable()->rowCount(), 9);
  EXPECT_TRUE(w.table()->item(1, 0)->text().endsWith("RUN2.RMS"));
  // With the default limits nothing is outside: every file green.
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Back(w.table(), r, 0), QColor(0, 255, 0));
    EXPECT_EQ(Back(w.table(), r, 1), QColor(0, 255, 0));
  }
  w.criterionBox()->setCurrentIndex(1);  // "Maximum"
  EXPECT_NEAR(w.table()->item(1, 2)->text().toDouble(), 5.0, 1e-3);
  EXPECT_NEAR(w.table()->item(0, 3)->text().toDouble(), 2.0, 1e-3);

  // An upper RMS limit below file 2's channel 1 (3.54) makes RMS current but marks nothing
  // while unused.
  w.limitsTable()->item(kCritRms - 1, 3)->setText("3");
  EXPECT_EQ(w.criterionBox()->currentIndex(), kCritRms - 1);
  EXPECT_EQ(Back(w.table(), 1, 0), QColor(0, 255, 0));
  // Ticking "Verwendet" marks that file and its cell; file 1 (2.83) and channel 2 (2) pass.
  w.limitsTable()->item(kCritRms - 1, 1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Back(w.table(), 1, 0), QColor(255, 0, 0));
  EXPECT_EQ(Back(w.table(), 1, 1), QColor(255, 0, 0));
  EXPECT_EQ(Back(w.table(), 1, 2), QColor(255, 0, 0));
  EXPECT_NE(Back(w.table(), 1, 3), QColor(255, 0, 0));
  EXPECT_EQ(Back(w.table(), 0, 0), QColor(0, 255, 0));
  EXPECT_EQ(Back(w.table(), 0, 1), QColor(0, 255, 0));
  // A value equal to a limit passes ("," read as the decimal point).
  const double rms2 = w.values().at(kCritRms, 2, 1);
  w.limitsTable()->item(kCritRms - 1, 3)->setText(QString::number(rms2, 'g', 17).replace('.', ','));
  EXPECT_EQ(Back(w.table(), 1, 0), QColor(0, 255, 0));
  EXPECT_FALSE(w.limits().Violates(kCritRms, rms2));
  w.limitsTable()->item(kCritRms - 1, 3)->setText("3");
  w.show();
  kvtest::SaveScreen(&w, "diagnosis-window");
}

TEST_F(ExtremTest, DoubleClickOpensTheClickedFilesChannel) {
  CExtrem w(doc);
  std::vector<std::pair<std::string, unsigned>> opened;
  w.SetTimePlotOpener([&](const std::string& p, unsigned c) { opened.emplace_back(p, c); });
  w.OnResultsDblClk(1, 3);  // file 2, channel 2
  w.OnResultsDblClk(0, 0);  // the name column: nothing
  w.OnResultsDblClk(0, 1);  // the OK column: nothing
  w.OnResultsDblClk(5, 2);  // no such row
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, doc.m_folder + "RUN2.RMS");
  EXPECT_EQ(opened[0].second, 2u);

  // The program's own opener: a time plot of that file alone, showing that channel.
  start();
  CExtrem plain(doc);
  plain.OnResultsDblClk(1, 3);
  kvgui::CTPlotDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* p = qobject_cast<kvgui::CTPlotDocument*>(d)) plot = p;
  ASSERT_NE(plot, nullptr);
  CTPlotDoc& t = plot->tplot();
  ASSERT_EQ(t.m_fileNames.size(), 1u);
  EXPECT_TRUE(t.m_fileNames[0].ends_with("RUN2.RMS"));
  ASSERT_FALSE(t.m_curves.empty());
  EXPECT_EQ(t.m_curves[0], (2u << 16) | 1u);
  EXPECT_GT(t.GetOpenFileCount(), 0);
}

TEST_F(ExtremTest, ExportWrittenTwiceListsEachGroupOnce) {
  kvtest::writeBytes(dir.path() / "cc.txt", "1,2!Achse vorn\n");
  CExtrem w(doc);
  ASSERT_TRUE(w.ExportToExcel());
  ASSERT_TRUE(w.ExportToExcel());
  const auto wb = kv::office::Workbook::load(w.WorkbookPath());
  ASSERT_TRUE(wb.has_value());
  // Information, two files, overall, eight value sheets, overall DEL, two comparisons.
  EXPECT_EQ(wb->sheets().size(), 2u + 11u + 2u);
  const kv::office::Worksheet* cmp = wb->sheet("Vergleich RUN2.RMS");
  ASSERT_NE(cmp, nullptr);
  EXPECT_EQ(cmp->text(0, 0), "Achse vorn");
  EXPECT_EQ(cmp->text(2, 0), "Min");
  EXPECT_NEAR(cmp->number(3, 1).value_or(0.0), 5.0, 1e-3);  // the maximum of channel 1 of file 2
  EXPECT_EQ(cmp->text(8, 0), "");  // one group, then nothing more
  EXPECT_EQ(cmp->text(9, 0), "");
}

}  // namespace
