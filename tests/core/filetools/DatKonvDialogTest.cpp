// The rules of the data conversion's dialog: first values, the format table, and the checks of
// OK, on the record of its controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/DatKonv.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using C = CDatKonvControls;

struct Project {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  Project(std::initializer_list<std::pair<const char*, int>> files) {
    doc.m_folder = dir.path().string() + "/";
    for (const auto& [name, code] : files) {
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = static_cast<std::int16_t>(code);
      r.SampleRate = 512.0;
      doc.m_files.push_back(r);
    }
    doc.m_channels = {0, 1, 2};
  }
};

TEST(DataConvertDialog, DefaultFormatFollowsTheFiles) {
  struct Case {
    std::initializer_list<std::pair<const char*, int>> files;
    int checked, disabled, code;
  };
  const Case cases[] = {
      {{{"A.RMS", 100}, {"B.RMS", 100}}, C::kRpc, C::kLuran, 300},
      {{{"A.RMS", 100}, {"B.RSP", 300}}, C::kLuran, C::kRpc, 100},
      {{{"T.RSP", 300}}, C::kLuran, C::kRpc, 100},
      {{{"D.DAT", 600}}, C::kRpc, C::kDiadem, 300},
  };
  for (const Case& k : cases) {
    Project p(k.files);
    CDatKonv conv(&p.doc);
    C c;
    conv.InitDialog(c);
    EXPECT_TRUE(c.IsChecked(k.checked)) << k.code;
    EXPECT_FALSE(c.IsEnabled(k.disabled)) << k.code;
    EXPECT_EQ(conv.m_formatCode, k.code);
    // With two or more files each gets its own name: the header-name edit is off.
    EXPECT_EQ(c.IsEnabled(C::kHeaderName), k.files.size() == 1);
    EXPECT_FALSE(c.IsEnabled(C::kDataName));
    EXPECT_TRUE(c.IsChecked(C::kRateOriginal));
  }
  Project p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  C c;
  conv.InitDialog(c);
  EXPECT_EQ(c.Text(C::kHeaderName), "TEST_RSP");
  EXPECT_EQ(c.Text(C::kInputFormat), "Datenformat: RPC");
  EXPECT_EQ(c.Text(C::kInputRate), "512.000000");
  EXPECT_EQ(c.Text(C::kSeparator), "\\t");
  EXPECT_EQ(c.Text(C::kHeaderExtension), ".RMS");
  EXPECT_EQ(c.Text(C::kDataExtension), ".DTA");
}

TEST(DataConvertDialog, FormatTableSetsExtensionsAndControls) {
  Project p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  C c;
  conv.InitDialog(c);
  conv.OnFormatRadio(C::kAscii, c);
  EXPECT_EQ(c.Text(C::kHeaderExtension), ".THE");
  EXPECT_EQ(c.Text(C::kDataExtension), ".TXT");
  EXPECT_FALSE(c.IsEnabled(C::kOutputRate));
  EXPECT_FALSE(c.IsEnabled(C::kRate512));
  EXPECT_TRUE(c.IsEnabled(C::kSeparator));
  conv.OnFormatRadio(C::kRpc, c);
  EXPECT_EQ(c.Text(C::kHeaderExtension), ".RSP");
  EXPECT_TRUE(c.IsEnabled(C::kRate512));
  EXPECT_FALSE(c.IsEnabled(C::kDataExtension));
  EXPECT_FALSE(c.IsEnabled(C::kSeparator));
  conv.OnFormatRadio(C::kDiadem, c);
  EXPECT_EQ(c.Text(C::kHeaderExtension), ".DAT");
  EXPECT_EQ(c.Text(C::kDataExtension), ".R32");
  EXPECT_FALSE(c.IsEnabled(C::kHeaderExtension));

  // "Original" keeps each input's rate whatever is typed; the format does not change that.
  conv.OnRateRadio(C::kRateOriginal, c);
  c.text[C::kOutputRate] = "99";
  kv::ScriptedUserReport report;
  c.text[C::kOutputFolder] = p.dir.path().string();
  ASSERT_TRUE(conv.OnOK(c, report));
  EXPECT_EQ(conv.m_keepInputRate, 1);
  EXPECT_DOUBLE_EQ(conv.m_outputRate, 512.0);
  conv.OnRateRadio(C::kRate2048, c);
  EXPECT_EQ(conv.m_keepInputRate, 0);
  EXPECT_EQ(c.Text(C::kOutputRate), "204.8");
}

TEST(DataConvertDialog, OkReadsTheTextExportAndChecksTheFolder) {
  Project p({{"TEST.RSP", 300}});
  CDatKonv conv(&p.doc);
  C c;
  conv.InitDialog(c);
  conv.OnFormatRadio(C::kAscii, c);
  c.text[C::kNumberFormat] = "";
  c.text[C::kSeparator] = ";\\t;";
  c.checked[C::kTimeColumn] = true;
  const std::string missing = (p.dir / "new" / "out").string();
  c.text[C::kOutputFolder] = missing;
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(conv.OnOK(c, report));
  EXPECT_FALSE(std::filesystem::exists(missing));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Ordner " + missing + "  existiert nicht! Erstellen?");
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(conv.OnOK(c, report));
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  EXPECT_EQ(conv.m_outputDirectory, missing + "/");
  EXPECT_EQ(conv.m_numberFormat, "%f");
  EXPECT_EQ(conv.m_separator, ";\t;");
  EXPECT_EQ(conv.m_timeColumn, 1);
  c.text[C::kSeparator] = "";
  EXPECT_TRUE(conv.OnOK(c, report));
  EXPECT_EQ(conv.m_separator, "\t");
  c.text[C::kOutputRate] = "1e30";
  conv.OnRateRadio(C::kRateAny, c);
  c.text[C::kOutputRate] = "1e30";
  EXPECT_FALSE(conv.OnOK(c, report));
}

TEST(DataConvertDialog, OkRefusesTheInputAndAsksBeforeOverwriting) {
  Project p({{"TEST.RSP", 300}});
  kvtest::writeBytes(p.dir / "TEST.RSP", "x");
  kvtest::writeBytes(p.dir / "TEST_RSP.RMS", "x");
  kvtest::writeBytes(p.dir / "TEST_RSP.DTA", "x");
  CDatKonv conv(&p.doc);
  C c;
  conv.InitDialog(c);
  c.text[C::kOutputFolder] = p.dir.path().string() + "/";
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::Yes);
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(conv.OnOK(c, report));
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_NE(report.requests()[0].text.find("TEST_RSP.RMS existiert"), std::string::npos);
  EXPECT_NE(report.requests()[1].text.find("TEST_RSP.DTA existiert"), std::string::npos);

  // An output named as the input is refused.
  report.clear();
  conv.OnFormatRadio(C::kRpc, c);
  c.text[C::kHeaderName] = "test";
  conv.OnHeaderNameChanged(c);
  EXPECT_EQ(c.Text(C::kDataName), "test");
  EXPECT_FALSE(conv.OnOK(c, report));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Error");
  EXPECT_NE(report.requests()[0].text.find("ist vorhanden"), std::string::npos);
}

}  // namespace
