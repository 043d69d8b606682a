#pragma once
// The window of one counting-result file (*.RAI): the document over CRainSDoc and its view, a
// text summary of the file with the counting-result menu.
#include <QList>
#include <QStringList>
#include <memory>

#include "gui/framework/Document.h"
#include "gui/shell/SummaryPane.h"

class CRainSDoc;
class QMenu;
namespace kvgui {
class DocTemplate;
class MainWindow;
}

class CRainSDocument : public kvgui::Document {
  Q_OBJECT
 public:
  CRainSDocument();
  ~CRainSDocument() override;

  bool onOpenDocument(const QString& path) override;
  // The document is never saved.
  bool onSaveDocument(const QString&) override { return false; }
  bool saveModified() override { return true; }

  CRainSDoc& data() { return *m_doc; }
  const CRainSDoc& data() const { return *m_doc; }

 private:
  std::unique_ptr<CRainSDoc> m_doc;
};

class CRainSView : public CSummaryView {
  Q_OBJECT
 public:
  explicit CRainSView(kvgui::Document* doc);

  QStringList SummaryLines() const override;
  // "Start Datenverarbeitung": the batch over the file, then its results opened.
  void OnStartDataProcessing();


  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);
  // The template of counting-result files at its place in the template list.
  static std::unique_ptr<kvgui::DocTemplate> MakeTemplate(int resource, const char* docString);


 private:
  CRainSDocument* rainDocument() const;
};
