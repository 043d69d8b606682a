// Command 33159: a request file converted through its channel dialog, as a user answers it.
#include "gui/iteration/RequestConversion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "RunFiles.h"
#include "gui/grid/ChanSelReq.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(RequestConversionCommand, ChannelDialogChoosesAndTheFileOpens) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  // Two requests, 1001 and 1002; each time step then holds a time line, two values for the first
  // and one for the second.
  std::string req = "MotionSolve\nresults\n    2\n        1001\nwheel_fz\n        1002\nbody\n";
  // 50 steps 0.01 s apart, so times run from 0 to 0.49 s.
  for (int s = 0; s < 50; ++s) {
    req += kv::format(" %.7E\n", s * 0.01);
    req += kv::format("  %12.5E  %12.5E\n", 1.0 + s, -2.0 * s);
    req += kv::format("  %12.5E\n", 0.5 * s);
  }
  kvtest::writeBytes(dir / "car.plt", req);

  RequestConversionHooks hooks;
  hooks.pickFiles = [&](QWidget*) { return std::vector<std::string>{(dir / "car.plt").string()}; };
  std::vector<CFilename> opened;
  hooks.open = [&](const CFilename& f) { opened.push_back(f); };
  // Stays 0 if the dialog never runs, which the row check below would catch.
  int rows = 0;
  hooks.runDialog = [&](kvgui::CChanSelReq& dialog) {
    // Queued before DoModal blocks, the clicks run inside its event loop; accept() must come last,
    // as it ends that loop.
    QTimer::singleShot(0, &dialog, [&] {
      rows = dialog.Grid().GetRowCount();
      dialog.selectAllButton()->click();
      dialog.luranButton()->click();
      QDir().mkpath(QStringLiteral(KOLVAR_TEST_SCREENS));
      dialog.grab().save(QStringLiteral(KOLVAR_TEST_SCREENS) + "/vi-request-channels.png");
      dialog.accept();
    });
    return dialog.DoModal();
  };
  EXPECT_TRUE(RunRequestConversionCommand(nullptr, hooks));
  // The text is read just when the check fails, so index 0 exists then.
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];
  EXPECT_GE(rows, 2);
  // Must hold before opened[0] is used below.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (dir / "car.RMS").string());
  EXPECT_TRUE(fs::exists(dir / "car.DTA"));
  const runfiles::ReadBack out = runfiles::ReadTimeHistory(opened[0].ToPath());
  ASSERT_TRUE(out.file);
  // 12 channels for two requests, though a step carries just three values.
  EXPECT_EQ(out.file->GetChannelCount(), 12);
  EXPECT_EQ(out.file->GetSampleCount(-1), 50u);
  // 1 / 0.01 s = 100 Hz.
  EXPECT_NEAR(out.file->GetSampleRate(-1), 100.0, 1e-4);  // LURAN keeps the rate as a float
}
