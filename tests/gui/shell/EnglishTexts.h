#pragma once
// The English texts of the program's translation, read from its source file, and the check
// that a window speaks English: every fixed text of it is an English text of the translation
// and none is a German source left standing (window texts and the numbered texts both count).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "gui/grid/GridWidget.h"

// The German the program's own texts use: umlauts and the words that stand most often in its
// German windows and messages. A text of the English program holding one is German left
// standing.
inline bool HasGermanWord(QString text) {
  // Names keep their letters in every language.
  text.remove(QStringLiteral("Schütz"));
  static const QRegularExpression german(QStringLiteral(
      "[äöüÄÖÜß]|\\b(Datei|Dateien|Dateiname|Kanal|Kanäle|Kanaele|Fehler|Abbrechen|Schliessen|Speichern|"
      "Einstellung|Einstellungen|Berechnung|Ergebnis|Ergebnisse|Eingabe|Ausgabe|Achtung|Warnung|Bitte|bitte|"
      "nicht|und|oder|mit|von|der|die|das|ist|kann|keine|Aktuell|Verzeichnis|Projekt|Auswahl|Anzahl|"
      "Beilage|Objekt|Werte|Verlauf|skalieren|Iterations-Verlauf|Klassier|Frequenz|Statistik|Makro\\d*|"
      "Zeile|Spalte|Messung|Ende|Starten|Laden|Neu|Hilfe|Fenster|Bearbeiten|Ansicht)\\b"));
  return german.match(text).hasMatch();
}

struct EnglishTexts {
  std::set<QString> english, german;
  // The words of the German texts that no English text of the translation uses (in lower case).
  std::set<QString> germanWords;

  static EnglishTexts Read() {
    EnglishTexts t;
    QFile file(KOLVAR_TEST_TS);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << KOLVAR_TEST_TS;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
      if (!xml.readNextStartElement()) continue;
      if (xml.name() == u"name") context = xml.readElementText();
      else if (xml.name() == u"source") source = xml.readElementText();
      else if (xml.name() == u"translation" && (context == "kolvar" || context == "strings")) {
        const QString english = xml.readElementText();
        t.english.insert(english);
        t.english.insert(english.section('\t', 0, 0));
        if (english != source) t.german.insert(source);
      }
    }
    std::set<QString> englishWords;
    for (const QString& e : t.english)
      for (const QRegularExpressionMatch& m : Words().globalMatch(e)) englishWords.insert(m.captured().toLower());
    for (const QString& g : t.german)
      for (const QRegularExpressionMatch& m : Words().globalMatch(g))
        if (!englishWords.count(m.captured().toLower())) t.germanWords.insert(m.captured().toLower());
    return t;
  }

  // Whether a text shown by the English program is German: a German text of the translation, a
  // text with the program's common German, or one holding a word only its German texts use.
  bool ShowsGerman(const QString& text) const {
    if (german.count(text) || german.count(text.trimmed()) || HasGermanWord(text)) return true;
    for (const QRegularExpressionMatch& m : Words().globalMatch(text))
      if (germanWords.count(m.captured().toLower())) return true;
    return false;
  }
  // The words compared: shorter ones (abbreviations, "Rep.", "Nr.") are as often English.
  static const QRegularExpression& Words() {
    static const QRegularExpression word(QStringLiteral("\\p{L}{4,}"));
    return word;
  }

  // Each fixed text a window shows, with its kind: its title, the visible labels and buttons, the
  // group boxes, the tabs and the headings of its tables (a table's fixed rows; its fixed columns
  // hold data such as channel names).
  static void EachFixedText(const QWidget& window, const std::function<void(const QString&, const char*)>& f) {
    f(window.windowTitle(), "title");
    for (const QLabel* l : window.findChildren<QLabel*>())
      if (l->isVisibleTo(&window)) f(l->text(), "label");
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
      if (b->isVisibleTo(&window)) f(b->text(), "button");
    for (const QGroupBox* g : window.findChildren<QGroupBox*>()) f(g->title(), "group");
    for (const QTabWidget* w : window.findChildren<QTabWidget*>())
      for (int i = 0; i < w->count(); ++i) f(w->tabText(i), "tab");
    for (const kvgui::GridWidget* g : window.findChildren<kvgui::GridWidget*>())
      if (g->isVisibleTo(&window))
        for (int r = 0; r < g->GetFixedRowCount(); ++r)
          for (int c = 0; c < g->GetColumnCount(); ++c) f(QString::fromStdString(g->GetItemText(r, c)), "heading");
    for (const QTableWidget* t : window.findChildren<QTableWidget*>())
      if (t->isVisibleTo(&window) && !t->horizontalHeader()->isHidden())
        for (int c = 0; c < t->columnCount(); ++c)
          if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) f(h->text(), "heading");
  }

  // The fixed texts of a window that the English program shows in German, each with where it
  // stands.
  std::set<std::string> GermanShown(const QWidget& window) const {
    std::set<std::string> out;
    EachFixedText(window, [&](const QString& text, const char* kind) {
      if (ShowsGerman(text)) out.insert(std::string(kind) + " \"" + text.toStdString() + "\"");
    });
    return out;
  }

  bool IsEnglish(const QString& text) const { return !german.count(text) && english.count(text); }

  // The fixed texts of a window that are not English, each with where it stands.
  std::set<std::string> NotEnglish(const QWidget& window) const {
    std::set<std::string> out;
    const std::string name = window.metaObject()->className();
    // Numbers, units and symbols, which the program shows as they are.
    const auto isData = [](QString t) {
      t.remove(QRegularExpression(QStringLiteral("Hz|%|\\*")));
      return !t.contains(QRegularExpression(QStringLiteral("\\p{L}")));
    };
    const auto check = [&](const QString& text, const char* kind) {
      if (text.trimmed().isEmpty() || IsEnglish(text) || isData(text)) return;
      // A caption followed by its values ("Block  1 / 3", "Graph #2").
      QString caption = text;
      caption.remove(QRegularExpression(QStringLiteral("[\\s\\d/.,:+#-]+$")));
      if (caption != text && IsEnglish(caption)) return;
      // A caption ending in ": " with its value behind it ("Data format: Luran"); the value is
      // data unless it is a German text of the program.
      if (const int at = text.indexOf(": "); at > 0 && IsEnglish(text.left(at + 2)) && !german.count(text.mid(at + 2)))
        return;
      // A title composed with the file it shows ("Macro editor - [name]").
      if (const int at = text.indexOf(" - ["); at > 0 && IsEnglish(text.left(at))) return;
      // A caption composed with its value on a line of its own ("Frequency: \n100.00Hz").
      const QStringList lines = text.split('\n');
      if (lines.size() > 1 &&
          std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return IsEnglish(l) || isData(l); }))
        return;
      out.insert(name + " " + kind + " \"" + text.toStdString() + "\"");
    };
    EachFixedText(window, check);
    // A '&' marks a shortcut only for a label with a buddy; without one it is shown.
    for (const QLabel* l : window.findChildren<QLabel*>())
      if (l->isVisibleTo(&window) && !l->buddy() && l->textFormat() != Qt::RichText &&
          l->text().contains(QRegularExpression(QStringLiteral("(^|[^&])&[^&\\s]"))) && !Qt::mightBeRichText(l->text()))
        out.insert(name + " label shows its '&' \"" + l->text().toStdString() + "\"");
    return out;
  }
};
