// The application's text conversion and Excel import: the converted text files open as a new
// time-data project, an imported workbook as its file.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"
#include "gui/filetools/TextConvDialog.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"

// The callback receives the paths that were written. An empty list changes nothing, a single file
// opens directly, and two or more become the file list of a new project.
void CKolvarApp::OnConvertTextFiles() {
  const QString start = m_workingDirectory.isEmpty() ? QDir::homePath() : m_workingDirectory;
  RunTextConversionCommand(m_mainFrame, start, [this](const std::vector<std::string>& written) {
    if (written.empty()) return;
    // The first path alone decides the folder. The records below keep bare file names, so the
    // files have to lie together in it.
    const QString folder = QFileInfo(QString::fromStdString(written.front())).absolutePath();
    ChangeWorkingDirectory(folder);
    if (written.size() == 1) {
      openDocumentFile(QString::fromStdString(written.front()));
      return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CGuiDocumentHost host(*this);
    if (CKolvarDoc* doc = host.NewProjectDocument(ProjectKind::TimeData)) {
      doc->m_folder = folder.toStdString() + "/";
      std::vector<CInputfileinfo> records;
      for (const std::string& path : written) {
        CInputfileinfo r;
        r.FileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        // The suffix is compared in upper case: "a.rms" gets 100, "a.txt" gets 300.
        r.FormatCode = QFileInfo(QString::fromStdString(path)).suffix().toUpper() == "RMS" ? 100 : 300;
        records.push_back(std::move(r));
      }
      host.TakeFileList(*doc, std::move(records));
    }
    // Also reached when no project was created, so the override cursor is taken back either way.
    QApplication::restoreOverrideCursor();
  });
}

void CKolvarApp::OnConvertExcelFile() {
  RunExcelImportCommand(m_mainFrame, [this](const std::string& path) {
    openDocumentFile(QString::fromStdString(path));
  });
}
