// "Neu...": a new project from files chosen in the project file dialog. The document kind
// follows the files: time histories make a time-data project, counting results a
// counting-result project, matrices a frequency project.
#include <QApplication>
#include <QDir>

#include "core/project/ProcessingResults.h"
#include "core/project/ProjektNeu.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "platform/Profile.h"

void CKolvarApp::OnNewProject() {
  const QString start = m_workingDirectory.isEmpty() ? QDir::homePath() : m_workingDirectory;
  CProjektNeu choice(CFilename(), CFilename(start.toStdString()));
  CProjektNeuDialog dialog(choice, m_mainFrame);
  if (dialog.doModal() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CGuiDocumentHost host(*this);
  NewProjectFromChoice(host, choice);
  const QString folder = QString::fromStdString(choice.GetProjectDirectory());
  ChangeWorkingDirectory(folder);
  kv::Profile::user().writeString("Last_used", "Path", folder.toStdString());
  QApplication::restoreOverrideCursor();
}
