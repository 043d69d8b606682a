// The frequency-matrix dialogs as a person uses them: the value editor on a spectrum file
// (rows typed out of range, a "1,5" in the real column, loading another file with unsaved
// edits, leaving with and without saving), the matrix display shown twice, and the choice of
// integration or differentiation with its multiplier check.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <cmath>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "FrequencyDialogFixture.h"
#include "core/frequency/PowerSpectrum.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/frequency/MatrixValueDialog.h"

namespace {

// Makes the dialogs' input with a real spectrum run instead of a file kept with the tests.
class MatrixValueDialogTest : public proctest::RunTest {
 protected:
  // Records `channels` sine signals, runs the spectrum over all of them and returns the path of
  // the resulting .PSD file. Three channels give a matrix of three rows and three columns.
  std::filesystem::path spectrum(const std::string& name, int channels) {
    proctest::SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = channels;
    spec.samples = 1024;
    spec.rate = 256.0;
    // Channels count from 1 and c multiplies the frequency, so each channel carries a sine of its
    // own.
    writeSignal(dir.path(), name + ".rsp", spec, [](std::uint64_t s, int c) { return std::sin(0.05 * s * c); });
    PsdJob job;
    job.dataDirectory = CFilename(dir.path().string() + "/");
    job.files = {proctest::record(name + ".rsp", FT_RPC, 1, 1024)};
    job.files[0].SampleRate = 256.0;
    // The list starts with a 0 entry and the channel numbers follow: three channels give {0, 1, 2,
    // 3}.
    job.channels = {0};
    for (int c = 1; c <= channels; ++c) job.channels.push_back(static_cast<unsigned>(c));
    PsdSettings s;
    // A block of 64 samples gives 32 spectral lines, the row count the value table is checked for.
    s.blockSize = 64;
    s.window = "Rectangle";
    s.outputName = name + ".PSD";
    std::atomic<bool> cancel{false};
    CPsdRun run(s, job, cancel);
    EXPECT_EQ(run.ComputePsd(), 1);
    return dir.path() / (name + ".PSD");
  }
};

// Answers the file choice from `next`, so the load button works without a file dialog. Set `next`
// before clicking.
class FileChoice : public kvgui::CMatrixValue {
 public:
  using CMatrixValue::CMatrixValue;
  CFilename next;

 protected:
  CFilename ChooseFile() override { return next; }
};

// Finds the button by its role, so the test does not depend on the label's language.
void Press(QDialog& d, QDialogButtonBox::StandardButton b) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(b), Qt::LeftButton);
}

TEST_F(MatrixValueDialogTest, EditsAreSavedOnlyWhenAskedFor) {
  const auto path = spectrum("A", 3);
  // Taken before any dialog opens, so that the later comparison shows every byte a cancelled
  // dialog might have written.
  const std::string original = proctest::fileBytes(path);
  {
    kvgui::CMatrixValue dlg(CFilename(path.string()));
    const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      dlg.table()->item(2, 1)->setText("7");
      Press(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(r, QDialog::Rejected);
  }
  EXPECT_EQ(proctest::fileBytes(path), original);  // "Abbruch" leaves every byte

  kvgui::CMatrixValue dlg(CFilename(path.string()));
  const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.table()->rowCount(), 32);
    EXPECT_EQ(dlg.rowEdit()->text(), "1");
    // setText does not emit textEdited, the signal of a person's typing, so the test emits it
    // after each change.
    dlg.rowEdit()->setText("9");  // above ROWS: the last row, shown again
    emit dlg.rowEdit()->textEdited("9");
    EXPECT_EQ(dlg.rowEdit()->text(), "3");
    dlg.rowEdit()->setText("0");  // below 1: the first
    emit dlg.rowEdit()->textEdited("0");
    EXPECT_EQ(dlg.rowEdit()->text(), "1");
    dlg.columnEdit()->setText("2");
    emit dlg.columnEdit()->textEdited("2");
    // The decimal comma is read as a point, and the cell is rewritten with five decimals.
    dlg.table()->item(4, 1)->setText("1,5");
    EXPECT_EQ(dlg.table()->item(4, 1)->text(), "1.50000");
    // The charts follow the element: magnitude and phase of every line.
    const double im4 = dlg.editor().Imag()[4];
    const kvchart::CCurve* magnitude = dlg.magnitudeChart()->core().FindCurve("PSD");
    const kvchart::CCurve* phase = dlg.phaseChart()->core().FindCurve("Phase");
    ASSERT_TRUE(magnitude && phase);
    ASSERT_EQ(magnitude->m_dY.size(), 32u);
    EXPECT_EQ(magnitude->m_dX[4], 5);
    EXPECT_NEAR(magnitude->m_dY[4], std::hypot(1.5, im4), 1e-6);
    EXPECT_NEAR(phase->m_dY[4], std::atan2(im4, 1.5) * 180.0 / 3.14159265358979, 1e-4);
    EXPECT_EQ(dlg.phaseChart()->core().GetYMin(), -180);
    EXPECT_EQ(dlg.phaseChart()->core().GetYMax(), 180);
    // The magnitude's peak (line 5) is the highest red point of its chart.
    const QImage chart = dlg.magnitudeChart()->grab().toImage();
    // Scans from the top, row by row, and stops at the first red pixel. If there is none, topX
    // stays -1 and the assertion below fails.
    int topRed = chart.height(), topX = -1;
    for (int y = 0; y < chart.height() && topX < 0; ++y)
      for (int x = 0; x < chart.width(); ++x) {
        const QColor c = chart.pixelColor(x, y);
        // Bounds instead of one exact colour, so that slightly blended pixels of the curve count
        // too.
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
          topRed = y;
          topX = x;
          break;
        }
      }
    ASSERT_GE(topX, 0);
    EXPECT_NEAR(topX, 70 + (chart.width() - 90) * 4.0 / 31.0, 3.0);
    EXPECT_LT(topRed, 30);
    kvtest::SaveScreen(&dlg, "matrix-value-dialog");
    Press(dlg, QDialogButtonBox::Ok);
  });
  ASSERT_EQ(r, QDialog::Accepted);
  // Reads the file afresh, so the value comes from the disk and not from the dialog. The edit was
  // made in row 1, column 2, so only the column has to be selected.
  CFrequencyMatrixEdit back;
  ASSERT_TRUE(back.Open(CFilename(path.string())));
  back.SelectColumn(2);
  EXPECT_FLOAT_EQ(back.Real()[4], 1.5f);
}

TEST_F(MatrixValueDialogTest, LoadingAnotherFileAsksBeforeDroppingEdits) {
  // Row 3 and column 3 exist in the first file but not in the second, which has two channels.
  const auto big = spectrum("B", 3), small = spectrum("S", 2);
  FileChoice dlg{CFilename(big.string())};
  dlg.next = CFilename(small.string());
  const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.rowEdit()->setText("3");
    emit dlg.rowEdit()->textEdited("3");
    dlg.columnEdit()->setText("3");
    emit dlg.columnEdit()->textEdited("3");
    // Makes the matrix differ from its file; this unsaved edit is what the load button asks about.
    dlg.table()->item(0, 1)->setText("4");
    report.queueAnswer(kv::MsgAnswer::No);  // keep the edits: nothing is loaded
    dlg.loadButton()->click();
    EXPECT_EQ(dlg.editor().Rows(), 3);
    EXPECT_EQ(dlg.fileLabel()->text().toStdString(), big.string());
    report.queueAnswer(kv::MsgAnswer::Yes);
    dlg.loadButton()->click();
    EXPECT_EQ(dlg.editor().Rows(), 2);
    // The selection of the larger file stays inside the smaller one.
    EXPECT_EQ(dlg.rowEdit()->text(), "2");
    EXPECT_EQ(dlg.columnEdit()->text(), "2");
    Press(dlg, QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(r, QDialog::Rejected);
  // One question for each click on the load button. The second load dropped the edit, so leaving
  // with Cancel asks nothing more.
  EXPECT_EQ(report.texts().size(), 2u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Matrix_Extension", ""), ".PSD");
}

TEST(MatrixDisplay, ShownAgainWithASmallerMatrix) {
  // Values run row by row: 1, 2 and 4 stand on the diagonal and the fourth column is zero.
  kvgui::CMatrixDisplay dlg(CMatrix(3, 4, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4, 0}), 1.5);
  dlg.CreateModeless();
  EXPECT_EQ(dlg.table()->rowCount(), 3);
  EXPECT_EQ(dlg.table()->columnCount(), 4);
  EXPECT_EQ(dlg.conditionLabel()->text(), "0");  // a matrix no operation made carries none
  kvtest::SaveScreen(&dlg, "matrix-display");
  // The same dialog object has to survive its closing, since ShowMatrix fills it again and brings
  // it back.
  dlg.close();
  // inv([[1, 2], [3, 4]]) = [[-2, 1], [1.5, -0.5]], its condition the LU estimate (1-norm).
  dlg.ShowMatrix(inv(CMatrix(2, 2, {1, 2, 3, 4})), 2.25);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.table()->rowCount(), 2);
  EXPECT_EQ(dlg.table()->columnCount(), 2);
  // Row 1, column 0 of the inverse; with rows and columns swapped the cell would show 1.
  EXPECT_EQ(dlg.table()->item(1, 0)->text(), "1.5");
  EXPECT_EQ(dlg.diagonalLabel()->text(), "2.25");
  // The 1-norm is the largest column sum: 2 + 4 = 6 for the matrix, 2 + 1.5 = 3.5 for its inverse,
  // and 6 * 3.5 = 21.
  EXPECT_EQ(dlg.conditionLabel()->text(), "21");  // ||A||1 = 6, ||inv(A)||1 = 3.5
}

TEST(MatrixIntegration, ModeAndMultiplierAsChosen) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  struct Case {
    int mode;
    int click;  // the mode button pressed, -1 none
    const char* multiplier;
    bool accepted;
    int result;
  };
  // The third case presses button 8 and is then refused and cancelled, so mode() still gives the 4
  // it began with. The last one fails on text that is no number.
  for (const Case& c : {Case{0, -1, "1", true, 0}, Case{0, 2, "2.5", true, 2}, Case{4, 8, "1e13", false, 4},
                        Case{1, -1, "abc", false, 1}}) {
    kvgui::CMatrix_nach dlg(nullptr, c.mode, 1.0f);
    const int r = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      EXPECT_TRUE(dlg.modeButton(c.mode)->isChecked());
      if (c.click >= 0) dlg.modeButton(c.click)->click();
      dlg.multiplierEdit()->setText(c.multiplier);
      dlg.nameEdit()->setText("Weg");
      dlg.unitEdit()->setText("mm");
      if (c.mode == 0 && c.click == 2) kvtest::SaveScreen(&dlg, "matrix-integration-dialog");
      Press(dlg, QDialogButtonBox::Ok);
      if (!c.accepted) {
        EXPECT_TRUE(dlg.isVisible());  // refused: the message, the dialog stays
        // A refused dialog is still in its modal loop; without this press doModal would not
        // return.
        Press(dlg, QDialogButtonBox::Cancel);
      }
    });
    EXPECT_EQ(r == QDialog::Accepted, c.accepted) << c.multiplier;
    EXPECT_EQ(dlg.mode(), c.result) << c.multiplier;
    if (c.accepted) {
      EXPECT_EQ(dlg.channelName(), "Weg");
      EXPECT_EQ(dlg.channelUnit(), "mm");
      EXPECT_FLOAT_EQ(dlg.multiplier(), static_cast<float>(std::atof(c.multiplier)));
    }
  }
  // One message for each of the two refused multipliers, "1e13" and "abc"; the accepted cases tell
  // nothing.
  EXPECT_EQ(report.texts().size(), 2u);
}

}  // namespace
