/*
 * Loads code page 1252 text into a document, shows it read-only and prints it in pages of fixed
 * columns and rows. The text has two homes: the document's stored copy serves until a text view
 * exists, after which the first view's editor is what gets read and saved. Direct printing and the
 * preview share PrintPages, which measures the font, has PaginateText cut the text and draws the
 * result. The printer font is read from the user profile when the view is first filled, and
 * written back after a choice and when the view is destroyed.
 */
#include "gui/shell/TextDoc.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "gui/framework/ChildFrame.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/Painter.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
constexpr const char* kFontSection = "PrinterFont";
}  // namespace

CTextDoc::CTextDoc() = default;

CTextDoc::~CTextDoc() {
  m_alive = false;
  // Every window of the main frame and the registered window hear that this text goes away.
  if (CKolvarApp* app = CKolvarApp::instance())
    if (CMainFrame* main = app->MainFrame())
      for (QWidget* w : main->findChildren<QWidget*>()) {
        // sendEvent delivers before it returns, so the event can live on the stack, and each
        // window gets a fresh one.
        QEvent e(kTextDocClosingEvent);
        QCoreApplication::sendEvent(w, &e);
      }
  // The QPointer is null if the registered window was destroyed first. A registered widget below
  // the main frame hears the event twice.
  if (m_notify) {
    QEvent e(kTextDocClosingEvent);
    QCoreApplication::sendEvent(m_notify, &e);
  }
}

QString CTextDoc::Text() const {
  if (!views().empty())
    if (auto* v = dynamic_cast<CTextView*>(views().front())) return v->Editor()->toPlainText();
  return m_text;
}

void CTextDoc::SetText(const QString& text) {
  // The stored copy is set even when a view exists, because onInitialUpdate fills a new view from
  // it.
  m_text = text;
  if (!views().empty())
    if (auto* v = dynamic_cast<CTextView*>(views().front())) v->Editor()->setPlainText(text);
}

bool CTextDoc::onOpenDocument(const QString& path) {
  // The old text goes before the file is opened, so a failed open leaves the document empty.
  deleteContents();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    kv::userReport().show(path.toStdString() + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  const QByteArray bytes = f.readAll();
  SetText(QString::fromStdString(kv::cp1252ToUtf8(std::string_view(bytes.data(), bytes.size()))));
  // Comes after SetText, so a change signal raised by filling the editor can't leave the fresh
  // document marked as modified.
  setModified(false);
  return true;
}

bool CTextDoc::onSaveDocument(const QString& path) {
  // The editor holds lines without their ends; the file gets CR LF, as it was read.
  QString text = Text();
  // Dropping the CRs first keeps line ends single: "a\r\nb" would otherwise become "a\r\r\nb".
  text.remove('\r');
  text.replace('\n', "\r\n");
  const std::string bytes = kv::utf8ToCp1252(text.toStdString());
  // Through a temporary file: a save that fails (a full disk) leaves the file as it was.
  if (!kv::writeFileAtomically(path.toStdString(), bytes)) {
    kv::userReport().show(path.toStdString() + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  setModified(false);
  return true;
}

void CTextDoc::deleteContents() { SetText({}); }

PrinterFontSpec ReadPrinterFont() {
  kv::Profile& p = kv::Profile::user();
  PrinterFontSpec spec;
  const auto height = p.getInt(kFontSection, "Height", 0);
  // A missing entry reads as 0 and fails this test too. The limits are about 0.6 and 11.3 points;
  // outside them the whole default font is returned, not just its height.
  if (height < -399 || height > -21) return spec;
  spec.height = static_cast<int>(height);
  spec.width = static_cast<int>(p.getInt(kFontSection, "Width", 0));
  spec.weight = static_cast<int>(p.getInt(kFontSection, "Weight", 400));
  spec.charSet = static_cast<int>(p.getInt(kFontSection, "CharSet", 0));
  spec.italic = static_cast<int>(p.getInt(kFontSection, "Italic", 0));
  spec.outPrecision = static_cast<int>(p.getInt(kFontSection, "OutPrecision", 2));
  spec.clipPrecision = static_cast<int>(p.getInt(kFontSection, "ClipPrecision", 1));
  spec.quality = static_cast<int>(p.getInt(kFontSection, "Quality", 2));
  spec.pitchAndFamily = static_cast<int>(p.getInt(kFontSection, "PitchAndFamily", 0x31));
  spec.faceName =
      QString::fromStdString(p.getString(kFontSection, "FaceName", "System")).left(31);
  return spec;
}

void WritePrinterFont(const PrinterFontSpec& s) {
  // A height of 0 writes nothing, so the stored description stays complete.
  if (s.height == 0) return;
  kv::Profile& p = kv::Profile::user();
  p.writeInt(kFontSection, "Height", s.height);
  p.writeInt(kFontSection, "Width", s.width);
  p.writeInt(kFontSection, "Weight", s.weight);
  p.writeInt(kFontSection, "CharSet", s.charSet);
  p.writeInt(kFontSection, "Italic", s.italic);
  p.writeInt(kFontSection, "OutPrecision", s.outPrecision);
  p.writeInt(kFontSection, "ClipPrecision", s.clipPrecision);
  p.writeInt(kFontSection, "Quality", s.quality);
  p.writeInt(kFontSection, "PitchAndFamily", s.pitchAndFamily);
  p.writeString(kFontSection, "FaceName", s.faceName.toStdString());
}

// An empty text still gives one page with one blank line, so something is printed.
std::vector<QStringList> PaginateText(const QString& text, int columns, int linesPerPage) {
  // A page narrower than one character gives 0 columns. As columns is the step of the wrapping
  // loop, 0 would never end.
  columns = std::max(columns, 1);
  linesPerPage = std::max(linesPerPage, 1);
  std::vector<QStringList> pages;
  QString body = text;
  body.remove('\r');
  QStringList sections = body.split(QChar('\f'));
  // "\fA" splits into "" and "A", and the empty piece is dropped. Only one is: "\f\fA" still
  // starts with a blank page.
  if (body.startsWith(QChar('\f'))) sections.removeFirst();
  for (const QString& section : sections) {
    QStringList lines;
    QStringList raw = section.split('\n');
    // "a\nb\n" splits into "a", "b" and "". The last piece is no line of its own, and keeping it
    // could push a full section onto an extra page.
    if (section.endsWith('\n')) raw.removeLast();
    for (const QString& line : raw) {
      // The wrapping loop adds nothing for an empty line, so blank lines are kept here.
      if (line.isEmpty()) {
        lines << QString();
        continue;
      }
      // With 10 columns, a line of 25 characters becomes pieces of 10, 10 and 5.
      for (int i = 0; i < line.size(); i += columns) lines << line.mid(i, columns);
    }
    if (lines.isEmpty()) lines << QString();
    // With 60 lines per page, 130 lines fill pages of 60, 60 and 10.
    for (int i = 0; i < lines.size(); i += linesPerPage) pages.push_back(lines.mid(i, linesPerPage));
  }
  if (pages.empty()) pages.push_back({});
  return pages;
}

CTextView::CTextView(kvgui::Document* doc) : kvgui::View(doc) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_edit = new QPlainTextEdit(this);
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A report shows what a run wrote: stray keys never change it, its text can still be
  // selected and copied.
  m_edit->setReadOnly(true);
  // Must follow setReadOnly, which sets the interaction flags itself and would overwrite these.
  m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(m_edit);
  connect(m_edit, &QPlainTextEdit::modificationChanged, this, [this](bool changed) {
    if (changed && document()) document()->setModified(true);
  });

  onCommand(32836, [this] { OnChoosePrinterFont(); });
  onCommand(32770, [this] {
    if (auto* f = frame()) f->close();
  });
  onCommand(57602, [this] {
    if (auto* f = frame()) f->close();
  });
  onCommand(32771, [this] { PrintDirect(); });
  onCommand(57607, [this] { PrintDirect(); });
  onCommand(32837, [this] {
    // The requester is taken out and cleared before printing, so it serves one request only and a
    // later 32837 can't report a cancel to an old sender.
    const QPointer<kvgui::View> sender = m_printRequester;
    m_printRequester = nullptr;
    PrintDirect(sender.data());
  });
  onCommand(57604, [this] { OnSaveAs(); });
  onCommand(57603, [this] {
    if (document()) document()->doSave();
  });
  onCommand(32772, [this] { OnPrintPreview(); });
}

// Writes the font even if the user never chose one, so a default that replaced an unusable entry
// is stored as well.
CTextView::~CTextView() { WritePrinterFont(m_printerFont); }

void CTextView::onInitialUpdate() {
  // Reads the stored copy, not Text(): once this view is the document's first, Text() would return
  // its still empty editor.
  if (auto* d = GetDocument()) m_edit->setPlainText(d->StoredText());
  // Filling the editor is no change of the document.
  m_edit->document()->setModified(false);
  if (document()) document()->setModified(false);
  m_printerFont = ReadPrinterFont();
}

void CTextView::onActivateView(bool active) {
  if (!active) return;
  if (CKolvarApp* app = CKolvarApp::instance())
    if (CMainFrame* main = app->MainFrame()) main->ShowStandardToolbar();
  m_edit->setFocus();
}

void CTextView::OnChoosePrinterFont() {
  QFont start(m_printerFont.faceName);
  // Height is in 0.01 mm and 2540 of these make an inch of 72 points, so 350 gives about 9.9
  // points.
  start.setPointSizeF(std::abs(m_printerFont.height) / 2540.0 * 72.0);
  start.setItalic(m_printerFont.italic != 0);
  start.setWeight(m_printerFont.weight >= 700 ? QFont::Bold : QFont::Normal);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, start, this, T("Drucker F&ont...").remove('&'));
  if (!ok) return;
  // Only face, height, weight and italic follow the dialog; the remaining fields keep the values
  // they had.
  m_printerFont.faceName = f.family().left(31);
  // Point size to 0.01 mm, as a character height.
  m_printerFont.height = -static_cast<int>(std::lround(f.pointSizeF() / 72.0 * 2540.0));
  m_printerFont.weight = f.bold() ? 700 : 400;
  m_printerFont.italic = f.italic() ? 1 : 0;
  WritePrinterFont(m_printerFont);
}

void CTextView::OnSaveAs() {
  // String 35396 lists name|pattern pairs.
  const QStringList parts = QString::fromStdString(kv::LoadString(35396)).split('|');
  QStringList filters;
  // A last piece without a partner is skipped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(',', '.');
    // Any bracketed part of the name is cut, since the pattern is appended in brackets right after
    // it.
    filters << T(parts[i].toUtf8().constData()).replace(QRegularExpression("\\s*\\(.*\\)"), "") +
                   " (" + pattern + ")";
  }
  const QString target =
      QFileDialog::getSaveFileName(this, T("Speichern &unter...").remove('&'),
                                   document() ? document()->pathName() : QString(),
                                   filters.join(";;"));
  if (target.isEmpty() || !document()) return;
  // The new path is taken over only after a successful write, so a failed save leaves the document
  // under its old name.
  if (document()->onSaveDocument(target)) {
    document()->setPathName(target);
    document()->updateAllViews(nullptr);
  }
}

// Returns the number of pages drawn, or -1 when painting can't start on the printer. PrintDirect
// tells these cases apart.
int CTextView::PrintPages(QPrinter& printer, const std::function<bool()>& cancelled) {
  QPainter qp;
  if (!qp.begin(&printer)) return -1;
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The origin lies at the bottom of the page and y grows upwards, hence the rows are computed as
  // top minus bottom and y falls with each line.
  kvgui::Painter dc(qp, printer.resolution(), printer.resolution(), QPointF(0, page.height()));
  dc.setFont(m_printerFont.faceName, m_printerFont.height, m_printerFont.weight,
             m_printerFont.italic != 0);
  dc.setPen(0);
  dc.setTextAlign(kvgui::kTextLeft | kvgui::kTextTop);
  const QPointF topLeft = dc.toLogical({0, 0});
  const QPointF bottomRight = dc.toLogical({page.width(), page.height()});
  const int lineHeight = std::max(1, dc.charHeight());
  QFont probe(m_printerFont.faceName);
  probe.setPixelSize(std::max(1, static_cast<int>(dc.toDeviceY(std::abs(m_printerFont.height)))));
  // Turns the device width of "M" into 0.01 mm: 50 pixels at 600 dpi are about 212, so a page
  // 19000 wide holds 89 columns.
  const double charWidth = QFontMetricsF(probe, &printer).horizontalAdvance('M') * 2540.0 /
                           printer.resolution();
  const int columns = static_cast<int>((bottomRight.x() - topLeft.x()) / std::max(1.0, charWidth));
  const int rows = static_cast<int>((topLeft.y() - bottomRight.y()) / lineHeight);
  const auto pages = PaginateText(GetDocument() ? GetDocument()->Text() : QString(), columns, rows);
  int printed = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (cancelled && cancelled()) break;
    // The first page is already open after begin, so newPage is called from the second page on.
    if (i > 0 && !printer.newPage()) break;
    int y = static_cast<int>(topLeft.y());
    for (const QString& line : pages[i]) {
      dc.text(static_cast<int>(topLeft.x()), y, line);
      y -= lineHeight;
    }
    ++printed;
  }
  qp.end();
  return printed;
}

namespace {
// Borrowed, not owned: whoever sets it must keep the printer alive until it is replaced or set to
// null.
QPrinter* g_directPrinter = nullptr;
}  // namespace

void CTextView::SetDirectPrinter(QPrinter* printer) { g_directPrinter = printer; }

bool SendPrintRequest(kvgui::Document* result, kvgui::View* sender) {
  if (!result || result->views().empty()) return false;
  kvgui::View* first = result->views().front();
  // Has to come before the dispatch, whose handler reads the requester.
  if (auto* text = dynamic_cast<CTextView*>(first)) text->SetPrintRequester(sender);
  return first->dispatch(32837);
}

bool CTextView::PrintDirect(kvgui::CommandTarget* owner, QPrinter* given) {
  // Owns the default printer only when neither a given nor a preset printer exists, and keeps it
  // alive until the job is done.
  std::unique_ptr<QPrinter> own;
  QPrinter* printer = given ? given : g_directPrinter;
  if (!printer) {
    if (QPrinterInfo::defaultPrinter().isNull()) {
      kv::userReport().show(T("Could not start print job.").toStdString(),
                            CKolvarApp::AppName().toStdString(), kv::MsgIcon::Error);
      return false;
    }
    own = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    printer = own.get();
  }
  const QString title = document() ? document()->title() : QString();
  printer->setDocName(title.left(31));

  // The printing-status window; its Cancel stops before the next page. The printer's own
  // settings belong to this job only, so the default printer's orientation stays as it was.
  QDialog status(this);
  status.setWindowTitle(CKolvarApp::AppName());
  auto* layout = new QVBoxLayout(&status);
  layout->addWidget(new QLabel(T("Printing"), &status));
  layout->addWidget(new QLabel(T("Document :") + " " + title, &status));
  layout->addWidget(new QLabel(T("Printer :") + " " + printer->printerName(), &status));
  auto* cancel = new QPushButton(T("Cancel"), &status);
  layout->addWidget(cancel);
  bool aborted = false;
  connect(cancel, &QPushButton::clicked, &status, [&] {
    aborted = true;
    // The owner hears of the cancel at the click, while PrintPages is still on the stack; the job
    // ends at the next check.
    if (owner) owner->dispatch(32838);
    status.hide();
  });
  status.show();
  QWidget* main = window();
  // The callback below processes events during the job. With the window disabled, the user can't
  // start other commands in it meanwhile, while the status window stays usable for Cancel.
  if (main) main->setEnabled(false);
  status.setEnabled(true);
  const int printed = PrintPages(*printer, [&] {
    // Without this no click on Cancel would arrive, because printing occupies the GUI thread.
    QCoreApplication::processEvents();
    return aborted;
  });
  if (main) main->setEnabled(true);
  if (printed < 0)
    kv::userReport().show(T("Could not start print job.").toStdString(),
                          CKolvarApp::AppName().toStdString(), kv::MsgIcon::Error);
  return printed > 0 && !aborted;
}

// Static, so the menu can be built without a view. Its commands are bound in the constructor,
// except 32767.
QList<QMenu*> CTextView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 32767, T("&Oeffnen...\tStrg-O"));
  main.addCommand(file, 32770, T("&Sch&liessen"));
  main.addCommand(file, 57604, T("Speichern &unter..."));
  file->addSeparator();
  main.addCommand(file, 32771, T("&Drucken"));
  main.addCommand(file, 32772, T("Druck - &Vorschau"));
  main.addCommand(file, 32836, T("Drucker F&ont..."));
  return {file};
}

void CTextView::OnPrintPreview() {
  QPrintPreviewDialog preview(this);
  // The dialog can ask for painting repeatedly, for instance after a change of page setup, and
  // each time the pages are laid out anew. The empty function means there is no cancel check.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintPages(*p, {}); });
  preview.exec();
}
