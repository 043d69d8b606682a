#pragma once
// The windows of the data documents: a time-data project (*.PRJ) or one time-history file,
// drawn as its summary, with the project menu whose commands start the processing runs.
#include <QList>
#include <memory>

#include "gui/framework/Document.h"

class CKolvarDoc;
class QMenu;
namespace kvgui {
class MainWindow;
}

class CDataDocument : public kvgui::Document {
  Q_OBJECT
 public:
  enum class Kind { Project, SingleFile };
  explicit CDataDocument(Kind kind);
  ~CDataDocument() override;

  bool onNewDocument() override;
  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;

  Kind kind() const { return m_kind; }
  CKolvarDoc& data() { return *m_doc; }
  const CKolvarDoc& data() const { return *m_doc; }

 private:
  Kind m_kind;
  std::unique_ptr<CKolvarDoc> m_doc;
};

class CProjektView : public kvgui::View {
  Q_OBJECT
 public:
  explicit CProjektView(kvgui::Document* doc);

  // The summary lines as drawn.
  QStringList SummaryLines() const;
  // "Start Datenverarbeitung": the batch over the document, then its results opened.
  void OnStartDataProcessing();

  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CDataDocument* dataDocument() const;
  void OpenResults();
};

// The first-window limit of results a batch opens.
inline constexpr int kMaxResultWindows = 31;
