// The application's commands that need no document beyond those of KolvarApp.cpp: the About
// box, the frequency display's matrix-file choice, the colour table, the development test bench,
// the two entries that only announce a later release, and the two that do nothing.
//
// The development menu's test routines that read and write fixed files of the developer's
// machine ("Wahrscheinlichkeitsnetz", "Zum Test von Methoden", "Test Dialog") are not part of
// this program.
#include <QApplication>
#include <optional>
#include <filesystem>
#include <QPointer>
#include <QPlainTextEdit>

#include "gui/counting/LoadCycleDialogs.h"
#include "gui/shell/AboutDlg.h"
#include "gui/shell/KolvarApp.h"
#include "platform/Profile.h"
#include "gui/shell/TextDoc.h"
#include "gui/counting/IterTrendDlg.h"
#include "core/services/DevelopmentTests.h"
#include "platform/StringTable.h"
#include "gui/plots/MatrixView.h"
#include "gui/shell/MacroCommands.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MatDialog.h"
#include "gui/explorer/FileManager.h"
#include "gui/dialogs/SelectColor.h"
#include "gui/shell/TestDialog.h"
#include "platform/UserReport.h"

void CKolvarApp::RegisterInfoCommands() {
  onCommand(57664, [this] {
    CAboutDlg dlg(m_mainFrame);
    dlg.doModal();
  });
  onCommand(32844, [this] { OnFrequencyDisplay(); });
  onCommand(33109, [this] { CLCRDlg(m_mainFrame).doModal(); });
  onCommand(33127, [this] {
    CSelectColor dlg(m_mainFrame);
    dlg.doModal();
  });
  onCommand(33158, [this] {
    CTestDialog dlg(m_mainFrame);
    dlg.SetMacroEditor([&dlg] { RunMacroEditorCommand(&dlg); });
    dlg.doModal();
  });
  onCommand(32932, [this] { OnTextDocumentTest(); });
  onCommand(33085, [this] { OnMethodTest(); });
  onCommand(33124, [this] { OnSpeedTest(); });
  for (int id : {33093, 33113})
    onCommand(id, [] {
      kv::userReport().show("Folgt in einer der nächsten Versionen, SORRY", "INFORMATION", kv::MsgIcon::Error);
    });
  // "Resampling", "3D Visualisierung" and "File Manager" do nothing.
  for (int id : {33325, 33334, 33133}) onCommand(id, [] {});
  // The file-selection dialog of "Test" has no controls, so it comes back without showing.
  onCommand(32889, [this] {
    CFileselect dlg(m_mainFrame);
    dlg.doModal();
  });
}

namespace {

// The test file of `key`, or empty after telling which file the test wants.
std::filesystem::path ExistingTestFile(const char* key, const char* defaultName) {
  const std::filesystem::path file = DevelopmentTestFile(kv::Profile::user(), key, defaultName);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return file;
  kv::userReport().show(MissingTestFileText(file, key), "INFORMATION", kv::MsgIcon::Information);
  return {};
}

// The method test's trend window, kept until the next test makes a new one.
QPointer<kvgui::CIterTrend>& MethodTestTrendWindow() {
  static QPointer<kvgui::CIterTrend> window;
  return window;
}

}  // namespace

void CKolvarApp::OnTextDocumentTest() {
  const std::filesystem::path file = ExistingTestFile(kProbabilityNetKey, "probability-net.txt");
  if (file.empty()) return;
  kvgui::DocTemplate* t = docTemplate(kTextTemplate);
  auto* doc = t ? qobject_cast<CTextDoc*>(t->openDocumentFile(QString::fromStdString(file.string()), true)) : nullptr;
  auto* view = doc && !doc->views().empty() ? dynamic_cast<CTextView*>(doc->views().front()) : nullptr;
  if (!view) return;
  QPlainTextEdit* edit = view->Editor();
  for (const QString& line : QString::fromStdString(NumberedTestLines()).split("\r\n", Qt::SkipEmptyParts)) {
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(line + "\r\n");
    edit->ensureCursorVisible();
  }
  doc->onSaveDocument(QString::fromStdString(file.string()));
  doc->setModified(false);
}

void CKolvarApp::OnMethodTest() {
  QPointer<kvgui::CIterTrend>& window = MethodTestTrendWindow();
  delete window.data();
  window = new kvgui::CIterTrend();
  const std::filesystem::path file = ExistingTestFile(kMethodTestKey, "method-test.xlsx");
  if (file.empty()) return;
  const std::optional<MethodTestTrend> trend = ReadMethodTestWorkbook(file);
  if (!trend) {
    kv::userReport().show(MissingTestFileText(file, kMethodTestKey), "INFORMATION", kv::MsgIcon::Information);
    return;
  }
  window->Init(trend->values, trend->names);
  window->FillChannelTable();
  window->SetTitle(61229);
  window->show();
}

void CKolvarApp::OnSpeedTest() {
  const std::filesystem::path text = ExistingTestFile(kSpeedTestKey, "speed-test.txt");
  if (text.empty()) return;
  const std::filesystem::path binary = DevelopmentTestFile(kv::Profile::user(), kSpeedTestBinaryKey, "speed-test.bin");
  std::error_code ec;
  std::filesystem::create_directories(binary.parent_path(), ec);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunSpeedTest(text, binary);
  QApplication::restoreOverrideCursor();
}

void CKolvarApp::OnFrequencyDisplay() {
  CMatDialog dlg(m_mainFrame);
  if (dlg.doModal() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<CFilename> files = dlg.GetMatrixFiles();
  QApplication::restoreOverrideCursor();
  if (files.empty()) return;
  // All chosen files in one matrix plot with the texts typed in the dialog.
  kvgui::DocTemplate* t = docTemplate(kMatrixTemplate);
  if (!t || !t->isAvailable()) return;
  auto* plot = qobject_cast<kvgui::CMatrixDocument*>(t->openDocumentFile(QString(), true));
  if (!plot) return;
  plot->setTitle(QStringLiteral("Matrix plot"));
  bool opened = false;
  try {
    opened = plot->matrix().OpenMatrixFiles(files, dlg.AppendixText(), dlg.ObjectText(), dlg.SectionText());
  } catch (const std::exception& e) {
    kv::userReport().show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
  }
  if (!opened) {
    plot->setModified(false);
    plot->closeAllFrames();
    return;
  }
  plot->updateAllViews(nullptr);
}
