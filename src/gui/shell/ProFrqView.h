#pragma once
// The frequency project's window (*.PFR): the project summary as text and the project menu.
// Commands whose dialogs or plots belong to parts of the program not built yet are present
// and disabled.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "core/project/ProFrqDoc.h"
#include "gui/framework/Document.h"
#include "gui/shell/SummaryPane.h"

class QMenu;
class QPainter;
namespace kvgui {
class MainWindow;
}

class CProFrqDocument : public kvgui::Document {
  Q_OBJECT
 public:
  bool onNewDocument() override;
  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;
  CProFrqDoc& data() { return m_doc; }
  const CProFrqDoc& data() const { return m_doc; }

 private:
  CProFrqDoc m_doc;
};

class CProFrqView : public CSummaryView {
  Q_OBJECT
 public:
  explicit CProFrqView(kvgui::Document* doc);

  QStringList SummaryLines() const override;
  // "Ändern...": the project's files and name through the project file choice.
  void OnChangeProject();
  // "Start Datenverarbeitung": the batch, then its results opened (at most 31 windows).
  void OnStartProcessing();
  void CancelResultPrinting() { m_printingStopped = true; }
  bool PrintingStopped() const { return m_printingStopped; }

  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);

 private:
  CProFrqDocument* frequencyDocument() const;
  void OnPrint(bool preview);

  bool m_printingStopped = false;
  std::vector<QPointer<kvgui::Document>> m_resultDocs;
};
