#pragma once
// The window of a counting-result project (*.PRC): the document over CProRaiDoc and its view,
// a text summary of the project with the counting-result project menu, the batch with its
// results opened, printing of the summary.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "gui/framework/Document.h"
#include "gui/shell/SummaryPane.h"

class CProRaiDoc;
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

  // Draws the summary on a printer page.
  void PrintSummary(QPrinter& printer) const;

  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);
  static std::unique_ptr<kvgui::DocTemplate> MakeTemplate(int resource, const char* docString);


 private:
  CProRaiDocument* projectDocument() const;
  void OnPrint();
  void OnPrintPreview();

  bool m_printingStopped = false;
  std::vector<QPointer<kvgui::View>> m_resultWindows;
};
