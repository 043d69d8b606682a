#pragma once
// CUiLanguage: which language the user interface speaks.
//
// The program's own texts are German (language 3079). Other languages are Qt translation files
// beside the program, named after it: the program's path without extension, the three-letter
// abbreviation of the language and ".qm" (kolvarENU.qm for English, United States). At start
// the stored choice ("LanguageId" directly in the profile), then the user's and the system's
// languages, then English are tried; the first that loads is stored. A language whose primary
// language is the program's own (German of any country) takes the built-in texts when it has
// no translation of its own. The language menu lists the program's own language and every
// translation file found. A translation covers the Qt texts (context "kolvar") and the
// numbered texts of the string table (context "strings").
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class QTranslator;
namespace kvgui {
class WindowTextTranslation;
}

class CUiLanguage {
 public:
  using LangId = std::uint16_t;
  static constexpr LangId kOwnLanguage = 3079;  // German (Austria)
  static constexpr int kFirstMenuCommand = 0x6F00;

  explicit CUiLanguage(std::filesystem::path programFile);
  virtual ~CUiLanguage();

  void detectUiLanguage();
  // The same with the user's interface languages (most wanted first) and the system's locale
  // name given, as QLocale::system() tells them.
  void detectUiLanguage(const QStringList& userLanguages, const QString& systemName);
  bool tryUiLanguage(LangId wanted);
  virtual bool switchUiLanguage(LangId wanted);
  void findUiLanguages();
  static QString uiLanguageName(LangId lang);
  // Chooses the language at menu position command - 0x6F00; false for a position outside the
  // list. The caller tells the user and closes the program.
  bool selectUiLanguage(int command);

  // The three-letter abbreviation of a language ("ENU"); empty when there is none.
  static QString abbreviation(LangId lang);
  // The language of a locale name such as "en_US", "de-AT" or "de_DE.UTF-8": a listed country's
  // language, else the primary language alone ("de" -> 7); "C" and "POSIX" name the program's
  // own language; 0 when unknown.
  static LangId fromLocaleName(const QString& name);
  // The translation file of a language beside the program.
  std::filesystem::path satelliteFile(LangId lang) const;

  const std::vector<LangId>& languages() const { return m_languages; }
  LangId ownLanguage() const { return m_ownLanguage; }
  LangId wantedLanguage() const { return m_wanted; }
  LangId currentLanguage() const { return m_current; }
  bool languageChanged() const { return m_changed; }
  void setLanguageChanged(bool on) { m_changed = on; }
  bool satelliteLoaded() const { return m_translator != nullptr; }

  // Where the numbered texts of the string table are translated: context "strings", the
  // German text as source and its number as disambiguation.
  static constexpr const char* kStringContext = "strings";

 private:
  void unload();
  void translateStringTable();

  std::filesystem::path m_programFile;
  bool m_changed = false;
  std::vector<LangId> m_languages;
  LangId m_ownLanguage = kOwnLanguage;
  LangId m_wanted = 0;
  LangId m_current = 0;
  std::unique_ptr<QTranslator> m_translator;
  // Translates the fixed texts of each window shown while a translation is loaded.
  std::unique_ptr<kvgui::WindowTextTranslation> m_windowTexts;
  std::vector<int> m_translatedStrings;
};
