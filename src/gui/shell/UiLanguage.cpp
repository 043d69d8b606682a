#include "gui/shell/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include "gui/framework/WindowTexts.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

struct LangEntry {
  CUiLanguage::LangId id;
  const char* abbreviation;
  const char* locale;
};

// The languages a translation may be written for, with the abbreviations their files carry.
constexpr LangEntry kLanguages[] = {
    {1031, "DEU", "de_DE"}, {3079, "DEA", "de_AT"}, {2055, "DES", "de_CH"},
    {1033, "ENU", "en_US"}, {2057, "ENG", "en_GB"}, {1036, "FRA", "fr_FR"},
    {1040, "ITA", "it_IT"}, {3082, "ESN", "es_ES"}, {1029, "CSY", "cs_CZ"},
    {1045, "PLK", "pl_PL"}, {1038, "HUN", "hu_HU"}, {1049, "RUS", "ru_RU"},
    {1041, "JPN", "ja_JP"}, {2052, "CHS", "zh_CN"}, {1046, "PTB", "pt_BR"},
    {1043, "NLD", "nl_NL"}, {1053, "SVE", "sv_SE"}, {1055, "TRK", "tr_TR"},
};

// Primary languages alone (sublanguage 0) and with the default sublanguage (1) have no file
// abbreviation of their own; they are tried through their first listed country.
const LangEntry* find(CUiLanguage::LangId id) {
  for (const LangEntry& e : kLanguages)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace

CUiLanguage::CUiLanguage(std::filesystem::path programFile)
    : m_programFile(std::move(programFile)) {}

CUiLanguage::~CUiLanguage() { unload(); }

QString CUiLanguage::abbreviation(LangId lang) {
  const LangEntry* e = find(lang);
  return e ? QString::fromLatin1(e->abbreviation) : QString();
}

CUiLanguage::LangId CUiLanguage::fromLocaleName(const QString& name) {
  QString n = name.section('.', 0, 0).section('@', 0, 0);  // "de_DE.UTF-8", "de_AT@euro"
  n.replace('-', '_');
  // A locale that names no language ("C", "POSIX") asks for the program's own texts.
  if (n.compare("C", Qt::CaseInsensitive) == 0 || n.compare("POSIX", Qt::CaseInsensitive) == 0)
    return kOwnLanguage;
  for (const LangEntry& e : kLanguages)
    if (n.compare(QLatin1String(e.locale), Qt::CaseInsensitive) == 0) return e.id;
  // A language of a country not listed, or without a country: its primary language alone.
  const QString language = n.section('_', 0, 0);
  if (language.isEmpty()) return 0;
  for (const LangEntry& e : kLanguages)
    if (QString::fromLatin1(e.locale).section('_', 0, 0).compare(language, Qt::CaseInsensitive) == 0)
      return static_cast<LangId>(e.id & 0x3FF);
  return 0;
}

std::filesystem::path CUiLanguage::satelliteFile(LangId lang) const {
  std::filesystem::path p = m_programFile;
  p.replace_extension();
  return p.string() + abbreviation(lang).toStdString() + ".qm";
}

void CUiLanguage::unload() {
  if (m_windowTexts) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(m_windowTexts.get());
    m_windowTexts.reset();
  }
  if (m_translator) {
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
  }
  for (int id : m_translatedStrings) kv::RemoveStringOverride(id);
  m_translatedStrings.clear();
}

void CUiLanguage::translateStringTable() {
  // The numbered texts of every layer (messages of core included) follow the translation:
  // each one it has replaces the built-in text. Texts that go into result files have no
  // translation and stay as the files' readers expect them.
  kv::ForEachBuiltinString([this](int id, const char* text) {
    const QByteArray number = QByteArray::number(id);
    const QString t = m_translator->translate(kStringContext, text, number.constData());
    if (t.isEmpty()) return;
    kv::SetStringOverride(id, t.toStdString());
    m_translatedStrings.push_back(id);
  });
}

bool CUiLanguage::switchUiLanguage(LangId wanted) {
  if (wanted == m_ownLanguage) {
    unload();
  } else {
    const QString abbr = abbreviation(wanted);
    if (abbr.isEmpty()) return false;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QString::fromStdString(satelliteFile(wanted).string()))) return false;
    unload();
    m_translator = std::move(t);
    if (QCoreApplication::instance()) {
      QCoreApplication::installTranslator(m_translator.get());
      m_windowTexts = std::make_unique<kvgui::WindowTextTranslation>();
      QCoreApplication::instance()->installEventFilter(m_windowTexts.get());
    }
    translateStringTable();
  }
  kv::Profile::user().writeInt("", "LanguageId", wanted);
  m_wanted = wanted;
  m_current = wanted;
  return true;
}

bool CUiLanguage::tryUiLanguage(LangId w) {
  if (w == 0) return false;
  m_wanted = w;
  if (switchUiLanguage(w)) return true;
  const LangId first = w;
  const auto primary = static_cast<LangId>(w & 0x3FF);
  // The program's own language serves its whole primary language: a user from Germany or
  // Switzerland, with no translation of their own, reads the German built in.
  if (primary == (m_ownLanguage & 0x3FF)) {
    m_wanted = m_ownLanguage;
    return switchUiLanguage(m_ownLanguage);
  }
  if (w >= 0x400) {
    w = primary;
    if (switchUiLanguage(w)) return true;
  }
  if ((first >> 10) == 1) return false;
  return switchUiLanguage(static_cast<LangId>(primary | 0x400));
}

void CUiLanguage::detectUiLanguage() {
  const QLocale system = QLocale::system();
  detectUiLanguage(system.uiLanguages(), system.name());
}

void CUiLanguage::detectUiLanguage(const QStringList& userLanguages, const QString& systemName) {
  const auto stored =
      static_cast<LangId>(kv::Profile::user().getInt("", "LanguageId", 0) & 0xFFFF);
  if (tryUiLanguage(stored)) return;
  // The user's interface language, then the system's locale, then English.
  if (!userLanguages.isEmpty() && tryUiLanguage(fromLocaleName(userLanguages.front()))) return;
  if (tryUiLanguage(fromLocaleName(systemName))) return;
  tryUiLanguage(1033);
}

void CUiLanguage::findUiLanguages() {
  m_languages.clear();
  if (m_ownLanguage != 0) m_languages.push_back(m_ownLanguage);
  std::filesystem::path stem = m_programFile;
  stem.replace_extension();
  const QString base = QString::fromStdString(stem.filename().string());
  QDir dir(QString::fromStdString(m_programFile.parent_path().string()));
  const QStringList files = dir.entryList({base + "???.qm"}, QDir::Files, QDir::Name);
  for (const QString& f : files) {
    QTranslator t;
    if (!t.load(dir.filePath(f))) continue;
    // The file names its language itself; it counts only when that matches its name.
    const LangId lang = fromLocaleName(t.language());
    const QString abbr = f.mid(base.size(), 3);
    if (lang == 0 || lang == m_ownLanguage || abbreviation(lang) != abbr) continue;
    m_languages.push_back(lang);
  }
}

QString CUiLanguage::uiLanguageName(LangId lang) {
  const LangEntry* e = find(lang);
  if (e) {
    const QLocale loc(QString::fromLatin1(e->locale));
    // The language's own name, not that of its country's variant ("Deutsch").
    const QString native = QLocale(loc.language()).nativeLanguageName();
    if (!native.isEmpty()) return native;
    const QString english = QLocale::languageToString(loc.language());
    if (!english.isEmpty()) return english;
  }
  return QString("%1 - ???").arg(lang);
}

bool CUiLanguage::selectUiLanguage(int command) {
  const int pos = command - kFirstMenuCommand;
  if (pos < 0 || pos >= static_cast<int>(m_languages.size())) return false;
  const LangId lang = m_languages[pos];
  kv::Profile::user().writeInt("", "LanguageId", lang);
  m_wanted = lang;
  tryUiLanguage(lang);
  m_changed = true;
  return true;
}
