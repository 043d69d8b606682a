#pragma once
// The English texts of the program's translation, read from its source file, and the check
// that a window speaks English: every fixed text of it is an English text of the translation
// and none is a German source left standing (window texts and the numbered texts both count).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <set>
#include <string>

#include "gui/grid/GridWidget.h"

struct EnglishTexts {
  std::set<QString> english, german;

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
    return t;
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
    check(window.windowTitle(), "title");
    for (const QLabel* l : window.findChildren<QLabel*>())
      if (l->isVisibleTo(&window)) {
        check(l->text(), "label");
        // A '&' marks a shortcut only for a label with a buddy; without one it is shown.
        if (!l->buddy() && l->textFormat() != Qt::RichText &&
            l->text().contains(QRegularExpression(QStringLiteral("(^|[^&])&[^&\\s]"))) && !Qt::mightBeRichText(l->text()))
          out.insert(name + " label shows its '&' \"" + l->text().toStdString() + "\"");
      }
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
      if (b->isVisibleTo(&window)) check(b->text(), "button");
    for (const QGroupBox* g : window.findChildren<QGroupBox*>()) check(g->title(), "group");
    for (const QTabWidget* w : window.findChildren<QTabWidget*>())
      for (int i = 0; i < w->count(); ++i) check(w->tabText(i), "tab");
    // A table's headings (its fixed rows; its fixed columns hold data such as channel names).
    for (const kvgui::GridWidget* g : window.findChildren<kvgui::GridWidget*>())
      if (g->isVisibleTo(&window))
        for (int r = 0; r < g->GetFixedRowCount(); ++r)
          for (int c = 0; c < g->GetColumnCount(); ++c) check(QString::fromStdString(g->GetItemText(r, c)), "heading");
    return out;
  }
};
