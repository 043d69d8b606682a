// The language choice: the order of tries, loading the English translation, the menu list.
#include <QCoreApplication>

#include <filesystem>

#include "gui/shell/UiLanguage.h"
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
      {0x0407, {0x0407, 0x0007}},          // sublanguage 1: the third try would repeat the first
      {0x0807, {0x0807, 0x0007, 0x0407}},  // sublanguage 2: unchanged, alone, default
      {0x0009, {0x0009, 0x0409}},          // no sublanguage: then the default one
      {0, {}},
  };
  for (const Case& c : cases) {
    RecordingLanguage lang("/nowhere/kolvar");
    EXPECT_FALSE(lang.tryUiLanguage(c.wanted));
    EXPECT_EQ(lang.tried, c.tried) << c.wanted;
  }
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
