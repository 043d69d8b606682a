#include "gui/shell/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include "platform/Profile.h"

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
  QString n = name;
  n.replace('-', '_');
  for (const LangEntry& e : kLanguages)
    if (n.compare(QLatin1String(e.locale), Qt::CaseInsensitive) == 0) return e.id;
  return 0;
}

std::filesystem::path CUiLanguage::satelliteFile(LangId lang) const {
  std::filesystem::path p = m_programFile;
  p.replace_extension();
  return p.string() + abbreviation(lang).toStdString() + ".qm";
}

void CUiLanguage::unload() {
  if (m_translator) {
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
  }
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
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(m_translator.get());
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
  if (w >= 0x400) {
    w = w & 0x3FF;
    if (switchUiLanguage(w)) return true;
  }
  if ((first >> 10) == 1) return false;
  return switchUiLanguage(static_cast<LangId>((w & 0x3FF) | 0x400));
}

void CUiLanguage::detectUiLanguage() {
  const auto stored =
      static_cast<LangId>(kv::Profile::user().getInt("", "LanguageId", 0) & 0xFFFF);
  if (tryUiLanguage(stored)) return;
  // The user's interface languages, then the system's locale, then English.
  const QStringList ui = QLocale::system().uiLanguages();
  if (!ui.isEmpty() && tryUiLanguage(fromLocaleName(ui.front()))) return;
  if (tryUiLanguage(fromLocaleName(QLocale::system().name()))) return;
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
