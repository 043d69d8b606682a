/*
 * Judges whether texts belong to the German or the English program, and walks the widgets of a
 * window to hand over the texts found there. Read turns a translation file into lookup tables and
 * word sets, which Fault then consults for one text at a time. Both sides of each comparison go
 * through Plain, so mnemonics and key names cannot make equal texts differ. The two walkers know
 * nothing of languages: they pass each text, with a word for its place, to a callback. The page
 * walker calls the single-page walker once for the present state and again after each page it
 * switches to.
 */
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <algorithm>

#include "core/tables/GridCell.h"
#include "gui/grid/GridWidget.h"
#include "gui/shell/SummaryPane.h"

namespace kvwalk {

QString Plain(const QString& text) {
  // The cut at the tab has to come before simplified(), which would turn the tab into a space and
  // keep the key name: "&Open\tCtrl+O" becomes "Open".
  QString t = text.section('\t', 0, 0);
  QString out;
  out.reserve(t.size());
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] == '&') {
      // A doubled '&' stands for a visible one, so "Save && Close" gives "Save & Close"; a single
      // one is dropped.
      if (i + 1 < t.size() && t[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += t[i];
  }
  return out.simplified();
}

QStringList Words(const QString& text) {
  // Digits, hyphens and spaces end a word, and umlauts count as letters: "Kraft in mm" gives only
  // "kraft". Repeated words stay repeated, in the order of the text.
  static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
  QStringList out;
  for (auto it = word.globalMatch(text); it.hasNext();) out << it.next().captured().toLower();
  return out;
}

TranslationRules TranslationRules::Read(const QString& tsFile) {
  TranslationRules r;
  QFile file(tsFile);
  // A file that cannot be opened gives empty rules. Fault then knows no word at all, so a text
  // with a word of three letters outside the data is reported as unknown rather than passed.
  if (!file.open(QIODevice::ReadOnly)) return r;
  QXmlStreamReader xml(&file);
  QString source;
  std::set<QString> germanWords, englishWords;
  while (!xml.atEnd()) {
    // False also means that an end tag was reached, so the loop goes on to climb out of finished
    // elements; only atEnd(), true at the end or after an error, stops it.
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"source") {
      // Kept until the next source element, because the translation that follows is filed under
      // it.
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      const QString english = xml.readElementText();
      // An entry without a translation adds nothing, not even its German words.
      if (english.trimmed().isEmpty()) continue;
      r.m_englishOf[Plain(source)].insert(Plain(english));
      r.m_english.insert(Plain(english));
      for (const QString& w : Words(Plain(source))) germanWords.insert(w);
      for (const QString& w : Words(Plain(english))) englishWords.insert(w);
    }
  }
  // The set algorithms need sorted input, which std::set gives. With the pair "Import starten" and
  // "Start import", "starten" becomes German only, "start" English only and "import" shared.
  std::set_difference(germanWords.begin(), germanWords.end(), englishWords.begin(), englishWords.end(),
                      std::inserter(r.m_germanOnlyWords, r.m_germanOnlyWords.end()));
  std::set_difference(englishWords.begin(), englishWords.end(), germanWords.begin(), germanWords.end(),
                      std::inserter(r.m_englishOnlyWords, r.m_englishOnlyWords.end()));
  std::set_intersection(germanWords.begin(), germanWords.end(), englishWords.begin(), englishWords.end(),
                        std::inserter(r.m_sharedWords, r.m_sharedWords.end()));
  return r;
}

QString TranslationRules::EnglishOf(const QString& german) const {
  const auto it = m_englishOf.find(Plain(german));
  // One German source may have several translations; the set keeps them sorted, so the one
  // returned is the lowest in string order.
  return it == m_englishOf.end() || it->second.empty() ? QString() : *it->second.begin();
}

DataNames::DataNames(std::set<QString> names) : m_names(std::move(names)) {
  std::vector<QString> sorted(m_names.begin(), m_names.end());
  // The longer names first: "Radkraft vorn" before "Radkraft".
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  QStringList phrases, words;
  // Names are escaped so that a dot or bracket in them is matched literally. Phrases are kept
  // apart because Fault blanks them at a different step from single words.
  for (const QString& n : sorted)
    if (!n.isEmpty()) (n.contains(' ') || n.contains('/') ? phrases : words) << QRegularExpression::escape(n);
  // An alternation takes the first name that fits, which is why the sorted order must be kept. The
  // look-around lets a name match only where no letter or digit adjoins: "Rad" is found in "Rad
  // vorn" but not in "Radkraft".
  const auto pattern = [](const QStringList& names) {
    return QRegularExpression("(?<![\\p{L}\\d])(?:" + names.join('|') + ")(?![\\p{L}\\d])",
                              QRegularExpression::CaseInsensitiveOption);
  };
  if (!phrases.isEmpty()) m_phrases = pattern(phrases);
  if (!words.isEmpty()) m_words = pattern(words);
}

QString DataNames::Without(QString text, bool phrases) const {
  const QRegularExpression& p = phrases ? m_phrases : m_words;
  // An empty pattern means there are no such names, and replacing with it would put a space at
  // every position. The blank keeps the words on both sides from running together.
  if (!p.pattern().isEmpty()) text.replace(p, QStringLiteral(" "));
  return text;
}

// Checks the whole text first, then its single words; the first reason found is returned.
std::string TranslationRules::Fault(const QString& text, bool english, const DataNames& data) const {
  static const QRegularExpression letter(QStringLiteral("\\p{L}"));
  const QString plain = Plain(text);
  if (!plain.contains(letter) || data.IsWhole(plain)) return {};
  if (english) {
    // A text that is both a source and a translation, such as a word spelled alike in both
    // languages, is not a fault here and goes on to the word check.
    if (m_englishOf.count(plain) && !m_english.count(plain)) return "is German (its English: \"" + EnglishOf(plain).toStdString() + "\")";
  } else {
    if (m_english.count(plain) && !m_englishOf.count(plain)) return "is the English of a German text";
  }
  // The data's names and the paths of files stand in either language.
  // A name of the program's settings or files written as one word with capitals inside
  // ("SpeedTestTextFile") is a key, the same in every language.
  static const QRegularExpression key(QStringLiteral("\\b\\p{Lu}\\p{Ll}+\\p{Lu}\\w*\\b"));
  // Takes a whole run without spaces if it holds a slash or backslash, or ends in a dot and one to
  // five characters, as in "Lauf.txt".
  static const QRegularExpression path(QStringLiteral("\\S*[/\\\\]\\S*|\\S+\\.[A-Za-z0-9_]{1,5}\\b"));
  // The order matters. Phrases go first, since the path pattern would take "Kraft/Weg" out of the
  // name "Kraft/Weg vorn" and leave "vorn" behind. Single names go last: blanking "Lauf" in
  // "Lauf.txt" too early would leave ".txt", no longer a path, and "txt" would count as an unknown
  // word.
  QString rest = data.Without(plain, true);
  rest.replace(path, QStringLiteral(" "));
  rest.replace(key, QStringLiteral(" "));
  rest = data.Without(rest, false);
  const std::set<QString>& foreign = english ? m_germanOnlyWords : m_englishOnlyWords;
  QStringList found, unknown;
  for (const QString& w : Words(rest)) {
    // Words of the program's own language and shared words pass; a word in none of the three sets
    // is collected as unknown and reported only if no foreign word was found.
    if (foreign.count(w)) found << w;
    else if (!m_germanOnlyWords.count(w) && !m_englishOnlyWords.count(w) && !m_sharedWords.count(w)) unknown << w;
  }
  if (!found.isEmpty())
    return (english ? "holds words only German texts use: " : "holds words only English texts use: ") + found.join(", ").toStdString();
  if (!unknown.isEmpty()) return "holds words the translation does not know: " + unknown.join(", ").toStdString();
  return {};
}

namespace {

// Whether `w` stands in `root`'s window: a descendant with no window of its own in between.
bool InWindow(const QWidget& root, const QWidget* w) {
  // The root is not tested itself, as it is usually a window. A widget outside the root runs up to
  // null and gives false.
  for (; w && w != &root; w = w->parentWidget())
    if (w->isWindow()) return false;
  return w == &root;
}

// isVisibleTo asks whether the widget would show if the root did, so the root need not be on the
// screen. Widgets on hidden pages are left out.
template <class W>
std::vector<W*> Shown(const QWidget& root) {
  std::vector<W*> out;
  for (W* w : root.findChildren<W*>())
    if (InWindow(root, w) && w->isVisibleTo(&root)) out.push_back(w);
  return out;
}

void EachMenuText(const QMenu& menu, const std::function<void(const QString&, const char*)>& f, int depth = 0) {
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    f(a->text(), "menu entry");
    // The depth limit allows five levels of menus and also ends the walk if a menu leads back to
    // itself.
    if (a->menu() && depth < 4) EachMenuText(*a->menu(), f, depth + 1);
  }
}

}  // namespace

// Empty texts are passed on too, and one text may come more than once, so the callback has to
// accept both. Fault returns no reason for a text without letters.
void EachShownText(const QWidget& window, const std::function<void(const QString&, const char*)>& f) {
  f(window.windowTitle(), "title");
  for (const QLabel* l : Shown<QLabel>(window)) {
    // Markup is removed first; otherwise tag names such as "span" would be judged as words.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
      f(QTextDocumentFragment::fromHtml(l->text()).toPlainText(), "label");
    else
      f(l->text(), "label");
  }
  for (const QAbstractButton* b : Shown<QAbstractButton>(window)) f(b->text(), "button");
  for (const QGroupBox* g : Shown<QGroupBox>(window)) f(g->title(), "group");
  for (const QTabWidget* t : Shown<QTabWidget>(window))
    for (int i = 0; i < t->count(); ++i) f(t->tabText(i), "tab");
  for (const QComboBox* c : Shown<QComboBox>(window))
    for (int i = 0; i < c->count(); ++i) f(c->itemText(i), "list entry");
  for (const QListWidget* l : Shown<QListWidget>(window))
    for (int i = 0; i < l->count(); ++i) f(l->item(i)->text(), "list entry");
  for (const QTreeWidget* t : Shown<QTreeWidget>(window)) {
    // A hidden header can still hold texts nobody sees. Of the items, the top level is read.
    if (!t->isHeaderHidden())
      for (int c = 0; c < t->columnCount(); ++c) f(t->headerItem()->text(c), "heading");
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      for (int c = 0; c < t->columnCount(); ++c) f(t->topLevelItem(i)->text(c), "list entry");
  }
  for (const QTableWidget* t : Shown<QTableWidget>(window)) {
    // A cell the person cannot edit is a fixed text of the table (a criterion's name) or data.
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (const QTableWidgetItem* i = t->item(r, c); i && !(i->flags() & Qt::ItemIsEditable)) f(i->text(), "table cell");
    // Sections without an item of their own yield null and are skipped.
    if (!t->horizontalHeader()->isHidden())
      for (int c = 0; c < t->columnCount(); ++c)
        if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) f(h->text(), "heading");
    if (!t->verticalHeader()->isHidden())
      for (int r = 0; r < t->rowCount(); ++r)
        if (const QTableWidgetItem* h = t->verticalHeaderItem(r)) f(h->text(), "heading");
  }
  // A cell counts as a heading if its row or its column is fixed: 3 rows by 4 columns with one of
  // each fixed gives 6 headings. The other cells are not read, only the controls of the grid.
  for (const kvgui::GridWidget* g : Shown<kvgui::GridWidget>(window)) {
    for (int r = 0; r < g->GetRowCount(); ++r)
      for (int c = 0; c < g->GetColumnCount(); ++c)
        if (r < g->GetFixedRowCount() || c < g->GetFixedColumnCount())
          f(QString::fromStdString(g->GetItemText(r, c)), "heading");
    for (const CGridCellControl* control : g->GetControls()) {
      for (const std::string& e : control->GetEntries()) f(QString::fromStdString(e), "list entry in a cell");
      if (!control->IsCombo()) f(QString::fromStdString(control->GetWindowText()), "button in a cell");
    }
  }
  // Drop-down menus are windows of their own, which InWindow rejects, so they are reached through
  // their actions instead.
  for (const QMenuBar* m : Shown<QMenuBar>(window))
    for (const QAction* a : m->actions()) {
      if (!a->isVisible()) continue;
      f(a->text(), "menu");
      if (a->menu()) EachMenuText(*a->menu(), f);
    }
  // The search for children does not include the window itself, so a popup menu passed as the
  // window is handled here.
  if (const auto* menu = qobject_cast<const QMenu*>(&window)) EachMenuText(*menu, f);
  for (const QToolBar* t : Shown<QToolBar>(window)) {
    f(t->windowTitle(), "tool bar");
    for (const QAction* a : t->actions())
      if (!a->isSeparator() && a->isVisible()) {
        f(a->text(), "tool bar entry");
        if (a->toolTip() != a->text()) f(a->toolTip(), "tool bar tip");
      }
  }
  for (const QDockWidget* d : Shown<QDockWidget>(window)) f(d->windowTitle(), "pane");
  // The summaries of the document windows, painted line by line.
  for (const CSummaryPane* p : Shown<CSummaryPane>(window))
    for (const QString& line : p->Lines()) f(line, "summary line");
  // What is typed in the field is not read, only the hint.
  for (const QLineEdit* e : Shown<QLineEdit>(window)) f(e->placeholderText(), "field hint");
  // The special value text replaces the number at the minimum. Prefix and suffix are not part of
  // the common base class, hence the two casts.
  for (const QAbstractSpinBox* s : Shown<QAbstractSpinBox>(window)) {
    f(s->specialValueText(), "field");
    if (const auto* i = qobject_cast<const QSpinBox*>(s)) {
      f(i->prefix(), "field");
      f(i->suffix(), "field");
    } else if (const auto* d = qobject_cast<const QDoubleSpinBox*>(s)) {
      f(d->prefix(), "field");
      f(d->suffix(), "field");
    }
  }
}

void EachShownTextOnEveryPage(QWidget& window, const std::function<void(const QString&, const char*)>& f) {
  EachShownText(window, f);
  // The containers of pages: tab widgets and page stacks of the window's own (a tab widget's
  // own stack is its tabs).
  std::vector<QTabWidget*> tabs;
  // Visibility is not asked here, so containers on hidden pages are collected too. The pointers
  // are used across all page changes, so neither the callback nor a page change may delete these
  // widgets.
  for (QTabWidget* t : window.findChildren<QTabWidget*>())
    if (InWindow(window, t)) tabs.push_back(t);
  std::vector<QStackedWidget*> stacks;
  for (QStackedWidget* s : window.findChildren<QStackedWidget*>())
    if (InWindow(window, s) && !qobject_cast<QTabWidget*>(s->parentWidget())) stacks.push_back(s);
  for (QTabWidget* t : tabs) {
    const int shown = t->currentIndex();
    for (int i = 0; i < t->count(); ++i) {
      // The page shown at the start was read by the first call, and a disabled tab cannot be
      // opened by a person. Three enabled tabs thus give two further readings, each of the whole
      // window.
      if (i == shown || !t->isTabEnabled(i)) continue;
      t->setCurrentIndex(i);
      EachShownText(window, f);
    }
    // Restored before the next container is taken, so only one container at a time is away from
    // its starting page.
    t->setCurrentIndex(shown);
  }
  for (QStackedWidget* s : stacks) {
    const int shown = s->currentIndex();
    for (int i = 0; i < s->count(); ++i) {
      if (i == shown) continue;
      s->setCurrentIndex(i);
      EachShownText(window, f);
    }
    s->setCurrentIndex(shown);
  }
}

}  // namespace kvwalk
