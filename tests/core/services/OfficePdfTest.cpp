// The proof that an office program opens what we write: a filled Word report and a workbook,
// converted to PDF by LibreOffice without a screen (one start for both, a private profile),
// and the filled texts found in the PDF's text.
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <string>

#include "core/general/ProcessRun.h"
#include "core/services/Excel_Test.h"
#include "core/services/MyWord.h"
#include "office/PythonReader.h"
#include "platform/AtomicFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Returns the text of a PDF, with -layout keeping words of one line or table row together. A
// failed conversion returns a marker instead, which then fails the searches and appears in their
// output.
std::string PdfText(const fs::path& pdf, const fs::path& txt) {
  const ProcessResult r = RunProgram("pdftotext", {"-layout", pdf.string(), txt.string()}, std::chrono::minutes(2));
  if (!r.started || r.exitStatus != 0) return "(pdftotext failed)";
  std::string text;
  kv::readWholeFile(txt, text);
  return text;
}

TEST(OfficeFilesInLibreOffice, AFilledReportAndAWorkbookConvertToPdfWithTheirTexts) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  // The key is split over two runs and written "#+FileName+#", while the replacement below asks
  // for "#+filename+#": both the joining of runs and the disregard of case are needed to get the
  // 1.
  ASSERT_TRUE(kvtest::runPython(R"(
import sys, docx
d = docx.Document()
p = d.add_paragraph("Messung: ")
p.add_run("#+File").bold = True
p.add_run("name+#")
d.save(sys.argv[1])
)", {(dir / "Vorlage.docx").string()}));
  CMyWord word;
  ASSERT_TRUE(word.StartWord((dir / "Vorlage.docx").string(), 0, ""));
  EXPECT_EQ(word.ReplaceKey("#+filename+#", "FAHRT1F.RMS"), 1);
  // Index 1 makes the file Bericht_1.docx, and the PDF takes its name from that.
  const std::string docx = word.SaveDocument((dir / "Bericht.docx").string(), 1);
  ASSERT_FALSE(docx.empty());

  CExcel_Test xl;
  xl.StartExcel();
  xl.NewWorkbook(1);
  xl.SelectSheet(1, "Schaedigung");
  xl.WriteCellText(1, 1, "Schadenssumme", 0, 0);
  xl.WriteCellText(2, 1, "FAHRT2.RMS", 0, 0);
  xl.WriteCellDouble(2, 3, 0.000123, 0, 0);  // column B stays free for the name to run into
  // Saving is asserted before LibreOffice is tried, so writing both files is tested even where the
  // program is missing and the rest is skipped.
  ASSERT_EQ(xl.SaveWorkbookAs((dir / "Schaden.xlsx").string()), kWorkbookSaved);

  kvtest::TempDir profile;
  // Both files go into one call, because starting the program takes most of the time. It creates
  // the pdf folder itself.
  const ProcessResult converted =
      RunProgram("soffice", {"-env:UserInstallation=file://" + profile.path().string(), "--headless",
                             "--convert-to", "pdf", "--outdir", (dir / "pdf").string(), docx,
                             (dir / "Schaden.xlsx").string()}, std::chrono::minutes(2));
  if (!converted.started) GTEST_SKIP() << "LibreOffice (soffice) is not installed: no PDF check";
  ASSERT_EQ(converted.exitStatus, 0);
  const std::string report1 = PdfText(dir / "pdf" / "Bericht_1.pdf", dir / "r.txt");
  EXPECT_NE(report1.find("Messung: FAHRT1F.RMS"), std::string::npos) << report1;
  const std::string sheet = PdfText(dir / "pdf" / "Schaden.pdf", dir / "s.txt");
  EXPECT_NE(sheet.find("Schadenssumme"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("FAHRT2.RMS"), std::string::npos) << sheet;
  // The small number has to appear as a plain decimal; a cell shown as 1.23E-04 would fail here.
  EXPECT_NE(sheet.find("0.000123"), std::string::npos) << sheet;
}

}  // namespace
