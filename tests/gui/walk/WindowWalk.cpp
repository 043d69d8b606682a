#include "WindowWalk.h"

#include <cxxabi.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/matrix/FileMatrix.h"
#include "core/project/ProjectFile.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtUserReport.h"
#include "platform/SystemInfo.h"
#include "platform/UserReport.h"

namespace kvwalk {

namespace fs = std::filesystem;

std::vector<MenuCommand> EnabledCommands(QMenuBar& bar) {
  std::vector<MenuCommand> out;
  const std::function<void(QMenu*, const std::string&, int)> walk = [&](QMenu* m, const std::string& prefix, int depth) {
    emit m->aboutToShow();  // the entries take their state, and a built-on-opening menu its entries
    for (QAction* a : m->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const std::string path = prefix + " > " + Plain(a->text()).toStdString();
      if (a->menu()) {
        if (depth < 4) walk(a->menu(), path, depth + 1);
      } else if (a->isEnabled()) {
        out.push_back({path, a});
      }
    }
  };
  for (QAction* m : bar.actions())
    if (m->menu() && m->isVisible()) walk(m->menu(), Plain(m->text()).toStdString(), 0);
  return out;
}

std::set<QString> DataTexts(const std::vector<fs::path>& folders) {
  // Who works where and on what: the About box shows the user's and the computer's names and
  // the system's.
  std::set<QString> out{QString::fromStdString(kv::userName()), QString::fromStdString(kv::computerName()),
                        QSysInfo::prettyProductName(), QSysInfo::kernelVersion()};
  kv::ScriptedUserReport silent;
  for (const fs::path& folder : folders) {
  out.insert(QString::fromStdString(folder.filename().string()));
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    out.insert(QString::fromStdString(e.path().filename().string()));
    out.insert(QString::fromStdString(e.path().stem().string()));
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    // The steps of a macro, which the macro windows list by the names their user gave them.
    if (ext == ".MAC") {
      static const QRegularExpression description(QStringLiteral("Description=\"([^\"]*)\""));
      QFile macro(QString::fromStdString(e.path().string()));
      if (macro.open(QIODevice::ReadOnly))
        for (auto it = description.globalMatch(QString::fromUtf8(macro.readAll())); it.hasNext();)
          out.insert(it.next().captured(1));
      continue;
    }
    // A project's own texts (its object, its appendix), which its window shows once it is open.
    if (ext == ".PRJ") {
      CKolvarDoc project;
      project.m_folder = e.path().parent_path().string() + "/";
      if (ReadProjectFile(project, CFilename(e.path().string()), ProjectKind::TimeData, DefaultFileProbe(), silent)) {
        out.insert(QString::fromStdString(project.m_objectText));
        out.insert(QString::fromStdString(project.m_appendixText));
      }
      continue;
    }
    // The sections of a matrix file, which its dialogs list by name.
    if (ext == ".MFF") {
      CFileMatrix matrix(e.path().string());
      for (const std::string& section : matrix.SectionNames()) out.insert(QString::fromStdString(section));
      continue;
    }
    // The recorded time histories of the examples (LURAN, RPC III, DIAdem-style).
    if (ext != ".RMS" && ext != ".RSP" && ext != ".DAT" && ext != ".DAC") continue;
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(e.path().string()), 0, silent));
    if (!file) continue;
    for (int c = 1; c <= file->GetChannelCount(); ++c) {
      out.insert(QString::fromStdString(file->GetChannelName(c)).trimmed());
      out.insert(QString::fromStdString(file->GetChannelUnit(c)).trimmed());
    }
  }
  }
  out.erase(QString());
  return out;
}

// Reads the progress windows each time the poll comes round: their texts change while the run
// goes on, and a person reads each as it stands.
class Walk::ProgressReader {
 public:
  std::set<QWidget*> seen;
};

Walk::Walk(bool english, const TranslationRules& rules, std::vector<fs::path> files, std::set<QString> data)
    : m_english(english), m_rules(rules), m_files(std::move(files)), m_data(std::move(data)),
      m_progress(std::make_unique<ProgressReader>()) {}

Walk::~Walk() = default;

void Walk::AddData(const std::set<QString>& texts) {
  std::set<QString> all = m_data.Names();
  all.insert(texts.begin(), texts.end());
  all.erase(QString());
  m_data = DataNames(std::move(all));
}

void Walk::Allow(const std::string& windowClass, const QString& text) { m_allowed.insert({windowClass, Plain(text)}); }

std::string Walk::ClassOf(const QWidget& w) const {
  int status = 0;
  const char* mangled = typeid(w).name();
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  return out;
}

namespace {

// The main window's clock: today's date and a time of day in the system's own form.
bool IsClock(const QString& text) {
  static const QRegularExpression digit(QStringLiteral("\\d"));
  const auto shape = [](QString t) { return t.replace(digit, QStringLiteral("#")); };
  const QLocale system;
  return text == system.toString(QDate::currentDate(), QLocale::ShortFormat) ||
         shape(text) == shape(system.toString(QTime(12, 34, 56), QLocale::LongFormat));
}

}  // namespace

void Walk::Judge(const QString& text, const char* kind, const std::string& window, const std::string& where) {
  if (m_allowed.count({window, Plain(text)}) || IsClock(text)) return;
  const std::string why = m_rules.Fault(text, m_english, m_data);
  if (!why.empty()) m_faults.insert(where + ": " + window + " " + kind + " \"" + text.toStdString() + "\" " + why);
}

void Walk::Read(QWidget& window, const std::string& where) {
  const std::string cls = ClassOf(window);
  m_reached.emplace(cls, where);
  ++m_read;
  const auto judge = [&](const QString& text, const char* kind) { Judge(text, kind, cls, where); };
  // Qt's own dialogs (files, printing, colours, fonts) speak Qt's language; their title and the
  // filters are the program's.
  if (auto* files = qobject_cast<QFileDialog*>(&window)) {
    // Qt's own title when the program gives none ("Open", "Save As").
    if (files->windowTitle() != QFileDialog::tr("Open") && files->windowTitle() != QFileDialog::tr("Save As") &&
        files->windowTitle() != QFileDialog::tr("Find Directory"))
      judge(files->windowTitle(), "title");
    // A folder choice lists Qt's own filter.
    if (files->fileMode() != QFileDialog::Directory && files->nameFilters() != QStringList{QFileDialog::tr("All Files (*)")})
      for (const QString& f : files->nameFilters()) judge(f, "filter");
  } else if (qobject_cast<QMessageBox*>(&window) && qobject_cast<QFileDialog*>(window.parentWidget())) {
    // The file dialog's own question (whether to replace a file).
  } else if (qobject_cast<QColorDialog*>(&window) || qobject_cast<QFontDialog*>(&window) ||
             QString(window.metaObject()->className()).startsWith("QPrint") ||
             QString(window.metaObject()->className()) == "QPageSetupDialog") {
    // Qt's own through and through, its title too.
  } else {
    EachShownTextOnEveryPage(window, judge);
    // A longer translation must not be cut off: every button of the window shows its text whole.
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
      if (b->window() != window.window() || !b->isVisibleTo(&window) || b->text().isEmpty()) continue;
      // The text's own width and the frame the style draws around it.
      int needed = 0;
      for (const QString& line : QString(b->text()).remove('&').split('\n'))
        needed = std::max(needed, b->fontMetrics().horizontalAdvance(line.trimmed()));
      needed += 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
      if (b->width() < needed)
        m_faults.insert(where + ": " + cls + " button \"" + b->text().toStdString() + "\" is cut off (" +
                        std::to_string(b->width()) + " of " + std::to_string(needed) + " pixels; hint " + std::to_string(b->sizeHint().width()) + ", window " + std::to_string(window.width()) + ")");
    }
  }
  if (onWindow) onWindow(window, where);
}

void Walk::ReadProgress(QWidget& window) {
  const std::string cls = ClassOf(window);
  m_reached.emplace(cls, m_where);
  EachShownText(window, [&](const QString& text, const char* kind) { Judge(text, kind, cls, m_where); });
}

void Walk::AnswerFileDialog(QFileDialog& d) {
  ++m_fileDialogsShown;
  if (!acceptFiles || ++m_fileDialogs > 6 || m_files.empty()) {
    d.reject();
    return;
  }
  if (d.fileMode() == QFileDialog::Directory) {
    d.selectFile(QString::fromStdString(m_files.front().string()));
    static_cast<QDialog&>(d).accept();
    return;
  }
  // The file as a person gives it: its path typed into the name field. The field is filled
  // for selectFile only while it does not have the focus, and an empty field accepts nothing.
  const auto choose = [&d](const QString& path) {
    d.selectFile(path);
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
    static_cast<QDialog&>(d).accept();
  };
  // The patterns of the filter chosen first, then of the others.
  QStringList patterns;
  static const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)"));
  QStringList filters = d.nameFilters();
  filters.removeAll(d.selectedNameFilter());
  filters.prepend(d.selectedNameFilter());
  for (const QString& f : filters) {
    const auto m = inParens.match(f);
    for (const QString& p : (m.hasMatch() ? m.captured(1) : f).split(QRegularExpression("[ ;]"), Qt::SkipEmptyParts))
      patterns << p;
  }
  if (d.acceptMode() == QFileDialog::AcceptSave) {
    QString ext;
    for (const QString& p : patterns)
      if (p.startsWith("*.") && p != "*.*") {
        ext = p.mid(1);
        break;
      }
    choose(QString::fromStdString((m_files.front() / "walk").string()) + ext);
    return;
  }
  const auto matches = [](const QString& name, const QString& pattern) {
    if (pattern == "*" || pattern == "*.*") return false;  // taken last: any file
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption)
        .match(name)
        .hasMatch();
  };
  for (const QString& p : patterns)
    for (const fs::path& folder : m_files)
      for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && matches(QString::fromStdString(e.path().filename().string()), p)) {
          choose(QString::fromStdString(e.path().string()));
          return;
        }
  // Any file: a recording.
  for (const auto& e : fs::directory_iterator(m_files.front()))
    if (e.path().extension() == ".RMS") {
      choose(QString::fromStdString(e.path().string()));
      return;
    }
  d.reject();
}

void Walk::Answer() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (qobject_cast<kvgui::AbortWindow*>(w) || qobject_cast<kvgui::ProgressBarWindow*>(w)))
      ReadProgress(*w);
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (m_pending) return;
    auto* menu = qobject_cast<QMenu*>(popup);
    if (menu && popupChoice) {
      // The choice is made once the poll has returned, as an answer is (the entry may open a window).
      m_pending = popup;
      QTimer::singleShot(0, popup, [this, menu, choice = popupChoice] {
        m_pending = nullptr;
        choice(*menu);
      });
      return;
    }
    Read(*popup, m_where);
    popup->close();
    return;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || qobject_cast<kvgui::AbortWindow*>(modal) || qobject_cast<kvgui::ProgressBarWindow*>(modal)) return;
  auto* dialog = qobject_cast<QDialog*>(modal);
  if (m_pending) return;  // its answer is still to come
  // A window whose buttons are being pressed is up again between two presses.
  for (const QPointer<QWidget>& b : m_pressing)
    if (b == modal) return;
  // A dialog filled and accepted may run its work before it closes (the power spectrum): it is
  // given that time.
  if (modal == m_filling && m_fillingSince.elapsed() < 30000) return;
  int tries = 0;
  for (const QPointer<QWidget>& a : m_answered) tries += a == modal;
  m_answered.emplace_back(modal);
  if (tries > 0) {
    // A window that the first answer left open: ended harder each round.
    m_pending = modal;
    QTimer::singleShot(0, modal, [this, modal, dialog, tries] {
      m_pending = nullptr;
      if (dialog && tries == 1) dialog->done(QDialog::Rejected);
      else if (tries < 4) modal->close();
      else modal->hide();
    });
    return;
  }
  Read(*modal, m_where);
  // The answer is given once the poll has returned: an answer that opens a window of its own
  // (the question whether to replace a file) runs that window's loop, in which the poll must
  // keep coming round.
  m_pending = modal;
  QTimer::singleShot(0, modal, [this, modal, dialog] {
    m_pending = nullptr;
    if (const std::string cls = ClassOf(*modal); dialog && fillOnce.count(cls) && m_filled.insert(cls).second) {
      m_filling = dialog;
      m_fillingSince.start();
      fillOnce.at(cls)(*dialog);
    } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      AnswerFileDialog(*files);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QAbstractButton* b = box->escapeButton();
      if (!b) b = box->defaultButton();
      if (!b && !box->buttons().isEmpty()) b = box->buttons().front();
      if (b) b->click();
      else box->reject();
    } else if (dialog) {
      PressButtons(*dialog);
      if (dialog->isVisible()) dialog->reject();
    } else {
      modal->close();
    }
  });
}

// The buttons of a dialog that open further windows are pressed in turn, but those that end the
// dialog, start a run or delete something; a dialog opened so is read and walked the same way,
// up to two levels below the menu's.
void Walk::PressButtons(QWidget& dialog) {
  if (m_depth >= 2) return;
  static const QRegularExpression ends(QStringLiteral(
      "^(ok|abbrechen|abbruch|cancel|schlie(ss|ß)en|close|übernehmen|apply|beenden|exit|ende|end|hilfe|help|ja|nein|yes|no)$|"
      "start|berechn|rechne|ausf(ü|ue)hr|run|lösch|loesch|delete|entfern|remove|kopier|copy|verschieb|move|"
      "drucken|print|weiter|next|fertig|finish|umbenenn|rename|überwach|monitor|iteration|solver"),
      QRegularExpression::CaseInsensitiveOption);
  QPointer<QWidget> guard(&dialog);
  std::vector<QPointer<QPushButton>> buttons;
  // Qt's own dialogs are Qt's; a button of a dialog's button row that ends the dialog is left.
  if (ClassOf(dialog).rfind('Q', 0) == 0) return;
  const auto endsDialog = [](QPushButton* b) {
    auto* row = qobject_cast<QDialogButtonBox*>(b->parentWidget());
    if (!row) return false;
    const QDialogButtonBox::ButtonRole role = row->buttonRole(b);
    return role != QDialogButtonBox::ActionRole && role != QDialogButtonBox::HelpRole;
  };
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->window() == &dialog && !endsDialog(b) && b->isVisibleTo(&dialog) && !b->isDefault() &&
        !Plain(b->text()).isEmpty() && !Plain(b->text()).contains(ends))
      buttons.emplace_back(b);
  ++m_depth;
  m_pressing.emplace_back(&dialog);
  for (const QPointer<QPushButton>& b : buttons) {
    // A button that only an earlier one enabled ("Edit" once a file is loaded) is pressed then.
    if (!guard || !guard->isVisible() || !b || !b->isVisible() || !b->isEnabled()) continue;
    const std::string before = m_where;
    m_where += " > [" + Plain(b->text()).toStdString() + "]";
    m_fileDialogs = 0;
    if (qEnvironmentVariableIsSet("KOLVAR_WALK_TRACE")) std::fprintf(stderr, "walk: %s\n", m_where.c_str());
    b->click();
    QCoreApplication::processEvents();
    m_where = before;
  }
  m_pressing.pop_back();
  --m_depth;
}

void Walk::Run(const std::string& where, const std::function<void()>& act) {
  m_where = where;
  if (qEnvironmentVariableIsSet("KOLVAR_WALK_TRACE")) std::fprintf(stderr, "walk: %s\n", where.c_str());
  m_fileDialogs = 0;
  m_answered.clear();
  // What was open before, watched: a window may go while the command runs, and another take
  // its place in memory.
  const auto openNow = [] {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out.emplace_back(w);
    return out;
  };
  const auto framesNow = [](const std::vector<QPointer<QWidget>>& windows) {
    std::vector<QPointer<QMdiSubWindow>> out;
    for (const QPointer<QWidget>& w : windows)
      if (w)
        for (QMdiArea* area : w->findChildren<QMdiArea*>())
          for (QMdiSubWindow* s : area->subWindowList()) out.emplace_back(s);
    return out;
  };
  const auto among = [](const auto& list, const QObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const auto& p) { return p == o; });
  };
  const std::vector<QPointer<QWidget>> before = openNow();
  const std::vector<QPointer<QMdiSubWindow>> framesBefore = framesNow(before);
  // The messages the run shows are message boxes, as the program shows them.
  kvgui::QtUserReport boxes;
  kv::ScopedUserReport shown(boxes);
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [this] { Answer(); });
  poll.start();
  act();
  QCoreApplication::processEvents();
  // The windows it left open: the frames in the main window's work area, and windows of their own.
  for (const QPointer<QMdiSubWindow>& s : framesNow(openNow())) {
    if (!s || among(framesBefore, s) || keep.count(s)) continue;
    if (s->widget()) Read(*s->widget(), where);
    if (!s || (keepNew && keepNew(s))) continue;
    if (s->widget()) PressButtons(*s->widget());
    if (!s) continue;
    if (auto* frame = qobject_cast<kvgui::ChildFrame*>(s.data()); frame && frame->view())
      frame->view()->document()->setModified(false);
    if (s->widget()) s->widget()->setProperty("closingDirectly", true);
    s->close();
  }
  for (const QPointer<QWidget>& w : openNow()) {
    if (!w || among(before, w) || keep.count(w)) continue;
    Read(*w, where);
    if (w) PressButtons(*w);
    if (!w) continue;
    w->setProperty("closingDirectly", true);
    w->close();
  }
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  poll.stop();
}

}  // namespace kvwalk
