#pragma once
// What a window shows, read as a person reads it, and the rule that tells whether a text is in
// the program's language. The rule knows only the program's translation file: in the English
// program a text fails when it is the German source of an entry whose English differs, or when
// it holds a word that only the German sources use; in the German program a text fails when it
// is the English of an entry and no German source, or when it holds a word that only the
// English texts use. Words of the user's data (file and channel names, the folder) are the same
// in both languages and are taken out first.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <string>

class QWidget;

namespace kvwalk {

// A text as it is compared: without the key name after a tab, without the '&' that marks a
// mnemonic, with its white space run together.
QString Plain(const QString& text);

// Texts of the user's data, which stand as they are in every language: whole texts, and words
// within a text.
class DataNames {
 public:
  DataNames() = default;
  explicit DataNames(std::set<QString> names);
  bool IsWhole(const QString& plain) const { return m_names.count(plain) != 0; }
  // The text with each name in it blanked: the names of several words or with a '/' (a
  // system's name) when `phrases`, the others when not.
  QString Without(QString text, bool phrases) const;
  const std::set<QString>& Names() const { return m_names; }

 private:
  std::set<QString> m_names;
  QRegularExpression m_phrases, m_words;
};

class TranslationRules {
 public:
  // Reads the source and translation of every entry of the .ts file.
  static TranslationRules Read(const QString& tsFile);

  // Why `text` is not in the program's language; empty when it is. `data` are texts of the
  // user's data, which stand as they are.
  std::string Fault(const QString& text, bool english, const DataNames& data = {}) const;

  bool IsGermanSource(const QString& text) const { return m_englishOf.count(Plain(text)) != 0; }
  bool IsEnglishText(const QString& text) const { return m_english.count(Plain(text)) != 0; }
  // The English the translation gives a German source (the first entry's), or an empty text.
  QString EnglishOf(const QString& german) const;

 private:
  std::map<QString, std::set<QString>> m_englishOf;  // plain source -> plain translations
  std::set<QString> m_english;                       // every plain translation
  std::set<QString> m_germanOnlyWords, m_englishOnlyWords, m_sharedWords;  // in lower case
};

// The words compared: three letters or more (shorter ones, "in", "an", "Nr", are as often
// either language's), in lower case.
QStringList Words(const QString& text);

// Calls `f` with each text `window` shows on its page as it is now, and a word for where it
// stands: the title, the visible labels, buttons and group boxes, the tabs, every item of a
// combo box, the entries of lists, the headings of tables (fixed rows and fixed columns, the
// header sections), the drop-down entries and buttons inside a table's cells, the entries of
// menus and tool bars, the placeholder of an edit field, a spin box's prefix and suffix.
void EachShownText(const QWidget& window, const std::function<void(const QString&, const char*)>& f);

// The same on every page: each page of each tab widget and of each page stack is shown in turn
// (the page shown before is shown again after).
void EachShownTextOnEveryPage(QWidget& window, const std::function<void(const QString&, const char*)>& f);

}  // namespace kvwalk
