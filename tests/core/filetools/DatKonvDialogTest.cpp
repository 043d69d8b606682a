// The rules of the data conversion's dialog: first values, the format table, and the checks of
// OK, on the record of its controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/DatKonv.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using KonvC = CDatKonvControls;

// A document with input records but no data files behind them: the dialog's first values come from
// the records alone, and a test that needs a file on disk writes it into dir itself. The folder
// ends in "/" because file names are appended to it directly.
struct KonvProject {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  // Each pair is a file name and its format code. The rate is the same for each record, and the
  // tests rely on it: 512.0 is what the input rate text and the kept output rate must show.
  KonvProject(std::initializer_list<std::pair<const char*, int>> files) {
    doc.m_folder = dir.path().string() + "/";
    for (const auto& [name, code] : files) {
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = static_cast<std::int16_t>(code);
      r.SampleRate = 512.0;
      doc.m_files.push_back(r);
    }
    // Entry 0 is a filler, since channels count from index 1; this selects channels 1 and 2.
    doc.m_channels = {0, 1, 2};
  }
};

TEST(DataConvertDialog, DefaultFormatFollowsTheFiles) {
  struct Case {
    std::initializer_list<std::pair<const char*, int>> files;
    int checked, disabled, code;
  };
  // The proposed output differs from the input formats. In the second row the first record is 100
  // and the second 300, yet 100 is proposed and RPC is off, so the first record alone does not
  // decide.
  const Case cases[] = {
      {{{"A.RMS", 100}, {"B.RMS", 100}}, KonvC::kRpc, KonvC::kLuran, 300},
      {{{"A.RMS", 100}, {"B.RSP", 300}}, KonvC::kLuran, KonvC::kRpc, 100},
      {{{"T.RSP", 300}}, KonvC::kLuran, KonvC::kRpc, 100},
      {{{"D.DAT", 600}}, KonvC::kRpc, KonvC::kDiadem, 300},
  };
  for (const Case& k : cases) {
    KonvProject p(k.files);
    CDatKonv conv(&p.doc);
    KonvC c;
    conv.InitDialog(c);
    EXPECT_TRUE(c.IsChecked(k.checked)) << k.code;
    EXPECT_FALSE(c.IsEnabled(k.disabled)) << k.code;
    EXPECT_EQ(conv.m_formatCode, k.code);
    // With two or more files each gets its own name: the header-name edit is off.
    EXPECT_EQ(c.IsEnabled(KonvC::kHeaderName), k.files.size() == 1);
    // Off even for a single file, because the data name follows the header name through
    // OnHeaderNameChanged.
    EXPECT_FALSE(c.IsEnabled(KonvC::kDataName));
    EXPECT_TRUE(c.IsChecked(KonvC::kRateOriginal));
  }
  KonvProject p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  KonvC c;
  conv.InitDialog(c);
  // The dot becomes an underscore and the old extension stays in the name, so A.RMS and A.RSP
  // would not end up with the same output name.
  EXPECT_EQ(c.Text(KonvC::kHeaderName), "TEST_RSP");
  EXPECT_EQ(c.Text(KonvC::kInputFormat), "Datenformat: RPC");
  EXPECT_EQ(c.Text(KonvC::kInputRate), "512.000000");
  // The control holds a backslash and a "t", two characters; OnOK turns them into a real tab.
  EXPECT_EQ(c.Text(KonvC::kSeparator), "\\t");
  EXPECT_EQ(c.Text(KonvC::kHeaderExtension), ".RMS");
  EXPECT_EQ(c.Text(KonvC::kDataExtension), ".DTA");
}

TEST(DataConvertDialog, FormatTableSetsExtensionsAndControls) {
  KonvProject p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  KonvC c;
  conv.InitDialog(c);
  conv.OnFormatRadio(KonvC::kAscii, c);
  EXPECT_EQ(c.Text(KonvC::kHeaderExtension), ".THE");
  EXPECT_EQ(c.Text(KonvC::kDataExtension), ".TXT");
  EXPECT_FALSE(c.IsEnabled(KonvC::kOutputRate));
  EXPECT_FALSE(c.IsEnabled(KonvC::kRate512));
  EXPECT_TRUE(c.IsEnabled(KonvC::kSeparator));
  // Switching again must also undo the previous format's settings: the 512 rate was off for text
  // and has to come back on here.
  conv.OnFormatRadio(KonvC::kRpc, c);
  EXPECT_EQ(c.Text(KonvC::kHeaderExtension), ".RSP");
  EXPECT_TRUE(c.IsEnabled(KonvC::kRate512));
  EXPECT_FALSE(c.IsEnabled(KonvC::kDataExtension));
  EXPECT_FALSE(c.IsEnabled(KonvC::kSeparator));
  conv.OnFormatRadio(KonvC::kDiadem, c);
  EXPECT_EQ(c.Text(KonvC::kHeaderExtension), ".DAT");
  EXPECT_EQ(c.Text(KonvC::kDataExtension), ".R32");
  EXPECT_FALSE(c.IsEnabled(KonvC::kHeaderExtension));

  // "Original" keeps each input's rate whatever is typed; the format does not change that.
  conv.OnRateRadio(KonvC::kRateOriginal, c);
  c.text[KonvC::kOutputRate] = "99";
  kv::ScriptedUserReport report;
  // The folder exists and holds no outputs, so OnOK has nothing to ask; no answer is queued for
  // it.
  c.text[KonvC::kOutputFolder] = p.dir.path().string();
  ASSERT_TRUE(conv.OnOK(c, report));
  EXPECT_EQ(conv.m_keepInputRate, 1);
  EXPECT_DOUBLE_EQ(conv.m_outputRate, 512.0);
  // The control's name lacks the decimal point: the rate it sets is 204.8, not 2048.
  conv.OnRateRadio(KonvC::kRate2048, c);
  EXPECT_EQ(conv.m_keepInputRate, 0);
  EXPECT_EQ(c.Text(KonvC::kOutputRate), "204.8");
}

TEST(DataConvertDialog, OkReadsTheTextExportAndChecksTheFolder) {
  KonvProject p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  KonvC c;
  conv.InitDialog(c);
  conv.OnFormatRadio(KonvC::kAscii, c);
  c.text[KonvC::kNumberFormat] = "";
  // The escape is replaced inside longer text too: the four typed characters become three, a tab
  // between two semicolons.
  c.text[KonvC::kSeparator] = ";\\t;";
  c.checked[KonvC::kTimeColumn] = true;
  // Two missing levels, so a Yes has to create the parent folder as well.
  const std::string missing = (p.dir / "new" / "out").string();
  c.text[KonvC::kOutputFolder] = missing;
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(conv.OnOK(c, report));
  EXPECT_FALSE(std::filesystem::exists(missing));
  ASSERT_EQ(report.requests().size(), 1u);
  // The text is compared whole, including the two spaces after the folder name.
  EXPECT_EQ(report.requests()[0].text, "Ordner " + missing + "  existiert nicht! Erstellen?");
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(conv.OnOK(c, report));
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  EXPECT_EQ(conv.m_outputDirectory, missing + "/");
  EXPECT_EQ(conv.m_numberFormat, "%f");
  EXPECT_EQ(conv.m_separator, ";\t;");
  EXPECT_EQ(conv.m_timeColumn, 1);
  // The folder exists since the Yes above, so this OK asks nothing and needs no queued answer. An
  // empty separator falls back to a tab.
  c.text[KonvC::kSeparator] = "";
  EXPECT_TRUE(conv.OnOK(c, report));
  EXPECT_EQ(conv.m_separator, "\t");
  c.text[KonvC::kOutputRate] = "1e30";
  conv.OnRateRadio(KonvC::kRateAny, c);
  // Typed again because OnRateRadio may write its own text into this edit, as it does for 204.8.
  c.text[KonvC::kOutputRate] = "1e30";
  EXPECT_FALSE(conv.OnOK(c, report));
}

TEST(DataConvertDialog, OkRefusesTheInputAndAsksBeforeOverwriting) {
  KonvProject p({{"TEST.RSP", 300}});
  kvtest::writeBytes(p.dir / "TEST.RSP", "x");
  // The default names for TEST.RSP are TEST_RSP.RMS and TEST_RSP.DTA, so both outputs are already
  // taken.
  kvtest::writeBytes(p.dir / "TEST_RSP.RMS", "x");
  kvtest::writeBytes(p.dir / "TEST_RSP.DTA", "x");
  CDatKonv conv(&p.doc);
  KonvC c;
  conv.InitDialog(c);
  c.text[KonvC::kOutputFolder] = p.dir.path().string() + "/";
  kv::ScriptedUserReport report;
  // Header and data file are asked about separately, in that order; a No to the second refuses the
  // whole dialog even after a Yes to the first.
  report.queueAnswer(kv::MsgAnswer::Yes);
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(conv.OnOK(c, report));
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_NE(report.requests()[0].text.find("TEST_RSP.RMS existiert"), std::string::npos);
  EXPECT_NE(report.requests()[1].text.find("TEST_RSP.DTA existiert"), std::string::npos);

  // An output named as the input is refused.
  report.clear();
  // The output must be RPC for its name to meet the input's. InitDialog disables this choice for
  // an RPC input, but the handler is called directly here.
  conv.OnFormatRadio(KonvC::kRpc, c);
  // Lower case on purpose: test.RSP must count as the input TEST.RSP, so the comparison has to
  // ignore case.
  c.text[KonvC::kHeaderName] = "test";
  conv.OnHeaderNameChanged(c);
  EXPECT_EQ(c.Text(KonvC::kDataName), "test");
  EXPECT_FALSE(conv.OnOK(c, report));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Error");
  EXPECT_NE(report.requests()[0].text.find("ist vorhanden"), std::string::npos);
}

}  // namespace
