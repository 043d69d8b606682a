// The application's commands that need no document beyond those of KolvarApp.cpp: the About
// box, the frequency display's matrix-file choice, the colour table, the development test bench,
// the two entries that only announce a later release, and the two that do nothing.
//
// The development menu's test routines that read and write fixed files of the developer's
// machine ("Wahrscheinlichkeitsnetz", "Zum Test von Methoden", "Test Dialog") are not part of
// this program.
#include <QApplication>

#include "gui/counting/LoadCycleDialogs.h"
#include "gui/shell/AboutDlg.h"
#include "gui/shell/KolvarApp.h"
#include "platform/StringTable.h"
#include "gui/plots/MatrixView.h"
#include "gui/shell/MacroCommands.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MatDialog.h"
#include "gui/tools/FileManager.h"
#include "gui/tools/SelectColor.h"
#include "gui/tools/TestDialog.h"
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
  for (int id : {33093, 33113})
    onCommand(id, [] {
      kv::userReport().show("Will be implemented next Release, SORRY", "INFORMATION", kv::MsgIcon::Error);
    });
  // "Resampling", "3D Visualisierung" and "File Manager" do nothing.
  for (int id : {33325, 33334, 33133}) onCommand(id, [] {});
  // The file-selection dialog of "Test" has no controls, so it comes back without showing.
  onCommand(32889, [this] {
    CFileselect dlg(m_mainFrame);
    dlg.doModal();
  });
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
