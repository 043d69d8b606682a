// The language choice: the order of tries, loading the English translation, the menu list.
#include <QCoreApplication>

#include <filesystem>

#include "gui/shell/UiLanguage.h"
#include "platform/StringTable.h"
#include "ShellFixture.h"

namespace {

// Records the languages tried and lets none load.
class RecordingLanguage : public CUiLanguage {
 public:
  using CUiLanguage::CUiLanguage;
  bool switchUiLanguage(LangId w) override {
    tried.push_back(w);
    return false;
  }
  std::vector<LangId> tried;
};

TEST(UiLanguage, FallbacksOfAWantedLanguage) {
  struct Case {
    CUiLanguage::LangId wanted;
    std::vector<CUiLanguage::LangId> tried;
  };
  const Case cases[] = {
      {0x0409, {0x0409, 0x0009}},          // sublanguage 1: the third try would repeat the first
      {0x0809, {0x0809, 0x0009, 0x0409}},  // sublanguage 2: unchanged, alone, default
      {0x0009, {0x0009, 0x0409}},          // no sublanguage: then the default one
      // German of another country: its own translation, then the program's own German.
      {0x0407, {0x0407, 3079}},
      {0x0807, {0x0807, 3079}},
      {0x0007, {0x0007, 3079}},
      {0, {}},
  };
  for (const Case& c : cases) {
    RecordingLanguage lang("/nowhere/kolvar");
    EXPECT_FALSE(lang.tryUiLanguage(c.wanted));
    EXPECT_EQ(lang.tried, c.tried) << c.wanted;
  }
}

TEST(UiLanguage, LocaleNames) {
  struct Case {
    const char* name;
    CUiLanguage::LangId id;
  };
  for (const Case& c : {Case{"de_AT", 3079}, Case{"de-DE", 1031}, Case{"de_DE.UTF-8", 1031},
                        Case{"de", 7}, Case{"de_LU", 7}, Case{"en_US", 1033}, Case{"en-GB", 2057},
                        Case{"C", 3079}, Case{"POSIX", 3079}, Case{"C.UTF-8", 3079},
                        Case{"xx_YY", 0}, Case{"", 0}})
    EXPECT_EQ(CUiLanguage::fromLocaleName(c.name), c.id) << c.name;
}

class LanguageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProfile();
    std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
    // A file whose own language is not that of its name is not offered.
    std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarFRA.qm");
  }
  kvtest::TempDir dir;
};

TEST_F(LanguageFiles, EnglishLoadsAndIsStored) {
  CUiLanguage lang(dir / "kolvar");
  EXPECT_EQ(lang.satelliteFile(1033), dir / "kolvarENU.qm");
  ASSERT_TRUE(lang.switchUiLanguage(1033));
  EXPECT_TRUE(lang.satelliteLoaded());
  EXPECT_EQ(QCoreApplication::translate("kolvar", "&Datei"), "&File");
  EXPECT_EQ(kv::Profile::user().getInt("", "LanguageId", 0), 1033);
  // Back to the program's own language: the translation goes.
  ASSERT_TRUE(lang.switchUiLanguage(3079));
  EXPECT_FALSE(lang.satelliteLoaded());
  EXPECT_EQ(QCoreApplication::translate("kolvar", "&Datei"), "&Datei");
  // A language without a file fails and changes nothing.
  EXPECT_FALSE(lang.switchUiLanguage(1040));
  EXPECT_EQ(lang.currentLanguage(), 3079);
}

TEST_F(LanguageFiles, FirstStartTakesTheLanguageOfTheLocale) {
  // With the English translation beside the program: what a fresh profile starts in.
  struct Case {
    QStringList userLanguages;
    const char* system;
    CUiLanguage::LangId language;
  };
  const Case cases[] = {
      {{"de-AT"}, "de_AT", 3079},
      {{"de-DE", "de"}, "de_DE", 3079},  // German from Germany: the German built in
      {{"de-CH"}, "de_CH", 3079},
      {{"C"}, "C", 3079},                // no language asked for: the program's own
      {{}, "de_DE.UTF-8", 3079},
      {{"en-US"}, "en_US", 1033},
      {{"en-GB"}, "en_GB", 1033},        // English of another country: the English there is
      {{"it-IT"}, "it_IT", 1033},        // no Italian: English
  };
  for (const Case& c : cases) {
    clearProfile();
    CUiLanguage lang(dir / "kolvar");
    lang.detectUiLanguage(c.userLanguages, c.system);
    EXPECT_EQ(lang.currentLanguage(), c.language) << c.system;
    EXPECT_EQ(lang.satelliteLoaded(), c.language != 3079) << c.system;
    EXPECT_EQ(kv::Profile::user().getInt("", "LanguageId", 0), c.language) << c.system;
    // The program's texts follow: menus through Qt, numbered texts through the string table.
    const bool english = c.language == 1033;
    EXPECT_EQ(QCoreApplication::translate("kolvar", "&Datei"), english ? "&File" : "&Datei");
    EXPECT_EQ(kv::LoadString(35401), english ? "Error! " : "Fehler! ");
    lang.switchUiLanguage(3079);
    EXPECT_EQ(kv::LoadString(35401), "Fehler! ");
  }
}

TEST_F(LanguageFiles, StoredChoiceWinsAndTheMenuListsOwnLanguageFirst) {
  kv::Profile::user().writeInt("", "LanguageId", 3079);
  CUiLanguage lang(dir / "kolvar");
  lang.detectUiLanguage();
  EXPECT_EQ(lang.currentLanguage(), 3079);
  EXPECT_FALSE(lang.satelliteLoaded());
  lang.findUiLanguages();
  EXPECT_EQ(lang.languages(), (std::vector<CUiLanguage::LangId>{3079, 1033}));
  EXPECT_EQ(CUiLanguage::uiLanguageName(3079), "Deutsch");
  EXPECT_EQ(CUiLanguage::uiLanguageName(0x1234), "4660 - ???");
  // Choosing the second entry of the menu.
  EXPECT_FALSE(lang.selectUiLanguage(CUiLanguage::kFirstMenuCommand + 2));
  EXPECT_TRUE(lang.selectUiLanguage(CUiLanguage::kFirstMenuCommand + 1));
  EXPECT_TRUE(lang.languageChanged());
  EXPECT_EQ(lang.currentLanguage(), 1033);
  lang.switchUiLanguage(3079);
}

TEST_F(LanguageFiles, SwitchFromTheMenuTellsAndClosesTheProgram) {
  kv::Profile::user().writeInt("", "LanguageId", 3079);
  kv::ScriptedUserReport report;
  auto app = std::make_unique<CKolvarApp>(dir / "kolvar");
  ASSERT_TRUE(app->InitInstance());
  kv::setUserReport(&report);
  app->Language().findUiLanguages();
  app->MainFrame()->router().execute(CUiLanguage::kFirstMenuCommand + 1);
  ASSERT_EQ(report.texts().size(), 1u);
  // The message already speaks the new language.
  EXPECT_EQ(report.texts()[0], "Information!\nKOLVAR-Lab will close to change the language!");
  EXPECT_FALSE(app->MainFrame()->isVisible());
  app->ExitInstance();
  EXPECT_EQ(kv::Profile::user().getInt("", "LanguageId", 0), 1033);
  app->Language().switchUiLanguage(3079);
  app.reset();
  kv::setUserReport(nullptr);
}

}  // namespace
