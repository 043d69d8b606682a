#pragma once
// The statistics text document (".STC" and other plain-text results): the file's bytes shown
// and edited as text, saved under another name, printed with a printer font of the user's
// choice, each form-feed-separated section on new pages.
//
// Other windows can print such a document without any dialog (PrintDirect with their command
// target, which hears command 32838 when the user cancels) and can ask to be told when it goes
// away: its destruction sends kTextDocClosingEvent to every window of the main frame and to the
// window registered with SetNotifyWindow.
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

#include "gui/framework/Document.h"

class QMenu;
class QPlainTextEdit;
namespace kvgui {
class MainWindow;
}
class QPrinter;

inline const QEvent::Type kTextDocClosingEvent = static_cast<QEvent::Type>(QEvent::User + 0x530);

class CTextDoc : public kvgui::Document {
  Q_OBJECT
 public:
  CTextDoc();
  ~CTextDoc() override;

  void SetNotifyWindow(QObject* window) { m_notify = window; }
  bool IsAlive() const { return m_alive; }

  // The document's text (that of its first view once it has one), UTF-8 in memory; the file is
  // the same text as 8-bit bytes, nothing added.
  QString Text() const;
  void SetText(const QString& text);
  // The text as read from the file, before a view shows it.
  const QString& StoredText() const { return m_text; }

  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;
  void deleteContents() override;

 private:
  QPointer<QObject> m_notify;
  bool m_alive = true;
  QString m_text;
};

// The printer font: the stored description of "PrinterFont" when its height lies in
// -399..-21, else Courier New of height -350 (0.01 mm).
struct PrinterFontSpec {
  int height = -350, width = 0, weight = 400, charSet = 0, italic = 0;
  int outPrecision = 2, clipPrecision = 1, quality = 2, pitchAndFamily = 0x31;
  QString faceName = "Courier New";
};
PrinterFontSpec ReadPrinterFont();
void WritePrinterFont(const PrinterFontSpec& spec);

// Splits a text into printed pages: each form-feed-separated section starts a new page (a
// form feed at the very start makes no empty page); lines are wrapped at `columns` characters
// and a section longer than `linesPerPage` lines continues on the next page.
std::vector<QStringList> PaginateText(const QString& text, int columns, int linesPerPage);

class CTextView : public kvgui::View {
  Q_OBJECT
 public:
  explicit CTextView(kvgui::Document* doc);
  ~CTextView() override;

  CTextDoc* GetDocument() const { return static_cast<CTextDoc*>(document()); }
  QPlainTextEdit* Editor() const { return m_edit; }

  void onInitialUpdate() override;
  void onActivateView(bool active) override;

  // Prints without a dialog on `printer` (when null: the printer set with SetDirectPrinter, else
  // the default printer). When the user cancels, `owner` hears command 32838. False when nothing
  // was printed or it was cancelled.
  bool PrintDirect(kvgui::CommandTarget* owner = nullptr, QPrinter* printer = nullptr);
  // The window that sent the print request 32837 (see SendPrintRequest); it hears 32838 when
  // that printing is cancelled.
  void SetPrintRequester(kvgui::View* sender) { m_printRequester = sender; }
  // Where printing without a dialog goes instead of the default printer (null: the default
  // printer again); for a program run that prints to a file.
  static void SetDirectPrinter(QPrinter* printer);
  // Prints all pages on a printer; `cancelled` is asked before every page.
  int PrintPages(QPrinter& printer, const std::function<bool()>& cancelled);

  const PrinterFontSpec& PrinterFont() const { return m_printerFont; }
  // The menu of text documents: its own file popup before the main window's other popups.
  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);

 private:
  void OnChoosePrinterFont();
  void OnSaveAs();
  void OnPrintPreview();

  QPlainTextEdit* m_edit;
  PrinterFontSpec m_printerFont;
  QPointer<kvgui::View> m_printRequester;
};

// The print request of a batch: the first view of `result` receives command 32837 and prints
// its document without a dialog; when its printing is cancelled, `sender` receives 32838. False
// when the result has no view that prints so.
bool SendPrintRequest(kvgui::Document* result, kvgui::View* sender);
