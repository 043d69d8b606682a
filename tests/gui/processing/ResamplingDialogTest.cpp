// The filtered-resampling dialog: its start button runs the record with the typed rate, asks
// for the digital channels when they are wanted, shows the report of old and new rates and
// closes; the choice reaches the output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/grid/DigitChanSelDlg.h"
#include "gui/processing/ResamplingDialog.h"
#include "gui/dialogs/SimpleGridDlg.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

// Drives the resampling dialog through the chain of windows that its start button opens: the
// choice of digital channels, then the table of old and new rates, and then the end of the dialog
// itself. Each window is modal and holds up the code that opened it, so the callback for the next
// one has to be queued before the click or accept() that leads to it. OnNextModal does this with
// timers that fire inside the nested event loops. The tests then check the record and the samples
// written under the derived name.
class ResamplingDialogTest : public RunTest {};

// Runs `act` on the next modal dialog of type D once it is up.
template <class D>
void OnNextModal(std::function<void(D&)> act) {
  // The call returns at once and the work waits in the event loop, so `act` is captured by value:
  // the parameter is gone by the time the timer fires.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    // No modal window, or one of another type, gives null here. The function then queues itself
    // again and keeps doing so until a D is active; there is no time limit.
    if (!d) return OnNextModal<D>(act);
    kvtest::settle();
    act(*d);
  });
}

}  // namespace

TEST_F(ResamplingDialogTest, StartRunsWithTheTypedRateAndTheDigitalChoice) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 5;
  spec.rate = 100.0;
  // One step from 0 to 1: held levels stay exactly 0 and 1, while a filter would leave values in
  // between around the step.
  const double levels[] = {0, 0, 1, 1, 1};
  writeSignal(dir.path(), "D.RMS", spec, [&](std::uint64_t s, int c) { return c == 1 ? levels[s - 1] : 3.0; });
  kv::Profile::user().writeString("Last_used", "Frequency", "0");
  CKolvarDoc doc = document(dir.path(), {record("D.RMS", FT_LURAN)});
  // The record's rate is set before the command is built on the document; the dialog shows it as
  // the source rate.
  doc.m_files.front().SampleRate = 100.0;
  CResampling cmd(doc, report);
  kvgui::CResamplingDlg dlg(cmd, &sink);
  // The checks in the nested callbacks count only if the callbacks ran, and these flags prove that
  // both windows came up.
  bool asked = false, reported = false;
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.nameEdit()->text(), "D.RMS");
    EXPECT_EQ(dlg.channelsEdit()->text(), "2");
    EXPECT_EQ(dlg.sourceRateEdit()->text(), "100.000000");
    EXPECT_EQ(dlg.rateEdit()->text(), "204.8");  // a remembered 0 is not a rate
    EXPECT_TRUE(dlg.rateFixedBox()->isChecked());
    EXPECT_FALSE(dlg.digitalBox()->isChecked());
    dlg.rateEdit()->setText("200");
    dlg.digitalBox()->click();
    kvtest::SaveScreen(&dlg, "resampling-dialog");
    OnNextModal<kvgui::CDigitChanSelDlg>([&](kvgui::CDigitChanSelDlg& choice) {
      asked = true;
      EXPECT_EQ(choice.table().GetItemText(1, 1), "Ch1");
      choice.table().Grid->SetCheck(1, 2, true, true);
      // Queued while the choice window is still active. Its type does not match, so the waiter
      // keeps retrying until accept() has closed that window and the report table is up.
      OnNextModal<kvgui::CSimpleGridDlg>([&](kvgui::CSimpleGridDlg& table) {
        reported = true;
        EXPECT_EQ(table.table().GetItemText(1, 0), "D_R200.RMS");
        // The call goes through the base class, where reject() is public; being virtual, it still
        // reaches the dialog's own version if there is one.
        static_cast<QDialog&>(table).reject();
      });
      choice.accept();
    });
    dlg.startButton()->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(reported);
  // Indexed by channel number with slot 0 unused, so two channels need three entries and the tick
  // on channel 1 lands in slot 1.
  EXPECT_EQ(cmd.m_digital, (std::vector<int>{0, 1, 0}));
  // Channel 1 held as levels, channel 2 filtered.
  EXPECT_EQ(channel(dir / "D_R200.RMS", 1), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(channel(dir / "D_R200.RMS", 2).size(), 10u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Frequency", ""), "200.0");
}

TEST_F(ResamplingDialogTest, NoChannelTickedMeansNoDigitalChannel) {
  SignalSpec spec;
  spec.samples = 4;
  writeSignal(dir.path(), "E.RMS", spec, [](std::uint64_t s, int) { return double(s); });
  CKolvarDoc doc = document(dir.path(), {record("E.RMS", FT_LURAN)});
  doc.m_files.front().SampleRate = 100.0;
  CResampling cmd(doc, report);
  kvgui::CResamplingDlg dlg(cmd, &sink);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.rateEdit()->setText("50");
    // The box is ticked but the choice window is then accepted with no channel marked, and the run
    // falls back to no digital signals: m_digitalSignals ends at 0.
    dlg.digitalBox()->click();
    OnNextModal<kvgui::CDigitChanSelDlg>([&](kvgui::CDigitChanSelDlg& choice) {
      OnNextModal<kvgui::CSimpleGridDlg>([](kvgui::CSimpleGridDlg& table) { static_cast<QDialog&>(table).reject(); });
      choice.accept();
    });
    dlg.startButton()->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(cmd.m_digitalSignals, 0);
  // Halving the rate from 100 to 50 Hz leaves two of the four samples.
  EXPECT_EQ(channel(dir / "E_R50.RMS", 1).size(), 2u);
}
