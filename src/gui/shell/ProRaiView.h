#pragma once
// The window of a counting-result project (*.PRC): the document over CProRaiDoc and its view,
// a text summary of the project with the counting-result project menu, the batch with its
// results opened, printing of the summary.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "gui/framework/Document.h"
#include "gui/shell/SummaryPane.h"

class CProRaiDoc;
struct CProjectCopyCommand;
class QMenu;
class QPrinter;
namespace kvgui {
class DocTemplate;
class MainWindow;
}

class CProRaiDocument : public kvgui::Document {
  Q_OBJECT
 public:
  CProRaiDocument();
  ~CProRaiDocument() override;

  bool onNewDocument() override;
  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;

  CProRaiDoc& data() { return *m_doc; }
  const CProRaiDoc& data() const { return *m_doc; }

 private:
  std::unique_ptr<CProRaiDoc> m_doc;
};

class CProRaiView : public CSummaryView {
  Q_OBJECT
 public:
  explicit CProRaiView(kvgui::Document* doc);

  QStringList SummaryLines() const override;
  // "Aendern...": the project file choice over the project's files; on OK the project takes
  // the new files, name and folder.
  void OnChangeProject();
  // The batch over the project, then its statistics results (at most 31 windows of one run
  // stay open) and the damage file opened.
  void OnStartProcessing();
  // A result view's printing was cancelled: results opened later are not printed.
  void CancelResultPrinting() { m_printingStopped = true; }
  bool ResultPrintingStopped() const { return m_printingStopped; }
  // The result windows of the current batch, oldest first.
  std::vector<kvgui::View*> ResultWindows() const;

  // "Kopieren..." / "Verschieben...": the project file, its listing, the counting files and
  // their ".INF" files into a chosen folder; the copy opens. CopyProject answers true when the
  // copy was made and opened, with the sources whose copies were verified in `copied` when
  // given. The commands then close this project, and a move deletes those sources.
  bool CopyProject(std::vector<std::string>* copied);
  void OnCopyProject();
  void OnMoveProject();
  // Chooses the target folder in place of the folder browser (tests); empty means cancel.
  std::function<QString()> m_chooseTargetFolder;
  // The matrix plot of a file and channel chosen in the plot set-up dialog.
  void OnChosenThreeDimPlot();
  int PlotFileIndex() const { return m_plotFileIndex; }

  // Draws the summary on a printer page.
  void PrintSummary(QPrinter& printer) const;

  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);
  static std::unique_ptr<kvgui::DocTemplate> MakeTemplate(int resource, const char* docString);


 private:
  CProRaiDocument* projectDocument() const;
  void OnPrint();
  void OnPrintPreview();

  CProjectCopyCommand CopyCommand();

  bool m_printingStopped = false;
  int m_plotFileIndex = 0;  // the file the chosen-channel plot showed last
  std::vector<QPointer<kvgui::View>> m_resultWindows;
};
