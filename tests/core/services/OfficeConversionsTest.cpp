/*
 * Checks two conversions by their results: a tab-separated text becomes a formatted workbook, and
 * a Word template yields the list of keys the user has to fill. The workbooks are read back by
 * openpyxl and the templates are made by python-docx, so a test is skipped where its library is
 * missing. User messages go into a scripted report that is installed before the call under test
 * wherever messages are checked.
 */
#include <gtest/gtest.h>

#include "core/services/OfficeConversions.h"
#include "office/PythonReader.h"
#include "office/TextDocument.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// The dot before the extension becomes an underscore, so res.txt and res.csv would not share a
// workbook. Without an extension the underscore stays at the end, and a dot in a folder name is
// left alone.
TEST(ConvertTextToExcel, WorkbookNames) {
  EXPECT_EQ(TextWorkbookName("C:\\r\\res.txt"), "C:\\r\\res_txt.XLSX");
  EXPECT_EQ(TextWorkbookName("/r/a.b/res"), "/r/a.b/res_.XLSX");
}

TEST(ConvertTextToExcel, OpenpyxlSeesTheImportedTable) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  // The text is in a single-byte encoding, where \xE4 is the letter ä. The literal is split after
  // it because the following d would otherwise be read as a further hex digit. The cells cover a
  // thousands comma, an exponent, an empty cell and a word among numbers.
  kvtest::writeBytes(dir / "res.txt",
                     "Sch\xE4" "digungssumme\tMax\tMin\r\nF1\t1,234.5\t-3e-2\r\nF2\t\tn.a.\r\n");
  // A file already at the target must be replaced, not kept or reported.
  kvtest::writeBytes(dir / "res_txt.XLSX", "an older workbook");
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  CFilename out = ConvertTextToExcel((dir / "res.txt").string(), "", 0);
  ASSERT_EQ(out, (dir / "res_txt.XLSX").string());
  EXPECT_TRUE(report.requests().empty());
  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
ws = wb.active
print([[c.value for c in row] for row in ws.iter_rows()])
a1 = ws["A1"]
print(a1.font.b, a1.alignment.vertical, a1.border.top.style, ws["B1"].font.b)
print(ws.column_dimensions["A"].width > 15)
)";
  auto text = kvtest::runPython(script, {out});
  ASSERT_TRUE(text);
  // 1,234.5 arrives as the number 1234.5 and -3e-2 as -0.03, the empty cell stays empty and "n.a."
  // stays text. Only the first heading is bold, and it is centred vertically with a thin top
  // border.
  EXPECT_EQ(*text,
            "['EKO']\n"
            "[['Schädigungssumme', 'Max', 'Min'], ['F1', 1234.5, -0.03], ['F2', None, 'n.a.']]\n"
            "True center thin False\n"
            "True\n");
}

TEST(ConvertTextToExcel, LongFileNamesDoNotWidenColumnAPastItsLimit) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  // With .RMS the name has 69 characters, far more than the widest column A allowed.
  const std::string longName(65, 'x');
  kvtest::writeBytes(dir / "dam.txt", "Datei\tSchaden\r\n" + longName + ".RMS\t0.5\r\nA.RMS\t0.25\r\n");
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  const CFilename out = ConvertTextToExcel((dir / "dam.txt").string(), "", 0);
  ASSERT_FALSE(out.empty());
  const auto text = kvtest::runPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(round(ws.column_dimensions["A"].width) <= 31, ws["A2"].value[-4:], ws["B3"].value)
)", {std::string(out)});
  ASSERT_TRUE(text);
  // The width is capped near 31, but the cell keeps the whole name: its last four characters are
  // still there.
  EXPECT_EQ(*text, "True .RMS 0.25\n");
}

TEST(ConvertTextToExcel, MissingTextIsReported) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  // The failure shows twice, as an empty name for the caller and as one message with the path for
  // the person.
  EXPECT_EQ(ConvertTextToExcel((dir / "none.txt").string(), "S", 0), "");
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Could not open workbook Methode ::Open_Text\n" + (dir / "none.txt").string());
  EXPECT_EQ(ConvertTextToExcel("", "S", 0), "");
}

TEST(CollectWordTemplateKeys, UserKeysOnceEachInOrderWithoutTheBuiltInOnes) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  const auto tmpl = dir / "report.docx";
  const char* script = R"(
import sys, docx
d = docx.Document()
d.add_paragraph("#+project+# #+filename+#")
p = d.add_paragraph("#+pro")
p.add_run("ject+# am #+Date+# #+FileName+# #+Project+# #+ChannelUnit+#")
d.add_paragraph("Bild #+Bild\\80x60+#")
d.add_paragraph("#+" + "x" * 31 + "+# #+after+#")
d.save(sys.argv[1])
)";
  ASSERT_TRUE(kvtest::runPython(script, {tmpl.string()}));
  const std::string before = kvtest::readBytes(tmpl);
  std::vector<CKey_for_Word> keys;
  // The list already has an entry, to show that keys are appended.
  keys.emplace_back("#+earlier+#", 0, 0);
  // The result is the length of the whole list, not the number of keys added: one from before and
  // four new ones.
  EXPECT_EQ(CollectWordTemplateKeys(tmpl.string(), keys), 5);
  ASSERT_EQ(keys.size(), 5u);
  // The repeated project key, split over two runs, is listed once, but "#+Project+#" counts as
  // another key because of its case. The built-in filename key is left out in both spellings, and
  // so is ChannelUnit. The key of 35 characters ends the search, so "#+after+#" is missing.
  const char* expected[] = {"#+earlier+#", "#+project+#", "#+Date+#", "#+Project+#",
                            "#+Bild\\80x60+#"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(keys[i].GetKey(), expected[i]);
  EXPECT_EQ(keys[4].m_pictureWidth, 200);
  EXPECT_EQ(keys[4].m_pictureHeight, 150);
  EXPECT_EQ(keys[1].m_pictureWidth, 0);
  // Collecting must not write to the template, not even to save it unchanged.
  EXPECT_EQ(kvtest::readBytes(tmpl), before);
}

TEST(CollectWordTemplateKeys, UnreadableTemplatesAndTemplatesWithoutKeys) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  std::vector<CKey_for_Word> keys;
  const std::string missing = (dir / "missing.docx").string();
  EXPECT_EQ(CollectWordTemplateKeys(missing, keys), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, missing + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");

  kv::office::TextDocument empty;
  empty.addParagraph("Kein Schlüssel hier");
  ASSERT_TRUE(empty.save(dir / "plain.docx"));
  // A readable template without keys gives 0 just like a missing file, so the number alone does
  // not tell a caller which of the two happened.
  EXPECT_EQ(CollectWordTemplateKeys((dir / "plain.docx").string(), keys), 0);
  EXPECT_TRUE(keys.empty());
}

}  // namespace
